// Numbers as text for files and listings, in the "C" locale and without
// printf's cost on hot paths.
#pragma once

#include <cstddef>
#include <string>

namespace ril {

// Appends value as printf "%ld" does.
void append_long(std::string &out, long value);
// Appends value as printf "%.*f" does with that many decimals (0 to 9).
void append_fixed(std::string &out, double value, int decimals);
// Appends value as printf "%f" does.
inline void append_float(std::string &out, double value) { append_fixed(out, value, 6); }
// Appends the shortest text that reads back as the same float ("796.6",
// "1e-07"); a whole value gets ".0" ("3.0").
void append_shortest_float(std::string &out, float value);
// Appends item i of an int, float or string vector (type as in ril.h): an int
// as append_long, a float as append_fixed with `decimals`, a string as it is
// (nothing for a null string or another type).
void append_vector_item(std::string &out, int type, const void *data, int i, int decimals);

// Reads text[0..length) as strtod does in the "C" locale; text[length] must
// be the NUL. *whole (when given) is set when the number is the whole text.
double read_double_text(const char *text, std::size_t length, bool *whole = nullptr);

}  // namespace ril
