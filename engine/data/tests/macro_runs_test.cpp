// evalrecs, evalcld and gagrps: commands that run user macros.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "data/selection/macro_runs.h"
#include "data/tests/class_host.h"
#include "kernel/numbers/random.h"
#include "testing/field_fixtures.h"

namespace ril {
namespace {

using ints = std::vector<int32_t>;
using texts = std::vector<std::string>;

class MacroRuns : public ClassHost {
protected:
    void macro(const char *name, const texts &lines)
    {
        // Replaces a macro of the same name, so a test can swap one that SetUp stored.
        remove_entry(host(), (std::string("/macros/") + name).c_str());
        std::vector<std::optional<std::string>> items{"0"};
        items.insert(items.end(), lines.begin(), lines.end());
        // A failed ASSERT here leaves this helper only; the calling test goes on.
        ASSERT_EQ(0, put_string_field(host(), std::string("/macros/") + name, items));
    }
    // Runs a line through the executor, as a host does.
    line_run exec(const std::string &line) { return KernelHost::run(line); }
    // The printed lines that begin with prefix.
    static texts starting(const texts &printed, const std::string &prefix)
    {
        texts out;
        for (const std::string &line : printed) {
            // A line shorter than the prefix does not match, as the compare then covers the whole
            // line.
            if (line.compare(0, prefix.size(), prefix) == 0)
                out.push_back(line);
        }
        return out;
    }
};

TEST_F(MacroRuns, EvalrecsRunsTheMacroOncePerRecordOnAOneRecordCopy)
{
    add_ints("d", "x", {5, 6, 7});
    add_strings("d", "s", {"a", "b", std::nullopt});
    // The macro gets the work frame as $1; the index -1 lists its members, "x s". A null string
    // expands to nothing, which leaves the two spaces after "got 7".
    macro("m", {"echo got ${$1.x} ${$1.s} of ${$1[-1]}"});
    line_run r = exec("evalrecs -d d -dout rec -mac m");
    EXPECT_EQ(0, r.result);
    EXPECT_EQ(texts({"got 5 a of x s", "got 6 b of x s", "got 7  of x s"}), starting(r.printed, "got"));
    // The work frame is gone once the run ends, here as well as after a failing macro.
    EXPECT_FALSE(exists("rec"));
    EXPECT_EQ(ints({5, 6, 7}), ints_at("d.x"));
}

TEST_F(MacroRuns, EvalrecsStopsAtAFailingMacroAndAnswersZero)
{
    add_ints("d", "x", {5, 6, 7});
    // addcld makes "once" for the first record and finds it there for the second. The echo stands
    // before it, so "got 6" is still printed and record 2 is never reached.
    macro("m", {"echo got ${$1.x}", "addcld -c once"});
    line_run r = exec("evalrecs -d d -dout rec -mac m");
    // The failure shows in the printed text alone; the command's own result stays 0.
    EXPECT_EQ(0, r.result);
    EXPECT_EQ(texts({"got 5", "got 6"}), starting(r.printed, "got"));
    EXPECT_EQ(texts({" Returned error -100: Tried to create a name entry that already exists in the name space"}), starting(r.printed, " Returned"));
    EXPECT_FALSE(exists("rec"));
}

TEST_F(MacroRuns, EvalrecsLeavesAUserEntryOfTheWorkName)
{
    add_ints("d", "x", {5});
    add_ints("mine", "keep", {1, 2});
    macro("m", {"echo got ${$1.x}"});
    // An existing entry of the work name is refused up front, and the cleanup must not remove it
    // either.
    EXPECT_EQ(ERR_ENTRY_EXISTS, run("evalrecs -d d -dout mine -mac m"));
    EXPECT_EQ(ints({1, 2}), ints_at("mine.keep"));
    ASSERT_EQ(0, create_data_frame(sys(), "nofields"));
    EXPECT_EQ(ERR_LENGTH_MISMATCH, run("evalrecs -d nofields -dout r -mac m"));
    EXPECT_EQ(ERR_NOT_FOUND, run("evalrecs -d none -dout r -mac m"));
}

TEST_F(MacroRuns, EvalrecsSurvivesAMacroThatRemovesItsSource)
{
    add_ints("d", "x", {5, 6, 7});
    // The source disappears during the first round. The loop has to notice that before it copies
    // record 1, and it ends without an error.
    macro("m", {"echo got ${$1.x}", "rm d"});
    line_run r = exec("evalrecs -d d -dout rec -mac m");
    EXPECT_EQ(0, r.result);
    EXPECT_EQ(texts({"got 5"}), starting(r.printed, "got"));
    EXPECT_FALSE(exists("rec"));
}

TEST_F(MacroRuns, CopyRecordToFrame)
{
    add_ints("d", "x", {5, 6});
    add_floats("d", "w", {0.5f, 1.5f});
    EXPECT_EQ(0, copy_record_to_frame(sys(), "d", 1, "one"));
    EXPECT_EQ(texts({"x", "w"}), members_of("one"));
    EXPECT_EQ(ints({6}), ints_at("one.x"));
    EXPECT_EQ(std::vector<float>({1.5f}), floats_at("one.w"));
    EXPECT_EQ(ERR_ENTRY_EXISTS, copy_record_to_frame(sys(), "d", 0, "one"));
    // Records count from 0, so 2 is one past the end of two records; no target frame may be left
    // behind.
    EXPECT_EQ(ERR_LENGTH_MISMATCH, copy_record_to_frame(sys(), "d", 2, "two"));
    EXPECT_FALSE(exists("two"));
}

TEST_F(MacroRuns, EvalcldRunsTheMacroOncePerClassOnACopy)
{
    add_cldata("c", {{"a", {1, 2}}, {"b", {}}, {"c", {7}}, {"d", {3, 3}}});
    // Here $1 is a copy of one class, so updcl adds 99 to the copy. The empty class b gets its run
    // too, and prints "class " with nothing after it.
    macro("m", {"echo class ${$1[-1]}", "updcl -cl $1 -id 99"});
    line_run r = exec("evalcld -c c -clout k -mac m");
    EXPECT_EQ(0, r.result);
    EXPECT_EQ(texts({"class 1 2", "class ", "class 7", "class 3 3"}), starting(r.printed, "class"));
    EXPECT_FALSE(exists("k"));
    // The macro worked on copies.
    EXPECT_EQ(classes({{"a", {1, 2}}, {"b", {}}, {"c", {7}}, {"d", {3, 3}}}), cldata_at("c"));
}

TEST_F(MacroRuns, EvalcldAnswersTheFirstFailureWithATrace)
{
    add_cldata("c", {{"a", {1}}, {"b", {2}}, {"c", {3}}});
    macro("m", {"echo class ${$1[-1]}", "addcld -c once"});
    line_run r = exec("evalcld -c c -clout k -mac m");
    // Unlike evalrecs, evalcld passes the failure on. The trace runs from the inner call to the
    // outer, and class c is not reached.
    EXPECT_EQ(ERR_REPORTED, r.result);
    EXPECT_EQ(texts({"class 1", "class 2"}), starting(r.printed, "class"));
    EXPECT_EQ(texts({" Called from: runcmd m k", " Called from: evalcld -c c -clout k -mac m"}),
              starting(r.printed, " Called from"));
    EXPECT_FALSE(exists("k"));

    add_cldata("k", {{"mine", {1}}});
    EXPECT_EQ(ERR_ENTRY_EXISTS, run("evalcld -c c -clout k -mac m"));
    EXPECT_EQ(classes({{"mine", {1}}}), cldata_at("k"));
    add_cldata("empty", {});
    EXPECT_EQ(ERR_LENGTH_MISMATCH, run("evalcld -c empty -clout e -mac m"));
}

TEST_F(MacroRuns, NestedLinesLongerThanTheExecutorTakesAreRefused)
{
    add_ints("d", "x", {5});
    add_cldata("c", {{"a", {1}}});
    // The sources d and c exist, so the length of the macro name is what fails. The check comes
    // before any work entry is made, as the three names below show.
    std::string long_macro(8200, 'm');
    EXPECT_EQ(ERR_LINE_TOO_LONG, run_macro_per_record(sys(), "d", "r", long_macro.c_str()));
    EXPECT_EQ(ERR_LINE_TOO_LONG, run_macro_per_class(sys(), "c", "k", long_macro.c_str()));
    EXPECT_EQ(ERR_LINE_TOO_LONG,
              search_macro_groupings(sys(), "0", "10", long_macro.c_str(), "e", 1, 3, "g"));
    EXPECT_FALSE(exists("r"));
    EXPECT_FALSE(exists("k"));
    EXPECT_FALSE(exists("evaldat"));
}

// A grouping search over the records 0..9 of pts: the grouping g holds one
// class "low" of the records below the first core value; its score is the
// class's size, so the best grouping is the smallest.
class GroupSearch : public MacroRuns {
protected:
    void SetUp() override
    {
        MacroRuns::SetUp();
        // Each value equals its record number, so a first core value of v selects exactly v
        // records for 0 to 10.
        add_ints("pts", "v", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
        // $1 holds the core classes and $2 names the grouping to build. The score macro then gets
        // the grouping as $1 and the result field as $2.
        macro("build", {"selcl -cout $2 -clout low -expr 'pts.v' < ${$1.0};"});
        macro("score", {"expr -fout $2 -expr FLOAT(LEN(\"$1.low\"));"});
    }

    struct progress {
        int i, n;
        double cand, best;
    };
    static std::vector<progress> progress_lines(const texts &printed)
    {
        std::vector<progress> out;
        for (const std::string &line : starting(printed, " - i=")) {
            progress p{};
            // The four numbers must all be read. A line that does not fit fails the test but is
            // still added, so the number of lines stays right.
            EXPECT_EQ(4, std::sscanf(line.c_str(), " - i=%d, N=%d, cand=%lf, best=%lf", &p.i, &p.n, &p.cand,
                                     &p.best))
                << line;
            out.push_back(p);
        }
        return out;
    }

    // The core values of the search, drawn as the search draws them.
    static int32_t value_of(int r, float lo, float hi) { return static_cast<int32_t>(lo + r / 32768.0 * (hi - lo)); }
};

TEST_F(GroupSearch, ScoresEachGroupCountImaxPlusTwoTimesAndKeepsTheBest)
{
    line_run r = exec("gagrps -cmac build; -emac score; -min 0 -max 10 -imax 2 -gmax 4 -cout g");
    ASSERT_EQ(0, r.result) << r.printed.back();
    std::vector<progress> lines = progress_lines(r.printed);
    // The group counts are 2 and 3, as gmax is exclusive, and each is scored imax + 2 = 4 times.
    ASSERT_EQ(8u, lines.size());

    // Redo the draws: n core values, then per change a class and fresh values.
    reset_random_state();
    // The redo has to call next_random as often and in the same order as the search: one call more
    // or less shifts all later values.
    double best = 0;
    size_t at = 0;
    for (int n = 2; n < 4; n++) {
        // The starting values are not compared with each other, so two core classes may begin with
        // the same value.
        ints core;
        for (int i = 0; i < n; i++)
            core.push_back(value_of(next_random(), 0, 10));
        for (int t = 0; t <= 3; t++) {
            double cand = std::min(std::max(core[0], 0), 10);
            // The best score carries over from one group count to the next; it is set afresh at
            // the very first line only.
            best = at == 0 ? cand : std::min(best, cand);
            EXPECT_EQ(t, lines[at].i);
            EXPECT_EQ(n, lines[at].n);
            EXPECT_EQ(cand, lines[at].cand) << at;
            EXPECT_EQ(best, lines[at].best) << at;
            at++;
            // No change follows the last scoring, so no numbers may be drawn for one.
            if (t == 3)
                break;
            // The factor n - 1 keeps k within 0 to n - 2, so the last class never changes: for n =
            // 2, k is 0 each time. The class is drawn before its value.
            int k = static_cast<int>(next_random() / 32768.0 * (n - 1));
            int32_t v;
            // Each rejected value uses up a draw. The value being replaced counts as taken too, so
            // a change really changes the core.
            do
                v = value_of(next_random(), 0, 10);
            while (std::find(core.begin(), core.end(), v) != core.end());
            core[static_cast<size_t>(k)] = v;
        }
    }

    EXPECT_EQ(static_cast<size_t>(best), ints_at("g.low").size());
    EXPECT_EQ(cldata_at("best_groups"), cldata_at("g"));
    // The result field holds the best score at the end, not the score of the last grouping tried.
    EXPECT_EQ(std::vector<float>({static_cast<float>(best)}), floats_at("_res_fld"));
    EXPECT_EQ(std::vector<float>({static_cast<float>(best)}), floats_at("evaldat.bestf"));
    EXPECT_FALSE(exists("_core_cls"));
    // What it leaves behind makes a second run fail.
    EXPECT_EQ(ERR_ENTRY_EXISTS, run("gagrps -cmac build; -emac score; -min 0 -max 10 -cout g"));
}

TEST_F(GroupSearch, AnEqualScoreReplacesTheBestGrouping)
{
    // Every grouping scores 1; each evaluation takes over best_groups.
    macro("score", {"expr -fout $2 -expr 1.0;"});
    // stamp records the first core value of the latest build. With n = 2 the one change between
    // the two scorings replaces just that value with a different one, so the two groupings differ
    // in size and the test can tell which was kept.
    macro("build", {"selcl -cout $2 -clout low -expr 'pts.v' < ${$1.0};",
                    "expr -fout stamp -expr ${$1.0};"});
    line_run r = exec("gagrps -cmac build; -emac score; -min 0 -max 10 -imax 0 -gmax 3 -cout g");
    ASSERT_EQ(0, r.result);
    ASSERT_EQ(2u, progress_lines(r.printed).size());
    int32_t last_core = ints_at("stamp")[0];
    ints expected;
    // If the last core value is 0 the class is empty, and so is the expected list.
    for (int32_t v = 0; v < std::min(last_core, 10); v++)
        expected.push_back(v);
    EXPECT_EQ(expected, ints_at("best_groups.low"));
}

TEST_F(GroupSearch, WithoutGroupCountsTheOutputBecomesTheBestGroups)
{
    // The counts start at 2 and gmax 2 is exclusive, so nothing is built. The best_groups already
    // there replaces the old g and is scored: its class "low" has two records, hence 2.0.
    add_cldata("best_groups", {{"low", {1, 2}}});
    add_cldata("g", {{"old", {9}}});
    line_run r = exec("gagrps -cmac build; -emac score; -min 0 -max 10 -gmax 2 -cout g");
    EXPECT_EQ(0, r.result);
    EXPECT_TRUE(progress_lines(r.printed).empty());
    EXPECT_EQ(classes({{"low", {1, 2}}}), cldata_at("g"));
    EXPECT_EQ(std::vector<float>({2.0f}), floats_at("_res_fld"));
}

TEST_F(GroupSearch, AMacroThatRemovesTheCoreClassesEndsTheSearch)
{
    // The grouping is complete before the macro removes $1, so the first scoring works and prints
    // its line. The step that changes a core value then finds no classes.
    macro("build", {"selcl -cout $2 -clout low -expr 'pts.v' < ${$1.0};", "rm $1"});
    line_run r = exec("gagrps -cmac build; -emac score; -min 0 -max 10 -cout g");
    EXPECT_EQ(ERR_REPORTED, r.result);
    EXPECT_EQ(1u, progress_lines(r.printed).size());
    EXPECT_EQ(texts({" Returned error -104: An entry with specified name, type or usage cannot be found"}), starting(r.printed, " Returned"));
}

TEST_F(GroupSearch, NoFreshCoreValueEndsTheSearch)
{
    // [0, 1) holds the one value 0, which both core classes already have.
    line_run r = exec("gagrps -cmac build; -emac score; -min 0 -max 1 -cout g");
    EXPECT_EQ(ERR_REPORTED, r.result);
    EXPECT_EQ(1u, progress_lines(r.printed).size());
    EXPECT_EQ(texts({" Returned error -3: Invalid parameter(s) for command"}), starting(r.printed, " Returned"));
}

TEST_F(GroupSearch, AFailingMacroEndsTheSearchWithItsCode)
{
    macro("score", {"nosuchword"});
    line_run r = exec("gagrps -cmac build; -emac score; -min 0 -max 10 -cout g");
    EXPECT_EQ(ERR_REPORTED, r.result);
    // The score macro fails before the first progress line is printed. The trace shows its
    // arguments: the grouping g, then the field _res_fld.
    EXPECT_TRUE(progress_lines(r.printed).empty());
    EXPECT_EQ(texts({" Called from: runcmd score g _res_fld",
                     " Called from: gagrps -cmac build; -emac score; -min 0 -max 10 -cout g"}),
              starting(r.printed, " Called from"));
}

}  // namespace
}  // namespace ril
