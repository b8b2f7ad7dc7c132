// Colour codes as screen colours.
#include <gtest/gtest.h>

#include "screen_colours.h"

namespace ril {
namespace {

constexpr rgb_colour fallback = {1, 2, 3};

// The mapping lives in C functions a C host can call too, so the ramp's
// ends are checked at run time.
TEST(ScreenColours, TheRampRunsFromBlueToRed)
{
    EXPECT_EQ(colour_ramp(0), (rgb_colour{0, 0, 255}));
    EXPECT_EQ(colour_ramp(63), (rgb_colour{255, 0, 0}));
}

TEST(ScreenColours, CodesMapToGreysTheRampNamedColoursOrTheDefault)
{
    struct colour_case {
        int32_t code;
        int mode;
        rgb_colour expected;
    } cases[] = {
        {128, 0, {128, 128, 128}},   // grey
        {0, 0, {0, 0, 0}},
        {255, 0, {255, 255, 255}},
        {300, 0, {0, 174, 255}},     // ramp index 11
        {300, 1, {0, 174, 255}},     // the flag changes nothing above 255
        {511, 0, {255, 0, 0}},       // ramp index 63
        {256, 0, {0, 0, 255}},
        {11, 1, {0, 174, 255}},      // a ramp index with the flag
        {32, 1, {8, 250, 0}},        // v 0.508: red (t - 2) x 255 cut
        {20, 1, {0, 250, 186}},      // v 0.317: green at its peak of 250
        {1000, 0, {0, 0, 0}},
        {1001, 0, {255, 255, 255}},
        {1002, 0, {255, 0, 0}},
        {1003, 0, {0, 255, 0}},
        {1004, 0, {0, 0, 255}},
        {1005, 0, {255, 255, 0}},
        {1006, 0, {255, 0, 255}},
        {1007, 0, {191, 64, 0}},
        {1008, 0, {255, 192, 128}},
        {1009, 0, {0, 255, 255}},
        {600, 0, fallback},
        {-1, 0, fallback},
        {-1, 1, fallback},
        {512, 0, fallback},
        {1010, 0, fallback},
    };
    for (const colour_case &c : cases) {
        const rgb_colour got = colour_code_to_rgb(c.code, c.mode, fallback);
        EXPECT_EQ(c.expected, got) << c.code << " mode " << c.mode << ": " << int(got.red) << " " << int(got.green)
                                   << " " << int(got.blue);
    }
}

TEST(ScreenColours, RampIndexesPastTheEndKeepTheLowestEightBitsOfEachProduct)
{
    // 128 with the flag: v = 2.032, t = 8.127, green (4 - t) x 250 = -1031.7,
    // cut to -1031, whose lowest 8 bits are 249.
    EXPECT_EQ((rgb_colour{255, 249, 0}), colour_code_to_rgb(128, 1, fallback));
    EXPECT_EQ((rgb_colour{255, 0, 0}), colour_ramp(63));
    // Green rises to 250, stays there, falls again.
    int peak = 0;
    for (int i = 0; i < 64; i++)
        peak = std::max(peak, static_cast<int>(colour_ramp(i).green));
    EXPECT_EQ(250, peak);
}

}  // namespace
}  // namespace ril
