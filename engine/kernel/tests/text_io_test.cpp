// The line reader and the number texts under the data files.
#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "kernel/datafiles/line_reader.h"
#include "kernel/numbers/value_text.h"
#include "testing/scratch_dir.h"

namespace ril {
namespace {

// Each test writes its own bytes to one file in a scratch directory and reads them back with a
// line_reader opened on path_.
class LineReaderTest : public ::testing::Test {
protected:
    void write(const std::string &bytes) { dir_.write("lines.txt", bytes); }

    // Reads on from wherever the reader stands until next() returns false, so after one next()
    // call it collects the rest of the file and not the whole. Each line is built from pointer and
    // length, which would keep a NUL inside the line.
    std::vector<std::string> read_all(line_reader &in)
    {
        std::vector<std::string> lines;
        char *line;
        std::size_t length;
        while (in.next(&line, &length)) {
            // The length leaves out the line end, and a NUL must stand right behind the text so
            // that callers can use it as a C string.
            EXPECT_EQ('\0', line[length]);
            lines.emplace_back(line, length);
        }
        return lines;
    }

    // This must stay declared before path_: members are initialized in the order of their
    // declaration, and path_ calls dir_.file().
    ScratchDir dir_;
    std::string path_ = dir_.file("lines.txt");
};

TEST_F(LineReaderTest, LineEndsOfEitherSystemAndNoneAtTheEnd)
{
    // Five lines: "a" ends in CR LF, "b" in LF, then one empty line of each kind, and "last" has a
    // CR but no LF. That final CR is dropped too, although the file ends right behind it.
    write("a\r\nb\n\r\n\nlast\r");
    line_reader in;
    ASSERT_TRUE(in.open(path_.c_str()));
    EXPECT_EQ((std::vector<std::string>{"a", "b", "", "", "last"}), read_all(in));
    EXPECT_EQ(0, in.remaining());
    EXPECT_FALSE(in.failed());
}

TEST_F(LineReaderTest, CarriageReturnsKeptOnRequest)
{
    write("a\r\nb\n\r\n\nlast\r");
    line_reader in;
    // The setting is made before open() here and changed after rewind() below, so it has to hold
    // for the lines read next, whichever way they were reached.
    in.keep_carriage_returns(true);
    ASSERT_TRUE(in.open(path_.c_str()));
    // Only the LF is taken off now, so the empty CR LF line comes back as a lone "\r".
    EXPECT_EQ((std::vector<std::string>{"a\r", "b", "\r", "", "last\r"}), read_all(in));
    ASSERT_TRUE(in.rewind());
    in.keep_carriage_returns(false);
    EXPECT_EQ((std::vector<std::string>{"a", "b", "", "", "last"}), read_all(in));
}

TEST_F(LineReaderTest, LinesLongerThanItsBufferComeWhole)
{
    // The line is 300000 characters long, and its CR at 150000 has no LF behind it. Only the CR
    // directly before the LF may go.
    std::string longest(300000, 'x');
    longest[150000] = '\r';  // a CR inside a line is data
    write("head\n" + longest + "\r\ntail");
    line_reader in;
    ASSERT_TRUE(in.open(path_.c_str()));
    std::vector<std::string> lines = read_all(in);
    ASSERT_EQ(3u, lines.size());
    EXPECT_EQ(longest, lines[1]);
    EXPECT_EQ("tail", lines[2]);
}

TEST_F(LineReaderTest, RewindAndWhatTheRestCanHold)
{
    write("one\ntwo\nthree\n");
    line_reader in;
    ASSERT_TRUE(in.open(path_.c_str()));
    EXPECT_EQ(14, in.remaining());
    char *line;
    std::size_t length;
    ASSERT_TRUE(in.next(&line, &length));
    EXPECT_EQ(10, in.remaining());
    // Runs to the end of the file, so the rewind is tried from there and not from the middle.
    read_all(in);
    ASSERT_TRUE(in.rewind());
    EXPECT_EQ((std::vector<std::string>{"one", "two", "three"}), read_all(in));
}

// A UTF-8 byte-order mark before the first line is no part of it, after a
// rewind or a seek to the first line too; later offsets stay the file's.
TEST_F(LineReaderTest, ByteOrderMarkIsNoPartOfTheFirstLine)
{
    // The mark takes offsets 0 to 2, "id\tv\n" 3 to 7 and "1\t2\n" 8 to 11, 12 bytes in all. Hence
    // position 3 and 9 bytes remaining right after open().
    write("\xEF\xBB\xBFid\tv\n1\t2\n");
    line_reader in;
    ASSERT_TRUE(in.open(path_.c_str()));
    EXPECT_EQ(3, in.position());
    EXPECT_EQ(9, in.remaining());
    EXPECT_EQ((std::vector<std::string>{"id\tv", "1\t2"}), read_all(in));
    ASSERT_TRUE(in.rewind());
    EXPECT_EQ((std::vector<std::string>{"id\tv", "1\t2"}), read_all(in));
    // Offset 0 stands before the mark and 3 behind it; both must lead to the same first line.
    for (long long offset : {0, 3}) {
        ASSERT_TRUE(in.seek_line(offset));
        EXPECT_EQ((std::vector<std::string>{"id\tv", "1\t2"}), read_all(in)) << offset;
    }
    // Offset 4 lies inside the first line, so the reader moves on to the next line start, at 8.
    ASSERT_TRUE(in.seek_line(4));
    EXPECT_EQ((std::vector<std::string>{"1\t2"}), read_all(in));
    // Offset 8 is a line start itself, and the seek must not skip the line that begins there.
    ASSERT_TRUE(in.seek_line(8));
    EXPECT_EQ((std::vector<std::string>{"1\t2"}), read_all(in));
    // A mark later in the file, or a part of one, is text.
    write("\xEF\xBB");
    // The same reader is opened again without a close in between, so nothing of the former file,
    // its mark included, may carry over.
    ASSERT_TRUE(in.open(path_.c_str()));
    EXPECT_EQ((std::vector<std::string>{"\xEF\xBB"}), read_all(in));
    write("a\n\xEF\xBB\xBF");
    ASSERT_TRUE(in.open(path_.c_str()));
    EXPECT_EQ((std::vector<std::string>{"a", "\xEF\xBB\xBF"}), read_all(in));
}

TEST_F(LineReaderTest, OnlyRegularFilesOpen)
{
    line_reader in;
    EXPECT_FALSE(in.open((path_ + ".missing").c_str()));
    EXPECT_FALSE(in.open(dir_.path().c_str()));
    EXPECT_FALSE(in.open(nullptr));
    // An empty regular file does open; it just has no line, so the first next() returns false.
    write("");
    ASSERT_TRUE(in.open(path_.c_str()));
    char *line;
    std::size_t length;
    EXPECT_FALSE(in.next(&line, &length));
}

TEST(ValueText, FixedDecimalsAsPrintf)
{
    // 0.125 and 0.375 are exact in binary and lie halfway between two texts of two decimals, so
    // they show how ties round. 1234.5678f is a float widened to double, whose digits go on past
    // the four written here.
    const double values[] = {0.0, -0.0, 0.5, -1.125, 1234.5678f, 1e-7, 2.5e-6, 123456789.0,
                             3.4e38, -1e20, 0.125, 0.375, 1.0 / 3.0, 999999.9999999};
    for (double v : values) {
        for (int decimals : {1, 2, 6, 9}) {
            // The longest text, 3.4e38 with 9 decimals, has 39 digits, a point and 9 more digits,
            // far below 512.
            char want[512];
            std::snprintf(want, sizeof want, "%.*f", decimals, v);
            std::string got;
            append_fixed(got, v, decimals);
            EXPECT_EQ(want, got) << v << " with " << decimals;
        }
    }
    std::string text;
    // The lowest 32-bit value is written as a difference because 2147483648 alone does not fit a
    // 32-bit long. Both calls append, so the two numbers run together in one text.
    append_long(text, -2147483647L - 1);
    append_float(text, 1.5);
    EXPECT_EQ("-21474836481.500000", text);
}

TEST(ValueText, ReadsAsStrtod)
{
    // Besides plain numbers there are texts strtod reads only in part: "1e" gives 1 and stops at
    // the "e", "7 8" gives 7, "abc" gives 0 and reads nothing.
    const char *texts[] = {"1.5",  "-2",   " 3.25", "+4",  "0x10", "1e",  "1e5",   "1e-400",
                           "inf",  "-nan", "abc",   "",    "7 8",  ".5",  "5.",    "-.5e1",
                           "1e40", "12x",  "3.4028235e38"};
    for (const char *t : texts) {
        std::string copy = t;
        bool whole = false;
        double got = read_double_text(copy.data(), copy.size(), &whole);
        char *end = nullptr;
        double want = std::strtod(t, &end);
        // NaN is the one value unequal to itself, so it needs a comparison of its own.
        if (want != want)
            EXPECT_NE(got, got) << t;
        else
            EXPECT_EQ(want, got) << t;
        // The test for *t is needed for "": strtod stops at its NUL at once, which would look like
        // a whole read, yet no number was there.
        EXPECT_EQ(*t && *end == '\0', whole) << t;
    }
}

// A value of a file is read whole, white space around it allowed: the
// number at a text's front ("12abc"), the nearest int (3000000000) and
// infinity for a number past the float range (1e39) are none.
TEST(ValueText, FileNumbersAreReadWhole)
{
    using r = number_reading;
    // A text may be a number for one type and none for the other: "1.5" is no int, and
    // "2147483648" is beyond int32_t but a fine float. "2147483647" reads as 2147483648.0f because
    // a float has only 24 bits of precision.
    const struct {
        const char *text;
        r as_int;
        int32_t int_value;
        r as_float;
        float float_value;
    } cases[] = {
        {"12", r::number, 12, r::number, 12.0f},
        {" -7\t", r::number, -7, r::number, -7.0f},
        {"+5", r::number, 5, r::number, 5.0f},
        {"-2147483648", r::number, INT32_MIN, r::number, -2147483648.0f},
        {"2147483647", r::number, INT32_MAX, r::number, 2147483648.0f},
        {"2147483648", r::beyond_range, 0, r::number, 2147483648.0f},
        {"-2147483649", r::beyond_range, 0, r::number, -2147483648.0f},
        {"99999999999999999999999", r::beyond_range, 0, r::number, 1e23f},
        {"12abc", r::no_number, 0, r::no_number, 0},
        {"2x", r::no_number, 0, r::no_number, 0},
        {"1.5", r::no_number, 0, r::number, 1.5f},
        {".5", r::no_number, 0, r::number, 0.5f},
        {"1e-07", r::no_number, 0, r::number, 1e-07f},
        {"1e39", r::no_number, 0, r::beyond_range, INFINITY},
        {"-1e400", r::no_number, 0, r::beyond_range, -INFINITY},
        {"1e-50", r::no_number, 0, r::number, 0.0f},
        {"-1e-50", r::no_number, 0, r::number, -0.0f},
        {"1e-45", r::no_number, 0, r::number, 1e-45f},
        {"inf", r::no_number, 0, r::number, INFINITY},
        {"-inf", r::no_number, 0, r::number, -INFINITY},
        {"", r::no_number, 0, r::no_number, 0},
        {"-", r::no_number, 0, r::no_number, 0},
        {"+", r::no_number, 0, r::no_number, 0},
        {"1e", r::no_number, 0, r::no_number, 0},
        {"1 2", r::no_number, 0, r::no_number, 0},
        {"0x10", r::no_number, 0, r::no_number, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        // The -99 shows whether the reader wrote its result: an int out of range or not readable
        // must leave the variable as it was.
        int32_t i = -99;
        EXPECT_EQ(c.as_int, read_int32_text(c.text, std::strlen(c.text), &i));
        EXPECT_EQ(c.as_int == r::number ? c.int_value : -99, i);
        float f = -99.0f;
        EXPECT_EQ(c.as_float, read_float_text(c.text, std::strlen(c.text), &f));
        // Floats differ from ints here: only no_number leaves the variable alone, while
        // beyond_range stores the infinity with its sign, as for "-1e400".
        if (c.as_float == r::no_number) {
            EXPECT_EQ(-99.0f, f);
        } else {
            EXPECT_EQ(c.float_value, f);
            // 0.0f and -0.0f compare equal, so only the sign bit shows that "-1e-50" became a
            // negative zero.
            EXPECT_EQ(std::signbit(c.float_value), std::signbit(f));
        }
    }
    float nan = 0.0f;
    EXPECT_EQ(r::number, read_float_text("nan", 3, &nan));
    EXPECT_TRUE(std::isnan(nan));

    // What the writers put: inf, -inf and every NaN as "nan".
    std::string text;
    // The += yields the string itself, so each blank goes in before its number and the one text
    // collects all the results.
    for (float v : {INFINITY, -INFINITY, NAN, -NAN, 3.0f, -0.0f})
        append_shortest_float(text += ' ', v);
    append_file_float(text += ' ', -NAN, 2);
    append_file_float(text += ' ', 2.5f, 2);
    // With 0 decimals the value is not rounded to a whole number: 2.5 comes out as "2.5", while 2
    // decimals give "2.50".
    append_file_float(text += ' ', 2.5f, 0);
    EXPECT_EQ(" inf -inf nan nan 3.0 -0.0 nan 2.50 2.5", text);
}

// Plain decimals take a road of their own; every double must be the one
// strtod makes, bit for bit: random digit counts, the edge of 2^53, many
// places, leading zeros, negative zeros, and float midpoints (where the
// later cast to float rounds a tie).
TEST(ValueText, PlainDecimalsReadAsStrtodBitForBit)
{
    // The fixed seed makes every run try the same texts, so a failure can be repeated. All makers
    // draw from this one generator, so a new or moved case changes the texts of those after it.
    std::mt19937_64 random(17);
    auto digits = [&](int n) {
        std::string d;
        for (int i = 0; i < n; i++)
            d += static_cast<char>('0' + random() % 10);
        return d;
    };
    struct text_case {
        const char *what;
        std::function<std::string()> make;
    };
    // The makers hold references to random and digits, so they may be called only while this test
    // runs. The digit counts add up from the parts: 9 before the point and 7 to 10 behind it make
    // 16 to 19.
    const text_case cases[] = {
        {"up to 15 digits", [&] { return digits(1 + static_cast<int>(random() % 8)) + "." + digits(1 + static_cast<int>(random() % 7)); }},
        {"16 to 19 digits", [&] { return digits(9) + "." + digits(7 + static_cast<int>(random() % 4)); }},
        {"near 2^53", [&] { return std::to_string((uint64_t{1} << 53) - 50 + random() % 100) + "." + digits(static_cast<int>(random() % 3)); }},
        {"many places", [&] { return "0." + digits(15 + static_cast<int>(random() % 12)); }},
        {"leading zeros", [&] { return "000" + digits(3) + "." + digits(4); }},
        {"integers", [&] { return (random() % 2 ? "-" : "") + digits(1 + static_cast<int>(random() % 17)); }},
        {"negative zeros", [&] { return "-0." + std::string(static_cast<size_t>(1 + random() % 5), '0'); }},
        {"float midpoints", [&] {
             // Any whole number below 2^24 is exact in a float, and ldexp then scales it by 2^-30
             // to 2^9.
             const float f = std::ldexp(static_cast<float>(random() % 16777216), static_cast<int>(random() % 40) - 30);
             // Halfway between two neighbouring floats needs one bit more than a float has, which
             // a double holds exactly.
             const double mid = (static_cast<double>(f) + static_cast<double>(std::nextafter(f, 1e30f))) / 2;
             char buf[64];
             // With 0 to 11 decimals some texts hit the midpoint exactly and others fall just
             // beside it, so both the tie and its near misses are read.
             std::snprintf(buf, sizeof buf, "%.*f", static_cast<int>(random() % 12), mid);
             return std::string(buf);
         }},
        {"not plain", [&] {
             const char *odd[] = {"5.", ".5", "-", "1e5", "+1.5", "-.5", "1.5e-3", "0x1p3", "--1", "1..2"};
             return std::string(odd[random() % 10]);
         }},
    };
    for (const text_case &c : cases) {
        for (int i = 0; i < 100000; i++) {
            const std::string text = c.make();
            const double got = read_double_text(text.c_str(), text.size());
            const double want = std::strtod(text.c_str(), nullptr);
            // The bits are compared because == would take -0.0 for 0.0.
            uint64_t got_bits, want_bits;
            std::memcpy(&got_bits, &got, sizeof got);
            std::memcpy(&want_bits, &want, sizeof want);
            // ASSERT ends the test at the first difference; EXPECT could print up to 100000
            // failures for one kind of text.
            ASSERT_EQ(want_bits, got_bits) << c.what << ": " << text;
            ASSERT_EQ(static_cast<float>(want), static_cast<float>(got)) << c.what << ": " << text;
        }
    }
}

}  // namespace
}  // namespace ril
