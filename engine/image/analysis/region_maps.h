// Region feature distribution (uad) and its way back to the pixels (tsipix):
// regions of the pixels at or below a threshold, each with its area and one
// scaled feature.
#pragma once

#include <stdint.h>

#include <vector>

#include "image/analysis/region_labels.h"
#include "ril.h"

namespace ril {

// Area and scaled feature (uad and tsipix scaling) of every region, indexed
// by root label (other entries are 0). `feature` counts from 1 (area) to 8
// (orientation); another answers ERR_BAD_PARAMETERS as soon as a region is
// measured, and an image without regions answers 0.
struct region_values {
    std::vector<int64_t> area;
    std::vector<int64_t> value;
};
int measure_regions(const image_record &image, const region_labels &labels, int32_t feature, region_values &out);

// The regions of at least this many pixels count.
constexpr int64_t least_counted_area = 20;

// uad's distribution: element f - lo counts the counted regions of value f
// (lo and hi the least and largest value, both starting at 0, hi at most
// 2000). *lo receives lo.
int feature_distribution(const image_record &image, int32_t threshold, int32_t feature, std::vector<float> &counts,
                         int64_t *lo);

// One colour of tsipix: red, green, blue.
struct rgb {
    int32_t c[3];
};

// tsipix's hit counts: per pair (value, threshold) every pixel of a counted
// region of that value gets a hit; the image is segmented again only when
// the threshold changes. hits holds one count per pixel, row by row.
int pixel_hits(const image_record &image, const int32_t *values, const int32_t *thresholds, size_t pairs,
               int32_t feature, std::vector<uint32_t> &hits, uint32_t *largest);

// The colour of a pixel hit `count` times of at most `largest` (at least 1).
rgb hit_colour(uint32_t count, uint32_t largest, rgb most, rgb least);

// The commands: 0 or a result code.
int feature_distribution_vector(root_handle root, const char *in, const char *out, int32_t threshold,
                                int32_t feature);
struct pixel_map_options {
    const char *pairs, *dout, *in;
    int32_t feature;
    rgb most, least;
};
int pixel_map_frame(root_handle root, const pixel_map_options &o);

}  // namespace ril
