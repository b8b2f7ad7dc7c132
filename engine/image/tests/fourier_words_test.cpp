// The Fourier words: convmatrix, fft, fft2, conv, visualfft, shiftspec and
// balance, run as command lines through the image module, and the spectrum
// frame writer.
#include <gtest/gtest.h>

#include <math.h>
#include <stdlib.h>
#include <string.h>

#include <complex>
#include <limits>
#include <string>
#include <vector>

#include "image/core/fourier.h"
#include "image/file_images/fourier_words.h"
#include "image/image_modules.h"
#include "image/file_images/spectrum_frames.h"
#include "kernel/images/image.h"
#include "kernel/interpreter/ret_buffer.h"
#include "kernel/interpreter/tokens.h"
#include "kernel/matrices/matrix.h"
#include "kernel/namespace/frames.h"
#include "kernel/namespace/namespace.h"
#include "testing/kernel_host.h"
#include "testing/matrix_rows.h"
#include "testing/page_faults.h"

namespace ril {
namespace {

using cplx = std::complex<double>;

// A test drives a word in three steps: the put helpers make input entries in the namespace, run()
// executes a command line and returns its code, and rows_at(), vector_at(), members_of() or
// image_at() read back what it made. reply_strings() covers the text reply. Entries last until the
// test removes them, so a second command writing to the same name answers ERR_ENTRY_EXISTS.
class FourierWords : public KernelHost {
protected:
    void TearDown() override
    {
        // The reply of the last run() stays alive after the call so that reply_strings() can read
        // it, which leaves the final one to be released here.
        ret_buffer_free(&reply_);
        KernelHost::TearDown();
    }

    // Tokenises the line and offers it to the image module, as the executor does.
    int run(const std::string &line)
    {
        // tokenize_line() sets this to the part of the line the word's own handler reads, and it
        // is passed on in the module_call unchanged.
        const char *args;
        EXPECT_EQ(0, tokenize_line(line.c_str(), &args, list_option_words, list_option_ends)) << line;
        const char *word = first_token();
        // Each run starts with a fresh buffer, so reply_strings() reports the latest command
        // alone. A refusal that writes nothing therefore gives an empty list, not the strings of
        // the command before it.
        ret_buffer_free(&reply_);
        EXPECT_EQ(0, ret_buffer_init(&reply_));
        return image_commands(module_call{sys(), word, &reply_, args, nullptr, 0});
    }

    // The strings of the last reply.
    std::vector<std::string> reply_strings()
    {
        std::vector<std::string> out;
        int32_t pos = ret_buffer_header_size;
        // Reading stops at the first tag that is not RET_STRING, so a string placed after another
        // kind of value would not be listed.
        while (ret_buffer_read_tag(reply_, &pos) == RET_STRING) {
            char *text = nullptr;
            EXPECT_EQ(0, ret_buffer_read_string(reply_, &pos, &text));
            out.emplace_back(text);
            // The read hands over a heap copy, and emplace_back has already copied it into the
            // vector, so it is freed here.
            free(text);
        }
        return out;
    }

    void put(const char *path, const matrix_rows &values) { ASSERT_EQ(0, put_matrix_rows(sys(), path, values)) << path; }

    // A 1-D matrix of floats or ints.
    void put_vector(const char *path, const std::vector<float> &values, int value_type = MATRIX_FLOAT)
    {
        // Floats and 32-bit ints both take 4 bytes. The extra 4 keep the request above zero when
        // the vector is empty, where malloc(0) may return null.
        void *data = malloc(values.size() * 4 + 4);
        for (size_t k = 0; k < values.size(); k++) {
            if (value_type == MATRIX_FLOAT)
                static_cast<float *>(data)[k] = values[k];
            else
                static_cast<int32_t *>(data)[k] = static_cast<int32_t>(values[k]);
        }
        // The length goes on the heap because it passes to the entry together with the data;
        // neither is freed in this helper.
        int32_t *dims = static_cast<int32_t *>(malloc(sizeof(int32_t)));
        dims[0] = static_cast<int32_t>(values.size());
        ASSERT_EQ(0, create_matrix_entry(sys(), path, data, dims, 1, value_type)) << path;
    }

    // A 2-D matrix in the flat layout (the matrix algebra's).
    void put_flat(const char *path, const matrix_rows &values)
    {
        // The column count comes from the first row, so values must have at least one row, and the
        // others must be as long as the first.
        const int32_t rows = static_cast<int32_t>(values.size()), columns = static_cast<int32_t>(values[0].size());
        float *data = static_cast<float *>(malloc(sizeof(float) * static_cast<size_t>(rows * columns)));
        // The flat layout stores column after column: {{1, 2, 3}, {6, 3, 3}} becomes 1, 6, 2, 3,
        // 3, 3, since element (r, c) lands at c * rows + r.
        for (int32_t r = 0; r < rows; r++)
            for (int32_t c = 0; c < columns; c++)
                data[c * rows + r] = values[r][c];
        ASSERT_EQ(0, create_flat_matrix_entry(sys(), path, data, rows, columns)) << path;
    }

    // A 2-D int matrix.
    void put_int_matrix(const char *path, int32_t rows, int32_t columns)
    {
        // No values are written to the matrix, because the tests use it for its type and its size
        // alone. The stack array serves the allocation, while the entry gets its own heap copy of
        // the dimensions.
        const int32_t dims_in[2] = {rows, columns};
        void *values = nullptr;
        ASSERT_EQ(0, alloc_matrix_values(MATRIX_INT, dims_in, 2, &values));
        int32_t *dims = static_cast<int32_t *>(malloc(2 * sizeof(int32_t)));
        dims[0] = rows;
        dims[1] = columns;
        ASSERT_EQ(0, create_matrix_entry(sys(), path, values, dims, 2, MATRIX_INT));
    }

    // A grey image of the given rows of bytes.
    void put_grey(const char *name, const std::vector<std::vector<int>> &bytes)
    {
        image_record *image;
        // Width comes before height here, and both are read from the bytes: {{0, 200, 127}, {128,
        // 255, 1}} makes an image 3 wide and 2 high.
        ASSERT_EQ(0, create_image_record(name, static_cast<int32_t>(bytes[0].size()),
                                         static_cast<int32_t>(bytes.size()), IMAGE_GREY, &image));
        for (size_t y = 0; y < bytes.size(); y++)
            for (size_t x = 0; x < bytes[y].size(); x++)
                image->rows[y][x] = static_cast<unsigned char>(bytes[y][x]);
        // From here the namespace owns the record and releases it through free_image_record, so
        // the tests do not free it.
        ASSERT_EQ(0, insert_struct(sys(), name, USAGE_IMAGE, image, free_image_record));
    }

    // A path without a matrix gives no rows, so a comparison with expected values fails with a
    // message instead of following a null pointer. Nested and flat matrices both come back as
    // rows, which lets the tests compare the two layouts directly.
    matrix_rows rows_at(const std::string &path)
    {
        const matrix_record *m = matrix_record_at(sys(), path.c_str());
        return m ? rows_of(m) : matrix_rows{};
    }

    // The values are read as one run of floats, dims[0] long, so the path must name a 1-D float
    // matrix. A missing one gives an empty vector.
    std::vector<float> vector_at(const std::string &path)
    {
        const matrix_record *m = matrix_record_at(sys(), path.c_str());
        if (!m)
            return {};
        EXPECT_EQ(1, m->ndims);
        const float *v = static_cast<const float *>(m->values);
        return std::vector<float>(v, v + m->dims[0]);
    }

    // The names of a frame's members, in order.
    std::vector<std::string> members_of(const char *frame)
    {
        std::vector<std::string> names;
        // A missing entry and an entry that is no frame give the same empty list as a frame
        // without members; tests that need to tell them apart look the entry up with find() or
        // exists().
        name_entry *f = find(frame);
        if (!f || f->type != TYPE_FRAME)
            return names;
        // A frame keeps its members as an array of entry pointers. Their order is part of what the
        // tests compare, so a word that made "imag" before "real" would fail.
        for (int32_t i = 0; i < f->count; i++)
            names.emplace_back(static_cast<name_entry **>(f->data)[i]->name);
        return names;
    }

    // The record stays the property of the namespace: callers must not free it, and the pointer is
    // good until the entry is removed.
    image_record *image_at(const char *name)
    {
        // The look-up takes the wanted usage through this variable, so an entry of another kind at
        // that name is reported as a failure and not cast to an image.
        int usage = USAGE_IMAGE;
        void *record = nullptr;
        EXPECT_EQ(0, get_struct_data(sys(), name, &usage, &record)) << name;
        return static_cast<image_record *>(record);
    }

    // Null until the first run(), then the reply of the latest one. run() replaces it and
    // TearDown() releases the last.
    ret_buffer *reply_ = nullptr;
};

// A rows x columns pattern of values in [-4, 4).
matrix_rows pattern(int32_t rows, int32_t columns, uint32_t seed)
{
    // The same seed gives the same matrix on any platform, so a test can build its input twice or
    // hand it to the reference transform. Values are multiples of 1/8192, which a float holds
    // exactly.
    matrix_rows out(static_cast<size_t>(rows), std::vector<float>(static_cast<size_t>(columns)));
    for (auto &row : out)
        for (auto &v : row) {
            // Unsigned arithmetic wraps modulo 2^32 by definition, so the overflow here is part of
            // the generator. From seed 1 the next state is 1103527590.
            seed = seed * 1103515245u + 12345u;
            // Sixteen middle bits are scaled to [0, 8) and moved down by 4. State 1103527590 gives
            // 50814, then about 6.2029, then 2.2029; the largest, 65535, gives just under 4.
            v = static_cast<float>((seed >> 8) & 0xFFFF) / 8192.0f - 4.0f;
        }
    return out;
}

// ---- convmatrix -------------------------------------------------------------

TEST_F(FourierWords, ConvmatrixTakesTheBytesAsTheRealPart)
{
    // The bytes straddle 127 and 128, the place where a signed and an unsigned reading part.
    put_grey("img", {{0, 200, 127}, {128, 255, 1}});
    ASSERT_EQ(0, run("convmatrix -in img -out S"));
    EXPECT_EQ(USAGE_VDATA, find("S")->usage);
    EXPECT_EQ((std::vector<std::string>{"real", "imag"}), members_of("S"));
    EXPECT_EQ((matrix_rows{{0, 200, 127}, {128, 255, 1}}), rows_at("S.real"));
    EXPECT_EQ((matrix_rows{{0, 0, 0}, {0, 0, 0}}), rows_at("S.imag"));

    ASSERT_EQ(0, run("convmatrix -in img -out T -sign"));
    // With -sign a byte is read as a signed 8-bit value: 200 becomes 200 - 256 = -56, 128 becomes
    // -128 and 255 becomes -1, while 127 and below stay as they are.
    EXPECT_EQ((matrix_rows{{0, -56, 127}, {-128, -1, 1}}), rows_at("T.real"));

    EXPECT_EQ(ERR_ENTRY_EXISTS, run("convmatrix -in img -out T"));
    EXPECT_EQ(ERR_NOT_FOUND, run("convmatrix -in nothing -out U"));
    // An indexed image is refused where a grey one is accepted, and the refusal must come before
    // the output frame U is made.
    image_record *indexed;
    ASSERT_EQ(0, create_image_record("ix", 2, 2, IMAGE_INDEXED, &indexed));
    ASSERT_EQ(0, insert_struct(sys(), "ix", USAGE_IMAGE, indexed, free_image_record));
    EXPECT_EQ(ERR_GRAPH_TYPE, run("convmatrix -in ix -out U"));
    EXPECT_FALSE(exists("U"));
}

// ---- fft --------------------------------------------------------------------

TEST_F(FourierWords, FftPadsToAPowerOfTwoAndMatchesThePlainTransform)
{
    // Five values pad to eight. The length is not a power of two, so a transform that ignored the
    // padding would give other frequencies.
    const std::vector<float> re = {1, -2, 0.5f, 3, 4}, im = {0, 1, 0, -1, 2};
    put_vector("V.real", re);
    put_vector("V.imag", im);
    ASSERT_EQ(0, run("fft -d V -dout X -spec -angle"));
    EXPECT_EQ(USAGE_DATA, find("X")->usage);
    EXPECT_EQ((std::vector<std::string>{"real", "imag", "spec", "angle"}), members_of("X"));
    const std::vector<float> xr = vector_at("X.real"), xi = vector_at("X.imag");
    const std::vector<float> spec = vector_at("X.spec"), angle = vector_at("X.angle");
    ASSERT_EQ(8u, xr.size());
    // The expected spectrum is the plain sum over the definition. Only the five given values enter
    // it, since padding zeros add nothing, but the angle divides by the padded length 8.
    for (int k = 0; k < 8; k++) {
        cplx sum = 0;
        for (int m = 0; m < 5; m++)
            sum += cplx(re[m], im[m]) * std::polar(1.0, -2 * M_PI * m * k / 8);
        EXPECT_NEAR(sum.real(), xr[k], 1e-5) << k;  // forward: unscaled
        EXPECT_NEAR(sum.imag(), xi[k], 1e-5) << k;
        EXPECT_NEAR(std::abs(sum), spec[k], 1e-5) << k;
        // The quotient loses the signs of the two parts: for -1 + i it gives atan(-1) = -0.785,
        // where a four-quadrant angle would be 2.356.
        EXPECT_NEAR(atan(sum.imag() / sum.real()), angle[k], 1e-5) << k;  // +-pi/2, not four quadrants
    }

    // The inverse divides by the padded length: X back to V, zeros after it.
    ASSERT_EQ(0, run("fft -d X -dout Y -inv"));
    // X also holds "spec" and "angle", yet Y gets the two default members: the extra ones follow
    // the options of the command and not the input.
    EXPECT_EQ((std::vector<std::string>{"real", "imag"}), members_of("Y"));
    const std::vector<float> yr = vector_at("Y.real"), yi = vector_at("Y.imag");
    for (int k = 0; k < 8; k++) {
        EXPECT_NEAR(k < 5 ? re[k] : 0, yr[k], 1e-5) << k;
        EXPECT_NEAR(k < 5 ? im[k] : 0, yi[k], 1e-5) << k;
    }
}

TEST_F(FourierWords, FftAngleWhereTheRealPartIsZero)
{
    // An imaginary impulse transforms to i, i, i, i: every real part 0.
    put_vector("V.real", {0, 0, 0, 0});
    put_vector("V.imag", {1, 0, 0, 0});
    ASSERT_EQ(0, run("fft -d V -dout X -angle"));
    EXPECT_EQ((std::vector<std::string>{"real", "imag", "angle"}), members_of("X"));
    EXPECT_EQ(std::vector<float>(4, 0.0f), vector_at("X.real"));
    // The quotient 1/0 has no finite value, so the word must supply the angle itself. The
    // comparison is exact and the expected value is the constant 1.570796f, three float steps
    // below pi/2 rounded to float; a result from atan would not match.
    EXPECT_EQ(std::vector<float>(4, 1.570796f), vector_at("X.angle"));
}

TEST_F(FourierWords, FftRefusals)
{
    // The frames below each break one condition, apart from "ok", which is a complete input: a
    // real part without an imaginary one is accepted, as its last use in the table needs.
    put_vector("ok.real", {1, 2, 3});
    put_vector("noreal.imag", {1, 2});
    ASSERT_EQ(0, create_data_frame(sys(), "field"));
    // This "real" is a data field and not a matrix, so the member is found by name but has the
    // wrong entry type. The array passes to the entry.
    float *values = static_cast<float *>(calloc(2, sizeof(float)));
    ASSERT_EQ(0, insert_field(sys(), "field", "real", TYPE_FLOAT, USAGE_FIELD, 2, values));
    put_vector("mixed.real", {1, 2});
    put_vector("mixed.imag", {1, 2}, MATRIX_INT);
    put_vector("dims.real", {1, 2});
    put("dims.imag", {{1, 2}});
    put("flat2d.real", {{1, 2}, {3, 4}});
    put_vector("lengths.real", {1, 2, 3});
    put_vector("lengths.imag", {1, 2});
    put_vector("ints.real", {1, 2, 3}, MATRIX_INT);
    // The code depends on which condition fails. Parts that differ in value type or in number of
    // dimensions answer ERR_LENGTH_MISMATCH, while two vectors of 3 and 2 values answer
    // ERR_NOT_2D_MATRIX, the same as a real part that is itself 2-D.
    const struct {
        const char *line;
        int rc;
    } cases[] = {
        {"fft -d nothing -dout X", ERR_ENTRY_NOT_FOUND},
        {"fft -d ok.real -dout X", ERR_ENTRY_NOT_FOUND},  // a matrix, not a frame
        {"fft -d noreal -dout X", ERR_SPECTRUM_MEMBERS},
        {"fft -d field -dout X", ERR_DATA_TYPES},
        {"fft -d mixed -dout X", ERR_LENGTH_MISMATCH},
        {"fft -d dims -dout X", ERR_LENGTH_MISMATCH},
        {"fft -d flat2d -dout X", ERR_NOT_2D_MATRIX},
        {"fft -d lengths -dout X", ERR_NOT_2D_MATRIX},
        {"fft -d ints -dout X", ERR_NOT_FLOAT_MATRIX},
        {"fft -d ok -dout ok", ERR_ENTRY_EXISTS},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.rc, run(c.line)) << c.line;
    EXPECT_FALSE(exists("X"));
}

// ---- fft2 -------------------------------------------------------------------

TEST_F(FourierWords, Fft2PadsAndRoundTrips)
{
    // Both 50 and 60 round up to 64, so a square output comes from an input that is not square,
    // and a swap of rows and columns would show in the zeros after the round trip.
    const matrix_rows re = pattern(50, 60, 1), im = pattern(50, 60, 2);
    put("S.real", re);
    put("S.imag", im);
    ASSERT_EQ(0, run("fft2 -in S -out T"));
    // The reply gives the size of the input, width first, and not the padded size. The second
    // command reports 64 by 64 because its input is already padded.
    EXPECT_EQ((std::vector<std::string>{" Width: 60, Height: 50"}), reply_strings());
    EXPECT_EQ((std::vector<std::string>{"real", "imag"}), members_of("T"));
    EXPECT_EQ(64u, rows_at("T.real").size());
    EXPECT_EQ(64u, rows_at("T.imag")[0].size());

    ASSERT_EQ(0, run("fft2 -in T -out U -inv -re -im"));
    EXPECT_EQ((std::vector<std::string>{" Width: 64, Height: 64"}), reply_strings());
    const matrix_rows ur = rows_at("U.real"), ui = rows_at("U.imag");
    ASSERT_EQ(64u, ur.size());
    // The round trip returns the input in the first 50 rows and 60 columns and zeros elsewhere, so
    // the two directions together scale by exactly one.
    for (int i = 0; i < 64; i++)
        for (int j = 0; j < 64; j++) {
            const bool inside = i < 50 && j < 60;
            ASSERT_NEAR(inside ? re[i][j] : 0, ur[i][j], 1e-4) << i << "," << j;
            ASSERT_NEAR(inside ? im[i][j] : 0, ui[i][j], 1e-4) << i << "," << j;
        }
}

// fft2 run again on the same input, its previous output removed, writes into
// memory already mapped: at 512 x 512 (two 1 MB outputs, below the huge
// blocks but above what the C library maps apart) the second call faults in
// pages for its smaller blocks at most (its work block, row pointers and
// records: about a hundred under the sanitizers), not its 512 pages of
// output besides (over 700 then).
TEST_F(FourierWords, Fft2RunAgainFaultsItsOutputInOnce)
{
    put("S.real", pattern(512, 512, 3));
    ASSERT_EQ(0, run("fft2 -in S -out T"));
    // Removing T does two jobs: it frees the name, which must not exist for the second run, and it
    // gives the output memory back so that the second run can take it again.
    ASSERT_EQ(0, remove_entry(sys(), "T"));
    // The count is taken after the removal, so that faults from freeing T are not charged to the
    // second run.
    const long before = thread_minor_faults();
    ASSERT_EQ(0, run("fft2 -in S -out T"));
    // Two arrays of 512 x 512 floats are 2,097,152 bytes, or 512 pages of 4096. The limit of a
    // quarter, 128, lies above the hundred or so faults of the smaller blocks and far below a run
    // that faults its output in again.
    const long output_pages = 2 * 512 * 512 * sizeof(float) / 4096;
    EXPECT_LT(thread_minor_faults() - before, output_pages / 4);
}

// The forward fft2 divides by the number of elements, unlike fft, which divides on the inverse.
// Element (0, 0) is the plain sum of the input, so after the division it is the mean of the 4096
// bytes.
TEST_F(FourierWords, Fft2SpecOfAnImageHoldsTheMeanFirst)
{
    std::vector<std::vector<int>> bytes(64, std::vector<int>(64));
    double sum = 0;
    for (int y = 0; y < 64; y++)
        for (int x = 0; x < 64; x++) {
            // The bytes vary along both axes and wrap at 256, and the sum is kept in the same pass
            // so that the mean can be checked.
            bytes[y][x] = (x * 7 + y * 13) % 256;
            sum += bytes[y][x];
        }
    put_grey("img", bytes);
    ASSERT_EQ(0, run("convmatrix -in img -out S"));
    ASSERT_EQ(0, run("fft2 -in S -out T -spec"));
    // Naming one part turns the default pair off: with -spec alone, neither "real" nor "imag" is
    // made.
    EXPECT_EQ((std::vector<std::string>{"spec"}), members_of("T"));
    EXPECT_NEAR(sum / 4096, rows_at("T.spec")[0][0], 1e-3);
    EXPECT_EQ((std::vector<std::string>{" Width: 64, Height: 64"}), reply_strings());

    ASSERT_EQ(0, run("fft2 -in S -out A -all"));
    // Members come in the fixed order real, imag, angle, spec. The order of the options does not
    // count, as "-angle -re" below still gives "real" first.
    EXPECT_EQ((std::vector<std::string>{"real", "imag", "angle", "spec"}), members_of("A"));
    ASSERT_EQ(0, run("fft2 -in S -out B -angle -re"));
    EXPECT_EQ((std::vector<std::string>{"real", "angle"}), members_of("B"));
}

// -nulls puts the W x H block at the end (0), centred (1) or at the start
// (2, and any other value; the option counts by its low byte). The inverse
// of the forward transform shows where the block was.
TEST_F(FourierWords, Fft2PlacesTheInputBlock)
{
    put("S.real", {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}, {13, 14, 15}});  // 5 x 3 in 8 x 4
    // The free space is 8 - 5 = 3 rows and 4 - 3 = 1 column. At the end the block starts at (3,
    // 1); centred it starts at (3 / 2, 1 / 2) = (1, 0) in whole numbers. The low byte of 256 is 0
    // and that of -255 is 1, so these two repeat the first two cases.
    const struct {
        const char *nulls;
        int row0, column0;
    } cases[] = {{"0", 3, 1}, {"1", 1, 0}, {"2", 0, 0}, {"7", 0, 0}, {"256", 3, 1}, {"-255", 1, 0}};
    for (const auto &c : cases) {
        ASSERT_EQ(0, run(std::string("fft2 -in S -out F -nulls ") + c.nulls)) << c.nulls;
        ASSERT_EQ(0, run("fft2 -in F -out B -inv -re"));
        const matrix_rows back = rows_at("B.real");
        ASSERT_EQ(8u, back.size());
        for (int i = 0; i < 8; i++)
            for (int j = 0; j < 4; j++) {
                // Element (i, j) is turned back into a position in the block. With -nulls 0, (3,
                // 1) maps to (0, 0) and must hold 1, and (7, 3) maps to (4, 2) and must hold 15.
                const int r = i - c.row0, k = j - c.column0;
                const float want = r >= 0 && r < 5 && k >= 0 && k < 3 ? static_cast<float>(r * 3 + k + 1) : 0.0f;
                EXPECT_NEAR(want, back[i][j], 1e-4) << "nulls " << c.nulls << " at " << i << "," << j;
            }
        // Both names must be free again before the next placement is run.
        ASSERT_EQ(0, remove_entry(sys(), "F"));
        ASSERT_EQ(0, remove_entry(sys(), "B"));
    }
}

// The padded arrays are not zeroed before the input is placed: every value
// outside the block must still be zero, wherever the block stands and
// whichever members the input has. Each case runs on memory the case before
// freed, full of values; its output must be fft_2d of arrays zeroed first
// (fft_2d_real for an input without an imaginary part, whose imaginary
// arrays are not even read).
TEST_F(FourierWords, Fft2PaddingIsZeroWhereverTheBlockStands)
{
    // R has a real part alone, C has both parts and P has magnitude and angle, so the three inputs
    // cover the three ways the arrays can be filled.
    const matrix_rows a = pattern(5, 3, 5), b = pattern(5, 3, 6);
    put("R.real", a);
    put("C.real", a);
    put("C.imag", b);
    put("P.spec", a);
    put("P.angle", b);
    const struct {
        const char *nulls;
        int row0, column0;
    } placements[] = {{"0", 3, 1}, {"1", 1, 0}, {"2", 0, 0}};
    for (const char *input : {"R", "C", "P"})
        for (const auto &p : placements) {
            // The expected arrays start as zeros over the whole 8 x 4, which is the state the word
            // has to reproduce without clearing its own.
            matrix_rows re(8, std::vector<float>(4, 0.0f)), im = re;
            for (int i = 0; i < 5; i++)
                for (int j = 0; j < 3; j++) {
                    float &r = re[static_cast<size_t>(p.row0 + i)][static_cast<size_t>(p.column0 + j)];
                    float &m = im[static_cast<size_t>(p.row0 + i)][static_cast<size_t>(p.column0 + j)];
                    const float x = a[static_cast<size_t>(i)][static_cast<size_t>(j)];
                    const float y = b[static_cast<size_t>(i)][static_cast<size_t>(j)];
                    // The product is formed in double and rounded to float once. The comparison
                    // below is exact, so another order of rounding, such as a float cosine, could
                    // fail it in the last bit.
                    r = input[0] == 'P' ? static_cast<float>(x * cos(static_cast<double>(y))) : x;
                    m = input[0] == 'P' ? static_cast<float>(x * sin(static_cast<double>(y))) : input[0] == 'C' ? y : 0.0f;
                }
            float *re_rows[8], *im_rows[8];
            for (size_t i = 0; i < 8; i++) {
                re_rows[i] = re[i].data();
                im_rows[i] = im[i].data();
            }
            // The transforms work in place, so re and im hold the expected spectrum afterwards.
            // For R the imaginary rows are output alone.
            ASSERT_EQ(0, (input[0] == 'R' ? fft_2d_real : fft_2d)(re_rows, im_rows, 1, 4, 8));
            ASSERT_EQ(0, run(std::string("fft2 -in ") + input + " -out T -nulls " + p.nulls));
            EXPECT_EQ(re, rows_at("T.real")) << input << " nulls " << p.nulls;
            EXPECT_EQ(im, rows_at("T.imag")) << input << " nulls " << p.nulls;
            // Removing T hands its block, full of spectrum values, back to the allocator for the
            // next case. Without this the name would be taken as well.
            ASSERT_EQ(0, remove_entry(sys(), "T"));
        }
}

// fft2's output for W x H inputs at the start of N x M zeroed arrays, by
// the transform given: fft_2d, or fft_2d_real of the real part alone.
struct padded_transform {
    // The two parts of a spectrum, one row of floats to a vector, in the shape rows_at() returns
    // so that they compare directly.
    matrix_rows real, imag;
};

// Here m is the number of columns and n the number of rows, the order the transforms take them in.
// Both must be powers of two at least as large as the input; im_in is not read when real_transform
// is set.
padded_transform transform_padded(const matrix_rows &re_in, const matrix_rows &im_in, int32_t m, int32_t n,
                                  bool real_transform)
{
    padded_transform t{matrix_rows(static_cast<size_t>(n), std::vector<float>(static_cast<size_t>(m), 0.0f)),
                       matrix_rows(static_cast<size_t>(n), std::vector<float>(static_cast<size_t>(m), 0.0f))};
    for (size_t i = 0; i < re_in.size(); i++)
        for (size_t j = 0; j < re_in[i].size(); j++) {
            t.real[i][j] = re_in[i][j];
            t.imag[i][j] = real_transform ? 0.0f : im_in[i][j];
        }
    // The transforms want arrays of row pointers. These point into t itself, so the result is
    // written straight into the value returned, and t must not be resized after they are taken.
    std::vector<float *> re_rows, im_rows;
    for (size_t i = 0; i < static_cast<size_t>(n); i++) {
        re_rows.push_back(t.real[i].data());
        im_rows.push_back(t.imag[i].data());
    }
    EXPECT_EQ(0, (real_transform ? fft_2d_real : fft_2d)(re_rows.data(), im_rows.data(), 1, m, n));
    return t;
}

// An imaginary part of zeros alone, as convmatrix of a grey image makes
// (the help's path), takes the transform for real values: fft2 gives its
// bits, within float roundings of the complex transform's. Zeros written
// -0 count, in either matrix layout; one element that is not zero keeps
// the complex transform.
TEST_F(FourierWords, Fft2OfAnImaginaryPartOfZerosTakesTheRealTransform)
{
    // Seven rows and eleven columns pad to 8 x 16, so both directions have padding and the two
    // sides differ.
    std::vector<std::vector<int>> bytes(7, std::vector<int>(11));
    for (size_t y = 0; y < bytes.size(); y++)
        for (size_t x = 0; x < bytes[y].size(); x++)
            bytes[y][x] = static_cast<int>((y * 37 + x * 91 + x * y * 13) % 256);
    put_grey("img", bytes);
    ASSERT_EQ(0, run("convmatrix -in img -out S"));
    const matrix_rows re = rows_at("S.real"), zeros = rows_at("S.imag");
    matrix_rows negative = zeros, one = zeros;
    // -0.0f equals 0 but has its sign bit set, so a test for zeros that compared bytes would send
    // this input to the complex transform and give other last bits.
    for (auto &row : negative)
        for (float &v : row)
            v = -0.0f;
    // The value is far too small to change a float of the result, but it is not zero, so it alone
    // decides which transform must run.
    one[3][4] = 1e-30f;
    put("N.real", re);
    put("N.imag", negative);
    put("F.real", re);
    // The real part is nested and the imaginary part flat, so the check for zeros must read the
    // second layout too.
    put_flat("F.imag", zeros);
    put("O.real", re);
    put("O.imag", one);

    const padded_transform by_real = transform_padded(re, zeros, 16, 8, true);
    const padded_transform by_complex = transform_padded(re, zeros, 16, 8, false);
    const padded_transform with_one = transform_padded(re, one, 16, 8, false);
    // The table holds references to the three results above, which stay alive for the whole loop.
    // S, N and F must match the real transform bit for bit, and O the complex one.
    const struct {
        const char *input;
        const padded_transform &expected;
    } cases[] = {{"S", by_real}, {"N", by_real}, {"F", by_real}, {"O", with_one}};
    for (const auto &c : cases) {
        ASSERT_EQ(0, run(std::string("fft2 -in ") + c.input + " -out T"));
        EXPECT_EQ(c.expected.real, rows_at("T.real")) << c.input;
        EXPECT_EQ(c.expected.imag, rows_at("T.imag")) << c.input;
        const matrix_rows tr = rows_at("T.real"), ti = rows_at("T.imag");
        for (size_t i = 0; i < tr.size(); i++)
            for (size_t j = 0; j < tr[i].size(); j++) {
                // This holds for O as well, although its own expected result is with_one: an added
                // 1e-30 is lost against values of this size.
                EXPECT_NEAR(by_complex.real[i][j], tr[i][j], 1e-4) << c.input << " " << i << " " << j;
                EXPECT_NEAR(by_complex.imag[i][j], ti[i][j], 1e-4) << c.input << " " << i << " " << j;
            }
        ASSERT_EQ(0, remove_entry(sys(), "T"));
    }
    // The two transforms differ in last bits here: the bits above tell
    // which one ran.
    EXPECT_NE(by_real.real, by_complex.real);
}

// Without "real" the input is spec (cos angle, sin angle) over the W x H of
// the members; only those elements are read (the arrays are padded to 8 x 8).
TEST_F(FourierWords, Fft2PolarPathReadsOnlyTheMembers)
{
    // The angles run from -4 to 4 radians, past pi on both sides, and the magnitudes may be
    // negative; the input is the plain product with cosine and sine either way.
    const matrix_rows spec = pattern(5, 6, 3), angle = pattern(5, 6, 4);
    matrix_rows re = spec, im = spec;
    for (int i = 0; i < 5; i++)
        for (int j = 0; j < 6; j++) {
            // Cosine and sine are taken in double and the product is rounded to float once. The
            // spectra of P and C are compared exactly, so the members of C must be rounded as the
            // word rounds them.
            re[i][j] = static_cast<float>(spec[i][j] * cos(static_cast<double>(angle[i][j])));
            im[i][j] = static_cast<float>(spec[i][j] * sin(static_cast<double>(angle[i][j])));
        }
    put("P.spec", spec);
    put("P.angle", angle);
    put("C.real", re);
    put("C.imag", im);
    ASSERT_EQ(0, run("fft2 -in P -out PT"));
    EXPECT_EQ((std::vector<std::string>{" Width: 6, Height: 5"}), reply_strings());
    ASSERT_EQ(0, run("fft2 -in C -out CT"));
    EXPECT_EQ(rows_at("CT.real"), rows_at("PT.real"));
    EXPECT_EQ(rows_at("CT.imag"), rows_at("PT.imag"));
    // Five rows pad to eight, while the reply above still gives the 6 x 5 of the members.
    EXPECT_EQ(8u, rows_at("PT.real").size());
}

TEST_F(FourierWords, Fft2MembersMustAgreeInSize)
{
    // The order of these calls matters. The size comes from whichever of "real" and "spec" stands
    // first in the frame, here the 8 x 8 "spec", and the 4 x 4 "real" then disagrees with it.
    put("big.spec", pattern(8, 8, 1));  // taken for the size, then "real" is smaller
    put("big.real", pattern(4, 4, 2));
    put("short.real", pattern(4, 4, 3));
    put("short.imag", pattern(3, 4, 4));
    put("polar.spec", pattern(5, 6, 5));
    put("polar.angle", pattern(5, 5, 6));
    put("lone.spec", pattern(4, 4, 7));
    put("vec.real", pattern(4, 4, 8));
    put_vector("vec.imag", {1, 2, 3, 4});
    put("intimag.real", pattern(2, 2, 9));
    put_int_matrix("intimag.imag", 2, 2);
    // An int "real" that also supplies the size is refused by the size look-up with
    // ERR_DATA_TYPES. In "intlater" a float "spec" supplies the size first, so the int "real" is
    // met later and answers ERR_NOT_FLOAT_MATRIX.
    put_int_matrix("intreal.real", 2, 2);
    put("intlater.spec", pattern(2, 2, 10));
    put_int_matrix("intlater.real", 2, 2);
    put("angleonly.angle", pattern(2, 2, 11));
    put("done.real", pattern(2, 2, 12));
    put("taken.real", pattern(2, 2, 13));
    // size_string tells whether the reply carries the size. Of these refusals only the taken
    // output name comes after the size was reported; a fault in the input leaves the reply empty.
    const struct {
        const char *line;
        int rc;
        bool size_string;
    } cases[] = {
        {"fft2 -in big -out X", ERR_LENGTH_MISMATCH, false},
        {"fft2 -in short -out X", ERR_LENGTH_MISMATCH, false},
        {"fft2 -in polar -out X", ERR_LENGTH_MISMATCH, false},
        {"fft2 -in vec -out X", ERR_LENGTH_MISMATCH, false},
        {"fft2 -in intimag -out X", ERR_NOT_FLOAT_MATRIX, false},
        {"fft2 -in intreal -out X", ERR_DATA_TYPES, false},
        {"fft2 -in intlater -out X", ERR_NOT_FLOAT_MATRIX, false},
        {"fft2 -in lone -out X", ERR_POLAR_MEMBERS, false},
        {"fft2 -in angleonly -out X", ERR_POLAR_MEMBERS, false},  // no size to take: the same refusal
        {"fft2 -in nothing -out X", ERR_FRAME_NOT_FOUND, false},
        {"fft2 -in done.real -out X", ERR_FRAME_NOT_FOUND, false},
        {"fft2 -in done -out taken", ERR_ENTRY_EXISTS, true},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.rc, run(c.line)) << c.line;
        EXPECT_EQ(c.size_string ? std::vector<std::string>{" Width: 2, Height: 2"} : std::vector<std::string>{},
                  reply_strings())
            << c.line;
    }
    EXPECT_FALSE(exists("X"));
    // A refused command must leave the frame that was already there as it was, with no "imag"
    // added to it.
    EXPECT_EQ((std::vector<std::string>{"real"}), members_of("taken"));
}

// An input without an imaginary part takes the transform for real values;
// one with an imaginary part, even an all-zero one, keeps the complex
// transform. Both ways the spectrum is the same within a few float
// roundings, for odd and even sizes, square or not, padded or not, forward
// and inverse.
TEST_F(FourierWords, Fft2OfARealInputAgreesWithTheComplexPath)
{
    // The sizes include a single element, sides that are already powers of two and sides that need
    // padding. The largest, 64 x 200, pads to 64 x 256.
    const struct {
        int32_t rows, columns;
    } sizes[] = {{1, 1}, {5, 3}, {4, 6}, {3, 17}, {32, 32}, {50, 60}, {64, 200}};
    for (const auto &s : sizes)
        for (const char *inverse : {"", " -inv"}) {
            const matrix_rows re = pattern(s.rows, s.columns, 31), im = pattern(s.rows, s.columns, 32);
            // The vectors value-initialise their floats, so this is a matrix of plain zeros.
            const matrix_rows zeros(static_cast<size_t>(s.rows), std::vector<float>(static_cast<size_t>(s.columns)));
            put("R.real", re);
            put("Z.real", re);
            put("Z.imag", zeros);
            put("C.real", re);
            put("C.imag", im);
            const std::string where = std::to_string(s.rows) + "x" + std::to_string(s.columns) + inverse;
            for (const char *input : {"R", "Z", "C"})
                ASSERT_EQ(0, run(std::string("fft2 -in ") + input + " -out " + input + "T" + inverse)) << where;
            const matrix_rows rr = rows_at("RT.real"), ri = rows_at("RT.imag");
            const matrix_rows zr = rows_at("ZT.real"), zi = rows_at("ZT.imag");
            ASSERT_EQ(zr.size(), rr.size()) << where;
            // The tolerance follows the largest magnitude of the spectrum, because rounding errors
            // spread from the large elements into the small ones. A factor of 4e-7 is a little
            // over three float epsilons.
            double largest = 0;
            for (size_t i = 0; i < zr.size(); i++)
                for (size_t j = 0; j < zr[i].size(); j++)
                    largest = fmax(largest, hypot(zr[i][j], zi[i][j]));
            for (size_t i = 0; i < zr.size(); i++)
                for (size_t j = 0; j < zr[i].size(); j++) {
                    ASSERT_NEAR(zr[i][j], rr[i][j], 4e-7 * largest) << where << " at " << i << "," << j;
                    ASSERT_NEAR(zi[i][j], ri[i][j], 4e-7 * largest) << where << " at " << i << "," << j;
                }
            // The imaginary part present: the complex transform, to the bit.
            const int32_t n = next_power_of_two(s.rows), m = next_power_of_two(s.columns);
            // Both arrays start as zeros at the padded size, and the loop below fills in the input
            // part alone, so rows from s.rows on stay zero.
            matrix_rows cr(static_cast<size_t>(n), std::vector<float>(static_cast<size_t>(m))), ci = cr;
            // Room for 256 row pointers is ample: the largest padded row count in the table is 64.
            float *re_rows[256], *im_rows[256];
            for (int32_t i = 0; i < n; i++) {
                if (i < s.rows)
                    for (size_t j = 0; j < static_cast<size_t>(s.columns); j++) {
                        cr[static_cast<size_t>(i)][j] = re[static_cast<size_t>(i)][j];
                        ci[static_cast<size_t>(i)][j] = im[static_cast<size_t>(i)][j];
                    }
                re_rows[i] = cr[static_cast<size_t>(i)].data();
                im_rows[i] = ci[static_cast<size_t>(i)].data();
            }
            // The first character of inverse tells the direction: it is the terminator for "",
            // which gives 1, and a space for " -inv", which gives -1. The result is compared to
            // the bit.
            ASSERT_EQ(0, fft_2d(re_rows, im_rows, *inverse ? -1 : 1, m, n));
            EXPECT_EQ(cr, rows_at("CT.real")) << where;
            EXPECT_EQ(ci, rows_at("CT.imag")) << where;
            // The six names are used again for the next size and direction, so they must be free
            // by then.
            for (const char *entry : {"R", "Z", "C", "RT", "ZT", "CT"})
                ASSERT_EQ(0, remove_entry(sys(), entry));
        }
}

// Matrices of the flat layout read like nested ones.
TEST_F(FourierWords, Fft2ReadsFlatMatrices)
{
    // Three rows and four columns make a mix-up of the two index orders visible, and the three
    // rows must still be padded to four.
    const matrix_rows re = pattern(3, 4, 21);
    put("N.real", re);
    put_flat("F.real", re);
    ASSERT_EQ(0, run("fft2 -in N -out NT"));
    ASSERT_EQ(0, run("fft2 -in F -out FT"));
    // The layout affects where a value is read from and not the value itself, so the spectra must
    // be equal to the bit.
    EXPECT_EQ(rows_at("NT.real"), rows_at("FT.real"));
    EXPECT_EQ(rows_at("NT.imag"), rows_at("FT.imag"));
}

// ---- conv -------------------------------------------------------------------

TEST_F(FourierWords, ConvOfADeltaWithItself)
{
    // A single 1 at the origin convolved with itself gives the same single 1, so whatever else
    // appears in the result is the scaling of the word.
    matrix_rows delta(8, std::vector<float>(8, 0.0f));
    delta[0][0] = 1;
    put("D.real", delta);
    ASSERT_EQ(0, run("conv -in1 D -in2 D -out C"));
    EXPECT_EQ((std::vector<std::string>{" Width: 8, Height: 8"}), reply_strings());
    EXPECT_EQ((std::vector<std::string>{"real", "imag"}), members_of("C"));
    const matrix_rows c = rows_at("C.real"), ci = rows_at("C.imag");
    for (int i = 0; i < 8; i++)
        for (int j = 0; j < 8; j++) {
            // A forward transform makes the delta 1/64 everywhere, the product is 1/4096, and the
            // inverse adds up 64 of these without dividing: 64 / 4096 = 1/64 at the origin.
            EXPECT_NEAR(i == 0 && j == 0 ? 1.0 / 64 : 0.0, c[i][j], 1e-7) << i << "," << j;
            EXPECT_NEAR(0.0, ci[i][j], 1e-7);
        }
}

// Inputs of different sizes: the larger padded sizes, and the result is the
// circular convolution of the zero-filled complex inputs divided by N x M.
TEST_F(FourierWords, ConvIsTheScaledCircularConvolution)
{
    // B has no imaginary part and counts as real. A pads to 4 x 8 and B to 2 x 2, so the larger
    // sides both come from A and B is filled with zeros up to them.
    const matrix_rows ar = pattern(3, 5, 1), ai = pattern(3, 5, 2), br = pattern(2, 2, 3);
    put("A.real", ar);
    put("A.imag", ai);
    put("B.real", br);
    ASSERT_EQ(0, run("conv -in1 A -in2 B -out C"));
    // conv reports the padded size it works at, unlike fft2, which reports the size of its input.
    EXPECT_EQ((std::vector<std::string>{" Width: 8, Height: 4"}), reply_strings());
    const matrix_rows cr = rows_at("C.real"), ci = rows_at("C.imag");
    ASSERT_EQ(4u, cr.size());
    ASSERT_EQ(8u, cr[0].size());
    for (int u = 0; u < 4; u++)
        for (int v = 0; v < 8; v++) {
            cplx sum = 0;
            for (int i = 0; i < 3; i++)
                for (int j = 0; j < 5; j++) {
                    // The C++ remainder keeps the sign of the dividend, so 4 is added and the
                    // remainder taken again: for u = 0 and i = 3 - 1 = 2, -2 % 4 is -2, which
                    // becomes 2.
                    const int p = ((u - i) % 4 + 4) % 4, q = ((v - j) % 8 + 8) % 8;
                    // Positions outside the 2 x 2 of B are padding zeros and add nothing to the
                    // sum.
                    if (p < 2 && q < 2)
                        sum += cplx(ar[i][j], ai[i][j]) * static_cast<double>(br[p][q]);
                }
            // The divisor 32 is the 4 x 8 elements of the padded arrays.
            EXPECT_NEAR(sum.real() / 32, cr[u][v], 1e-5) << u << "," << v;
            EXPECT_NEAR(sum.imag() / 32, ci[u][v], 1e-5) << u << "," << v;
        }
}

TEST_F(FourierWords, ConvRefusals)
{
    put("ok.real", pattern(4, 4, 1));
    put("small.real", pattern(4, 4, 2));
    put("small.imag", pattern(2, 4, 3));
    put("specfirst.spec", pattern(8, 8, 4));
    put("specfirst.real", pattern(4, 4, 5));
    // conv has no way to work from magnitude and angle. The "spec" here can supply a size, but the
    // missing "real" is then refused with ERR_NOT_FOUND.
    put("noreal.spec", pattern(4, 4, 6));
    put("intimag.real", pattern(2, 2, 7));
    put_int_matrix("intimag.imag", 2, 2);
    // The wrong member stands in the first input in one case and in the second in another, so both
    // inputs must go through the same checks.
    const struct {
        const char *line;
        int rc;
    } cases[] = {
        {"conv -in1 ok -in2 small -out C", ERR_LENGTH_MISMATCH},
        {"conv -in1 small -in2 ok -out C", ERR_LENGTH_MISMATCH},
        {"conv -in1 specfirst -in2 ok -out C", ERR_LENGTH_MISMATCH},
        {"conv -in1 ok -in2 noreal -out C", ERR_NOT_FOUND},
        {"conv -in1 ok -in2 intimag -out C", ERR_NOT_FLOAT_MATRIX},
        {"conv -in1 ok -in2 nothing -out C", ERR_FRAME_NOT_FOUND},
        {"conv -in1 ok -in2 ok -out ok", ERR_ENTRY_EXISTS},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.rc, run(c.line)) << c.line;
    EXPECT_FALSE(exists("C"));
    EXPECT_EQ((std::vector<std::string>{" Width: 4, Height: 4"}), reply_strings());  // after the last
}

// ---- visualfft ----------------------------------------------------------------

TEST_F(FourierWords, VisualfftShowsTheMagnitudes)
{
    // With the imaginary part below, the magnitudes are 5, 1, 1 in the first row and 300, 2.9, 0
    // in the second. They cover a value above one byte and one with a fraction.
    put("S.real", {{3, 0, 1}, {-300, 2.9f, 0}});
    put("S.imag", {{4, 1, 0}, {0, 0, 0}});
    // A width or height of 0 stands for the side of the spectrum itself.
    ASSERT_EQ(0, run("visualfft -in S -out v -width 0 -height 0"));
    image_record *v = image_at("v");
    EXPECT_EQ(3, v->width);
    EXPECT_EQ(2, v->height);
    EXPECT_EQ(IMAGE_GREY, v->kind);
    EXPECT_EQ(8, v->bits_per_pixel);
    EXPECT_EQ(1, v->bytes_per_pixel);
    EXPECT_EQ(nullptr, v->palette);
    // Without -scale the magnitude is cut to its integer part and then to a byte: 300 becomes 300
    // - 256 = 44, and 2.9 becomes 2.
    const int want[2][3] = {{5, 1, 1}, {300 & 0xFF, 2, 0}};  // low 8 bits of the truncated magnitude
    for (int i = 0; i < 2; i++)
        for (int j = 0; j < 3; j++)
            EXPECT_EQ(want[i][j], v->rows[i][j]) << i << "," << j;

    // A smaller image takes the block at the start, the end or the centre.
    put("B.real", {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}});
    put("B.imag", matrix_rows(4, std::vector<float>(4, 0.0f)));
    // The magnitudes number the elements from 1 to 16 by row, so the first byte tells where the 2
    // x 2 block was taken: 1 is (0, 0), 11 is (2, 2) at the end and 6 is (1, 1) in the centre. The
    // value 9 falls back to the start.
    const struct {
        const char *nulls;
        int first;
    } blocks[] = {{"2", 1}, {"0", 11}, {"1", 6}, {"9", 1}};
    for (const auto &b : blocks) {
        ASSERT_EQ(0, run(std::string("visualfft -in B -out b -width 2 -height 2 -nulls ") + b.nulls));
        image_record *img = image_at("b");
        EXPECT_EQ(b.first, img->rows[0][0]) << b.nulls;
        // One row down adds 4 and one column right adds 1, so a sum of 5 shows that the block
        // keeps the row length of the spectrum.
        EXPECT_EQ(b.first + 5, img->rows[1][1]) << b.nulls;
        ASSERT_EQ(0, remove_entry(sys(), "b"));
    }
}

TEST_F(FourierWords, VisualfftScaleAndShift)
{
    // The four values of the first row are far apart, so the logarithmic scale is clearly
    // different from a linear one, and the lone 7 in the last row shows which way rows move under
    // -shift.
    put("S.real", {{0, 10, 100, 1000}, {0, 0, 0, 0}, {0, 0, 0, 0}, {7, 0, 0, 0}});
    put("S.imag", matrix_rows(4, std::vector<float>(4, 0.0f)));
    ASSERT_EQ(0, run("visualfft -in S -out v -width 0 -height 0 -scale"));
    image_record *v = image_at("v");
    EXPECT_EQ(255, v->rows[0][3]);  // the largest magnitude, exactly
    EXPECT_EQ(0, v->rows[0][0]);
    // The scale is 255 * log(1 + v) / log(1 + largest), cut to an integer. For 10 with a largest
    // value of 1000 that is 255 * 2.3979 / 6.9088 = 88.5, so the byte is 88.
    EXPECT_EQ(static_cast<int>(255 * log(11.0) / log(1001.0)), v->rows[0][1]);

    // Shift: the four corners meet in the middle.
    ASSERT_EQ(0, run("visualfft -in S -out s -width 4 -height 4 -shift"));
    image_record *s = image_at("s");
    EXPECT_EQ(0, s->rows[2][2]);     // (0, 0)
    // Half of the side 4 is 2, so (0, 3) moves to (2, 1). The value is not scaled here and keeps
    // its low byte, 1000 - 768 = 232.
    EXPECT_EQ(1000 & 0xFF, s->rows[2][1]);  // (0, 3)
    EXPECT_EQ(7, s->rows[1][2]);     // (3, 0)
    EXPECT_EQ(100, s->rows[2][0]);   // (0, 2)

    // An odd side: the row and column the quadrant copy does not reach stay 0.
    put("O.real", matrix_rows(3, std::vector<float>(3, 9.0f)));
    put("O.imag", matrix_rows(3, std::vector<float>(3, 0.0f)));
    ASSERT_EQ(0, run("visualfft -in O -out o -width 3 -height 3 -shift"));
    image_record *o = image_at("o");
    // Half of 3 is 1 in whole numbers, so four blocks of 1 x 1 are copied and fill the first two
    // rows and columns.
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            EXPECT_EQ(i < 2 && j < 2 ? 9 : 0, o->rows[i][j]) << i << "," << j;

    // An all-zero spectrum scales to zeros.
    put("Z.real", matrix_rows(2, std::vector<float>(2, 0.0f)));
    put("Z.imag", matrix_rows(2, std::vector<float>(2, 0.0f)));
    // The largest magnitude is 0 here, so the divisor log(1 + 0) is 0 and the plain formula would
    // give 0/0. The word must still succeed and write zeros.
    ASSERT_EQ(0, run("visualfft -in Z -out z -width 0 -height 0 -scale"));
    image_record *z = image_at("z");
    for (int i = 0; i < 2; i++)
        for (int j = 0; j < 2; j++)
            EXPECT_EQ(0, z->rows[i][j]);
}

// Huge, infinite and undefined magnitudes become bytes without undefined
// behaviour: the integer part saturates, NaN reads 0.
TEST_F(FourierWords, VisualfftSurvivesValuesBeyondAnyInteger)
{
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    put("S.real", {{1e30f, inf, nan, 256.5f}});
    // S has no imaginary part, yet with "spec" beside "real" the word accepts it. A frame with
    // "real" alone is refused with ERR_SPECTRUM_MEMBERS in VisualfftRefusals.
    ASSERT_EQ(0, put_matrix_rows(sys(), "S.spec", {{0, 0, 0, 0}}));
    ASSERT_EQ(0, run("visualfft -in S -out v -width 0 -height 0"));
    image_record *v = image_at("v");
    EXPECT_EQ(0xFF, v->rows[0][0]);  // INT64_MAX's low byte
    EXPECT_EQ(0xFF, v->rows[0][1]);
    EXPECT_EQ(0, v->rows[0][2]);
    // 256.5 is cut to 256, whose low byte is 0, so this zero comes from the ordinary path and not
    // from the handling of NaN.
    EXPECT_EQ(0, v->rows[0][3]);
    // With an infinite and an undefined value in the row, the scale has no useful largest
    // magnitude. The test asks that the word finishes and makes no claim about the bytes.
    ASSERT_EQ(0, run("visualfft -in S -out w -width 0 -height 0 -scale"));
}

TEST_F(FourierWords, VisualfftRefusals)
{
    put("S.real", pattern(4, 6, 1));
    put("S.imag", pattern(4, 6, 2));
    put("odd.real", pattern(4, 6, 3));
    put("odd.imag", pattern(4, 5, 4));
    put("noimag.real", pattern(2, 2, 5));
    put("speconly.spec", pattern(2, 2, 6));
    put_int_matrix("ints.real", 2, 2);
    put("ints.imag", pattern(2, 2, 7));
    put("taken.real", pattern(1, 1, 8));
    // A side larger than the spectrum (7 against 6 columns, 5 against 4 rows) is a length
    // mismatch, while a negative one is a bad parameter. The last case has a valid input, so it
    // reaches the check of the output name.
    const struct {
        const char *line;
        int rc;
    } cases[] = {
        {"visualfft -in S -out v -width 7 -height 0", ERR_LENGTH_MISMATCH},
        {"visualfft -in S -out v -width 0 -height 5", ERR_LENGTH_MISMATCH},
        {"visualfft -in S -out v -width -5 -height 2", ERR_BAD_PARAMETERS},
        {"visualfft -in odd -out v -width 0 -height 0", ERR_LENGTH_MISMATCH},
        {"visualfft -in noimag -out v -width 0 -height 0", ERR_SPECTRUM_MEMBERS},
        {"visualfft -in speconly -out v -width 0 -height 0", ERR_NOT_FOUND},
        {"visualfft -in ints -out v -width 0 -height 0", ERR_UNKNOWN_TYPE},
        {"visualfft -in nothing -out v -width 0 -height 0", ERR_FRAME_NOT_FOUND},
        {"visualfft -in S -out taken -width 0 -height 0", ERR_ENTRY_EXISTS},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.rc, run(c.line)) << c.line;
    EXPECT_FALSE(exists("v"));
    // A negative side is refused by the handler too, before anything is made.
    EXPECT_EQ(ERR_BAD_PARAMETERS, spectrum_image(sys(), "S", "v", -5, 2, 0, 0, place_at_start));
    // The width fits here and the height is negative, so a check of the width alone would let this
    // call through.
    EXPECT_EQ(ERR_BAD_PARAMETERS, spectrum_image(sys(), "S", "v", 2, -1, 0, 0, place_at_start));
    EXPECT_FALSE(exists("v"));
}

// ---- shiftspec and balance ------------------------------------------------------

TEST_F(FourierWords, ShiftspecSwapsTheQuadrants)
{
    // Half of the side is 2, so element (r, c) moves to ((r + 2) % 4, (c + 2) % 4): the 11 at (2,
    // 2) comes to the origin and the 1 goes to (2, 2).
    put("m", {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}});
    ASSERT_EQ(0, run("shiftspec -in m -out o"));
    EXPECT_EQ((matrix_rows{{11, 12, 9, 10}, {15, 16, 13, 14}, {3, 4, 1, 2}, {7, 8, 5, 6}}), rows_at("o"));

    // Odd: the blocks of n/2 move, the last row and column stay.
    put_flat("f", {{1, 2, 3, 4, 5}, {6, 7, 8, 9, 10}, {11, 12, 13, 14, 15}, {16, 17, 18, 19, 20},
                   {21, 22, 23, 24, 25}});
    ASSERT_EQ(0, run("shiftspec -in f -out p.q.r"));
    // A dotted output name makes the frames on the way to it, and "p.q" did not exist before this
    // command.
    EXPECT_EQ(USAGE_DATA, find("p.q")->usage);
    // Half of 5 is 2 in whole numbers, so the quadrants are swapped within the leading 4 x 4: the
    // 13 at (2, 2) comes to the origin. Column 4 keeps 5, 10, 15, 20 and row 4 keeps 21 to 25.
    EXPECT_EQ((matrix_rows{{13, 14, 11, 12, 5},
                           {18, 19, 16, 17, 10},
                           {3, 4, 1, 2, 15},
                           {8, 9, 6, 7, 20},
                           {21, 22, 23, 24, 25}}),
              rows_at("p.q.r"));

    // The word needs a square matrix. A 4 x 6 one is a length mismatch, while a vector and an int
    // matrix share the answer ERR_NOT_2D_MATRIX.
    put("wide", pattern(4, 6, 1));
    put_vector("vec", {1, 2, 3, 4});
    put_int_matrix("ints", 2, 2);
    EXPECT_EQ(ERR_LENGTH_MISMATCH, run("shiftspec -in wide -out x"));
    EXPECT_EQ(ERR_NOT_2D_MATRIX, run("shiftspec -in vec -out x"));
    EXPECT_EQ(ERR_NOT_2D_MATRIX, run("shiftspec -in ints -out x"));
    EXPECT_EQ(ERR_NOT_FOUND, run("shiftspec -in nothing -out x"));
    EXPECT_EQ(ERR_ENTRY_EXISTS, run("shiftspec -in m -out o"));
    EXPECT_FALSE(exists("x"));
}

TEST_F(FourierWords, BalanceSubtractsTheMean)
{
    // The mean is (1 + 2 + 3 + 6) / 4 = 3, a whole number, so the differences are exact and can be
    // compared without a tolerance.
    put("m", {{1, 2}, {3, 6}});
    ASSERT_EQ(0, run("balance -in m -out b"));
    EXPECT_EQ((matrix_rows{{-2, -1}, {0, 3}}), rows_at("b"));
    // The sum is 18 over 6 elements, so the mean is 3 again. The matrix is not square, so reading
    // the flat values in the wrong order would misplace the differences.
    put_flat("f", {{1, 2, 3}, {6, 3, 3}});
    ASSERT_EQ(0, run("balance -in f -out g.h"));
    EXPECT_EQ((matrix_rows{{-2, -1, 0}, {3, 0, 0}}), rows_at("g.h"));

    put_vector("vec", {1, 2});
    put_int_matrix("ints", 2, 2);
    EXPECT_EQ(ERR_NOT_2D_MATRIX, run("balance -in vec -out x"));
    EXPECT_EQ(ERR_NOT_2D_MATRIX, run("balance -in ints -out x"));
    // The output may not be the input itself: the name is taken, and the matrix is not balanced in
    // place.
    EXPECT_EQ(ERR_ENTRY_EXISTS, run("balance -in m -out m"));
}

// Every matrix these words make holds its values in one block, row after
// row, and is freed as one whether it is removed, made again at the same
// name or left for the engine's reset (the sanitizers check each path).
TEST_F(FourierWords, EveryMatrixTheyMakeIsOneBlock)
{
    put_grey("img", {{0, 200, 127, 9}, {128, 255, 1, 3}, {7, 7, 7, 7}, {1, 2, 3, 4}});
    put("S.real", pattern(30, 32, 1));
    // The order counts: conv reads the A made by the first command, and shiftspec and balance read
    // members of the T made by fft2. S pads from 30 x 32 to 32 x 32, so T is square, as shiftspec
    // needs.
    const char *lines[] = {"convmatrix -in img -out A",    "comatrix -in img -out M",
                           "fft2 -in S -out T -all",       "conv -in1 S -in2 A -out C",
                           "shiftspec -in T.real -out Q",  "balance -in T.imag -out B"};
    for (const char *line : lines)
        ASSERT_EQ(0, run(line)) << line;
    const char *matrices[] = {"A.real", "A.imag", "M.real", "M.imag", "T.real", "T.imag", "T.angle",
                              "T.spec", "C.real", "C.imag", "Q",      "B"};
    for (const char *path : matrices) {
        int usage = USAGE_MATRIX;
        void *record = nullptr;
        ASSERT_EQ(0, get_struct_data(sys(), path, &usage, &record)) << path;
        const matrix_record *m = static_cast<const matrix_record *>(record);
        ASSERT_EQ(MATRIX_ROW_BLOCK, m->layout) << path;
        const float *const *rows = static_cast<const float *const *>(m->values);
        // Each row pointer must be the first one plus r times the column count, which proves that
        // the rows follow one another without gaps or separate allocations.
        for (int32_t r = 1; r < m->dims[0]; r++)
            ASSERT_EQ(rows[0] + static_cast<size_t>(r) * static_cast<size_t>(m->dims[1]), rows[r]) << path << " row " << r;
    }
    // Removing T and Q and making them again covers two of the ways such a block is freed. The
    // other matrices are left in place for the engine's reset.
    EXPECT_EQ(0, remove_entry(sys(), "T"));
    ASSERT_EQ(0, run("fft2 -in S -out T -all"));
    EXPECT_EQ(0, remove_entry(sys(), "Q"));
    ASSERT_EQ(0, run("shiftspec -in T.spec -out Q"));
    // Half of 32 is 16, so element (5, 7) must be found at (21, 23) after the shift.
    EXPECT_EQ(rows_at("T.spec")[5][7], rows_at("Q")[5 + 16][7 + 16]);
}

// ---- the shared look-ups and the writer -------------------------------------------

TEST_F(FourierWords, LookUps)
{
    // "spec" goes in before "real" on purpose, with another size, so that the result below shows
    // which of them is used.
    put("S.spec", pattern(3, 5, 1));
    put("S.real", pattern(2, 2, 2));
    put_vector("S.vec", {1, 2});
    put_int_matrix("S.ints", 2, 3);
    // Columns come before rows in the output arguments, the reverse of the order in pattern() and
    // put_int_matrix().
    int32_t columns = 0, rows = 0;
    EXPECT_EQ(0, spectrum_size(sys(), "S", &columns, &rows));
    EXPECT_EQ(5, columns);  // from the first of "real" and "spec"
    EXPECT_EQ(3, rows);
    EXPECT_EQ(0, matrix_2d_size(sys(), "S.real", &columns, &rows));
    EXPECT_EQ(2, columns);
    EXPECT_EQ(ERR_NOT_2D_MATRIX, matrix_2d_size(sys(), "S.vec", &columns, &rows));
    // Three wrong kinds of path have three codes: a float vector is no 2-D matrix, an int matrix
    // has an unknown type, and a frame is not a matrix entry.
    EXPECT_EQ(ERR_UNKNOWN_TYPE, matrix_2d_size(sys(), "S.ints", &columns, &rows));
    EXPECT_EQ(ERR_DATA_TYPES, matrix_2d_size(sys(), "S", &columns, &rows));
    EXPECT_EQ(ERR_NOT_FOUND, matrix_2d_size(sys(), "S.none", &columns, &rows));

    const matrix_record *m = nullptr;
    // A 1-D member is accepted here, so the number of dimensions is left for the caller to check
    // before it reads rows.
    EXPECT_EQ(0, matrix_member_rows(sys(), "S", "vec", &m));
    EXPECT_EQ(ERR_NOT_FLOAT_MATRIX, matrix_member_rows(sys(), "S", "ints", &m));
    EXPECT_EQ(ERR_NOT_FOUND, matrix_member_rows(sys(), "S", "imag", &m));
    EXPECT_EQ(ERR_FRAME_NOT_FOUND, matrix_member_rows(sys(), "S.real", "imag", &m));

    put_vector("V.real", {1, 2});
    put("W.angle", pattern(2, 2, 3));
    // V has a "real" that is a vector and so has no width and height, while W has neither "real"
    // nor "spec" and its "angle" is not considered.
    EXPECT_EQ(ERR_DATA_TYPES, spectrum_size(sys(), "V", &columns, &rows));
    EXPECT_EQ(ERR_NOT_FOUND, spectrum_size(sys(), "W", &columns, &rows));
    EXPECT_EQ(ERR_FRAME_NOT_FOUND, spectrum_size(sys(), "nothing", &columns, &rows));
}

TEST_F(FourierWords, WriterMakesTheChosenPartsAndFreesTheRest)
{
    // The blocks are allocated as rows by columns, but write_spectrum_frame() below takes the
    // columns first, hence 1, 3 here and 3, 1 there. Both pass to the writer, so the test does not
    // free them.
    float **re = alloc_float_row_block(1, 3, true), **im = alloc_float_row_block(1, 3, true);
    // Read as pairs these are -2i, 3 + 4i and -1 + i: a real part of zero, an easy magnitude of 5,
    // and a point whose angle shows the loss of the quadrant.
    const float r[3] = {0, 3, -1}, i[3] = {-2, 4, 1};
    memcpy(re[0], r, sizeof r);
    memcpy(im[0], i, sizeof i);
    ASSERT_EQ(0, write_spectrum_frame(sys(), re, im, "W", spectrum_angle | spectrum_magnitude, 3, 1));
    EXPECT_EQ((std::vector<std::string>{"angle", "spec"}), members_of("W"));
    // A zero real part gives +1.570796 even though the imaginary part is -2. The last angle is
    // atan(1 / -1) = -0.785, although -1 + i lies in the second quadrant.
    EXPECT_EQ((matrix_rows{{1.570796f, static_cast<float>(atan(4.0 / 3)), static_cast<float>(atan(-1.0))}}),
              rows_at("W.angle"));
    EXPECT_EQ((matrix_rows{{2, 5, static_cast<float>(sqrt(2.0))}}), rows_at("W.spec"));
    EXPECT_EQ(USAGE_DATA, find("W")->usage);

    // A taken frame: -100, and both row arrays are freed (the sanitizer's leak check).
    EXPECT_EQ(ERR_ENTRY_EXISTS,
              write_spectrum_frame(sys(), alloc_float_row_block(2, 2, true), alloc_float_row_block(2, 2, true), "W", 15, 2, 2));
}

}  // namespace
}  // namespace ril
