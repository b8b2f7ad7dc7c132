#include <gtest/gtest.h>

#include <locale.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "data/rule_trees/rule_tree.h"
#include "data/frames/class_ops.h"
#include "data/tests/class_host.h"
#include "testing/scratch_dir.h"

namespace ril {
namespace {

using floats = std::vector<float>;
using texts = std::vector<std::string>;

class RuleTrees : public ClassHost {
protected:
    // Boxes on one variable: group A has boxes 0..3 at [0,1], [2,3], [4,5],
    // [6,7], each holding one member record; records at 1.5, 3.5 and 5.5 lie
    // between them in no box. Group B has box 4 at [100,101] and box 5,
    // which holds no records.
    void make_line()
    {
        add_floats("d", "x", {0.5f, 2.5f, 4.5f, 6.5f, 1.5f, 3.5f, 5.5f, 100.5f});
        add_floats("b", "lo", {0, 2, 4, 6, 100, 200});
        add_floats("b", "hi", {1, 3, 5, 7, 101, 201});
        add_cldata("m", {{"0", {0}}, {"1", {1}}, {"2", {2}}, {"3", {3}}, {"4", {7}}, {"5", {}}});
        add_cldata("g", {{"A", {0, 1, 2, 3}}, {"B", {4, 5}}});
    }

    const rule_tree *tree_at(const char *path)
    {
        int usage = USAGE_RULE_TREE;
        void *record = nullptr;
        EXPECT_EQ(0, get_struct_data(sys(), path, &usage, &record)) << path;
        return static_cast<const rule_tree *>(record);
    }

    // The rules of each group as "[lower,upper]" texts of variable 0.
    std::vector<texts> rules_of(const char *path)
    {
        std::vector<texts> out;
        for (const auto &group : tree_at(path)->groups) {
            texts rules;
            for (const rule_node *rule : group->rules)
                rules.push_back(std::to_string(static_cast<int>(rule->lower[0])) + ".." +
                                std::to_string(static_cast<int>(rule->upper[0])));
            out.push_back(rules);
        }
        return out;
    }

    std::vector<std::string> merge_lines()
    {
        std::vector<std::string> lines;
        for (const std::string &text : printed()) {
            if (text.find("tot. err") != std::string::npos)
                lines.push_back(text);
        }
        return lines;
    }
};

TEST_F(RuleTrees, WithoutCandidatesEveryBoxIsARule)
{
    make_line();
    testing::internal::CaptureStderr();
    ASSERT_EQ(0, run("grp2rt -d1 d -d2 b -c1 g -c2 m -rtout rt -imax 0"));
    std::string leaves = testing::internal::GetCapturedStderr();
    EXPECT_EQ((std::vector<texts>{{"0..1", "2..3", "4..5", "6..7"}, {"100..101"}}), rules_of("rt"));
    // Box 5 holds no records: it is no rule and not listed.
    EXPECT_EQ("A : \n 0\n --- \n 1\n --- \n 2\n --- \n 3\n --- \n\n ==================== \n"
              "B : \n 4\n --- \n\n ==================== \n",
              leaves);
    const rule_tree *tree = tree_at("rt");
    EXPECT_FLOAT_EQ(0.0f, tree->groups[0]->error);
    const rule_node *first = tree->groups[0]->rules[0];
    // Box 0 holds record 0 only: A's other members disagree, the foreign
    // records agree.
    EXPECT_FLOAT_EQ(62.5f, first->agreement[0]);
    EXPECT_FLOAT_EQ(37.5f, first->error);
    EXPECT_EQ(1, first->records);
    EXPECT_TRUE(merge_lines().empty());
    EXPECT_EQ(0, remove_entry(sys(), "rt"));
}

TEST_F(RuleTrees, TheToleranceIsMeasuredFromTheStartingError)
{
    make_line();
    // Each merge of group A takes in one foreign record: +12.5 % for A, +6.25
    // on the mean. With a tolerance of 7 only the first merge passes, since
    // the second (12.5 over the start) is measured from the start, not from
    // the 6.25 reached.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    ASSERT_EQ(0, run("grp2rt -d1 d -d2 b -c1 g -c2 m -rtout rt -error 7"));
    std::string console = testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ((std::vector<texts>{{"0..1", "2..3", "4..7"}, {"100..101"}}), rules_of("rt"));
    EXPECT_EQ("6.250000 - 0.000000\n12.500000 - 0.000000\n", console);
    EXPECT_EQ((texts{"A : tot. err=0.000000 \t sub. err=6.250000  "}), merge_lines());
    EXPECT_FLOAT_EQ(12.5f, tree_at("rt")->groups[0]->error);

    clear_printed();
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    ASSERT_EQ(0, run("grp2rt -d1 d -d2 b -c1 g -c2 m -rtout rt2 -error 13"));
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ((std::vector<texts>{{"0..3", "4..7"}, {"100..101"}}), rules_of("rt2"));
    // Each "tot. err" is the mean of the errors the groups' trees really have.
    EXPECT_EQ((texts{"A : tot. err=0.000000 \t sub. err=6.250000  ",
                     "A : tot. err=6.250000 \t sub. err=12.500000  "}),
              merge_lines());
    const rule_node *merged = tree_at("rt2")->groups[0]->rules[0];
    EXPECT_EQ(2, merged->records);
    EXPECT_EQ(2, merged->clusters);
}

TEST_F(RuleTrees, ATrialOfOneGroupDoesNotWeighOnTheNext)
{
    // Merging A's two boxes takes in the foreign record at 1.5; merging B's
    // costs nothing. B's merge is the best of the pass however bad A's trial
    // was, and A's trial leaves A's error as it was.
    add_floats("d", "x", {0.5f, 2.5f, 1.5f, 100.5f, 105.0f});
    add_floats("b", "lo", {0, 2, 100, 102});
    add_floats("b", "hi", {1, 3, 101, 110});
    add_cldata("m", {{"0", {0}}, {"1", {1}}, {"2", {3}}, {"3", {4}}});
    add_cldata("g", {{"A", {0, 1}}, {"B", {2, 3}}});
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    ASSERT_EQ(0, run("grp2rt -d1 d -d2 b -c1 g -c2 m -rtout rt"));
    std::string console = testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ((std::vector<texts>{{"0..1", "2..3"}, {"100..110"}}), rules_of("rt"));
    EXPECT_EQ("0.000000 - 0.000000\n10.000000 - 0.000000\n", console);
    EXPECT_EQ((texts{"B : tot. err=0.000000 \t sub. err=0.000000  "}), merge_lines());
}

TEST_F(RuleTrees, ContainedBoxesAreCandidatesFirst)
{
    // Box 2 lies strictly inside box 0; boxes 0 and 1 are nearer in bounds
    // but the containment pair is tried first and is the only candidate.
    add_floats("d", "x", {5.0f, 11.0f, 3.0f});
    add_floats("b", "lo", {0, 10, 2});
    add_floats("b", "hi", {8, 12, 4});
    add_cldata("m", {{"0", {0}}, {"1", {1}}, {"2", {2}}});
    add_cldata("g", {{"A", {0, 1, 2}}});
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    ASSERT_EQ(0, run("grp2rt -d1 d -d2 b -c1 g -c2 m -rtout rt -imax 0"));
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    rule_group &group = *const_cast<rule_tree *>(tree_at("rt"))->groups[0];
    rule_node *const *leaf = group.leaves.data();
    std::vector<merge_slot> slots;
    ASSERT_EQ(1, find_merge_candidates(group, 1, slots));
    EXPECT_EQ(leaf[0], slots[0].a);
    EXPECT_EQ(leaf[2], slots[0].b);
    // With more slots the nearest pairs follow, ranked by distance; a pair
    // may stand twice.
    ASSERT_EQ(4, find_merge_candidates(group, 5, slots));
    struct expected_slot {
        rule_node *a;
        rule_node *b;
        float distance;
    };
    const expected_slot expected[] = {
        {leaf[0], leaf[2], 0.0f}, {leaf[0], leaf[2], 6.0f}, {leaf[0], leaf[1], 14.0f},
        {leaf[1], leaf[2], 16.0f}};
    for (int k = 0; k < 4; k++) {
        EXPECT_EQ(expected[k].a, slots[k].a) << k;
        EXPECT_EQ(expected[k].b, slots[k].b) << k;
        EXPECT_EQ(expected[k].distance, slots[k].distance) << k;
    }
    // Two slots: the containment pair and the nearest one.
    ASSERT_EQ(2, find_merge_candidates(group, 2, slots));
    EXPECT_EQ(6.0f, slots[1].distance);
}

TEST_F(RuleTrees, Errors)
{
    make_line();
    add_floats("one", "lo", {0});
    add_cldata("none", {});
    add_cldata("short", {{"0", {0}}});
    add_cldata("far", {{"0", {0}}, {"1", {1}}, {"2", {2}}, {"3", {3}}, {"4", {8}}, {"5", {}}});
    add_cldata("nobox", {{"A", {6}}});
    add_floats("b3", "a", {0});
    add_floats("b3", "b", {0});
    add_floats("b3", "c", {0});
    ASSERT_EQ(0, create_data_frame(sys(), "bare"));
    struct error_case {
        const char *line;
        int code;
    };
    const error_case cases[] = {
        {"grp2rt -d1 d -d2 one -c1 g -c2 m -rtout rt", ERR_NO_FIELDS},
        {"grp2rt -d1 bare -d2 b -c1 g -c2 m -rtout rt", ERR_NO_FIELDS},
        {"grp2rt -d1 d -d2 b3 -c1 g -c2 m -rtout rt", ERR_NO_FIELDS},
        {"grp2rt -d1 d -d2 b -c1 g -c2 short -rtout rt", ERR_LENGTH_MISMATCH},
        {"grp2rt -d1 d -d2 b -c1 none -c2 m -rtout rt", ERR_LENGTH_MISMATCH},
        {"grp2rt -d1 d -d2 b -c1 g -c2 far -rtout rt", ERR_CLASS_INDEX},
        {"grp2rt -d1 d -d2 b -c1 nobox -c2 m -rtout rt", ERR_CLASS_INDEX},
        {"grp2rt -d1 d -d2 missing -c1 g -c2 m -rtout rt", ERR_NOT_FOUND},
    };
    for (const error_case &c : cases)
        EXPECT_EQ(c.code, run(c.line)) << c.line;
    EXPECT_FALSE(exists("rt"));

    // A data frame without records: the errors would divide by 0.
    add_floats("empty", "x", {});
    add_cldata("m0", {{"0", {}}, {"1", {}}, {"2", {}}, {"3", {}}, {"4", {}}, {"5", {}}});
    EXPECT_EQ(ERR_LENGTH_MISMATCH, run("grp2rt -d1 empty -d2 b -c1 g -c2 m0 -rtout rt"));

    // An existing output keeps its content.
    add_ints("rt", "x", {1});
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_EQ(ERR_ENTRY_EXISTS, run("grp2rt -d1 d -d2 b -c1 g -c2 m -rtout rt -imax 0"));
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ((std::vector<int32_t>{1}), ints_at("rt.x"));
}

// ---- rt2text ------------------------------------------------------------------

class RuleTexts : public ClassHost {
protected:
    ScratchDir dir;

    // One group with the given rules over variables a, b, c: each rule
    // (lower, upper, agreement) per variable.
    struct rule_shape {
        floats lower;
        floats upper;
        floats agreement;
        int records;
        int clusters;
    };
    void insert_tree(const char *path, const std::vector<std::pair<std::string, std::vector<rule_shape>>> &groups)
    {
        auto *tree = new rule_tree;
        for (const auto &[name, rules] : groups) {
            auto group = std::make_unique<rule_group>();
            group->name = name;
            group->error = 12.5f;
            group->variable_names = {"a", "b", "c"};
            for (const rule_shape &shape : rules) {
                rule_node *node = new_rule_node(*group, 3);
                node->lower = shape.lower;
                node->upper = shape.upper;
                node->agreement = shape.agreement;
                node->records = shape.records;
                node->clusters = shape.clusters;
                group->rules.push_back(node);
            }
            tree->groups.push_back(std::move(group));
        }
        ASSERT_EQ(0, insert_struct(sys(), path, USAGE_RULE_TREE, tree, free_rule_tree));
    }

    std::string file_text(const std::string &name)
    {
        std::ifstream in(dir.file(name));
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    int write(const std::string &options, const std::string &name = "r.txt")
    {
        return run(("rt2text -rt rt -o " + dir.file(name) + " " + options).c_str());
    }
};

// Bounds are the shortest texts that read back as the same floats (a bound
// of 2.5e-07 once read 0.000); agreements keep three decimals.
TEST_F(RuleTexts, NumbersAndTheOrOfRules)
{
    insert_tree("rt", {{"G", {{{1, 2, 2.5e-07f}, {2, 2, 4}, {90, 95, 40}, 7, 2},
                              {{0, 0, 0}, {1, 1, 1}, {10, 20, 30}, 1, 1}}},
                       {"empty", {}}});
    ASSERT_EQ(0, write("-sig 30"));
    EXPECT_EQ("------------------------------\n group G : error 12.500000\n"
              "   a               IN [1.0     ,2.0     ] (90.000)    AND\n"
              "   b               =  2.0                 (95.000)    AND\n"
              "   c               IN [2.5e-07 ,4.0     ] (40.000)\n"
              "   - ( N=7, clusters=2 )\n"
              " OR ... \n"
              "\n   - ( N=1, clusters=1 )\n"
              "------------------------------\n group empty : error 12.500000\n",
              file_text("r.txt"));
}

TEST_F(RuleTexts, SortBySignificance)
{
    insert_tree("rt", {{"G", {{{0, 0, 0}, {1, 1, 1}, {90, 95, 90}, 3, 1}}}});
    ASSERT_EQ(0, write("-sort"));
    std::string text = file_text("r.txt");
    size_t a = text.find("   a "), b = text.find("   b "), c = text.find("   c ");
    ASSERT_NE(std::string::npos, a);
    EXPECT_LT(b, a);
    EXPECT_LT(a, c);
    // Strictly above the significance: 90 is not above 90.
    ASSERT_EQ(0, write("-sig 90"));
    text = file_text("r.txt");
    EXPECT_EQ(std::string::npos, text.find("   a "));
    EXPECT_NE(std::string::npos, text.find("   b "));
}

TEST_F(RuleTexts, LevelNames)
{
    // Levels low, mid, high with lower bounds 0, 10, 20 for variables 0 and
    // 1; variable 2 has no record in the levels frame.
    add_floats("lv", "low", {0, 0});
    add_ints("lv", "mid", {10, 10});
    add_floats("lv", "high", {20, 20});
    insert_tree("rt", {{"G", {{{2, 5, 1}, {5, 15, 2}, {100, 100, 100}, 1, 1},
                              {{25, -3, 1}, {30, 5, 1}, {100, 100, 100}, 1, 1}}}});
    ASSERT_EQ(0, write("-d lv"));
    EXPECT_EQ("------------------------------\n group G : error 12.500000\n"
              "   a               = low                  (100.000)    AND\n"
              "   b               = low - mid            (100.000)    AND\n"
              "   c               = No info for this dimension (100.000)\n"
              "   - ( N=1, clusters=1 )\n"
              " OR ... \n"
              "   a               = OVER known names     (100.000)    AND\n"
              "   b               = UNDER low - low      (100.000)    AND\n"
              "   c               = No info for this dimension (100.000)\n"
              "   - ( N=1, clusters=1 )\n",
              file_text("r.txt"));
}

// The host may run in a decimal-comma locale: the rule texts keep the point.
TEST_F(RuleTexts, DecimalCommaLocaleKeepsThePoint)
{
    locale_t comma = newlocale(LC_ALL_MASK, "de_DE.UTF-8", static_cast<locale_t>(0));
    if (!comma)
        GTEST_SKIP() << "the locale de_DE.UTF-8 is missing";
    locale_t previous = uselocale(comma);
    insert_tree("rt", {{"G", {{{0.5f, 1, 1}, {1.5f, 1, 1}, {90, 95, 40}, 3, 1}}}});
    int code = write("");
    uselocale(previous);
    freelocale(comma);
    ASSERT_EQ(0, code);
    std::string text = file_text("r.txt");
    EXPECT_NE(std::string::npos, text.find("error 12.500000"));
    EXPECT_NE(std::string::npos, text.find("IN [0.5     ,1.5     ] (90.000)"));
}

TEST_F(RuleTexts, Errors)
{
    insert_tree("rt", {{"G", {}}});
    ASSERT_EQ(0, create_data_frame(sys(), "bare"));
    add_strings("words", "low", {"x"});
    add_ints("rtf", "x", {1});
    EXPECT_EQ(ERR_NO_FIELDS, write("-d bare"));
    EXPECT_EQ(ERR_DATA_TYPES, write("-d words"));
    EXPECT_FALSE(std::ifstream(dir.file("r.txt")).good());
    EXPECT_EQ(ERR_NOT_FOUND, run(("rt2text -rt none -o " + dir.file("r.txt")).c_str()));
    EXPECT_EQ(ERR_TYPE_OR_USAGE, run(("rt2text -rt rtf -o " + dir.file("r.txt")).c_str()));
    EXPECT_EQ(-1, write("", "no/such/dir/r.txt"));
}

}  // namespace
}  // namespace ril
