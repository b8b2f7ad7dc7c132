/*
 * Holds the routines that measure one record against many gathered columns to the results of the
 * routines that measure a single pair. Each comparison builds fields in a field_list, gathers
 * records into record_columns, reads one record as floats and then checks each column's distance
 * against the pair routine. The random fields come from fixed seeds, so a failure comes back on
 * the next run.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "data/distances/distance_batches.h"
#include "data/distances/record_distance.h"
#include "data/tests/field_list.h"
#include "kernel/numbers/random.h"

namespace ril {
namespace {

// Results must equal the single-record routines bit for bit.
bool same_bits(float a, float b)
{
    // Comparing bytes tells 0 from -0 and lets a NaN equal itself when the bits agree; == would do
    // neither.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// 7 fields (ints among them) of 1,100 records: more than two blocks; with a
// code, values drawn from a small set so that gaps meet gaps.
void random_fields(field_list &fields, int records, float code, uint32_t seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> value(-50.0f, 50.0f);
    // Fields 1 and 4 are ints, the other five floats.
    for (int k = 0; k < 7; k++) {
        if (k % 3 == 1) {
            std::vector<int32_t> v(static_cast<size_t>(records));
            // The cast comes before the subtraction because the generator's result is unsigned: 20
            // - 50 would wrap round instead of giving -30.
            for (int32_t &x : v)
                x = static_cast<int32_t>(random() % 100) - 50;
            fields.ints(v);
            continue;
        }
        std::vector<float> v(static_cast<size_t>(records));
        // About one float in five is the code. The ints run from -50 to 49 and so never equal 3.5
        // or -9999, the codes used below.
        for (float &x : v)
            x = random() % 5 == 0 ? code : value(random);
        fields.floats(v);
    }
}

TEST(DistanceBatches, EuclideanMatchesRecordDistance)
{
    const int records = 1100;
    field_list fields;
    random_fields(fields, records, 3.5f, 1);
    record_columns columns;
    // The list is neither sorted nor free of repeats: column c must hold record picked[c], so
    // record 7 fills two columns.
    std::vector<int32_t> picked = {1099, 0, 512, 511, 7, 7};
    ASSERT_EQ(0, gather_columns(fields.data(), fields.size(), picked.data(), 6, columns));
    std::vector<float> x(static_cast<size_t>(fields.size()));
    for (int c = 0; c < 6; c++) {
        ASSERT_EQ(0, record_as_floats(fields.data(), fields.size(), picked[static_cast<size_t>(c)], x.data()));
        for (int k = 0; k < fields.size(); k++)
            EXPECT_EQ(x[static_cast<size_t>(k)], columns.field(k)[c]);
    }
    // A null list takes the records in order, so column c is record c from here on. The columns
    // are used a second time and must keep nothing of the six gathered before.
    ASSERT_EQ(0, gather_columns(fields.data(), fields.size(), nullptr, records, columns));


    std::vector<float> out(static_cast<size_t>(records));
    for (int i : {0, 513, 1099}) {
        ASSERT_EQ(0, record_as_floats(fields.data(), fields.size(), i, x.data()));
        distances_to_columns(x.data(), columns, out.data());
        for (int c = 0; c < records; c++) {
            float expected = 0;
            ASSERT_EQ(0, record_distance(fields.data(), i, fields.data(), c, fields.size(), &expected));
            ASSERT_TRUE(same_bits(expected, out[static_cast<size_t>(c)])) << i << " " << c;
        }
    }
}

TEST(DistanceBatches, MissingDistancesMatchRecordDistanceMissing)
{
    const int records = 1100;
    const float code = -9999.0f;
    field_list fields;
    random_fields(fields, records, code, 2);
    record_columns columns;
    ASSERT_EQ(0, gather_columns(fields.data(), fields.size(), nullptr, records, columns));
    std::vector<float> x(static_cast<size_t>(fields.size()));
    std::vector<float> out(static_cast<size_t>(records));
    // Counts the pairs with a negative distance. Without the check after the loop the test could
    // pass on data in which no such pair occurs.
    int unusable = 0;
    for (int i = 0; i < 40; i++) {
        ASSERT_EQ(0, record_as_floats(fields.data(), fields.size(), i, x.data()));
        missing_distances_to_columns(x.data(), columns, code, out.data());
        for (int c = 0; c < records; c++) {
            float expected = 0;
            ASSERT_EQ(0, record_distance_missing(fields.data(), i, fields.data(), c, fields.size(),
                                                 code, &expected));
            ASSERT_TRUE(same_bits(expected, out[static_cast<size_t>(c)])) << i << " " << c;
            unusable += expected < 0;
        }
    }
    EXPECT_GT(unusable, 0);

    // A record missing everything: machine_max against records that can be compared.
    std::vector<float> gaps(static_cast<size_t>(fields.size()), code);
    missing_distances_to_columns(gaps.data(), columns, code, out.data());
    for (int c = 0; c < records; c++) {
        float v = out[static_cast<size_t>(c)];
        EXPECT_TRUE(v == -1.0f || v == machine_max) << c;
    }
}

TEST(DistanceBatches, OnlyNumbersGather)
{
    field_list fields;
    fields.floats({1}).strings({"a"});
    record_columns columns;
    // One string field among numbers is enough for the whole gather to be refused.
    EXPECT_EQ(ERR_TYPE_MISMATCH, gather_columns(fields.data(), 2, nullptr, 1, columns));
    float x[2];
    EXPECT_EQ(ERR_TYPE_MISMATCH, record_as_floats(fields.data(), 2, 0, x));
}

}  // namespace
}  // namespace ril
