// Blob segmentation of im images: 4-connected labelling of a binary image's
// foreground, flooding of a grey image by levels, and painting blobs back.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <algorithm>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "image/core/im_image.h"
#include "kernel/platform/record_allocator.h"

namespace ril {

using record_array = std::vector<int32_t, record_allocator<int32_t>>;

// Records compare with plain vectors of the same values.
inline bool operator==(const record_array &a, const std::vector<int32_t> &b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

// One record per pixel of every blob, blob after blob; starts[b] is blob b's
// first record and starts.back() the record count.
struct blob_records {
    record_array blob, x, y, z;
    std::vector<size_t> starts;
};

// Labels the 4-connected components of the pixels whose value has its top
// bit clear (an object pixel of a binary image). Blobs are numbered in the
// raster order of their first pixel; each blob's records follow its bounding
// box row by row. 0, or ERR_OUT_OF_RANGE when the labels outgrow the table.
int segment_binary(const im_image *im, blob_records &out);

// Floods an 8-bit packed image (no view) from grey 0 up to 255, pixels of
// one grey in raster order, joining each pixel to its left and upper
// neighbours already flooded. Records follow the chain of label lists, with
// z = 255 - grey. The label lists live and die inside the call.
void flood_segment(const im_image *grey, blob_records &out);

}  // namespace ril
