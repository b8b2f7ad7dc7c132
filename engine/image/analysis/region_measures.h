// The shape and grey-level measures of one region, taken on its object mask,
// and the five moments that summarise a distribution of values. Shared by
// the region feature commands and the graph commands.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <vector>

#include "image/analysis/region_labels.h"
#include "ril.h"

namespace ril {

// A region's bounding box as rows of signed entries: the pixel's grey value
// (0 to 255) where the pixel belongs to the region, -1 elsewhere. Cell (i, j)
// is column i of row j. Reused from region to region: filling it keeps the
// memory of the largest box so far.
struct object_mask {
    std::vector<int16_t> cells;
    int32_t width = 0;
    int32_t height = 0;

    int16_t at(int32_t i, int32_t j) const
    {
        return cells[static_cast<size_t>(j) * static_cast<size_t>(width) + static_cast<size_t>(i)];
    }
};

// Fills the mask of `region` (a root label of `labels`) over its box: a box
// pixel belongs to the region when it is labelled and its label's root is
// the region.
void fill_object_mask(const image_record &image, const region_labels &labels, uint32_t region,
                      const region_box &box, object_mask &mask);

// The measures. Counts and the volume are integers; the others are summed
// in double and rounded to floats. Roundness and the ratios divide by the area: they are
// meant for masks with at least one region pixel.
int64_t object_area(const object_mask &mask);    // A: region pixels
int64_t rim_count(const object_mask &mask);      // P: region pixels that are not interior
int64_t object_volume(const object_mask &mask);  // V: sum of (g - gmin + 1)
float roundness(const object_mask &mask, int64_t rim);    // R = P^2 / (4 pi A)
float radius_ratio(const object_mask &mask, int64_t *rim);  // Q = dmax / dmin over the rim; P too
float central_moment(const object_mask &mask, int p, int q);  // mu(p, q)
float eccentricity(const object_mask &mask);  // E = ((mu20 - mu02)^2 + 4 mu11) / A
float orientation(const object_mask &mask);   // O: the principal-axis angle in degrees, negated
float steepness(const object_mask &mask);     // S: half the mean slope angle towards the top, in degrees

// All eight, in feature order.
struct object_measures {
    int64_t area;
    int64_t rim;
    int64_t volume;
    float roundness;
    float radius_ratio;
    float eccentricity;
    float steepness;
    float orientation;
};
object_measures measure_object(const object_mask &mask);

constexpr int feature_count = 8;
// "are", "per", "vol", "rou", "rad", "ecc", "ste", "ori".
extern const char *const feature_names[feature_count];
constexpr int moment_count = 5;
// "mea", "var", "ske", "kur", "ent".
extern const char *const moment_names[moment_count];

// How a command stores the features: trunc(scale * measure + offset), each
// truncated by integer_part (flocfeat keeps the plain measures).
enum class feature_scaling : uint8_t { imgfeat, uad, tsipix };
void scaled_features(const object_measures &m, feature_scaling scaling, int64_t out[feature_count]);
// The plain measures as floats, in feature order.
void plain_features(const object_measures &m, float out[feature_count]);

// ---- Histogram moments ---------------------------------------------------

// One non-empty bin of a normalised histogram: its value and its share of
// the whole (the shares sum to 1). A histogram held as its non-empty bins in
// increasing order gives the same moments as the dense one: an empty bin
// adds exactly 0, and the entropy skips it.
struct histogram_bin {
    double value;
    double share;
};

double hist_mean(const histogram_bin *bins, size_t count);
double hist_central_moment(const histogram_bin *bins, size_t count, int k);
double hist_variance(const histogram_bin *bins, size_t count);
// Central moment 3 over variance^1.5; with a variance of 0, what the division gives (NaN).
double hist_skewness(const histogram_bin *bins, size_t count);
// Central moment 4 over variance^2, less 3; NaN for a variance of 0.
double hist_kurtosis(const histogram_bin *bins, size_t count);
// Minus the sum of share * ln(share) over the bins.
double hist_entropy(const histogram_bin *bins, size_t count);

// The five in moment order.
void hist_moments(const histogram_bin *bins, size_t count, double out[moment_count]);

// The non-empty bins of a dense normalised histogram whose bin b holds the value lo + b.
std::vector<histogram_bin> histogram_bins(const float *shares, size_t count, int64_t lo);

}  // namespace ril
