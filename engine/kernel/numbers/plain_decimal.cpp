// One scan takes a number's digits into a whole number and an exponent;
// the double is then one correctly rounded product or quotient of exact
// numbers where the digits allow it, and from_chars (or strtod) otherwise.
#include "kernel/numbers/plain_decimal.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstring>
#include <limits>
#include <string>
#include <system_error>

#include "kernel/numbers/digit_bytes.h"
#include "kernel/numbers/numbers.h"

namespace ril {
namespace {

constexpr int most_kept_digits = 19;  // below 10^19: a uint64_t
constexpr int most_counted_digits = 40;
constexpr int most_exponent = 100000;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

constexpr uint64_t ones = 0x0101010101010101u;

// The first `count` (1 to 8) digits of x as a whole number: moved to the
// top bytes, so zeros lead, they are joined in pairs, the pairs in fours
// and the fours in one.
uint64_t value_of_digits(uint64_t x, int count)
{
    x = (x - 0x30 * ones) << (8 * (8 - count));
    x = x * 10 + (x >> 8);
    constexpr uint64_t low_pairs = 0x000000FF000000FFu;
    x = ((x & low_pairs) * (100 + (uint64_t{1000000} << 32)) + ((x >> 16) & low_pairs) * (1 + (uint64_t{10000} << 32))) >>
        32;
    return x & 0xFFFFFFFFu;
}

constexpr uint64_t powers_of_ten[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};

// A run of digits taken into the number: its significand (the first 19
// significant digits), its count of significant digits, and the places
// its exponent moves by: +1 for each whole digit beyond the kept ones, -1
// for each fraction digit kept and each leading zero of a fraction.
struct digit_run {
    uint64_t significand = 0;
    long digits = 0;
    long shift = 0;
};

// The digits at p, eight bytes at a time while eight remain before end.
const char *take_digits(const char *p, const char *end, bool fraction, digit_run &run)
{
    if (run.digits == 0) {
        const char *zeros = p;
        while (p < end && *p == '0')
            p++;
        run.shift -= fraction ? p - zeros : 0;
    }
    while (end - p >= 8) {
        uint64_t x;
        std::memcpy(&x, p, sizeof x);
        const int count = leading_digits(x);
        if (count == 0 || run.digits + count > most_kept_digits)
            break;
        run.significand = run.significand * powers_of_ten[count] + value_of_digits(x, count);
        run.digits += count;
        run.shift -= fraction ? count : 0;
        p += count;
        if (count < 8)
            return p;
    }
    for (; p < end && is_digit(*p); p++) {
        if (run.digits < most_kept_digits) {
            run.significand = run.significand * 10 + static_cast<unsigned>(*p - '0');
            run.shift -= fraction;
        } else {
            run.shift += !fraction;
        }
        run.digits++;
    }
    return p;
}

// The exponent's digits at p, saturated far beyond any double's range.
const char *take_exponent(const char *p, const char *end, int *exponent)
{
    const bool negative = p < end && *p == '-';
    p += p < end && (*p == '-' || *p == '+');
    const char *first = p;
    int value = 0;
    for (; p < end && is_digit(*p); p++)
        if (value < most_exponent)
            value = value * 10 + (*p - '0');
    if (p == first)
        return nullptr;
    *exponent = negative ? -value : value;
    return p;
}

// Powers of ten that doubles hold exactly, and those that x86's long
// doubles hold exactly (5^27 < 2^64).
constexpr double exact_tens[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int most_exact_double_ten = 22;
constexpr long double exact_long_tens[] = {
    1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L,  1e9L,  1e10L, 1e11L, 1e12L, 1e13L,
    1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L, 1e20L, 1e21L, 1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L};
constexpr int most_exact_long_ten = 27;
constexpr bool long_doubles_hold_19_digits = std::numeric_limits<long double>::digits >= 64;

// Whole numbers below 2^53 and powers of ten up to 10^22 are exact
// doubles: one product or quotient rounds once, as strtod does.
bool exact_in_doubles(const plain_decimal &number)
{
    return number.significand < (uint64_t{1} << 53) && number.exponent >= -most_exact_double_ten &&
           number.exponent <= most_exact_double_ten;
}

double double_of_exact(const plain_decimal &number)
{
    const double m = static_cast<double>(number.significand);
    return number.exponent >= 0 ? m * exact_tens[number.exponent] : m / exact_tens[-number.exponent];
}

// Up to 19 digits: the product or quotient rounded once to a long double's
// 64 bits, then to a double's 53. The second rounding changes nothing
// unless the first landed exactly halfway between two doubles (the
// halfway points are long doubles), which leaves it undecided.
bool double_of_long(const plain_decimal &number, double *value)
{
    if (!long_doubles_hold_19_digits || number.exponent < -most_exact_long_ten ||
        number.exponent > most_exact_long_ten)
        return false;
    const long double m = static_cast<long double>(number.significand);
    const long double x =
        number.exponent >= 0 ? m * exact_long_tens[number.exponent] : m / exact_long_tens[-number.exponent];
    const double rounded = static_cast<double>(x);
    if (static_cast<long double>(rounded) != x) {
        const uint64_t bits = std::bit_cast<uint64_t>(rounded);
        const double neighbour = std::bit_cast<double>(static_cast<long double>(rounded) < x ? bits + 1 : bits - 1);
        if (x == (static_cast<long double>(rounded) + static_cast<long double>(neighbour)) / 2)
            return false;
    }
    *value = rounded;
    return true;
}

// The double of the text as from_chars reads it, or as strtod does where
// from_chars answers nothing (beyond the double range).
double double_of_text(const char *text, std::size_t length)
{
    double value = 0.0;
    const std::from_chars_result r = std::from_chars(text, text + length, value, std::chars_format::general);
    if (r.ec == std::errc() && r.ptr == text + length)
        return value;
    const std::string copy(text, length);
    return read_double(copy.c_str());
}

// The exponent (optional) at p of a number whose digits are read, and
// the number kept: its significand, its exponent (shift, the places the
// digits moved it, plus the written one) and its count of digits. Null
// for an exponent mark without digits.
inline const char *take_exponent_and_keep(const char *p, const char *end, uint64_t significand, long digits, long shift,
                                          plain_decimal *number)
{
    int written = 0;
    if (p < end && (*p == 'e' || *p == 'E')) {
        number->whole = false;
        p = take_exponent(p + 1, end, &written);
        if (!p)
            return nullptr;
    }
    number->significand = significand;
    // Beyond a double's range either way: only the text is read then.
    number->exponent = static_cast<int>(std::clamp<long>(written + shift, -most_exponent, most_exponent));
    number->digits = static_cast<int>(std::min<long>(digits, most_counted_digits));
    return p;
}

// The usual number read mostly without the loop of take_digits: up to 7
// whole digits without leading zeros (or a single 0), read in one 8 bytes
// before end, then up to 7 decimals the same way, or as many as the loop
// takes. Null, nothing read, for a number of another start, which the
// loop reads whole.
const char *scan_short_decimal(const char *p, const char *end, plain_decimal *number)
{
    if (end - p < 8)
        return nullptr;
    uint64_t x;
    std::memcpy(&x, p, sizeof x);
    const int whole = leading_digits(x);
    if (whole == 0 || whole == 8 || (p[0] == '0' && whole > 1))
        return nullptr;
    const bool zero = p[0] == '0';
    uint64_t significand = zero ? 0 : value_of_digits(x, whole);
    long digits = zero ? 0 : whole;
    long shift = 0;
    const char *q = p + whole;
    if (*q == '.') {
        number->whole = false;
        q++;
        int fraction = 8;
        if (end - q >= 8 && !(zero && q[0] == '0')) {
            std::memcpy(&x, q, sizeof x);
            fraction = leading_digits(x);
        }
        if (fraction < 8) {
            if (fraction > 0)
                significand = significand * powers_of_ten[fraction] + value_of_digits(x, fraction);
            digits += fraction;
            shift = -fraction;
            q += fraction;
        } else {
            digit_run run;
            run.significand = significand;
            run.digits = digits;
            q = take_digits(q, end, true, run);
            significand = run.significand;
            digits = run.digits;
            shift = run.shift;
        }
    }
    return take_exponent_and_keep(q, end, significand, digits, shift, number);
}

}  // namespace

const char *scan_plain_decimal(const char *p, const char *end, plain_decimal *number)
{
    *number = plain_decimal();
    number->negative = p < end && *p == '-';
    p += number->negative;
    if (const char *short_end = scan_short_decimal(p, end, number))
        return short_end;
    number->whole = true;
    const char *first = p;
    digit_run run;
    p = take_digits(p, end, false, run);
    if (p == first)
        return nullptr;
    if (p < end && *p == '.') {
        number->whole = false;
        p = take_digits(p + 1, end, true, run);
    }
    return take_exponent_and_keep(p, end, run.significand, run.digits, run.shift, number);
}

double plain_decimal_double(const plain_decimal &number, const char *text, std::size_t length)
{
    if (number.digits == 0)
        return number.negative ? -0.0 : 0.0;
    if (number.digits > most_kept_digits)
        return double_of_text(text, length);
    double value = 0.0;
    if (exact_in_doubles(number))
        value = double_of_exact(number);
    else if (!double_of_long(number, &value))
        return double_of_text(text, length);
    return number.negative ? -value : value;
}

}  // namespace ril
