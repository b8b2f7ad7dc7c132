// negative, log and grad: the planes, the threshold and the words.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "image/analysis/edge_maps.h"
#include "image/file_images/pixels.h"
#include "image/tests/analysis_images.h"
#include "kernel/images/image.h"
#include "testing/scratch_dir.h"

namespace ril {
namespace {

// Runs the image commands on small synthetic pictures and also calls the plane and threshold
// functions directly, so that the arithmetic is checked apart from the finished images. Pictures
// are entered under a name, a command line reads them and makes new named images, and rows_of or
// image_at reads those back. An output name must still be free, so a test gives its results fresh
// names, and later lines may build on earlier ones. The last test chains grad into hough, then
// follows the results through pixel reads, a GIF file and a grey conversion.
class EdgeMaps : public AnalysisImages {};

// Grey 0 up to column k - 1, 100 from column k on.
image_ptr vertical_step(int32_t width, int32_t height, int32_t k)
{
    image_ptr image = grey_image(width, height);
    // Starting at k leaves the columns to its left at the default grey of grey_image, which the
    // expected values need to be 0.
    for (int32_t y = 0; y < height; y++)
        for (int32_t x = k; x < width; x++)
            image->rows[y][x] = 100;
    return image;
}

// Values are given row by row, and their number must be width times height: in a plane 5 wide,
// item 6 is x = 1, y = 1.
edge_plane plane_of(int32_t width, int32_t height, const std::vector<int16_t> &values)
{
    edge_plane p;
    p.width = width;
    p.height = height;
    p.values = values;
    return p;
}

// ---- negative ------------------------------------------------------------------

TEST_F(EdgeMaps, NegativeInvertsEveryByteAndTwiceGivesBack)
{
    enter("g", noise_image(7, 5, 3));
    ASSERT_EQ(0, run("negative -in g -out n"));
    ASSERT_EQ(0, run("negative -in n -out nn"));
    const byte_rows g = rows_of("g"), n = rows_of("n");
    for (size_t y = 0; y < g.size(); y++)
        for (size_t x = 0; x < g[y].size(); x++)
            EXPECT_EQ(255 - g[y][x], n[y][x]);
    EXPECT_EQ(g, rows_of("nn"));

    image_ptr colour = grey_image(2, 2, 10, IMAGE_TRUE_COLOUR);
    // A true colour row holds three bytes per pixel, so byte 5 is the last one of the second
    // pixel. It alone becomes 255 - 200 = 55; the other five give 255 - 10 = 245.
    colour->rows[1][5] = 200;
    enter("c", std::move(colour));
    ASSERT_EQ(0, run("negative -in c -out cn"));
    const image_record *cn = image_at("cn");
    EXPECT_EQ(IMAGE_TRUE_COLOUR, cn->kind);
    for (int i = 0; i < 6; i++)
        EXPECT_EQ(i == 5 ? 55 : 245, cn->rows[1][i]) << i;
}

TEST_F(EdgeMaps, NegativeOfAnIndexedImageInvertsIndexesAndCopiesThePalette)
{
    image_ptr indexed = grey_image(3, 2, 4, IMAGE_INDEXED);
    ASSERT_EQ(0, create_image_palette(16, &indexed->palette));
    indexed->palette->red[4] = 77;
    enter("i", std::move(indexed));
    ASSERT_EQ(0, run("negative -in i -out o"));
    const image_record *o = image_at("o");
    ASSERT_NE(nullptr, o->palette);
    // The result must own a palette of its own with the same entries. Sharing the pointer would
    // tie two separately entered images to one allocation.
    EXPECT_NE(image_at("i")->palette, o->palette);
    EXPECT_EQ(16, o->palette->count);
    EXPECT_EQ(77, o->palette->red[4]);
    // The index is inverted as a plain byte, 255 - 4 = 251, while palette entry 4 keeps its red of
    // 77.
    EXPECT_EQ(251, o->rows[0][0]);
}

TEST_F(EdgeMaps, NegativeErrors)
{
    // With no bytes per pixel there is nothing to invert; the command must fail without leaving an
    // output entry behind.
    image_ptr empty = grey_image(2, 2);
    empty->bytes_per_pixel = 0;
    enter("z", std::move(empty));
    enter("g", grey_image(2, 2));
    EXPECT_EQ(ERR_IMAGE_NO_BYTES, run("negative -in z -out o"));
    EXPECT_FALSE(exists("o"));
    EXPECT_EQ(ERR_ENTRY_EXISTS, run("negative -in g -out z"));
    EXPECT_EQ(ERR_NOT_FOUND, run("negative -in nothing -out o"));
}

// ---- log -------------------------------------------------------------------------

TEST_F(EdgeMaps, LaplacianOfAStepAndItsZeroCrossings)
{
    image_ptr step = vertical_step(6, 5, 3);
    edge_plane l;
    // The expected values fit four times the pixel minus its four neighbours. At x = 2 that is 0 -
    // 100 = -100, at x = 3 it is 400 - 300 = 100, and at x = 1 all five pixels are 0.
    ASSERT_TRUE(laplacian_plane(*step, 1, l));
    for (int32_t y = 1; y <= 3; y++) {
        EXPECT_EQ(-100, l.at(2, y));
        EXPECT_EQ(100, l.at(3, y));
        EXPECT_EQ(0, l.at(1, y));
    }
    EXPECT_EQ(0, l.at(2, 0));  // borders are not computed
    EXPECT_FALSE(laplacian_plane(*step, 4, l));

    // The step is moved away here, so the direct calls on it have to come first.
    enter("s", std::move(step));
    ASSERT_EQ(0, run("log -in s -out e"));
    // The sign changes between columns 2 and 3, yet only the negative side, column 2, is marked,
    // which keeps the edge one pixel wide. Rows 0 and 4 stay 0 because the plane is not computed
    // there.
    const byte_rows expected = {
        {0, 0, 0, 0, 0, 0}, {0, 0, 255, 0, 0, 0}, {0, 0, 255, 0, 0, 0}, {0, 0, 255, 0, 0, 0}, {0, 0, 0, 0, 0, 0}};
    EXPECT_EQ(expected, rows_of("e"));
}

TEST_F(EdgeMaps, LogOnFlatAndNoisyImages)
{
    enter("flat", grey_image(5, 4, 90));
    enter("noise", noise_image(9, 8, 11));
    for (const char *mask : {"1", "2", "3"}) {
        const std::string flat = std::string("f") + mask, noisy = std::string("n") + mask;
        ASSERT_EQ(0, run(("log -in flat -out " + flat + " -mask " + mask).c_str()));
        // A flat image must give 0 with all three masks: any mark here would mean that a mask's
        // weights do not cancel out or that a border is taken for an edge.
        EXPECT_EQ(byte_rows(4, std::vector<int>(5, 0)), rows_of(flat.c_str()));
        ASSERT_EQ(0, run(("log -in noise -out " + noisy + " -mask " + mask).c_str()));
        const byte_rows n = rows_of(noisy.c_str());
        for (int32_t i = 0; i < 8; i++)
            EXPECT_EQ(0, n[static_cast<size_t>(i)][8]) << "last column, mask " << mask;
        EXPECT_EQ(std::vector<int>(9, 0), n[7]) << "last row, mask " << mask;
    }
}

TEST_F(EdgeMaps, LogRefusesAnotherMaskBeforeMakingTheImage)
{
    enter("g", grey_image(4, 4));
    EXPECT_EQ(ERR_BAD_PARAMETERS, run("log -in g -out e -mask 0"));
    EXPECT_EQ(ERR_BAD_PARAMETERS, run("log -in g -out e -mask 4"));
    EXPECT_FALSE(exists("e"));
    // The input's own name is already taken, so the command cannot write its result over its
    // source.
    EXPECT_EQ(ERR_ENTRY_EXISTS, run("log -in g -out g"));
}

// ---- grad ------------------------------------------------------------------------

TEST_F(EdgeMaps, GradientBordersByOperator)
{
    enter("unused", grey_image(1, 1));
    image_ptr noise = noise_image(6, 5, 7);
    for (char letter : {'r', 'p', 's', 'i'}) {
        edge_plane g;
        ASSERT_TRUE(gradient_plane(*noise, letter, g));
        // Gradient values are magnitudes and cannot cancel out, so a sum of 0 proves that the
        // whole border is 0. The first row and column go into one sum, the last row and column
        // into the other.
        int64_t first = 0, last = 0;
        for (int32_t x = 0; x < 6; x++) {
            first += g.at(x, 0);
            last += g.at(x, 4);
        }
        for (int32_t y = 0; y < 5; y++) {
            first += g.at(0, y);
            last += g.at(5, y);
        }
        EXPECT_EQ(0, last) << letter;
        // Only 'r' has values in the first row and column: it looks at the pixel and its
        // neighbours to the right and below, so just the last row and column lack data. The other
        // three need a neighbour on both sides.
        if (letter == 'r')
            EXPECT_NE(0, first);
        else
            EXPECT_EQ(0, first) << letter;
    }
    edge_plane g;
    EXPECT_FALSE(gradient_plane(*noise, 'x', g));
}

TEST_F(EdgeMaps, GradientValuesOfAStep)
{
    image_ptr step = vertical_step(5, 4, 2);
    edge_plane g;
    ASSERT_TRUE(gradient_plane(*step, 's', g));
    // The columns beside x = 1 hold 0 and 100, and the row weights 1, 2, 1 give 4 * 100. With
    // weights 1, 1, 1 the 'p' operator gives 300 at the same place.
    EXPECT_EQ(400, g.at(1, 1));
    EXPECT_EQ(400, g.at(2, 2));
    // Both neighbouring columns, 2 and 4, hold 100, so the difference is 0 although the pixel
    // itself is bright.
    EXPECT_EQ(0, g.at(3, 1));
    ASSERT_TRUE(gradient_plane(*step, 'p', g));
    EXPECT_EQ(300, g.at(1, 1));
    ASSERT_TRUE(gradient_plane(*step, 'i', g));
    EXPECT_EQ(341, g.at(1, 1));  // trunc(100 + 141.42 + 100)
    ASSERT_TRUE(gradient_plane(*step, 'r', g));
    EXPECT_EQ(141, g.at(1, 0));  // gx 100, gy -100
    EXPECT_EQ(0, g.at(0, 0));
}

TEST_F(EdgeMaps, GradientThresholdSumsFromTheTop)
{
    // Inner values 10..60; values beyond the histogram fall into its ends.
    const edge_plane p = plane_of(5, 4, {0, 0, 0, 0, 0, 0, 10, 20, 30, 0, 0, 40, 50, 60, 0, 0, 0, 0, 0, 0});
    // Counting runs down from the highest value until the share of the six inner values is
    // reached. 50 percent needs 3 of them, so 60, 50, 40 stops at 40; 17 percent is 1.02, which
    // one value does not reach, hence 50. 0 percent is met at once in the top bin, 999.
    const struct {
        int32_t percent, t;
    } cases[] = {{50, 40}, {17, 50}, {1, 60}, {100, 10}, {0, 999}};
    for (const auto &c : cases) {
        // Starts at a value the function cannot return for this plane, so the check below proves
        // that it was written.
        int32_t largest = -1;
        EXPECT_EQ(c.t, gradient_threshold(p, c.percent, &largest)) << c.percent;
        EXPECT_EQ(60, largest);
    }
    const edge_plane big = plane_of(3, 3, {0, 0, 0, 0, 1500, 0, 0, 0, 0});
    int32_t largest = 0;
    // The single inner value 1500 is counted in the last bin, 999, but the largest value is
    // reported unclipped, as the scaling of the temporary image needs it.
    EXPECT_EQ(999, gradient_threshold(big, 100, &largest));
    EXPECT_EQ(1500, largest);
    const edge_plane flat = plane_of(4, 4, std::vector<int16_t>(16, 0));
    EXPECT_EQ(0, gradient_threshold(flat, 100, &largest));
    EXPECT_EQ(0, largest);
}

TEST_F(EdgeMaps, GradMarksValuesAboveTheThresholdAndScalesTheTemporaryImage)
{
    // Sobel values 400 in columns 1 and 2 of the inner rows: the threshold is
    // 400 itself, so nothing lies above it; the scaled image shows them at 255.
    enter("s", vertical_step(5, 5, 2));
    ASSERT_EQ(0, run("grad -in s -out e -tmp t -mask sobel -thresper 10"));
    EXPECT_EQ(byte_rows(5, std::vector<int>(5, 0)), rows_of("e"));
    const byte_rows expected = {
        {0, 0, 0, 0, 0}, {0, 255, 255, 0, 0}, {0, 255, 255, 0, 0}, {0, 255, 255, 0, 0}, {0, 0, 0, 0, 0}};
    EXPECT_EQ(expected, rows_of("t"));

    // Prewitt values of a corner: the top 60 percent reach down to 111.
    enter("two", image_of({{0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 50, 250, 250},
                           {0, 0, 0, 50, 250, 250}, {0, 0, 0, 50, 250, 250}}));
    // There are 4 x 3 = 12 inner values and 60 percent of them is 7.2, so eight must be counted;
    // the eighth is 111. Marking takes only values strictly above the threshold, which leaves
    // seven.
    ASSERT_EQ(0, run("grad -in two -out e2 -mask p -thresper 60"));
    const byte_rows e2 = rows_of("e2");
    int marked = 0;
    for (const auto &row : e2)
        for (int v : row)
            marked += v == 255;
    EXPECT_EQ(7, marked);  // 750, 680, 600, 585, 583, 390 and 150 lie above t = 111
    EXPECT_EQ(std::vector<int>(6, 0), e2[4]);
}

TEST_F(EdgeMaps, GradFlatImageAndErrors)
{
    enter("flat", grey_image(6, 5, 77));
    // The largest gradient is 0 here, so scaling the temporary image must cope with a zero maximum
    // and give a black picture.
    ASSERT_EQ(0, run("grad -in flat -out e -tmp t -thresper 100"));
    EXPECT_EQ(byte_rows(5, std::vector<int>(6, 0)), rows_of("e"));
    EXPECT_EQ(byte_rows(5, std::vector<int>(6, 0)), rows_of("t"));

    enter("thin", grey_image(2, 5));
    enter("low", grey_image(5, 2));
    // An operator with a neighbour on both sides needs at least three columns and three rows; two
    // of either is refused before an output is made.
    EXPECT_EQ(ERR_BAD_PARAMETERS, run("grad -in thin -out a"));
    EXPECT_EQ(ERR_BAD_PARAMETERS, run("grad -in low -out a -mask s"));
    EXPECT_EQ(ERR_BAD_PARAMETERS, run("grad -in flat -out a -mask x"));
    EXPECT_FALSE(exists("a"));
    EXPECT_EQ(ERR_NOT_FOUND, run("grad -in nothing -out a"));
    // The edge image stays when the temporary one cannot be entered.
    EXPECT_EQ(ERR_ENTRY_EXISTS, run("grad -in flat -out b -tmp flat"));
    EXPECT_TRUE(exists("b"));
}

// ---- images without a palette ----------------------------------------------------

// grad, log and hough make indexed images without a palette from a GIF's
// picture. Their bytes are grey levels wherever they are written, converted
// or read back as colours, never an all-black picture.
TEST_F(EdgeMaps, PalettelessResultsAreGreyWhenWrittenConvertedOrRead)
{
    image_ptr picture = grey_image(40, 30, 0, IMAGE_INDEXED);
    ASSERT_EQ(0, create_image_palette(256, &picture->palette));
    // Entry i is the grey i, so in the source picture an index and its grey level are the same
    // number.
    for (int i = 0; i < 256; i++)
        picture->palette->red[i] = picture->palette->green[i] = picture->palette->blue[i] =
            static_cast<unsigned char>(i);
    for (int32_t y = 0; y < 30; y++)
        for (int32_t x = 20; x < 40; x++)
            picture->rows[y][x] = 250;
    enter("c", std::move(picture));
    ASSERT_EQ(0, run("grad -in c -out e -mask s"));
    ASSERT_EQ(0, run("log -in c -out l -mask 2"));
    // Reads the edge image made by grad above, so the order of these commands matters; votes is a
    // second output and is checked like the others.
    ASSERT_EQ(0, run("hough -in e -out h -h 3 -tmp votes"));

    ScratchDir dir;
    for (const char *name : {"e", "l", "h", "votes"}) {
        SCOPED_TRACE(name);
        const image_record *made = image_at(name);
        ASSERT_EQ(IMAGE_INDEXED, made->kind);
        ASSERT_EQ(nullptr, made->palette);
        bool lit = false;
        for (int32_t y = 0; y < made->height; y++)
            for (int32_t x = 0; x < made->width; x++) {
                const unsigned v = made->rows[y][x];
                lit = lit || v > 0;
                // The multiplication copies the byte into all three colour channels: 250, or 0xFA,
                // becomes 0xFAFAFA.
                ASSERT_EQ(v * 0x010101u, get_pixel(x, y, made));
            }
        // Without a bright pixel the comparisons would also pass for an all-black picture, the
        // very result they are meant to rule out.
        EXPECT_TRUE(lit) << "the fixture must give some bright pixels";

        const std::string file = dir.file(std::string(name) + ".gif");
        ASSERT_EQ(0, save_image_file(sys(), name, file.c_str()));
        image_record back{};
        ASSERT_EQ(0, read_gif_image(file.c_str(), &back));
        ASSERT_NE(nullptr, back.palette);
        // Colours are compared rather than indexes, so the file may number its palette in another
        // way as long as the picture looks the same.
        for (int32_t y = 0; y < made->height; y++)
            for (int32_t x = 0; x < made->width; x++)
                ASSERT_EQ(get_pixel(x, y, made), palette_colour(back.palette, back.rows[y][x]));
        // This record lives on the stack, so its parts are released one by one instead of through
        // free_image_record. The rows have to go before the array that holds their pointers.
        free(back.name);
        back.name = nullptr;
        free_image_palette(back.palette);
        back.palette = nullptr;
        for (int32_t y = 0; y < back.height; y++)
            free(back.rows[y]);
        free(back.rows);

        image_record *grey = nullptr;
        ASSERT_EQ(0, convert_image_record(made, IMAGE_GREY, "grey", &grey));
        // A grey row has one byte per pixel, so comparing width bytes covers it; the index bytes
        // must arrive unchanged as grey levels.
        for (int32_t y = 0; y < made->height; y++)
            ASSERT_EQ(0, std::memcmp(made->rows[y], grey->rows[y], static_cast<size_t>(made->width)));
        free_image_record(grey);
    }
}

}  // namespace
}  // namespace ril
