// Matrix entries in the name space: the creators, savem and loadm.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <array>
#include <fstream>
#include <sstream>
#include <string>

#include "kernel/namespace/frames.h"
#include "kernel/matrices/matrix.h"
#include "kernel/platform/error_detail.h"
#include "kernel/platform/large_blocks.h"
#include "kernel/namespace/namespace.h"
#include "kernel/platform/memory_limit.h"
#include "testing/endless_pipe.h"
#include "testing/kernel_host.h"
#include "testing/scratch_dir.h"

namespace ril {
namespace {

class MatrixEntries : public KernelHost {
protected:
    std::string file(const char *name) const { return dir_.file(name); }

    matrix_record *matrix(const char *path)
    {
        int usage = USAGE_MATRIX;
        void *record = nullptr;
        EXPECT_EQ(0, get_struct_data(sys(), path, &usage, &record)) << path;
        return static_cast<matrix_record *>(record);
    }

    // A nested 2 x 3 float matrix 1..6 at path.
    int make_2x3(const char *path)
    {
        int32_t *dims = static_cast<int32_t *>(malloc(2 * sizeof(int32_t)));
        dims[0] = 2;
        dims[1] = 3;
        void *values;
        EXPECT_EQ(0, alloc_matrix_values(MATRIX_FLOAT, dims, 2, &values));
        float **rows = static_cast<float **>(values);
        for (int i = 0; i < 6; i++)
            rows[i / 3][i % 3] = static_cast<float>(i + 1);
        int rc = create_matrix_entry(sys(), path, values, dims, 2, MATRIX_FLOAT);
        if (rc != 0) {
            free_matrix_values(values, dims, 2);
            free(dims);
        }
        return rc;
    }

    ScratchDir dir_;
};

std::string file_text(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(MatrixEntries, CreateMakesParentsAsDataFrames)
{
    ASSERT_EQ(0, make_2x3("a.b.m"));
    for (const char *frame : {"a", "a.b"}) {
        int usage = 0, count = 0;
        name_entry **members;
        ASSERT_EQ(0, get_frame_items(sys(), frame, &usage, &count, &members)) << frame;
        EXPECT_EQ(USAGE_DATA, usage) << frame;
    }
    name_entry *entry;
    ASSERT_EQ(0, find_entry(sys(), "a.b.m", &entry));
    EXPECT_EQ(TYPE_STRUCT, entry->type);
    EXPECT_EQ(USAGE_MATRIX, entry->usage);
    EXPECT_EQ(MATRIX_NESTED, matrix("a.b.m")->layout);
    // A taken path and a bad value type leave the arrays with the caller.
    EXPECT_EQ(ERR_ENTRY_EXISTS, make_2x3("a.b.m"));
    int32_t dims[1] = {1};
    float value = 1;
    EXPECT_EQ(ERR_UNKNOWN_TYPE, create_matrix_entry(sys(), "t", &value, dims, 1, 3));
    EXPECT_EQ(0, check_name_free(sys(), "t"));
}

TEST_F(MatrixEntries, FlatAndMemberCreators)
{
    float *block = static_cast<float *>(malloc(6 * sizeof(float)));
    for (int i = 0; i < 6; i++)
        block[i] = static_cast<float>(i);
    ASSERT_EQ(0, create_flat_matrix_entry(sys(), "flat", block, 2, 3));
    const matrix_record *flat = matrix("flat");
    EXPECT_EQ(MATRIX_FLAT, flat->layout);
    const int32_t index[2] = {1, 2};
    EXPECT_EQ(5.0f, *static_cast<float *>(matrix_element(flat, index)));
    float *other = static_cast<float *>(malloc(sizeof(float)));
    EXPECT_EQ(ERR_ENTRY_EXISTS, create_flat_matrix_entry(sys(), "flat", other, 1, 1));
    free(other);
    EXPECT_EQ(0, remove_entry(sys(), "flat")) << "freed as one block";

    ASSERT_EQ(0, create_data_frame(sys(), "f"));
    float **rows = alloc_float_row_block(2, 4, false);
    ASSERT_NE(nullptr, rows);
    for (int r = 0; r < 2; r++)
        for (int c = 0; c < 4; c++)
            rows[r][c] = static_cast<float>(10 * r + c);
    ASSERT_EQ(0, create_float_matrix_member(sys(), "f", "m", rows, 4, 2));
    const matrix_record *member = matrix("f.m");
    EXPECT_EQ(2, member->dims[0]);
    EXPECT_EQ(4, member->dims[1]);
    EXPECT_EQ(MATRIX_ROW_BLOCK, member->layout);
    EXPECT_EQ(13.0f, static_cast<float **>(member->values)[1][3]);
    EXPECT_EQ(13.0f, *static_cast<float *>(matrix_element(member, std::array<int32_t, 2>{1, 3}.data())));
    float **taken = alloc_float_row_block(1, 1, true);
    EXPECT_EQ(ERR_ENTRY_EXISTS, create_float_matrix_member(sys(), "f", "m", taken, 1, 1));
    free_float_row_block(taken, 1);
    EXPECT_EQ(0, remove_entry(sys(), "f.m")) << "freed as one block";
}

// Rows in one block, row after row, whatever the size: small blocks from the
// heap, large ones on huge-page boundaries; zeroed when asked; a matrix
// without rows or columns still answers a row array to free.
TEST(FloatRowBlocks, RowsFollowEachOtherInOneBlock)
{
    const struct {
        int32_t rows, columns;
    } shapes[] = {{0, 5}, {3, 0}, {1, 1}, {7, 13}, {1024, 1024}, {3, 700000}};
    for (const auto &s : shapes) {
        for (bool zeroed : {false, true}) {
            float **rows = alloc_float_row_block(s.rows, s.columns, zeroed);
            ASSERT_NE(nullptr, rows) << s.rows << " x " << s.columns;
            for (int32_t r = 1; r < s.rows; r++)
                ASSERT_EQ(rows[0] + static_cast<size_t>(r) * s.columns, rows[r]) << s.rows << " x " << s.columns;
            const size_t bytes = static_cast<size_t>(s.rows) * s.columns * sizeof(float);
            if (bytes >= large_block_min_bytes) {
                EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(rows[0]) % (size_t{2} << 20)) << "on a huge-page boundary";
            }
            if (zeroed && s.rows > 0 && s.columns > 0) {
                EXPECT_EQ(0.0f, rows[0][0]);
                EXPECT_EQ(0.0f, rows[s.rows - 1][s.columns - 1]);
            }
            if (s.rows > 0 && s.columns > 0)
                rows[s.rows - 1][s.columns - 1] = 1.0f;  // the last value is inside the block
            free_float_row_block(rows, s.rows);
        }
    }
}

TEST_F(MatrixEntries, SaveAndLoadRoundTrip)
{
    ASSERT_EQ(0, make_2x3("m"));
    int32_t *dims = static_cast<int32_t *>(malloc(3 * sizeof(int32_t)));
    dims[0] = 2;
    dims[1] = 0;
    dims[2] = 4;
    void *values;
    ASSERT_EQ(0, alloc_matrix_values(MATRIX_INT, dims, 3, &values));
    ASSERT_EQ(0, create_matrix_entry(sys(), "empty", values, dims, 3, MATRIX_INT));

    for (const char *name : {"m", "empty"}) {
        SCOPED_TRACE(name);
        const std::string path = file(name);
        ASSERT_EQ(0, save_matrix_file(sys(), path.c_str(), name));
        const std::string copy = std::string(name) + "_copy";
        ASSERT_EQ(0, load_matrix_file(sys(), path.c_str(), copy.c_str()));
        const matrix_record *a = matrix(name), *b = matrix(copy.c_str());
        ASSERT_EQ(a->ndims, b->ndims);
        EXPECT_EQ(a->value_type, b->value_type);
        for (int k = 0; k < a->ndims; k++)
            EXPECT_EQ(a->dims[k], b->dims[k]);
        EXPECT_EQ(ERR_ENTRY_EXISTS, load_matrix_file(sys(), path.c_str(), copy.c_str()));
    }
    EXPECT_EQ(6.0f, static_cast<float **>(matrix("m_copy")->values)[1][2]);
    EXPECT_EQ("ril_matrix\nname: m\ntype: 2\nndims: 2\ndimensions: 2 3\n"
              " 1.0 2.0 3.0\n 4.0 5.0 6.0\n",
              file_text(file("m")));
}

TEST_F(MatrixEntries, FlatMatrixSavesLikeItsNestedTwin)
{
    ASSERT_EQ(0, make_2x3("nested"));
    matrix_record *flat;
    ASSERT_EQ(0, matrix_to_flat(matrix("nested"), &flat));
    ASSERT_EQ(0, insert_matrix_record(sys(), "flat", flat));
    ASSERT_EQ(0, save_matrix_file(sys(), file("flat").c_str(), "flat"));
    ASSERT_EQ(0, save_matrix_file(sys(), file("nested").c_str(), "nested"));
    std::string nested_text = file_text(file("nested"));
    nested_text.replace(nested_text.find("nested"), 6, "flat");
    EXPECT_EQ(nested_text, file_text(file("flat")));
}

TEST_F(MatrixEntries, SaveFailures)
{
    ASSERT_EQ(0, make_2x3("m"));
    const std::string kept = file("kept");
    std::ofstream(kept) << "precious\n";
    EXPECT_EQ(ERR_NOT_FOUND, save_matrix_file(sys(), kept.c_str(), "mistyped"));
    EXPECT_EQ("precious\n", file_text(kept)) << "a missing matrix leaves the file alone";
    EXPECT_EQ(ERR_FILE_OPEN, save_matrix_file(sys(), file("no/such/dir").c_str(), "m"));
}

TEST_F(MatrixEntries, LoadFailuresLeaveNoEntry)
{
    const struct {
        const char *name;
        const char *text;
        int rc;
    } cases[] = {
        {"first_line", "ril_data\nname: m\ntype: 2\nndims: 1\ndimensions: 1\n 1\n", -1},
        {"short", "ril_matrix\nname: m\ntype: 2\nndims: 2\ndimensions: 2 2\n 1 2\n 3\n", -1},
        {"bad_dims", "ril_matrix\nname: m\ntype: 2\nndims: 2\ndimensions: -2 2\n", -1},
        {"no_ndims", "ril_matrix\nname: m\ntype: 2\nndims: 0\ndimensions:\n", -1},
    };
    for (const auto &c : cases) {
        std::ofstream(file(c.name), std::ios::binary) << c.text;
        EXPECT_EQ(c.rc, load_matrix_file(sys(), file(c.name).c_str(), c.name)) << c.name;
        EXPECT_EQ(0, check_name_free(sys(), c.name)) << c.name;
    }
    EXPECT_EQ(-1, load_matrix_file(sys(), file("missing").c_str(), "missing"));
}

// A zero dimension holds no values, yet the nested layout makes every block
// above it: a 69-byte file asked for 213 million of them and took minutes.
// Such a file is refused at once, leaving no entry.
TEST_F(MatrixEntries, ZeroDimensionBelowHugeOnesIsRefusedAtOnce)
{
    set_request_limit(2.0 * (1u << 30));
    std::ofstream(file("huge"), std::ios::binary)
        << "ril_matrix\nname: \ntype: 1\nndims: 5\ndimensions: 80 6 444442 0 2\n";
    EXPECT_NE(0, load_matrix_file(sys(), file("huge").c_str(), "huge"));
    EXPECT_EQ(0, check_name_free(sys(), "huge"));
    set_request_limit(0);
}

// A freed large block is kept and handed to the next request of about its
// size, so a word run again writes into memory already mapped; requests of
// other sizes, and blocks past the cache's room, get blocks of their own.
TEST(LargeBlocks, FreedBlocksServeTheNextRequestOfTheirSize)
{
    release_cached_large_blocks();
    const size_t four = size_t{4} << 20;
    void *a = large_block_allocate(four);
    large_block_free(a);
    void *b = large_block_allocate(four);
    EXPECT_EQ(a, b) << "the kept block is reused";
    void *c = large_block_allocate(four);
    EXPECT_NE(b, c);
    large_block_free(b);
    void *big = large_block_allocate(4 * four);
    EXPECT_NE(b, big) << "a block of a quarter the size does not serve";
    void *d = large_block_allocate(four - 1000);
    EXPECT_EQ(b, d) << "a little smaller: the same size once rounded to 2 MB";
    // More than the cache holds: every block is still freed once (the
    // sanitizers report a double free or a leak).
    void *many[40];
    for (void *&m : many)
        m = alloc_sized_block(kept_block_min_bytes * 2);
    for (void *m : many)
        large_block_free(m);
    large_block_free(c);
    large_block_free(d);
    large_block_free(big);
    release_cached_large_blocks();
    release_cached_large_blocks();
}

// The header is read first and the values no further than it says they
// can reach: a sound matrix followed by filler loads without reading it,
// and what is no regular file (a device or a pipe that never ends) is
// refused at once.
TEST_F(MatrixEntries, ReadsNoFurtherThanTheHeaderAllows)
{
    EXPECT_EQ(-1, load_matrix_file(sys(), "/dev/zero", "z"));
    EXPECT_EQ(0, check_name_free(sys(), "z"));

    const std::string sound = "ril_matrix\nname: m\ntype: 2\nndims: 1\ndimensions: 2\n 1.5 2\n";
    {
        endless_pipe pipe(file("m.pipe"), sound, ' ', 64u << 20);
        EXPECT_EQ(-1, load_matrix_file(sys(), file("m.pipe").c_str(), "m"));
        EXPECT_EQ(0, check_name_free(sys(), "m"));
    }
    std::ofstream(file("m.txt"), std::ios::binary) << sound << std::string(size_t{8} << 20, ' ');
    const long long before = process_bytes_read();
    ASSERT_EQ(0, load_matrix_file(sys(), file("m.txt").c_str(), "m"));
    if (before >= 0) {
        EXPECT_LT(process_bytes_read() - before, 1 << 20);
    }
    const matrix_record *m = matrix("m");
    ASSERT_EQ(1, m->ndims);
    EXPECT_EQ(2, m->dims[0]);
    EXPECT_EQ(1.5f, static_cast<float *>(m->values)[0]);
}

// The header is read in pieces of 4096 bytes and more: a dimensions line
// that the first piece ends inside is read whole from the next, and a
// header that does not end within 64 KB is refused naming that.
TEST_F(MatrixEntries, HeaderIsReadWholeAcrossPieces)
{
    std::string row;
    for (int i = 1; i <= 25; i++)
        row += " " + std::to_string(i);
    // The dimensions line begins at byte 35 + the name's length.
    for (size_t name_length = 4040; name_length <= 4062; name_length++) {
        SCOPED_TRACE(name_length);
        std::ofstream(file("m"), std::ios::binary)
            << "ril_matrix\nname: " << std::string(name_length, 'n') << "\ntype: 1\nndims: 2\ndimensions: 2 25\n"
            << row << "\n" << row << "\n";
        ASSERT_EQ(0, load_matrix_file(sys(), file("m").c_str(), "m"));
        const matrix_record *m = matrix("m");
        EXPECT_EQ(2, m->dims[0]);
        EXPECT_EQ(25, m->dims[1]);
        EXPECT_EQ(25, static_cast<int32_t **>(m->values)[1][24]);
        ASSERT_EQ(0, remove_entry(sys(), "m"));
    }
    std::ofstream(file("long"), std::ios::binary)
        << "ril_matrix\nname: " << std::string(70000, 'n') << "\ntype: 1\nndims: 1\ndimensions: 1\n 1\n";
    EXPECT_EQ(-1, load_matrix_file(sys(), file("long").c_str(), "long"));
    EXPECT_EQ("Cannot read " + file("long") + ": its header does not end within its first 65536 bytes",
              take_error_detail(-1));
}

// A transform of N x N writes two blocks of N x N floats, which the user
// removes before running it again. At every size from 256 x 256 (a quarter
// megabyte, above the size the C library maps apart) to 4096 x 4096 (64 MB
// each), the second call must get the first call's two blocks back, kept
// mapped with what was written in them, rather than fresh memory to fault in
// anew (a block mapped anew reads zeros).
TEST(LargeBlocks, ATransformsTwoBlocksAreKeptForItsNextCallAtEverySize)
{
    for (size_t side : {256, 512, 1024, 2048, 4096}) {
        release_cached_large_blocks();
        const size_t bytes = side * side * sizeof(float), middle = bytes / 2;
        char *first[2] = {static_cast<char *>(alloc_sized_block(bytes)), static_cast<char *>(alloc_sized_block(bytes))};
        ASSERT_TRUE(first[0] && first[1]);
        first[0][middle] = 'r';
        first[1][middle] = 'i';
        large_block_free(first[0]);
        large_block_free(first[1]);
        char *again[2] = {static_cast<char *>(alloc_sized_block(bytes)), static_cast<char *>(alloc_sized_block(bytes))};
        ASSERT_TRUE(again[0] && again[1]);
        const bool same = (again[0] == first[0] && again[1] == first[1]) ||
                          (again[0] == first[1] && again[1] == first[0]);
        EXPECT_TRUE(same) << side << " x " << side;
        if (same) {
            EXPECT_EQ(std::string("ri"), (std::string{first[0][middle], first[1][middle]})) << side << " x " << side;
        }
        large_block_free(again[0]);
        large_block_free(again[1]);
    }
    release_cached_large_blocks();
}

}  // namespace
}  // namespace ril
