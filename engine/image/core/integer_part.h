// The integer part of a computed value: truncation toward zero into 64 bits,
// saturating at the ends of that range, NaN read as 0. Every float-to-integer
// step of the image toolbox goes through it, so a huge or undefined value
// never reaches an out-of-range conversion; callers take the low bits they need.
#pragma once

#include <stdint.h>

namespace ril {

inline int64_t integer_part(double value)
{
    if (value != value)
        return 0;
    if (value >= 9223372036854775808.0)  // 2^63
        return INT64_MAX;
    if (value <= -9223372036854775808.0)
        return INT64_MIN;
    return static_cast<int64_t>(value);
}

}  // namespace ril
