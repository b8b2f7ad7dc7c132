// Whether a number of a file keeps what its text says once it is a 32-bit
// float, as float fields hold it: about 7 significant digits, and nothing
// below 1.4e-45. Internal to the data-file sources.
#pragma once

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace ril {

enum class float_fit {
    kept,         // the float gives the file's digits back
    digits_lost,  // the file wrote digits the float does not keep
    underflow,    // a number that is not 0 became 0
};

// The number text[0..length) (a sign, digits, a point, an exponent), which
// reads as the double `value` and is stored as the float `stored`. The
// float keeps the number when, at as many significant digits as the file
// wrote, either its own value or its shortest text reads as the file's
// number: so 0.1 and 152.7 are kept, and so are a double's 17 digits of
// 0.1 and a float written with 9 decimals, while 2345678.12 (2345678.0 as a
// float) and 123456789.123 are not. Infinities and NaNs are kept.
float_fit fit_in_float(const char *text, std::size_t length, double value, float stored);
// The same for a reader that has counted the text's significant digits.
float_fit fit_in_float(const char *text, std::size_t length, int digits, double value, float stored);

// The common cases decided in a few operations on whole numbers, for the
// number significand times 10^exponent (`digits` significant digits, up to
// 15, none of them beyond the point's 17th place): a float within half a
// unit of its last digit keeps it, and one a unit or more away does not
// (from 7 digits on, the last not 0). False, *fit unset, for the rest, and
// near the number's decade or a float's range: fit_in_float decides those.
bool fit_of_whole_number(float stored, uint64_t significand, int exponent, int digits, float_fit *fit);

// What quick_fit_of decides.
enum class quick_fit : uint8_t { kept = 0, lost = 1, undecided = 2 };

namespace float_digits_tables {
// 10^k as whole numbers, the first number of each count of digits.
inline constexpr uint64_t tens[] = {1,           10,           100,           1000,           10000,
                                    100000,      1000000,      10000000,      100000000,      1000000000,
                                    10000000000, 100000000000, 1000000000000, 10000000000000, 100000000000000};
// 10^-k as doubles: a unit of the k-th decimal.
inline constexpr double units[] = {1e0,  1e-1,  1e-2,  1e-3,  1e-4,  1e-5,  1e-6,  1e-7,  1e-8,
                                   1e-9, 1e-10, 1e-11, 1e-12, 1e-13, 1e-14, 1e-15, 1e-16, 1e-17};
}  // namespace float_digits_tables

// Most numbers fit_of_whole_number decides, decided by the distance of the
// float from the number's double (exact: the two lie close): within half
// a unit of the file's last digit (less the doubles' roundings) the float
// keeps the digits; more than 0.6 of a unit away it does not, as there,
// unless the last digit is 0, or the float a power of two below the number;
// nor does it more than half a unit away where floats lie more than a unit
// apart: the file's neighbour on the float's other side, nearer it than
// half a unit, then reads as the float too, so that the float's shortest
// text is that neighbour or a number of fewer digits. A number that ends in
// 0 the float keeps, however far, when floats lie less than ten units
// apart: it lies in the float's rounding interval, where no other number
// of its digits or fewer fits, so that it is the float's shortest text
// (below 2^24: a whole float beyond is written with all its digits, as
// fixed notation is as short).
// Its conditions hold or fail alike down a column, while kept and lost
// cells come at random: it answers without a branch on which.
inline quick_fit quick_fit_of(double value, float stored, uint64_t significand, int exponent, int digits)
{
    using namespace float_digits_tables;
    const int places = -exponent;
    const double magnitude = std::fabs(value);
    const double stored_magnitude = std::fabs(static_cast<double>(stored));
    if (digits < 1 || digits > 15 || places < 0 || places > 17 || !(stored_magnitude >= FLT_MIN) ||
        !(stored_magnitude <= FLT_MAX) || significand <= tens[digits - 1])
        return quick_fit::undecided;
    const double unit = units[places];
    const double distance = std::fabs(value - static_cast<double>(stored));
    const double slack = magnitude * 0x1p-52 + unit * 0x1p-50;
    const bool kept = distance < 0.5 * unit - slack;
    const uint32_t bits = std::bit_cast<uint32_t>(static_cast<float>(stored_magnitude));
    const bool power_below = (bits & 0x7FFFFFu) == 0 && stored_magnitude < magnitude;
    // The spacing to the float below: as wide as the one above, or, below a
    // power of two, half as wide.
    const double spacing = stored_magnitude - static_cast<double>(std::bit_cast<float>(bits - 1));
    const double spacing_above = static_cast<double>(std::bit_cast<float>(bits + 1)) - stored_magnitude;
    const bool zero_ended = significand % 10 == 0;
    // The rounding interval reaches half the spacing on either side.
    const double reach = (magnitude > stored_magnitude ? spacing_above : spacing) / 2;
    const bool shortest_text = zero_ended & (stored_magnitude < 0x1p24) &
                               ((spacing + spacing_above) / 2 < 10 * unit - slack) & (distance < reach - slack);
    const bool far = (distance > 0.6 * unit + slack) & !power_below;
    const bool past_half = (distance > 0.5 * unit + slack) & (spacing > unit + 2 * slack);
    const bool lost = (far | past_half) & (digits > FLT_DIG) & !zero_ended;
    const bool keeps = kept | shortest_text;
    return static_cast<quick_fit>(2 - 2 * static_cast<int>(keeps) - static_cast<int>(lost));
}

// The significant digits of a number's text: those of its mantissa from
// the first that is not 0, trailing zeros too (the file wrote them), at
// most 40.
int significant_digits(const char *text, std::size_t length);

// The two ways fit_in_float decides, for its tests. By arithmetic: the
// distance of the float from the file's number against half a unit of the
// file's last digit; false, and *fit untouched, for a number too near a
// tie for doubles to tell. By text: both numbers rounded to the file's
// digits as text and compared, the slow way, which decides every number.
bool fit_in_float_by_arithmetic(const char *text, std::size_t length, double value, float stored,
                                float_fit *fit);
float_fit fit_in_float_by_text(const char *text, std::size_t length, double value, float stored);

}  // namespace ril
