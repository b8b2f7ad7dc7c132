// Framed matrices: d2m, f2m, shape and m2d, and the -dim reader they share.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kernel/matrices/matrix.h"
#include "kernel/namespace/frames.h"
#include "kernel/namespace/namespace.h"
#include "methods/transforms/conversion_words.h"
#include "methods/methods_modules.h"
#include "testing/field_host.h"
#include "testing/matrix_rows.h"

namespace ril {
namespace {

using floats = std::vector<float>;
using ints = std::vector<int32_t>;
using texts = std::vector<std::string>;

// Reads shapes from command lines, then packs fields into matrices, gives them new shapes and
// unpacks them again. A shape is the number of dimensions followed by that many sides, and its
// product must equal the number of elements, which keep their row-major order through each step.
// The reader is tested alone first, since packing and reshaping both take their shape from it. The
// remaining tests run whole commands and check codes, texts, members and single elements. Refusals
// are also checked for what they leave behind, which is nothing in most cases but part of a frame
// in the last test.
TEST(DimOption, ReadsTheLastDimWordAndRefusesBadShapes)
{
    struct dim_case {
        const char *line;
        int code;
        std::vector<int32_t> dims;
    };
    // In "-dim 2 2 3" the first 2 is the count and the sides are 2 and 3; "-dim 1 6" is one side
    // of 6.
    const dim_case cases[] = {
        {"d2m -d F -mout M -dim 2 2 3", 0, {2, 3}},
        {"d2m -DIM 1 6 -d F", 0, {6}},                      // the line is read lower-cased
        {"d2m -dim 1 6 -d F -dim 2 3 2", 0, {3, 2}},        // the last "-dim" counts
        {"d2m -dim 1 2147483647", 0, {2147483647}},
        {"d2m -d F -mout M", -3, {}},                       // no -dim
        {"d2m -dim", -3, {}},
        {"d2m -dim 0", -3, {}},
        {"d2m -dim -1 4", -3, {}},
        {"d2m -dim 2 -2 -3", -3, {}},                       // product 6, but negative sides
        {"d2m -dim 2 2", -3, {}},                           // a dimension missing
        {"d2m -dim 2 2 0", -3, {}},
        {"d2m -dim 2 2 x", -3, {}},
        {"d2m -dim 1 2.5", -3, {}},
        {"d2m -dim 2 65536 65536", -3, {}},                 // product beyond 32 bits
        {"d2m -dim 1 4294967302", -3, {}},                  // 2^32 + 6 does not wrap to 6
        {"-dim 1 6", -3, {}},                               // the command word is not read
    };
    for (const dim_case &c : cases) {
        // The 99 serves both outcomes: a good line must replace it rather than add to it, and a
        // refused line must leave it as it was.
        std::vector<int32_t> dims{99};
        EXPECT_EQ(c.code, read_dim_option(c.line, dims)) << c.line;
        if (c.code == 0)
            EXPECT_EQ(c.dims, dims) << c.line;
        else
            EXPECT_EQ((std::vector<int32_t>{99}), dims) << c.line;
    }
}

TEST(DimOption, LooksAtTheFirst499WordsOnly)
{
    std::string line = "d2m";
    // The command and 495 fillers make 496 words, so "-dim", "1" and "4" are words 497 to 499. One
    // more filler pushes the "4" to word 500, where it is not seen, and the shape then lacks its
    // side.
    for (int i = 0; i < 495; i++)
        line += " w";
    std::vector<int32_t> dims;
    EXPECT_EQ(0, read_dim_option((line + " -dim 1 4").c_str(), dims));  // "4" is word 499
    EXPECT_EQ(-3, read_dim_option((line + " w -dim 1 4").c_str(), dims));
}

class FramedMatrices : public FieldHost {
protected:
    FramedMatrices() : FieldHost(method_commands, 0) {}

    const matrix_record *matrix(const char *path) { return matrix_record_at(sys(), path); }
    // Gives -1 for a path without an entry, so a comparison fails plainly instead of following a
    // null pointer.
    int usage_of(const char *path)
    {
        name_entry *e = find(path);
        return e ? e->usage : -1;
    }
    // The six-record frame F: a = 1 .. 6 (float), b = 10 .. 60 (int).
    void six_records()
    {
        add_floats("F", "a", {1, 2, 3, 4, 5, 6});
        add_ints("F", "b", {10, 20, 30, 40, 50, 60});
    }
};

TEST_F(FramedMatrices, D2mShapeM2dKeepRowMajorOrderAndValueTypes)
{
    six_records();
    ASSERT_EQ(0, run("d2m -d F -mout M -dim 2 2 3"));
    EXPECT_EQ(USAGE_VDATA, usage_of("M"));
    EXPECT_EQ((texts{"a", "b"}), members_of("M"));
    const matrix_record *a = matrix("M.a");
    ASSERT_NE(nullptr, a);
    EXPECT_EQ(MATRIX_FLOAT, a->value_type);
    EXPECT_EQ((matrix_rows{{1, 2, 3}, {4, 5, 6}}), rows_of(a));
    // In a 2 by 3 matrix the element at row 1, column 0 has offset 1 * 3 + 0 = 3, which is the
    // fourth record: 4 in a and 40 in b.
    const int32_t one_zero[] = {1, 0};
    EXPECT_EQ(4.0f, *static_cast<float *>(matrix_element(a, one_zero)));
    const matrix_record *b = matrix("M.b");
    ASSERT_NE(nullptr, b);
    EXPECT_EQ(MATRIX_INT, b->value_type);
    EXPECT_EQ(40, *static_cast<int32_t *>(matrix_element(b, one_zero)));

    ASSERT_EQ(0, run("shape -m M -mout S -dim 3 1 3 2"));
    const matrix_record *s = matrix("S.a");
    ASSERT_NE(nullptr, s);
    ASSERT_EQ(3, s->ndims);
    // In the 1 by 3 by 2 shape this is offset (0 * 3 + 2) * 2 + 1 = 5, the last of the six.
    const int32_t last[] = {0, 2, 1};
    EXPECT_EQ(6.0f, *static_cast<float *>(matrix_element(s, last)));
    // Offset (0 * 3 + 1) * 2 + 0 = 2, the third record, so 30 in the int matrix.
    const int32_t middle[] = {0, 1, 0};
    EXPECT_EQ(30, *static_cast<int32_t *>(matrix_element(matrix("S.b"), middle)));

    // Unpacking restores the value types as well as the order, and the result is an ordinary data
    // frame again, unlike the frame of matrices.
    ASSERT_EQ(0, run("m2d -dout G -m S"));
    EXPECT_EQ((floats{1, 2, 3, 4, 5, 6}), floats_at("G.a"));
    EXPECT_EQ((ints{10, 20, 30, 40, 50, 60}), ints_at("G.b"));
    EXPECT_EQ(USAGE_DATA, usage_of("G"));
}

TEST_F(FramedMatrices, FlatMatricesOfTheMatrixWordsReshapeAndUnpackRowMajor)
{
    // The records of X are (1, 2, 3) and (4, 5, 6). Reading the stored columns straight through
    // would give 1, 4, 2, 5, 3, 6, so the values tell the two orders apart.
    add_floats("X", "p", {1, 4});
    add_floats("X", "q", {2, 5});
    add_floats("X", "r", {3, 6});
    // data2mat stores column by column; elements still read row by row.
    ASSERT_EQ(0, KernelHost::run("data2mat -d X -mout FM.x").result);
    ASSERT_EQ(0, run("shape -m FM -mout S -dim 1 6"));
    const matrix_record *s = matrix("S.x");
    ASSERT_NE(nullptr, s);
    ASSERT_EQ(1, s->ndims);
    for (int32_t c = 0; c < 6; c++) {
        const int32_t at[] = {c};
        EXPECT_EQ(static_cast<float>(c + 1), *static_cast<float *>(matrix_element(s, at)));
    }
    // Unpacked directly, without the reshape in between, the matrix must give the same order as
    // the reshaped one below.
    ASSERT_EQ(0, run("m2d -dout G -m FM"));
    EXPECT_EQ((floats{1, 2, 3, 4, 5, 6}), floats_at("G.x"));
    ASSERT_EQ(0, run("m2d -dout H -m S"));
    EXPECT_EQ((floats{1, 2, 3, 4, 5, 6}), floats_at("H.x"));
}

TEST_F(FramedMatrices, D2mRefusalsSayWhyAndPlainLookupsMakeNothing)
{
    struct refusal {
        const char *line;
        int code;
        const char *said;  // "" for nothing printed
    };
    six_records();
    // Fields of unequal length, linked into one frame.
    add_floats("", "three", {1, 2, 3});
    add_floats("", "two", {1, 2});
    ASSERT_EQ(0, create_data_frame(sys(), "U"));
    ASSERT_EQ(0, link_member(sys(), "U", "three"));
    ASSERT_EQ(0, link_member(sys(), "U", "two"));
    add_strings("T", "s", {"x", "y", "z", "u", "v", "w"});
    add_floats("", "plain", {1, 2, 3, 4, 5, 6});
    ASSERT_EQ(0, create_data_frame(sys(), "E"));
    // A bad or missing shape is refused silently with -3, while a valid shape that does not fit
    // prints a text with the same code: 2 * 2 = 4 elements against six records.
    const refusal cases[] = {
        {"d2m -d U -mout M -dim 1 3", -303, "Field lenghts are different. "},
        {"d2m -d T -mout M -dim 2 2 3", -209, "Field types must be int or float. "},
        {"d2m -d F -mout M -dim 2 2 2", -3, "Dimensions do not match. "},
        {"d2m -d F -mout M", -3, ""},
        {"d2m -d F -mout M -dim 2 -2 -3", -3, ""},
        {"d2m -d plain -mout M -dim 1 6", -118, ""},
        {"d2m -d none -mout M -dim 1 6", -104, ""},
        {"d2m -d E -mout M -dim 1 6", -210, ""},
        {"d2m -d F", -3, ""},
    };
    for (const refusal &c : cases) {
        clear_printed();
        EXPECT_EQ(c.code, run(c.line)) << c.line;
        EXPECT_EQ(c.said, printed_text()) << c.line;
        // Nothing may be made under the output name, whether the line fails on its shape, on the
        // input path or on the fields.
        EXPECT_FALSE(exists("M")) << c.line;
    }
}

TEST_F(FramedMatrices, F2mMakesOneDimensionalMatrices)
{
    add_ints("F", "a", {7, 8, 9});
    add_strings("F", "s", {"x", "y", "z"});
    // The matrix takes the field's name inside the output frame, and its one side is the number of
    // records.
    ASSERT_EQ(0, run("f2m -f F.a -mout M"));
    const matrix_record *m = matrix("M.a");
    ASSERT_NE(nullptr, m);
    EXPECT_EQ(1, m->ndims);
    EXPECT_EQ(3, m->dims[0]);
    EXPECT_EQ(MATRIX_INT, m->value_type);
    EXPECT_EQ(USAGE_VDATA, find("M")->usage);
    clear_printed();
    // M exists from the line before, so the refusal comes from the string type and not from the
    // output.
    EXPECT_EQ(-450, run("f2m -f F.s -mout M"));
    EXPECT_EQ("Field must be integer or float. ", printed_text());
    EXPECT_EQ(-104, run("f2m -f F.none -mout M"));
    EXPECT_EQ(-3, run("f2m -f F.a"));
}

TEST_F(FramedMatrices, ShapeAndM2dRefuseFramesOfOtherMembers)
{
    six_records();
    ASSERT_EQ(0, run("d2m -d F -mout M -dim 2 2 3"));
    clear_printed();
    // The three sides 2, 3 and 3 ask for 18 elements where each matrix has 6.
    EXPECT_EQ(-3, run("shape -m M -mout S -dim 3 2 3 3"));
    EXPECT_EQ("Matrix dimensions do not match. ", printed_text());
    EXPECT_EQ(-3, run("shape -m M -mout S"));
    // A field, or a frame with a field among its matrices.
    clear_printed();
    // A path that leads to a field instead of a frame is refused without a text; a frame with a
    // wrong member gives the same code but says why.
    EXPECT_EQ(-209, run("shape -m F.a -mout S -dim 1 6"));
    EXPECT_EQ(-209, run("m2d -dout S -m F.a"));
    EXPECT_EQ("", printed_text());
    EXPECT_FALSE(exists("S"));
    add_floats("", "z", {1, 2, 3, 4, 5, 6});
    // The field has six values like the matrices beside it, so its kind alone is the reason for
    // the refusal.
    ASSERT_EQ(0, link_member(sys(), "M", "z"));
    EXPECT_EQ(-209, run("shape -m M -mout S -dim 1 6"));
    EXPECT_EQ(-209, run("m2d -dout S -m M"));
    EXPECT_EQ((texts{"Frame contains nonmatrix fields. ", "Frame contains nonmatrix fields "}), printed());
    // The good matrices a and b stand before z in the frame, yet no output exists, so a stray
    // field is found before anything is made.
    EXPECT_FALSE(exists("S"));
}

TEST_F(FramedMatrices, M2dStopsAtAMemberOfAnotherElementCount)
{
    // Members p and q have different shapes but six elements each; r has two.
    ASSERT_EQ(0, put_matrix_rows(sys(), "M.p", {{1, 2, 3}, {4, 5, 6}}));
    ASSERT_EQ(0, put_matrix_rows(sys(), "M.q", {{1, 2}, {3, 4}, {5, 6}}));
    ASSERT_EQ(0, put_matrix_rows(sys(), "M.r", {{1, 2}}));
    EXPECT_EQ(-203, run("m2d -dout G -m M"));
    // The members are written one after another and are not taken back on failure, so p and q stay
    // in G when r is refused. A caller that gets -203 may find a partly filled frame.
    EXPECT_EQ((texts{"p", "q"}), members_of("G"));
    // The element count decides whether a member fits, not its shape: 3 by 2 unpacks beside 2 by
    // 3.
    EXPECT_EQ((floats{1, 2, 3, 4, 5, 6}), floats_at("G.q"));
}

}  // namespace
}  // namespace ril
