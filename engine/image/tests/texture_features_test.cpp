// Co-occurrence matrices (comatrix), their image (visualcom) and the texture
// features of a frame's "real" matrix.
#include <gtest/gtest.h>

#include <math.h>
#include <float.h>

#include "grey_images.h"
#include "image/file_images/texture_features.h"
#include "image_word_host.h"
#include "kernel/images/image.h"
#include "kernel/namespace/namespace.h"
#include "testing/field_fixtures.h"
#include "testing/matrix_rows.h"

namespace ril {
namespace {

// The tests run the image words through word() on a system whose entries are found by name, then
// check the return code and the stored records. A matrix under test comes either from comatrix on
// a small registered image or from put_real, which stores hand-written rows directly. Results are
// read back with real_of, with feature, or with get_struct_data for the picture visualcom makes.
// Entries stay in sys() for the length of a test and a word refuses an output name already taken,
// so each result needs a new name or a remove_entry first.
class TextureFeatures : public ImageWordHost {
protected:
    // The "real" matrix of a co-occurrence frame.
    matrix_rows real_of(const char *frame)
    {
        // The joined name is a temporary that lives until the end of the full expression, so the
        // c_str() pointer stays valid for the whole lookup.
        return rows_of(matrix_record_at(sys(), (std::string(frame) + ".real").c_str()));
    }

    // A frame f with the member real.
    void put_real(const char *frame, const matrix_rows &m)
    {
        // ASSERT_EQ needs a void function and returns only from this helper; the calling test goes
        // on after a failure here.
        ASSERT_EQ(0, put_matrix_rows(sys(), (std::string(frame) + ".real").c_str(), m));
    }

    // The value of a feature word on the frame f.
    float feature(const std::string &word_and_options)
    {
        // The previous call left its result in v, and a word fails with ERR_ENTRY_EXISTS when its
        // output exists.
        remove_entry(sys(), "v");
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a float.
        EXPECT_EQ(0, word(word_and_options + " -in f -out v")) << word_and_options;
        const std::vector<float> v = floats("v");
        EXPECT_EQ(1u, v.size());
        // NAN makes the caller's EXPECT_NEAR fail as well, since no comparison with it holds.
        return v.empty() ? NAN : v[0];
    }
};

// Non-zero elements of a 256 x 256 matrix as (row, column, value).
struct element {
    int row, column;
    float value;
};

// Scans row by row, so the result is ordered by row and then by column; the tests rely on that
// when they index e[0] and e[1]. Negative elements count as non-zero.
std::vector<element> non_zero(const matrix_rows &m)
{
    std::vector<element> out;
    for (size_t a = 0; a < m.size(); a++)
        for (size_t b = 0; b < m[a].size(); b++)
            if (m[a][b] != 0)
                out.push_back({static_cast<int>(a), static_cast<int>(b), m[a][b]});
    return out;
}

TEST_F(TextureFeatures, ComatrixCountsPairsOverThePixelCount)
{
    ASSERT_EQ(0, register_image(sys(), "flat", grey_image(5, 4, 7)));
    ASSERT_EQ(0, word("comatrix -in flat -out F -dx 1"));
    name_entry *frame = find("F");
    ASSERT_NE(nullptr, frame);
    EXPECT_EQ(USAGE_VDATA, frame->usage);
    std::vector<element> e = non_zero(real_of("F"));
    ASSERT_EQ(1u, e.size());
    EXPECT_EQ(7, e[0].row);
    EXPECT_EQ(7, e[0].column);
    EXPECT_FLOAT_EQ(4.0f * 4 / 20, e[0].value);  // (w - 1) h / (w h)
    EXPECT_TRUE(non_zero(rows_of(matrix_record_at(sys(), "F.imag"))).empty());
    // The imag member is a full 256-row matrix of zeros, not an absent or empty one.
    EXPECT_EQ(256u, rows_of(matrix_record_at(sys(), "F.imag")).size());

    // No displacement: the grey histogram on the diagonal.
    ASSERT_EQ(0, register_image(sys(), "two", drawn_image({"1122", "1111"})));
    ASSERT_EQ(0, word("comatrix -in two -out D"));
    // The drawn digit 1 is grey 20 and 2 is grey 40; six and two of the eight pixels give 6/8 and
    // 2/8.
    e = non_zero(real_of("D"));
    ASSERT_EQ(2u, e.size());
    EXPECT_EQ(20, e[0].row);
    EXPECT_EQ(20, e[0].column);
    EXPECT_FLOAT_EQ(6.0f / 8, e[0].value);
    EXPECT_EQ(40, e[1].row);
    EXPECT_FLOAT_EQ(2.0f / 8, e[1].value);
    ASSERT_EQ(0, word("energy -in D -out en"));
    EXPECT_FLOAT_EQ(0.75f * 0.75f + 0.25f * 0.25f, first_float("en"));
}

TEST_F(TextureFeatures, ComatrixDisplacementsAndSignedBytes)
{
    // Row 0 holds 1s, row 1 holds 2s: with -dy -1 each pixel of row 1 is the
    // reference and the one above it the displaced pixel.
    ASSERT_EQ(0, register_image(sys(), "rows", drawn_image({"111", "222"})));
    ASSERT_EQ(0, word("comatrix -in rows -out up -dy -1"));
    std::vector<element> e = non_zero(real_of("up"));
    ASSERT_EQ(1u, e.size());
    EXPECT_EQ(20, e[0].row);     // displaced: the 1 above
    EXPECT_EQ(40, e[0].column);  // reference: the 2 below
    // Only three pairs fit, but the divisor remains the six pixels of the image.
    EXPECT_FLOAT_EQ(3.0f / 6, e[0].value);

    // The opposite displacement swaps the roles of the two rows, so the element moves to the
    // transposed position.
    ASSERT_EQ(0, word("comatrix -in rows -out down -dy 1"));
    e = non_zero(real_of("down"));
    ASSERT_EQ(1u, e.size());
    EXPECT_EQ(40, e[0].row);
    EXPECT_EQ(20, e[0].column);

    // Displacements past the image leave no pair.
    ASSERT_EQ(0, word("comatrix -in rows -out far -dx 3"));
    EXPECT_TRUE(non_zero(real_of("far")).empty());
    // The limits of a 32-bit int: row 1 plus 2147483647 would already overflow, yet the word must
    // succeed and count nothing.
    ASSERT_EQ(0, word("comatrix -in rows -out huge -dx -2147483648 -dy 2147483647"));
    EXPECT_TRUE(non_zero(real_of("huge")).empty());

    // -sign: 200 is -56 as a signed byte, index -56 + 128 = 72; 10 is 138.
    image_ptr signed_image = grey_image(2, 1, 200);
    // The pixel has to be set before std::move hands the image over to the system.
    signed_image->rows[0][1] = 10;
    ASSERT_EQ(0, register_image(sys(), "s", std::move(signed_image)));
    ASSERT_EQ(0, word("comatrix -in s -out S -dx 1 -sign"));
    e = non_zero(real_of("S"));
    ASSERT_EQ(1u, e.size());
    EXPECT_EQ(138, e[0].row);
    EXPECT_EQ(72, e[0].column);
    // One pair over two pixels.
    EXPECT_FLOAT_EQ(0.5f, e[0].value);
}

TEST_F(TextureFeatures, ComatrixRefusals)
{
    ASSERT_EQ(0, register_image(sys(), "grey", grey_image(2, 2, 1)));
    ASSERT_EQ(0, register_image(sys(), "indexed", grey_image(2, 2, 1, IMAGE_INDEXED)));
    EXPECT_EQ(ERR_NOT_FOUND, word("comatrix -in missing -out F"));
    EXPECT_EQ(ERR_GRAPH_TYPE, word("comatrix -in indexed -out F"));
    // Neither refused call may leave an F behind; the successful call below also needs the name
    // free.
    EXPECT_EQ(nullptr, find("F"));
    ASSERT_EQ(0, word("comatrix -in grey -out F"));
    EXPECT_EQ(ERR_ENTRY_EXISTS, word("comatrix -in grey -out F"));
}

TEST_F(TextureFeatures, VisualcomScalesTheLargestElementTo255)
{
    ASSERT_EQ(0, register_image(sys(), "two", drawn_image({"1122", "1111"})));
    ASSERT_EQ(0, word("comatrix -in two -out D"));
    // With -scale here and without it for "third" below, the largest element becomes 255 either
    // way.
    ASSERT_EQ(0, word("visualcom -in D -out view -scale"));
    int usage = USAGE_IMAGE;
    void *record = nullptr;
    ASSERT_EQ(0, get_struct_data(sys(), "view", &usage, &record));
    const image_record *view = static_cast<const image_record *>(record);
    EXPECT_EQ(IMAGE_GREY, view->kind);
    EXPECT_EQ(256, view->width);
    EXPECT_EQ(256, view->height);
    EXPECT_EQ(255, view->rows[20][20]);
    EXPECT_EQ(85, view->rows[40][40]);  // 255 * (1/4) / (3/4)
    EXPECT_EQ(0, view->rows[20][40]);

    // A largest element of 1/3 gives exactly 255 too; a zero frame all zeros.
    put_real("third", {{1.0f / 3, 1.0f / 6}, {0, 0}, {0, 0}});
    ASSERT_EQ(0, word("visualcom -in third -out t"));
    ASSERT_EQ(0, get_struct_data(sys(), "t", &usage, &record));
    view = static_cast<const image_record *>(record);
    // Columns become the width and rows the height: three rows of two elements give a 2 x 3
    // picture.
    EXPECT_EQ(2, view->width);
    EXPECT_EQ(3, view->height);
    EXPECT_EQ(255, view->rows[0][0]);
    // 255 * (1/6) / (1/3) is 127.5, stored as 127.
    EXPECT_EQ(127, view->rows[0][1]);
    // The largest element is 0, so scaling by it would divide by zero; the negative element must
    // come out as 0 too.
    put_real("zero", {{0, 0}, {0, -1}});
    ASSERT_EQ(0, word("visualcom -in zero -out z"));
    ASSERT_EQ(0, get_struct_data(sys(), "z", &usage, &record));
    view = static_cast<const image_record *>(record);
    EXPECT_EQ(0, view->rows[1][1]);
}

TEST_F(TextureFeatures, FeaturesOfSmallMatrices)
{
    // Entropy is the sum of m * log10(m) without negation: 2 * 0.5 * log10(0.5) = -0.30103. With
    // -kappa 1 -lambda 2 contrast is |0-2| * 0.25^2 + |1-0| * 0.5^2 = 0.375, so kappa is the power
    // of the distance and lambda that of the element. idm leaves out the diagonal, where the
    // distance it divides by is 0. Correlation gives 0 when a variance is 0.
    const struct {
        const char *name;
        matrix_rows m;
        // May carry options after the word, as feature only appends -in and -out.
        const char *word;
        float expected;
    } cases[] = {
        {"energy", {{0.5f, 0.5f}, {0, 0}}, "energy", 0.5f},
        {"entropy of one", {{1, 0}, {0, 0}}, "entropy", 0.0f},
        {"entropy keeps its sign", {{0.5f, 0}, {0, 0.5f}}, "entropy", -0.30103f},
        {"entropy skips negatives", {{-0.5f, 0}, {0, 0.5f}}, "entropy", -0.150515f},
        {"mmax", {{0.25f, 0.5f}, {0.75f, 0.125f}}, "mmax", 0.75f},
        {"mmax of zeros", {{0, 0}, {0, 0}}, "mmax", FLT_MIN},
        {"contrast of a diagonal", {{0.5f, 0}, {0, 0.5f}}, "contrast", 0.0f},
        // |0-2|^2 * 0.25 + |1-0|^2 * 0.5
        {"contrast", {{0, 0, 0.25f}, {0.5f, 0, 0}, {0, 0, 0}}, "contrast", 1.5f},
        {"contrast exponents", {{0, 0, 0.25f}, {0.5f, 0, 0}, {0, 0, 0}}, "contrast -kappa 1 -lambda 2", 0.375f},
        {"idm of a diagonal", {{0.5f, 0}, {0, 0.5f}}, "idm", 0.0f},
        // 0.25 / 4 + 0.5 / 1
        {"idm", {{0, 0, 0.25f}, {0.5f, 0, 0}, {0, 0, 0}}, "idm", 0.5625f},
        // mux = muy = 0.5, vx = vy = 0.25, s = 0.5: (0.5 - 0.25) / 0.0625
        {"correlation of a diagonal", {{0.5f, 0}, {0, 0.5f}}, "correlation", 4.0f},
        {"correlation without variance", {{0, 0}, {0, 1}}, "correlation", 0.0f},
    };
    for (const auto &c : cases) {
        // The cases differ in matrix size, so each starts from a new f.
        remove_entry(sys(), "f");
        put_real("f", c.m);
        EXPECT_NEAR(c.expected, feature(c.word), 1e-6) << c.name;
    }
}

// The moments as this system computes them: mux from k times the column
// sums, muy from k^2 times the row sums, the product vx * vy below.
TEST_F(TextureFeatures, CorrelationFollowsItsOwnMoments)
{
    // Row sums (0.3, 0.4, 0.3) differ from column sums (0.3, 0.5, 0.2), so exchanging them changes
    // the result. Here mux = 0.9, muy = 0.4 + 4 * 0.3 = 1.6, s = 0.9, vx = 0.49 and vy = 0.98,
    // which gives (0.9 - 1.44) / 0.4802, about -1.1245.
    const matrix_rows m = {{0.1f, 0.2f, 0.0f}, {0.0f, 0.3f, 0.1f}, {0.2f, 0.0f, 0.1f}};
    put_real("f", m);
    double colsum[3] = {}, rowsum[3] = {}, s = 0;
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++) {
            colsum[j] += m[i][j];
            rowsum[i] += m[i][j];
            s += i * j * static_cast<double>(m[i][j]);
        }
    double mux = 0, muy = 0, vx = 0, vy = 0;
    for (int k = 0; k < 3; k++) {
        mux += k * colsum[k];
        muy += k * k * rowsum[k];
    }
    // A second loop, because the deviations need the finished mux and muy.
    for (int k = 0; k < 3; k++) {
        vx += colsum[k] * (k - mux) * (k - mux);
        vy += colsum[k] * (k - muy) * (k - muy);  // the column entries M[j][k]
    }
    // The expected value uses neither kappa nor lambda: correlation accepts both options and its
    // result must not depend on them.
    EXPECT_NEAR((s - mux * muy) / (vx * vy), feature("correlation -kappa 5 -lambda 3"), 1e-5);

    remove_entry(sys(), "f");
    // One row of three columns: correlation refuses a matrix that is not square.
    put_real("f", {{0.5f, 0.5f, 0}});
    EXPECT_EQ(ERR_LENGTH_MISMATCH, word("correlation -in f -out c"));
}

TEST_F(TextureFeatures, MatrixLookups)
{
    // vec serves twice, as an input that is not a frame and as an output name already taken.
    ASSERT_EQ(0, put_float_field(sys(), "vec", {1, 2}));
    // A frame without the member real, which is reported as not found just like a missing frame.
    ASSERT_EQ(0, create_frame_path(sys(), "empty", USAGE_VDATA));
    ASSERT_EQ(0, create_frame_path(sys(), "wrong", USAGE_VDATA));
    // Here real exists but holds a float vector instead of a matrix, hence the different code
    // ERR_DATA_TYPES.
    ASSERT_EQ(0, put_float_field(sys(), "wrong.real", {1, 2}));
    ASSERT_EQ(0, put_matrix_rows(sys(), "ok.real", {{1, 2}}));
    const struct {
        const char *line;
        int rc;
    } cases[] = {
        {"energy -in missing -out v", ERR_NOT_FOUND},
        {"energy -in vec -out v", ERR_TYPE_OR_USAGE},
        {"entropy -in empty -out v", ERR_NOT_FOUND},
        {"mmax -in wrong -out v", ERR_DATA_TYPES},
        {"visualcom -in empty -out v", ERR_NOT_FOUND},
        {"energy -in ok -out vec", ERR_ENTRY_EXISTS},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.rc, word(c.line)) << c.line;
}

}  // namespace
}  // namespace ril
