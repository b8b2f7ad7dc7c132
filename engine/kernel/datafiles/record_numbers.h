// The numbers of records in the engine's own data files (ril_data, the old
// format, vector data): each value is a whole number of its field's type,
// else the file is refused with a line naming the value, never read as the
// number at its front or as the nearest int. A float beyond the float range
// is read as infinity with a warning. Internal to the data-file sources.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace ril {

// Where a value stands, for the lines that name it: line `line` of the file
// (from 1), or item `item` of its field when the file has no lines of
// records (vector data).
struct value_place {
    const char *file;
    const char *field;
    long line = -1;
    long item = -1;
};

// Whether the text is empty or white space alone.
bool is_blank_text(const char *text, std::size_t length);

// An empty value (or white space alone) reads 0, as files with gaps always
// have.
//
// Reads an int value: 0 with *value, or `error` with a detail line
// ("Cannot read FILE: line 4 holds 12abc in int field <n>, which is no
// whole number").
int read_int_value(const char *text, std::size_t length, const value_place &at, int error, int32_t *value);

// Reads a float value: 0 with *value, or `error` with a detail line. A
// number beyond the float range reads as the infinity of its sign and is
// warned of when *warned is false, which it then becomes.
int read_float_value(const char *text, std::size_t length, const value_place &at, int error, bool *warned,
                     float *value);

}  // namespace ril
