// Colour and scaling words.
#include <gtest/gtest.h>

#include <string>

#include "graphics/settings/colour_words.h"
#include "kernel/numbers/random.h"
#include "testing/kernel_host.h"

namespace ril {
namespace {

class ColourWords : public KernelHost {};

TEST_F(ColourWords, WordsGiveTheirCodes)
{
    // Numbers wrap: gray_300 is 300 - 256 = 44, rgb_300 is 256 + 44 = 300, and the bare 17 is 1000
    // + 7. Words are matched with their case, and a word that fits no form gives 1001, white.
    const struct {
        const char *word;
        int32_t code;
    } cases[] = {
        {"black", 1000},  {"white", 1001},  {"red", 1002},     {"green", 1003},   {"blue", 1004},
        {"yellow", 1005}, {"magenta", 1006}, {"brown", 1007},  {"orange", 1008},  {"cyan", 1009},
        {"Red", 1001},    {"gray_300", 44},  {"gray_", 0},     {"gray_255", 255}, {"gray_x", 1001},
        {"rgb_300", 300}, {"rgb_", 256},     {"rgb_5", 261},   {"rgb_1a", 1001},  {"17", 1007},
        {"2", 1002},      {"12", 1002},      {"", 1000},       {"-1", 1001},      {"notacolour", 1001},
        {"gray_-3", 1001}, {"rgb_random2", 1001},
        // Digits of any length: only the rest modulo 256 or 10 counts.
        {"gray_123456789012345678901234567890", 210},
        {"98765432109876543210987654327", 1007},
        {"rgb_123456789012345678901234567890", 466},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.code, parse_colour(c.word)) << '"' << c.word << '"';
    // A null word gives black, not the white of an unknown word.
    EXPECT_EQ(1000, parse_colour(nullptr));
}

TEST_F(ColourWords, RandomWordsDrawOnceEach)
{
    // The same seed gives the same draws; each random word takes one.
    reset_random_state();
    // Declarators are initialised from left to right, so the three draws match the order of the
    // three parse_colour calls below.
    const int first = next_random(), second = next_random(), third = next_random();
    reset_random_state();
    // Nine steps, not ten: the largest draw 32767 gives 32767 * 9 / 32768 = 8 in integers, so 1008
    // is the highest code.
    EXPECT_EQ(1000 + first * 9 / 32768, parse_colour("random"));
    EXPECT_EQ(second * 256 / 32768, parse_colour("gray_random"));
    // Ramp codes start at 256, just after the grey levels 0 .. 255.
    EXPECT_EQ(256 + third * 256 / 32768, parse_colour("rgb_random"));
    for (int k = 0; k < 2000; k++) {
        const int32_t code = parse_colour("random");
        ASSERT_GE(code, 1000);
        ASSERT_LE(code, 1008);  // never cyan
    }
}

TEST_F(ColourWords, NamesOfCodes)
{
    const struct {
        int32_t code;
        const char *word;
    } cases[] = {{1000, "black"}, {1002, "red"},   {1009, "cyan"},  {999, "black"}, {1010, "black"},
                 {-1, "black"},   {100, "black"}, {261, "black"}};
    std::string name;
    for (const auto &c : cases) {
        // A code without a name still returns 0; the caller gets "black" and no error.
        EXPECT_EQ(0, colour_name(c.code, name));
        EXPECT_EQ(c.word, name) << c.code;
    }
    // A named colour goes round; a grey level or ramp colour is lost.
    colour_name(parse_colour("orange"), name);
    EXPECT_EQ("orange", name);
    colour_name(parse_colour("gray_100"), name);
    EXPECT_EQ("black", name);
}

TEST_F(ColourWords, ScalingWords)
{
    // Only the exact lower-case words count; "SOM" and "absx" fall back to 2, data.
    const struct {
        const char *word;
        int32_t code;
    } cases[] = {{"som", 0}, {"som2", 1}, {"data", 2}, {"vec", 3}, {"abs", 4}, {"SOM", 2}, {"", 2}, {"absx", 2}};
    for (const auto &c : cases)
        EXPECT_EQ(c.code, parse_scaling(c.word)) << c.word;
    EXPECT_EQ(2, parse_scaling(nullptr));
    std::string name;
    const char *words[] = {"som", "som2", "data", "vec", "abs"};
    // The code is the index into words, so the array must stay in code order.
    for (int32_t code = 0; code < 5; code++) {
        scaling_name(code, name);
        EXPECT_EQ(words[code], name);
    }
    // Codes past either end of the table give "data", the same fallback as for unknown words.
    scaling_name(7, name);
    EXPECT_EQ("data", name);
    scaling_name(-1, name);
    EXPECT_EQ("data", name);
}

}  // namespace
}  // namespace ril
