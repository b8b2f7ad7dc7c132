// expr and selrec.
#include <gtest/gtest.h>

#include "data/tests/class_host.h"
#include "kernel/interpreter/messages.h"

namespace ril {
namespace {

using ints = std::vector<int32_t>;
using texts = std::vector<std::string>;

class RecordSelection : public ClassHost {
protected:
    // Gives -1 for a path that does not resolve, so a missing entry fails the comparison and the
    // null pointer is not followed.
    int type_of(const char *path)
    {
        name_entry *entry = nullptr;
        return find_entry(sys(), path, &entry) == 0 ? entry->type : -1;
    }
    // The ages include a zero and a negative and one name is null, so the same frame shows which
    // values count as selected and how a null string reads in an expression.
    void add_people()
    {
        add_ints("d", "age", {30, 0, -4, 51});
        add_floats("d", "w", {1.5f, 2.5f, 3.5f, 4.5f});
        add_strings("d", "name", {"ann", std::nullopt, "cy", "dan"});
    }
};

TEST_F(RecordSelection, ExprMakesAPlainField)
{
    EXPECT_EQ(0, run("expr -fout x -expr 1+2;"));
    EXPECT_EQ(USAGE_FIELD, usage_of("x"));
    EXPECT_EQ(ints({3}), ints_at("x"));
    EXPECT_EQ(ERR_BAD_PARAMETERS, run("expr -expr 1;"));
}

TEST_F(RecordSelection, ExprMakesTheFrameAndInsertsPerRecordValues)
{
    add_people();
    EXPECT_EQ(0, run("expr -dout e -fout twice -expr 'd.age' * 2;"));
    EXPECT_EQ(USAGE_DATA, usage_of("e"));
    EXPECT_EQ(ints({60, 0, -8, 102}), ints_at("e.twice"));
    EXPECT_EQ(0, run("expr -dout e -fout label -expr 'd.name' + \"!\";"));
    EXPECT_EQ(texts({"ann!", "!", "cy!", "dan!"}), strings_at("e.label"));
    // -fout as a frame path works without -dout.
    EXPECT_EQ(0, run("expr -fout e.half -expr 'd.w' / 2;"));
    EXPECT_EQ(std::vector<float>({0.75f, 1.25f, 1.75f, 2.25f}), floats_at("e.half"));
    EXPECT_EQ(texts({"twice", "label", "half"}), members_of("e"));
}

TEST_F(RecordSelection, ExprReplacesAnExistingFieldEvenWithAnotherType)
{
    // The shell's control mirror: an int entry of /ui becomes a string.
    EXPECT_EQ(0, KernelHost::run("@mkdir ui").result);
    EXPECT_EQ(0, run("expr -fout /ui/count -expr 7;"));
    EXPECT_EQ(0, run("expr -fout /ui/count -expr \"seven\";"));
    EXPECT_EQ(TYPE_STRING, type_of("/ui/count"));
    EXPECT_EQ(texts({"seven"}), strings_at("/ui/count"));

    add_ints("f", "a", {1, 2});
    // The field is both input and target, so its old values must be read before it is replaced.
    // Adding 0.5 to 1 and 2 turns the int field into a float one.
    EXPECT_EQ(0, run("expr -dout f -fout a -expr 'f.a' + 0.5;"));
    EXPECT_EQ(std::vector<float>({1.5f, 2.5f}), floats_at("f.a"));
    // A frame of one field may change its record count.
    EXPECT_EQ(0, run("expr -dout f -fout a -expr 9;"));
    EXPECT_EQ(ints({9}), ints_at("f.a"));
}

TEST_F(RecordSelection, ExprKeepsTheRecordCountOfAFrame)
{
    add_ints("f", "a", {1, 2, 3});
    add_ints("f", "b", {4, 5, 6});
    // The constant yields one value while b still holds the frame to three records, so neither
    // replacing a nor adding c goes through, and a keeps its values.
    EXPECT_EQ(ERR_LENGTH_MISMATCH, run("expr -dout f -fout a -expr 1;"));
    EXPECT_EQ(ints({1, 2, 3}), ints_at("f.a"));
    EXPECT_EQ(ERR_LENGTH_MISMATCH, run("expr -dout f -fout c -expr 1;"));
    EXPECT_FALSE(exists("f.c"));
    // A field shared by a second frame is held to that frame's length too.
    EXPECT_EQ(0, create_data_frame(sys(), "g"));
    add_ints("g", "z", {0});
    EXPECT_EQ(0, link_member(sys(), "g", "f.b"));
    // The expression yields three values, which f alone would accept, but z gives g a length of 1,
    // so the replacement is refused and the field stays as it was.
    EXPECT_EQ(ERR_LENGTH_MISMATCH, run("expr -fout f.b -expr 'f.a' * 0 + 1 + 'f.b' * 0;"));
    EXPECT_EQ(ints({4, 5, 6}), ints_at("f.b"));
}

TEST_F(RecordSelection, ExprFailures)
{
    add_cldata("c", {{"k", {1}}});
    EXPECT_EQ(ERR_TYPE_OR_USAGE, run("expr -fout c -expr 1;"));
    EXPECT_EQ(ERR_TYPE_OR_USAGE, run("expr -fout c.k -expr 1;"));
    // A full name of 50 characters is too long; 49 is fine.
    std::string frame(40, 'f');
    // The dot counts towards the length: 40 + 1 + 8 is 49, and one more letter in the field name
    // makes 50.
    EXPECT_EQ(0, run(("expr -dout " + frame + " -fout " + std::string(8, 'n') + " -expr 1;").c_str()));
    EXPECT_EQ(ERR_BAD_FIELD_NAME,
              run(("expr -dout " + frame + " -fout " + std::string(9, 'n') + " -expr 1;").c_str()));
    EXPECT_EQ(-407, run("expr -fout x -expr 'nothing' + 1;"));
    EXPECT_EQ(-405, run("expr -fout x -expr 1 +;"));
    EXPECT_FALSE(exists("x"));
}

TEST_F(RecordSelection, ExprFailcodeStandsForFailedBooleanRecords)
{
    add_ints("d", "a", {4, 0, 2});
    // 8 / 4 and 8 / 2 are above 1 and give 1; the division by 0 fails for its record alone and
    // stores the failcode -1. Without -failcode the same failure ends the command with -403 and no
    // field is made.
    EXPECT_EQ(0, run("expr -fout q -failcode -1 -expr 8 / 'd.a' > 1;"));
    EXPECT_EQ(ints({1, -1, 1}), ints_at("q"));
    EXPECT_EQ(-403, run("expr -fout r -expr 8 / 'd.a' > 1;"));
    EXPECT_FALSE(exists("r"));
}

TEST_F(RecordSelection, SelrecCopiesSelectedRecords)
{
    add_people();
    clear_printed();
    // An int field serves directly as the condition, and only values above zero select: 30 and 51
    // pass, 0 and -4 do not.
    EXPECT_EQ(0, run("selrec -d d -dout s -expr 'd.age';"));
    EXPECT_EQ(texts({" Total of 2 records selected from 4"}), printed());
    EXPECT_EQ(texts({"age", "w", "name"}), members_of("s"));
    EXPECT_EQ(ints({30, 51}), ints_at("s.age"));
    EXPECT_EQ(std::vector<float>({1.5f, 4.5f}), floats_at("s.w"));
    EXPECT_EQ(texts({"ann", "dan"}), strings_at("s.name"));
    EXPECT_EQ(USAGE_FIELD, usage_of("s.name"));
    // The strings are copies of their own.
    EXPECT_EQ(0, run("expr -dout d -fout name -expr \"x\" + 'd.name';"));
    EXPECT_EQ(texts({"xann", "x", "xcy", "xdan"}), strings_at("d.name"));
    EXPECT_EQ(texts({"ann", "dan"}), strings_at("s.name"));

    // The weights pass records 1 to 3 and the ages pass records 1 and 2, so the two conditions
    // together leave ages 0 and -4.
    EXPECT_EQ(0, run("selrec -d d -dout t -expr 'd.w' > 2 AND 'd.age' < 1;"));
    EXPECT_EQ(ints({0, -4}), ints_at("t.age"));
}

TEST_F(RecordSelection, SelrecWithAConstantSelectsAllOrNothing)
{
    add_people();
    clear_printed();
    EXPECT_EQ(0, run("selrec -d d -dout all -expr 1;"));
    EXPECT_EQ(ints({30, 0, -4, 51}), ints_at("all.age"));
    // A constant stands for all four records instead of failing on its length. When it selects
    // none, the command still succeeds and prints its total, but makes no frame.
    EXPECT_EQ(0, run("selrec -d d -dout none -expr 1 > 2;"));
    EXPECT_FALSE(exists("none"));
    EXPECT_EQ(texts({" Total of 4 records selected from 4", " Total of 0 records selected from 4"}), printed());
}

TEST_F(RecordSelection, SelrecFailures)
{
    add_people();
    add_ints("other", "v", {1, 2});
    clear_printed();
    // Unlike a constant, a field of another length is refused: two values cannot be matched to the
    // four records of d.
    EXPECT_EQ(-408, run("selrec -d d -dout s -expr 'other.v' > 0;"));
    EXPECT_EQ(texts({" Num of records in selection (4) != in expression (2)"}), printed());
    // A bare float or string field is not accepted as a selection, though the bare int field is; a
    // float has to go through a comparison first.
    EXPECT_EQ(-440, run("selrec -d d -dout s -expr 'd.w';"));
    EXPECT_EQ(-440, run("selrec -d d -dout s -expr 'd.name';"));
    EXPECT_EQ(-407, run("selrec -d d -dout s -expr 'missing' > 0;"));
    EXPECT_FALSE(exists("s"));

    clear_printed();
    // The total is printed although the command fails, so the selection is worked out before the
    // existing output name is refused.
    EXPECT_EQ(ERR_ENTRY_EXISTS, run("selrec -d d -dout other -expr 'd.age' > 0;"));
    EXPECT_EQ(texts({" Total of 2 records selected from 4"}), printed());

    EXPECT_EQ(ERR_NOT_FOUND, run("selrec -d nothing -dout s -expr 1;"));
    add_cldata("c", {});
    EXPECT_EQ(ERR_TYPE_OR_USAGE, run("selrec -d c -dout s -expr 1;"));
    ASSERT_EQ(0, create_data_frame(sys(), "empty"));
    // A frame with no fields at all is an error, whereas the one below, which has a field but no
    // records, succeeds.
    EXPECT_EQ(-210, run("selrec -d empty -dout s -expr 1;"));
    // No records: nothing evaluated, nothing printed, nothing made.
    add_ints("zero", "v", {});
    clear_printed();
    // The expression breaks off after the plus sign, which expr answers with -405 in its own test;
    // the 0 here shows that it is not even parsed.
    EXPECT_EQ(0, run("selrec -d zero -dout s -expr 'zero.v' +;"));
    EXPECT_TRUE(printed().empty());
    EXPECT_FALSE(exists("s"));
}

TEST_F(RecordSelection, SelrecMessagesFollowTheEcho)
{
    add_people();
    echo_flag = 0;
    clear_printed();
    EXPECT_EQ(0, run("selrec -d d -dout s -expr 1;"));
    EXPECT_TRUE(printed().empty());
}

}  // namespace
}  // namespace ril
