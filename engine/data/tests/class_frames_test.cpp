// cldind, clcomb, bin, pickrec and bmucl.
#include <gtest/gtest.h>

#include "data/tests/class_host.h"

namespace ril {
namespace {

using ints = std::vector<int32_t>;
using texts = std::vector<std::string>;

// Fixture for the commands that turn classes into fields and back; the tests share its five-record
// frame, so valid record numbers run from 0 to 4.
class ClassFrames : public ClassHost {
protected:
    void add_five_records() { add_ints("d", "v", {10, 11, 12, 13, 14}); }
};

TEST_F(ClassFrames, CldindLabelsRecordsByTheirLastClass)
{
    add_five_records();
    add_cldata("c", {{"a", {0, 2}}, {"b", {2, 3}}});
    EXPECT_EQ(0, run("cldind -c c -d d -fout lab.id"));
    EXPECT_EQ(USAGE_DATA, usage_of("lab"));
    // Labels are class numbers counted from 1, and 0 marks a record in no class. Record 2 is in
    // both a and b and gets 2, because the later class overwrites the earlier; records 1 and 4
    // stay 0.
    EXPECT_EQ(ints({1, 0, 2, 2, 0}), ints_at("lab.id"));
    EXPECT_EQ(ERR_ENTRY_EXISTS, run("cldind -c c -d d -fout lab.id"));
}

TEST_F(ClassFrames, RecordNumbersOutsideTheFrameCreateNothing)
{
    add_five_records();
    // With five records, 5 is the first number past the end and -1 the nearest one below the
    // start, so both bounds are tested.
    for (int32_t bad : {5, -1}) {
        // The class data is rebuilt on each pass, since a class cannot simply be added again under
        // the name the last pass used.
        remove_path(sys(), "c");
        add_cldata("c", {{"a", {0, bad}}});
        EXPECT_EQ(-208, run("cldind -c c -d d -fout lab.id")) << bad;
        EXPECT_EQ(-208, run("clcomb -d d -c1 c -c2 c -cout o -dout t -lout l")) << bad;
        EXPECT_EQ(-208, run("pickrec -d d -c c -dout p")) << bad;
        EXPECT_EQ(-208, run("bin -d d -c c -dout b")) << bad;
        for (const char *made : {"lab", "o", "t", "l", "p"})
            EXPECT_FALSE(exists(made)) << made;
        // bin is held to less than the others: b is not in the list of names that must be absent,
        // it only has to have no fields.
        EXPECT_EQ(texts(), members_of("b"));
    }
}

TEST_F(ClassFrames, ClcombCrossesTwoGroupings)
{
    add_five_records();
    add_cldata("c1", {{"x", {0, 1}}, {"y", {2}}});
    add_cldata("c2", {{"p", {0, 2, 4}}, {"q", {1, 3}}});
    // Each class of c2 becomes a field of t, and each class of c1 a record in it.
    EXPECT_EQ(0, run("clcomb -d d -c1 c1 -c2 c2 -cout o -dout t -lout l"));
    EXPECT_EQ(texts({"p", "q"}), members_of("t"));
    // Field p holds record 0 from x and record 2 from y, hence 1 and 1; field q holds record 1
    // from x and nothing from y, hence 1 and 0.
    EXPECT_EQ(ints({1, 1}), ints_at("t.p"));
    EXPECT_EQ(ints({1, 0}), ints_at("t.q"));
    // The -cout classes list, for each class of c2, the numbers of the c1 classes it meets: p
    // meets x (0) and y (1), q meets only x.
    EXPECT_EQ(classes({{"p", {0, 1}}, {"q", {0}}}), cldata_at("o"));
    // The -lout fields count the records of a c2 class that no c1 class holds: record 4 for p and
    // record 3 for q.
    EXPECT_EQ(ints({1}), ints_at("l.p"));
    EXPECT_EQ(ints({1}), ints_at("l.q"));
}

TEST_F(ClassFrames, ClcombCountsOrMarks)
{
    add_five_records();
    add_cldata("c1", {{"x", {0, 1, 4}}, {"y", {2}}});
    add_cldata("c2", {{"p", {0, 1, 1, 2}}});
    EXPECT_EQ(0, run("clcomb -d d -c1 c1 -c2 c2 -dout n"));
    // Record 1 is listed twice in p and counts twice, so x gives 0, 1, 1 = 3, while record 4 of x
    // is not in p and adds nothing.
    EXPECT_EQ(ints({3, 1}), ints_at("n.p"));
    EXPECT_EQ(0, run("clcomb -d d -c1 c1 -c2 c2 -dout b -bin"));
    // With -bin the same overlap of 3 becomes a plain 1.
    EXPECT_EQ(ints({1, 1}), ints_at("b.p"));
    // Asking for -lout alone, with neither -cout nor -dout, is refused.
    EXPECT_EQ(ERR_BAD_PARAMETERS, run("clcomb -d d -c1 c1 -c2 c2 -lout l"));
    EXPECT_EQ(ERR_ENTRY_EXISTS, run("clcomb -d d -c1 c1 -c2 c2 -dout n"));
    ASSERT_EQ(0, create_data_frame(sys(), "nofields"));
    // A frame without fields has no record count to check members against, and clcomb and cldind
    // answer it with the same code.
    EXPECT_EQ(-210, run("clcomb -d nofields -c1 c1 -c2 c2 -dout z"));
    EXPECT_EQ(-210, run("cldind -c c1 -d nofields -fout z"));
}

TEST_F(ClassFrames, BinMakesIndicatorFields)
{
    add_five_records();
    add_cldata("c", {{"low", {0, 1}}, {"high", {4, 4}}});
    EXPECT_EQ(0, run("bin -d d -c c -dout b"));
    EXPECT_EQ(texts({"low", "high"}), members_of("b"));
    EXPECT_EQ(ints({1, 1, 0, 0, 0}), ints_at("b.low"));
    // Record 4 is listed twice in high but still reads 1: the field marks membership and does not
    // count it.
    EXPECT_EQ(ints({0, 0, 0, 0, 1}), ints_at("b.high"));
    // An existing frame is used.
    EXPECT_EQ(0, run("bin -d d -c c -pre g -dout b"));
    // With -pre the fields are named by class number from 0, not by class name, so they can sit
    // beside the low and high of the first run.
    EXPECT_EQ(texts({"low", "high", "g_0", "g_1"}), members_of("b"));
}

TEST_F(ClassFrames, BinWithAMissingDataClass)
{
    add_five_records();
    add_cldata("c", {{"a_1", {0, 1}}, {"a_2", {2, 1}}, {"a_-9999", {1, 3}}});
    // The class whose name ends in the code, a_-9999, gets no field; its members 1 and 3 read
    // -9999 in every other field.
    EXPECT_EQ(0, run("bin -d d -c c -pre g -dout b -md -9999"));
    EXPECT_EQ(texts({"g_0", "g_1"}), members_of("b"));
    // Record 1 is in a_1, a_2 and the missing class, and the missing code wins over the 1 in both
    // fields.
    EXPECT_EQ(ints({1, -9999, 0, -9999, 0}), ints_at("b.g_0"));
    EXPECT_EQ(ints({0, -9999, 1, -9999, 0}), ints_at("b.g_1"));
}

TEST_F(ClassFrames, BinScansClassNamesSafely)
{
    add_five_records();
    // "a_" ends in its "_"; "x__-9" has its code behind the second "_",
    // which the scan passes over; "m_-99" begins with the code text "-9"
    // and so gets no field, although only "q_-9" holds the code itself.
    add_cldata("c", {{"a_", {0}}, {"x__-9", {1}}, {"m_-99", {2}}, {"q_-9", {3}}});
    EXPECT_EQ(0, run("bin -d d -c c -dout b -md -9"));
    EXPECT_EQ(texts({"a_", "x__-9"}), members_of("b"));
    // Record 2 reads 0 in both fields and not -9: m_-99 loses its field, but its member is not
    // marked missing. Only record 3, from q_-9, gets the code.
    EXPECT_EQ(ints({1, 0, 0, -9, 0}), ints_at("b.a_"));
    EXPECT_EQ(ints({0, 1, 0, -9, 0}), ints_at("b.x__-9"));
}

TEST_F(ClassFrames, BinFailures)
{
    add_cldata("c", {{"a", {0}}});
    ASSERT_EQ(0, create_data_frame(sys(), "nofields"));
    EXPECT_EQ(-210, run("bin -d nofields -c c -dout b"));
    add_ints("zero", "v", {});
    // Member 0 also lies outside a frame of no records, yet the answer is the length error and not
    // -208, so the record count is checked first.
    EXPECT_EQ(ERR_LENGTH_MISMATCH, run("bin -d zero -c c -dout b2"));
    EXPECT_EQ(ERR_NOT_FOUND, run("bin -d none -c c -dout b3"));
    EXPECT_FALSE(exists("b3"));
}

TEST_F(ClassFrames, PickrecGathersListedRecords)
{
    add_ints("d", "n", {0, 10, 20, 30});
    add_strings("d", "s", {"a", "b", std::nullopt, "d"});
    add_cldata("c", {{"x", {3, 1}}, {"y", {1}}});
    EXPECT_EQ(0, run("pickrec -d d -c c -dout p"));
    // Records come out class by class in listed order, without sorting or removing repeats: x
    // gives records 3 and 1, y gives record 1 again.
    EXPECT_EQ(ints({30, 10, 10}), ints_at("p.n"));
    EXPECT_EQ(texts({"d", "b", "b"}), strings_at("p.s"));
    EXPECT_EQ(ERR_ENTRY_EXISTS, run("pickrec -d d -c c -dout p"));

    // A class without members still yields a frame with all the source fields, each with no
    // values.
    add_cldata("none", {{"x", {}}});
    EXPECT_EQ(0, run("pickrec -d d -c none -dout q"));
    EXPECT_EQ(texts({"n", "s"}), members_of("q"));
    EXPECT_EQ(ints(), ints_at("q.n"));
}

class NearestClass : public ClassHost {
protected:
    void SetUp() override
    {
        ClassHost::SetUp();
        add_floats("ref", "x", {0.0f, 10.0f, 20.0f, 30.0f});
        add_ints("ref", "y", {0, 0, 0, 0});
        // right lists its members as 3, 2 so that a result cannot depend on members being in
        // ascending order.
        add_cldata("c", {{"left", {0, 1}}, {"right", {3, 2}}});
    }
};

TEST_F(NearestClass, RecordsJoinTheClassOfTheirNearestRecord)
{
    add_floats("pts", "x", {1.0f, 29.0f, 12.0f});
    add_ints("pts", "y", {0, 1, -1});
    EXPECT_EQ(0, run("bmucl -d2 pts -c1 c -d1 ref -cout o"));
    // Point 0 at (1, 0) is nearest to x = 0 and point 2 at (12, -1) to x = 10, both in left; point
    // 1 at (29, 1) is nearest to x = 30 in right.
    EXPECT_EQ(classes({{"left", {0, 2}}, {"right", {1}}}), cldata_at("o"));
    EXPECT_EQ(0, run("bmucl -d2 pts -c1 c -d1 ref -cout o1 -min 1"));
    // -min is the number given to the first record, so each member is one higher than in o.
    EXPECT_EQ(classes({{"left", {1, 3}}, {"right", {2}}}), cldata_at("o1"));
}

TEST_F(NearestClass, TiesGoIntoEveryTiedClass)
{
    // 15 lies as near to 10 (left) as to 20 (right); 5 is as near to 0 as
    // to 10, both in left, which then takes it twice.
    add_floats("pts", "x", {15.0f, 5.0f});
    add_ints("pts", "y", {0, 0});
    EXPECT_EQ(0, run("bmucl -d2 pts -c1 c -d1 ref -cout o"));
    EXPECT_EQ(classes({{"left", {0, 1, 1}}, {"right", {0}}}), cldata_at("o"));
}

TEST_F(NearestClass, StringFieldsCountDifferences)
{
    add_strings("r2", "s", {"a", "b"});
    // The members 2 and -1 of beyond lie outside the two records of r2. bmucl passes over them and
    // leaves the class empty, where bin and pickrec refuse the whole command.
    add_cldata("k", {{"first", {0}}, {"second", {1}}, {"beyond", {2, -1}}});
    add_strings("p2", "s", {"b", "a", "z"});
    EXPECT_EQ(0, run("bmucl -d2 p2 -c1 k -d1 r2 -cout o"));
    // "b" matches record 1 and "a" record 0. "z" differs from both by one field, so record 2 is a
    // tie and joins first and second.
    EXPECT_EQ(classes({{"first", {1, 2}}, {"second", {0, 2}}, {"beyond", {}}}), cldata_at("o"));
}

TEST_F(NearestClass, Failures)
{
    add_floats("pts", "x", {1.0f, 2.0f});
    add_ints("pts", "y", {0, 0});
    add_cldata("nocl", {});
    EXPECT_EQ(-480, run("bmucl -d2 pts -c1 nocl -d1 ref -cout o"));
    add_floats("one", "x", {1.0f});
    // Both frames need the same number of fields, here 1 against 2; two frames with no fields at
    // all get the same code.
    EXPECT_EQ(-451, run("bmucl -d2 one -c1 c -d1 ref -cout o"));
    ASSERT_EQ(0, create_data_frame(sys(), "nofields"));
    EXPECT_EQ(-451, run("bmucl -d2 nofields -c1 c -d1 nofields -cout o"));
    add_strings("strs", "x", {"a"});
    add_ints("strs", "y", {0});
    EXPECT_EQ(ERR_TYPE_MISMATCH, run("bmucl -d2 strs -c1 c -d1 ref -cout o"));
    add_floats("empty", "x", {});
    add_ints("empty", "y", {});
    EXPECT_EQ(ERR_LENGTH_MISMATCH, run("bmucl -d2 pts -c1 c -d1 empty -cout o"));
    // The first record would be numbered 2147483647, the largest int32_t, and the second could not
    // be represented.
    EXPECT_EQ(ERR_INDEX_OVERFLOW, run("bmucl -d2 pts -c1 c -d1 ref -cout o -min 2147483647"));
    EXPECT_FALSE(exists("o"));
    add_cldata("o", {});
    EXPECT_EQ(ERR_ENTRY_EXISTS, run("bmucl -d2 pts -c1 c -d1 ref -cout o"));
}

}  // namespace
}  // namespace ril
