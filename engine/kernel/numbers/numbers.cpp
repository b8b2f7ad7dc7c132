/*
 * Reads integers and doubles from text and writes fixed-point text, whatever the process locale.
 * Both integer readers share read_clamped, which returns a 64-bit value that may lie just outside
 * int32; read_long then clamps it and read_int32 rejects it.
 */
#include "kernel/numbers/numbers.h"

#include <charconv>
#include <cstdlib>

#include "kernel/platform/c_locale.h"

namespace ril {

namespace {

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

// read_long's reading, the value clamped just past the int32 range (more
// digits only clamp), so that a caller can tell a number that does not fit.
int64_t read_clamped(const char *text, const char **end)
{
    // Set before any parsing, so text without digits, such as " -x", reports its very start and
    // not the place after the sign.
    if (end != nullptr)
        *end = text;
    if (text == nullptr)
        return 0;
    const char *p = text;
    while (is_c_space(*p))
        p++;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    if (!is_digit(*p))
        return 0;
    // 2147483649 is out of range with either sign, whereas 2147483648 still fits when negative.
    constexpr int64_t ceiling = int64_t{INT32_MAX} + 2;
    int64_t value = 0;
    while (is_digit(*p)) {
        // Later digits are consumed but not added, so end passes the whole number and value cannot
        // overflow 64 bits.
        if (value < ceiling)
            value = value * 10 + (*p - '0');
        p++;
    }
    if (end != nullptr)
        *end = p;
    return negative ? -value : value;
}

}  // namespace

int32_t read_long(const char *text, const char **end)
{
    const int64_t value = read_clamped(text, end);
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

bool read_int32(const char *text, int32_t *value)
{
    // Null or digitless text counts as 0 here and succeeds.
    const int64_t wide = read_clamped(text, nullptr);
    if (wide > INT32_MAX || wide < INT32_MIN)
        return false;
    *value = static_cast<int32_t>(wide);
    return true;
}

double read_double(const char *text, const char **end)
{
    if (end != nullptr)
        *end = text;
    if (text == nullptr)
        return 0.0;
    char *stop = nullptr;
    double value = strtod_l(text, &stop, c_locale());
    if (end != nullptr)
        *end = stop;
    return value;
}

int format_fixed(char *out, size_t size, double value, int decimals)
{
    if (out == nullptr || size == 0)
        return -1;
    // One byte is held back because to_chars writes no NUL: 1.5 with two decimals needs a size of
    // 5.
    auto result = std::to_chars(out, out + size - 1, value, std::chars_format::fixed, decimals);
    if (result.ec != std::errc()) {
        out[0] = '\0';
        return -1;
    }
    *result.ptr = '\0';
    return static_cast<int>(result.ptr - out);
}

const char *exponent_end(const char *p)
{
    if (*p != 'e' && *p != 'E')
        return p;
    const char *q = p + 1;
    if (*q == '+' || *q == '-')
        q++;
    // A mark without digits, as in "e+", is no exponent, so the sign is given back too.
    if (!is_digit(*q))
        return p;
    while (is_digit(*q))
        q++;
    return q;
}

}  // namespace ril
