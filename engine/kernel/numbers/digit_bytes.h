// Digits counted eight bytes of text at a time, for the readers' loops
// over long runs of them.
#pragma once

#include <bit>
#include <cstdint>

namespace ril {

// How many of the eight bytes x (the first the lowest) are digits before
// the first that is not: a byte is a digit when its high nibble is 3 and
// adding 6 leaves it so (a carry out of a byte that is no digit only
// reaches bytes after it).
inline int leading_digits(uint64_t x)
{
    constexpr uint64_t ones = 0x0101010101010101u;
    const uint64_t off = ((x & (0xF0 * ones)) ^ (0x30 * ones)) | (((x + 6 * ones) & (0xF0 * ones)) ^ (0x30 * ones));
    const uint64_t others = (off | ((off & (0x7F * ones)) + 0x7F * ones)) & (0x80 * ones);
    return others ? std::countr_zero(others) / 8 : 8;
}

}  // namespace ril
