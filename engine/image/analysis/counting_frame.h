// Region features under an unbiased counting frame (imgfeat, flocfeat): a
// threshold given or selected from the grey histogram, a segmentation, and
// the measures of every region the frame admits. Dark regions are
// foreground: a pixel belongs to it when its grey value is at or below the
// threshold.
#pragma once

#include <stdint.h>

#include <vector>

#include "image/analysis/region_labels.h"
#include "image/analysis/region_measures.h"
#include "ril.h"

namespace ril {

// The frame: inside is xa..xb by ya..yb; the exclusion lines are x <= xa,
// and x <= xb together with y >= yb.
struct counting_frame {
    int32_t xa, ya, xb, yb;
};

// The frame of a width x height image with a margin of `margin` percent
// (clamped to 0..50) on every side.
counting_frame make_counting_frame(int32_t width, int32_t height, int32_t margin);

// Whether the frame admits a region: at least one of its pixels lies inside
// the frame and none on an exclusion line. Fills `mask` over the region's
// box in the same pass.
bool frame_admits(const image_record &image, const region_labels &labels, uint32_t region,
                  const counting_frame &frame, object_mask &mask);

// Which command selects: imgfeat knows -300 (minima segmentation) and the
// quantile of rule -200; flocfeat reads -300 as a percentage.
enum class frame_command : uint8_t { imgfeat, flocfeat };

struct threshold_choice {
    int32_t threshold;  // the level, or the code itself when the rule finds none
    double quantile;    // imgfeat after rule -200: percent of the pixels at or below the level; else 0
};

// The threshold a negative -val code selects from the grey histogram of the
// pixels off the first row and column (N still counts every pixel).
threshold_choice select_threshold(const image_record &image, int32_t code, frame_command command);

// The measures of the regions the frame admits with at least 20 pixels, in
// root-label order: segments at `threshold` (boxes kind), or with imgfeat and
// a negative threshold by minima. Prints the segmentation's progress messages.
int measure_framed_regions(const image_record &image, int32_t threshold, const counting_frame &frame,
                           frame_command command, std::vector<object_measures> &measured);

// The commands: 0 or the first error (lookups and inserts unchanged).
int image_features(root_handle root, const char *in, const char *out, int32_t value, int32_t margin);
int floc_features(root_handle root, const char *in, const char *out, int32_t value, int32_t margin);

}  // namespace ril
