// fractald, imfractal and their line fit.
#include <gtest/gtest.h>

#include <math.h>

#include "image/core/im_image.h"
#include "image/analysis/variogram.h"
#include "image/tests/analysis_images.h"

namespace ril {
namespace {

// The ramp has a known answer at any lag: two pixels d columns apart differ by exactly d levels,
// so the fitted values can be checked by hand.
class Variogram : public AnalysisImages {
protected:
    // Rows of the ramp p(x, y) = x.
    static image_ptr ramp(int32_t width, int32_t height)
    {
        image_ptr image = grey_image(width, height);
        // The cast wraps at 256, so the level equals x only in ramps up to 256 columns wide.
        for (int32_t y = 0; y < height; y++)
            for (int32_t x = 0; x < width; x++)
                image->rows[y][x] = static_cast<unsigned char>(x);
        return image;
    }

};

// imfractal is a toolbox word.
class Imfractal : public FieldHost {
protected:
    Imfractal() : FieldHost(toolbox_commands, 0) {}

    // Rows of the ramp p(x, y) = x as an 8-bit im image.
    void enter_im_ramp(const char *name, int32_t width, int32_t height)
    {
        im_image *im = im_create(IM_PACKED, 8, width, height, 0, 0, 0);
        ASSERT_TRUE(im);
        // The level goes into the top byte of the pixel word. The shift would drop the high bits
        // of x from 256 on, so the same width limit holds here.
        for (int32_t y = 0; y < height; y++)
            for (int32_t x = 0; x < width; x++)
                im_put_pixel(im, x, y, static_cast<uint32_t>(x) << 24);
        ASSERT_EQ(0, im_register(sys(), name, im));
    }

    int toolbox(const char *line) { return run(line); }
};

TEST_F(Variogram, LeastSquaresLine)
{
    // These points lie on y = 2x + 1, so the slope h is 2, the intercept b is 1 and nothing is
    // left over.
    const float x1[] = {0, 1, 2, 3}, y1[] = {1, 3, 5, 7};
    float b = 0, h = 0, res = -1;
    least_squares_line(x1, y1, 4, &b, &h, &res);
    EXPECT_FLOAT_EQ(2.0f, h);
    EXPECT_FLOAT_EQ(1.0f, b);
    EXPECT_FLOAT_EQ(0.0f, res);
    // The best line is flat at the mean 1/3 and misses the points by 1/3, 2/3 and 1/3. The mean of
    // these misses is 4/9, whereas a sum of squares would give 2/3.
    const float x2[] = {0, 1, 2}, y2[] = {0, 1, 0};
    least_squares_line(x2, y2, 3, &b, &h, &res);
    EXPECT_FLOAT_EQ(0.0f, h);
    EXPECT_FLOAT_EQ(1.0f / 3, b);
    EXPECT_FLOAT_EQ(4.0f / 9, res);
}

TEST_F(Variogram, LagsFit)
{
    // Lags double from 1, so 5 of them end at 2^4 = 16 and need an extent of at least 17. A count
    // of 63 is refused although 2^62 is below INT64_MAX, so the count has a bound of its own.
    EXPECT_TRUE(lags_fit(5, 17));
    EXPECT_FALSE(lags_fit(5, 16));
    EXPECT_FALSE(lags_fit(0, 100));
    EXPECT_FALSE(lags_fit(40, 100));
    EXPECT_FALSE(lags_fit(63, INT64_MAX));
    EXPECT_TRUE(lags_fit(62, INT64_MAX));
}

TEST_F(Variogram, FractaldOfARamp)
{
    enter("r", ramp(32, 3));
    ASSERT_EQ(0, run("fractald -in r -dout f"));
    EXPECT_EQ((std::vector<std::string>{"H", "s", "res"}), members_of("f"));
    EXPECT_NEAR(1.0f, floats_at("f.H")[0], 1e-5);
    EXPECT_NEAR(1.0f, floats_at("f.s")[0], 1e-5);
    EXPECT_NEAR(0.0f, floats_at("f.res")[0], 1e-5);
    // A rougher image has a smaller exponent.
    enter("n", noise_image(64, 16, 5));
    ASSERT_EQ(0, run("fractald -in n -dout g -pnts 4"));
    EXPECT_LT(fabsf(floats_at("g.H")[0]), 0.2f);
}

TEST_F(Variogram, FractaldRefusesLagsWithoutTerms)
{
    enter("r", ramp(32, 3));
    // With 6 lags the largest is 32, and a row of 32 pixels holds no pair that far apart.
    for (const char *line : {"fractald -in r -dout f -pnts 6", "fractald -in r -dout f -pnts 0",
                             "fractald -in r -dout f -pnts 40", "fractald -in r -dout f -pnts -2"})
        EXPECT_EQ(ERR_BAD_PARAMETERS, run(line)) << line;
    EXPECT_FALSE(exists("f"));
    EXPECT_EQ(ERR_NOT_FOUND, run("fractald -in none -dout f"));
    add_ints("taken", "x", {1});
    EXPECT_EQ(ERR_ENTRY_EXISTS, run("fractald -in r -dout taken"));
}

TEST_F(Imfractal, OfARamp)
{
    enter_im_ramp("r", 40, 20);
    ASSERT_EQ(0, toolbox("imfractal -i r -dout f -curve c -pnts 4"));
    // Windows at y 0 and 4, x 0, 4, ..., 24.
    const std::vector<float> h = floats_at("f.H"), s = floats_at("f.s");
    // Seven starts in x times two in y give 14 windows, with one entry per window in each field.
    ASSERT_EQ(14u, h.size());
    for (size_t i = 0; i < h.size(); i++) {
        EXPECT_NEAR(2.0f, h[i], 1e-4) << i;
        EXPECT_NEAR(0.5f, s[i], 1e-4) << i;
        EXPECT_NEAR(0.0f, floats_at("f.res")[i], 1e-4) << i;
    }
    const std::vector<float> cx = floats_at("c.x"), cy = floats_at("c.y");
    ASSERT_EQ(4u, cx.size());
    // At lag 2^k the ramp gives 0.5 * 4^k, half the squared difference: lag 8 gives 32. In logs
    // that is a line of slope 2 through log 0.5, hence H = 2 and s = 0.5 above.
    for (int k = 0; k < 4; k++) {
        EXPECT_NEAR(static_cast<float>(k) * logf(2), cx[static_cast<size_t>(k)], 1e-5);
        EXPECT_NEAR(logf(0.5f * powf(4, static_cast<float>(k))), cy[static_cast<size_t>(k)], 1e-4);
    }
    // Another log base scales both axes alike, so the slope must not move.
    ASSERT_EQ(0, toolbox("imfractal -i r -dout g -pnts 4 -base 3"));
    EXPECT_EQ(h, floats_at("g.H"));
}

TEST_F(Imfractal, WindowsAndErrors)
{
    enter_im_ramp("small", 10, 30);
    ASSERT_EQ(0, toolbox("imfractal -i small -dout f -curve c -pnts 3"));
    // Ten columns are too few for one window. That is no error: the fields exist but are empty,
    // and the curve keeps its 3 entries, all 0.
    EXPECT_TRUE(floats_at("f.H").empty());
    EXPECT_TRUE(floats_at("f.s").empty());
    EXPECT_TRUE(floats_at("f.res").empty());
    EXPECT_EQ(std::vector<float>(3, 0.0f), floats_at("c.x"));

    enter_im_ramp("r", 21, 9);
    ASSERT_EQ(0, toolbox("imfractal -i r -dout w -pnts 2 -xsize 5 -ysize 3 -xadd 8 -yadd 3"));
    // The last windows end exactly on the border, 16 + 5 = 21 and 6 + 3 = 9, and still count.
    EXPECT_EQ(9u, floats_at("w.H").size());  // x 0, 8, 16 by y 0, 3, 6

    // The first line shows that -pnts has no default here, and the last two that both -i and -dout
    // are required.
    for (const char *line :
         {"imfractal -i r -dout e", "imfractal -i r -dout e -pnts 5 -xsize 16",  // lag 16 in a window of 16
          "imfractal -i r -dout e -pnts 3 -xadd 0", "imfractal -i r -dout e -pnts 3 -yadd -1",
          "imfractal -i r -dout e -pnts 3 -ysize 0", "imfractal -i r -dout e -pnts 0",
          "imfractal -i r -dout e -pnts 63 -xsize 2000000000", "imfractal -dout e", "imfractal -i r"})
        EXPECT_EQ(ERR_BAD_PARAMETERS, toolbox(line)) << line;
    EXPECT_FALSE(exists("e"));
    EXPECT_EQ(ERR_NOT_FOUND, toolbox("imfractal -i none -dout e -pnts 3"));
    add_ints("taken", "x", {1});
    EXPECT_EQ(ERR_ENTRY_EXISTS, toolbox("imfractal -i r -dout taken -pnts 3"));
}

}  // namespace
}  // namespace ril
