// The check behind the warning of numbers a float field does not keep.
#include "kernel/datafiles/float_digits.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstring>
#include <system_error>

namespace ril {
namespace {

// More digits than a double holds change nothing the comparison can see.
constexpr int most_digits = 40;

// The significant digits of a number's text: those of its mantissa from the
// first that is not 0 (trailing zeros count: the file wrote them).
int significant_digits(const char *text, std::size_t length)
{
    int digits = 0;
    bool started = false;
    for (std::size_t i = 0; i < length; i++) {
        const char c = text[i];
        if (c == 'e' || c == 'E')
            break;
        if (c < '0' || c > '9')
            continue;
        started = started || c != '0';
        digits += started;
    }
    return digits < most_digits ? digits : most_digits;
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

}  // namespace

float_fit fit_in_float(const char *text, std::size_t length, double value, float stored)
{
    if (!std::isfinite(value) || !std::isfinite(stored) || value == 0.0)
        return float_fit::kept;
    if (stored == 0.0f)
        return float_fit::underflow;
    const int digits = significant_digits(text, length);
    // A float holds any decimal of 6 significant digits within its normal
    // range: most data files' numbers end here.
    if (digits <= FLT_DIG && std::fabs(stored) >= FLT_MIN)
        return float_fit::kept;
    const shortest_text shortest(stored);
    if (digits == 0 || shortest.is(text, length))
        return float_fit::kept;
    const rounded_text written(value, digits);
    if (written == rounded_text(static_cast<double>(stored), digits) ||
        written == rounded_text(shortest.as_double(stored), digits))
        return float_fit::kept;
    return float_fit::digits_lost;
}

}  // namespace ril
