// Numbers as text for files and listings, in the "C" locale and without
// printf's cost on hot paths.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace ril {

// Appends value as printf "%ld" does.
void append_long(std::string &out, long value);
// Appends value as printf "%.*f" does with that many decimals (0 to 9).
void append_fixed(std::string &out, double value, int decimals);
// Appends value as printf "%f" does.
inline void append_float(std::string &out, double value) { append_fixed(out, value, 6); }
// Appends the shortest text that reads back as the same float ("796.6",
// "1e-07"); a whole value gets ".0" ("3.0"), the infinities are "inf" and
// "-inf" and every NaN is "nan".
void append_shortest_float(std::string &out, float value);
// The same text written at first, which must have shortest_float_room
// characters; answers its end (no NUL is written).
constexpr std::size_t shortest_float_room = 24;
char *write_shortest_float(char *first, float value);
// Appends a float of a file: with `decimals` 1 to 9 as append_fixed (a NaN
// as "nan"), else as append_shortest_float.
void append_file_float(std::string &out, float value, int decimals);
// Appends item i of an int, float or string vector (type as in ril.h): an int
// as append_long, a float as append_fixed with `decimals`, a string as it is
// (nothing for a null string or another type).
void append_vector_item(std::string &out, int type, const void *data, int i, int decimals);

// What a number of a file read as: a number, no number at all ("2x",
// "12abc", ""), or one that the type cannot hold (3000000000 as an int,
// 1e39 as a float).
enum class number_reading { number, no_number, beyond_range };

// Reads text[0..length) whole as a float, white space around it allowed:
// the nearest float, and "inf", "-inf" and "nan" as themselves. A number
// beyond the float range leaves *value the infinity of its sign.
number_reading read_float_text(const char *text, std::size_t length, float *value);
// Reads text[0..length) whole as a 32-bit integer (a sign and digits),
// white space around it allowed. *value is set only for a number.
number_reading read_int32_text(const char *text, std::size_t length, int32_t *value);

// A value text of a file as a detail or warning line names it: cut after
// 40 characters ("..."), bytes that are no printable ASCII as "?".
std::string shown_value_text(const char *text, std::size_t length);

// A text as a warning or detail line quotes it: a line break, a tab,
// a carriage return and the other control characters written out ("\\n",
// "\\t", "\\r", "\\x0b"), so the line stays one line; at most `most` bytes
// of it, other bytes as they are.
std::string escaped_text(const char *text, std::size_t length, std::size_t most);

// Reads text[0..length) as strtod does in the "C" locale; text[length] must
// be the NUL. *whole (when given) is set when the number is the whole text.
double read_double_text(const char *text, std::size_t length, bool *whole = nullptr);

}  // namespace ril
