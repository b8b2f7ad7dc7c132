#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/tests/data_host.h"
#include "data/series/time_texts.h"

namespace ril {
namespace {

using ints = std::vector<int32_t>;
using texts = std::vector<std::string>;

int32_t seconds_of(const char *text, const char *separator = nullptr)
{
    int32_t seconds = -1;
    EXPECT_EQ(0, parse_time_text(text, &seconds, separator));
    return seconds;
}

TEST(TimeText, Parts)
{
    struct parse_case {
        const char *text;
        const char *separator;
        int32_t seconds;
    };
    const parse_case cases[] = {
        {"12:30:15", nullptr, 45015},
        {"30:15", nullptr, 1815},
        {"15", nullptr, 15},
        {"", nullptr, 0},
        // A fourth part is never read: the seconds stop at the separator.
        {"1:2:3:4", nullptr, 3723},
        // A first part of 9 or more characters holds a date: the hours
        // begin at the 11th character.
        {"2004-01-01 12:30:15", nullptr, 45015},
        // ... where a "T" stops atol at once.
        {"2004-01-01T08:00:01", nullptr, 1},
        // Exactly 9 characters: the 11th lies past the separator.
        {"123456789:5:6", nullptr, 18306},
        // Only the first character of the separator counts.
        {"12.30.15", ".", 45015},
        {"12.30.15", ".:", 45015},
        {"12:30:15", ".", 12},
        // atol stops at the first character that is no digit.
        {"1h:2m:3s", nullptr, 3723},
        {"-1:-1:-1", nullptr, -3661},
        {" 7:05", nullptr, 425},
        // The first 19 characters only: the seconds lose their last digit.
        {"2004-01-01 12:30:159", nullptr, 45015},
    };
    for (const parse_case &c : cases)
        EXPECT_EQ(c.seconds, seconds_of(c.text, c.separator)) << c.text;
}

TEST(TimeText, NullAndHugeTexts)
{
    EXPECT_EQ(0, seconds_of(nullptr));
    // Parts read as clamped 32-bit numbers; the total is clamped too.
    EXPECT_EQ(2147483647, seconds_of("99999999:0:0"));
    EXPECT_EQ(-2147483647 - 1, seconds_of("-9999999:0:0"));
}

TEST(TimeText, Formatting)
{
    EXPECT_EQ("1:1:1", format_time_text(3661, nullptr));
    EXPECT_EQ("12:30:15", format_time_text(45015, nullptr));
    EXPECT_EQ("-1:-1:-1", format_time_text(-3661, nullptr));
    EXPECT_EQ("0:0:0", format_time_text(0, nullptr));
    EXPECT_EQ("1h1h1", format_time_text(3661, "h"));
    EXPECT_EQ("1 and 1 and 1", format_time_text(3661, " and "));
    EXPECT_EQ("-596523:-14:-8", format_time_text(-2147483647 - 1, nullptr));
    // No cut at 19 characters.
    EXPECT_EQ("596523::::::::::14::::::::::7", format_time_text(2147483647, "::::::::::"));
}

class TimeFields : public DataHost {};

TEST_F(TimeFields, BothWays)
{
    add_strings("t", "s", {"12:30:15", "30:15", std::nullopt});
    ASSERT_EQ(0, run("time2sec -f t.s -fout t.sec"));
    EXPECT_EQ((ints{45015, 1815, 0}), ints_at("t.sec"));
    ASSERT_EQ(0, run("sec2time -f t.sec -fout t.txt -sep h"));
    EXPECT_EQ((texts{"12h30h15", "0h30h15", "0h0h0"}), strings_at("t.txt"));
    add_strings("d", "s", {"12.30.15"});
    ASSERT_EQ(0, run("time2sec -f d.s -fout d.sec -sep ."));
    EXPECT_EQ((ints{45015}), ints_at("d.sec"));
}

TEST_F(TimeFields, Errors)
{
    add_ints("t", "n", {1});
    add_strings("t", "s", {"1"});
    EXPECT_EQ(ERR_TYPE_OR_USAGE, run("time2sec -f t.n -fout t.x"));
    EXPECT_EQ(ERR_TYPE_OR_USAGE, run("sec2time -f t.s -fout t.x"));
    EXPECT_EQ(ERR_NOT_FOUND, run("sec2time -f t.none -fout t.x"));
    EXPECT_EQ(ERR_ENTRY_EXISTS, run("time2sec -f t.s -fout t.n"));
    add_ints("u", "a", {1, 2});
    EXPECT_EQ(ERR_LENGTH_MISMATCH, run("sec2time -f t.n -fout u.txt"));
    EXPECT_FALSE(exists("t.x"));
}

}  // namespace
}  // namespace ril
