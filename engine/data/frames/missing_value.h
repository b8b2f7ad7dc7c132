// The missing-data code of the data commands (-md).
//
// The code text is read once ("C" locale; a text that is no number reads 0)
// and held as a 32-bit float, the width of the data, so that -md 0.1 matches
// a float field holding 0.1. Without -md nothing is missing.
//
//   is_missing        |v - code| < 1e-10, the difference taken in double: the
//                     test of nearly every command
//   equals_code       v == code: the test of clsum, clavg, clvar, clmax,
//                     cladev and clkey
//   within_code       |v - code| <= tolerance: norm uses 1e-6
//   is_missing_text   the string item equals the -md text exactly (a null
//                     string reads as "")
#pragma once

#include <stdint.h>

#include "ril.h"

namespace ril {

struct missing_code {
    bool active = false;         // -md was given
    float value = 0.0f;          // the code as a 32-bit float
    const char *text = nullptr;  // the -md text itself, for string items
};

// From the -md text; null gives an inactive code.
missing_code make_missing_code(const char *md_text);

inline bool is_missing(const missing_code &code, double v)
{
    double d = v - static_cast<double>(code.value);
    return code.active && d < 1e-10 && d > -1e-10;
}

inline bool equals_code(const missing_code &code, double v)
{
    return code.active && v == static_cast<double>(code.value);
}

inline bool within_code(const missing_code &code, double v, double tolerance)
{
    double d = v - static_cast<double>(code.value);
    return code.active && d <= tolerance && d >= -tolerance;
}

bool is_missing_text(const missing_code &code, const char *item);

// Item k of a field entry by the 1e-10 test (ints and floats) or the text
// test (strings); fields of other types are never missing.
bool is_missing_item(const missing_code &code, const name_entry *field, int k);

}  // namespace ril
