// The spectrum and histogram features: freqstat, freqvar, freqvec, splitvec,
// feature, calcfuzzy, stripfirst, thresval, grayhst and the labelling that
// grayhst counts regions with.
#include <gtest/gtest.h>

#include <math.h>

#include "data/fuzzy_sets/fuzzy_sets.h"
#include "grey_images.h"
#include "image/file_images/grey_components.h"
#include "image/file_images/frequency_features.h"
#include "image_word_host.h"
#include "kernel/namespace/namespace.h"
#include "testing/field_fixtures.h"
#include "testing/matrix_rows.h"

namespace ril {
namespace {

class SpectrumFeatures : public ImageWordHost {
protected:
    // The fuzzy structure S over 0..10: "low" falls from 1 at 0 to 0 at 10,
    // "high" rises from 0 at 0 to 1 at 10, so the two sum to 1 there.
    void put_structure(const char *name)
    {
        const std::string s = name;
        ASSERT_EQ(0, create_frame_path(sys(), (s + ".sets").c_str(), USAGE_VDATA));
        ASSERT_EQ(0, put_float_field(sys(), s + ".sets.low", {3, -10, 0, 10}));
        ASSERT_EQ(0, put_float_field(sys(), s + ".sets.high", {3, 0, 10, 20}));
        ASSERT_EQ(0, create_data_frame(sys(), (s + ".ranges").c_str()));
        ASSERT_EQ(0, put_float_field(sys(), s + ".ranges.min", {0}));
        ASSERT_EQ(0, put_float_field(sys(), s + ".ranges.max", {10}));
    }
};

TEST_F(SpectrumFeatures, FreqstatAveragesTheUpperHalf)
{
    ASSERT_EQ(0, put_matrix_rows(sys(), "m", {{1, 2, 3, 4}, {3, 4, 5, 6}, {9, 9, 9, 9}, {9, 9, 9, 9}}));
    ASSERT_EQ(0, word("freqstat -in m -out a"));
    EXPECT_EQ((std::vector<float>{2, 3}), floats("a"));
    ASSERT_EQ(0, word("freqstat -in m -out b -both"));
    EXPECT_EQ((std::vector<float>{2, 3}), floats("b"));

    // Odd sides: mode 0 divides by R/2, mode 2 doubles and divides by R.
    ASSERT_EQ(0, put_matrix_rows(sys(), "odd", {{3, 1, 0}, {5, 5, 5}, {7, 7, 7}}));
    ASSERT_EQ(0, word("freqstat -in odd -out c"));
    EXPECT_EQ((std::vector<float>{3}), floats("c"));
    ASSERT_EQ(0, word("freqstat -in odd -out d -both"));
    EXPECT_EQ((std::vector<float>{2}), floats("d"));

    ASSERT_EQ(0, put_matrix_rows(sys(), "wide", {{1, 2, 3, 4}, {3, 4, 5, 6}}));
    ASSERT_EQ(0, put_matrix_rows(sys(), "row", {{1, 2, 3, 4}}));
    EXPECT_EQ(ERR_LENGTH_MISMATCH, word("freqstat -in wide -out e -both"));
    EXPECT_EQ(ERR_LENGTH_MISMATCH, word("freqstat -in row -out e"));
    EXPECT_EQ(ERR_NOT_FOUND, word("freqstat -in nothing -out e"));
    EXPECT_EQ(ERR_ENTRY_EXISTS, word("freqstat -in m -out a"));
}

TEST_F(SpectrumFeatures, FreqvarIsTheVarianceOfEachColumn)
{
    ASSERT_EQ(0, put_matrix_rows(sys(), "m", {{1, 2, 5}, {3, 2, 5}, {5, 2, 5}}));
    ASSERT_EQ(0, word("freqvar -in m -out v"));
    const std::vector<float> v = floats("v");
    ASSERT_EQ(3u, v.size());
    EXPECT_NEAR(8.0 / 3, v[0], 1e-5);
    EXPECT_NEAR(0, v[1], 1e-6);
    EXPECT_NEAR(0, v[2], 1e-5);
}

TEST_F(SpectrumFeatures, CentreGeometry)
{
    // Even side 4: the central four at distance sqrt 2.
    EXPECT_DOUBLE_EQ(sqrt(2.0), centre_distance(1, 2, 4));
    EXPECT_DOUBLE_EQ(sqrt(8.0), centre_distance(0, 3, 4));
    EXPECT_DOUBLE_EQ(sqrt(5.0), centre_distance(0, 1, 4));
    // Odd side 5: the centre itself at sqrt 2.
    EXPECT_DOUBLE_EQ(sqrt(2.0), centre_distance(2, 2, 5));
    EXPECT_DOUBLE_EQ(sqrt(10.0), centre_distance(0, 2, 5));
    const struct {
        int i, j, angle;
    } angles[] = {
        {2, 0, 90}, {2, 4, 270}, {0, 2, 180}, {4, 2, 0},  // on the axes of side 5
        {3, 3, 315}, {1, 1, 135}, {1, 3, 225}, {3, 1, 45},
        {4, 3, 334},  // r = atan(1/2) = 26.57 degrees
    };
    for (const auto &a : angles)
        EXPECT_EQ(a.angle, centre_angle(a.i, a.j, 5)) << a.i << "," << a.j;
}

TEST_F(SpectrumFeatures, FreqvecRadialAndAngularBins)
{
    matrix_rows ones(4, std::vector<float>(4, 1.0f));
    ASSERT_EQ(0, put_matrix_rows(sys(), "ones", ones));
    ASSERT_EQ(0, word("freqvec -in ones -out r"));
    EXPECT_EQ((std::vector<float>{4, 12}), floats("r"));

    ASSERT_EQ(0, word("freqvec -in ones -out a -meth 3"));
    const std::vector<float> a = floats("a");
    ASSERT_EQ(360u, a.size());
    // Every element lies closer than n/2 + 1 = 3 (the corners at sqrt 8).
    float total = 0;
    for (float v : a)
        total += v;
    EXPECT_EQ(16, total);
    EXPECT_EQ(2, a[135]);  // (1, 1) and (0, 0)
    EXPECT_EQ(1, a[225]);  // (1, 3)
    EXPECT_EQ(1, a[154]);  // (0, 1): 180 - trunc(26.57)
    EXPECT_EQ(2, a[90]);   // (2, 0) and (2, 1) on the row of the centre
    EXPECT_EQ(2, a[180]);  // (0, 2) and (1, 2) above it on its column
    EXPECT_EQ(1, a[0]);    // (3, 2) below it

    // A wide matrix uses its first n rows and columns.
    ASSERT_EQ(0, put_matrix_rows(sys(), "wide", {{1, 1, 9}, {1, 1, 9}}));
    ASSERT_EQ(0, word("freqvec -in wide -out w"));
    EXPECT_EQ((std::vector<float>{4}), floats("w"));

    // Side 6: the corners (distance sqrt 18 > 4) are left out of the angles.
    ASSERT_EQ(0, put_matrix_rows(sys(), "six", matrix_rows(6, std::vector<float>(6, 1.0f))));
    ASSERT_EQ(0, word("freqvec -in six -out s -meth 1"));
    total = 0;
    for (float v : floats("s"))
        total += v;
    EXPECT_EQ(32, total);
}

TEST_F(SpectrumFeatures, SplitvecSumsEqualChunks)
{
    ASSERT_EQ(0, put_float_field(sys(), "x", {1, 2, 3, 4, 5, 6, 100}));
    ASSERT_EQ(0, put_int_field(sys(), "i", {1, 2, 3}));
    ASSERT_EQ(0, word("splitvec -in x -out s -len 3"));
    EXPECT_EQ((std::vector<float>{3, 7, 11}), floats("s"));
    ASSERT_EQ(0, word("splitvec -in x -out t -len 2chunks"));
    EXPECT_EQ((std::vector<float>{6, 15}), floats("t"));
    ASSERT_EQ(0, word("splitvec -in x -out u -len 9"));  // chunks of 0 items
    EXPECT_EQ(std::vector<float>(9, 0.0f), floats("u"));
    EXPECT_EQ(ERR_TYPE_OR_USAGE, word("splitvec -in i -out z -len 3"));
    EXPECT_EQ(ERR_BAD_PARAMETERS, word("splitvec -in x -out z -len 0"));
    EXPECT_EQ(ERR_BAD_PARAMETERS, word("splitvec -in x -out z -len -2"));
    EXPECT_EQ(ERR_BAD_PARAMETERS, word("splitvec -in x -out z -len x"));
    EXPECT_EQ(nullptr, find("z"));
}

TEST_F(SpectrumFeatures, FeatureWeighsTheFieldBySets)
{
    put_structure("S");
    // Values at 0, 5 and 10 (step 10 / 2): degrees low 1, .5, 0 and high 0, .5, 1.
    ASSERT_EQ(0, put_float_field(sys(), "x", {2, 4, 6}));
    ASSERT_EQ(0, word("feature -fz S -out f -in x"));
    // low: 2 + 2 = 4, high: 2 + 6 = 8, each divided by N / S = 1.5.
    const std::vector<float> f = floats("f");
    ASSERT_EQ(2u, f.size());
    EXPECT_FLOAT_EQ(4 / 1.5f, f[0]);
    EXPECT_FLOAT_EQ(8 / 1.5f, f[1]);

    ASSERT_EQ(0, put_float_field(sys(), "one", {2}));
    EXPECT_EQ(ERR_BAD_PARAMETERS, word("feature -fz S -out g -in one"));
    EXPECT_EQ(ERR_NOT_FOUND, word("feature -fz T -out g -in x"));
    EXPECT_EQ(nullptr, find("g"));
}

TEST_F(SpectrumFeatures, CalcfuzzyWeighsEachValueByItsDegrees)
{
    put_structure("S");
    // Inside 0..10 the degrees sum to 1: the values come back.
    ASSERT_EQ(0, put_float_field(sys(), "x", {0, 2.5f, 10}));
    ASSERT_EQ(0, word("calcfuzzy -f x -fout y.z -fuz S"));
    EXPECT_EQ((std::vector<float>{0, 2.5f, 10}), floats("y.z"));
    EXPECT_EQ(USAGE_DATA, find("y")->usage);
    EXPECT_EQ(nullptr, find("x_weights"));

    // Beyond 10 only "high" counts, falling to 0 at 20: 15 * 0.5.
    ASSERT_EQ(0, put_float_field(sys(), "far", {15}));
    ASSERT_EQ(0, word("calcfuzzy -f far -fout g -fuz S"));
    EXPECT_EQ((std::vector<float>{7.5f}), floats("g"));

    // A later error removes the temporary frame too, so the next line runs.
    EXPECT_EQ(ERR_ENTRY_EXISTS, word("calcfuzzy -f x -fout g -fuz S"));
    EXPECT_EQ(nullptr, find("x_weights"));
    ASSERT_EQ(0, word("calcfuzzy -f x -fout h -fuz S"));
    // An entry of that name made by someone else refuses the line and stays.
    ASSERT_EQ(0, put_float_field(sys(), "x_weights", {1}));
    EXPECT_EQ(ERR_ENTRY_EXISTS, word("calcfuzzy -f x -fout h2 -fuz S"));
    EXPECT_EQ((std::vector<float>{1}), floats("x_weights"));
    EXPECT_EQ(nullptr, find("h2"));

    // Other field types fail their look-up before anything is made.
    ASSERT_EQ(0, put_int_field(sys(), "i", {1}));
    ASSERT_EQ(0, put_string_field(sys(), "s", {std::string("a")}));
    EXPECT_EQ(ERR_TYPE_OR_USAGE, word("calcfuzzy -f i -fout h -fuz S"));
    EXPECT_EQ(ERR_TYPE_OR_USAGE, word("calcfuzzy -f s -fout h -fuz S"));
    EXPECT_EQ(nullptr, find("i_weights"));
    EXPECT_EQ(nullptr, find("s_weights"));
    EXPECT_EQ(ERR_FUZZY_NOT_NUMERIC, cmd_calcfz(sys(), "s", "S", "w"));
    EXPECT_EQ(ERR_NOT_FOUND, word("calcfuzzy -f far -fout h -fuz T"));

    // A structure without sets makes a frame without fields, removed again.
    ASSERT_EQ(0, create_frame_path(sys(), "E.sets", USAGE_VDATA));
    EXPECT_EQ(ERR_LENGTH_MISMATCH, word("calcfuzzy -f far -fout h -fuz E"));
    EXPECT_EQ(nullptr, find("far_weights"));
}

// A field of a data frame: its frame gets the degrees for a moment, and
// holds only its own fields again afterwards (so it saves, and the word runs
// again on the field).
TEST_F(SpectrumFeatures, CalcfuzzyLeavesTheFieldsFrameAsItWas)
{
    put_structure("S");
    ASSERT_EQ(0, create_frame_path(sys(), "t", USAGE_DATA));
    ASSERT_EQ(0, put_float_field(sys(), "t.v", {0, 2.5f, 10}));
    ASSERT_EQ(0, word("calcfuzzy -f t.v -fout weighted -fuz S"));
    EXPECT_EQ(nullptr, find("t.v_weights"));
    EXPECT_EQ(1, find("t")->count);
    ASSERT_EQ(0, word("calcfuzzy -f t.v -fout again -fuz S"));
    EXPECT_EQ(floats("weighted"), floats("again"));
    EXPECT_EQ(ERR_ENTRY_EXISTS, word("calcfuzzy -f t.v -fout again -fuz S"));
    EXPECT_EQ(1, find("t")->count);
}

TEST_F(SpectrumFeatures, StripfirstClearsTheFirstNumber)
{
    ASSERT_EQ(0, put_int_field(sys(), "i", {5, 6, 7}));
    ASSERT_EQ(0, put_float_field(sys(), "f", {1.5f, 2}));
    ASSERT_EQ(0, put_string_field(sys(), "s", {std::string("a")}));
    ASSERT_EQ(0, put_int_field(sys(), "none", {}));
    for (const char *line : {"stripfirst -f i", "stripfirst -f f", "stripfirst -f s", "stripfirst -f none"})
        EXPECT_EQ(0, word(line)) << line;
    EXPECT_EQ((std::vector<int32_t>{0, 6, 7}), ints("i"));
    EXPECT_EQ((std::vector<float>{0, 2}), floats("f"));
    EXPECT_STREQ("a", static_cast<char **>(find("s")->data)[0]);
    EXPECT_EQ(ERR_NOT_FOUND, word("stripfirst -f missing"));
}

TEST_F(SpectrumFeatures, ThresvalHalfwayFromPeakToLastBin)
{
    const struct {
        std::vector<int32_t> bins;
        int32_t threshold;
    } cases[] = {
        {{0, 5, 9, 9, 2, 0}, 3},  // peak 2, last 4
        {{0, 0, 0}, 0},
        {{}, 0},
        {{7, 1, 0, 0, 0, 0, 0, 1}, 3},
        {{0, 0, 1, 0, 9}, 4},  // the last bin is the peak
    };
    int k = 0;
    for (const auto &c : cases) {
        const std::string in = "h" + std::to_string(k), out = "t" + std::to_string(k++);
        ASSERT_EQ(0, put_int_field(sys(), in, c.bins));
        ASSERT_EQ(0, word("thresval -in " + in + " -out " + out));
        EXPECT_EQ(std::vector<int32_t>{c.threshold}, ints(out.c_str())) << in;
    }
    ASSERT_EQ(0, put_float_field(sys(), "f", {1, 2}));
    EXPECT_EQ(ERR_TYPE_OR_USAGE, word("thresval -in f -out x"));
}

TEST_F(SpectrumFeatures, CountComponentsMergesTouchingLabels)
{
    const struct {
        std::vector<std::string> rows;
        int32_t level;
        int64_t regions;
    } cases[] = {
        {{"....", "....", "...."}, 100, 0},
        {{"####", "####"}, 100, 1},
        // A U: two provisional labels that meet in the last row.
        {{"#.#", "#.#", "###"}, 100, 1},
        // A W: three arms joined in a later row, the middle one merged twice.
        {{"#.#.#", "#.#.#", "#####"}, 100, 1},
        // A spiral-like shape whose arms meet from the right.
        {{"###.#", "..#.#", "#.#.#", "#####"}, 100, 1},
        // Diagonal neighbours do not touch.
        {{"#.#", ".#.", "#.#"}, 100, 5},
        {{"#..", "...", "..#"}, 100, 2},
        // Levels: 1 is 20, 2 is 40; at 30 only the 1s, at 40 everything.
        {{"1212", "2121"}, 30, 4},
        {{"1212", "2121"}, 40, 1},
        {{"1212", "2121"}, 19, 0},
    };
    for (const auto &c : cases) {
        image_ptr image = drawn_image(c.rows);
        component_tables tables(image->width, image->height);
        EXPECT_EQ(c.regions, count_components(image->rows, image->width, image->height, c.level, tables))
            << c.rows[0] << " at " << c.level;
    }
}

TEST_F(SpectrumFeatures, CountComponentsAgreesWithAFloodFill)
{
    // Noise at several levels, counted once more by a flood fill.
    image_ptr image = noise_image(37, 23, 5);
    component_tables tables(image->width, image->height);
    for (int32_t level : {0, 40, 90, 128, 170, 254}) {
        std::vector<int> seen(37 * 23, 0);
        int64_t regions = 0;
        for (int start = 0; start < 37 * 23; start++) {
            if (seen[start] || image->rows[start / 37][start % 37] > level)
                continue;
            regions++;
            std::vector<int> stack{start};
            seen[start] = 1;
            while (!stack.empty()) {
                const int p = stack.back();
                stack.pop_back();
                const int x = p % 37, y = p / 37;
                const int next[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
                for (const auto &n : next)
                    if (n[0] >= 0 && n[0] < 37 && n[1] >= 0 && n[1] < 23 && !seen[n[1] * 37 + n[0]] &&
                        image->rows[n[1]][n[0]] <= level) {
                        seen[n[1] * 37 + n[0]] = 1;
                        stack.push_back(n[1] * 37 + n[0]);
                    }
            }
        }
        EXPECT_EQ(regions, count_components(image->rows, 37, 23, level, tables)) << level;
    }
}

TEST_F(SpectrumFeatures, GrayhstCountsRegionsPerLevel)
{
    ASSERT_EQ(0, register_image(sys(), "black", grey_image(6, 5, 0)));
    ASSERT_EQ(0, word("grayhst -in black -out b"));
    EXPECT_EQ(std::vector<float>(256, 1.0f), floats("b"));

    // A 5 x 3 checkerboard: its eight 0 pixels are regions of their own at
    // every level below 255.
    image_ptr board = grey_image(5, 3, 255);
    for (int y = 0; y < 3; y++)
        for (int x = 0; x < 5; x++)
            if ((x + y) % 2 == 0)
                board->rows[y][x] = 0;
    ASSERT_EQ(0, register_image(sys(), "board", std::move(board)));
    ASSERT_EQ(0, word("grayhst -in board -out c"));
    std::vector<float> expected(256, 8.0f);
    expected[255] = 1;
    EXPECT_EQ(expected, floats("c"));

    ASSERT_EQ(0, put_int_field(sys(), "i", {1}));
    EXPECT_EQ(ERR_TYPE_OR_USAGE, word("grayhst -in i -out d"));
    EXPECT_EQ(ERR_ENTRY_EXISTS, word("grayhst -in board -out c"));
}

}  // namespace
}  // namespace ril
