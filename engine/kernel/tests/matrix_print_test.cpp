// print: fields and matrices as reply lines.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "kernel/namespace/frames.h"
#include "kernel/matrices/matrix.h"
#include "kernel/matrices/matrix_text.h"
#include "kernel/namespace/namespace.h"
#include "kernel/interpreter/ret_buffer.h"
#include "kernel/platform/error_detail.h"
#include "kernel/namespace/scratch.h"
#include "testing/kernel_host.h"

namespace ril {
namespace {

// Fixture that prints an entry and takes the reply apart into lines. The insert helpers fill
// entries with values that follow from their position, so the tests can write out the expected
// text by hand.
class MatrixPrint : public KernelHost {
protected:
    // The reply's lines; every item must be a string.
    std::vector<std::string> lines_of(const char *path, int expected_rc = 0)
    {
        ret_buffer *reply = nullptr;
        EXPECT_EQ(0, ret_buffer_init(&reply));
        // A refusal is checked here as well, and the reply is still walked and freed afterwards,
        // so callers that expect an error may ignore the result.
        EXPECT_EQ(expected_rc, print_matrix(sys(), path, &reply)) << path;
        std::vector<std::string> lines;
        // Items begin after the buffer's header; each read below moves pos on, so a tag must be
        // read before its string.
        int32_t pos = ret_buffer_header_size;
        // A tag of zero or less ends the walk.
        for (int tag; (tag = ret_buffer_read_tag(reply, &pos)) > 0;) {
            EXPECT_EQ(RET_STRING, tag);
            char *text;
            EXPECT_EQ(0, ret_buffer_read_string(reply, &pos, &text));
            // The vector keeps its own copy, because the string read from the reply is freed at
            // once.
            lines.emplace_back(text);
            free(text);
        }
        ret_buffer_free(&reply);
        return lines;
    }

    void insert_floats(const char *name, int count)
    {
        void *data;
        ASSERT_EQ(0, alloc_typed_vector(TYPE_FLOAT, count, &data));
        // Values are 0.5, 1.5, 2.5 and so on, so the value at index 10 prints as 10.500000.
        for (int i = 0; i < count; i++)
            static_cast<float *>(data)[i] = static_cast<float>(i) + 0.5f;
        ASSERT_EQ(0, insert_field(sys(), nullptr, name, TYPE_FLOAT, USAGE_FIELD, count, data));
    }

    // A nested float matrix whose value at flat position n is n + 1.
    void insert_matrix(const char *name, std::vector<int32_t> dims, int value_type = MATRIX_FLOAT)
    {
        // The dimensions go on the heap because the entry created at the end keeps them, together
        // with the values.
        int32_t *d = static_cast<int32_t *>(malloc(sizeof(int32_t) * dims.size()));
        std::copy(dims.begin(), dims.end(), d);
        void *values;
        ASSERT_EQ(0, alloc_matrix_values(value_type, d, static_cast<int>(dims.size()), &values));
        // A temporary record on the stack that only borrows d and values, so that matrix_element
        // and next_matrix_index can fill the matrix before an entry exists. It must not be freed.
        matrix_record probe{value_type, static_cast<int32_t>(dims.size()), d, values, MATRIX_NESTED};
        std::vector<int32_t> index(dims.size(), 0);
        int n = 0;
        // The loop writes before it tests for a next index, so a matrix with a zero dimension has
        // to skip it.
        if (matrix_value_count(&probe) > 0)
            do {
                void *at = matrix_element(&probe, index.data());
                if (value_type == MATRIX_FLOAT)
                    *static_cast<float *>(at) = static_cast<float>(++n);
                else
                    *static_cast<int32_t *>(at) = ++n;
            } while (next_matrix_index(index.data(), d, static_cast<int>(dims.size())));
        ASSERT_EQ(0, create_matrix_entry(sys(), name, values, d, static_cast<int>(dims.size()), value_type));
    }
};

TEST_F(MatrixPrint, FieldsFiveValuesToALine)
{
    void *ints;
    ASSERT_EQ(0, alloc_typed_vector(TYPE_INT, 7, &ints));
    // Even positions give (i + 1) * 1000 and odd ones -(i + 1): 1000, -2, 3000, -4, 5000, -6,
    // 7000.
    for (int i = 0; i < 7; i++)
        static_cast<int32_t *>(ints)[i] = (i + 1) * (i % 2 ? -1 : 1000);
    ASSERT_EQ(0, insert_field(sys(), nullptr, "ints", TYPE_INT, USAGE_FIELD, 7, ints));
    // Each int is 11 characters wide with no blank after the last. Before the second line of
    // values comes a line of its own with the index of its first value, here 5.
    EXPECT_EQ((std::vector<std::string>{"       1000         -2       3000         -4       5000",
                                        "[5] ", "         -6       7000"}),
              lines_of("ints"));

    insert_floats("floats", 5);
    // Floats are 11 wide too, but each is followed by a blank, also the last. Exactly five values
    // give one line and no index line after it.
    EXPECT_EQ((std::vector<std::string>{"   0.500000    1.500000    2.500000    3.500000    4.500000 "}),
              lines_of("floats"));
    insert_floats("none", 0);
    // An empty field still replies with one empty line.
    EXPECT_EQ((std::vector<std::string>{""}), lines_of("none"));
    insert_floats("eleven", 11);
    std::vector<std::string> eleven = lines_of("eleven");
    // Eleven values make 5 + 5 + 1, which is three value lines with the index lines [5] and [10]
    // between them.
    ASSERT_EQ(5u, eleven.size());
    EXPECT_EQ("[5] ", eleven[1]);
    EXPECT_EQ("[10] ", eleven[3]);
    EXPECT_EQ("  10.500000 ", eleven[4]);
}

TEST_F(MatrixPrint, FloatMatricesRowByRow)
{
    insert_matrix("m23", {2, 3});
    // Each row is announced by the index of its first value, so the last number in brackets is 0.
    EXPECT_EQ((std::vector<std::string>{"[0] [0] ", "   1.000000    2.000000    3.000000 ",
                                        "[1] [0] ", "   4.000000    5.000000    6.000000 "}),
              lines_of("m23"));
    insert_matrix("m25", {2, 5});
    std::vector<std::string> m25 = lines_of("m25");
    // Each row of five gives three lines: its index, its values and an empty one, so two rows give
    // 6.
    ASSERT_EQ(6u, m25.size());
    EXPECT_EQ("", m25[2]) << "the empty line in progress after a row of five";
    EXPECT_EQ("[1] [0] ", m25[3]);
    EXPECT_EQ("", m25[5]);
    insert_matrix("v", {2});
    EXPECT_EQ((std::vector<std::string>{"[0] ", "   1.000000    2.000000 "}), lines_of("v"));
    insert_matrix("cube", {2, 2, 1});
    // The last dimension is the row: 2 x 2 x 1 makes four rows of one value, with the last of the
    // leading indices moving fastest.
    EXPECT_EQ((std::vector<std::string>{"[0] [0] [0] ", "   1.000000 ", "[0] [1] [0] ", "   2.000000 ",
                                        "[1] [0] [0] ", "   3.000000 ", "[1] [1] [0] ", "   4.000000 "}),
              lines_of("cube"));
    insert_matrix("no_columns", {2, 0});
    // Rows without columns still show their index, each followed by an empty line.
    EXPECT_EQ((std::vector<std::string>{"[0] [0] ", "", "[1] [0] ", ""}), lines_of("no_columns"));

    // A flat matrix prints like its nested twin.
    int usage = USAGE_MATRIX;
    void *record;
    ASSERT_EQ(0, get_struct_data(sys(), "m25", &usage, &record));
    matrix_record *flat;
    ASSERT_EQ(0, matrix_to_flat(static_cast<matrix_record *>(record), &flat));
    // The record is handed to the name space here and is not freed by the test.
    ASSERT_EQ(0, insert_matrix_record(sys(), "flat", flat));
    EXPECT_EQ(m25, lines_of("flat"));
    // So does a row block (the spectrum words' matrices).
    float **rows = alloc_float_row_block(2, 5, false);
    ASSERT_NE(nullptr, rows);
    for (int i = 0; i < 10; i++)
        rows[i / 5][i % 5] = static_cast<float>(i + 1);
    // The column count comes before the row count here, the reverse of alloc_float_row_block
    // above.
    ASSERT_EQ(0, create_float_row_block_entry(sys(), "block", rows, 5, 2));
    EXPECT_EQ(m25, lines_of("block"));
}

// An int matrix (loadm of a type-1 file) was
// refused with a code of no text and no line: its rows print as an int
// field's values do.
TEST_F(MatrixPrint, IntMatricesRowByRow)
{
    insert_matrix("ints", {2, 6}, MATRIX_INT);
    // A row of six wraps after five values, but unlike a field it gets no index line before the
    // rest. Each row thus takes three lines.
    EXPECT_EQ((std::vector<std::string>{"[0] [0] ", "          1          2          3          4          5",
                                        "          6", "[1] [0] ",
                                        "          7          8          9         10         11", "         12"}),
              lines_of("ints"));
    insert_matrix("cube", {1, 2, 1}, MATRIX_INT);
    EXPECT_EQ((std::vector<std::string>{"[0] [0] [0] ", "          1", "[0] [1] [0] ", "          2"}),
              lines_of("cube"));
    int usage = USAGE_MATRIX;
    void *record;
    ASSERT_EQ(0, get_struct_data(sys(), "ints", &usage, &record));
    static_cast<int32_t **>(static_cast<matrix_record *>(record)->values)[1][0] = INT32_MIN;
    EXPECT_EQ("-2147483648          8          9         10         11", lines_of("ints")[4]);
}

// An int of eleven characters fills "%11d": a blank before it keeps it
// apart from the value before, in a field and in an int matrix; the
// first of a line stands alone as ever.
TEST_F(MatrixPrint, WidestIntsKeepABlankBetween)
{
    // The two values after the first test both cases: -1000000001 has 11 characters and needs the
    // extra blank, while 1 is padded to the width. 2147483647 has 10 characters, so its blank is
    // padding alone.
    const int32_t values[] = {-1000000000, -1000000001, 1, INT32_MIN, 2147483647};
    void *ints;
    ASSERT_EQ(0, alloc_typed_vector(TYPE_INT, 5, &ints));
    std::copy(values, values + 5, static_cast<int32_t *>(ints));
    ASSERT_EQ(0, insert_field(sys(), nullptr, "wide", TYPE_INT, USAGE_FIELD, 5, ints));
    EXPECT_EQ((std::vector<std::string>{"-1000000000 -1000000001          1 -2147483648 2147483647"}), lines_of("wide"));
    insert_matrix("m", {1, 3}, MATRIX_INT);
    int usage = USAGE_MATRIX;
    void *record;
    ASSERT_EQ(0, get_struct_data(sys(), "m", &usage, &record));
    int32_t *row = static_cast<int32_t **>(static_cast<matrix_record *>(record)->values)[0];
    row[0] = 1;
    row[1] = INT32_MIN;
    row[2] = -1000000000;
    EXPECT_EQ((std::vector<std::string>{"[0] [0] ", "          1 -2147483648 -1000000000"}), lines_of("m"));
}

// Each refusal says what print shows and what the entry is instead.
TEST_F(MatrixPrint, Refusals)
{
    void *strings;
    ASSERT_EQ(0, alloc_typed_vector(TYPE_STRING, 2, &strings));
    ASSERT_EQ(0, insert_field(sys(), nullptr, "strings", TYPE_STRING, USAGE_FIELD, 2, strings));
    lines_of("strings", ERR_UNKNOWN_TYPE);
    EXPECT_EQ("print shows an int or float field or a matrix, and strings is a string field",
              take_error_detail(ERR_UNKNOWN_TYPE));
    ASSERT_EQ(0, create_data_frame(sys(), "frame"));
    lines_of("frame", ERR_UNKNOWN_TYPE);
    EXPECT_EQ("print shows an int or float field or a matrix, and frame is a data frame",
              take_error_detail(ERR_UNKNOWN_TYPE));
    void *floats;
    ASSERT_EQ(0, alloc_typed_vector(TYPE_FLOAT, 2, &floats));
    // The usage says matrix but the type is a float vector, so print has to check the type before
    // it treats the data as a matrix record.
    ASSERT_EQ(0, insert_entry(sys(), "fake", TYPE_FLOAT, USAGE_MATRIX, 2, floats));
    lines_of("fake", ERR_DATA_TYPES);
    EXPECT_EQ("fake is a matrix entry that holds no matrix", take_error_detail(ERR_DATA_TYPES));
    lines_of("missing", ERR_NOT_FOUND);
}

}  // namespace
}  // namespace ril
