/*
 * Checks the commands that make or extend frames: attchdat appends records, serie writes a number
 * sequence, gen draws random fields and fnoise repeats records with offsets. The tests set up
 * frames through the DataHost helpers, run a command line and compare the stored fields with
 * values worked out by hand. The gen tests instead reset the shared random_state and repeat the
 * draws themselves, so the order of draws is part of what they fix. Failing commands are checked
 * for their code and, in many cases, for leaving no output or change behind.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/series/generated_data.h"
#include "data/tests/data_host.h"
#include "kernel/namespace/namespace_commands.h"
#include "kernel/numbers/random.h"

namespace ril {
namespace {

using ints = std::vector<int32_t>;
using floats = std::vector<float>;
using texts = std::vector<std::string>;

class AppendRecords : public DataHost {
protected:
    // t: 3 records of (x int, y float, s string); s: 2 records of the same.
    void make_pair()
    {
        // The field names of t and s differ on purpose while the types agree in order, so only
        // pairing by position can join them. The null text shows up as "(null)" when read back.
        add_ints("t", "x", {1, 2, 3});
        add_floats("t", "y", {0.5f, 1.5f, 2.5f});
        add_strings("t", "s", {"a", std::nullopt, "c"});
        add_ints("s", "a", {4, 5});
        add_floats("s", "b", {3.5f, 4.5f});
        add_strings("s", "c", {"d", "e"});
    }
};

TEST_F(AppendRecords, SourceRecordsGoBehindTheTargetsPairedByPosition)
{
    make_pair();
    ASSERT_EQ(0, run("attchdat -dout t -d s"));
    EXPECT_EQ((ints{1, 2, 3, 4, 5}), ints_at("t.x"));
    EXPECT_EQ((floats{0.5f, 1.5f, 2.5f, 3.5f, 4.5f}), floats_at("t.y"));
    EXPECT_EQ((texts{"a", "(null)", "c", "d", "e"}), strings_at("t.s"));
    // The source keeps its own texts.
    EXPECT_EQ((texts{"d", "e"}), strings_at("s.c"));
}

TEST_F(AppendRecords, AMissingTargetBecomesACopy)
{
    make_pair();
    ASSERT_EQ(0, run("attchdat -dout n -d s"));
    EXPECT_EQ((ints{4, 5}), ints_at("n.a"));
    EXPECT_EQ((texts{"d", "e"}), strings_at("n.c"));
}

// The frames xy and yx share names and types but not their order, which is a type error because
// names play no part. A different number of fields, including none at all, is a length error.
TEST_F(AppendRecords, MismatchesChangeNothing)
{
    add_ints("xy", "x", {1});
    add_floats("xy", "y", {1.0f});
    add_floats("yx", "y", {2.0f});
    add_ints("yx", "x", {2});
    add_ints("one", "x", {3});
    ASSERT_EQ(0, create_data_frame(sys(), "bare"));
    EXPECT_EQ(ERR_DATA_TYPES, run("attchdat -dout xy -d yx"));
    EXPECT_EQ(ERR_LENGTH_MISMATCH, run("attchdat -dout xy -d one"));
    EXPECT_EQ(ERR_LENGTH_MISMATCH, run("attchdat -dout bare -d one"));
    EXPECT_EQ(ERR_LENGTH_MISMATCH, run("attchdat -dout one -d bare"));
    // One record each means that no refused call appended anything, not even to the first field.
    EXPECT_EQ((ints{1}), ints_at("xy.x"));
    EXPECT_EQ((floats{1.0f}), floats_at("xy.y"));
}

// Source and target are the same fields here, so the number of records to copy has to be the one
// from before the growth: 2 records become 4.
TEST_F(AppendRecords, AFrameAppendedToItselfDoubles)
{
    add_ints("d", "x", {1, 2});
    add_strings("d", "s", {"p", "q"});
    ASSERT_EQ(0, run("attchdat -dout d -d d"));
    EXPECT_EQ((ints{1, 2, 1, 2}), ints_at("d.x"));
    EXPECT_EQ((texts{"p", "q", "p", "q"}), strings_at("d.s"));
}

TEST_F(AppendRecords, ASourceLinkingTargetFieldsReadsItsOwnRecords)
{
    add_ints("t", "x", {1, 2});
    add_ints("t", "y", {10, 20});
    // s holds t's fields crosswise: its first field is t.y.
    ASSERT_EQ(0, create_data_frame(sys(), "s"));
    ASSERT_EQ(0, link_field(sys(), "s", "t.y"));
    ASSERT_EQ(0, link_field(sys(), "s", "t.x"));
    ASSERT_EQ(0, run("attchdat -dout t -d s"));
    // t.x takes the old records of t.y and t.y the old ones of t.x. Both must be read as they
    // stood before the append, whichever field is extended first.
    EXPECT_EQ((ints{1, 2, 10, 20}), ints_at("t.x"));
    EXPECT_EQ((ints{10, 20, 1, 2}), ints_at("t.y"));
}

TEST_F(AppendRecords, AFieldSharedWithAFrameThatWouldNotGrowRefuses)
{
    add_ints("t", "x", {1, 2});
    add_ints("more", "x", {3});
    add_ints("other", "z", {7, 8});
    // The frame other now holds z and the linked t.x, both with 2 records. Growing t.x to 3 would
    // leave z behind at 2, so the append is refused.
    ASSERT_EQ(0, link_field(sys(), "other", "t.x"));
    EXPECT_EQ(ERR_LENGTH_MISMATCH, run("attchdat -dout t -d more"));
    EXPECT_EQ((ints{1, 2}), ints_at("t.x"));
    // A frame that holds only fields that grow with it is no obstacle.
    ASSERT_EQ(0, create_data_frame(sys(), "view"));
    // A link shows the same field and is no copy, which is why view.x has the third record after
    // the append to t.
    ASSERT_EQ(0, link_field(sys(), "view", "t.x"));
    // Takes away only the link in other; t.x lives on in t and view.
    ASSERT_EQ(0, remove_frame_member(sys(), "other", "x"));
    ASSERT_EQ(0, run("attchdat -dout t -d more"));
    EXPECT_EQ((ints{1, 2, 3}), ints_at("view.x"));
}

TEST_F(AppendRecords, NoRecordsOnEitherSideAnswersZero)
{
    add_ints("a", "x", {});
    add_ints("b", "x", {});
    EXPECT_EQ(0, run("attchdat -dout a -d b"));
    EXPECT_TRUE(ints_at("a.x").empty());
}

class Sequence : public DataHost {};

TEST_F(Sequence, StartAndStep)
{
    ASSERT_EQ(0, run("serie -fout f.s -len 4 -start 10 -step -3"));
    EXPECT_EQ((ints{10, 7, 4, 1}), ints_at("f.s"));
    // The frame f did not exist before, so serie has to create it, as a plain data frame. If it is
    // missing, the lambda returns -1 and the check fails without using a null entry.
    EXPECT_EQ(USAGE_DATA, [&] {
        name_entry *e = nullptr;
        find_entry(sys(), "f", &e);
        return e ? e->usage : -1;
    }());
}

TEST_F(Sequence, AFrameGivesTheLength)
{
    add_ints("d", "x", {5, 6, 7});
    // The 3 records of d win over -len 9. Without -start and -step the sequence counts 0, 1, 2.
    ASSERT_EQ(0, run("serie -d d -len 9 -fout d.n"));
    EXPECT_EQ((ints{0, 1, 2}), ints_at("d.n"));
    ASSERT_EQ(0, create_data_frame(sys(), "bare"));
    // A frame without fields has no record count to take over.
    EXPECT_EQ(ERR_LENGTH_MISMATCH, run("serie -d bare -fout n"));
    // The receiving frame's record count applies.
    EXPECT_EQ(ERR_LENGTH_MISMATCH, run("serie -len 2 -fout d.m"));
}

TEST_F(Sequence, BadLengthsAndValuesOutsideInt32MakeNothing)
{
    EXPECT_EQ(ERR_BAD_PARAMETERS, run("serie -len -2 -fout a"));
    // The second value would be 2147483648, one more than int32 can hold. The start 2147483646
    // with length 2 further down ends exactly on the limit and is allowed.
    EXPECT_EQ(ERR_BAD_PARAMETERS, run("serie -len 3 -start 2147483647 -step 1 -fout b"));
    EXPECT_EQ(ERR_BAD_PARAMETERS, run("serie -len 2 -start -2147483648 -step -1 -fout c"));
    EXPECT_FALSE(exists("a"));
    EXPECT_FALSE(exists("b"));
    EXPECT_FALSE(exists("c"));
    ASSERT_EQ(0, run("serie -len 2 -start 2147483646 -fout d"));
    EXPECT_EQ((ints{2147483646, 2147483647}), ints_at("d"));
    // Length 0 is valid and makes an empty field, unlike a negative length.
    ASSERT_EQ(0, run("serie -len 0 -fout e"));
    EXPECT_TRUE(ints_at("e").empty());
}

class Generate : public DataHost {};

TEST_F(Generate, UniformFieldsDrawFieldByField)
{
    // The generator state is global, so each run to be repeated needs it set just before.
    random_state = 1234;
    ASSERT_EQ(0, run("gen -U 0 1 -dout g -s 5 -dim 2"));
    EXPECT_EQ((texts{"F0", "F1"}), members_of("g"));
    floats first = floats_at("g.F0");
    floats second = floats_at("g.F1");
    ASSERT_EQ(5u, first.size());
    ASSERT_EQ(5u, second.size());
    // F0 takes the first five draws, F1 the next five.
    random_state = 1234;
    for (float v : first) {
        EXPECT_GE(v, 0.0f);
        EXPECT_LT(v, 1.0f);
        // Dividing by 32768.0 brings a draw into the range from 0 up to but not including 1. This
        // loop must make exactly five draws, as the next one carries on from the state it leaves.
        EXPECT_EQ(static_cast<float>(next_random() / 32768.0), v);
    }
    for (float v : second)
        EXPECT_EQ(static_cast<float>(next_random() / 32768.0), v);
    // A range a..b scales the same draws.
    random_state = 1234;
    ASSERT_EQ(0, run("gen -U -2 2 -dout h -s 5"));
    floats scaled = floats_at("h.F0");
    // A draw of 0.25 becomes -2 + 4 * 0.25 = -1. The comparison allows for rounding, since
    // first[k] is already a float.
    for (size_t k = 0; k < first.size(); k++)
        EXPECT_FLOAT_EQ(-2.0f + 4.0f * first[k], scaled[k]);
}

TEST_F(Generate, NormalValuesSumTwelveDraws)
{
    random_state = 100;
    ASSERT_EQ(0, run("gen -N 10 4 -dout g -s 3"));
    random_state = 100;
    for (float v : floats_at("g.F0")) {
        double sum = 0.0;
        for (int k = 0; k < 12; k++)
            sum += next_random() / 32768.0;
        // Twelve uniform draws have a mean sum of 6 and a variance of 1. The second number after
        // -N is the variance, so its root 2 is the factor: a sum of 7 gives 2 * (7 - 6) + 10 = 12.
        // Each value uses up twelve draws.
        EXPECT_FLOAT_EQ(static_cast<float>(2.0 * (sum - 6.0) + 10.0), v);
    }
}

TEST_F(Generate, KindsCountsAndExistingFrames)
{
    EXPECT_EQ(ERR_BAD_PARAMETERS, run("gen -X 0 1 -dout g"));
    EXPECT_EQ(ERR_BAD_PARAMETERS, run("gen -U 0 1 -dout g -s -1"));
    EXPECT_EQ(ERR_BAD_PARAMETERS, run("gen -N 0 -1 -dout g"));
    EXPECT_FALSE(exists("g"));
    // With -dim 0 the frame is made without fields, and that is enough for the next gen into g to
    // be refused.
    ASSERT_EQ(0, run("gen -U 2 2 -dout g -dim 0"));
    EXPECT_TRUE(members_of("g").empty());
    EXPECT_EQ(ERR_ENTRY_EXISTS, run("gen -U 0 1 -dout g"));
    // Equal bounds are allowed and give a constant, whatever is drawn.
    ASSERT_EQ(0, run("gen -U 2.5 2.5 -dout h -s 2"));
    EXPECT_EQ((floats{2.5f, 2.5f}), floats_at("h.F0"));
}

class Replicate : public DataHost {};

TEST_F(Replicate, OffsetsAroundEveryRecord)
{
    add_floats("d", "x", {1.0f, 10.0f});
    // Three copies with step 1 lie at -1, 0 and 1 around the record, so 10 becomes 9, 10, 11. The
    // offsets may go into the output frame itself, where they come behind the copied fields.
    ASSERT_EQ(0, run("fnoise -d d -f x -dout o -fout o.off -max 3 -step 1"));
    EXPECT_EQ((floats{0.0f, 1.0f, 2.0f, 9.0f, 10.0f, 11.0f}), floats_at("o.x"));
    EXPECT_EQ((texts{"x", "off"}), members_of("o"));
    EXPECT_EQ((floats{-1.0f, 0.0f, 1.0f, -1.0f, 0.0f, 1.0f}), floats_at("o.off"));
    // Without -max and -step each record gives two copies, at -0.05 and 0.05, and none at its own
    // value.
    ASSERT_EQ(0, run("fnoise -d d -f x -dout p -fout poff"));
    EXPECT_EQ((floats{-0.05f, 0.05f, -0.05f, 0.05f}), floats_at("poff"));
}

TEST_F(Replicate, OtherFieldsAreCopiedExactly)
{
    // 16777217 is 2^24 + 1, the first positive integer a float cannot hold. A copy that went
    // through float would come back as 16777216.
    add_ints("d", "id", {16777217, -2147483647});
    add_ints("d", "x", {3, 4});
    add_strings("d", "label", {"a", std::nullopt});
    ASSERT_EQ(0, run("fnoise -d d -f x -dout o -fout o.off"));
    EXPECT_EQ((ints{16777217, 16777217, -2147483647, -2147483647}), ints_at("o.id"));
    EXPECT_EQ((texts{"a", "a", "(null)", "(null)"}), strings_at("o.label"));
    // The named int field becomes a float field.
    floats x = floats_at("o.x");
    floats expected{2.95f, 3.05f, 3.95f, 4.05f};
    // Stops the test on a wrong length, because the loop below indexes expected by the size of x.
    ASSERT_EQ(expected.size(), x.size());
    for (size_t k = 0; k < x.size(); k++)
        EXPECT_FLOAT_EQ(expected[k], x[k]);
}

TEST_F(Replicate, Errors)
{
    add_ints("d", "x", {1});
    add_strings("d", "s", {"a"});
    EXPECT_EQ(ERR_NOT_FOUND, run("fnoise -d d -f nope -dout o -fout f"));
    EXPECT_EQ(ERR_DATA_TYPES, run("fnoise -d d -f s -dout o -fout f"));
    EXPECT_EQ(ERR_BAD_PARAMETERS, run("fnoise -d d -f x -dout o -fout f -max 0"));
    // Has to come before the next line, which creates o to provoke the error for an existing
    // output.
    EXPECT_FALSE(exists("o"));
    add_ints("o", "y", {1});
    EXPECT_EQ(ERR_ENTRY_EXISTS, run("fnoise -d d -f x -dout o -fout f"));
}

}  // namespace
}  // namespace ril
