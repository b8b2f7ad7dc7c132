/*
 * Checks the record comparison, the sorts and the field reordering of the data module. The sorts
 * are not stable, yet the order they leave among equal keys is fixed, so most sort tests compare
 * the result with reference_sort, run from the same starting order with an equivalent comparison.
 * The record sorts permute a list of record numbers and take an inclusive last index;
 * reorder_fields then takes such a list to move the field values themselves.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "data/sorting/sorting.h"
#include "data/tests/field_list.h"
#include "data/tests/reference_sort.h"

namespace ril {
namespace {

// The numbers 0 to n - 1, the starting order for the sorts. Where ties end up depends on the
// starting order, so a sort and its reference must both begin from this one.
std::vector<int32_t> identity(int n)
{
    std::vector<int32_t> r(static_cast<size_t>(n));
    for (int k = 0; k < n; k++)
        r[static_cast<size_t>(k)] = k;
    return r;
}

// Gives the order sort_records must reproduce. The direction multiplies the comparison, so a tie
// stays 0 in both directions, and a descending result need not be the ascending one reversed.
std::vector<int32_t> reference_record_order(field_list &f, int n, int direction)
{
    std::vector<int32_t> r = identity(n);
    reference_sort<int32_t>(r, nullptr, 0, n - 1, [&](const int32_t &a, const int32_t &b) {
        return direction * compare_records(f.data(), f.data(), f.size(), a, b);
    });
    return r;
}

TEST(CompareRecords, OrdersByFieldsInTurn)
{
    field_list f;
    // Each list is one field and each column one record: record 0 is (1, 0.5, "b") and record 3 is
    // (1, 0.5, "a").
    f.ints({1, 1, 2, 1}).floats({0.5f, 0.25f, 0.0f, 0.5f}).strings({"b", "a", "a", "a"});
    EXPECT_EQ(1, compare_records(f.data(), f.data(), 3, 0, 1));   // decided by the float
    EXPECT_EQ(-1, compare_records(f.data(), f.data(), 3, 1, 2));  // decided by the int
    EXPECT_EQ(1, compare_records(f.data(), f.data(), 3, 0, 3));   // decided by the string
    // With a field count of 2 the strings are not looked at, so the records that differed above
    // are now equal.
    EXPECT_EQ(0, compare_records(f.data(), f.data(), 2, 0, 3));
}

TEST(CompareRecords, StringsAreBytewiseAndNullIsEmpty)
{
    field_list f;
    f.strings({"B", "a", "ab", std::nullopt, "", "\xe4"});
    EXPECT_EQ(-1, compare_records(f.data(), f.data(), 1, 0, 1));  // "B" < "a"
    EXPECT_EQ(-1, compare_records(f.data(), f.data(), 1, 1, 2));  // "a" < "ab"
    EXPECT_EQ(0, compare_records(f.data(), f.data(), 1, 3, 4));   // null = ""
    EXPECT_EQ(-1, compare_records(f.data(), f.data(), 1, 3, 0));
    // Byte 0xe4 is 228 and 'a' is 97. Compared as signed characters it would be -28 and sort
    // first.
    EXPECT_EQ(1, compare_records(f.data(), f.data(), 1, 5, 2));   // unsigned bytes
}

TEST(CompareRecords, OtherTypesAndNanAddNothing)
{
    field_list f;
    f.other(2).floats({NAN, 1.0f}).ints({1, 2});
    // The other-typed field and the NaN against 1.0 both count as equal, which leaves the ints, 1
    // < 2, to decide.
    EXPECT_EQ(-1, compare_records(f.data(), f.data(), 3, 0, 1));
}

TEST(SortRecords, LeavesTiesInTheOrderOfTheSchemeInBothDirections)
{
    // A fixed seed makes a failing round repeatable; the rounds differ because they draw from one
    // generator in turn.
    std::mt19937 random(7);
    for (int round = 0; round < 40; round++) {
        // Short ranges are sorted in place, long ones over copied key rows.
        int n = 1 + static_cast<int>(random() % 300);
        std::vector<int32_t> keys(static_cast<size_t>(n));
        std::vector<float> weights(static_cast<size_t>(n));
        std::vector<std::optional<std::string>> names(static_cast<size_t>(n));
        std::vector<float> specials(static_cast<size_t>(n));
        // As NaN equals each value, "equal" is not transitive here: 0 and 1 both equal NaN but not
        // each other. There is then no single sorted order, and the result is defined only by the
        // sequence of comparisons the scheme makes.
        const float special_values[] = {NAN, -0.0f, 0.0f, 1.0f, -1.0f, INFINITY, -INFINITY};
        for (int k = 0; k < n; k++) {
            specials[static_cast<size_t>(k)] = special_values[random() % 7];
            // Few distinct values over up to 300 records force many ties, which is where two
            // sorting schemes would differ.
            keys[static_cast<size_t>(k)] = static_cast<int32_t>(random() % 5);
            weights[static_cast<size_t>(k)] = static_cast<float>(random() % 3) * 0.5f;
            // A pick of 0 gives a null name, the others "b", "c" or "d".
            int pick = static_cast<int>(random() % 4);
            names[static_cast<size_t>(k)] =
                pick == 0 ? std::nullopt : std::optional<std::string>(std::string(1, static_cast<char>('a' + pick)));
        }
        // One int key (the fast path), one float key, and three mixed keys.
        field_list one_int;
        one_int.ints(keys);
        field_list one_float;
        one_float.floats(weights);
        field_list mixed;
        mixed.strings(names).ints(keys).floats(weights);
        field_list odd_floats;  // NaN compares equal to everything, -0 equal to +0
        odd_floats.floats(specials).ints(keys);
        for (field_list *f : {&one_int, &one_float, &mixed, &odd_floats}) {
            for (int direction : {1, -1}) {
                // Set afresh for each field list and direction, since an already sorted list would
                // change the tie order.
                std::vector<int32_t> records = identity(n);
                ASSERT_EQ(0, sort_records(f->data(), f->size(), records.data(), 0, n - 1, direction));
                EXPECT_EQ(reference_record_order(*f, n, direction), records)
                    << "round " << round << ", direction " << direction << ", fields " << f->size();
            }
        }
    }
}

TEST(SortRecords, ATieOrderThatAStableSortWouldNotGive)
{
    field_list f;
    f.ints({2, 1, 2, 1, 2});
    std::vector<int32_t> records = identity(5);
    ASSERT_EQ(0, sort_records(f.data(), 1, records.data(), 0, 4, 1));
    // The keys 1 sit in records 1 and 3, the keys 2 in records 0, 2 and 4; the scheme brings
    // record 4 ahead of 0 and 2.
    EXPECT_EQ((std::vector<int32_t>{1, 3, 4, 0, 2}), records);  // stable: 1 3 0 2 4
    records = identity(5);
    ASSERT_EQ(0, sort_records(f.data(), 1, records.data(), 0, 4, -1));
    EXPECT_EQ(reference_record_order(f, 5, -1), records);
    // This is what a stable descending sort would give, so the check fails if the implementation
    // is exchanged for one.
    EXPECT_NE((std::vector<int32_t>{0, 2, 4, 1, 3}), records);
}

TEST(SortRecords, EmptyAndNegativeRangesAreLeftAlone)
{
    field_list f;
    f.ints({3, 2, 1});
    std::vector<int32_t> records = identity(3);
    // The three ranges are an empty one from 0, one with a negative first index, and one whose
    // last index lies before its first. Each returns 0, not an error.
    EXPECT_EQ(0, sort_records(f.data(), 1, records.data(), 0, -1, 1));
    EXPECT_EQ(0, sort_records(f.data(), 1, records.data(), -1, 2, 1));
    EXPECT_EQ(0, sort_records(f.data(), 1, records.data(), 2, 1, 1));
    EXPECT_EQ(identity(3), records);
}

// Keys that drive the scheme as deep as it goes: each comparison is answered
// so that the pivot lands at an end of its range (an adversary that fixes a
// key only when a comparison needs it).
std::vector<int32_t> deep_keys(int n)
{
    // Fixed keys are numbered from 0 and there are n of them at most, so n stays above them all.
    const int32_t gas = n;  // not fixed yet: above every fixed key
    std::vector<int32_t> value(static_cast<size_t>(n), gas);
    int32_t next_fixed = 0;
    // The unfixed record last compared with a fixed one. A partitioning sort keeps comparing its
    // pivot, so this is the likely pivot.
    int candidate = -1;
    auto cmp = [&](const int32_t &a, const int32_t &b) {
        int32_t &va = value[static_cast<size_t>(a)];
        int32_t &vb = value[static_cast<size_t>(b)];
        // Two unfixed keys cannot be ordered, so one must be fixed now. Fixing the candidate gives
        // the likely pivot the lowest value still free, and the other unfixed keys then all lie
        // above it, which splits off very little.
        if (va == gas && vb == gas) {
            if (a == candidate)
                va = next_fixed++;
            else
                vb = next_fixed++;
        }
        if (va == gas)
            candidate = a;
        else if (vb == gas)
            candidate = b;
        return va < vb ? -1 : (va > vb ? 1 : 0);
    };
    std::vector<int32_t> records = identity(n);
    // Run only for the comparisons it makes; the sorted records are thrown away and value is the
    // result.
    reference_sort<int32_t>(records, nullptr, 0, n - 1, cmp);
    // Keys never fixed take the remaining numbers, above the fixed ones. The answers given during
    // the sort therefore stay true, and sorting the finished keys repeats the same deep course.
    for (int32_t &v : value) {
        if (v == gas)
            v = next_fixed++;
    }
    return value;
}

TEST(SortRecords, DeepRangesNeedNoNativeRecursion)
{
    const int n = 3000;
    field_list f;
    f.ints(deep_keys(n));
    std::vector<int32_t> records = identity(n);
    ASSERT_EQ(0, sort_records(f.data(), 1, records.data(), 0, n - 1, 1));
    EXPECT_EQ(reference_record_order(f, n, 1), records);
    // Checks the order between neighbours without the reference, so a fault shared by both sorts
    // would show as well.
    for (int k = 1; k < n; k++)
        ASSERT_LE(compare_records(f.data(), f.data(), 1, records[k - 1], records[k]), 0);
}

// Sorts a copy of input with sort(values, companion, n), the companion holding
// the record numbers 0 .. n-1, and checks both against the scheme; a sort
// without a companion must leave it alone.
template <class T, class Sort>
void expect_scheme_order(const std::vector<T> &input, bool carries_companion, Sort sort)
{
    const int n = static_cast<int>(input.size());
    std::function<int(const T &, const T &)> cmp = [](const T &a, const T &b) {
        return a < b ? -1 : (a > b ? 1 : 0);
    };
    std::vector<T> values = input;
    std::vector<int32_t> companion = identity(n);
    std::vector<T> expected_values = input;
    std::vector<int32_t> expected_companion = identity(n);
    // A failing ASSERT leaves only this helper, not the test that called it; the caller has to
    // look for the failure itself.
    ASSERT_EQ(0, sort(values.data(), companion.data(), n));
    // Without a companion the expected one stays 0 to n - 1, so the last comparison then demands
    // that the sort did not touch it.
    reference_sort(expected_values, carries_companion ? &expected_companion : nullptr, 0, n - 1, cmp);
    EXPECT_EQ(expected_values, values);
    EXPECT_EQ(expected_companion, companion);
}

TEST(ValueSorts, MatchTheSchemeAndCarryTheirCompanions)
{
    std::mt19937 random(11);
    for (int round = 0; round < 30; round++) {
        int n = 1 + static_cast<int>(random() % 200);
        std::vector<int32_t> ints(static_cast<size_t>(n));
        std::vector<float> floats(static_cast<size_t>(n));
        for (int k = 0; k < n; k++) {
            ints[static_cast<size_t>(k)] = static_cast<int32_t>(random() % 7) - 3;
            floats[static_cast<size_t>(k)] = static_cast<float>(random() % 7) * 0.25f;
        }
        // sort_ints has no companion parameter, so the adapter drops the pointer. The adapters
        // also turn the count into the inclusive last index.
        expect_scheme_order(ints, false, [](int32_t *values, int32_t *, int count) {
            return sort_ints(values, 0, count - 1);
        });
        expect_scheme_order(ints, true, [](int32_t *values, int32_t *companion, int count) {
            return sort_int_pairs(values, companion, 0, count - 1);
        });
        expect_scheme_order(floats, true, [](float *values, int32_t *items, int count) {
            return sort_floats_with_items(values, items, 0, count - 1);
        });
        // Stops the rounds after a fatal failure in the helper, which would otherwise be repeated
        // in each round.
        if (::testing::Test::HasFatalFailure())
            return;
    }
}

TEST(ReorderFields, MovesEveryVectorFieldByTheRecordNumbers)
{
    field_list f;
    f.ints({10, 20, 30}).floats({1.5f, 2.5f, 3.5f}).strings({"x", std::nullopt, "z"}).other(3);
    // The name space owns field vectors as heap blocks; give these their own.
    for (int k = 0; k < 3; k++) {
        name_entry *e = f[k];
        // A string field holds pointers, wider than the 4 bytes of an int or float on 64-bit
        // platforms. The fourth field has no data and is left out of the loop.
        size_t width = e->type == TYPE_STRING ? sizeof(char *) : sizeof(int32_t);
        void *copy = malloc(width * 3);
        memcpy(copy, e->data, width * 3);
        e->data = copy;
    }
    const int32_t order[] = {2, 0, 1};
    ASSERT_EQ(0, reorder_fields(f.data(), f.size(), order, 3));
    const int32_t *ints = static_cast<const int32_t *>(f[0]->data);
    const float *floats = static_cast<const float *>(f[1]->data);
    char *const *texts = static_cast<char *const *>(f[2]->data);
    // order[k] names the old record that moves to place k: place 0 takes old record 2, which holds
    // 30.
    EXPECT_EQ((std::vector<int32_t>{30, 10, 20}), std::vector<int32_t>(ints, ints + 3));
    EXPECT_EQ((std::vector<float>{3.5f, 1.5f, 2.5f}), std::vector<float>(floats, floats + 3));
    EXPECT_STREQ("z", texts[0]);
    EXPECT_STREQ("x", texts[1]);
    EXPECT_EQ(nullptr, texts[2]);
    EXPECT_EQ(nullptr, f[3]->data);
    // The data pointers are read again because the call may have replaced the blocks. Only the
    // pointer array of the string field is freed here, not its texts.
    for (int k = 0; k < 3; k++)
        free(f[k]->data);
}

TEST(ReorderFields, AFieldOfAnotherLengthChangesNothing)
{
    field_list f;
    f.ints({1, 2, 3}).ints({1, 2});
    void *before = f[0]->data;
    const int32_t order[] = {2, 1, 0};
    EXPECT_EQ(ERR_LENGTH_MISMATCH, reorder_fields(f.data(), f.size(), order, 3));
    // The first field has the right length and could have been moved. That it keeps both its block
    // and its values shows that the lengths are checked before anything changes.
    EXPECT_EQ(before, f[0]->data);
    EXPECT_EQ(1, static_cast<const int32_t *>(f[0]->data)[0]);
}

}  // namespace
}  // namespace ril
