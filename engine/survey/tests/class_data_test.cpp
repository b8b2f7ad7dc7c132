/*
 * Runs the class-data words bmpcl, accl, attchcldat, pickhl and build_svcld on small hand-made
 * frames and compares the classes they write with lists of record numbers. A test makes its inputs
 * through the host, runs one command line at a time and reads the output back by name. The tables
 * of refused lines check the error code first and then that no output entry was left behind, which
 * is why their lines can share one output name.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "data/distances/record_distance.h"
#include "survey/missing_data_module.h"
#include "survey/tests/missing_data_host.h"

namespace ril {
namespace {

using ints = std::vector<int32_t>;
using floats = std::vector<float>;
using names = std::vector<std::string>;
using lists = std::vector<std::vector<int32_t>>;

// Fixture for bmpcl and accl, where class k of the output belongs to prototype k. The helper gets
// the expected bmpcl classes by a plain search over the prototypes, independent of the command
// under test.
class PrototypeClasses : public MissingDataHost {
protected:
    // Classes as record_difference chooses them: the first prototype with the
    // smallest city-block distance.
    lists reference_choice(const char *protos, const char *data)
    {
        name_entry **p = nullptr;
        name_entry **x = nullptr;
        int usage = 0, np = 0, nx = 0;
        EXPECT_EQ(0, get_frame_items(sys(), protos, &usage, &np, &p));
        EXPECT_EQ(0, get_frame_items(sys(), data, &usage, &nx, &x));
        // One list per prototype is made up front, so a prototype that no record picks compares as
        // an empty class. Reading p[0] and x[0] needs at least one field in both frames.
        lists classes(static_cast<size_t>(p[0]->count));
        for (int i = 0; i < x[0]->count; i++) {
            // -1 means no prototype has been seen yet: best < 0 lets prototype 0 in whatever its
            // distance. After that only a strictly smaller distance wins, so a tie keeps the lower
            // index.
            float best = -1.0f;
            int choice = -1;
            for (int j = 0; j < p[0]->count; j++) {
                float distance = 0.0f;
                EXPECT_EQ(0, record_difference(p, j, x, i, np, &distance, 1));
                if (distance < best || best < 0) {
                    best = distance;
                    choice = j;
                }
            }
            // Records are visited in rising order, so each class lists them in rising order too.
            // With no prototypes choice would still be -1 here, so the helper needs at least one.
            classes[static_cast<size_t>(choice)].push_back(i);
        }
        return classes;
    }
};

TEST_F(PrototypeClasses, BmpclTieGoesToTheFirstPrototype)
{
    add_floats("p", "v", {0, 10});
    // Record 2 holds 5, which is 5 away from both 0 and 10, and must land in class 0. The int
    // field is also measured against a float prototype field of the same name.
    add_ints("d", "v", {1, 9, 5});
    ASSERT_EQ(0, run("bmpcl -d p -d2 d -cout k"));
    EXPECT_EQ((names{"c0", "c1"}), members_of("k"));
    EXPECT_EQ((lists{{0, 2}, {1}}), classes_of("k"));

    // An unused prototype still has its (empty) class.
    add_floats("p3", "v", {0, 10, 100});
    ASSERT_EQ(0, run("bmpcl -d p3 -d2 d -cout k3"));
    EXPECT_EQ((lists{{0, 2}, {1}, {}}), classes_of("k3"));
}

TEST_F(PrototypeClasses, BmpclMatchesRecordDifferenceAcrossBlocks)
{
    // 37 prototypes (not a whole number of blocks), 9 fields, many ties.
    uint32_t state = 7;
    // The fixed seed and the wrapping unsigned arithmetic give the same values, 0 to 6, on each
    // run. Halved they step by 0.5, which a float holds exactly, so equal distances are true ties
    // and not rounding accidents.
    auto next = [&state] {
        state = state * 1103515245u + 12345u;
        return static_cast<int>((state >> 16) % 7);
    };
    for (int f = 0; f < 9; f++) {
        std::string name = "f" + std::to_string(f);
        floats pv, dv;
        ints pi, di;
        for (int j = 0; j < 37; j++) {
            pv.push_back(static_cast<float>(next()) * 0.5f);
            pi.push_back(next());
        }
        for (int i = 0; i < 150; i++) {
            dv.push_back(static_cast<float>(next()) * 0.5f);
            di.push_back(next());
        }
        // Fields 0, 3 and 6 are ints and the others floats. Both kinds are drawn for each field,
        // so changing this choice does not shift the values of later fields.
        if (f % 3 == 0) {
            add_ints("p", name.c_str(), pi);
            add_ints("d", name.c_str(), di);
        } else {
            add_floats("p", name.c_str(), pv);
            add_floats("d", name.c_str(), dv);
        }
    }
    ASSERT_EQ(0, run("bmpcl -d p -d2 d -cout k"));
    EXPECT_EQ(reference_choice("p", "d"), classes_of("k"));
}

TEST_F(PrototypeClasses, BmpclWithTextsAndWithTheMissingCode)
{
    // Record 0 is 4 and 6 away in v but its text matches prototype 1, and record 1 is the mirror
    // case. Both still follow v, so a differing text must weigh less than 2. Record 2 has no text
    // and is 5 from both, so it goes to the first.
    add_floats("p", "v", {0, 10});
    add_strings("p", "s", {"a", "b"});
    add_floats("d", "v", {4, 6, 5});
    add_strings("d", "s", {"b", "a", std::nullopt});
    ASSERT_EQ(0, run("bmpcl -d p -d2 d -cout k"));
    EXPECT_EQ(reference_choice("p", "d"), classes_of("k"));
    EXPECT_EQ((lists{{0, 2}, {1}}), classes_of("k"));

    // With -9 as the code, record 0 is compared on b alone (8 against 2) and record 1 on a alone
    // (9 against 1), so both pick prototype 1. Taken as ordinary values the sums are 17 against 21
    // and 18 against 20, and both pick prototype 0.
    add_floats("pm", "a", {0, 10});
    add_floats("pm", "b", {0, 10});
    add_floats("dm", "a", {-9, 9});
    add_floats("dm", "b", {8, -9});
    ASSERT_EQ(0, run("bmpcl -d pm -d2 dm -cout km -md -9"));
    EXPECT_EQ((lists{{}, {0, 1}}), classes_of("km"));
    // Without the code -9 is an ordinary value.
    ASSERT_EQ(0, run("bmpcl -d pm -d2 dm -cout kn"));
    EXPECT_EQ((lists{{0, 1}, {}}), classes_of("kn"));
}

TEST_F(PrototypeClasses, BmpclRejectsFramesThatDoNotFit)
{
    add_floats("p", "v", {0, 10});
    add_floats("two", "v", {1});
    add_floats("two", "w", {1});
    add_strings("text", "v", {"a"});
    add_ints("none", "v", {});
    create_data_frame(sys(), "nofields");
    struct failure_case {
        const char *line;
        int code;
    };
    const failure_case cases[] = {
        {"bmpcl -d nofields -d2 p -cout k", ERR_BAD_PARAMETERS},
        {"bmpcl -d p -d2 nofields -cout k", ERR_BAD_PARAMETERS},
        {"bmpcl -d p -d2 two -cout k", ERR_BAD_PARAMETERS},
        {"bmpcl -d none -d2 p -cout k", ERR_BAD_PARAMETERS},  // no prototype for the records
        {"bmpcl -d p -d2 text -cout k", ERR_TYPE_MISMATCH},
        {"bmpcl -d text -d2 p -cout k -md 0", ERR_TYPE_MISMATCH},
        {"bmpcl -d p -d2 missing -cout k", ERR_NOT_FOUND},
    };
    for (const failure_case &c : cases)
        EXPECT_EQ(c.code, run(c.line)) << c.line;
    EXPECT_FALSE(exists("k"));
    // No prototypes is an error only when there are records to place. With no records either, the
    // run succeeds and gives class data without classes.
    ASSERT_EQ(0, run("bmpcl -d none -d2 none -cout k"));
    EXPECT_TRUE(classes_of("k").empty());
}

TEST_F(PrototypeClasses, AcclMovesRecordsOfSmallClasses)
{
    // Class 2 has one record, below -minhits 2, so it is emptied. Its record holds 4, at distance
    // 0 from its own prototype, but that class is no longer a choice: 3.5 to prototype 0 beats 5.5
    // to prototype 1.
    add_floats("d", "v", {0, 1, 9, 10, 4});
    add_floats("p", "v", {0.5f, 9.5f, 4});
    add_classes("c", {{0, 1}, {2, 3}, {4}});
    ASSERT_EQ(0, run("accl -d d -d2 p -c c -cout k -md -9 -minhits 2"));
    EXPECT_EQ((lists{{0, 1, 4}, {2, 3}, {}}), classes_of("k"));

    // Incomplete records do not count as hits.
    add_floats("dm", "v", {0, -9, 9, 10, 4});
    // Record 1 now holds the code, which leaves class 0 with one hit, so classes 0 and 2 are both
    // emptied. Class 1 keeps its own records first and then takes the moved ones in class order:
    // 0, 1, 4.
    ASSERT_EQ(0, run("accl -d dm -d2 p -c c -cout km -md -9 -minhits 2"));
    EXPECT_EQ((lists{{}, {2, 3, 0, 1, 4}, {}}), classes_of("km"));

    add_floats("d3", "v", {0, 1, 2});
    add_floats("p2", "v", {0, 2});
    add_classes("c2", {{0, 1}, {2}});
    // Class 0 is the only one large enough, so record 2 goes there although its value equals
    // prototype 1.
    ASSERT_EQ(0, run("accl -d d3 -d2 p2 -c c2 -cout k2 -md -9 -minhits 2"));
    EXPECT_EQ((lists{{0, 1, 2}, {}}), classes_of("k2"));
}

TEST_F(PrototypeClasses, AcclWithoutALargeClass)
{
    add_floats("d", "v", {0, 1});
    add_floats("p", "v", {0, 1});
    add_classes("c", {{0}, {1}});
    add_classes("empties", {{}, {}});
    // Both classes hold one record, so no class is left to receive them and the line is refused.
    EXPECT_EQ(ERR_BAD_PARAMETERS, run("accl -d d -d2 p -c c -cout k -md -9 -minhits 2"));
    EXPECT_EQ(ERR_BAD_PARAMETERS, run("accl -d d -d2 p -c c -cout k -md -9 -minhits -1"));
    EXPECT_FALSE(exists("k"));
    // Nothing to move: the output is made.
    ASSERT_EQ(0, run("accl -d d -d2 p -c empties -cout k -md -9 -minhits 5"));
    EXPECT_EQ((lists{{}, {}}), classes_of("k"));
    // No prototypes and no classes agree in number, so this is accepted although the data has
    // records.
    add_ints("p0", "v", {});
    create_cldata(sys(), "noclasses");
    ASSERT_EQ(0, run("accl -d d -d2 p0 -c noclasses -cout k0 -md -9 -minhits 1"));
    EXPECT_TRUE(classes_of("k0").empty());
}

TEST_F(PrototypeClasses, AcclRejectsBadInput)
{
    add_floats("d", "v", {0, 1});
    add_floats("d", "w", {0, 1});
    add_floats("p", "v", {0, 1});
    add_floats("one", "v", {0, 1});
    add_floats("one", "w", {0, 1});
    add_classes("c", {{0}, {1}});
    add_classes("far", {{0}, {2}});
    add_floats("p3", "v", {0, 1, 2});
    add_floats("p3", "w", {0, 1, 2});
    struct failure_case {
        const char *line;
        int code;
    };
    // The frame "one" fits "d" in fields and the classes in number, so the lines that use it fail
    // only for the reason tested: -minhits 0, record 2 of a two-record frame, or a frame given as
    // class data.
    const failure_case cases[] = {
        {"accl -d d -d2 one -c c -cout k -md -9 -minhits 0", ERR_BAD_PARAMETERS},
        {"accl -d d -d2 p -c c -cout k -md -9 -minhits 1", ERR_LENGTH_MISMATCH},
        {"accl -d d -d2 p3 -c c -cout k -md -9 -minhits 1", ERR_LENGTH_MISMATCH},
        {"accl -d d -d2 one -c far -cout k -md -9 -minhits 1", ERR_CLASS_INDEX},
        {"accl -d d -d2 one -c d -cout k -md -9 -minhits 1", ERR_TYPE_OR_USAGE},
    };
    for (const failure_case &c : cases)
        EXPECT_EQ(c.code, run(c.line)) << c.line;
    EXPECT_FALSE(exists("k"));
}

class ClassBuilding : public MissingDataHost {};

TEST_F(ClassBuilding, AttchcldatJoinsClassByClass)
{
    // Class k of the output is class k of the first input followed by class k of the second.
    add_classes("a", {{1}, {2, 3}});
    add_classes("b", {{0}, {}});
    add_ints("", "offset", {7, 8});
    add_ints("", "short", {7});
    ASSERT_EQ(0, run("attchcldat -c1 a -c2 b -cout j"));
    EXPECT_EQ((lists{{1, 0}, {2, 3}}), classes_of("j"));
    // The offset field translates only the second input: its item 0 becomes offset[0] = 7, while
    // item 1 of the first input stays 1 and does not become 8.
    ASSERT_EQ(0, run("attchcldat -c1 a -c2 b -cout jo -offset offset"));
    EXPECT_EQ((lists{{1, 7}, {2, 3}}), classes_of("jo"));

    // Item 1 lies past the end of the one-value field, and -1 below lies before the start of the
    // other.
    add_classes("b1", {{1}, {}});
    EXPECT_EQ(ERR_CLASS_INDEX, run("attchcldat -c1 a -c2 b1 -cout bad -offset short"));
    add_classes("bn", {{-1}, {}});
    EXPECT_EQ(ERR_CLASS_INDEX, run("attchcldat -c1 a -c2 bn -cout bad -offset offset"));
    add_classes("three", {{}, {}, {}});
    EXPECT_EQ(ERR_LENGTH_MISMATCH, run("attchcldat -c1 a -c2 three -cout bad"));
    add_floats("", "fl", {1, 2});
    EXPECT_EQ(ERR_TYPE_OR_USAGE, run("attchcldat -c1 a -c2 b -cout bad -offset fl"));
    EXPECT_FALSE(exists("bad"));
}

class TreeLevels : public MissingDataHost {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the lines below already build entries in the name
        // space.
        MissingDataHost::SetUp();
        // 0 -> {1, 2}, 1 -> {3, 4}, 2 -> {}; node k holds records {10k}.
        add_classes("tree", {{1, 2}, {3, 4}, {}, {}, {}});
        add_classes("nodes", {{0}, {10}, {20}, {30}, {40}});
        // Field a equals the node number, so the picked values show directly which nodes were
        // chosen and in which order.
        add_ints("vals", "a", {0, 1, 2, 3, 4});
        add_floats("vals", "b", {0.5f, 1.5f, 2.5f, 3.5f, 4.5f});
    }
};

TEST_F(TreeLevels, PicksNodesAtADepth)
{
    // Nodes 3 and 4 lie at depth 2. Node 2 ends at depth 1 and is still picked, since a branch
    // that stops early is represented by its leaf. The order is left to right through the tree.
    ASSERT_EQ(0, run("pickhl -d vals -dout v2 -c nodes -clvis tree -cout k2 -l 2"));
    EXPECT_EQ((lists{{30}, {40}, {20}}), classes_of("k2"));
    EXPECT_EQ((floats{3, 4, 2}), floats_at("v2.a"));
    EXPECT_EQ((floats{3.5f, 4.5f, 2.5f}), floats_at("v2.b"));

    ASSERT_EQ(0, run("pickhl -c nodes -clvis tree -cout k1 -l 1"));
    EXPECT_EQ((lists{{10}, {20}}), classes_of("k1"));
    // -l -1 goes down to the leaves, here the same nodes as depth 2.
    ASSERT_EQ(0, run("pickhl -c nodes -clvis tree -cout kdeep -l -1"));
    EXPECT_EQ((lists{{30}, {40}, {20}}), classes_of("kdeep"));

    ASSERT_EQ(0, run("pickhl -d vals -dout v0 -c nodes -clvis tree -cout k0 -l 0"));
    EXPECT_EQ((lists{{0}}), classes_of("k0"));
    EXPECT_EQ((floats{0}), floats_at("v0.a"));
    EXPECT_EQ((floats{0.5f}), floats_at("v0.b"));
}

TEST_F(TreeLevels, RootsWithFewChildren)
{
    add_classes("single", {{1}, {3}, {}, {}});
    ASSERT_EQ(0, run("pickhl -c nodes -clvis single -cout one -l 2"));
    EXPECT_EQ((lists{{30}}), classes_of("one"));

    // The root has no children, so depth 1 gives success without any output. Node 1 lists itself,
    // but it is not reachable from the root and does not count as a cycle.
    add_classes("bare", {{}, {1}});
    EXPECT_EQ(0, run("pickhl -d vals -dout vb -c nodes -clvis bare -cout none -l 1"));
    EXPECT_FALSE(exists("none") || exists("vb"));
}

TEST_F(TreeLevels, BadTreesAnswerBeforeMakingAnything)
{
    // Nodes 1 and 3 point at each other, so a walk to the leaves would not end. In "shared" node 5
    // has two parents, and in "outside" child 7 has no class in the tree.
    add_classes("cycle", {{1, 2}, {3}, {}, {1}});
    add_classes("shared", {{1, 2}, {3, 4}, {}, {5}, {5}, {}});
    add_classes("outside", {{1, 2}, {7}, {}});
    add_classes("few_nodes", {{0}, {10}});
    add_classes("no_classes", {});
    // The text field makes "vals" unfit for picking, which the last case below relies on.
    add_strings("vals", "s", {"a", "b", "c", "d", "e"});
    add_ints("short", "a", {0, 1});
    struct failure_case {
        const char *line;
        int code;
    };
    const failure_case cases[] = {
        {"pickhl -c nodes -clvis cycle -cout k -l -1", ERR_BAD_PARAMETERS},
        {"pickhl -c nodes -clvis shared -cout k -l 3", ERR_BAD_PARAMETERS},
        {"pickhl -c nodes -clvis outside -cout k -l 3", ERR_CLASS_INDEX},
        {"pickhl -c few_nodes -clvis tree -cout k -l 1", ERR_CLASS_INDEX},
        {"pickhl -c nodes -clvis no_classes -cout k -l 1", ERR_CLASS_INDEX},
        {"pickhl -d short -dout o -c nodes -clvis tree -cout k -l 2", ERR_CLASS_INDEX},
        {"pickhl -d vals -dout o -c nodes -clvis tree -cout k -l 1", ERR_BAD_PARAMETERS},
    };
    for (const failure_case &c : cases)
        EXPECT_EQ(c.code, run(c.line)) << c.line;
    EXPECT_FALSE(exists("k") || exists("o"));
}

TEST_F(ClassBuilding, BuildSvcldListsIncompleteRecords)
{
    // Record 1 matches the code as a number and record 2 as the text "-9". The missing text in
    // record 3 is not the code and is not listed.
    add_ints("d", "x", {1, -9, 3, 4});
    add_strings("d", "s", {"a", "b", "-9", std::nullopt});
    ASSERT_EQ(0, run("build_svcld -d d -md -9 -cout k -clout holes"));
    EXPECT_EQ((names{"holes"}), members_of("k"));
    EXPECT_EQ((lists{{1, 2}}), classes_of("k"));
    // With no match the named class is still made, and it is empty.
    ASSERT_EQ(0, run("build_svcld -d d -md 77 -cout k2 -clout none"));
    EXPECT_EQ((lists{{}}), classes_of("k2"));
    create_data_frame(sys(), "nofields");
    ASSERT_EQ(0, run("build_svcld -d nofields -md 0 -cout k3 -clout c"));
    EXPECT_EQ((lists{{}}), classes_of("k3"));
    EXPECT_EQ(ERR_ENTRY_EXISTS, run("build_svcld -d d -md 0 -cout k -clout c"));
}

}  // namespace
}  // namespace ril
