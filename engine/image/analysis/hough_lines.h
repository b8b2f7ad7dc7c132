// Straight line segments of an edge image: bright pixels vote in a
// (distance, angle) accumulator, its local maxima above a count are taken as
// lines, and each line is traced across the image and cut into runs of
// non-zero pixels.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <vector>

#include "ril.h"

namespace ril {

struct hough_segment {
    int32_t x0, y0, x1, y1;
};

// T rows (angles) of R counts (distances). Row i stands for the angle
// (i - floor(T/2)) 2 pi / T; rows from floor(T/2) on hold the same lines
// seen half a turn later.
struct hough_accumulator {
    int32_t r = 0;
    int32_t t = 0;
    std::vector<int32_t> counts;
    std::vector<float> sines, cosines;

    int32_t at(int32_t row, int32_t bin) const
    {
        return counts[static_cast<size_t>(row) * static_cast<size_t>(r) + static_cast<size_t>(bin)];
    }
};

// Sizes the accumulator and tables its angles: false when R < 1, T < 2 or
// the counts would not fit memory's address range.
bool prepare_accumulator(int32_t r, int32_t t, hough_accumulator &acc);

// The votes of every inner pixel above 200, with mirrored cells and the
// gaps of each pixel's curve filled.
void vote_lines(const image_record &image, hough_accumulator &acc);

// The peaks of the first T/2 rows in row and bin order: a count above
// `least` that no larger count lies within `radius` rows and bins of.
struct hough_peak {
    int32_t row, bin;
};
void find_peaks(const hough_accumulator &acc, int32_t least, int32_t radius, std::vector<hough_peak> &peaks);

// Traces the line at distance rho and angle theta over the source: runs of
// non-zero pixels longer than `shortest`, a run that reaches the image's
// edge among them, are appended and drawn with 255 into `out` (of the
// source's size).
void trace_hough_line(float rho, float theta, int32_t shortest, const image_record &source, image_record &out,
                      std::vector<hough_segment> &segments);

struct hough_request {
    const char *in, *out, *tmp, *vdata, *edata;
    int32_t r, t, shortest, least, radius;
};
// The command: 0 or a result code.
int hough_lines(root_handle root, const hough_request &o);

}  // namespace ril
