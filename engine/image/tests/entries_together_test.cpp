// Entries read together: fields of frames of any usage and matrix members
// must agree in shape before a handler indexes them together.
#include <gtest/gtest.h>

#include <string>

#include "image/core/entries_together.h"
#include "kernel/namespace/frames.h"
#include "kernel/namespace/namespace.h"
#include "testing/kernel_host.h"

namespace ril {
namespace {

// The helpers build named entries under sys() for the tests. Their ASSERT lines end only the
// helper, so a test carries on after a failed setup step.
class EntriesTogether : public KernelHost {
protected:
    void field(const char *path, int type, int count)
    {
        void *data;
        // No values are written to the vector: the tests check type, length and which entry is
        // found.
        ASSERT_EQ(0, alloc_typed_vector(type, count, &data));
        ASSERT_EQ(0, insert_entry(sys(), path, type, USAGE_FIELD, count, data)) << path;
    }
    void line(const std::string &text) { ASSERT_EQ(0, run(text).result) << text; }
};

TEST_F(EntriesTogether, FieldsOfAFrameOfAnyUsage)
{
    // A frame of usage 99 takes fields of any length.
    ASSERT_EQ(0, create_frame_path(sys(), "pts", USAGE_VDATA));
    field("pts.x", TYPE_FLOAT, 5);
    field("pts.y", TYPE_INT, 5);
    name_entry **members;
    int count;
    ASSERT_EQ(0, read_frame_together(sys(), "pts", int_or_float_field, &members, &count));
    EXPECT_EQ(2, count);
    // Both lengths are 5, so the int member pts.y alone makes the stricter kind check fail.
    EXPECT_EQ(ERR_DATA_TYPES, read_frame_together(sys(), "pts", float_field, &members, &count));

    // A third member of length 3 beside two of length 5 turns the call that passed above into a
    // mismatch.
    field("pts.z", TYPE_FLOAT, 3);
    EXPECT_EQ(ERR_LENGTH_MISMATCH, read_frame_together(sys(), "pts", int_or_float_field, &members, &count));
    // A failed call must leave no member list or count behind for a caller to walk.
    EXPECT_EQ(nullptr, members);
    EXPECT_EQ(0, count);

    together_entry pair[] = {{"pts.x", false, nullptr}, {"pts.z", false, nullptr}};
    EXPECT_EQ(ERR_LENGTH_MISMATCH, read_together(sys(), pair, 2, float_field));
    // Only the named entries are compared, so pts.z, still in the frame with its 3 values, does no
    // harm here.
    together_entry same[] = {{"pts.x", false, nullptr}, {"pts.y", false, nullptr}};
    EXPECT_EQ(0, read_together(sys(), same, 2, int_or_float_field));
    EXPECT_EQ(find("pts.y"), same[1].entry);
    EXPECT_EQ(ERR_TYPE_OR_USAGE, read_frame_together(sys(), "pts.x", nullptr, &members, &count));
    EXPECT_EQ(ERR_NOT_FOUND, read_frame_together(sys(), "nothing", nullptr, &members, &count));
}

TEST_F(EntriesTogether, MatrixMembersCompareTheirDimensions)
{
    line("matrix s.real [1 2 3; 4 5 6]");
    line("matrix s.imag [0 0 0; 0 0 0]");
    line("matrix t.real [1 2; 3 4]");
    line("matrix t.imag [1 2 3 4]");
    // Six values, as in s.real, so comparing totals alone would not tell the two apart.
    line("matrix u.real [1 2; 3 4; 5 6]");

    together_entry spectrum[] = {{"s.real", false, nullptr}, {"s.imag", true, nullptr}, {"s.spec", true, nullptr}};
    ASSERT_EQ(0, read_together(sys(), spectrum, 3, float_matrix_2d));
    EXPECT_NE(nullptr, spectrum[1].entry);
    EXPECT_EQ(nullptr, spectrum[2].entry);  // optional and missing

    const struct {
        const char *first, *second;
        bool optional;
        int code;
    } cases[] = {
        {"t.real", "t.imag", false, ERR_DATA_TYPES},    // one dimension: not the kind asked for
        {"s.real", "u.real", false, ERR_LENGTH_MISMATCH},  // 2 x 3 against 3 x 2
        {"s.real", "t.real", false, ERR_LENGTH_MISMATCH},
        {"s.real", "s.angle", false, ERR_NOT_FOUND},
        {"s.real", "s.angle", true, 0},
    };
    for (const auto &c : cases) {
        // The first entry is always required; only the second takes the optional flag of the case.
        together_entry group[] = {{c.first, false, nullptr}, {c.second, c.optional, nullptr}};
        EXPECT_EQ(c.code, read_together(sys(), group, 2, float_matrix_2d)) << c.first << " " << c.second;
    }
    // Without a kind check a field and a matrix of one dimension compare by length.
    field("four", TYPE_FLOAT, 4);
    field("three", TYPE_FLOAT, 3);
    together_entry mixed[] = {{"t.imag", false, nullptr}, {"four", false, nullptr}};
    EXPECT_EQ(0, read_together(sys(), mixed, 2, nullptr));
    // The entry found by the previous call is still in the element, so the new path must be looked
    // up again: 4 values against 3.
    mixed[1].path = "three";
    EXPECT_EQ(ERR_LENGTH_MISMATCH, read_together(sys(), mixed, 2, nullptr));
}

}  // namespace
}  // namespace ril
