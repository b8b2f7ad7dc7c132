// The check behind the warning of numbers a float field does not keep.
//
// The rule is stated on text (both numbers rounded to the file's digits
// and compared), but formatting a cell three times costs more than reading
// it, so most cells are decided by arithmetic on the doubles, and only
// those too near a tie for it fall back to the text.
#include "kernel/datafiles/float_digits.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <system_error>
#include <type_traits>

namespace ril {
namespace {

// More digits than a double holds change nothing the comparison can see.
constexpr int most_digits = 40;

// The bytes text[from, length) (at most 8), the first the lowest, without
// reading beyond the text: a short end is read as the last 8 bytes (or two
// overlapping halves) shifted into place.
uint64_t bytes_at(const char *text, std::size_t from, std::size_t length)
{
    const std::size_t n = length - from;
    uint64_t bytes = 0;
    if (n >= 8) {
        std::memcpy(&bytes, text + from, 8);
    } else if (length >= 8) {
        std::memcpy(&bytes, text + length - 8, 8);
        bytes >>= 8 * (8 - n);
    } else if (n >= 4) {
        uint32_t first = 0;
        uint32_t last = 0;
        std::memcpy(&first, text + from, 4);
        std::memcpy(&last, text + length - 4, 4);
        bytes = first | uint64_t{last} << (8 * (n - 4));
    } else {
        for (std::size_t j = 0; j < n; j++)
            bytes |= uint64_t{static_cast<unsigned char>(text[from + j])} << (8 * j);
    }
    return bytes;
}

// value rounded to `digits` significant digits, as text.
struct rounded_text {
    char text[64];
    std::size_t length = 0;

    rounded_text(double value, int digits)
    {
        const std::to_chars_result r =
            std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, digits - 1);
        length = r.ec == std::errc() ? static_cast<std::size_t>(r.ptr - text) : 0;
    }

    bool operator==(const rounded_text &other) const
    {
        return length == other.length && std::memcmp(text, other.text, length) == 0;
    }
};

// The shortest text that reads back as the float.
struct shortest_text {
    char text[32];
    std::size_t length = 0;

    explicit shortest_text(float value)
    {
        const std::to_chars_result r = std::to_chars(text, text + sizeof text, value);
        length = r.ec == std::errc() ? static_cast<std::size_t>(r.ptr - text) : 0;
    }

    // Whether the file wrote just this, as the engine's own files do (a
    // whole number with ".0").
    bool is(const char *written, std::size_t n) const
    {
        if (n == length + 2 && written[length] == '.' && written[length + 1] == '0')
            n = length;
        return n == length && std::memcmp(written, text, length) == 0;
    }

    // The double it reads as (0.1f's as 0.1).
    double as_double(float stored) const
    {
        double value = stored;
        std::from_chars(text, text + length, value);
        return value;
    }
};

// The answers every number gets before any rounding: infinities, NaNs and
// 0 are kept, a number that became 0 is too small, and a float holds any
// decimal of 6 significant digits within its normal range (most data
// files' numbers end here). False when the digits must be compared.
bool fit_at_sight(double value, float stored, int digits, float_fit *fit)
{
    if (!std::isfinite(value) || !std::isfinite(stored) || value == 0.0)
        *fit = float_fit::kept;
    else if (stored == 0.0f)
        *fit = float_fit::underflow;
    else if (digits == 0 || (digits <= FLT_DIG && std::fabs(stored) >= FLT_MIN))
        *fit = float_fit::kept;
    else
        return false;
    return true;
}

// The long doubles nearest 10^-64 .. 10^64: a float's numbers and the
// units of their digits lie within.
constexpr int least_power = -64;
constexpr long double powers_of_ten[] = {
    1e-64L, 1e-63L, 1e-62L, 1e-61L, 1e-60L, 1e-59L, 1e-58L, 1e-57L, 1e-56L,
    1e-55L, 1e-54L, 1e-53L, 1e-52L, 1e-51L, 1e-50L, 1e-49L, 1e-48L, 1e-47L,
    1e-46L, 1e-45L, 1e-44L, 1e-43L, 1e-42L, 1e-41L, 1e-40L, 1e-39L, 1e-38L,
    1e-37L, 1e-36L, 1e-35L, 1e-34L, 1e-33L, 1e-32L, 1e-31L, 1e-30L, 1e-29L,
    1e-28L, 1e-27L, 1e-26L, 1e-25L, 1e-24L, 1e-23L, 1e-22L, 1e-21L, 1e-20L,
    1e-19L, 1e-18L, 1e-17L, 1e-16L, 1e-15L, 1e-14L, 1e-13L, 1e-12L, 1e-11L,
    1e-10L, 1e-9L, 1e-8L, 1e-7L, 1e-6L, 1e-5L, 1e-4L, 1e-3L, 1e-2L,
    1e-1L, 1e0L, 1e1L, 1e2L, 1e3L, 1e4L, 1e5L, 1e6L, 1e7L,
    1e8L, 1e9L, 1e10L, 1e11L, 1e12L, 1e13L, 1e14L, 1e15L, 1e16L,
    1e17L, 1e18L, 1e19L, 1e20L, 1e21L, 1e22L, 1e23L, 1e24L, 1e25L,
    1e26L, 1e27L, 1e28L, 1e29L, 1e30L, 1e31L, 1e32L, 1e33L, 1e34L,
    1e35L, 1e36L, 1e37L, 1e38L, 1e39L, 1e40L, 1e41L, 1e42L, 1e43L,
    1e44L, 1e45L, 1e46L, 1e47L, 1e48L, 1e49L, 1e50L, 1e51L, 1e52L,
    1e53L, 1e54L, 1e55L, 1e56L, 1e57L, 1e58L, 1e59L, 1e60L, 1e61L,
    1e62L, 1e63L, 1e64L,
};
constexpr int most_power = least_power + static_cast<int>(sizeof powers_of_ten / sizeof powers_of_ten[0]) - 1;

// The same as doubles, rounded once more when compiled.
constexpr auto double_powers_of_ten = [] {
    std::array<double, sizeof powers_of_ten / sizeof powers_of_ten[0]> powers{};
    for (std::size_t i = 0; i < powers.size(); i++)
        powers[i] = static_cast<double>(powers_of_ten[i]);
    return powers;
}();

template <class Real>
Real power_of_ten(int k)
{
    if constexpr (std::is_same_v<Real, double>)
        return double_powers_of_ten[static_cast<std::size_t>(k - least_power)];
    else
        return powers_of_ten[k - least_power];
}

bool in_table(int k)
{
    return k >= least_power && k <= most_power;
}

// The decade of a positive normal double: the largest k whose table power
// is at most x (within the table, as a float's numbers are). The binary
// exponent times log10(2) (as 78913 / 2^18) is the decade or one below it.
// Within a rounding of a power of ten it may be one off, which the digits
// rounded at either unit do not show.
int decade(double x)
{
    const int binary_exponent = static_cast<int>((std::bit_cast<uint64_t>(x) >> 52) & 0x7FF) - 1023;
    const int k = std::clamp((binary_exponent * 78913) >> 18, least_power, most_power - 1);
    return x >= power_of_ten<double>(k + 1) ? k + 1 : k;
}

bool inside_decade(double x, int e)
{
    return power_of_ten<double>(e) < x && x < power_of_ten<double>(e + 1);
}

// The bits of 5^k, for the powers of ten a long double holds exactly.
constexpr int most_exact_power = 27;
constexpr std::array<int, most_exact_power + 1> bits_of_five_to = [] {
    std::array<int, most_exact_power + 1> bits{};
    uint64_t five_to_k = 1;
    for (int k = 0; k <= most_exact_power; k++, five_to_k *= 5)
        bits[static_cast<std::size_t>(k)] = static_cast<int>(std::bit_width(five_to_k));
    return bits;
}();

// Whether x times 10^k is exact in Real: 10^k is 5^k 2^k, and the product
// of 5^k and x's significant bits fits Real's digits. A float's 24 bits
// times 10^11 do in a long double, and may end in exactly .5.
template <class Real>
bool exact_product(double x, int k)
{
    if (k < 0 || k > most_exact_power)
        return false;
    const uint64_t significand = (std::bit_cast<uint64_t>(x) & ((uint64_t{1} << 52) - 1)) | (uint64_t{1} << 52);
    const int bits = 53 - std::countr_zero(significand);
    return bits + bits_of_five_to[static_cast<std::size_t>(k)] <= std::numeric_limits<Real>::digits;
}

// A positive x below 2^(digits - 2) rounded to a whole number, a half to
// even: adding 1.5 times 2^(digits - 1) leaves no bits below the units,
// and taking it away again gives the whole number (a conversion to an
// integer would cost the x87 two changes of its rounding mode).
template <class Real>
Real round_whole(Real x)
{
    constexpr Real shift = Real(1.5) * static_cast<Real>(uint64_t{1} << (std::numeric_limits<Real>::digits - 1));
    return (x + shift) - shift;
}

// A positive number times 10^k rounded to a whole number, as printing
// rounds its digits (a half to even): false when the product, rounded twice
// (the power and the product), lies too near a half to tell which way.
template <class Real>
bool round_scaled(double x, int k, Real *rounded)
{
    const Real scaled = x * power_of_ten<Real>(k);
    const Real whole = round_whole(scaled);
    const Real margin = scaled * 4 * std::numeric_limits<Real>::epsilon();
    if (std::fabs(std::fabs(scaled - whole) - Real(0.5)) <= margin && !exact_product<Real>(x, k))
        return false;
    *rounded = whole;
    return true;
}

// Whether the number could be the double of a decimal of at most 9
// significant digits (all a float's shortest text has): scaled to 9 whole
// digits it lies within a rounding of a whole number. A test that spares
// most numbers the shortest text; `e` may also be one off the decade when
// the number lies within a rounding of a power of ten, which scales to a
// whole number either way.
bool near_short_decimal(double magnitude, int e)
{
    const double scaled = magnitude * power_of_ten<double>(8 - e);
    return std::fabs(scaled - round_whole(scaled)) <= 1e-4;
}

// Whether the number lies within a rounding of the midpoint between the
// float and its neighbour on the number's side: there the file's decimal
// and its double may round to different floats.
bool near_float_midpoint(double magnitude, double stored_magnitude)
{
    const uint32_t bits = std::bit_cast<uint32_t>(static_cast<float>(stored_magnitude));
    const float neighbour = std::bit_cast<float>(magnitude > stored_magnitude ? bits + 1 : bits - 1);
    if (!std::isfinite(neighbour))
        return true;
    const double midpoint = (stored_magnitude + neighbour) / 2;
    return std::fabs(magnitude - midpoint) <= magnitude * 0x1p-51;
}

enum class decision { kept, lost, undecided };

// The digits Real rounds to whole numbers with room to see a half: 13 for
// doubles, 16 for x86's long doubles.
template <class Real>
constexpr int most_scaled_digits = std::numeric_limits<Real>::digits10 - 2;

// Whether a whole number ends in 0.
template <class Real>
bool ends_in_zero(Real whole)
{
    return round_whole<Real>(whole / 10) * 10 == whole;
}

// Up to 16 digits: the number and the float, scaled by the power of ten
// that makes the file's digits whole, round to the same whole number when
// the float keeps the digits. Both must lie strictly inside one decade, or
// their digits have different units. A float whose own digits differ can
// still have a shortest text that gives the file's digits back, but only
// when that text is the file's number with the zeros it ended with dropped
// (0.1f's "0.1" for "0.1000000000"), so the number is the double of a short
// decimal; up to 15 digits the rounded number is the file's, so its last
// digit tells. Two cases escape this: a float just half a unit from the
// file's number (a tie its digits round to even), and a number at a
// midpoint of floats, where the file's decimal (unless the double is that
// decimal itself) may round to another float than its double. Doubles do
// up to 13 digits; long doubles, slower, the rest and what doubles leave.
template <class Real>
decision fit_of_some_digits(double value, float stored, int digits, int e)
{
    const double magnitude = std::fabs(value);
    const double stored_magnitude = std::fabs(static_cast<double>(stored));
    const int k = digits - 1 - e;
    if (digits > most_scaled_digits<Real> || !in_table(k))
        return decision::undecided;
    if (!inside_decade(magnitude, e) || !inside_decade(stored_magnitude, e))
        return decision::undecided;
    // Most floats that keep the digits lie well within half a unit of the
    // number, which up to 15 digits is the file's decimal within half a
    // double's unit.
    const double half_unit = 0.5 * power_of_ten<double>(-k);
    const double slack = magnitude * 0x1p-52 + half_unit * 0x1p-50;
    if (digits <= 15 && std::fabs(value - static_cast<double>(stored)) < half_unit - slack)
        return decision::kept;
    Real written = 0;
    Real kept = 0;
    if (!round_scaled(magnitude, k, &written) || !round_scaled(stored_magnitude, k, &kept))
        return decision::undecided;
    if (written == kept)
        return decision::kept;
    const bool written_exactly = exact_product<Real>(magnitude, k) && magnitude * power_of_ten<Real>(k) == written;
    if (!written_exactly && near_float_midpoint(magnitude, stored_magnitude))
        return decision::undecided;
    const bool stored_tie = std::fabs(stored_magnitude * power_of_ten<Real>(k) - kept) == Real(0.5);
    // A power of two's rounding interval is half as wide below it: the
    // file's number above such a float can be its shortest text though the
    // number one unit below lies nearer the float (outside the interval).
    const bool power_below =
        (std::bit_cast<uint32_t>(std::fabs(stored)) & 0x7FFFFFu) == 0 && stored_magnitude < magnitude;
    if ((digits <= 15 && !stored_tie && !power_below && !ends_in_zero(written)) || !near_short_decimal(magnitude, e))
        return decision::lost;
    const double shortest = std::fabs(shortest_text(stored).as_double(stored));
    if (!inside_decade(shortest, e) || !round_scaled(shortest, k, &kept))
        return decision::undecided;
    return written == kept ? decision::kept : decision::lost;
}

// Whether the last digit of a number's mantissa is 0, as in "0.1000" and
// "1.20e5": read back from the end, past the exponent if there is one.
bool last_digit_is_zero(const char *text, std::size_t length)
{
    std::size_t end = length;
    while (end > 0 && ((text[end - 1] >= '0' && text[end - 1] <= '9') || text[end - 1] == '+' || text[end - 1] == '-'))
        end--;
    if (end == 0 || (text[end - 1] != 'e' && text[end - 1] != 'E'))
        end = length;
    else
        end--;
    while (end > 0 && (text[end - 1] < '0' || text[end - 1] > '9'))
        end--;
    return end > 0 && text[end - 1] == '0';
}

// A float further from the number than a unit of its last digit (of the
// next decade, should the two lie in different ones) has other digits,
// which spares the rounding that needs long doubles from 14 digits on. It
// keeps the file's digits only through its shortest text, as above: the
// number must be a short decimal and, up to 15 digits, end in 0 (away
// from a midpoint of floats). Undecided otherwise.
decision fit_of_distant_float(const char *text, std::size_t length, double value, float stored, int digits,
                              int e)
{
    const double magnitude = std::fabs(value);
    const double stored_magnitude = std::fabs(static_cast<double>(stored));
    if (!in_table(e - digits + 2))
        return decision::undecided;
    const double next_unit = power_of_ten<double>(e - digits + 2);
    if (!(std::fabs(value - static_cast<double>(stored)) > next_unit * (1 + 0x1p-50)) ||
        near_float_midpoint(magnitude, stored_magnitude))
        return decision::undecided;
    if ((digits <= 15 && !last_digit_is_zero(text, length)) || !near_short_decimal(magnitude, e))
        return decision::lost;
    return decision::undecided;
}

// From 17 digits on no two doubles have the same digits, so the float
// keeps them only when it is the number's double (decided before this) or
// its shortest text reads as that double.
decision fit_of_all_digits(double value, float stored, int e)
{
    if (!near_short_decimal(std::fabs(value), e))
        return decision::lost;
    return shortest_text(stored).as_double(stored) == value ? decision::kept : decision::lost;
}

}  // namespace

// Counted eight bytes at a time, each byte's high bit marking what it is: a
// digit when its low bits less 0x30 are below 10, an exponent mark when,
// with the lower-case bit set, it is 'e'.
int significant_digits(const char *text, std::size_t length)
{
    static_assert(std::endian::native == std::endian::little, "the first byte is the lowest");
    constexpr uint64_t ones = 0x0101010101010101u;
    constexpr uint64_t highs = 0x80 * ones;
    int digits = 0;
    // Most numbers start with a digit other than 0, after a minus or not.
    const std::size_t lead = length > 1 && text[0] == '-';
    bool started = length > lead && text[lead] >= '1' && text[lead] <= '9';
    for (std::size_t i = 0; i < length; i += 8) {
        const uint64_t bytes = bytes_at(text, i, length);
        const uint64_t less_0x30 = bytes ^ (0x30 * ones);
        const uint64_t digit = ~(((less_0x30 | highs) - 0x0A * ones) | less_0x30) & highs;
        const uint64_t not_e = (bytes | (0x20 * ones)) ^ (0x65 * ones);
        const uint64_t e_marks = (not_e - ones) & ~not_e & highs;  // the lowest one is exact
        uint64_t counted = digit & (e_marks ? (e_marks & (~e_marks + 1)) - 1 : ~uint64_t{0});
        if (!started) {
            const uint64_t nonzero = (((less_0x30 & ~highs) + ~highs) | less_0x30) & highs;
            const uint64_t first = counted & nonzero;
            counted &= first ? ~((first & (~first + 1)) - 1) : 0;
            started = first != 0;
        }
        digits += static_cast<int>(((counted >> 7) * ones) >> 56);  // the marks added up
        if (e_marks)
            break;
    }
    return digits < most_digits ? digits : most_digits;
}

namespace {

bool fit_of_digits_by_arithmetic(const char *text, std::size_t length, int digits, double value, float stored,
                                 float_fit *fit)
{
    if (fit_at_sight(value, stored, digits, fit))
        return true;
    if (static_cast<double>(stored) == value) {
        *fit = float_fit::kept;  // the float is the number's double
        return true;
    }
    const int e = decade(std::fabs(value));
    if (!in_table(8 - e))
        return false;
    decision d = decision::undecided;
    if (digits > 16)
        d = fit_of_all_digits(value, stored, e);
    else if (digits <= most_scaled_digits<double>)
        d = fit_of_some_digits<double>(value, stored, digits, e);
    else
        d = fit_of_distant_float(text, length, value, stored, digits, e);
    if (d == decision::undecided && digits <= 16)
        d = fit_of_some_digits<long double>(value, stored, digits, e);
    if (d == decision::undecided)
        return false;
    *fit = d == decision::kept ? float_fit::kept : float_fit::digits_lost;
    return true;
}

}  // namespace

bool fit_in_float_by_arithmetic(const char *text, std::size_t length, double value, float stored,
                                float_fit *fit)
{
    return fit_of_digits_by_arithmetic(text, length, significant_digits(text, length), value, stored, fit);
}

namespace {

// Whether twice the float times 10^places, whole + fraction / 2^fraction_bits,
// lies more than 1.2 above or below twice the file's significand (the float
// more than 0.6 of a unit of the file's last digit away): a fifth of the
// fraction's range is 0.2.
bool beyond_six_tenths_above(uint64_t whole, uint64_t fraction, int fraction_bits, uint64_t twice)
{
    if (whole >= twice + 2)
        return true;
    return whole == twice + 1 && fraction_bits > 0 && fraction > (uint64_t{1} << fraction_bits) / 5;
}

bool beyond_six_tenths_below(uint64_t whole, uint64_t fraction, int fraction_bits, uint64_t twice)
{
    if (whole + 3 <= twice)
        return true;
    if (whole + 2 != twice)
        return false;
    // 0.8 of the range: all of it less a fifth (which is no whole number).
    const uint64_t range = uint64_t{1} << fraction_bits;
    return fraction_bits == 0 || fraction < range - range / 5;
}

}  // namespace

bool fit_of_whole_number(float stored, uint64_t significand, int exponent, int digits, float_fit *fit)
{
    // 5^17 times a float's 24 bits fits 64 bits; up to 15 digits the
    // number's double rounds back to them, so its digits are significand's.
    static constexpr uint64_t fives[] = {1,          5,           25,           125,          625,
                                         3125,       15625,       78125,        390625,       1953125,
                                         9765625,    48828125,    244140625,    1220703125,   6103515625,
                                         30517578125, 152587890625, 762939453125};
    const int places = -exponent;
    const float magnitude = std::fabs(stored);
    if (digits < 1 || digits > 15 || places < 0 || places > 17 || !(magnitude >= FLT_MIN) || std::isinf(magnitude))
        return false;
    // At the decade's first number the float may lie in the decade below,
    // whose digits have another unit.
    static constexpr uint64_t tens[] = {1,           10,           100,           1000,           10000,
                                        100000,      1000000,      10000000,      100000000,      1000000000,
                                        10000000000, 100000000000, 1000000000000, 10000000000000, 100000000000000};
    if (significand <= tens[digits - 1])
        return false;
    // Twice the float times 10^places is its 24 bits times 5^places
    // times 2^shift: within 1 of twice the significand, the float keeps
    // the digits.
    const uint32_t bits = std::bit_cast<uint32_t>(magnitude);
    const uint64_t scaled = ((bits & 0x7FFFFFu) | 0x800000u) * fives[places];
    const int shift = static_cast<int>(bits >> 23) - 150 + places + 1;
    const uint64_t twice = 2 * significand;
    uint64_t whole = 0;
    uint64_t fraction = 0;  // of twice the float times 10^places, in units of 2^-fraction_bits
    int fraction_bits = 0;
    if (shift >= 0) {
        if (shift >= 64 || scaled > (~uint64_t{0} >> shift))
            return false;
        whole = scaled << shift;
    } else {
        if (shift <= -64)
            return false;
        fraction_bits = -shift;
        whole = scaled >> fraction_bits;
        fraction = scaled & ((uint64_t{1} << fraction_bits) - 1);
    }
    if (whole == twice || (whole + 1 == twice && fraction != 0)) {
        *fit = float_fit::kept;
        return true;
    }
    // A float more than 0.6 of a unit away has other digits, and so has its
    // shortest text, unless the text is the number with zeros it ended with
    // dropped: a text of more digits lies within a tenth of a unit of it, one
    // of as many is the nearest such number (the file's neighbour, which lies
    // within the float's rounding interval wherever the file's number does,
    // but below a power of two, whose interval is narrower there). Up to 6
    // digits a float keeps any number.
    const bool power_of_two = (bits & 0x7FFFFFu) == 0;
    if (digits > FLT_DIG && significand % 10 != 0 &&
        (beyond_six_tenths_above(whole, fraction, fraction_bits, twice) ||
         (!power_of_two && beyond_six_tenths_below(whole, fraction, fraction_bits, twice)) ||
         whole + 3 <= twice)) {
        *fit = float_fit::digits_lost;
        return true;
    }
    return false;
}

float_fit fit_in_float_by_text(const char *text, std::size_t length, double value, float stored)
{
    const int digits = significant_digits(text, length);
    float_fit fit;
    if (fit_at_sight(value, stored, digits, &fit))
        return fit;
    const shortest_text shortest(stored);
    if (shortest.is(text, length))
        return float_fit::kept;
    const rounded_text written(value, digits);
    if (written == rounded_text(static_cast<double>(stored), digits) ||
        written == rounded_text(shortest.as_double(stored), digits))
        return float_fit::kept;
    return float_fit::digits_lost;
}

float_fit fit_in_float(const char *text, std::size_t length, double value, float stored)
{
    return fit_in_float(text, length, significant_digits(text, length), value, stored);
}

float_fit fit_in_float(const char *text, std::size_t length, int digits, double value, float stored)
{
    float_fit fit;
    if (fit_of_digits_by_arithmetic(text, length, digits, value, stored, &fit))
        return fit;
    return fit_in_float_by_text(text, length, value, stored);
}

}  // namespace ril
