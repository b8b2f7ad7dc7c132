// Reads beyond an image's edges for the window filters: the image mirrored
// about each edge without repeating the edge pixel (-1 reads 1, n reads
// n - 2), alike on every side.
#pragma once

#include <stdint.h>

namespace ril {

// A window position moved into 0..n-1: the reflection, then a clamp for
// positions that lie beyond one reflection (windows wider than the image).
inline int32_t window_coordinate(int64_t c, int32_t n)
{
    if (c < 0)
        c = -c;
    else if (c >= n)
        c = 2 * int64_t{n} - c - 2;
    if (c >= n)
        c = n - 1;
    if (c < 0)
        c = 0;
    return static_cast<int32_t>(c);
}

}  // namespace ril
