// Texture of the grey surface: the edge frequency at a distance (edgefr)
// and the thinned top and bottom points (findtb).
#pragma once

#include <stdint.h>

#include <vector>

#include "ril.h"

namespace ril {

// The mean over d <= x < w - d, d <= y < h - d of the four absolute
// differences to the neighbours at distance d, summed exactly.
// ERR_BAD_PARAMETERS for a negative d or a window of no pixels.
int edge_frequency(const image_record &image, int32_t d, float *out);

// The window test of the region segmentation on a 16-bit plane: mode 1
// writes 255 at every maximum, mode 0 writes 0 at every minimum; other
// entries stay as they are. The test reads the image, not the plane.
void mark_extrema16(const image_record &image, int32_t radius, bool strict, int mode, std::vector<int16_t> &plane);

// In raster order and in place: an entry equal to `marker` with an
// 8-neighbour equal to `marker` gets the pixel's grey value back.
void thin_markers(const image_record &image, std::vector<int16_t> &plane, int16_t marker);

// findtb's kinds of points; neither or both flags give both.
struct extreme_kinds {
    bool top;
    bool bottom;
};

// The point records (x, y, 255 or 0) of findtb, in raster order.
struct extreme_points {
    std::vector<int32_t> x, y, grey;
};
void find_extreme_points(const image_record &image, int32_t radius, bool strict, extreme_kinds kinds,
                         extreme_points &out);

// The commands: 0 or a result code.
int edge_frequency_vector(root_handle root, const char *in, const char *fout, int32_t d);
int extreme_point_frame(root_handle root, const char *in, const char *dout, int32_t radius, bool strict,
                        extreme_kinds kinds);

}  // namespace ril
