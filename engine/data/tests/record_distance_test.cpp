/*
 * Checks the functions that compare two records, along with the edit distance of texts, the normal
 * random draw and the power-of-two helper. Records are built column by column: each ints, floats
 * or strings call adds one field, and its braces hold that field's value for each record. Results
 * come back through an out pointer, while the return value carries 0 or an error code. The
 * mismatch cases that check the out value preset it to 42, so an unwanted write shows.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "data/distances/record_distance.h"
#include "data/tests/field_list.h"
#include "kernel/numbers/random.h"

namespace ril {
namespace {

TEST(RecordDifference, IntAgainstFloatIsSignedUnlessAbsolute)
{
    field_list a;
    field_list b;
    a.ints({3});
    b.floats({1.5f});
    float out = -1.0f;
    for (int absolute : {0, 1}) {
        // 3 - 1.5 is already positive, so both settings of the flag give 1.5 here; only the
        // swapped calls below, on 1.5 - 3, tell them apart.
        ASSERT_EQ(0, record_difference(a.data(), 0, b.data(), 0, 1, &out, absolute));
        EXPECT_FLOAT_EQ(1.5f, out) << "absolute " << absolute;
    }
    ASSERT_EQ(0, record_difference(b.data(), 0, a.data(), 0, 1, &out, 0));
    EXPECT_FLOAT_EQ(-1.5f, out);
    ASSERT_EQ(0, record_difference(b.data(), 0, a.data(), 0, 1, &out, 1));
    EXPECT_FLOAT_EQ(1.5f, out);
}

TEST(RecordDifference, StringsCountOneWhenTheyDiffer)
{
    field_list f;
    f.ints({7, 7}).strings({"abc", "abd"}).floats({2.0f, 2.0f}).strings({std::nullopt, ""});
    float out = -1.0f;
    ASSERT_EQ(0, record_difference(f.data(), 0, f.data(), 1, f.size(), &out, 1));
    EXPECT_FLOAT_EQ(1.0f, out);  // a null string reads as the empty text
}

TEST(RecordDifference, StringAgainstNumberIsATypeMismatch)
{
    field_list a;
    field_list b;
    a.strings({"x"});
    b.ints({1});
    float out = 0.0f;
    EXPECT_EQ(ERR_TYPE_MISMATCH, record_difference(a.data(), 0, b.data(), 0, 1, &out, 1));
    EXPECT_EQ(ERR_TYPE_MISMATCH, record_difference(b.data(), 0, a.data(), 0, 1, &out, 0));
}

TEST(RecordDifference, OtherFieldTypesAddNothing)
{
    field_list f;
    f.ints({1, 4}).other(2);
    float out = 0.0f;
    ASSERT_EQ(0, record_difference(f.data(), 0, f.data(), 1, f.size(), &out, 0));
    EXPECT_FLOAT_EQ(-3.0f, out);
}

// Pairs the arguments into columns, a0 with b0 as field 0, and returns what
// record_distance_missing wrote. Where a distance exists, the expected numbers are sums of squared
// differences with no root taken.
class RecordDistanceMissing : public ::testing::Test {
protected:
    // Record 0 against record 1 over four float fields, code -9999.
    float distance(float a0, float a1, float a2, float a3, float b0, float b1, float b2, float b3)
    {
        field_list f;
        f.floats({a0, b0}).floats({a1, b1}).floats({a2, b2}).floats({a3, b3});
        // The preset cannot be -1, because that is itself a result: the one for a field missing in
        // both records.
        float out = -5.0f;
        EXPECT_EQ(0, record_distance_missing(f.data(), 0, f.data(), 1, 4, -9999.0f, &out));
        return out;
    }
};

TEST_F(RecordDistanceMissing, ScalesUpOverThePresentFields)
{
    // Sum 3 over three fields, scaled by 4/3.
    EXPECT_FLOAT_EQ(4.0f, distance(-9999, 1, 1, 1, 5, 2, 2, 2));
}

TEST_F(RecordDistanceMissing, MissingInBothRecordsGivesNoDistance)
{
    EXPECT_FLOAT_EQ(-1.0f, distance(-9999, 1, 1, 1, -9999, 2, 2, 2));
}

TEST_F(RecordDistanceMissing, AllMissingInTheFirstRecordGivesMachineMax)
{
    init_numeric_constants();
    EXPECT_FLOAT_EQ(1e20f, distance(-9999, -9999, -9999, -9999, 1, 2, 3, 4));
}

TEST_F(RecordDistanceMissing, MissingOnlyInTheSecondRecordCountsInFull)
{
    // The code in record 1 is taken as an ordinary number: 1 - (-9999) is 10000, which is then
    // squared. Nothing is scaled up, since record 0 has all four fields.
    float d = distance(1, 0, 0, 0, -9999, 0, 0, 0);
    EXPECT_FLOAT_EQ(10000.0f * 10000.0f, d);
}

TEST_F(RecordDistanceMissing, DifferentTypesAreAMismatchAndLeaveTheOutValue)
{
    field_list a;
    field_list b;
    a.ints({1});
    b.floats({1.0f});
    float out = 42.0f;
    EXPECT_EQ(ERR_TYPE_MISMATCH, record_distance_missing(a.data(), 0, b.data(), 0, 1, -9999.0f, &out));
    EXPECT_FLOAT_EQ(42.0f, out);
}

TEST(RecordDistance, EuclideanOverIntsAndFloats)
{
    field_list a;
    field_list b;
    a.ints({0, 3}).floats({0.0f, 0.0f});
    b.ints({0, 0}).floats({4.0f, 4.0f});
    float out = 0.0f;
    // Record 1 of a is (3, 0) and record 0 of b is (0, 4), so the root of 9 + 16 gives 5; reading
    // record 0 of a instead would give 4.
    ASSERT_EQ(0, record_distance(a.data(), 1, b.data(), 0, 2, &out));
    EXPECT_FLOAT_EQ(5.0f, out);
}

TEST(RecordDistance, AnyStringFieldIsAMismatchAndLeavesTheOutValue)
{
    field_list a;
    field_list b;
    a.floats({1.0f}).strings({"x"});
    b.floats({1.0f}).strings({"x"});
    float out = 42.0f;
    // The strings are equal and a valid float field comes before them, yet the call fails and must
    // not leave a partial sum behind.
    EXPECT_EQ(ERR_TYPE_MISMATCH, record_distance(a.data(), 0, b.data(), 0, 2, &out));
    EXPECT_FLOAT_EQ(42.0f, out);
}

TEST(RecordHamming, CountsDifferencesPerType)
{
    struct text_case {
        std::optional<std::string> s, t;
        int expected;
    };
    // Texts are compared position by position and each surplus character adds one: "abc" against
    // "xbcde" gives 1 for the first letter plus 2 for the tail.
    const text_case cases[] = {
        {"abc", "abd", 1}, {"abc", "ab", 1}, {"ab", "", 2}, {"", "ab", 2},
        {std::nullopt, "ab", 2}, {std::nullopt, std::nullopt, 0}, {"abc", "xbcde", 3},
    };
    for (const text_case &c : cases) {
        field_list f;
        f.strings({c.s, c.t});
        int32_t out = -1;
        ASSERT_EQ(0, record_hamming(f.data(), 0, f.data(), 1, 1, &out));
        EXPECT_EQ(c.expected, out) << (c.s ? *c.s : "null") << " / " << (c.t ? *c.t : "null");
    }

    field_list f;
    f.ints({1, 2}).ints({5, 5}).floats({1.0f, 1.000001f}).floats({1.0f, 1.0001f}).other(2);
    int32_t out = -1;
    ASSERT_EQ(0, record_hamming(f.data(), 0, f.data(), 1, f.size(), &out));
    EXPECT_EQ(2, out);  // the int 1/2 and the float beyond 1e-5
}

TEST(RecordHamming, DifferentTypesAreAMismatch)
{
    field_list a;
    field_list b;
    a.ints({1});
    b.floats({1.0f});
    int32_t out = 42;
    EXPECT_EQ(ERR_TYPE_MISMATCH, record_hamming(a.data(), 0, b.data(), 0, 1, &out));
    EXPECT_EQ(42, out);
}

TEST(Levenshtein, EditDistances)
{
    struct text_case {
        std::optional<std::string> s, t;
        int expected;
    };
    // "flaw" becomes "lawn" in 2 edits, dropping the f and adding the n, although all four
    // positions differ.
    const text_case cases[] = {
        {"flaw", "lawn", 2}, {"abcd", "x", 4}, {"", "abc", 3}, {"abc", "", 3},
        {std::nullopt, "abc", 3}, {std::nullopt, std::nullopt, 0}, {"kitten", "sitting", 3},
        {"same", "same", 0},
    };
    for (const text_case &c : cases) {
        field_list a;
        field_list b;
        a.ints({0}).strings({c.s});
        b.strings({c.t});
        int32_t out = -1;
        ASSERT_EQ(0, levenshtein(a.data(), 1, 0, b.data(), 0, 0, &out));
        EXPECT_EQ(c.expected, out) << (c.s ? *c.s : "null") << " / " << (c.t ? *c.t : "null");
    }
}

TEST(Levenshtein, LongTextsPastSixteenBitCells)
{
    // A distance past what a 16-bit cell holds, over rows longer than the
    // short-text buffer.
    std::string s(40000, 'a');
    std::string t(200, 'b');
    int32_t out = 0;
    // 200 letters are replaced and the other 39800 removed, 40000 in all, above the signed 16-bit
    // maximum of 32767. The swapped call puts the long text second.
    ASSERT_EQ(0, text_edit_distance(s.c_str(), t.c_str(), &out));
    EXPECT_EQ(40000, out);
    ASSERT_EQ(0, text_edit_distance(t.c_str(), s.c_str(), &out));
    EXPECT_EQ(40000, out);
    // The 190 inner letters match, x and y cost one replacement each, and 40000 - 192 letters are
    // removed: 39808 + 2 = 39810.
    t = "x" + std::string(190, 'a') + "y";
    ASSERT_EQ(0, text_edit_distance(s.c_str(), t.c_str(), &out));
    EXPECT_EQ(40000 - 190, out);
}

TEST(Levenshtein, NonStringFieldsAreAMismatch)
{
    field_list a;
    a.ints({1}).strings({"x"});
    int32_t out = 42;
    EXPECT_EQ(ERR_TYPE_MISMATCH, levenshtein(a.data(), 0, 0, a.data(), 1, 0, &out));
    EXPECT_EQ(ERR_TYPE_MISMATCH, levenshtein(a.data(), 1, 0, a.data(), 0, 0, &out));
    EXPECT_EQ(42, out);
}

TEST(NormalRandom, SumsTwelveDrawsOfTheEngineGenerator)
{
    // Every state, the unseeded one and one set from outside.
    std::vector<int32_t> states = {-1, -5};
    for (int32_t s = 0; s < 32768; s += 7)
        states.push_back(s);
    states.push_back(32767);
    for (int32_t start : states) {
        reset_random_state();
        runtime_srand(3);
        random_state = start;
        double expected = 0.0;
        for (int k = 0; k < 12; k++)
            expected += next_random() / 32768.0;
        // With draws from 0 to 32767 the sum averages about 6, so this centres the value near 0
        // and keeps it within -3..3. Dividing by 32768 is exact in a double, which lets the test
        // ask for exact equality.
        expected = (expected - 6.0) * 0.5;
        int32_t after = random_state;

        runtime_srand(3);
        random_state = start;
        ASSERT_EQ(expected, normal_random()) << "state " << start;
        ASSERT_EQ(after, random_state) << "state " << start;
    }
    reset_random_state();
}

TEST(PowerOfTwo, ShiftsByTheLowFiveBits)
{
    EXPECT_EQ(1, power_of_two(0));
    EXPECT_EQ(1024, power_of_two(10));
    EXPECT_EQ(1 << 30, power_of_two(30));
    // The low five bits of 33 are 1, so the shift is by one place.
    EXPECT_EQ(2, power_of_two(33));
}

}  // namespace
}  // namespace ril
