/*
 * Checks how fuzzy sets held as float vectors turn numbers into degrees, from the single
 * membership functions up to the calcfz command. The first item of a set is its type code and the
 * items behind it are the parameters, so {3, 0, 5, 10} is a triangle over 0, 5 and 10. The lower
 * tests hand bare parameters to the mf_ functions or wrap a vector in a loose_set; the Calcfz
 * tests store sets in a frame, run the command and read the degree fields back by name. A set that
 * is cut short or of unknown type yields degree 0 and does not fail the call.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "data/fuzzy_sets/fuzzy_sets.h"
#include "data/tests/data_host.h"

namespace ril {
namespace {

using floats = std::vector<float>;
constexpr float nan_value = std::numeric_limits<float>::quiet_NaN();

// A set field that lives on the test's stack.
struct loose_set {
    floats items;
    name_entry entry{};

    // The type can be set apart from the storage, which always holds floats: an entry marked
    // TYPE_INT therefore only works in tests where the items are not read as ints.
    explicit loose_set(floats values, int type = TYPE_FLOAT, int usage = USAGE_FIELD) : items(std::move(values))
    {
        // The cast only satisfies the non-const name member. The text is a string literal, so
        // nothing may write to it or free it.
        entry.name = const_cast<char *>("s");
        entry.type = type;
        entry.usage = usage;
        // Count and data come from items, not from values, which has been moved from by now.
        entry.count = static_cast<int32_t>(items.size());
        entry.data = items.empty() ? nullptr : items.data();
    }
    // The entry points into items: never copied.
    loose_set(const loose_set &) = delete;
    loose_set &operator=(const loose_set &) = delete;
};

// Passes the parameters without a length, so p must hold as many items as mf reads: three for a
// triangle, eight for a smoothed trapezoid.
float degree_of(int (*mf)(float, const float *, float *), const floats &p, float x)
{
    // No degree is negative, so a function that returned 0 without writing its result would show
    // up as -1.
    float out = -1;
    EXPECT_EQ(0, mf(x, p.data(), &out));
    return out;
}

struct membership_case {
    const char *what;
    int (*mf)(float, const float *, float *);
    floats p;
    float x;
    float expected;
};

TEST(MembershipFunctions, DegreesAtTheirBreakPointsAndBetween)
{
    // With centre 1 and width 2, x = 3 is one width away and gives exp(-0.5). The triangle gives
    // (2 - 0) / 5 = 0.4 at 2 and (10 - 7) / 5 = 0.6 at 7. A gauss of width 0 is 0 even at its
    // centre, unlike a triangle with a vertical flank, which still reaches 1 at its peak.
    const floats gauss{1, 2}, flat_gauss{1, 0}, triangle{0, 5, 10}, trapezoid{0, 2, 4, 6};
    // The last item is the height of the foot, here 0.05. The degree climbs from 0 to 0.05 between
    // p0 and p1, to 0.95 at p2 and to 1 at p3, then mirrors that down to p6. At 1.5 this makes
    // 0.05 + 0.5 * 0.9 = 0.5, and at 2.5 it makes 0.95 + 0.5 * 0.05 = 0.975. Where p0 = p1 = p2 or
    // p4 = p5 = p6, that side stays at 1 without end.
    const floats smooth{0, 1, 2, 3, 4, 5, 6, 0.05f};
    const membership_case cases[] = {
        {"gauss at its centre", mf_gauss, gauss, 1, 1},
        {"gauss one width away", mf_gauss, gauss, 3, static_cast<float>(std::exp(-0.5))},
        {"gauss of width 0 at its centre", mf_gauss, flat_gauss, 1, 0},
        {"gauss of width 0 beside it", mf_gauss, flat_gauss, 1.5f, 0},
        {"triangle left of its foot", mf_triangle, triangle, -1, 0},
        {"triangle at its left foot", mf_triangle, triangle, 0, 0},
        {"triangle rising", mf_triangle, triangle, 2, 0.4f},
        {"triangle at its peak", mf_triangle, triangle, 5, 1},
        {"triangle falling", mf_triangle, triangle, 7, 0.6f},
        {"triangle at its right foot", mf_triangle, triangle, 10, 0},
        {"triangle right of its foot", mf_triangle, triangle, 10.5f, 0},
        {"triangle with a = b at the peak", mf_triangle, {5, 5, 10}, 5, 1},
        {"triangle with b = e at the peak", mf_triangle, {0, 5, 5}, 5, 1},
        {"triangle of NaN", mf_triangle, triangle, nan_value, 0},
        {"trapezoid at its left shoulder", mf_trapezoid, trapezoid, 2, 1},
        {"trapezoid on its top", mf_trapezoid, trapezoid, 3, 1},
        {"trapezoid at its right shoulder", mf_trapezoid, trapezoid, 4, 1},
        {"trapezoid rising", mf_trapezoid, trapezoid, 1, 0.5f},
        {"trapezoid falling", mf_trapezoid, trapezoid, 5, 0.5f},
        {"trapezoid outside", mf_trapezoid, trapezoid, 6.5f, 0},
        {"trapezoid with a vertical flank", mf_trapezoid, {2, 2, 4, 4}, 4, 1},
        {"smoothed below p0", mf_smoothed_trapezoid, smooth, -1, 0},
        {"smoothed at p0", mf_smoothed_trapezoid, smooth, 0, 0},
        {"smoothed on its foot", mf_smoothed_trapezoid, smooth, 0.5f, 0.025f},
        {"smoothed at p1", mf_smoothed_trapezoid, smooth, 1, 0.05f},
        {"smoothed on its flank", mf_smoothed_trapezoid, smooth, 1.5f, 0.5f},
        {"smoothed at p2", mf_smoothed_trapezoid, smooth, 2, 0.95f},
        {"smoothed on its shoulder", mf_smoothed_trapezoid, smooth, 2.5f, 0.975f},
        {"smoothed at its peak", mf_smoothed_trapezoid, smooth, 3, 1},
        {"smoothed past its peak", mf_smoothed_trapezoid, smooth, 3.5f, 0.975f},
        {"smoothed at p4", mf_smoothed_trapezoid, smooth, 4, 0.95f},
        {"smoothed on its right flank", mf_smoothed_trapezoid, smooth, 4.5f, 0.5f},
        {"smoothed at p5", mf_smoothed_trapezoid, smooth, 5, 0.05f},
        {"smoothed at p6", mf_smoothed_trapezoid, smooth, 6, 0},
        {"smoothed beyond p6", mf_smoothed_trapezoid, smooth, 7, 0},
        {"smoothed open to the left", mf_smoothed_trapezoid, {2, 2, 2, 3, 4, 5, 6, 0.05f}, -100, 1},
        {"smoothed open to the left at p3", mf_smoothed_trapezoid, {2, 2, 2, 3, 4, 5, 6, 0.05f}, 3, 1},
        {"smoothed open to the left past p3", mf_smoothed_trapezoid, {2, 2, 2, 3, 4, 5, 6, 0.05f}, 3.5f, 0.975f},
        {"smoothed open to the right", mf_smoothed_trapezoid, {0, 1, 2, 3, 6, 6, 6, 0.05f}, 100, 1},
        {"smoothed with p5 = p6 at p6", mf_smoothed_trapezoid, {0, 1, 2, 3, 4, 6, 6, 0.05f}, 6, 0},
        {"smoothed of NaN", mf_smoothed_trapezoid, smooth, nan_value, 0},
    };
    for (const membership_case &c : cases)
        EXPECT_FLOAT_EQ(c.expected, degree_of(c.mf, c.p, c.x)) << c.what;
}

// The degree is computed in double and rounded once: in float arithmetic the
// rising flank would give 0.25000003 here.
TEST(MembershipFunctions, RoundOnceAtTheEnd)
{
    const floats triangle{0.1f, 0.7f, 1.3f};
    // Compared exactly, because EXPECT_FLOAT_EQ accepts a difference of a few units in the last
    // place and would let 0.25000003 pass.
    EXPECT_EQ(0.25f, degree_of(mf_triangle, triangle, 0.25f));
}

// Separates the two readings of a set: fuzzy_type_code gives the first item cut to an int,
// whatever it is, while fuzzy_set_type gives it only when the code is known and the field is long
// enough. {3, 0, 1} has code 3 but type 0, since a triangle needs four items.
TEST(FuzzySetType, OnlyWholeSetsOfTheFourTypesAreRead)
{
    struct type_case {
        const char *what;
        // A loose_set can be neither copied nor moved, so each case must build it in place from a
        // temporary expression; a named loose_set could not be put into the table.
        loose_set set;
        int code;
        int type;
    };
    // Codes with no int value, such as NaN, infinity or 3e9, must be caught before the conversion,
    // which is undefined for them in C++. They read as code 0, as do fields that are empty, not
    // float or of another usage.
    const type_case cases[] = {
        {"a triangle", loose_set({3, 0, 1, 2}), 3, 3},
        {"a triangle with items to spare", loose_set({3, 0, 1, 2, 9}), 3, 3},
        {"a triangle one item short", loose_set({3, 0, 1}), 3, 0},
        {"a smoothed trapezoid without its height", loose_set({8, 0, 1, 2, 3, 4, 5, 6}), 8, 0},
        {"a code truncated", loose_set({4.9f, 0, 1, 2, 3}), 4, 4},
        {"an empty field", loose_set({}), 0, 0},
        {"an unknown type", loose_set({5, 0, 1, 2, 3, 4}), 5, 0},
        {"a negative code", loose_set({-3, 0, 1, 2}), -3, 0},
        {"a NaN code", loose_set({nan_value, 0, 1, 2}), 0, 0},
        {"an infinite code", loose_set({std::numeric_limits<float>::infinity(), 0, 1}), 0, 0},
        {"a code beyond the int range", loose_set({3e9f, 0, 1, 2}), 0, 0},
        {"an int field", loose_set({0, 0, 0, 0}, TYPE_INT), 0, 0},
        {"a float vector of another usage", loose_set({3, 0, 1, 2}, TYPE_FLOAT, USAGE_ANY), 0, 0},
    };
    for (const type_case &c : cases) {
        EXPECT_EQ(c.code, fuzzy_type_code(&c.set.entry)) << c.what;
        EXPECT_EQ(c.type, fuzzy_set_type(&c.set.entry)) << c.what;
    }
    EXPECT_EQ(0, fuzzy_set_type(nullptr));
}

TEST(FuzzifyVector, SetsOfUnknownTypeGetDegreeZero)
{
    loose_set triangle({3, 0, 5, 10}), gauss({2, 4, 1}), short_triangle({3, 0, 5});
    loose_set empty({}), ints({3, 0, 5, 10}, TYPE_INT);
    name_entry *sets[] = {&triangle.entry, &short_triangle.entry, &gauss.entry, &empty.entry, &ints.entry};
    // Prefilled with 7 so that the zeros expected for the three unusable sets have to be written,
    // not merely left over.
    floats degrees(5, 7.0f);
    // Five sets and the value 4: the triangle gives 4 / 5 = 0.8 and the gauss, centred on 4, gives
    // 1.
    EXPECT_EQ(0, fuzzify_vector(sets, 5, 4, degrees.data()));
    EXPECT_EQ((floats{0.8f, 0, 1, 0, 0}), degrees);
}

class Calcfz : public DataHost {
protected:
    // The structure S with these sets in S.sets.
    void make_sets(const std::vector<std::pair<const char *, floats>> &sets)
    {
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_EQ(0, create_frame_path(sys(), "S.sets", USAGE_VDATA));
        for (const auto &[name, items] : sets)
            add_floats("S.sets", name, items);
    }
};

TEST_F(Calcfz, OneDegreeFieldPerSetInSetOrder)
{
    // The set named short has type 4 but three items instead of five. It still gets its output
    // field, filled with zeros, so the fields keep matching the sets by position.
    make_sets({{"low", {3, 0, 0, 5}}, {"short", {4, 0, 1}}, {"high", {4, 0, 5, 10, 10}}});
    // An int field is accepted as input just like a float one. The set low has its peak on its
    // left foot, so 0 gives 1 while -2 gives 0.
    add_ints("d", "n", {0, 5, 10, -2});
    // At 2.5 low falls to (5 - 2.5) / 5 = 0.5 while high rises to 2.5 / 5 = 0.5. NaN gives 0 in
    // both.
    add_floats("d", "x", {2.5f, 7.5f, 12, nan_value});

    ASSERT_EQ(0, cmd_calcfz(sys(), "d.n", "S", "dn"));
    EXPECT_EQ((std::vector<std::string>{"low", "short", "high"}), members_of("dn"));
    EXPECT_EQ((floats{1, 0, 0, 0}), floats_at("dn.low"));
    EXPECT_EQ((floats{0, 0, 0, 0}), floats_at("dn.short"));
    EXPECT_EQ((floats{0, 1, 1, 0}), floats_at("dn.high"));

    ASSERT_EQ(0, cmd_calcfz(sys(), "d.x", "S", "dx"));
    EXPECT_EQ((floats{0.5f, 0, 0, 0}), floats_at("dx.low"));
    EXPECT_EQ((floats{0.5f, 1, 0, 0}), floats_at("dx.high"));
}

// calcfz fills its fields set by set: the degrees are those fuzzify_vector
// gives value by value.
TEST_F(Calcfz, AgreesWithFuzzifyVector)
{
    make_sets({{"g", {2, 3, 1.5f}},
               {"t", {3, 0, 2.5f, 4}},
               {"r", {4, 1, 2, 2, 6}},
               {"s", {8, -1, 0, 1, 3, 4, 4, 5.5f, 0.2f}},
               {"short", {8, 0, 1, 2}}});
    floats values;
    // Runs from -1 to 7 in steps of 1/8. These steps are exact in float, and the corner points of
    // the sets are multiples of 1/8, so the values hit them exactly, vertical flanks included.
    for (int k = -8; k <= 56; k++)
        values.push_back(static_cast<float>(k) / 8);
    add_floats("d", "x", values);
    ASSERT_EQ(0, cmd_calcfz(sys(), "d.x", "S", "out"));

    std::vector<name_entry *> sets;
    // Must list the sets in the same order as the output names below, since set i is compared with
    // column i.
    for (const char *name : {"S.sets.g", "S.sets.t", "S.sets.r", "S.sets.s", "S.sets.short"})
        sets.push_back(find(name));
    std::vector<floats> columns;
    for (const char *name : {"out.g", "out.t", "out.r", "out.s", "out.short"})
        columns.push_back(floats_at(name));
    floats degrees(sets.size());
    for (size_t j = 0; j < values.size(); j++) {
        fuzzify_vector(sets.data(), static_cast<int>(sets.size()), values[j], degrees.data());
        // Exact equality is meant: both routes must give the same float, not just a close one.
        for (size_t i = 0; i < sets.size(); i++)
            EXPECT_EQ(degrees[i], columns[i][j]) << "set " << i << " at " << values[j];
    }
}

// Covers a string field, a missing field, a frame in place of a field, a missing structure and an
// output name already in use, each with its own inputs but one shared state.
TEST_F(Calcfz, RefusesWithoutChangingTheOutput)
{
    make_sets({{"a", {3, 0, 1, 2}}});
    add_strings("d", "s", {"x"});
    add_floats("d", "x", {1});
    add_floats("taken", "y", {5});
    struct refusal {
        const char *field;
        const char *name;
        const char *output;
        int code;
    };
    const refusal cases[] = {
        {"d.s", "S", "out", ERR_FUZZY_NOT_NUMERIC},
        {"d.nosuch", "S", "out", ERR_NOT_FOUND},
        {"d", "S", "out", ERR_TYPE_OR_USAGE},
        {"d.x", "nosuch", "out", ERR_NOT_FOUND},
        {"d.x", "S", "taken", ERR_ENTRY_EXISTS},
    };
    for (const refusal &c : cases)
        EXPECT_EQ(c.code, cmd_calcfz(sys(), c.field, c.name, c.output)) << c.field << " " << c.output;
    // Checked after the loop, so a frame left behind by one of the failing calls would be found
    // here.
    EXPECT_FALSE(exists("out"));
    EXPECT_EQ((std::vector<std::string>{"y"}), members_of("taken"));
}

TEST_F(Calcfz, AnEmptyFieldGivesEmptyDegreeFields)
{
    make_sets({{"a", {3, 0, 1, 2}}, {"b", {2, 1, 1}}});
    ASSERT_EQ(0, create_data_frame(sys(), "d"));
    // Builds a field of length 0 by hand. The command must then still create one field per set,
    // with no degrees in it.
    void *none = nullptr;
    ASSERT_EQ(0, alloc_typed_vector(TYPE_FLOAT, 0, &none));
    ASSERT_EQ(0, insert_field(sys(), "d", "x", TYPE_FLOAT, USAGE_FIELD, 0, none));
    ASSERT_EQ(0, cmd_calcfz(sys(), "d.x", "S", "out"));
    EXPECT_EQ((std::vector<std::string>{"a", "b"}), members_of("out"));
    EXPECT_TRUE(floats_at("out.b").empty());
}

}  // namespace
}  // namespace ril
