// The data frame opener: its checks and their order, the value it hands out
// and the class data beside it.
#include <gtest/gtest.h>

#include <string>


#include "data/data_module.h"
#include "data/frames/data_frame.h"
#include "kernel/namespace/frames.h"
#include "testing/field_host.h"

namespace ril {
namespace {

class DataFrameOpener : public FieldHost {
protected:
    DataFrameOpener() : FieldHost(data_commands, 0) {}

    int open(const char *path, unsigned checks)
    {
        data_frame frame;
        return open_data_frame(sys(), path, checks, frame);
    }
};

constexpr unsigned all_checks =
    frame_has_fields | frame_covers | frame_vectors | frame_numbers | frame_equal | frame_has_records;

TEST_F(DataFrameOpener, ChecksAnswerTheirCodesInTheirOrder)
{
    add_ints("ok", "a", {1, 2, 3});
    add_floats("ok", "b", {1.5f, 2.5f, 3.5f});
    ASSERT_EQ(0, create_data_frame(sys(), "empty"));
    add_ints("short", "a", {1, 2, 3});
    add_ints("short", "b", {1, 2, 3});
    shorten("short.b");
    add_ints("long", "a", {1, 2});
    add_ints("long", "b", {1, 2});
    shorten("long.a");  // the first field is the shorter one: it sets the count
    add_ints("text", "a", {1, 2});
    add_strings("text", "s", {"x", "y"});
    // A string field that is also short: the length check comes first.
    add_ints("both", "a", {1, 2, 3});
    add_strings("both", "s", {"x", "y", "z"});
    shorten("both.s");
    // A string field and a longer field: the kinds come before equality.
    add_ints("kinds", "a", {1, 2});
    add_strings("kinds", "s", {"x", "y"});
    add_ints("kinds", "c", {1, 2});
    shorten("kinds.a");
    add_ints("none", "a", {});

    struct check_case {
        const char *path;
        unsigned checks;
        int code;
    };
    const check_case cases[] = {
        {"nothing", 0, ERR_NOT_FOUND},
        {"ok.a", 0, ERR_TYPE_OR_USAGE},
        {"ok", all_checks, 0},
        {"empty", frame_covers | frame_vectors | frame_numbers | frame_equal, 0},
        {"empty", all_checks, ERR_NO_FIELDS},
        {"empty", frame_has_records, ERR_LENGTH_MISMATCH},
        {"none", frame_has_fields | frame_equal, 0},
        {"none", frame_has_records, ERR_LENGTH_MISMATCH},
        {"short", frame_vectors | frame_numbers, 0},
        {"short", frame_covers, ERR_LENGTH_MISMATCH},
        {"short", frame_equal, ERR_LENGTH_MISMATCH},
        {"long", frame_covers, 0},
        {"long", frame_equal, ERR_LENGTH_MISMATCH},
        {"text", frame_vectors | frame_equal, 0},
        {"text", frame_numbers, ERR_DATA_TYPES},
        {"both", frame_covers | frame_numbers, ERR_LENGTH_MISMATCH},
        {"both", frame_numbers, ERR_DATA_TYPES},
        {"kinds", frame_numbers | frame_equal, ERR_DATA_TYPES},
        {"kinds", frame_vectors | frame_equal, ERR_LENGTH_MISMATCH},
    };
    for (const check_case &c : cases)
        EXPECT_EQ(c.code, open(c.path, c.checks)) << c.path << " checks " << c.checks;
}

TEST_F(DataFrameOpener, ValuesReadIntsAndFloatsAsNumbersAndOtherKindsAsZero)
{
    add_ints("d", "i", {16777217, -3});
    add_floats("d", "f", {0.25f, 2.5f});
    add_strings("d", "s", {"x", std::nullopt});
    data_frame frame;
    ASSERT_EQ(0, open_data_frame(sys(), "d", frame_covers, frame));
    ASSERT_EQ(3, frame.count());
    EXPECT_EQ(2, frame.records);
    EXPECT_STREQ("s", frame.name(2));
    EXPECT_EQ(TYPE_INT, frame.kind(0));
    EXPECT_EQ(16777216.0f, frame.value(0, 0));  // the float of the int
    EXPECT_EQ(16777217.0, frame.number(0, 0));  // the int itself
    EXPECT_EQ(-3.0f, frame.value(0, 1));
    EXPECT_EQ(2.5, frame.number(1, 1));
    EXPECT_EQ(0.0f, frame.value(2, 0));
    EXPECT_TRUE(is_number_kind(frame.kind(1)));
    EXPECT_FALSE(is_number_kind(frame.kind(2)));
}

TEST_F(DataFrameOpener, TheValueOutlivesAMoveOfTheMemberArray)
{
    add_ints("d", "a", {1, 2});
    data_frame frame;
    ASSERT_EQ(0, open_data_frame(sys(), "d", 0, frame));
    // Linking many entries into the frame grows (and moves) its member array.
    for (int k = 0; k < 64; k++)
        add_ints("d", ("n" + std::to_string(k)).c_str(), {k, k});
    ASSERT_EQ(1, frame.count());
    EXPECT_STREQ("a", frame.name(0));
    EXPECT_EQ(2.0f, frame.value(0, 1));
    ASSERT_EQ(0, open_data_frame(sys(), "d", frame_equal, frame));
    EXPECT_EQ(65, frame.count());
}

TEST_F(DataFrameOpener, ClassDataAndOtherFrames)
{
    add_class("c", "c0", {0, 2});
    add_class("c", "c1", {1});
    add_ints("d", "a", {1, 2});
    class_data classes;
    ASSERT_EQ(0, open_class_data(sys(), "c", classes));
    ASSERT_EQ(2, classes.count());
    EXPECT_STREQ("c1", classes.name(1));
    EXPECT_EQ(2, classes.size(0));
    EXPECT_EQ(2, classes.items(0)[1]);
    EXPECT_EQ(0, check_class_elements(classes, 3));
    EXPECT_EQ(ERR_CLASS_INDEX, check_class_elements(classes, 2));
    EXPECT_EQ(ERR_TYPE_OR_USAGE, open_class_data(sys(), "d", classes));
    EXPECT_EQ(ERR_NOT_FOUND, open_class_data(sys(), "none", classes));

    // Class data is no data frame, but any frame reads as it stands.
    EXPECT_EQ(ERR_TYPE_OR_USAGE, open("c", 0));
    data_frame members;
    ASSERT_EQ(0, read_frame_members(sys(), "c", 0, members));
    EXPECT_EQ(2, members.count());
    EXPECT_EQ(2, members.records);
    EXPECT_EQ(ERR_TYPE_OR_USAGE, read_frame_members(sys(), "c", USAGE_DATA, members));
}

#ifndef NDEBUG
// A read past a field's end stops the run where it happens, naming the
// broken invariant.
TEST_F(DataFrameOpener, AReadPastAFieldStopsTheTestBuild)
{
    add_ints("d", "a", {1, 2});
    data_frame frame;
    ASSERT_EQ(0, open_data_frame(sys(), "d", 0, frame));
    EXPECT_DEATH(static_cast<void>(frame.value(0, 2)), "invariant broken: i >= 0 && \\(i < field->count");
    EXPECT_DEATH(static_cast<void>(frame.name(1)), "invariant broken: k >= 0 && k < count\\(\\)");
}
#endif

}  // namespace
}  // namespace ril
