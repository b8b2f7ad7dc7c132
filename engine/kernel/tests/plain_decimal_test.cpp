// The one-scan reading of plain decimals against strtod, bit for bit, over
// the forms writers print and the numbers where a short road could round
// otherwise: ties of two doubles, their neighbours, long digit strings,
// subnormals and exponents far beyond the double range.
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "kernel/datafiles/float_digits.h"
#include "kernel/numbers/plain_decimal.h"
#include "kernel/numbers/value_text.h"

namespace ril {
namespace {

std::string printed(const char *format, double value)
{
    char text[512];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// The number as plain_decimal reads it must be strtod's to the bit, its
// digits those the float check counts, and its end the text's end: alone,
// and as a cell of a line, with more bytes after it (short numbers are
// read 8 bytes at a time where 8 lie before the line's end).
void expect_as_strtod(const std::string &text)
{
    const double want = std::strtod(text.c_str(), nullptr);
    const std::string line = text + "\t1.5\t-0.25e+07\tx";
    for (const std::string *in : {&text, &line}) {
        plain_decimal number;
        ASSERT_EQ(in->data() + text.size(), scan_plain_decimal(in->data(), in->data() + in->size(), &number))
            << text << (in == &line ? " in a line" : "");
        const double got = plain_decimal_double(number, text.data(), text.size());
        ASSERT_EQ(std::bit_cast<uint64_t>(want), std::bit_cast<uint64_t>(got))
            << text << ": " << printed("%.17g", want) << " wanted, " << printed("%.17g", got) << " read";
        ASSERT_EQ(significant_digits(text.data(), text.size()), number.digits) << text;
    }
    ASSERT_EQ(std::bit_cast<uint64_t>(want), std::bit_cast<uint64_t>(read_double_text(text.data(), text.size())))
        << text;
}

__extension__ typedef unsigned __int128 wide;  // exact products of 64-bit numbers

// Whole numbers of 64 bits as text, a point placed `places` from the right.
std::string with_point(const std::string &digits, int places)
{
    if (places <= 0)
        return digits;
    std::string padded = digits;
    while (static_cast<int>(padded.size()) <= places)
        padded.insert(padded.begin(), '0');
    padded.insert(padded.end() - places, '.');
    return padded;
}

TEST(PlainDecimal, ReadsAsStrtodDoesOverWritersForms)
{
    std::mt19937_64 random(130);
    std::normal_distribution<double> normal(0.0, 1000.0);
    std::uniform_real_distribution<double> unit(1.0, 10.0);
    std::uniform_int_distribution<int> decade(-330, 308);
    std::uniform_int_distribution<uint64_t> any_bits(0, 0x7FEFFFFFFFFFFFFFu);
    const char *const formats[] = {"%.3f", "%.6f", "%.9g", "%.15g", "%.16g", "%.17g", "%.18e", "%.20e", "%.25g", "%g"};
    for (int i = 0; i < 2000; i++) {
        const double measured = normal(random);
        const double anywhere = unit(random) * std::pow(10.0, decade(random));
        const double any_double = std::bit_cast<double>(any_bits(random));
        const double as_float = static_cast<float>(measured * std::pow(10.0, decade(random) % 38));
        for (const double x : {measured, -anywhere, any_double, as_float, std::nextafter(anywhere, 0.0)})
            for (const char *format : formats) {
                const std::string text = printed(format, x);
                if (text.find_first_of("in") == std::string::npos)  // inf, nan
                    expect_as_strtod(text);
            }
        if (::testing::Test::HasFailure())
            return;
    }
}

// Texts exactly halfway between two doubles, and a unit of their last
// digit either side: N times 10^e with N times 5^e an odd number of 54
// bits (from 2^53 on, beyond what a double holds), and odd numbers of 54
// bits over 2, 4 and 8 written with their decimals. strtod rounds a tie to
// the even double.
TEST(PlainDecimal, TiesOfTwoDoublesRoundToEven)
{
    std::mt19937_64 random(131);
    const uint64_t two53 = uint64_t{1} << 53;
    uint64_t fives[23] = {1};
    for (int e = 1; e < 23; e++)
        fives[e] = fives[e - 1] * 5;
    for (int i = 0; i < 4000; i++) {
        const int e = static_cast<int>(random() % 23);
        const uint64_t least = (two53 + fives[e] - 1) / fives[e];
        const uint64_t span = 2 * two53 / fives[e] - least;
        const uint64_t n = (least + random() % std::max<uint64_t>(span, 1)) | 1;
        if (n * fives[e] < two53 || n * fives[e] >= 2 * two53)
            continue;
        for (const uint64_t m : {n - 1, n, n + 1}) {
            const std::string digits = std::to_string(m);
            expect_as_strtod(digits + "e" + std::to_string(e));
            expect_as_strtod(digits + "e+" + std::to_string(e) );
            expect_as_strtod("-" + digits + std::string(static_cast<std::size_t>(e), '0'));
            expect_as_strtod(with_point(digits, 2) + "e" + std::to_string(e + 2));
        }
        // A hair from a tie: 18 to 19 digits within a unit of T times 2^j
        // (T an odd number of 54 bits), whose product or quotient rounded
        // to 64 bits often lands on the tie itself.
        const wide tie_bits = (two53 + random() % two53) | 1;
        const int places = 1 + static_cast<int>(random() % 22);
        const wide five = fives[places];
        int j = 0;
        while ((tie_bits << j) / five < (uint64_t{1} << 59))
            j++;
        const uint64_t above = static_cast<uint64_t>(((tie_bits << j) + five / 2) / five);
        int shift = 0;
        while (((tie_bits * five) >> shift) >= (uint64_t{1} << 63))
            shift++;
        const uint64_t below = static_cast<uint64_t>(((tie_bits * five) + (wide{1} << shift >> 1)) >> shift);
        for (const uint64_t m : {above - 1, above, above + 1})
            expect_as_strtod(std::to_string(m) + "e" + std::to_string(places));
        for (const uint64_t m : {below - 1, below, below + 1})
            expect_as_strtod(std::to_string(m) + "e-" + std::to_string(places));
        const int k = 1 + static_cast<int>(random() % 3);
        const uint64_t q = (two53 + random() % two53) | 1;
        const uint64_t tie = q * fives[k];
        for (const uint64_t m : {tie - 1, tie, tie + 1}) {
            expect_as_strtod(with_point(std::to_string(m), k));
            expect_as_strtod(with_point(std::to_string(m), k) + "00");  // more digits, the same number
        }
        if (::testing::Test::HasFailure())
            return;
    }
}

// The roads to the text: from 20 digits on, below the doubles' range
// (subnormals, numbers that read as 0) and beyond it (inf), exponents of
// many digits, zeros in every place.
TEST(PlainDecimal, LongTextsAndTheEndsOfTheRange)
{
    std::mt19937_64 random(132);
    for (int i = 0; i < 2500; i++) {
        std::string digits = std::to_string(1 + random() % 9);
        const int length = 1 + static_cast<int>(random() % 45);
        while (static_cast<int>(digits.size()) < length)
            digits += static_cast<char>('0' + random() % 10);
        const int places = static_cast<int>(random() % (length + 3));
        const std::string mantissa = with_point(digits, places);
        expect_as_strtod(mantissa);
        for (const int e : {-340, -324, -310, -300, -30, -23, -19, 19, 22, 23, 27, 28, 290, 308, 309, 400})
            expect_as_strtod(mantissa + "e" + std::to_string(e + static_cast<int>(random() % 5) - 2));
        if (::testing::Test::HasFailure())
            return;
    }
    for (const double x : {DBL_MIN, DBL_MAX, DBL_TRUE_MIN, DBL_MIN * 0.75, std::nextafter(DBL_MAX, 0.0)})
        for (const char *format : {"%.17g", "%.18e", "%.30e", "%.16g"})
            expect_as_strtod(printed(format, x));
    for (const char *text :
         {"0", "-0", "0.0", "-0.000", "000", "007", "0.5", "5.", "-5.", "00012.34500", "1e5", "1E+05", "1e-05",
          "0e999999999", "1e999999999", "-1e-999999999", "123456789012345678901234567890e-999999999999",
          "9999999999999999999", "18446744073709551615", "18446744073709551616", "99999999999999999999999",
          "0.000000000000000000000000000000000000001", "2.2250738585072011e-308", "2.2250738585072012e-308",
          "4.9406564584124654e-324", "2.4703282292062327e-324", "2.4703282292062328e-324", "1.7976931348623157e308",
          "1.7976931348623158e308", "1.7976931348623159e308", "9007199254740993", "9007199254740993.0000000000001",
          "0.1", "0.30000000000000004", "123456789.123456789", "3.4028235677973366e+38", "1.401298464324817e-45",
          "7.0064923216240854e-46"})
        expect_as_strtod(text);
}

// What is no plain decimal is refused, or ends where its number ends.
TEST(PlainDecimal, ScansOnlyWhatAWriterPrints)
{
    const struct {
        const char *text;
        int end;  // -1: refused
    } cases[] = {
        {"", -1},       {"-", -1},      {".5", -1},     {"+1", -1},      {"1e", -1},    {"1e+", -1},
        {"-.5", -1},    {"e5", -1},     {"1.5x", 3},    {"1.2.3", 3},    {"12 ", 2},    {"1e5e", 3},
        {"7\t8", 1},    {"1.5e-3,", 6}, {"inf", -1},    {"nan", -1},     {"0x10", 1},   {"1,5", 1},
        {"1.e", -1},    {"0.5e", -1},   {"5.e+7", 5},   {"12345678.5", 10}, {"1234567.12345678", 16},
    };
    for (const auto &c : cases)
        for (const std::string &text : {std::string(c.text), std::string(c.text) + "\t12345678\t12345678"}) {
            plain_decimal number;
            const char *end = scan_plain_decimal(text.data(), text.data() + text.size(), &number);
            if (c.end < 0)
                EXPECT_EQ(nullptr, end) << text;
            else
                EXPECT_EQ(text.data() + c.end, end) << text;
        }
}

}  // namespace
}  // namespace ril
