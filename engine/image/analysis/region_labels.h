// Regions of a grey image, found two ways. Threshold segmentation labels the
// 4-connected components of the pixels at or below a grey level in one raster
// pass with an equivalence table; minima segmentation grows regions from local
// minima by rising floods. Beside them: the automatic threshold that yields
// the most regions of a minimum size, and the window extremum test.
//
// Pixel (x, y) is byte x of row y of the image record, whatever its kind.
// Coordinates are 32-bit, so images up to 65535 pixels a side (and wider
// records) get correct boxes.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <vector>

#include "ril.h"

namespace ril {

struct region_box {
    int32_t x_min, x_max, y_min, y_max;
};

// What a labelling keeps per root label.
enum class region_bookkeeping : uint8_t { sizes, boxes };

// One labelling: the label image, the equivalence table and the per-label
// sizes or boxes. Reused from run to run: a new run clears the tables and
// keeps their memory.
struct region_labels {
    int32_t width = 0;
    int32_t height = 0;
    // width * height labels, row by row; 0 is background.
    std::vector<uint32_t> labels;
    // Per label (index 0 is no label): 0 or negative, the label is a root and
    // minus the entry counts the labels merged into it; positive, the label's
    // root. Every merged label points directly at its root.
    std::vector<int32_t> table;
    // The sizes kind: pixels per label, meaningful for roots.
    std::vector<uint32_t> sizes;
    // The boxes kind (and minima segmentation): the box per label, meaningful for roots.
    std::vector<region_box> boxes;
    // Per root its first merged label, per merged label the next one of its
    // root: a merge visits only the absorbed root's own labels.
    std::vector<uint32_t> members;
    uint32_t count = 0;  // labels opened; labels run from 1 to count

    uint32_t root_of(uint32_t label) const
    {
        const int32_t entry = table[label];
        return entry > 0 ? static_cast<uint32_t>(entry) : label;
    }
    bool is_root(uint32_t label) const { return table[label] <= 0; }
    // The region (root label) of pixel (x, y), 0 for background.
    uint32_t region_at(int32_t x, int32_t y) const
    {
        const uint32_t label = labels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
        return label ? root_of(label) : 0;
    }
};

// Threshold segmentation of the whole image: the foreground is every pixel
// whose grey value is at or below `threshold`. 0, or ERR_NO_MEMORY for an
// image of 2^32 - 1 pixels or more (its labels would not fit 32 bits).
// Memory exhaustion throws std::bad_alloc.
int label_regions(const image_record &image, int32_t threshold, region_bookkeeping kind, region_labels &out);

// The same over the rectangle x0..x1, y0..y1 (inside the image), labels
// counted from the rectangle's own first row and column: out.width and
// out.height are the rectangle's.
int label_rectangle(const image_record &image, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t threshold,
                    region_bookkeeping kind, region_labels &out);

// The grey level t in lo..hi whose threshold segmentation of the rectangle
// has the most regions of at least `minimum_size` pixels; of equal counts the
// first. -1 when lo > hi (there is no level to try); ERR_NO_MEMORY for a
// rectangle too large to label.
int32_t count_threshold(const image_record &image, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                        uint32_t minimum_size, int32_t lo, int32_t hi);

// The window extremum test. The window of (x, y) is every other pixel within
// `radius` in both directions, clipped at the image's edges. A minimum
// (mode 0) lies below every window value (strict) or above none (not
// strict); a maximum (mode 1) likewise. marks receives one byte per pixel,
// row by row: 0 for a minimum, 255 for a maximum, else the grey value.
void mark_extrema(const image_record &image, int32_t radius, bool strict, int mode, std::vector<uint8_t> &marks);

// In raster order and in place, every pixel with an 8-neighbour whose mark
// equals `value` gets its grey value as mark (marks changed earlier count).
void thin_seeds(std::vector<uint8_t> &marks, const image_record &image, uint8_t value);

// The smallest grey level g at which the pixels of grey value <= g reach
// floor(w*h/2).
int32_t median_level(const image_record &image);

// Minima segmentation: seeds are the local minima (radius 4, not strict)
// left by thinning; from each, lowest grey value first, a flood takes the
// unlabelled pixels reachable along non-decreasing grey values, never one
// of 255 or above the median level. out holds the boxes kind, every label
// a root (label k is region k; a seed inside an earlier flood opens a region
// without pixels whose box is the seed). 0 or ERR_NO_MEMORY as label_regions.
int segment_by_minima(const image_record &image, region_labels &out);

}  // namespace ril
