// Whether a number of a file keeps what its text says once it is a 32-bit
// float, as float fields hold it: about 7 significant digits, and nothing
// below 1.4e-45. Internal to the data-file sources.
#pragma once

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
