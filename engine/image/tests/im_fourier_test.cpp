// imfft's padding and round trip, and imvisualizefft's levels and quadrants.
#include <gtest/gtest.h>

#include <math.h>

#include <vector>

#include "image/toolbox/im_fourier.h"
#include "image/tests/im_fixture.h"

namespace ril {
namespace {

class Fourier : public ImHost {
protected:
    std::vector<std::vector<float>> counting(int w, int h)
    {
        std::vector<std::vector<float>> rows(static_cast<size_t>(h), std::vector<float>(static_cast<size_t>(w)));
        float v = 1.0f;
        for (auto &row : rows)
            for (auto &p : row)
                p = v++;
        return rows;
    }

    // The 8-bit levels of a picture converted back to a float or complex
    // source: each pixel holds its level's scaled value as a float.
    std::vector<std::vector<uint32_t>> picture_levels(const char *name)
    {
        std::vector<std::vector<uint32_t>> out;
        for (const auto &row : floats(name)) {
            out.emplace_back();
            for (float v : row)
                out.back().push_back(static_cast<uint32_t>(v) >> 24);
        }
        return out;
    }
};

TEST(FourierFrame, SidesOfTheFrame)
{
    const struct {
        int64_t side, frame;
    } cases[] = {{0, 2}, {1, 2}, {2, 2}, {5, 8}, {8, 8}, {1025, 2048}, {int64_t{1} << 30, int64_t{1} << 30},
                 {(int64_t{1} << 30) + 1, -1}};
    for (const auto &c : cases)
        EXPECT_EQ(c.frame, fft_frame_side(c.side)) << c.side;
}

// Where the image lands in its frame, seen after a transform and its
// inverse: placement 0 bottom right, 1 centre, 2 top left, else nowhere.
TEST_F(Fourier, PaddingPlacesTheImage)
{
    put_floats("six", counting(6, 6));
    const struct {
        int padding;
        int64_t x, y;  // where pixel (0, 0) lands; -1: the frame stays zero
    } cases[] = {{0, 2, 2}, {1, 1, 1}, {2, 0, 0}, {5, -1, -1}};
    for (const auto &c : cases) {
        const std::string f = "f" + std::to_string(c.padding), b = "b" + std::to_string(c.padding);
        ASSERT_EQ(0, run(("imfft -src six -dest " + f + " -padding " + std::to_string(c.padding)).c_str()));
        ASSERT_EQ(0, run(("imfft -src " + f + " -dest " + b + " -mode -1").c_str()));
        const im_image *back = image(b.c_str());
        ASSERT_EQ(8, back->width);
        ASSERT_EQ(8, back->height);
        EXPECT_EQ(IM_COMPLEX, back->pixel_type);
        double total = 0.0;
        for (int64_t y = 0; y < 8; y++)
            for (int64_t x = 0; x < 8; x++)
                total += fabs(im_float_of(im_get_pixel(back, x, y)));
        if (c.x < 0) {
            EXPECT_NEAR(0.0, total, 1e-3) << c.padding;
            continue;
        }
        EXPECT_NEAR(1.0, im_float_of(im_get_pixel(back, c.x, c.y)), 1e-3) << c.padding;
        EXPECT_NEAR(36.0, im_float_of(im_get_pixel(back, c.x + 5, c.y + 5)), 1e-3) << c.padding;
        EXPECT_NEAR(666.0, total, 1e-2) << c.padding;  // 1 + ... + 36, nothing else
    }
}

TEST_F(Fourier, SizesAndRoundTrip)
{
    put_floats("eight", counting(8, 8));
    put_floats("wide", counting(5, 8));
    put_floats("column", counting(1, 4));
    ASSERT_EQ(0, run("imfft -src eight -dest e"));
    ASSERT_EQ(0, run("imfft -src wide -dest w"));
    ASSERT_EQ(0, run("imfft -src column -dest c"));
    EXPECT_EQ(8, image("e")->width);
    EXPECT_EQ(8, image("w")->width);
    EXPECT_EQ(8, image("w")->height);
    EXPECT_EQ(2, image("c")->width);
    EXPECT_EQ(4, image("c")->height);
    EXPECT_EQ(3, image("e")->time_index);

    // The forward transform divides by the pixel count: (0, 0) is the mean.
    EXPECT_NEAR(32.5, im_float_of(im_get_pixel(image("e"), 0, 0)), 1e-4);
    ASSERT_EQ(0, run("imfft -src e -dest back -mode -1"));
    const std::vector<std::vector<float>> original = floats("eight"), back = floats("back");
    for (size_t y = 0; y < 8; y++)
        for (size_t x = 0; x < 8; x++) {
            EXPECT_NEAR(original[y][x], back[y][x], 1e-3) << x << "," << y;
            EXPECT_NEAR(0.0f, im_float_of(im_get_imag(image("back"), static_cast<int64_t>(x),
                                                      static_cast<int64_t>(y))), 1e-3);
        }
    EXPECT_EQ(-104, run("imfft -src none -dest x"));
    EXPECT_EQ(-100, run("imfft -src eight -dest e"));
}

TEST_F(Fourier, VisualizeLevels)
{
    // Without scaling: the values' integer parts, after dividing by
    // 2^((32 - contrast) mod 32); contrast 32 divides by 1, 40 by 2^24.
    put_floats("v", {{0.0f, 7.9f, 200.0f, 255.0f}, {3.0f, 1.0f, 2.0f, 9.5f}});
    ASSERT_EQ(0, run("imvisualizefft -src v -dest p -shift 0 -scale 0 -contrast 32"));
    EXPECT_EQ((std::vector<std::vector<uint32_t>>{{0, 7, 200, 255}, {3, 1, 2, 9}}), picture_levels("p"));
    expect_like_source("p", IM_FLOAT, 32);
    put_floats("big", {{3.0f * 16777216.0f, 0.0f}});
    ASSERT_EQ(0, run("imvisualizefft -src big -dest q -shift 0 -scale 0 -contrast 40"));
    EXPECT_EQ((std::vector<std::vector<uint32_t>>{{3, 0}}), picture_levels("q"));

    // Log scaling maps the minimum to 0 and the maximum to 255.
    ASSERT_EQ(0, run("imvisualizefft -src v -dest l -shift 0 -contrast 32"));
    const std::vector<std::vector<uint32_t>> l = picture_levels("l");
    EXPECT_EQ(0u, l[0][0]);
    EXPECT_EQ(255u, l[0][3]);
    EXPECT_EQ(static_cast<uint32_t>(255.0 * log(201.0) / log(256.0)), l[0][2]);

    // A flat picture has no spread to scale: every level 0.
    put_levels("flat", {{9, 9}, {9, 9}});
    ASSERT_EQ(0, run("imvisualizefft -src flat -dest z"));
    expect_like_source("z", IM_PACKED, 8);
    EXPECT_EQ((std::vector<std::vector<uint32_t>>{{0, 0}, {0, 0}}), levels("z"));
}

// A complex source shows magnitudes.
TEST_F(Fourier, VisualizeMagnitudes)
{
    put_floats("c", {{3.0f, 0.0f}}, IM_COMPLEX);
    im_put_imag(image("c"), 0, 0, im_bits_of(4.0f));
    ASSERT_EQ(0, run("imvisualizefft -src c -dest m -shift 0 -scale 0 -contrast 0"));
    EXPECT_EQ(5u, picture_levels("m")[0][0]);
}

TEST_F(Fourier, VisualizeShiftsQuadrants)
{
    put_floats("s", {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}});
    ASSERT_EQ(0, run("imvisualizefft -src s -dest t -scale 0 -contrast 0"));
    const std::vector<std::vector<uint32_t>> t = picture_levels("t");
    EXPECT_EQ(1u, t[2][2]);  // (0, 0) moved to (2, 2)
    EXPECT_EQ(9u, t[0][2]);  // (0, 2) moved to (2, 0)
    EXPECT_EQ((std::vector<std::vector<uint32_t>>{{11, 12, 9, 10}, {15, 16, 13, 14}, {3, 4, 1, 2}, {7, 8, 5, 6}}), t);
}

TEST_F(Fourier, VisualizeRefusesAnImageWithoutRows)
{
    put_levels("empty", {});
    EXPECT_EQ(ERR_BAD_PARAMETERS, run("imvisualizefft -src empty -dest x"));
    EXPECT_EQ(-104, run("imvisualizefft -src none -dest x"));
}

}  // namespace
}  // namespace ril
