// Time warping: the alignment of two point sequences through a table of
// accumulated distances, the path read back from it, and the path's
// deviation from the diagonal of the unit square.
//
// The alignment is dynamic time warping: every cell (j, k) of the path pairs
// point j - 1 with point k - 1 and costs their distance, so the cost of the
// alignment is the sum of the distances of the pairs it writes, and the
// path is the cheapest; every tie goes to the diagonal step.
#pragma once

#include <stdint.h>

#include <vector>

#include "ril.h"

namespace ril {

// Move codes of the path.
enum warp_move : uint8_t { warp_start = 0, warp_step = 1, warp_insert = 2, warp_delete = 3 };

struct warp_point {
    double x, y;
};

using warp_points = std::vector<warp_point>;

struct warp_path {
    std::vector<int32_t> a, b;      // per move, in forward order: the pair of indexes it reaches
    std::vector<int32_t> moves;     // per move: its code
    int32_t steps = 0, inserts = 0, deletes = 0;
    float length = 0;               // the cost of the whole alignment: the pairs' distances summed
};

// Series a and b as points (i/(n-1), (a[i]-lo)/(hi-lo)), lo and hi over both
// series. -3 for a series of fewer than 2 values or both together constant.
int series_points(const float *a, int32_t n, const float *b, int32_t m, warp_points &p, warp_points &q);
// Curves given as x and y values, unscaled.
void curve_points(const float *x, const float *y, int32_t n, warp_points &p);

// Aligns p against q: D(0, 0) = 0, the other border cells out of reach, and
// D(j, k) = d(p[j - 1], q[k - 1]) plus the least of D(j - 1, k - 1) (step),
// D(j - 1, k) (insert) and D(j, k - 1) (delete), summed in double. 0, -3 for
// an empty sequence, or -2 when the tables cannot be had.
int align_points(const warp_points &p, const warp_points &q, warp_path &path);

// The deviation of a stored path from the diagonal: pairs (a, b) of series
// of lengths n and m, rotated by -pi/4 into p (along) and q (off), then q
// sampled at c = sqrt(2) i / (points - 1), linearly interpolated in p.
// A sample beyond the last pair holds its q; of consecutive pairs with equal
// p the later one's q is taken.
void diagonal_deviation(const int32_t *a, const int32_t *b, int32_t pairs, int32_t n, int32_t m,
                        int32_t points, float *samples);

}  // namespace ril
