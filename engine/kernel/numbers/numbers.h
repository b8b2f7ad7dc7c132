// Reading and writing numbers independent of the process locale. Every part
// of the engine that reads an integer "as atol does" or a float "as strtod
// does" goes through these two readers.
#pragma once

#include <stddef.h>
#include <stdint.h>

namespace ril {

// White space as isspace answers it in the "C" locale.
inline bool is_c_space(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Reads an integer the way a 32-bit atol did: skips leading white space,
// takes an optional sign and decimal digits and stops at the first other
// character; the value is clamped to the int32 range. No digits read as 0.
// When end is given it receives the first unread character, or text itself
// when no digits were found (so scanf-like callers can tell).
int32_t read_long(const char *text, const char **end = nullptr);

// Reads an integer as read_long does, but answers false (and leaves *value)
// when the number does not fit the int32 range instead of clamping it.
bool read_int32(const char *text, int32_t *value);

// Reads a floating-point number with strtod in the "C" locale (a null text
// reads as 0). end as for read_long.
double read_double(const char *text, const char **end = nullptr);

// Writes value as printf "%.*f" does in the "C" locale; answers the length
// written (without the NUL) or -1 when out cannot hold it.
int format_fixed(char *out, size_t size, double value, int decimals);

// The end of the exponent at p ("e-07", "E+20", "e5"), or p when there is
// none: as a float is written back to a line ("1.5e-07").
const char *exponent_end(const char *p);

}  // namespace ril
