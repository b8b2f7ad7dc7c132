// The check of whether a float field keeps a file's number: the decision
// by arithmetic against the one by text, over the forms programs write.
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "kernel/datafiles/float_digits.h"
#include "kernel/numbers/plain_decimal.h"
#include "kernel/numbers/value_text.h"

namespace ril {
namespace {

// The digits a file wrote, counted over every length the count reads in
// pieces (below 4 bytes, 4 to 7, 8 and more, with a short end): leading
// zeros do not count, trailing zeros do, nothing after the exponent mark.
TEST(FloatDigits, SignificantDigitsOfNumberTexts)
{
    const struct {
        const char *text;
        int digits;
    } cases[] = {
        {"", 0},          {"0", 0},          {"-0.0", 0},         {"7", 1},           {"0.1", 1},
        {"-.5", 1},       {"120.0", 4},      {"0.00123", 3},      {"1e5", 1},         {"1E+05", 1},
        {"-1.5e-3", 2},   {"00012.3400", 6}, {"1234.567", 7},     {"-1234.567", 7},   {"0.100000001", 9},
        {"1234.56799", 9}, {"0.10000000000000001", 17},            {"1.000000000000000056e-01", 19},
        {"-2.500000000000000052e-03", 19},  {"+3.25", 3},          {"1,5", 2},
        {"12345678901234567890123456789012345678901234567890", 40},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.digits, significant_digits(c.text, std::strlen(c.text))) << c.text;

    // Texts of 1 to 30 bytes, each counted alone, from the middle of a
    // longer buffer: nothing beyond a text's end may count.
    std::mt19937_64 random(132);
    const char alphabet[] = "0000123456789.-eE+9";
    for (int i = 0; i < 20000; i++) {
        std::string buffer(40, '5');
        const std::size_t length = 1 + random() % 30;
        std::string text;
        for (std::size_t j = 0; j < length; j++)
            text += alphabet[random() % (sizeof alphabet - 1)];
        buffer.replace(5, length, text);
        int want = 0;
        bool started = false;
        for (const char c : text) {
            if (c == 'e' || c == 'E')
                break;
            if (c >= '0' && c <= '9') {
                started = started || c != '0';
                want += started;
            }
        }
        ASSERT_EQ(want, significant_digits(buffer.data() + 5, length)) << text;
    }
}

// How a writer prints a double: printf's %.3f is fixed with 3 places, %.9g
// general with 9 digits, %.18e scientific with 18 places; no precision is
// the shortest text that reads back as the double.
struct writer {
    const char *name;
    std::chars_format format;
    int precision;  // -1: shortest
};

const writer writers[] = {
    {"%.3f", std::chars_format::fixed, 3},         {"%.6f", std::chars_format::fixed, 6},
    {"%.9f", std::chars_format::fixed, 9},         {"%.7g", std::chars_format::general, 7},
    {"%.8g", std::chars_format::general, 8},       {"%.9g", std::chars_format::general, 9},
    {"%.10g", std::chars_format::general, 10},     {"%.12g", std::chars_format::general, 12},
    {"%.15g", std::chars_format::general, 15},     {"%.16g", std::chars_format::general, 16},
    {"%.17g", std::chars_format::general, 17},     {"%.6e", std::chars_format::scientific, 6},
    {"%.14e", std::chars_format::scientific, 14},  {"%.15e", std::chars_format::scientific, 15},
    {"%.18e", std::chars_format::scientific, 18},  {"%.25e", std::chars_format::scientific, 25},
    {"shortest", std::chars_format::general, -1},
};

std::string written(double value, const writer &w)
{
    char text[400];
    const std::to_chars_result r = w.precision < 0 ? std::to_chars(text, text + sizeof text, value)
                                                   : std::to_chars(text, text + sizeof text, value, w.format, w.precision);
    return r.ec == std::errc() ? std::string(text, r.ptr) : std::string();
}

const char *fit_name(float_fit fit)
{
    return fit == float_fit::kept ? "kept" : fit == float_fit::digits_lost ? "digits lost" : "underflow";
}

// The cells of one source of numbers, each number in every writer's form,
// read as the tab reader reads them.
struct tally {
    long cells = 0;
    long undecided = 0;
    long by_whole_numbers = 0;
};

tally compare_decisions(const char *source, const std::function<double()> &next, int numbers)
{
    tally t;
    for (int i = 0; i < numbers; i++) {
        const double number = next();
        for (const writer &w : writers) {
            const std::string text = written(number, w);
            if (text.empty())
                continue;
            const double value = read_double_text(text.data(), text.size());
            const float stored = static_cast<float>(value);
            if (std::isinf(stored))
                continue;  // beyond the float range: told before the digits are looked at
            const float_fit by_text = fit_in_float_by_text(text.data(), text.size(), value, stored);
            float_fit by_arithmetic = float_fit::underflow;
            t.cells++;
            if (!fit_in_float_by_arithmetic(text.data(), text.size(), value, stored, &by_arithmetic)) {
                t.undecided++;
                by_arithmetic = by_text;
            }
            EXPECT_STREQ(fit_name(by_text), fit_name(by_arithmetic)) << source << ", " << w.name << ": " << text;
            EXPECT_STREQ(fit_name(by_text), fit_name(fit_in_float(text.data(), text.size(), value, stored)))
                << source << ", " << w.name << ": " << text;
            // The reader's first check, on the whole numbers of the text.
            plain_decimal scanned;
            float_fit by_whole_numbers = float_fit::underflow;
            if (scan_plain_decimal(text.data(), text.data() + text.size(), &scanned) == text.data() + text.size() &&
                fit_of_whole_number(stored, scanned.significand, scanned.exponent, scanned.digits, &by_whole_numbers)) {
                t.by_whole_numbers++;
                EXPECT_STREQ(fit_name(by_text), fit_name(by_whole_numbers)) << source << ", " << w.name << ": " << text;
            }
            // Its quick form, on the double and the float.
            const quick_fit quick =
                scan_plain_decimal(text.data(), text.data() + text.size(), &scanned) == text.data() + text.size()
                    ? quick_fit_of(value, stored, scanned.significand, scanned.exponent, scanned.digits)
                    : quick_fit::undecided;
            if (quick != quick_fit::undecided) {
                EXPECT_STREQ(fit_name(by_text), fit_name(quick == quick_fit::kept ? float_fit::kept : float_fit::digits_lost))
                    << source << ", " << w.name << ": " << text << " (quick)";
            }
            if (::testing::Test::HasFailure())
                return t;
        }
    }
    return t;
}

// Numbers as data holds them: doubles of a measurement, floats a program
// saved, short decimals (prices, 0.1), whole numbers, over the whole float
// range. Nearly all of them the arithmetic decides alone.
TEST(FloatDigits, ArithmeticDecidesAsTheTextsDoOverWritersForms)
{
    std::mt19937_64 random(130);
    std::normal_distribution<double> normal(0.0, 1000.0);
    std::uniform_real_distribution<double> unit(1.0, 10.0);
    std::uniform_int_distribution<int> decade(-46, 38);
    std::uniform_int_distribution<uint32_t> bits(0, 0x7F7FFFFFu);
    std::uniform_int_distribution<int64_t> whole(1, 999999999);
    std::uniform_int_distribution<int> places(0, 12);
    const auto sign = [&](double x) { return random() % 2 ? -x : x; };
    const struct {
        const char *name;
        std::function<double()> next;
    } sources[] = {
        {"measurements", [&] { return normal(random); }},
        {"measurements near 50", [&] { return 50.0 + normal(random) / 50.0; }},
        {"any decade", [&] { return sign(unit(random) * std::pow(10.0, decade(random))); }},
        {"floats", [&] { return sign(static_cast<double>(std::bit_cast<float>(bits(random)))); }},
        {"short decimals", [&] {
             const std::string text = std::to_string(whole(random) % (1 + random() % 1000000000)) + "e-" +
                                      std::to_string(places(random));
             return sign(read_double_text(text.data(), text.size()));
         }},
        {"whole numbers", [&] { return sign(static_cast<double>(whole(random) * (1 + random() % 1000))); }},
    };
    for (const auto &s : sources) {
        const tally t = compare_decisions(s.name, s.next, 2500);
        ASSERT_FALSE(::testing::Test::HasFailure());
        EXPECT_LT(t.undecided * 200, t.cells) << s.name << ": " << t.undecided << " of " << t.cells
                                              << " cells left to the texts";
    }
}

// Numbers a rounding away from where the two decisions could part: the
// midpoints between neighbouring floats, powers of ten and their
// neighbours, ties of decimal digits, subnormals and the ends of the float
// range. Here the arithmetic may leave the number to the texts, but never
// decide otherwise.
TEST(FloatDigits, ArithmeticAgreesWithTheTextsNearTies)
{
    std::mt19937_64 random(131);
    std::uniform_int_distribution<uint32_t> bits(0, 0x7F7FFFFFu);
    std::uniform_int_distribution<int> steps(-2, 2);
    std::uniform_int_distribution<int> decade(-46, 38);
    std::uniform_int_distribution<int64_t> mantissa(1, 99999999);
    const auto doubles_away = [&](double x) {
        for (int n = steps(random); n != 0; n += n > 0 ? -1 : 1)
            x = std::nextafter(x, n > 0 ? INFINITY : -INFINITY);
        return x;
    };
    const struct {
        const char *name;
        std::function<double()> next;
    } sources[] = {
        {"float midpoints", [&] {
             const float f = std::bit_cast<float>(bits(random));
             const double up = std::nextafter(f, INFINITY);
             return doubles_away((static_cast<double>(f) + up) / 2);
         }},
        {"powers of ten", [&] {
             const std::string text = "1e" + std::to_string(decade(random));
             return doubles_away(read_double_text(text.data(), text.size()));
         }},
        {"decimal ties", [&] {
             // a decimal ending in 5 one digit beyond what some writer keeps
             const std::string text = std::to_string(mantissa(random)) + "5e" + std::to_string(decade(random) - 8);
             return doubles_away(read_double_text(text.data(), text.size()));
         }},
        {"floats as doubles' neighbours", [&] {
             return doubles_away(static_cast<double>(std::bit_cast<float>(bits(random))));
         }},
        {"subnormals", [&] { return doubles_away(static_cast<double>(std::bit_cast<float>(bits(random) % 0x800000u))); }},

        {"ends of the range", [&] {
             const double ends[] = {FLT_MAX, FLT_MIN, 0x1p-149, 0x1p-150, 16777217.0, 2147483648.0};
             return doubles_away(ends[random() % 6]);
         }},
    };
    for (const auto &s : sources) {
        compare_decisions(s.name, s.next, 1000);
        ASSERT_FALSE(::testing::Test::HasFailure());
    }
    // Every power of two a float holds, written with 7, 8 and 9 digits and
    // a unit of the last digit below and above: a float's rounding interval
    // is half as wide below a power of two, so the text of one more unit
    // can be its shortest (1.2379401e+27 of 2^90).
    long n = 0;
    compare_decisions("decimals next to powers of two", [&] {
        const int power = static_cast<int>(n % 277) - 149;
        const int digits = 7 + static_cast<int>(n / 277 % 3);
        const int unit = static_cast<int>(n / 831 % 3) - 1;
        n++;
        char text[64];
        const std::to_chars_result r = std::to_chars(text, text + sizeof text, std::ldexp(1.0, power),
                                                     std::chars_format::scientific, digits - 1);
        const double written = read_double_text(text, static_cast<std::size_t>(r.ptr - text));
        const int exponent = static_cast<int>(std::floor(std::log10(written))) - (digits - 1);
        return written + unit * std::pow(10.0, exponent);
    }, 277 * 9);
}

}  // namespace
}  // namespace ril
