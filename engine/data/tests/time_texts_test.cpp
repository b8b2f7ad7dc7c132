/*
 * Checks the reading of time texts into seconds, the writing of seconds as text, and the commands
 * time2sec and sec2time built on them. The first tests call read_time_text and format_time_text
 * directly and look at the value and at the reading status. The fixture tests then run the
 * commands on whole fields, where a text that holds no time or exceeds the int range is no error
 * but a value plus a printed warning.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/tests/data_host.h"
#include "data/series/time_texts.h"

namespace ril {
namespace {

using ints = std::vector<int32_t>;
using texts = std::vector<std::string>;

struct read_case {
    const char *text;
    int32_t seconds;
};

// Reads one text, checks the status and hands back the seconds. The start value of -1 makes a call
// that writes nothing stand out where 0 is expected, and the text is printed on failure because
// many cases share this line.
int32_t seconds_of(const char *text, const char *separator = nullptr,
                   time_reading expected = time_reading::time)
{
    int32_t seconds = -1;
    EXPECT_EQ(expected, read_time_text(text, separator, &seconds)) << (text ? text : "(null)");
    return seconds;
}

TEST(TimeText, Parts)
{
    struct parse_case {
        const char *text;
        const char *separator;
        int32_t seconds;
    };
    // Parts count from the right, so "30:15" is minutes and seconds, 30 * 60 + 15 = 1815. An AM or
    // PM mark makes two parts hours and minutes instead: "10:00 PM" is 22 * 3600 = 79200. Parts
    // are not held to 59, as "12:30:159" shows with 45000 + 159, and letters directly after the
    // digits, as in "1h:2m:3s", are passed over.
    const parse_case cases[] = {
        {"12:30:15", nullptr, 45015},
        {"30:15", nullptr, 1815},
        {"15", nullptr, 15},
        // A fourth part is passed over.
        {"1:2:3:4", nullptr, 3723},
        {"2004-01-01 12:30:15", nullptr, 45015},
        // Only the first character of the separator counts, and then the
        // point separates parts instead of starting a fraction.
        {"12.30.15", ".", 45015},
        {"12.30.15", ".:", 45015},
        {"31.03.2024 12.30.15", ".", 45015},
        // Parts may carry a sign alone, as sec2time writes negative times.
        {"-1:-1:-1", nullptr, -3661},
        {" 7:05 ", nullptr, 425},
        {"2004-01-01 12:30:159", nullptr, 45159},
        {"10:00 PM", nullptr, 79200},
        {"12:00 am", nullptr, 0},
        {"2024-02-26 10:11:12 UTC", nullptr, 36672},
        {"10:11:12 2024-02-26", nullptr, 36672},
        {"1h:2m:3s", nullptr, 3723},
    };
    for (const parse_case &c : cases)
        EXPECT_EQ(c.seconds, seconds_of(c.text, c.separator)) << c.text;
}

// Texts that hold no time read 0 and say so; so do those beyond 32 bits.
TEST(TimeText, TextsWithoutTime)
{
    // Some of these lie close to valid texts: "15" alone is 15 seconds, but after a date a lone
    // number is no time. Empty parts as in "10:" and a second PM are refused too.
    const char *const no_time[] = {nullptr, "", "   ", "abc", "1:02:03 x", "2024-03-31", "2024-03-31 15",
                                   "12:30:15" /* with "." */, "1x:2:3", "10:", ":10", "Mon", "10:11 PM PM"};
    for (const char *text : no_time) {
        // The separator applies to this one entry, found by its content. The null test comes first
        // because a std::string must not be built from a null pointer.
        const char *separator = text && std::string(text) == "12:30:15" ? "." : nullptr;
        EXPECT_EQ(0, seconds_of(text, separator, time_reading::no_time)) << (text ? text : "(null)");
    }
    // 596523 * 3600 + 14 * 60 + 8 is 2147483648, one above the largest int32_t, so the value is
    // held at the limit. The last check of this test, one second less, gives the same number as a
    // proper time, so only the status tells the two apart.
    EXPECT_EQ(2147483647, seconds_of("596523:14:08", nullptr, time_reading::beyond_range));
    // This hour count does not fit in 64 bits either, so the digits themselves must be limited
    // while they are read.
    EXPECT_EQ(2147483647, seconds_of("99999999999999999999:0:0", nullptr, time_reading::beyond_range));
    EXPECT_EQ(-2147483647 - 1, seconds_of("-9999999:0:0", nullptr, time_reading::beyond_range));
    EXPECT_EQ(2147483647, seconds_of("596523:14:07"));
}

TEST(TimeText, Formatting)
{
    // Parts are written without leading zeros.
    EXPECT_EQ("1:1:1", format_time_text(3661, nullptr));
    EXPECT_EQ("12:30:15", format_time_text(45015, nullptr));
    // Division truncates toward zero, so each part carries the sign: -3661 gives -1, -1 and -1.
    // Reading adds signed parts, which makes the text read back as the same number.
    EXPECT_EQ("-1:-1:-1", format_time_text(-3661, nullptr));
    EXPECT_EQ("0:0:0", format_time_text(0, nullptr));
    EXPECT_EQ("1h1h1", format_time_text(3661, "h"));
    // Writing uses the whole separator, whereas reading looks at its first character only.
    EXPECT_EQ("1 and 1 and 1", format_time_text(3661, " and "));
    // The smallest int32_t has no positive counterpart, so it cannot be negated first and written
    // with a sign in front.
    EXPECT_EQ("-596523:-14:-8", format_time_text(-2147483647 - 1, nullptr));
    // No cut at 19 characters.
    EXPECT_EQ("596523::::::::::14::::::::::7", format_time_text(2147483647, "::::::::::"));
}

class TimeFields : public DataHost {};

TEST_F(TimeFields, BothWays)
{
    add_strings("t", "s", {"12:30:15", "30:15", "0:0:0"});
    ASSERT_EQ(0, run("time2sec -f t.s -fout t.sec"));
    EXPECT_EQ((ints{45015, 1815, 0}), ints_at("t.sec"));
    ASSERT_EQ(0, run("sec2time -f t.sec -fout t.txt -sep h"));
    // The trip is exact in seconds, not in text: "30:15" comes back with an hour part of 0.
    EXPECT_EQ((texts{"12h30h15", "0h30h15", "0h0h0"}), strings_at("t.txt"));
    add_strings("d", "s", {"12.30.15"});
    ASSERT_EQ(0, run("time2sec -f d.s -fout d.sec -sep ."));
    EXPECT_EQ((ints{45015}), ints_at("d.sec"));
}

// Dated times as pandas writes and reads them (to_datetime, then the
// seconds of the day): ISO with "T", a fraction, "Z" or an offset, US dates
// with AM and PM, weekdays, asctime, RFC 2822 and ISO's short form; before
// 1970, after 2038 and on leap days.
TEST_F(TimeFields, DatedTimesAsPandasReadsThem)
{
    // The result is the clock time as written. "Z" and offsets do not shift it, the date adds
    // nothing, and a fraction is cut, so 12:34:56.789 gives 43200 + 2040 + 56 = 45296. With a
    // date, two parts are hours and minutes: 23:59 is 86340, where the bare "30:15" was minutes
    // and seconds.
    const read_case cases[] = {
        {"1968-01-01 00:00", 0},
        {"01/01/1968 12:00:00 AM", 0},
        {"1969-12-31T23:59:59", 86399},
        {"1969-12-31 23:59:59", 86399},
        {"1969-12-31 23:59", 86340},
        {"Wed 1969-12-31 23:59:59", 86399},
        {"1969-12-31T23:59:59Z", 86399},
        {"1969-12-31T23:59:59+05:30", 86399},
        {"Wed, 31 Dec 1969 23:59:59 -0500", 86399},
        {"31 Dec 1969 23:59:59", 86399},
        {"19691231T235959", 86399},
        {"1969-12-31 11:59 PM", 86340},
        {"2000-02-29T12:34:56.789000", 45296},
        {"2000-02-29 12:34:56.789000", 45296},
        {"2000-02-29 12:34", 45240},
        {"02/29/2000 12:34:56 PM", 45296},
        {"2/29/2000 12:34:56", 45296},
        {"Tue 2000-02-29 12:34:56", 45296},
        {"Tue Feb 29 12:34:56 2000", 45296},
        {"2000-02-29T12:34:56.789000Z", 45296},
        {"2000-02-29T12:34:56.789000+05:30", 45296},
        {"Tue, 29 Feb 2000 12:34:56 -0500", 45296},
        {"29 Feb 2000 12:34:56", 45296},
        {"20000229T123456", 45296},
        {"2000-02-29 12:34 PM", 45240},
        {"2024-03-31T02:30:00", 9000},
        {"2024-03-31 02:30", 9000},
        {"Sun, 31 Mar 2024 02:30:00 -0500", 9000},
        {"2040-02-29T23:00:01", 82801},
        {"2040-02-29 23:00:01", 82801},
        {"2040-02-29 23:00", 82800},
        {"02/29/2040 11:00:01 PM", 82801},
        {"2/29/2040 23:00:01", 82801},
        {"Wed 2040-02-29 23:00:01", 82801},
        {"Wed Feb 29 23:00:01 2040", 82801},
        {"2040-02-29T23:00:01Z", 82801},
        {"2040-02-29T23:00:01+05:30", 82801},
        {"Wed, 29 Feb 2040 23:00:01 -0500", 82801},
        {"29 Feb 2040 23:00:01", 82801},
        {"20400229T230001", 82801},
        {"2040-02-29 11:00 PM", 82800},
        {"01/02/2024 12:05:09 PM", 43509},
        {"2024-01-02 12:05 PM", 43500},
    };
    std::vector<std::optional<std::string>> column;
    ints expected;
    for (const read_case &c : cases) {
        column.emplace_back(c.text);
        expected.push_back(c.seconds);
    }
    // The texts go through one command as one field, so record i of the result belongs to
    // cases[i].
    add_strings("t", "when", column);
    ASSERT_EQ(0, run("time2sec -f t.when -fout t.sec"));
    const ints got = ints_at("t.sec");
    // Must stop the test on a mismatch, as the loop uses the result's index in both other lists.
    ASSERT_EQ(expected.size(), got.size());
    for (size_t i = 0; i < got.size(); i++)
        EXPECT_EQ(expected[i], got[i]) << cases[i].text;
    // Reading 0 is also what a failed text gives, so the midnight cases prove something only
    // together with this check.
    EXPECT_EQ(std::string::npos, printed_text().find("Warning")) << printed_text();
}

// One warning line per kind, with the count and the first record.
TEST_F(TimeFields, WarningsNameTheFirstText)
{
    add_strings("t", "s", {"2024-03-31T02:30:00", "abc", "1:02:03 x", "596523:14:08", std::nullopt});
    ASSERT_EQ(0, run("time2sec -f t.s -fout t.sec"));
    // Records 1, 2 and 4 hold no time, the null among them, which makes the 3 of the warning.
    // Record 3 is beyond the range and is reported by a line of its own.
    EXPECT_EQ((ints{9000, 0, 0, 2147483647, 0}), ints_at("t.sec"));
    EXPECT_NE(std::string::npos, printed_text().find("Warning: 3 texts of t.s hold no time, read as 0 seconds: record 1 "
                                               "holds \"abc\" (the first)"))
        << printed_text();
    EXPECT_NE(std::string::npos, printed_text().find("Warning: a time of t.s lies beyond the int range")) << printed_text();
    // A line that makes no field says nothing of its texts.
    clear_printed();
    // t.sec exists from the first run, so the line is refused. The output was cleared before it,
    // otherwise the earlier warnings would still be found.
    EXPECT_EQ(ERR_ENTRY_EXISTS, run("time2sec -f t.s -fout t.sec"));
    EXPECT_EQ(std::string::npos, printed_text().find("Warning")) << printed_text();
    add_strings("u", "s", {"10:11:12"});
    ASSERT_EQ(0, run("time2sec -f u.s -fout u.sec"));
    EXPECT_EQ(std::string::npos, printed_text().find("Warning")) << printed_text();
}

TEST_F(TimeFields, Errors)
{
    add_ints("t", "n", {1});
    add_strings("t", "s", {"1"});
    // The directions take different field types: time2sec reads strings and sec2time reads ints.
    EXPECT_EQ(ERR_TYPE_OR_USAGE, run("time2sec -f t.n -fout t.x"));
    EXPECT_EQ(ERR_TYPE_OR_USAGE, run("sec2time -f t.s -fout t.x"));
    EXPECT_EQ(ERR_NOT_FOUND, run("sec2time -f t.none -fout t.x"));
    EXPECT_EQ(ERR_ENTRY_EXISTS, run("time2sec -f t.s -fout t.n"));
    add_ints("u", "a", {1, 2});
    // t.n has one record while frame u holds two, and a new field must match the length of the
    // frame it joins.
    EXPECT_EQ(ERR_LENGTH_MISMATCH, run("sec2time -f t.n -fout u.txt"));
    EXPECT_FALSE(exists("t.x"));
}

}  // namespace
}  // namespace ril
