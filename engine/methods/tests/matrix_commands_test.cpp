// The matrix and statistics module through its word table: option reading
// and refusals, each word's results and codes, operands of every layout and
// value type, and what a failing word leaves behind.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "kernel/matrices/matrix.h"
#include "kernel/namespace/frames.h"
#include "kernel/namespace/namespace.h"
#include "methods/matrices/matrix_services.h"
#include "methods/methods_modules.h"
#include "testing/field_host.h"
#include "testing/matrix_rows.h"
#include "testing/page_faults.h"

namespace ril {
namespace {

using rows = matrix_rows;

// Runs the words of the matrix module as command lines and checks the code they answer and the
// entries they leave behind. The fixture's helpers plant operands in the name table in the storage
// forms a matrix can have (row pointers, one flat column-order block, ints, one or three
// dimensions, a dimension of 0). A test then passes lines to run and reads the results back as
// rows, as the stored block or as frame fields. The lines of one test share one table: a result
// can feed a later line, and an output name that is already taken is refused with
// ERR_ENTRY_EXISTS.
class MatrixWords : public FieldHost {
protected:
    // The host answers from this module's table alone, so the kernel's "matrix" is an unknown
    // command through run. A kernel word such as plus has to go through KernelHost::run instead.
    MatrixWords() : FieldHost(matrix_commands, 0) {}

    // A nested float matrix (as the kernel's "matrix" word makes it).
    void put(const char *path, const rows &values) { ASSERT_EQ(0, put_matrix_rows(sys(), path, values)) << path; }
    // The same values as a flat column-order block.
    void put_flat(const char *path, const rows &values)
    {
        // The width is taken from the first row, and the loop below reads that many values from
        // the others too, so the rows must have equal lengths. An empty list gives 0 x 0 without
        // touching values[0].
        const int32_t r = static_cast<int32_t>(values.size());
        const int32_t c = r ? static_cast<int32_t>(values[0].size()) : 0;
        // One factor is widened before the multiplication, so the count is formed in 64 bits and
        // not in int32_t.
        float_block block = new_float_block(static_cast<int64_t>(r) * c);
        // Column j starts at j * r. The rows {4, 7}, {2, 6} are therefore stored as 4, 2, 7, 6.
        for (int32_t i = 0; i < r; i++)
            for (int32_t j = 0; j < c; j++)
                block[static_cast<size_t>(j) * r + i] = values[i][j];
        // The block is released only after the entry has been made. If the assertion fails it
        // returns from this helper, and the block still belongs to float_block. The return leaves
        // only the helper: the calling test goes on.
        ASSERT_EQ(0, create_flat_matrix_entry(sys(), path, block.get(), r, c)) << path;
        block.release();
    }
    // A flat matrix with a dimension of 0.
    void put_empty(const char *path, int32_t r, int32_t c)
    {
        float_block block = new_float_block(0);
        ASSERT_EQ(0, create_flat_matrix_entry(sys(), path, block.get(), r, c));
        block.release();
    }
    // An int matrix as loadm makes one from a file of type 1.
    void put_ints(const char *path, const std::vector<std::vector<int32_t>> &values)
    {
        // The dimensions go on the heap rather than in a local array because they are handed over
        // with the entry and not freed here.
        int32_t *dims = static_cast<int32_t *>(std::malloc(2 * sizeof(int32_t)));
        dims[0] = static_cast<int32_t>(values.size());
        // Reads the first row unchecked, so the caller must give at least one row. Matrices with a
        // dimension of 0 come from put_empty.
        dims[1] = static_cast<int32_t>(values[0].size());
        void *storage = nullptr;
        ASSERT_EQ(0, alloc_matrix_values(MATRIX_INT, dims, 2, &storage));
        // A nested matrix is an array of row pointers, so the rows are copied one at a time; a
        // single memcpy over the whole matrix would overwrite the pointers.
        for (int32_t i = 0; i < dims[0]; i++)
            std::memcpy(static_cast<int32_t **>(storage)[i], values[i].data(), dims[1] * sizeof(int32_t));
        ASSERT_EQ(0, create_matrix_entry(sys(), path, storage, dims, 2, MATRIX_INT));
    }
    // A float matrix of the given dimensions (1-D or 3-D), values 1, 2, ...
    void put_shaped(const char *path, std::vector<int32_t> shape)
    {
        const int n = static_cast<int>(shape.size());
        int32_t *dims = static_cast<int32_t *>(std::malloc(n * sizeof(int32_t)));
        std::memcpy(dims, shape.data(), n * sizeof(int32_t));
        void *storage = nullptr;
        ASSERT_EQ(0, alloc_matrix_values(MATRIX_FLOAT, dims, n, &storage));
        // A 1-D matrix is a plain float array without row pointers, hence the direct cast. Only
        // this case is filled here; the 3-D operand serves for refusals, where its values are not
        // looked at.
        if (n == 1)
            for (int32_t i = 0; i < dims[0]; i++)
                static_cast<float *>(storage)[i] = static_cast<float>(i + 1);
        ASSERT_EQ(0, create_matrix_entry(sys(), path, storage, dims, n, MATRIX_FLOAT));
    }
    // A missing entry reads as no rows, so comparing it with expected rows fails without a crash.
    // Indexing the result directly needs a check beforehand that the word succeeded.
    rows get(const char *path)
    {
        const matrix_record *m = matrix_record_at(sys(), path);
        return m ? rows_of(m) : rows{};
    }
    // The stored values of a flat result in their column order.
    std::vector<float> stored(const char *path)
    {
        // Unlike get, this returns the block as it lies in memory, so a test can tell column order
        // from row order.
        const matrix_record *m = matrix_record_at(sys(), path);
        if (!m)
            return {};
        // These are EXPECT and not ASSERT because the fatal form returns without a value and
        // cannot stand in a function that returns a vector.
        EXPECT_EQ(MATRIX_FLAT, m->layout) << path;
        EXPECT_EQ(MATRIX_FLOAT, m->value_type) << path;
        const float *v = static_cast<const float *>(m->values);
        return std::vector<float>(v, v + matrix_value_count(m));
    }
    // -1 stands for a missing entry, so a comparison with an expected usage fails instead of
    // reading through a null pointer.
    int usage_of(const char *path)
    {
        name_entry *e = find(path);
        return e ? e->usage : -1;
    }
    // Gives the largest absolute difference between elements at the same place. A difference in
    // shape counts as infinite, so an EXPECT_LT on the result also checks the dimensions.
    static double largest_difference(const rows &a, const rows &b)
    {
        double worst = a.size() == b.size() ? 0.0 : HUGE_VAL;
        for (size_t i = 0; i < a.size() && i < b.size(); i++) {
            if (a[i].size() != b[i].size())
                return HUGE_VAL;
            // The subtraction is done in double, so it adds no float rounding to the difference
            // that is held against the tolerance.
            for (size_t j = 0; j < a[i].size(); j++)
                worst = std::max(worst, std::fabs(static_cast<double>(a[i][j]) - b[i][j]));
        }
        return worst;
    }
};

TEST_F(MatrixWords, OptionsAreReadBeforeTheHandlerRuns)
{
    // Only a and d exist at the start. The names n, c, e and y are never made, so ERR_NOT_FOUND
    // from a line that uses them shows that its options were accepted and that the handler went
    // looking for its input.
    put("a", {{1, 2}, {3, 4}});
    add_floats("d", "x", {1, 2});
    // The same option can have another rule in another word: plan refuses -fac 2.5 and takes 3,
    // while inputsearch refuses 1 and takes 0.999. A mark counts by its exact value: -val -111111
    // is answered like a missing -val, whereas -111111.5 is an ordinary argument and gives 0.
    const struct {
        const char *line;
        int code;
    } cases[] = {
        // Words of other modules, and the words in another case.
        {"SVD -m a", ERR_UNKNOWN_COMMAND},
        {"Inverse -m a -mout b", ERR_UNKNOWN_COMMAND},
        {"matrix x [1]", ERR_UNKNOWN_COMMAND},
        // Unknown options, missing values, missing required options.
        {"svd -m a -x b", ERR_BAD_PARAMETERS},
        {"svd -u U", ERR_BAD_PARAMETERS},
        {"svd -m", ERR_BAD_PARAMETERS},
        {"inverse -m a", ERR_BAD_PARAMETERS},
        {"mxm -m1 a -mout c", ERR_BAD_PARAMETERS},
        {"trans a b", ERR_BAD_PARAMETERS},
        {"plan -full -dout p", ERR_BAD_PARAMETERS},
        // Number syntax: a leading digit after the "-", an exponent after
        // the digits.
        {"mxnum -m a -mout b -num .5", ERR_BAD_PARAMETERS},
        {"mxnum -m a -mout b -num .5e-3", ERR_BAD_PARAMETERS},
        {"mxnum -m a -mout b -num 1e", ERR_BAD_PARAMETERS},
        {"mxnum -m a -mout b -num -.5", ERR_BAD_PARAMETERS},
        {"mxnum -m a -mout b -num - ", ERR_BAD_PARAMETERS},
        {"mxnum -m a -mout b -num x", ERR_BAD_PARAMETERS},
        {"plan -fac 2.5 -dout p", ERR_BAD_PARAMETERS},
        // Ranges.
        {"plan -fac -2 -dout p", ERR_BAD_PARAMETERS},
        {"plan -fac 0 -dout p", ERR_BAD_PARAMETERS},
        {"inputsearch -n n -d d -dout o -fac 1", ERR_BAD_PARAMETERS},
        {"inputsearch -n n -d d -dout o -fac 0", ERR_BAD_PARAMETERS},
        {"inputsearch -n n -d d -dout o -p 0", ERR_BAD_PARAMETERS},
        {"inputsearch -n n -d d -dout o -it -5", ERR_BAD_PARAMETERS},
        {"conf_bands -f y -d d -d2 e -fout b -dout o -conf 1", ERR_BAD_PARAMETERS},
        {"conf_bands -f y -d d -d2 e -fout b -dout o -conf 0", ERR_BAD_PARAMETERS},
        {"t_func -deg 0 -val 1", ERR_BAD_PARAMETERS},
        {"t_func -deg -3 -val 1", ERR_BAD_PARAMETERS},
        // Marks of values not given.
        {"t_func -deg 5", ERR_BAD_PARAMETERS},
        {"t_func -deg 5 -val -111111", ERR_BAD_PARAMETERS},
        {"t_inv -deg 5", ERR_BAD_PARAMETERS},
        {"t_inv -deg -1 -conf 0.9", ERR_BAD_PARAMETERS},
        {"t_inv -conf 0.9", ERR_BAD_PARAMETERS},
        // Lines that pass reach their handler and answer its codes (inputsearch:
        // the network n is missing).
        {"inputsearch -n n -d d -dout o", ERR_NOT_FOUND},
        {"inputsearch -dout o -fac 0.999 -it 5 -p 3 -d d -n n", ERR_NOT_FOUND},
        {"plan -fac 3 -dout p -full", 0},
        {"principal -d d -dout s", 0},
        {"principal -d d -cov c -dout s2 -e ev", ERR_NOT_FOUND},
        {"t_func -deg 0.5 -val -3", ERR_BAD_PARAMETERS},  // no degree of freedom
        {"t_func -deg 5 -val -111111.5", 0},
        {"t_inv -deg 20 -conf 0.975 -fout q", 0},
        {"conf_bands -f y -d d -d2 e -fout b -dout o", ERR_NOT_FOUND},
        {"conf_bands -f y -d d -d2 e -fout b -dout o -conf 0.5", ERR_NOT_FOUND},
    };
    // EXPECT lets the table run to its end after a wrong code, and the line itself is printed to
    // tell which case failed.
    for (const auto &c : cases)
        EXPECT_EQ(c.code, run(c.line)) << c.line;
}

TEST_F(MatrixWords, ValuesOfOptions)
{
    put("a", {{1, 2}, {3, 4}});
    // Negative numbers, 5., an exponent and a repeated option (the last value
    // counts).
    ASSERT_EQ(0, run("mxnum -m a -mout n -num -2"));
    EXPECT_EQ((rows{{-2, -4}, {-6, -8}}), get("n"));
    // The options stand in another order than in the line before, which must make no difference.
    ASSERT_EQ(0, run("mxnum -num 5. -mout f -m a"));
    EXPECT_EQ((rows{{5, 10}, {15, 20}}), get("f"));
    ASSERT_EQ(0, run("mxnum -m a -mout r -num 3 -num 0.5 -mout r2"));
    // The first -mout is dropped altogether: the word makes r2 alone, not both outputs.
    EXPECT_FALSE(exists("r"));
    EXPECT_EQ((rows{{0.5f, 1}, {1.5f, 2}}), get("r2"));
    // An exponent, as a float is substituted into a line.
    ASSERT_EQ(0, run("mxnum -m a -mout e -num 2.5E-1"));
    // 0.25 and its products here are exact in binary, so the results can be compared without a
    // tolerance.
    EXPECT_EQ((rows{{0.25f, 0.5f}, {0.75f, 1}}), get("e"));
    // -num defaults to 0.
    ASSERT_EQ(0, run("mxnum -m a -mout z"));
    EXPECT_EQ((rows{{0, 0}, {0, 0}}), get("z"));

    // Default output names.
    put("s", {{4, 3}, {6, 3}});
    // Both words are given nothing but -m. Their default names do not overlap, so lu still finds
    // its outputs free after svd has made its own.
    ASSERT_EQ(0, run("svd -m s"));
    ASSERT_EQ(0, run("lu -m s"));
    for (const char *name : {"U_matrix", "W_matrix", "V_matrix", "lower_triang", "upper_triang", "determinant"})
        EXPECT_TRUE(exists(name)) << name;
}

TEST_F(MatrixWords, DataFramesToMatricesAndBack)
{
    // One int and one float field, so that the word has to convert as well as copy.
    add_ints("f", "i", {1, 2});
    add_floats("f", "x", {0.5f, 1.5f});
    ASSERT_EQ(0, run("data2mat -d f -mout m"));
    // Each field becomes one column: i fills the first two places and x the next two. The
    // following check reads the same block by rows.
    EXPECT_EQ((std::vector<float>{1, 2, 0.5f, 1.5f}), stored("m"));
    EXPECT_EQ((rows{{1, 0.5f}, {2, 1.5f}}), get("m"));

    ASSERT_EQ(0, run("mat2data -m m -dout g"));
    // The matrix keeps no field names, so i and x come back numbered from 0. The int field comes
    // back as floats.
    EXPECT_EQ((std::vector<std::string>{"field_0", "field_1"}), members_of("g"));
    EXPECT_EQ((std::vector<float>{1, 2}), floats_at("g.field_0"));
    EXPECT_EQ((std::vector<float>{0.5f, 1.5f}), floats_at("g.field_1"));
    EXPECT_EQ(USAGE_DATA, usage_of("g"));

    // A nested matrix (from "matrix") and an int one read the same way.
    put("nested", {{1, 2, 3}, {4, 5, 6}});
    put_ints("ints", {{7, 8}, {9, 10}});
    // Field k is column k of the operand, so field_0 of this 2 x 3 matrix takes the first value of
    // each row, 1 and 4.
    ASSERT_EQ(0, run("mat2data -m nested -dout h"));
    EXPECT_EQ((std::vector<float>{1, 4}), floats_at("h.field_0"));
    EXPECT_EQ((std::vector<float>{3, 6}), floats_at("h.field_2"));
    ASSERT_EQ(0, run("mat2data -m ints -dout k"));
    EXPECT_EQ((std::vector<float>{8, 10}), floats_at("k.field_1"));
}

// data2mat run again on the same frame, its matrix removed, writes into the
// block the removed one left: at 32 fields of 8192 records (a 1 MB matrix,
// below the huge blocks but above what the C library maps apart) the second
// call faults in a few pages at most, not the matrix's 256.
TEST_F(MatrixWords, Data2matRunAgainFaultsItsMatrixInOnce)
{
    const int fields = 32, records = 8192;
    // Appending the fields one after the other gives the column order in which stored returns the
    // matrix. The largest value is 262143, below 2^24, so each one is exact as a float.
    std::vector<float> expected;
    for (int f = 0; f < fields; f++) {
        std::vector<float> values(records);
        for (int r = 0; r < records; r++)
            values[static_cast<size_t>(r)] = static_cast<float>(f * records + r);
        add_floats("big", ("x" + std::to_string(f)).c_str(), values);
        expected.insert(expected.end(), values.begin(), values.end());
    }
    ASSERT_EQ(0, run("data2mat -d big -mout m"));
    // The removal is needed twice over: it frees the name, without which the second run would
    // answer ERR_ENTRY_EXISTS, and it gives up the block that the second run should reuse.
    ASSERT_EQ(0, remove_entry(sys(), "m"));
    // The count is taken after the removal, so only faults of the second run enter the difference.
    const long before = thread_minor_faults();
    ASSERT_EQ(0, run("data2mat -d big -mout m"));
    // From left to right: 262144 values are 1048576 bytes, or 256 pages of 4096, and a quarter of
    // that is 64. A run that touched a fresh block page by page would take about 256 faults and
    // miss the bound.
    EXPECT_LT(thread_minor_faults() - before, fields * records * 4 / 4096 / 4);
    EXPECT_EQ(expected, stored("m"));
}

TEST_F(MatrixWords, DataFramesThatGiveNoMatrix)
{
    add_ints("f", "i", {1, 2});
    add_strings("s", "i", {"a", "b"});
    add_floats("s", "x", {1, 2});
    // A frame without fields and a frame whose field has no values are different cases: the first
    // gives ERR_NO_FIELDS, the second, made on the next line, ERR_LENGTH_MISMATCH.
    ASSERT_EQ(0, create_data_frame(sys(), "empty"));
    add_floats("none", "x", {});
    // A frame whose later field is shorter than the first.
    add_floats("short", "a", {1, 2, 3});
    add_floats("", "p", {1, 2});
    add_floats("", "q", {3, 4});
    // The sum of the two-value fields p and q becomes a second field beside the three values of
    // short.a. It is made by a kernel word, hence the call through KernelHost.
    ASSERT_EQ(0, KernelHost::run("plus p q short.b").result);
    // Serves twice: as an input that is a matrix and not a frame, and as an output name already
    // taken.
    put("m", {{1}});
    add_class("cl", "c0", {0});
    // "mat2data -m nothing -dout f" fixes the order of the checks: both names are bad, and the
    // taken output decides the code. With a free output the same input gives ERR_NOT_FOUND.
    const struct {
        const char *line;
        int code;
    } cases[] = {
        {"data2mat -d nothing -mout r1", ERR_NOT_FOUND},
        {"data2mat -d m -mout r2", ERR_TYPE_OR_USAGE},
        {"data2mat -d cl -mout r3", ERR_TYPE_OR_USAGE},
        {"data2mat -d s -mout r4", ERR_DATA_TYPES},
        {"data2mat -d empty -mout r5", ERR_NO_FIELDS},
        {"data2mat -d none -mout r6", ERR_LENGTH_MISMATCH},
        {"data2mat -d short -mout r7", ERR_LENGTH_MISMATCH},
        {"data2mat -d f -mout m", ERR_ENTRY_EXISTS},
        {"mat2data -m nothing -dout f", ERR_ENTRY_EXISTS},
        {"mat2data -m nothing -dout r8", ERR_NOT_FOUND},
        {"mat2data -m f.i -dout r9", ERR_TYPE_OR_USAGE},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.code, run(c.line)) << c.line;
    for (const char *out : {"r1", "r2", "r3", "r4", "r5", "r6", "r7", "r8", "r9"})
        EXPECT_FALSE(exists(out)) << out;
    // The refused data2mat into m must leave the old matrix as it was, not replace or remove it.
    EXPECT_EQ((rows{{1}}), get("m"));
}

TEST_F(MatrixWords, ElementWiseWordsAndProducts)
{
    // The shapes are chosen to part the words: a (2 x 3) times c (3 x 2) is a valid product, but
    // their sum is not, and a times a is not either. The values are exact in binary, so the
    // results are compared exactly.
    put("a", {{1, 2, 3}, {4, 5, 6}});
    put("b", {{0.5f, 0.25f, 1}, {-1, 0, 2}});
    put("c", {{1, 0}, {0, 1}, {1, 1}});
    ASSERT_EQ(0, run("m+m -m1 a -m2 b -mout sum"));
    EXPECT_EQ((rows{{1.5f, 2.25f, 4}, {3, 5, 8}}), get("sum"));
    ASSERT_EQ(0, run("m-m -m1 a -m2 b -mout diff"));
    EXPECT_EQ((rows{{0.5f, 1.75f, 2}, {5, 5, 4}}), get("diff"));
    ASSERT_EQ(0, run("mxm -m1 a -m2 c -mout prod"));
    // The first row is 1*1 + 2*0 + 3*1 = 4 and 1*0 + 2*1 + 3*1 = 5.
    EXPECT_EQ((rows{{4, 5}, {10, 11}}), get("prod"));
    ASSERT_EQ(0, run("trans -m a -mout t"));
    EXPECT_EQ((rows{{1, 4}, {2, 5}, {3, 6}}), get("t"));
    // The transpose in column order is a in row order, which gives 1 to 6 in sequence.
    EXPECT_EQ((std::vector<float>{1, 2, 3, 4, 5, 6}), stored("t"));
    ASSERT_EQ(0, run("mxnum -m a -mout twice -num 2"));
    EXPECT_EQ((rows{{2, 4, 6}, {8, 10, 12}}), get("twice"));


    const struct {
        const char *line;
        int code;
    } refusals[] = {
        {"mxm -m1 a -m2 a -mout x1", ERR_MATRIX_DIMENSIONS},
        {"m+m -m1 a -m2 c -mout x2", ERR_MATRIX_DIMENSIONS},
        {"m-m -m1 a -m2 c -mout x3", ERR_MATRIX_DIMENSIONS},
        {"m+m -m1 a -m2 nothing -mout x4", ERR_NOT_FOUND},
        {"trans -m d -mout x5", ERR_NOT_FOUND},
        // An existing output comes first, before any look-up.
        {"m+m -m1 nothing -m2 nothing -mout a", ERR_ENTRY_EXISTS},
        {"m-m -m1 nothing -m2 nothing -mout a", ERR_ENTRY_EXISTS},
        {"mxm -m1 nothing -m2 nothing -mout a", ERR_ENTRY_EXISTS},
        {"trans -m nothing -mout a", ERR_ENTRY_EXISTS},
        {"mxnum -m nothing -mout a", ERR_ENTRY_EXISTS},
        {"inverse -m nothing -mout a", ERR_ENTRY_EXISTS},
        {"pinv -m nothing -mout a", ERR_ENTRY_EXISTS},
    };
    for (const auto &c : refusals)
        EXPECT_EQ(c.code, run(c.line)) << c.line;
    // Each refused line has an output name of its own, so a leftover points to the word that made
    // it.
    for (const char *out : {"x1", "x2", "x3", "x4", "x5"})
        EXPECT_FALSE(exists(out)) << out;
    // a was named as the output of several refused lines above and must still hold its values.
    EXPECT_EQ((rows{{1, 2, 3}, {4, 5, 6}}), get("a"));
}

TEST_F(MatrixWords, EveryWordReadsEveryLayoutAndValueType)
{
    // Square and regular, with determinant 4*6 - 7*2 = 10, so that one operand suits all the words
    // below, including lu and inverse, which refuse other shapes, and the product with itself.
    const rows values = {{4, 7}, {2, 6}};
    put("nested", values);
    put_flat("flat", values);
    put_ints("ints", {{4, 7}, {2, 6}});
    // Each %s takes the operand's name, also as the prefix of the outputs. The results of the
    // three operands therefore never collide in the shared table.
    const char *words[] = {
        "svd -m %s -u %s_u -w %s_w -v %s_v", "pinv -m %s -mout %s_p",   "mat2data -m %s -dout %s_d",
        "m+m -m1 %s -m2 %s -mout %s_s",      "m-m -m1 %s -m2 %s -mout %s_m", "mxm -m1 %s -m2 %s -mout %s_x",
        "trans -m %s -mout %s_t",            "lu -m %s -l %s_l -u %s_lu -fout %s_det",
        "mxnum -m %s -mout %s_n -num 3",     "inverse -m %s -mout %s_i",
    };
    for (const char *name : {"nested", "flat", "ints"})
        for (const char *word : words) {
            char line[200];
            // Four names are passed for the longest formats. snprintf ignores the arguments that a
            // shorter format does not use.
            std::snprintf(line, sizeof line, word, name, name, name, name);
            ASSERT_EQ(0, run(line)) << line;
        }
    for (const char *suffix : {"_u", "_w", "_v", "_p", "_s", "_m", "_x", "_t", "_l", "_lu", "_n", "_i"}) {
        const rows reference = get(("nested" + std::string(suffix)).c_str());
        // Without this check the comparisons could pass for nothing: get returns no rows for a
        // missing entry, and two missing results would be equal.
        ASSERT_FALSE(reference.empty()) << suffix;
        // The comparison is exact: the layout or value type of the operand may not change even the
        // rounding of a result.
        EXPECT_EQ(reference, get(("flat" + std::string(suffix)).c_str())) << suffix;
        EXPECT_EQ(reference, get(("ints" + std::string(suffix)).c_str())) << suffix;
    }
    // Determinants and frames are not matrices, so they are left out of the suffixes above and
    // read as fields.
    EXPECT_EQ(floats_at("nested_det"), floats_at("ints_det"));
    EXPECT_EQ(floats_at("nested_d.field_1"), floats_at("flat_d.field_1"));

    // The flat results of this module feed the words of S6 and the reverse.
    ASSERT_EQ(0, run("mxm -m1 flat_t -m2 nested_i -mout mixed"));
    EXPECT_EQ(2u, get("mixed").size());
}

TEST_F(MatrixWords, OneAndThreeDimensionalOperands)
{
    put_shaped("column", {3});  // 1, 2, 3 read as a 3 x 1 column
    put_shaped("cube", {2, 2, 2});
    ASSERT_EQ(0, run("trans -m column -mout row"));
    EXPECT_EQ((rows{{1, 2, 3}}), get("row"));
    ASSERT_EQ(0, run("mxm -m1 column -m2 row -mout outer"));
    // A 3 x 1 column times a 1 x 3 row: element (i, j) is (i + 1) * (j + 1), so the last one is 9.
    EXPECT_EQ((rows{{1, 2, 3}, {2, 4, 6}, {3, 6, 9}}), get("outer"));
    ASSERT_EQ(0, run("mat2data -m column -dout cf"));
    EXPECT_EQ((std::vector<float>{1, 2, 3}), floats_at("cf.field_0"));
    // The lines can share the output x because none of them may make it. svd and lu run with their
    // default names, which are checked for below.
    for (const char *line : {"trans -m cube -mout x", "svd -m cube", "pinv -m cube -mout x", "lu -m cube",
                             "inverse -m cube -mout x", "m+m -m1 cube -m2 cube -mout x",
                             "mxnum -m cube -mout x -num 2", "mat2data -m cube -dout x"})
        EXPECT_EQ(ERR_MATRIX_DIMENSIONS, run(line)) << line;
    EXPECT_FALSE(exists("x"));
    EXPECT_FALSE(exists("U_matrix"));
    EXPECT_FALSE(exists("determinant"));
}

TEST_F(MatrixWords, EmptyMatrices)
{
    put_empty("e", 0, 3);
    // lu and inverse refuse a matrix that is not square with the same code, so their operand is 0
    // x 0: only the dimension of 0 is left as the reason.
    put_empty("sq", 0, 0);
    // The factorisations refuse a dimension of 0.
    for (const char *line : {"svd -m e", "pinv -m e -mout x", "lu -m sq", "inverse -m sq -mout x"})
        EXPECT_EQ(ERR_MATRIX_DIMENSIONS, run(line)) << line;
    EXPECT_FALSE(exists("x"));
    EXPECT_FALSE(exists("U_matrix"));
    // The others compute as written.
    ASSERT_EQ(0, run("trans -m e -mout et"));
    const matrix_record *t = matrix_record_at(sys(), "et");
    // Fatal, because the next lines read through the pointer.
    ASSERT_NE(nullptr, t);
    EXPECT_EQ(3, t->dims[0]);
    EXPECT_EQ(0, t->dims[1]);
    EXPECT_EQ(0, run("m+m -m1 e -m2 e -mout es"));
    EXPECT_EQ(0, run("mxnum -m e -mout en -num 2"));
    EXPECT_EQ(0, run("mxm -m1 et -m2 e -mout ep"));  // 3 x 0 by 0 x 3: zeros
    // The inner dimension is 0, so each element is an empty sum. The word has to write these zeros
    // itself, since there is no product to add up.
    EXPECT_EQ((rows{{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}), get("ep"));
    EXPECT_EQ(0, run("mat2data -m e -dout ed"));
    EXPECT_EQ(0u, floats_at("ed.field_2").size());
}

TEST_F(MatrixWords, LuDecomposition)
{
    put("a", {{4, 3}, {6, 3}});
    ASSERT_EQ(0, run("lu -m a -l res.l -u res.u -fout res.det"));
    // The pivots stand in L and U has ones on its diagonal. Multiplied back: 4*0.75 = 3 and 6*0.75
    // - 1.5 = 3. The determinant is the product of L's diagonal, 4 * -1.5 = -6.
    EXPECT_EQ((rows{{4, 0}, {6, -1.5f}}), get("res.l"));
    EXPECT_EQ((rows{{1, 0.75f}, {0, 1}}), get("res.u"));
    EXPECT_EQ((std::vector<float>{-6}), floats_at("res.det"));
    EXPECT_EQ(USAGE_DATA, usage_of("res"));  // the determinant's parent made first

    // This matrix has determinant -1 and yet is refused: the rows are not exchanged, so a leading
    // 0 ends the decomposition. In the singular one the second pivot vanishes, 4 - 2*2 = 0.
    put("regular_zero_pivot", {{0, 1}, {1, 0}});
    put("singular", {{1, 2}, {2, 4}});
    put("wide", {{1, 2, 3}, {4, 5, 6}});
    const struct {
        const char *line;
        int code;
    } cases[] = {
        {"lu -m regular_zero_pivot", ERR_DETERMINANT_ZERO},
        {"lu -m singular", ERR_DETERMINANT_ZERO},
        {"lu -m wide", ERR_MATRIX_DIMENSIONS},
        {"lu -m nothing", ERR_NOT_FOUND},
        {"lu -m nothing -l a", ERR_ENTRY_EXISTS},
        {"lu -m nothing -u a", ERR_ENTRY_EXISTS},
        {"lu -m nothing -fout a", ERR_ENTRY_EXISTS},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.code, run(c.line)) << c.line;
    for (const char *out : {"lower_triang", "upper_triang", "determinant"})
        EXPECT_FALSE(exists(out)) << out;

    // The determinant is made first and stays when L cannot be made.
    EXPECT_NE(0, run("lu -m a -fout d -l d.l"));
    // d is a field by then, so d.l cannot be made under it. The word does not take back the
    // determinant, and it does not go on to U.
    EXPECT_EQ((std::vector<float>{-6}), floats_at("d"));
    EXPECT_FALSE(exists("upper_triang"));

    // A leading pivot vanishes only beside the matrix's own scale: the
    // same matrix in units 1e-7 decomposes alike.
    put("small", {{4e-7f, 3e-7f}, {6e-7f, 3e-7f}});
    ASSERT_EQ(0, run("lu -m small -l sl -u su -fout sd"));
    // 4e-7*3e-7 - 3e-7*6e-7 = -6e-14. A fixed threshold for a vanishing pivot could take such
    // values for 0. The elements of U are ratios, 3e-7 / 4e-7 = 0.75, and do not depend on the
    // unit.
    EXPECT_FLOAT_EQ(-6e-14f, floats_at("sd")[0]);
    EXPECT_FLOAT_EQ(0.75f, get("su")[0][1]);
}

TEST_F(MatrixWords, Inverse)
{
    put("a", {{4, 7}, {2, 6}});
    // The exact inverse has whole numbers up to 192. 1/3 is already rounded as a float and this
    // matrix magnifies such errors, so its tolerance is 2e-3 where the matrix above gets 1e-6.
    put("hilbert", {{1.0f, 1 / 2.0f, 1 / 3.0f}, {1 / 2.0f, 1 / 3.0f, 1 / 4.0f}, {1 / 3.0f, 1 / 4.0f, 1 / 5.0f}});
    put("singular", {{1, 2}, {2, 4}});
    put("wide", {{1, 2, 3}, {4, 5, 6}});
    ASSERT_EQ(0, run("inverse -m a -mout out.ai"));
    // The determinant is 10, so the inverse is {6, -7}, {-2, 4} divided by 10.
    EXPECT_LT(largest_difference(rows{{0.6f, -0.7f}, {-0.2f, 0.4f}}, get("out.ai")), 1e-6);
    // A parent made for a matrix gets USAGE_VDATA, unlike the parent that lu makes for its
    // determinant, which gets USAGE_DATA.
    EXPECT_EQ(USAGE_VDATA, usage_of("out"));
    ASSERT_EQ(0, run("inverse -m hilbert -mout hi"));
    EXPECT_LT(largest_difference(rows{{9, -36, 30}, {-36, 192, -180}, {30, -180, 180}}, get("hi")), 2e-3);
    EXPECT_EQ(ERR_DETERMINANT_ZERO, run("inverse -m singular -mout x"));
    EXPECT_EQ(ERR_MATRIX_DIMENSIONS, run("inverse -m wide -mout x"));
    EXPECT_FALSE(exists("x"));
}

TEST_F(MatrixWords, SingularValueDecomposition)
{
    // The smaller value stands first, so the result shows that the singular values are put in
    // descending order.
    put("a", {{3, 0}, {0, 4}});
    ASSERT_EQ(0, run("svd -m a -u f.u -w f.w -v f.v"));
    EXPECT_EQ(USAGE_VDATA, usage_of("f"));
    EXPECT_EQ((rows{{4, 0}, {0, 3}}), get("f.w"));
    // The columns follow their values: the first belongs to the 4.
    const rows u = get("f.u"), v = get("f.v");
    EXPECT_EQ(0.0f, u[0][0]);
    // The sign of a singular vector is free as long as U and V change together, so sizes are
    // checked here and the agreement of the signs afterwards.
    EXPECT_EQ(1.0f, std::fabs(u[1][0]));
    EXPECT_EQ(1.0f, std::fabs(u[0][1]));
    EXPECT_EQ(u[1][0], v[1][0]);  // U W V^T gives back A: the signs agree
    EXPECT_EQ(u[0][1], v[0][1]);

    // One-row inputs (one-point blobs) give U 1 x n, W and V n x n.
    put("row2", {{3, 4}});
    ASSERT_EQ(0, run("svd -m row2 -u u2 -w w2 -v v2"));
    EXPECT_EQ(1u, get("u2").size());
    // One row has a single singular value, its length: the root of 9 + 16 is 5. The first column
    // of V is the row divided by it, 0.6 and 0.8 up to sign.
    EXPECT_LT(largest_difference(rows{{5, 0}, {0, 0}}, get("w2")), 1e-6);
    const rows v2 = get("v2");
    EXPECT_NEAR(0.6, std::fabs(v2[0][0]), 1e-6);
    EXPECT_NEAR(0.8, std::fabs(v2[1][0]), 1e-6);
    put("row3", {{1, 2, 2}});
    ASSERT_EQ(0, run("svd -m row3 -u u3 -w w3 -v v3"));
    // The root of 1 + 4 + 4 is 3; the other two places on the diagonal are 0.
    EXPECT_LT(largest_difference(rows{{3, 0, 0}, {0, 0, 0}, {0, 0, 0}}, get("w3")), 1e-6);
    EXPECT_NEAR(1.0, std::fabs(get("u3")[0][0]), 1e-6);
}

TEST_F(MatrixWords, SingularValueDecompositionRefusals)
{
    put("a", {{1, 2}, {3, 4}});
    // Takes the default name of -u, so the first line below is refused although it names no output
    // itself.
    put("U_matrix", {{1}});
    // An existing output is refused before the input is looked up.
    EXPECT_EQ(ERR_ENTRY_EXISTS, run("svd -m nothing"));
    // A single taken output is enough, here -w, though u is free. u must not be made on the way,
    // since the lines below use it as a free name.
    EXPECT_EQ(ERR_ENTRY_EXISTS, run("svd -m a -u u -w U_matrix"));
    EXPECT_EQ(ERR_NOT_FOUND, run("svd -m nothing -u u"));
    add_floats("", "field", {1, 2});
    EXPECT_EQ(ERR_TYPE_OR_USAGE, run("svd -m field -u u"));
    // A value that never converges: nothing is made.
    put("nan", {{1, NAN}, {2, 3}});
    EXPECT_EQ(ERR_SVD_CONVERGENCE, run("svd -m nan -u u"));
    EXPECT_EQ(ERR_SVD_CONVERGENCE, run("pinv -m nan -mout p"));
    for (const char *out : {"u", "W_matrix", "V_matrix", "p"})
        EXPECT_FALSE(exists(out)) << out;
}

TEST_F(MatrixWords, PseudoInverse)
{
    put("tall", {{1, 4}, {2, 5}, {3, 6}});
    ASSERT_EQ(0, run("pinv -m tall -mout p.tall"));
    EXPECT_EQ(USAGE_VDATA, usage_of("p"));
    // This is (A^T A)^-1 A^T. A^T A is {14, 32}, {32, 77} with determinant 54, so the first
    // element is (77*1 - 32*4) / 54 = -51/54.
    const rows expected = {{-51 / 54.0f, -6 / 54.0f, 39 / 54.0f}, {24 / 54.0f, 6 / 54.0f, -12 / 54.0f}};
    EXPECT_LT(largest_difference(expected, get("p.tall")), 1e-5);

    // A regular matrix whose singular values exceed 0.01: its inverse.
    put("a", {{4, 7}, {2, 6}});
    ASSERT_EQ(0, run("pinv -m a -mout pa"));
    EXPECT_LT(largest_difference(rows{{0.6f, -0.7f}, {-0.2f, 0.4f}}, get("pa")), 1e-5);

    // Singular values of 0.01 and below contribute nothing; above, they do.
    put("at", {{2, 0, 0}, {0, 0.01f, 0}, {0, 0, 0.0100001f}});
    ASSERT_EQ(0, run("pinv -m at -mout pat"));
    const rows pat = get("pat");
    EXPECT_FLOAT_EQ(0.5f, pat[0][0]);
    // The value on the limit gives exactly 0 where its reciprocal would be about 100. The one just
    // above it is inverted to about 99.999.
    EXPECT_EQ(0.0f, pat[1][1]);
    EXPECT_NEAR(1 / 0.0100001, pat[2][2], 1e-2);
}

}  // namespace
}  // namespace ril
