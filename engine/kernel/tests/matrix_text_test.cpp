// Matrix records outside the name space: storage layouts and their
// conversions, the matrix file text, and the list of the "matrix" command.
#include <gtest/gtest.h>

#include <locale.h>
#include <math.h>
#include <stdio.h>

#include <string>
#include <vector>

#include "kernel/matrices/matrix.h"
#include "kernel/matrices/matrix_text.h"
#include "kernel/platform/error_detail.h"

namespace ril {
namespace {

// Frees its record at the end of the scope, also when a failed ASSERT leaves the test early. Many
// tests let it end with a null record, after a refused read or conversion. Do not copy one: both
// copies would free the same record.
struct matrix_owner {
    matrix_record *m = nullptr;
    ~matrix_owner() { free_matrix_record(m); }
};

// Builds a nested matrix whose values follow from the flat position n: n * 7 - 20 for ints, n *
// 0.25 - 3 for floats. The caller owns the result, usually through a matrix_owner.
matrix_record *nested_matrix(int value_type, std::vector<int32_t> dims)
{
    // Zeroing matters: layout is not set below, and the tests use the record as a nested one.
    matrix_record *m = static_cast<matrix_record *>(calloc(1, sizeof(matrix_record)));
    m->value_type = value_type;
    m->ndims = static_cast<int32_t>(dims.size());
    m->dims = static_cast<int32_t *>(malloc(sizeof(int32_t) * dims.size()));
    memcpy(m->dims, dims.data(), sizeof(int32_t) * dims.size());
    EXPECT_EQ(0, alloc_matrix_values(value_type, m->dims, m->ndims, &m->values));
    // The loop body runs once before the index is advanced, so a matrix without values must not
    // enter it.
    if (matrix_value_count(m) > 0) {
        std::vector<int32_t> index(dims.size(), 0);
        int n = 0;
        do {
            void *at = matrix_element(m, index.data());
            // Quarter steps are exact in binary, so floats can be compared with == and have short
            // texts such as -2.75.
            if (value_type == MATRIX_INT)
                *static_cast<int32_t *>(at) = n * 7 - 20;
            else
                *static_cast<float *>(at) = static_cast<float>(n) * 0.25f - 3.0f;
            n++;
        } while (next_matrix_index(index.data(), m->dims, m->ndims));
    }
    return m;
}

// Returns the file text that write_matrix_text makes, collected in memory rather than in a file.
std::string written_text(const matrix_record *m, const char *name = "m")
{
    char *buffer = nullptr;
    size_t size = 0;
    FILE *out = open_memstream(&buffer, &size);
    EXPECT_EQ(0, write_matrix_text(out, name, m));
    // The stream sets buffer and size on a flush or close, so they may be read only after this.
    fclose(out);
    std::string text(buffer, size);
    // open_memstream allocates the buffer with malloc and leaves it to the caller to free.
    free(buffer);
    return text;
}

// Compares type, shape and values by index rather than by memory order, so the two records may
// have different layouts. A failed ASSERT leaves only this helper; the calling test goes on.
void expect_same_matrix(const matrix_record *a, const matrix_record *b)
{
    ASSERT_EQ(a->value_type, b->value_type);
    ASSERT_EQ(a->ndims, b->ndims);
    for (int k = 0; k < a->ndims; k++)
        ASSERT_EQ(a->dims[k], b->dims[k]);
    // Without values there is no valid index to start from.
    if (matrix_value_count(a) == 0)
        return;
    std::vector<int32_t> index(a->ndims, 0);
    // Compares the four bytes of each value, which tells -0.0 from 0.0 and would accept equal
    // NaNs, where == does neither.
    do
        ASSERT_EQ(0, memcmp(matrix_element(a, index.data()), matrix_element(b, index.data()), 4));
    while (next_matrix_index(index.data(), a->dims, a->ndims));
}

TEST(MatrixRecord, NestedStorageIsRowsOfPointers)
{
    matrix_owner m{nested_matrix(MATRIX_FLOAT, {2, 3})};
    float **rows = static_cast<float **>(m.m->values);
    // Position 0 is -3.0, position 1 is -2.75, and the second row begins at position 3: 3 * 0.25 -
    // 3 = -2.25.
    EXPECT_EQ(-3.0f, rows[0][0]);
    EXPECT_EQ(-2.75f, rows[0][1]);
    EXPECT_EQ(-2.25f, rows[1][0]);
    const int32_t index[2] = {1, 2};
    // Comparing addresses shows that matrix_element points into the stored row, so writing through
    // it changes the matrix.
    EXPECT_EQ(&rows[1][2], matrix_element(m.m, index));
    void *values;
    // 3 is neither of the two value types. The output pointer is not read after the refusal.
    EXPECT_EQ(-120, alloc_matrix_values(3, m.m->dims, 2, &values));
}

TEST(MatrixRecord, LayoutConversions)
{
    matrix_owner nested{nested_matrix(MATRIX_FLOAT, {2, 3})};
    matrix_owner flat, back;
    // The conversion makes a record of its own and leaves the source as it was: both are compared
    // below and each is freed by its own owner.
    ASSERT_EQ(0, matrix_to_flat(nested.m, &flat.m));
    EXPECT_EQ(MATRIX_FLAT, flat.m->layout);
    const float *block = static_cast<const float *>(flat.m->values);
    float **rows = static_cast<float **>(nested.m->values);
    // A flat block holds column after column. With 2 rows, row 1 of column 2 lies at 2 * 2 + 1 =
    // 5.
    for (int r = 0; r < 2; r++)
        for (int c = 0; c < 3; c++)
            EXPECT_EQ(rows[r][c], block[c * 2 + r]) << "column order";
    expect_same_matrix(nested.m, flat.m);
    ASSERT_EQ(0, matrix_to_nested(flat.m, &back.m));
    EXPECT_EQ(MATRIX_NESTED, back.m->layout);
    expect_same_matrix(nested.m, back.m);

    matrix_owner ints{nested_matrix(MATRIX_INT, {2, 2})}, cube{nested_matrix(MATRIX_FLOAT, {2, 2, 2})};
    matrix_owner refused;
    // The flat layout takes float matrices of two dimensions, so an int matrix and a
    // three-dimensional one are both refused, and the output stays null.
    EXPECT_EQ(-209, matrix_to_flat(ints.m, &refused.m));
    EXPECT_EQ(-209, matrix_to_flat(cube.m, &refused.m));
    EXPECT_EQ(nullptr, refused.m);
    matrix_owner cube_copy;
    // A matrix that is nested already is copied rather than returned itself; otherwise the two
    // owners would free one record twice.
    ASSERT_EQ(0, matrix_to_nested(cube.m, &cube_copy.m));
    expect_same_matrix(cube.m, cube_copy.m);
}

TEST(MatrixFile, WritesTheFileLayout)
{
    matrix_owner floats{nested_matrix(MATRIX_FLOAT, {2, 3})};
    // Every value has a blank before it, each row ends its line, and whole floats keep a ".0". The
    // name is written as given, with its slash.
    EXPECT_EQ("ril_matrix\nname: dir/m\ntype: 2\nndims: 2\ndimensions: 2 3\n"
              " -3.0 -2.75 -2.5\n -2.25 -2.0 -1.75\n",
              written_text(floats.m, "dir/m"));
    matrix_owner ints{nested_matrix(MATRIX_INT, {4})};
    // Ints have no decimal part, and a matrix of one dimension is written as a single row.
    EXPECT_EQ("ril_matrix\nname: m\ntype: 1\nndims: 1\ndimensions: 4\n -20 -13 -6 1\n",
              written_text(ints.m));
    matrix_owner flat;
    ASSERT_EQ(0, matrix_to_flat(floats.m, &flat.m));
    // The flat matrix is stored by columns but must be written row by row, so this fails if the
    // writer follows memory order.
    EXPECT_EQ(written_text(floats.m), written_text(flat.m)) << "both layouts write alike";
    matrix_owner empty{nested_matrix(MATRIX_FLOAT, {3, 0})};
    // Three rows of no columns leave three empty lines after the dimensions line.
    EXPECT_EQ("ril_matrix\nname: m\ntype: 2\nndims: 2\ndimensions: 3 0\n\n\n\n", written_text(empty.m));
}

TEST(MatrixFile, RoundTrips)
{
    // Besides full matrices of one to three dimensions, these place the zero first, last and in
    // the middle, because each leaves a different number of empty rows to write and read.
    const struct {
        int type;
        std::vector<int32_t> dims;
    } cases[] = {
        {MATRIX_INT, {3, 4}}, {MATRIX_FLOAT, {2, 3, 4}}, {MATRIX_FLOAT, {5}},
        {MATRIX_INT, {1}},    {MATRIX_FLOAT, {3, 0}},    {MATRIX_FLOAT, {0, 2}},
        {MATRIX_INT, {0}},    {MATRIX_FLOAT, {2, 0, 3}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.dims));
        matrix_owner original{nested_matrix(c.type, c.dims)};
        std::string text = written_text(original.m);
        matrix_owner read;
        // The reader gets a pointer and a length.
        ASSERT_EQ(0, read_matrix_text(text.data(), text.size(), &read.m));
        EXPECT_EQ(MATRIX_NESTED, read.m->layout);
        expect_same_matrix(original.m, read.m);
    }
}

// Floats are written as the shortest text that reads back as the same
// float: six decimals would turn small values (a transform's output divided
// by its cells) into zeros.
TEST(MatrixFile, FloatsComeBackBitForBit)
{
    // Each text starts with the blank that the writer puts before a value, so the texts joined
    // together form the whole row. 1.0e-45f stands for the smallest float above zero, and -0.0
    // must keep its sign.
    const struct {
        float value;
        const char *text;
    } cases[] = {
        {1.23456791e-07f, " 1.2345679e-07"}, {0.000416123f, " 0.000416123"},
        {123456.789f, " 123456.79"},         {3.14159274f, " 3.1415927"},
        {-2.0f, " -2.0"},                    {1.0e-45f, " 1e-45"},
        {3.40282347e+38f, " 3.4028235e+38"}, {-0.0f, " -0.0"},
    };
    // One row with a column for each case, so all values land on one line of the file.
    matrix_owner m{nested_matrix(MATRIX_FLOAT, {1, static_cast<int32_t>(std::size(cases))})};
    float *row = static_cast<float **>(m.m->values)[0];
    std::string values;
    for (size_t k = 0; k < std::size(cases); k++) {
        row[k] = cases[k].value;
        values += cases[k].text;
    }
    const std::string text = written_text(m.m);
    EXPECT_NE(std::string::npos, text.find(values + "\n")) << text;
    matrix_owner read;
    ASSERT_EQ(0, read_matrix_text(text.data(), text.size(), &read.m));
    // The comparison goes by bytes, so a lost sign of zero or a wrong last bit fails here.
    expect_same_matrix(m.m, read.m);
}

TEST(MatrixFile, RefusesBadFiles)
{
    const std::string head = "ril_matrix\nname: m\ntype: 2\n";
    // Some dimensions are refused for the work they would cause. 100000 x 100000 values cannot fit
    // in a few bytes of text, and 100000 x 100000 x 0 holds no values yet asks for ten billion
    // rows. 4294967297 is 2^32 + 1, which cut to 32 bits would pass as 1 and match the one value
    // given.
    const struct {
        const char *what;
        std::string text;
        // An unknown value type has a code of its own, -2; the other refusals here give -1.
        int rc;
    } cases[] = {
        {"wrong first line", "ril_matrix2\nname: m\ntype: 2\nndims: 1\ndimensions: 1\n 1\n", -1},
        {"empty file", "", -1},
        {"no name line", "ril_matrix\ntype: 2\nndims: 1\ndimensions: 1\n 1\n", -1},
        {"name without blank", "ril_matrix\nname:m\ntype: 2\nndims: 1\ndimensions: 1\n 1\n", -1},
        {"ndims 0", head + "ndims: 0\ndimensions:\n", -1},
        {"ndims 33", head + "ndims: 33\ndimensions: 1\n", -1},
        {"negative dimension", head + "ndims: 2\ndimensions: 2 -1\n", -1},
        {"dimension beyond int32", head + "ndims: 1\ndimensions: 4294967297\n 1\n", -1},
        {"no dimensions word", head + "ndims: 1\ndims: 1\n 1\n", -1},
        {"missing dimension", head + "ndims: 2\ndimensions: 1", -1},
        {"values beyond the file", head + "ndims: 2\ndimensions: 100000 100000\n 1 2\n", -1},
        {"rows beyond the file", head + "ndims: 3\ndimensions: 100000 100000 0\n", -1},
        {"short file", head + "ndims: 2\ndimensions: 2 2\n 1.0 2.0\n 3.0\n", -1},
        {"unreadable value", head + "ndims: 1\ndimensions: 3\n 1.0 x 2.0\n", -1},
        {"float in an int file", "ril_matrix\nname: m\ntype: 1\nndims: 1\ndimensions: 2\n 1.5 2\n", -1},
        {"unknown value type", "ril_matrix\nname: m\ntype: 3\nndims: 1\ndimensions: 1\n 1\n", -2},
    };
    for (const auto &c : cases) {
        matrix_owner m;
        // The problem text is an optional argument, left out here; the tests below check its
        // wording.
        EXPECT_EQ(c.rc, read_matrix_text(c.text.data(), c.text.size(), &m.m)) << c.what;
        // No refusal may hand out a half-read matrix, since the owner would then hold a record the
        // reader had given up.
        EXPECT_EQ(nullptr, m.m) << c.what;
    }
}

// A value is a whole word of the file's type: "4x" once read as 4, 1e39 as
// inf and 3000000000 as the nearest int. The refusal names the value; inf,
// -inf and nan, as savem writes them, read back.
TEST(MatrixFile, ValuesAreWholeNumbersOfTheirType)
{
    const std::string floats = "ril_matrix\nname: m\ntype: 2\nndims: 1\ndimensions: 3\n";
    const std::string ints = "ril_matrix\nname: m\ntype: 1\nndims: 1\ndimensions: 3\n";
    const struct {
        std::string text;
        int rc;
        const char *problem;
    } cases[] = {
        {floats + " 1 4x 2\n", -1, "line 6 holds 4x as value 2 of row 1 of 1, which is no number"},
        {floats + " 1 2 4x\n", -1, "line 6 holds 4x as value 3 of row 1 of 1, which is no number"},
        {floats + " 1e39 2 3\n", -1, "line 6 holds 1e39 as value 1 of row 1 of 1, which is beyond the float range"},
        {floats + " 1 -1e39 3\n", -1, "line 6 holds -1e39 as value 2 of row 1 of 1, which is beyond the float range"},
        {ints + " 1 3000000000 2\n", -1,
         "line 6 holds 3000000000 as value 2 of row 1 of 1, which does not fit 32 bits"},
        {ints + " 1 2 1.5\n", -1, "line 6 holds 1.5 as value 3 of row 1 of 1, which is no whole number"},
        // The line and the row of a value further down a file.
        {"ril_matrix\nname: m\ntype: 1\nndims: 2\ndimensions: 3 2\n 1 2\n\n 3 4\n 5 abc\n", -1,
         "line 9 holds abc as value 2 of row 3 of 3, which is no whole number"},
        {"ril_matrix\nname: m\ntype: 3\nndims: 1\ndimensions: 1\n 1\n", -2,
         "line 3, \"type: 3\", gives the value type 3, neither 1 (int) nor 2 (float)"},
        {floats + " 1 2\n", -1, "line 6 holds 2 of the 3 values of row 1 of 1: 1 value is missing"},
        {floats + " inf -inf nan\n", 0, ""},
        {floats + " 1e-50 -1e-50 1e-45\n", 0, ""},
        {ints + " -2147483648 2147483647 +5\n", 0, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        matrix_owner m;
        // A text set beforehand shows that a successful read does not touch the problem.
        std::string problem = "unchanged";
        EXPECT_EQ(c.rc, read_matrix_text(c.text.data(), c.text.size(), &m.m, &problem));
        EXPECT_EQ(c.rc == 0 ? "unchanged" : c.problem, problem);
    }
    matrix_owner special;
    const std::string text = floats + " inf -inf nan\n";
    ASSERT_EQ(0, read_matrix_text(text.data(), text.size(), &special.m));
    const float *values = static_cast<const float *>(special.m->values);  // one dimension: the values themselves
    EXPECT_EQ(INFINITY, values[0]);
    EXPECT_EQ(-INFINITY, values[1]);
    EXPECT_TRUE(std::isnan(values[2]));
    // The row with its blanks and line end is 4 + 5 + 4 + 1 = 14 characters, so the last 14 of the
    // text are compared.
    EXPECT_EQ(" inf -inf nan\n", written_text(special.m).substr(written_text(special.m).size() - 14));
}

// Each row is one line, as savem writes it: a row of a value too many was
// read into the next one, and a file cut inside its last value loaded the
// cut value. The refusal names the line and what is missing or extra.
TEST(MatrixFile, EveryRowIsOneLine)
{
    const std::string head = "ril_matrix\nname: m\ntype: 2\nndims: 2\ndimensions: 2 2\n";
    // A last line without its line end is refused even when it holds enough values, as "3.0 3" may
    // be the start of "3.0 30.0". Blank lines between rows are skipped. Where several rows are
    // wrong, the first is reported: " 1.0" is one value short before the next line is looked at.
    const struct {
        std::string values;
        const char *problem;  // "" for a file that loads
    } cases[] = {
        {" 1.0 2.0\n 3.0 30.0\n", ""},
        {"\n 1.0 2.0\n\n 3.0 30.0\n\n", ""},
        {" 1.0 2.0\n 3.0 3", "it ends inside line 7, row 2 of 2: no line end after its last value, which may be cut "
                            "(end the line if it is whole)"},
        {" 1.0 2.0\n 3.0", "it ends inside line 7, row 2 of 2: no line end after its last value, which may be cut "
                          "(end the line if it is whole)"},
        {" 1.0 2.0 5.0\n 3.0 30.0\n", "line 6 holds 3 values, 1 more than the 2 of row 1 of 2"},
        {" 1.0 2.0\n 3.0 30.0 4 5\n", "line 7 holds 4 values, 2 more than the 2 of row 2 of 2"},
        {" 1.0 2.0\n 3.0\n", "line 7 holds 1 of the 2 values of row 2 of 2: 1 value is missing"},
        {" 1.0\n 2.0 3.0\n 30.0\n", "line 6 holds 1 of the 2 values of row 1 of 2: 1 value is missing"},
        {" 1.0 2.0\n\n\n", "it ends after line 8, after 1 of the 2 rows its header gives"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.values);
        const std::string text = head + c.values;
        matrix_owner m;
        std::string problem;
        // A case with a problem text expects a refusal, one with an empty text expects to load.
        // The problem starts empty, so the comparison below serves both.
        EXPECT_EQ(*c.problem ? -1 : 0, read_matrix_text(text.data(), text.size(), &m.m, &problem));
        EXPECT_EQ(c.problem, problem);
    }
    // Two values would fit the first dimension alone, yet the surplus numbers on the dimensions
    // line are refused, not ignored.
    const std::string beside = "ril_matrix\nname: m\ntype: 1\nndims: 1\ndimensions: 2 7 8\n 1 2\n";
    matrix_owner m;
    std::string problem;
    EXPECT_EQ(-1, read_matrix_text(beside.data(), beside.size(), &m.m, &problem));
    EXPECT_EQ("line 5, \"dimensions: 2 7 8\", gives 3 dimensions, 2 more than the 1 its ndims: line gives", problem);
}

// Accepts the three ways a refusal can say where it stopped. Searching backwards from position 0
// can match only at the start, so a "line" further inside the text does not count.
bool names_a_line(const std::string &problem)
{
    return problem.rfind("line ", 0) == 0 || problem.rfind("it ends ", 0) == 0 || problem == "it is empty";
}

// The header is read a line at a time: a dimensions line one number short
// took the first value as its last dimension and loaded the values
// shifted, and where that failed the refusal blamed the line after it.
TEST(MatrixFile, DimensionsLineHoldsJustTheNdimsLinesCount)
{
    const std::string head = "ril_matrix\nname: m\ntype: 2\n";
    const struct {
        std::string text;
        const char *problem;  // "" for a file that loads
        std::vector<int32_t> dims;
    } cases[] = {
        {head + "ndims: 3\ndimensions: 2 2\n 1\n 3\n 4\n 5\n 6\n",
         "line 5, \"dimensions: 2 2\", gives 2 dimensions, 1 fewer than the 3 its ndims: line gives", {}},
        {head + "ndims: 2\ndimensions: 2\n 2\n 3 4\n 5 6\n",
         "line 5, \"dimensions: 2\", gives 1 dimension, 1 fewer than the 2 its ndims: line gives", {}},
        {head + "ndims: 3\ndimensions: 2 2\n 2 3 4\n 5 6\n",
         "line 5, \"dimensions: 2 2\", gives 2 dimensions, 1 fewer than the 3 its ndims: line gives", {}},
        {head + "ndims: 2\ndimensions: 2 3 1\n 1 2 3\n 4 5 6\n",
         "line 5, \"dimensions: 2 3 1\", gives 3 dimensions, 1 more than the 2 its ndims: line gives", {}},
        {head + "ndims: 2\ndimensions: 2 3",
         "it ends inside line 5, its dimensions line: no line end after its last dimension, which may be cut (end "
         "the line if it is whole)",
         {}},
        // Blank lines before the dimensions line are skipped, and counted.
        {head + "ndims: 2\n\n \ndimensions: 1 2\n 1 2\n", "", {1, 2}},
        {head + "ndims: 2\n\ndimensions: 1 2\n 1 x\n", "line 7 holds x as value 2 of row 1 of 1, which is no number",
         {}},
        // The dimensions may follow "dimensions:" without a blank, after a "+".
        {head + "ndims: 2\ndimensions:2\t+3\r\n 1 2 3\n 4 5 6\n", "", {2, 3}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        matrix_owner m;
        std::string problem;
        // ASSERT rather than EXPECT: after a wrong result, the checks below would judge a matrix
        // that is not the expected one.
        ASSERT_EQ(*c.problem ? -1 : 0, read_matrix_text(c.text.data(), c.text.size(), &m.m, &problem));
        EXPECT_EQ(c.problem, problem);
        // A refused case has no matrix whose dimensions could be compared.
        if (!m.m)
            continue;
        EXPECT_EQ(c.dims, std::vector<int32_t>(m.m->dims, m.m->dims + m.m->ndims));
    }
}

// A damaged header's refusal names its line and what is wrong with it.
TEST(MatrixFile, DamagedHeaderRefusalsNameTheLine)
{
    // Completes a file whose first or second line is the damaged one, whereas head below supplies
    // three sound lines for damage further down.
    const std::string rest = "type: 2\nndims: 1\ndimensions: 1\n 1\n";
    const std::string head = "ril_matrix\nname: m\ntype: 2\n";
    const struct {
        std::string text;
        int rc;
        const char *problem;
    } cases[] = {
        {"", -1, "it is empty"},
        {"ril_matrix \nname: m\n" + rest, -1,
         "line 1, \"ril_matrix \", holds more than ril_matrix, which the first line of a matrix file holds alone"},
        {"ril_data\nname: m\n" + rest, -1, "line 1, \"ril_data\", is not ril_matrix: no matrix file"},
        {"ril_matrix\n" + rest, -1, "line 2, \"type: 2\", is no name: line (such as name: m), which follows line 1"},
        {"ril_matrix\nname:m\n" + rest, -1,
         "line 2, \"name:m\", is no name: line (such as name: m), which follows line 1"},
        {"ril_matrix\nname: m\nndims: 1\ndimensions: 1\n 1\n", -1,
         "line 3, \"ndims: 1\", is no type: line (such as type: 2), which follows line 2"},
        {head + "dimensions: 1\n 1\n", -1,
         "line 4, \"dimensions: 1\", is no ndims: line (such as ndims: 2), which follows line 3"},
        {head + "ndims: 0\ndimensions:\n", -1, "line 4, \"ndims: 0\", gives no dimension count from 1 to 32"},
        {head + "ndims: 99\ndimensions: 1\n 1\n", -1, "line 4, \"ndims: 99\", gives no dimension count from 1 to 32"},
        {head + "ndims: 2\ndimensions: 2 -2\n", -1,
         "line 5, \"dimensions: 2 -2\", gives -2 as dimension 2, and a dimension is a whole number from 0 to "
         "2147483647"},
        {head + "ndims: 1\ndimensions: 4294967297\n 1\n", -1,
         "line 5, \"dimensions: 4294967297\", gives 4294967297 as dimension 1, and a dimension is a whole number "
         "from 0 to 2147483647"},
        {head + "ndims: 2\ndimensions: 2 +-0\n", -1,
         "line 5, \"dimensions: 2 +-0\", gives +-0 as dimension 2, and a dimension is a whole number from 0 to "
         "2147483647"},
        {head + "ndims: 1\ndims: 1\n 1\n", -1,
         "line 5, \"dims: 1\", is no dimensions: line (such as dimensions: 2 3), which follows the ndims: line"},
        {head, -1, "it ends after line 3, before its ndims: line"},
        {head + "ndims: 1\n\n", -1, "it ends after line 5, before its dimensions: line"},
        {head + "ndims: 2\ndimensions: 100000 100000\n 1 2\n", -1,
         "line 5 gives more values than the 5 bytes after it can hold"},
        {"ril_matrix\nname: m\ntype: 0\nndims: 1\ndimensions: 1\n 1\n", -2,
         "line 3, \"type: 0\", gives the value type 0, neither 1 (int) nor 2 (float)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        matrix_owner m;
        std::string problem;
        // The code and the text are checked together, as only the type case gives -2.
        EXPECT_EQ(c.rc, read_matrix_text(c.text.data(), c.text.size(), &m.m, &problem));
        EXPECT_EQ(c.problem, problem);
    }
}

// Every byte cut of a file is refused, its refusal naming the line the
// file ends in or after, or the line it finds wrong.
TEST(MatrixFile, EveryCutIsRefusedNamingTheLine)
{
    // The 12 rows are there for the cut after "dimensions: 1": that is a valid number, and only
    // the missing line end shows that it is not whole.
    const struct {
        int type;
        std::vector<int32_t> dims;
    } shapes[] = {
        {MATRIX_INT, {2, 3}}, {MATRIX_FLOAT, {2, 2, 2}}, {MATRIX_FLOAT, {4}},
        {MATRIX_INT, {1, 1}}, {MATRIX_FLOAT, {12, 3}},
    };
    for (const auto &shape : shapes) {
        matrix_owner original{nested_matrix(shape.type, shape.dims)};
        const std::string text = written_text(original.m, "dir/m");
        // Cut 0 is the empty file. The full length is left out because the whole text is valid, so
        // the longest cut lacks just the last line end.
        for (size_t cut = 0; cut < text.size(); cut++) {
            SCOPED_TRACE(text.substr(0, cut));
            matrix_owner m;
            std::string problem;
            // The bytes after the cut are still in memory, so a reader that ignores the length
            // would load the matrix and fail this test. A cut inside the type line must also give
            // -1, not the -2 of an unknown type.
            EXPECT_EQ(-1, read_matrix_text(text.data(), cut, &m.m, &problem));
            EXPECT_TRUE(names_a_line(problem)) << problem;
        }
    }
}

TEST(MatrixFile, ReadsWhatScanfWouldRead)
{
    // CR LF line ends, a long name, "+" signs, exponents and blanks of any kind.
    std::string text = "ril_matrix\r\nname: " + std::string(3000, 'n') +
                       "\r\ntype: 2\r\nndims:  2\r\ndimensions:\t2 2\r\n +1.5 -2e1\r\n\t.25   3\r\n";
    matrix_owner m;
    // The carriage return before each line end has to count as a blank, in the header as well as
    // after the last value of a row.
    ASSERT_EQ(0, read_matrix_text(text.data(), text.size(), &m.m));
    float **rows = static_cast<float **>(m.m->values);
    EXPECT_EQ(1.5f, rows[0][0]);
    EXPECT_EQ(-20.0f, rows[0][1]);
    EXPECT_EQ(0.25f, rows[1][0]);
    EXPECT_EQ(3.0f, rows[1][1]);
}

TEST(MatrixList, ReadsRowsAndValues)
{
    // A list without semicolons makes one dimension, so "[1 2 3]" has the shape 3 and not 1 x 3,
    // while "[1;2;3]" is 3 x 1. Blanks and commas both separate values, alone or together, and
    // reading stops at the closing bracket.
    const struct {
        const char *text;
        std::vector<int32_t> dims;
        std::vector<float> values;  // in index order
    } cases[] = {
        {"[1, 2; 3, 4]", {2, 2}, {1, 2, 3, 4}},
        {"[1 2 3]", {3}, {1, 2, 3}},
        {"  [ -1.5 .5,2. ]", {3}, {-1.5f, 0.5f, 2}},
        {"[1;2;3]", {3, 1}, {1, 2, 3}},
        {"[1 ,2 ;3,\t4] what follows is not read", {2, 2}, {1, 2, 3, 4}},
        // Exponents, as floats are shown and substituted; below the range 0.
        {"[1e5 -1.2345679e-07; 2.5E+3 1e-50]", {2, 2}, {1e5f, -1.2345679e-07f, 2500, 0.0f}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        matrix_owner m;
        ASSERT_EQ(0, parse_matrix_list(c.text, &m.m));
        EXPECT_EQ(MATRIX_FLOAT, m.m->value_type);
        // The loops below index by this count, so a wrong one ends the test here.
        ASSERT_EQ(static_cast<int>(c.dims.size()), m.m->ndims);
        for (size_t k = 0; k < c.dims.size(); k++)
            EXPECT_EQ(c.dims[k], m.m->dims[k]);
        std::vector<int32_t> index(c.dims.size(), 0);
        size_t n = 0;
        // The index runs with the last dimension fastest, the order in which the list gives its
        // values. Every list here has at least one value, so the loop may start without a check.
        do
            EXPECT_EQ(c.values[n++], *static_cast<float *>(matrix_element(m.m, index.data())));
        while (next_matrix_index(index.data(), m.m->dims, m.m->ndims));
        // Fails when the matrix holds fewer values than the list gave.
        EXPECT_EQ(c.values.size(), n);
    }
}

// Each refusal names what is wrong, the value when a value is.
TEST(MatrixList, RefusesBadListsSayingWhy)
{
    // Words are taken whole up to a blank, comma, semicolon or bracket, so 1-2 is one invalid
    // value and not two numbers. A leading plus is refused here although matrix files accept it.
    // In "[1e39, 1e-50]" only the first value is at fault, as one below the float range becomes 0.
    const struct {
        const char *text;
        const char *detail;
    } cases[] = {
        {"[1, 2; 3]", "Row 2 of the list of matrix holds 1 value, row 1 2"},
        {"[1, 2; 3, 4, 5, 6]", "Row 2 of the list of matrix holds 4 values, row 1 2"},
        {"[]", "The list of matrix holds no values"},
        {"[;]", "Row 1 of the list of matrix holds no values"},
        {"[1 2;]", "Row 2 of the list of matrix holds no values"},
        {"[+1]", "Invalid value +1 in the list of matrix (a number such as 2, -0.5 or 1e-07)"},
        {"[1, 2; 3 4x]", "Invalid value 4x in the list of matrix (a number such as 2, -0.5 or 1e-07)"},
        {"[1-2]", "Invalid value 1-2 in the list of matrix (a number such as 2, -0.5 or 1e-07)"},
        {"[1.2.3]", "Invalid value 1.2.3 in the list of matrix (a number such as 2, -0.5 or 1e-07)"},
        {"[1e]", "Invalid value 1e in the list of matrix (a number such as 2, -0.5 or 1e-07)"},
        {"[1e+5.5]", "Invalid value 1e+5.5 in the list of matrix (a number such as 2, -0.5 or 1e-07)"},
        {"[-]", "Invalid value - in the list of matrix (a number such as 2, -0.5 or 1e-07)"},
        {"[.]", "Invalid value . in the list of matrix (a number such as 2, -0.5 or 1e-07)"},
        {"[1 a]", "Invalid value a in the list of matrix (a number such as 2, -0.5 or 1e-07)"},
        {"[1e39, 1e-50]", "Invalid value 1e39 in the list of matrix (a number within the float range)"},
        {"[1; -3.5e38]", "Invalid value -3.5e38 in the list of matrix (a number within the float range)"},
        {"[1,,2]", "A value is missing before , in the list of matrix"},
        {"[,1]", "A value is missing before , in the list of matrix"},
        {"[1,]", "A value is missing after , in the list of matrix, before ]"},
        {"[1 2", "The list of matrix has no closing ]"},
        {"1 2]", "The list of matrix begins with [, as in matrix m [1, 2; 3, 4]"},
        {"", "Missing list of matrix, as in matrix m [1, 2; 3, 4]"},
    };
    for (const auto &c : cases) {
        // A fresh owner for each case, so a matrix left by one list cannot hide in the next.
        matrix_owner m;
        EXPECT_EQ(-3, parse_matrix_list(c.text, &m.m)) << c.text;
        // The detail is taken right after the call it belongs to and under the same code, before
        // the next case can set another.
        EXPECT_EQ(c.detail, take_error_detail(-3)) << c.text;
        EXPECT_EQ(nullptr, m.m);
    }
}

}  // namespace
}  // namespace ril

namespace ril {
namespace {

// The host may run in a decimal-comma locale: the matrix texts keep the point.
TEST(MatrixTextLocale, DecimalCommaLocaleChangesNothing)
{
    // Returns null where the system does not have this locale installed; the test is then skipped,
    // not failed.
    locale_t comma = newlocale(LC_ALL_MASK, "de_DE.UTF-8", static_cast<locale_t>(0));
    if (!comma)
        GTEST_SKIP() << "the locale de_DE.UTF-8 is missing";
    // Switches the calling thread alone and returns its former locale, which has to be put back
    // before the test ends.
    locale_t previous = uselocale(comma);
    matrix_owner list, read;
    // EXPECT throughout this stretch: a failed ASSERT would return with the comma locale still set
    // and not freed, and later tests would run in it.
    EXPECT_EQ(0, parse_matrix_list("[1.5 2; -0.25 3]", &list.m));
    // The writer needs a record, so a failed parse goes on with an empty text, which the checks
    // below then report.
    std::string text = list.m ? written_text(list.m) : "";
    EXPECT_NE(std::string::npos, text.find(" 1.5 2.0\n -0.25 3.0\n"));
    EXPECT_EQ(0, read_matrix_text(text.data(), text.size(), &read.m));
    // The former locale comes back first, because a locale must not be freed while the thread
    // still uses it.
    uselocale(previous);
    freelocale(comma);
    // A refused read leaves null here and has been reported above, so there is nothing to compare.
    if (read.m)
        expect_same_matrix(list.m, read.m);
}

}  // namespace
}  // namespace ril
