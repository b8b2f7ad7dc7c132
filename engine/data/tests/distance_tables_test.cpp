/*
 * Runs dist and cldist lines in a test name space and checks the entries they leave against
 * distances worked out by hand. dist makes a frame with one field per row record, holding its
 * distance to each column record, and can add the minimum, mean and maximum of the table. cldist
 * makes one field per class, holding each record's distance to that class. The refusal tests check
 * the error code and, for many lines, that no output was left behind.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/frames/class_ops.h"
#include "data/distances/distance_tables.h"
#include "data/tests/data_host.h"

namespace ril {
namespace {

using floats = std::vector<float>;
using ints = std::vector<int32_t>;
using names = std::vector<std::string>;

class Dist : public DataHost {};

TEST_F(Dist, EuclideanTableWithSummaries)
{
    add_floats("a", "x", {0, 3});
    add_floats("b", "x", {4});
    ASSERT_EQ(0, run("dist -d1 a -d2 b -dout t -dmin lo -davg mean -dmax hi"));
    EXPECT_EQ((names{"0", "1"}), members_of("t"));
    // Each field is a row: record 0 of a lies 4 from the single record of b, record 1 lies 1 from
    // it. The mean is (4 + 1) / 2 = 2.5.
    EXPECT_EQ((floats{4}), floats_at("t.0"));
    EXPECT_EQ((floats{1}), floats_at("t.1"));
    EXPECT_EQ((floats{1}), floats_at("lo"));
    EXPECT_EQ((floats{2.5f}), floats_at("mean"));
    EXPECT_EQ((floats{4}), floats_at("hi"));

    // Without -d2 the frame against itself, ints read as floats.
    add_ints("p", "x", {0, 3});
    add_ints("p", "y", {0, 4});
    ASSERT_EQ(0, run("dist -d1 p -dout self"));
    // The points are (0, 0) and (3, 4), so the distance is the root of 9 + 16. The table holds
    // floats although both fields are ints.
    EXPECT_EQ((floats{0, 5}), floats_at("self.0"));
    EXPECT_EQ((floats{5, 0}), floats_at("self.1"));
}

TEST_F(Dist, HammingAndEditTablesAreInts)
{
    add_strings("s", "w", {"abc", "abcd"});
    add_strings("t", "w", {"abd", "x"});
    add_ints("s", "n", {1, 2});
    // The field n is float here but int in s, which is what makes the -ham line against t fail
    // further down.
    add_floats("t", "n", {1, 2});
    add_strings("u", "w", {"abd", "x"});
    add_ints("u", "n", {1, 5});
    // -ham adds up the fields: a string pair counts the places that differ and the extra length,
    // an int pair adds 1 when the values differ, so 1 against 5 adds 1 and not 4.
    ASSERT_EQ(0, run("dist -d1 s -d2 u -dout h -ham -dmin lo -davg mean -dmax hi"));
    EXPECT_EQ((ints{1, 4}), ints_at("h.0"));  // abc/abd; abc/x 3, and 1 against 5
    EXPECT_EQ((ints{3, 5}), ints_at("h.1"));  // abcd/abd 2 and 2 against 1; abcd/x 4 and 1
    EXPECT_EQ((ints{1}), ints_at("lo"));
    EXPECT_EQ((ints{3}), ints_at("mean"));  // 13 / 4, an integer division
    EXPECT_EQ((ints{5}), ints_at("hi"));

    // -lev needs only the named field; field counts may differ.
    add_strings("v", "w", {"x"});
    // -lev goes before -ham when both are given: s has two fields and v one, which -ham would
    // refuse. From abc to x takes one replacement and two deletions, 3 edits.
    ASSERT_EQ(0, run("dist -d1 s -d2 v -dout e -lev w -ham"));
    EXPECT_EQ((ints{3}), ints_at("e.0"));
    EXPECT_EQ((ints{4}), ints_at("e.1"));
    // Without -d2 the field against itself.
    ASSERT_EQ(0, run("dist -d1 s -dout ee -lev w"));
    EXPECT_EQ((ints{0, 1}), ints_at("ee.0"));

    // Types must agree for -ham; the -lev field must be a string field.
    EXPECT_EQ(ERR_TYPE_MISMATCH, run("dist -d1 s -d2 t -dout bad -ham"));
    EXPECT_EQ(ERR_TYPE_MISMATCH, run("dist -d1 s -d2 u -dout bad -lev n"));
    EXPECT_FALSE(exists("bad"));
}

TEST_F(Dist, ClassesChooseRowsAndColumns)
{
    add_floats("d", "x", {0, 10, 20});
    add_class("c", "rows", {1});
    add_class("c", "cols", {2, 0});
    ASSERT_EQ(0, run("dist -d1 d -cl1 c.rows -cl2 c.cols -dout t"));
    // With -cl2 the field inds comes first and names the record behind each column. Row fields are
    // numbered by their place in the table, so record 1 appears as 0.
    EXPECT_EQ((names{"inds", "0"}), members_of("t"));
    EXPECT_EQ((ints{2, 0}), ints_at("t.inds"));
    EXPECT_EQ((floats{10, 10}), floats_at("t.0"));
    ASSERT_EQ(0, run("dist -d1 d -cl2 c.cols -dout u"));
    // Without -cl1 every record is a row, while the columns keep the order of the class: first
    // record 2 at distance 20, then record 0 at distance 0.
    EXPECT_EQ((floats{20, 0}), floats_at("u.0"));
    EXPECT_EQ((floats{0, 20}), floats_at("u.2"));
}

TEST_F(Dist, ClassMembersOutsideTheFrameAndEmptyTables)
{
    add_floats("d", "x", {0, 10, 20});
    add_floats("e", "x", {5});
    add_class("c", "past", {0, 3});
    add_class("c", "below", {-1});
    add_class("c", "second", {1});  // fits d, not e
    add_class("c", "none", {});
    // The frame has records 0 to 2, so 3 and -1 lie just outside at either end. An empty class is
    // refused in these lines because they ask for a summary, and no distances give no minimum or
    // mean.
    struct {
        const char *line;
        int code;
    } cases[] = {
        {"dist -d1 d -cl1 c.past -dout t", ERR_CLASS_INDEX},
        {"dist -d1 d -cl2 c.below -dout t", ERR_CLASS_INDEX},
        {"dist -d1 d -d2 e -cl2 c.second -dout t", ERR_CLASS_INDEX},
        {"dist -d1 d -cl1 c.none -dout t -ham -davg a", ERR_LENGTH_MISMATCH},
        {"dist -d1 d -cl2 c.none -dout t -dmin a", ERR_LENGTH_MISMATCH},
        {"dist -d1 d -cl1 c.nothing -dout t", ERR_NOT_FOUND},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.code, run(c.line)) << c.line;
        // Each refused line must leave nothing, which also lets the next one use the same output
        // name.
        EXPECT_FALSE(exists("t")) << c.line;
        EXPECT_FALSE(exists("a")) << c.line;
    }
    // Without summaries an empty table is built.
    ASSERT_EQ(0, run("dist -d1 d -cl2 c.none -dout t -ham"));
    EXPECT_EQ((names{"inds", "0", "1", "2"}), members_of("t"));
    EXPECT_TRUE(ints_at("t.1").empty());
}

TEST_F(Dist, RefusesFramesTheModeCannotCompare)
{
    add_floats("d", "x", {0, 1});
    add_floats("two", "x", {0});
    add_floats("two", "y", {0});
    add_strings("s", "w", {"a", "b"});
    add_floats("s", "x", {0, 1});
    ASSERT_EQ(0, create_data_frame(sys(), "empty"));
    // The number of fields is checked before their types: d against s fails on one field against
    // two, though s also holds strings. -lev needs its field in both frames, and d has no w. The
    // last line lacks -dout.
    struct {
        const char *line;
        int code;
    } cases[] = {
        {"dist -d1 d -d2 two -dout t", ERR_LENGTH_MISMATCH},
        {"dist -d1 d -d2 two -dout t -ham", ERR_LENGTH_MISMATCH},
        {"dist -d1 s -dout t", ERR_TYPE_MISMATCH},
        {"dist -d1 d -d2 s -dout t", ERR_LENGTH_MISMATCH},
        {"dist -d1 s -dout t -lev nothing", ERR_NOT_FOUND},
        {"dist -d1 s -d2 d -dout t -lev w", ERR_NOT_FOUND},
        {"dist -d1 empty -dout t", ERR_NO_FIELDS},
        {"dist -d1 d -d2 empty -dout t", ERR_NO_FIELDS},
        {"dist -d1 nothing -dout t", ERR_NOT_FOUND},
        {"dist -d1 d", ERR_BAD_PARAMETERS},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.code, run(c.line)) << c.line;
        EXPECT_FALSE(exists("t")) << c.line;
    }
}

TEST_F(Dist, FirstFailingSummaryEndsTheCommand)
{
    add_floats("d", "x", {0, 2});
    add_floats("taken", "x", {1});
    // The minimum is stored first and its name is taken, so the mean and the maximum are never
    // made.
    EXPECT_EQ(ERR_ENTRY_EXISTS, run("dist -d1 d -dout t -dmin taken -davg mean -dmax hi"));
    EXPECT_FALSE(exists("mean"));
    EXPECT_FALSE(exists("hi"));
    EXPECT_TRUE(members_of("t").empty());  // made, no rows inserted

    // An existing frame takes the rows when its record count fits.
    add_floats("u", "old", {7, 7});
    ASSERT_EQ(0, run("dist -d1 d -dout u"));
    // Each row has two distances, as many as u has records, so the rows join the frame after the
    // field already there. A second run then meets its own field 0.
    EXPECT_EQ((names{"old", "0", "1"}), members_of("u"));
    EXPECT_EQ(ERR_ENTRY_EXISTS, run("dist -d1 d -dout u"));
}

TEST_F(Dist, MeanOfALargeTableDoesNotStall)
{
    // A float running sum would stay at 1e8 while the ones are added.
    add_floats("a", "x", {0});
    // Near 1e8 neighbouring floats lie 8 apart, so adding a single 1 rounds back to 1e8. The eight
    // ones together give 100000008, and a ninth of that is 11111112; a stalled sum would give
    // about 11111111.
    add_floats("b", "x", {1e8f, 1, 1, 1, 1, 1, 1, 1, 1});
    ASSERT_EQ(0, run("dist -d1 a -d2 b -dout t -davg mean"));
    EXPECT_EQ((floats{100000008.0f / 9}), floats_at("mean"));
}

class Cldist : public Dist {};

TEST_F(Cldist, SingleLinkageWithLimits)
{
    add_floats("d", "x", {0, 1, 10});
    add_class("c", "a", {0});
    add_class("c", "b", {2});
    ASSERT_EQ(0, run("cldist -d d -c c -dout o -dmax m -fmin f"));
    EXPECT_EQ((names{"a", "b"}), members_of("o"));
    // Each value is the distance to the nearest member of the class; a holds only record 0, so the
    // values are those of x itself.
    EXPECT_EQ((floats{0, 1, 10}), floats_at("o.a"));
    EXPECT_EQ((floats{10, 9, 0}), floats_at("o.b"));
    EXPECT_EQ((floats{10}), floats_at("m.a"));
    EXPECT_EQ((floats{10}), floats_at("m.b"));
    EXPECT_EQ((floats{10}), floats_at("f"));
}

TEST_F(Cldist, LocalCapsDistancesAtTheSeparation)
{
    add_floats("d", "x", {0, 1, 20, 3});
    add_class("c", "a", {0, 1});
    add_class("c", "b", {3});
    ASSERT_EQ(0, run("cldist -d d -c c -dout o -fmin f"));
    // The value 20 lies 19 from the nearer member 1, and 3 lies 2 from it. That 2 is also the gap
    // between the classes, which -fmin stores.
    EXPECT_EQ((floats{0, 0, 19, 2}), floats_at("o.a"));
    EXPECT_EQ((floats{3, 2, 17, 0}), floats_at("o.b"));
    EXPECT_EQ((floats{2}), floats_at("f"));
    ASSERT_EQ(0, run("cldist -d d -c c -dout l -local -dmax m"));
    // The classes lie 2 apart, so -local cuts 19 down to 2 here, and 3 and 17 down to 2 in the
    // other class.
    EXPECT_EQ((floats{0, 0, 2, 2}), floats_at("l.a"));
    EXPECT_EQ((floats{2, 2, 2, 0}), floats_at("l.b"));
    EXPECT_EQ((floats{2}), floats_at("m.a"));  // with -local the separations
    EXPECT_EQ((floats{2}), floats_at("m.b"));
}

TEST_F(Cldist, GroupAverageMeasuresToTheClassMeans)
{
    add_floats("d", "x", {0, 2, 10, 5});
    add_class("c", "a", {0, 1});  // mean 1
    add_class("c", "b", {2});     // mean 10
    add_floats("_class_avg", "stale", {1});  // a leftover does not block
    ASSERT_EQ(0, run("cldist -d d -c c -dout o -gavg -dmax m -fmin f"));
    // Distances run to the mean and not to a member, so records 0 and 2 lie 1 from their own
    // class.
    EXPECT_EQ((floats{1, 1, 9, 4}), floats_at("o.a"));
    EXPECT_EQ((floats{10, 8, 0, 5}), floats_at("o.b"));
    EXPECT_EQ((floats{9}), floats_at("m.a"));
    EXPECT_EQ((floats{9}), floats_at("f"));  // the means lie 9 apart
    // The class means are kept in a working frame while the command runs, and it must be gone
    // afterwards.
    EXPECT_FALSE(exists("/_class_avg"));

    ASSERT_EQ(0, run("cldist -d d -c c -dout l -gavg -local"));
    EXPECT_EQ((floats{1, 1, 9, 4}), floats_at("l.a"));
    // The means lie 9 apart, so of these distances only the 10 is cut.
    EXPECT_EQ((floats{9, 8, 0, 5}), floats_at("l.b"));
    EXPECT_FALSE(exists("/_class_avg"));
}

TEST_F(Cldist, Refusals)
{
    add_floats("d", "x", {0, 1});
    add_class("c", "a", {0});
    // The frame has records 0 and 1, so this one member fails the whole line although class a
    // fits.
    add_class("c", "b", {2});
    add_class("neg", "a", {-1});
    // Each class holds a valid record, so the line can only be refused for the number of classes.
    for (int k = 0; k < 33; k++)
        add_class("many", std::to_string(k).c_str(), {0});
    add_class("ok", "a", {0});
    ASSERT_EQ(0, create_data_frame(sys(), "empty"));
    add_strings("s", "w", {"a", "b"});
    // Each line has an output name of its own, so an entry left by one cannot make a later one
    // fail with ERR_ENTRY_EXISTS.
    struct {
        const char *line;
        int code;
    } cases[] = {
        {"cldist -d d -c c -dout o1", ERR_CLASS_INDEX},
        {"cldist -d d -c neg -dout o2", ERR_CLASS_INDEX},
        {"cldist -d d -c neg -dout o3 -gavg", ERR_CLASS_INDEX},
        {"cldist -d d -c many -dout o4", ERR_TOO_MANY_CLASSES},
        {"cldist -d empty -c ok -dout o5", ERR_NO_FIELDS},
        {"cldist -d s -c ok -dout o6", ERR_TYPE_MISMATCH},
        {"cldist -d d -c nothing -dout o7", ERR_NOT_FOUND},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.code, run(c.line)) << c.line;
    // The -gavg line among the refused ones must not leave its working frame either.
    EXPECT_FALSE(exists("/_class_avg"));
    EXPECT_FALSE(exists("o5"));
}

}  // namespace
}  // namespace ril
