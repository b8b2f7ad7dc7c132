#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "som/som_modules.h"
#include "kernel/namespace/frames.h"
#include "kernel/namespace/namespace.h"
#include "kernel/namespace/scratch.h"
#include "kernel/interpreter/tokens.h"
#include "som/rules/rule_internal.h"
#include "som/rules/rules.h"
#include "testing/field_fixtures.h"
#include "testing/kernel_host.h"

namespace ril {
namespace {

using texts = std::vector<std::string>;

rule_settings mode1(double factor) { return {1, -0.01, factor, 2000000}; }
rule_settings mode0(int mass) { return {0, mass * 0.01, 1.0, 2000000}; }

// ---- Pieces ------------------------------------------------------------------

TEST(RuleParts, BinomialIsExactIn64BitsAndSaturates)
{
    struct { int n, k; int64_t expected; } cases[] = {
        {5, 2, 10}, {50, 5, 2118760}, {4, 0, 1}, {5, 5, 1}, {3, 4, 0},
        // 300 * 299 * 298 * 297 * 296 overflows 32 bits; the value does not.
        {300, 5, 19582837560LL},
        {2000, 5, 265335665000400LL},
        {1000000, 5, std::numeric_limits<int64_t>::max()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.expected, binomial(c.n, c.k)) << c.n << " over " << c.k;
}

TEST(RuleParts, TriangleMembership)
{
    struct { double x, expected; } cases[] = {
        {0, 0}, {-1, 0}, {10, 0}, {11, 0}, {4, 1}, {2, 0.5}, {7, 0.5}, {9.5, 1.0 / 12},
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(c.expected, triangle_membership(c.x, 0, 10, 4)) << c.x;
    // Degenerate triangles never divide by zero.
    EXPECT_EQ(0, triangle_membership(5, 5, 5, 5));
    EXPECT_EQ(0, triangle_membership(10, 0, 10, 10));
    EXPECT_EQ(0, triangle_membership(0, 0, 10, 0));
}

TEST(RuleParts, RangeOfModeOneUsesTheDeviation)
{
    std::vector<float> values = {4, 1, 3, 2};
    std::vector<uint32_t> work;
    variable_stats s = variable_statistics(values.data(), 4, mode1(2.0), work);
    EXPECT_EQ(1, s.min);
    EXPECT_EQ(4, s.max);
    EXPECT_DOUBLE_EQ(2.5, s.mean);
    EXPECT_DOUBLE_EQ(std::sqrt(1.25), s.deviation);
    EXPECT_DOUBLE_EQ(2.5 - 2 * std::sqrt(1.25), s.low);
    EXPECT_DOUBLE_EQ(2.5 + 2 * std::sqrt(1.25), s.high);
    EXPECT_EQ((std::vector<float>{4, 1, 3, 2}), values);  // not sorted in mode 1
    // In another unit the range is the same range in that unit.
    std::vector<float> millis = {0.004f, 0.001f, 0.003f, 0.002f};
    variable_stats m = variable_statistics(millis.data(), 4, mode1(2.0), work);
    EXPECT_NEAR(s.low * 0.001, m.low, 1e-9);
    EXPECT_NEAR(s.high * 0.001, m.high, 1e-9);
    // No value: no range.
    variable_stats none = variable_statistics(values.data(), 0, mode1(1.0), work);
    EXPECT_TRUE(std::isnan(none.low) && std::isnan(none.high) && std::isnan(none.min));
}

// The extremes are the values' own beyond the start bounds of 1e11 too:
// millisecond timestamps, values below -1e11.
TEST(RuleParts, ExtremesOfValuesBeyondTheStartBounds)
{
    std::vector<uint32_t> work;
    std::vector<float> stamps = {1.702e12f, 1.70e12f, 1.701e12f};
    variable_stats s = variable_statistics(stamps.data(), 3, mode1(2.0), work);
    EXPECT_EQ(1.70e12f, s.min);
    EXPECT_EQ(1.702e12f, s.max);
    std::vector<float> negative = {-3e11f, -2e11f};
    s = variable_statistics(negative.data(), 2, mode1(2.0), work);
    EXPECT_EQ(-3e11f, s.min);
    EXPECT_EQ(-2e11f, s.max);
}

TEST(RuleParts, RangeOfModeZeroWidensAtTheEndNearerTheMean)
{
    struct {
        std::vector<float> values;
        int mass;
        float low, high;
    } cases[] = {
        // mean 4: the window starts at 4 and 10 and moves its lower end twice.
        {{10, 3, 1, 4, 2}, 40, 2, 10},
        // A tie moves the lower end.
        {{4, 0, 2}, 50, 0, 4},
        // Steps truncate: (int)(3 x 0.3) = 0.
        {{4, 0, 2}, 30, 2, 4},
        // The lower end nearer but at the first value: the upper one moves.
        {{1, 2, 3, 10, 11}, 40, 1, 10},
        {{1, 2, 3, 10, 11}, 60, 1, 11},
        // The lower end farther but the upper one at the last value: the
        // lower one moves.
        {{-5, -4.9f, 0, 0.1f, 0.2f}, 40, -4.9f, 0.2f},
        {{-5, -4.9f, 0, 0.1f, 0.2f}, 60, -5, 0.2f},
        // All values, and steps beyond them, change nothing more.
        {{5, 1, 9, 7}, 100, 1, 9},
        // One value: both ends sit on it.
        {{7}, 100, 7, 7},
        {{7}, 1, 7, 7},
        {{-3, -3}, 100, -3, -3},
    };
    for (const auto &c : cases) {
        std::vector<float> values = c.values;
        std::vector<uint32_t> work;
        variable_stats s = variable_statistics(values.data(), static_cast<int>(values.size()),
                                               mode0(c.mass), work);
        EXPECT_EQ(c.low, s.low) << "case " << c.values.size() << " values, mass " << c.mass;
        EXPECT_EQ(c.high, s.high) << "case " << c.values.size() << " values, mass " << c.mass;
    }
}

TEST(RuleParts, RangeOfModeZeroOverManyValues)
{
    // 0.8 x 1000 steps around the mean of 0 .. 999 (enough values for the
    // radix sort): the window ends 802 places wide, centred.
    std::vector<float> values(1000);
    for (int i = 0; i < 1000; i++)
        values[i] = static_cast<float>((i * 7919) % 1000);
    std::vector<uint32_t> work;
    variable_stats s = variable_statistics(values.data(), 1000, mode0(80), work);
    EXPECT_DOUBLE_EQ(499.5, s.mean);
    EXPECT_EQ(99, s.low);
    EXPECT_EQ(900, s.high);
    for (int i = 0; i < 1000; i++)
        ASSERT_EQ(i, values[i]);
}

TEST(RuleParts, SortOrdersNegativesZerosAndLargeSets)
{
    std::vector<float> small = {3, -1, 0, -7.5f, 2, -0.0f};
    std::vector<uint32_t> work;
    sort_floats_ascending(small.data(), 6, work);
    EXPECT_EQ((std::vector<float>{-7.5f, -1, 0, 0, 2, 3}), small);

    std::vector<float> large(5000);
    uint32_t state = 1;
    for (float &v : large) {
        state = state * 1664525u + 1013904223u;
        v = static_cast<float>(static_cast<int32_t>(state)) / 1e5f;
    }
    std::vector<float> expected = large;
    std::sort(expected.begin(), expected.end());
    sort_floats_ascending(large.data(), 5000, work);
    EXPECT_EQ(expected, large);
}

TEST(RuleParts, LabelsWeighTheFineScale)
{
    // Over [0, 10]: m = 5, h = 5.
    struct { std::vector<float> values; const char *label; } cases[] = {
        {{0, 0}, "VERY_LOW"},         // LOW 1 each; VERY_LOW 1 x 1.5
        {{5}, "MEDIUM"},
        {{10}, "VERY_HIGH"},
        {{2.5f}, "SOMEWHAT_LOW"},      // LOW and ABOUT_MEDIUM 0.5; SOMEWHAT_LOW 1.5
        {{7.5f}, "SOMEWHAT_HIGH"},
        // ABOUT_MEDIUM 0.75; SOMEWHAT_LOW and MEDIUM 0.5 x 1.5: not greater.
        {{3.75f}, "ABOUT_MEDIUM"},
        // LOW 0.9 + 0.6 ties VERY_LOW 1.5 x (0.8 + 0.2): the coarse label stays.
        {{-0.5f, 2}, "LOW"},
        {{-20, 30}, "ABOUT_MEDIUM"},   // outside every triangle
        {{}, "ABOUT_MEDIUM"},
    };
    for (const auto &c : cases)
        EXPECT_STREQ(c.label, rule_label_texts[best_linguistic_label(
                                  c.values.data(), static_cast<int>(c.values.size()), 0, 10)])
            << c.label;
    // A variable of one value everywhere: every triangle is empty.
    float same[] = {4, 4};
    EXPECT_STREQ("ABOUT_MEDIUM", rule_label_texts[best_linguistic_label(same, 2, 4, 4)]);
}

// ---- The rule list -----------------------------------------------------------

rule make_rule(int c, float entropy, int variable = 0)
{
    rule r{};
    r.class_number = c;
    r.entropy = entropy;
    r.variable_count = 1;
    r.variables[0] = {variable, 0, 1, 0.5, 0};
    return r;
}

// (class, entropy, variable) of every rule in list order.
std::string list_text(const rule_list &list)
{
    std::string out;
    for (int32_t id = list.head; id >= 0; id = list.rules[id].next) {
        const rule &r = list.rules[id];
        out += "(" + std::to_string(r.class_number) + " " + std::to_string(r.entropy).substr(0, 4) +
               " v" + std::to_string(r.variables[0].variable) + ")";
    }
    return out;
}

TEST(RuleList, InsertionKeepsEachClassOrderedAndReplacesWorseRules)
{
    struct step { int c; float e; int v; const char *after; };
    const step steps[] = {
        {0, 0.5f, 0, "(0 0.50 v0)"},
        // A class seen first: appended.
        {1, 0.3f, 1, "(0 0.50 v0)(1 0.30 v1)"},
        // A better rule of class 1 takes the worse one's place.
        {1, 0.1f, 2, "(0 0.50 v0)(1 0.10 v2)"},
        // As good: inserted before it.
        {1, 0.1f, 3, "(0 0.50 v0)(1 0.10 v3)(1 0.10 v2)"},
        // Not better than the head of its class: the head is never replaced.
        {0, 0.5f, 4, "(0 0.50 v0)(1 0.10 v3)(1 0.10 v2)(0 0.50 v4)"},
        {0, 0.7f, 5, "(0 0.50 v0)(1 0.10 v3)(1 0.10 v2)(0 0.50 v4)(0 0.70 v5)"},
        {0, 0.6f, 6, "(0 0.50 v0)(1 0.10 v3)(1 0.10 v2)(0 0.50 v4)(0 0.60 v6)"},
        // Better than a head of its class: a new head.
        {0, 0.2f, 7, "(0 0.20 v7)(0 0.50 v0)(1 0.10 v3)(1 0.10 v2)(0 0.50 v4)(0 0.60 v6)"},
        // Class 0 rules after the head: v0 is worse and is replaced.
        {0, 0.4f, 8, "(0 0.20 v7)(0 0.40 v8)(1 0.10 v3)(1 0.10 v2)(0 0.50 v4)(0 0.60 v6)"},
        // Better than a head of another class: still among its own.
        {1, 0.05f, 9, "(0 0.20 v7)(0 0.40 v8)(1 0.05 v9)(1 0.10 v2)(0 0.50 v4)(0 0.60 v6)"},
    };
    rule_list list;
    for (const step &s : steps) {
        insert_rule(list, make_rule(s.c, s.e, s.v));
        ASSERT_EQ(s.after, list_text(list)) << "after adding class " << s.c << " v" << s.v;
    }
    // The tail link is right: one more lands at the end.
    insert_rule(list, make_rule(2, 9, 10));
    EXPECT_EQ(7, rule_list_length(list));
    EXPECT_EQ(2, list.rules[list.tail].class_number);
    free_rule_list(list);
    EXPECT_EQ(0, rule_list_length(list));
    EXPECT_TRUE(list.rules.empty());
}

TEST(RuleList, ReliabilityTexts)
{
    struct { float e; const char *text; } cases[] = {
        {0, "EXACT"}, {0.1f, "RELIABLE"}, {0.2f, "QUITE RELIABLE"}, {0.39f, "QUITE RELIABLE"},
        {0.4f, "REDUCED REL."}, {0.6f, "LOW REL."}, {0.693f, "LOW REL."}, {1000, "LOW REL."},
    };
    for (const auto &c : cases)
        EXPECT_STREQ(c.text, reliability_text(c.e)) << c.e;
}

// A list in the given order, linked as it stands.
rule_list list_in_order(const std::vector<rule> &rules)
{
    rule_list list;
    list.rules = rules;
    for (size_t i = 0; i < rules.size(); i++) {
        list.rules[i].prev = static_cast<int32_t>(i) - 1;
        list.rules[i].next = i + 1 < rules.size() ? static_cast<int32_t>(i) + 1 : -1;
    }
    list.head = rules.empty() ? -1 : 0;
    list.tail = static_cast<int32_t>(rules.size()) - 1;
    return list;
}

// Three variables x, y, z; record c holds c in each, and is class c's one
// record; each class's range on each variable is [c, c], or [0, 2] where
// wide: a rule of a narrow class holds its own record alone.
struct record_problem {
    std::vector<float> values = {0, 1, 2};
    rule_problem p;

    explicit record_problem(std::vector<int> wide = {})
    {
        p.variable_count = 3;
        p.record_count = 3;
        p.names = {"x", "y", "z"};
        p.class_names = {"low", "mid", "high"};
        p.columns.assign(3, rule_column{values.data(), nullptr});
        p.classes = {{0}, {1}, {2}};
        for (int c = 0; c < 3; c++) {
            const bool is_wide = std::find(wide.begin(), wide.end(), c) != wide.end();
            for (int v = 0; v < 3; v++)
                p.class_stats.push_back(is_wide ? variable_stats{0, 2, 1, 1, 0, 2}
                                                : variable_stats{1.0 * c, 1.0 * c, 1.0 * c, 0, 1.0 * c, 1.0 * c});
        }
    }
};

TEST(RuleList, TextsOfTheFirstTwoRulesOfAClassBelowEntropyOne)
{
    rule two{};
    two.class_number = 0;
    two.entropy = 0.1f;
    two.variable_count = 2;
    two.variables[0] = {0, 0, 0, 0, 0};
    two.variables[1] = {2, 0, 0, 0, 7};
    const record_problem h;
    rule_list list = list_in_order({
        make_rule(0, 0, 1),
        make_rule(1, 0.3f, 0),
        two,
        make_rule(0, 0.5f, 2),  // third of class 0: no text
        make_rule(1, 1.0f, 2),  // entropy 1: no text
        make_rule(1, 0.1f, 1),  // third of class 1
        make_rule(2, 1000, 0),
    });
    std::vector<uint8_t> written;
    EXPECT_EQ((texts{"IF y is LOW THEN class IS low (EXACT) ",
                     "IF x is LOW THEN class IS mid (EXACT) ",
                     "IF x is LOW AND z is VERY_HIGH THEN class IS low (EXACT) "}),
              write_rule_texts(list, h.p, &written));
    EXPECT_EQ((std::vector<uint8_t>{1, 1, 0}), written);

    // A first rule of entropy 1 or more still uses up a place.
    list = list_in_order({make_rule(0, 1.5f, 0), make_rule(0, 0.2f, 1), make_rule(0, 0.1f, 2)});
    EXPECT_EQ((texts{"IF y is LOW THEN class IS low (EXACT) "}), write_rule_texts(list, h.p));
    EXPECT_EQ(texts{}, write_rule_texts(rule_list{}, h.p, &written));
    EXPECT_EQ((std::vector<uint8_t>{0, 0, 0}), written);
}

// The tag is the entropy of the classes among the records a rule holds,
// not that of the points it was searched by.
TEST(RuleList, TagsAreJudgedOnTheRecords)
{
    const rule mid = make_rule(1, 0, 0);
    EXPECT_EQ(0.0f, record_entropy(record_problem().p, mid));
    // Class mid's range [0, 2] holds one record of each class: ln 3.
    const record_problem wide({1});
    EXPECT_FLOAT_EQ(static_cast<float>(std::log(3.0)), record_entropy(wide.p, mid));
    EXPECT_EQ((texts{"IF x is LOW THEN class IS mid (LOW REL.) "}), write_rule_texts(list_in_order({mid}), wide.p));
    // Class low's range holds more records of class mid than its own: as
    // bad as a rule gets, whatever the entropy.
    record_problem outnumbered({0});
    outnumbered.p.classes = {{0}, {1, 2}, {}};
    EXPECT_EQ(rule_not_best_score, record_entropy(outnumbered.p, make_rule(0, 0, 0)));

    // A record whose value is missing (the code, or a nan) is held by no
    // range: with record 1's x gone, mid's range [-10, 2] holds records 0
    // and 2 only.
    record_problem gap({1});
    gap.p.class_stats[1 * 3 + 0] = variable_stats{-10, 2, 0, 1, -10, 2};
    gap.values[1] = -9;
    EXPECT_FLOAT_EQ(static_cast<float>(std::log(3.0)), record_entropy(gap.p, mid));
    gap.p.md = make_missing_code("-9");
    EXPECT_EQ(rule_not_best_score, record_entropy(gap.p, mid));
    gap.p.md = make_missing_code(nullptr);
    gap.values[1] = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(rule_not_best_score, record_entropy(gap.p, mid));
}

// ---- Scoring on a problem built by hand -------------------------------------

// One variable; class c's ten diagonal points all stand at point_value[c];
// class 0's range is [0, 10] with mean 5.
struct hand_problem {
    rule_problem p;
    rule_list list;

    hand_problem(std::vector<double> point_value, bool fuzzy)
    {
        const int classes = static_cast<int>(point_value.size());
        p.variable_count = 1;
        p.names = {"x"};
        p.classes.assign(classes, std::vector<int32_t>{0});
        p.fuzzy = fuzzy;
        p.class_stats.assign(classes, variable_stats{0, 10, 5, 1, 0, 10});
        p.labels.assign(classes, 0);
        p.points.assign(classes * rule_diagonal_points, 0.0);
        for (int c = 0; c < classes; c++)
            for (int j = 0; j < rule_diagonal_points; j++)
                p.points[c * rule_diagonal_points + j] = point_value[c];
        p.active.assign(classes, 1);
        p.class_scores.assign(classes, 0.0);
        p.list = &list;
    }
};

TEST(RuleScore, EntropyOfTheCaughtPoints)
{
    int x = 0;
    {
        // Only class 0's points in range: exact.
        hand_problem h({5, 20}, false);
        EXPECT_EQ(0.0f, rule_score(h.p, 0, &x, 1));
        EXPECT_EQ(1, rule_list_length(h.list));
        // Every class has the range [0, 10] here: for class 1 too, class 0 is
        // the best class.
        EXPECT_EQ(rule_not_best_score, rule_score(h.p, 1, &x, 1));
    }
    {
        // Equal numbers: ln 2 for the first, 1000 for the second.
        hand_problem h({5, 5}, false);
        EXPECT_FLOAT_EQ(static_cast<float>(std::log(2.0)), rule_score(h.p, 0, &x, 1));
        EXPECT_EQ(rule_not_best_score, rule_score(h.p, 1, &x, 1));
    }
    {
        // Fuzzy: class 1's points weigh 0.5 each (2.5 on the way up to 5).
        hand_problem h({5, 2.5}, true);
        float expected = static_cast<float>(-(2.0 / 3) * std::log(2.0 / 3) - (1.0 / 3) * std::log(1.0 / 3));
        EXPECT_FLOAT_EQ(expected, rule_score(h.p, 0, &x, 1));
    }
    {
        // The best-class scan keeps whole numbers: class 0 has 1.9 (bar 1), so
        // class 1 with 1.5 passes it and is the best.
        hand_problem h({0.95, 0.75}, true);
        EXPECT_EQ(rule_not_best_score, rule_score(h.p, 0, &x, 1));
        EXPECT_LT(rule_score(h.p, 1, &x, 1), 1.0f);
    }
    {
        // An inactive class counts in the sum but not in the entropy or the
        // best-class scan, and gets no rule.
        hand_problem h({5, 5}, false);
        h.p.active[1] = 0;
        EXPECT_FLOAT_EQ(static_cast<float>(-0.5 * std::log(0.5)), rule_score(h.p, 0, &x, 1));
        EXPECT_EQ(rule_not_best_score, rule_score(h.p, 1, &x, 1));
        EXPECT_EQ(1, rule_list_length(h.list));
    }
    {
        // No class catches anything: no best class.
        hand_problem h({50, 50}, false);
        EXPECT_EQ(rule_not_best_score, rule_score(h.p, 0, &x, 1));
    }
}

// n variables, two classes whose points all sit in every range: every class
// stays active and every scoring is one the budget sees.
int evaluations_for(int n, int limit)
{
    hand_problem h({5, 5}, false);
    rule_problem &p = h.p;
    p.variable_count = n;
    p.names.assign(n, "v");
    p.class_stats.assign(2 * n, variable_stats{0, 10, 5, 1, 0, 10});
    p.labels.assign(2 * n, 0);
    p.points.assign(2 * rule_diagonal_points * n, 5.0);
    p.settings.combination_limit = limit;
    return search_rules(p);
}

TEST(RuleSearch, CombinationSizesAndTheBudget)
{
    struct { int n, limit, evaluations; } cases[] = {
        {6, 2000000, 2 * (20 + 15 + 6)},
        {6, 15, 2 * (15 + 6)},      // 20 triples skipped
        {10, 50, 0},                // pairs only: they do not count
        {10, 2000000, 1001},        // the budget ends the search
        {2, 2000000, 0},
        {10, -1, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.evaluations, evaluations_for(c.n, c.limit)) << c.n << " " << c.limit;
}

// ---- The command -------------------------------------------------------------

class MakeRules : public KernelHost {
protected:
    // Runs the word with the given options through the module; answers its code.
    int makerules(const std::string &options)
    {
        const std::string line = "makerules " + options;
        const char *args = nullptr;
        int rc = tokenize_line(line.c_str(), &args, list_option_words, list_option_ends);
        if (rc != 0)
            return rc;
        first_token();
        return rule_commands(module_call{sys(), "makerules", nullptr, args, nullptr, 0});
    }

    texts field_texts(const std::string &path)
    {
        int type = TYPE_STRING, usage = USAGE_FIELD, count = 0;
        void *data = nullptr;
        EXPECT_EQ(0, get_entry_data(sys(), path.c_str(), &type, &usage, &count, &data));
        texts out;
        for (int i = 0; i < count; i++)
            out.push_back(static_cast<char **>(data)[i]);
        return out;
    }

    void put_classes(const std::string &path, const std::vector<std::vector<int32_t>> &classes)
    {
        ASSERT_EQ(0, create_cldata(sys(), path.c_str()));
        for (size_t c = 0; c < classes.size(); c++) {
            auto *records = static_cast<int32_t *>(
                scratch_alloc(&command_scratch, nullptr, classes[c].size() * sizeof(int32_t)));
            std::copy(classes[c].begin(), classes[c].end(), records);
            std::string name = "c" + std::to_string(c);
            ASSERT_EQ(0, insert_class(sys(), path.c_str(), name.c_str(),
                                      static_cast<int>(classes[c].size()), records));
        }
    }

    // x: 0 .. 4 in records 0 .. 4 and 10 .. 14 in records 5 .. 9.
    void two_groups()
    {
        ASSERT_EQ(0, create_data_frame(sys(), "d"));
        ASSERT_EQ(0, put_float_field(sys(), "d.x", {0, 1, 2, 3, 4, 10, 11, 12, 13, 14}));
    }
};

TEST_F(MakeRules, SeparatedClassesGetExactRules)
{
    two_groups();
    put_classes("c", {{0, 1, 2, 3, 4}, {5, 6, 7, 8, 9}});
    // Range mean +- deviation = [0.59, 3.41]: seven of the class's ten
    // points and none of the other's; of the records 1, 2 and 3 alone.
    // Classes are named by their names.
    ASSERT_EQ(0, makerules("-d d -c c -fout out"));
    EXPECT_EQ((texts{"IF x is SOMEWHAT_LOW THEN class IS c0 (EXACT) ",
                     "IF x is SOMEWHAT_HIGH THEN class IS c1 (EXACT) "}),
              field_texts("out"));
    EXPECT_EQ(std::string::npos, printed_text().find("no rule")) << printed_text();
    EXPECT_EQ(0, rule_list_length(rule_store));
}

TEST_F(MakeRules, ClassesAlikeScoreLn2AndThousand)
{
    ASSERT_EQ(0, create_data_frame(sys(), "d"));
    ASSERT_EQ(0, put_int_field(sys(), "d.x", {1, 2, 3, 1, 2, 3}));
    put_classes("c", {{0, 1, 2}, {3, 4, 5}});
    ASSERT_EQ(0, makerules("-d d -c c -fout out -mass 100"));
    // Over [1, 3] the values 1, 2, 3 give 1.5 to VERY_LOW, MEDIUM and
    // VERY_HIGH; the first of equal sums stays.
    EXPECT_EQ((texts{"IF x is VERY_LOW THEN class IS c0 (LOW REL.) "}), field_texts("out"));
    EXPECT_NE(std::string::npos, printed_text().find("makerules writes no rule for class c1: no range of its "
                                                    "fields sets it apart from the other classes"))
        << printed_text();
}

TEST_F(MakeRules, AtMostTwoTextsPerClass)
{
    // Three variables alike in both classes: class 1 has many rules of ln 2.
    ASSERT_EQ(0, create_data_frame(sys(), "d"));
    for (const char *name : {"d.x", "d.y", "d.z"})
        ASSERT_EQ(0, put_float_field(sys(), name, {1, 2, 3, 1, 2, 3}));
    put_classes("c", {{0, 1, 2}, {3, 4, 5}});
    ASSERT_EQ(0, makerules("-d d -c c -fout out -mass 100"));
    texts out = field_texts("out");
    ASSERT_EQ(2u, out.size());
    for (const std::string &text : out)
        EXPECT_NE(std::string::npos, text.find("THEN class IS c0 (LOW REL.) ")) << text;
    EXPECT_EQ("IF x is VERY_LOW THEN class IS c0 (LOW REL.) ", out[0]);
}

TEST_F(MakeRules, EmptyAndSingleRecordClasses)
{
    two_groups();
    put_classes("c", {{0, 1, 2, 3, 4}, {}, {7}, {5, 6, 7, 8, 9}});
    for (const char *mass : {"-mass 50", "-mass 0", "-mass 100"}) {
        ASSERT_EQ(0, makerules(std::string("-d d -c c -fout out -fuzzy ") + mass)) << mass;
        for (const std::string &text : field_texts("out"))
            EXPECT_EQ(std::string::npos, text.find("class IS c1 ")) << text;
        ASSERT_EQ(0, remove_path(sys(), "out"));
    }
}

TEST_F(MakeRules, SettingsFollowEveryCommand)
{
    two_groups();
    put_classes("c", {{0, 1, 2, 3, 4}, {5, 6, 7, 8, 9}});
    struct { const char *options; int mode; double fraction, factor; int limit; } cases[] = {
        {"", 1, -0.01, 1.0, 2000000},
        {"-mass 0", 1, 0.0, 1.0, 2000000},
        {"-mass 80 -var 2.5 -comb 7", 0, 0.8, 2.5, 7},
        {"-mass -20 -var 0", 1, -0.2, 0.0, 2000000},
        {"-mass 100 -var .5", 0, 1.0, 0.5, 2000000},
    };
    for (const auto &c : cases) {
        ASSERT_EQ(0, makerules(std::string("-d d -c c -fout out ") + c.options)) << c.options;
        EXPECT_EQ(c.mode, rule_config.range_mode) << c.options;
        EXPECT_DOUBLE_EQ(c.fraction, rule_config.mass_fraction) << c.options;
        EXPECT_DOUBLE_EQ(c.factor, rule_config.variance_factor) << c.options;
        EXPECT_EQ(c.limit, rule_config.combination_limit) << c.options;
        ASSERT_EQ(0, remove_path(sys(), "out"));
    }
}

TEST_F(MakeRules, OptionErrors)
{
    two_groups();
    put_classes("c", {{0, 1, 2, 3, 4}, {5, 6, 7, 8, 9}});
    const char *cases[] = {
        "-c c -fout out",
        "-d d -fout out",
        "-d d -c c",
        "-d d -c c -fout",
        "-d d -c c -fout out -mass 101",
        "-d d -c c -fout out -var -1",
        "-d d -c c -fout out -mass +5",
        "-d d -c c -fout out -mass 1e2",
        "-d d -c c -fout out -mass",
        "-d d -c c -fout out -var x",
        "-d d -c c -fout out -comb 2.5",
        "-d d -c c -fout out -other 1",
        "-d d -c c -fout out extra",
    };
    for (const char *options : cases)
        EXPECT_EQ(ERR_BAD_PARAMETERS, makerules(options)) << options;
    EXPECT_EQ(0, check_name_free(sys(), "out"));
}

TEST_F(MakeRules, InputErrors)
{
    ASSERT_EQ(0, create_data_frame(sys(), "d"));
    ASSERT_EQ(0, put_float_field(sys(), "d.x", {0, 1, 2}));
    ASSERT_EQ(0, create_data_frame(sys(), "nofields"));
    ASSERT_EQ(0, create_data_frame(sys(), "norecords"));
    ASSERT_EQ(0, put_float_field(sys(), "norecords.x", {}));
    ASSERT_EQ(0, create_data_frame(sys(), "text"));
    ASSERT_EQ(0, put_float_field(sys(), "text.x", {0, 1, 2}));
    ASSERT_EQ(0, put_string_field(sys(), "text.s", {"a", "b", std::nullopt}));
    // Fields of other lengths cannot be inserted into a data frame; linking can.
    ASSERT_EQ(0, create_data_frame(sys(), "ragged"));
    ASSERT_EQ(0, put_float_field(sys(), "ragged.x", {0, 1, 2}));
    ASSERT_EQ(0, put_float_field(sys(), "short", {0, 1}));
    ASSERT_EQ(0, link_member(sys(), "ragged", "short"));
    put_classes("c", {{0, 1}, {2}});
    put_classes("beyond", {{0, 1}, {3}});
    put_classes("negative", {{0, -1}});
    put_classes("none", {});
    ASSERT_EQ(0, create_cldata(sys(), "floats"));
    ASSERT_EQ(0, put_float_field(sys(), "fc", {0, 1}));
    ASSERT_EQ(0, link_member(sys(), "floats", "fc"));

    struct { const char *options; int code; } cases[] = {
        {"-d nofields -c c -fout out", -210},
        {"-d norecords -c c -fout out", -203},
        {"-d text -c c -fout out", -209},
        {"-d ragged -c c -fout out", -203},
        {"-d missing -c c -fout out", -104},
        {"-d c -c c -fout out", -118},
        {"-d d -c d -fout out", -118},
        {"-d d -c none -fout out", -203},
        {"-d d -c beyond -fout out", -208},
        {"-d d -c negative -fout out", -208},
        {"-d d -c floats -fout out", -206},
        {"-d d -c c -fout d", -100},
        {"-d d -c c -fout a_name_of_fifty_characters_is_one_too_long_for_it_", -211},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.code, makerules(c.options)) << c.options;
        EXPECT_EQ(0, rule_list_length(rule_store)) << c.options;
    }
    EXPECT_EQ(0u, scratch_count(&command_scratch));
}

TEST_F(MakeRules, AnExistingOutputFailsAfterTheSearchAndTheNextRunStartsClean)
{
    two_groups();
    put_classes("c", {{0, 1, 2, 3, 4}, {5, 6, 7, 8, 9}});
    ASSERT_EQ(0, makerules("-d d -c c -fout out"));
    const texts first = field_texts("out");
    EXPECT_EQ(ERR_ENTRY_EXISTS, makerules("-d d -c c -fout out"));
    EXPECT_EQ(0, rule_list_length(rule_store));
    ASSERT_EQ(0, makerules("-d d -c c -fout again"));
    EXPECT_EQ(first, field_texts("again"));
}

TEST_F(MakeRules, NoRuleWrittenGivesAFieldWithoutItems)
{
    ASSERT_EQ(0, create_data_frame(sys(), "d"));
    ASSERT_EQ(0, put_float_field(sys(), "d.x", {1, 1, 1, 1}));
    // Every class's range holds the points of all four: class 1 scores
    // ln 4 > 1, the others 1000.
    put_classes("four", {{0}, {1}, {2}, {3}});
    ASSERT_EQ(0, makerules("-d d -c four -fout out -mass 100"));
    EXPECT_EQ(texts{}, field_texts("out"));
    int type = 0, count = -1;
    ASSERT_EQ(0, get_entry_data(sys(), "out", &type, nullptr, &count, nullptr));
    EXPECT_EQ(TYPE_STRING, type);
    EXPECT_EQ(0, count);
}

// Values equal to -md (and nans) are left out of every statistic and hold
// no record: a class with gaps gets the rules it has without them.
TEST_F(MakeRules, MissingValuesAreLeftOut)
{
    two_groups();
    put_classes("c", {{0, 1, 2, 3, 4}, {5, 6, 7, 8, 9}});
    ASSERT_EQ(0, makerules("-d d -c c -fout whole"));
    ASSERT_EQ(0, create_data_frame(sys(), "g"));
    ASSERT_EQ(0, put_float_field(sys(), "g.x", {0, -9, 1, 2, 3, 4, 10, 11, -9, 12, 13, 14,
                                                std::numeric_limits<float>::quiet_NaN()}));
    put_classes("gc", {{0, 1, 2, 3, 4, 5}, {6, 7, 8, 9, 10, 11, 12}});
    ASSERT_EQ(0, makerules("-d g -c gc -fout gaps -md -9"));
    const texts expected = field_texts("whole");
    EXPECT_EQ(expected, field_texts("gaps"));
    // Without -md the code is a value like any other.
    ASSERT_EQ(0, makerules("-d g -c gc -fout coded"));
    EXPECT_NE(expected, field_texts("coded"));
}

// Refusals of unfit input say what is wrong.
TEST_F(MakeRules, UnfitInputIsNamedInALine)
{
    ASSERT_EQ(0, create_data_frame(sys(), "empty"));
    ASSERT_EQ(0, put_float_field(sys(), "empty.x", {}));
    ASSERT_EQ(0, create_data_frame(sys(), "d"));
    ASSERT_EQ(0, put_float_field(sys(), "d.x", {0, 1}));
    put_classes("c", {{0}, {1}});
    put_classes("none", {});
    const struct {
        const char *line, *detail;
    } cases[] = {
        {"makerules -d empty -c c -fout out", "empty holds no records: makerules learns from records"},
        {"makerules -d d -c none -fout out", "none holds no class"},
    };
    for (const auto &c : cases) {
        const KernelHost::line_run r = run(c.line);
        EXPECT_EQ(ERR_REPORTED, r.result) << c.line;
        ASSERT_FALSE(r.printed.empty());
        EXPECT_NE(std::string::npos, r.printed.back().find(c.detail)) << r.printed.back();
        EXPECT_NE(std::string::npos, r.printed[r.printed.size() - 2].find("Returned error -203")) << c.line;
    }
}

TEST_F(MakeRules, TheExecutorReachesTheWordAndOthersPassOn)
{
    two_groups();
    put_classes("c", {{0, 1, 2, 3, 4}, {5, 6, 7, 8, 9}});
    EXPECT_EQ(0, run("makerules -d d -c c -fout out -mass 50 -var 1.5 -comb 10 -fuzzy").result);
    EXPECT_EQ(2u, field_texts("out").size());
    EXPECT_EQ(ERR_UNKNOWN_COMMAND, rule_commands(module_call{sys(), "makerule", nullptr, "", nullptr, 0}));
    KernelHost::line_run failed = run("makerules -d d -c c -fout out2 -mass 101");
    EXPECT_EQ(ERR_REPORTED, failed.result);
    ASSERT_GE(failed.printed.size(), 2u);
    EXPECT_NE(std::string::npos, failed.printed[failed.printed.size() - 2].find("Returned error -3"));
    EXPECT_NE(std::string::npos, failed.printed.back().find("-mass")) << "the detail names the option";
}

}  // namespace
}  // namespace ril
