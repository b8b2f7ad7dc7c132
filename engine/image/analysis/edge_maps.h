// Edge maps of grey images: the negative, the zero crossings of a Laplacian
// and the top share of a gradient magnitude. Each command registers its
// output image right after making it and fills it afterwards.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <vector>

#include "ril.h"

namespace ril {

// One signed value per pixel, row by row; 0 where nothing is computed.
struct edge_plane {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<int16_t> values;

    int16_t at(int32_t x, int32_t y) const
    {
        return values[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    }
};

// The Laplacian of mask 1 (4-neighbour), 2 (8-neighbour) or 3 (1 -2 1 /
// -2 4 -2 / 1 -2 1) over the inner pixels. False for another mask.
bool laplacian_plane(const image_record &image, int32_t mask, edge_plane &plane);

// 255 at (x, y) of `out`, 0 <= x <= w - 2, 0 <= y <= h - 2, where the
// Laplacian changes sign towards the right, lower or lower-right neighbour.
void mark_zero_crossings(const edge_plane &laplacian, image_record &out);

// The gradient magnitude trunc(sqrt(gx^2 + gy^2)) by the operator letter:
// 'r' (Roberts, over 0..w-2 x 0..h-2), 'p' (Prewitt), 's' (Sobel) or 'i'
// (isotropic) over the inner pixels. False for another letter.
bool gradient_plane(const image_record &image, char letter, edge_plane &plane);

// The threshold t that leaves the top `percent` of the inner pixels' values
// above it: counts of a 1000-bin histogram summed from 999 down until they
// reach the share, or t = 0. *largest gets the inner pixels' largest value
// (0 at least). The plane must be at least 3 x 3.
int32_t gradient_threshold(const edge_plane &gradient, int32_t percent, int32_t *largest);

// The commands: 0 or a result code.
int negative_image(root_handle root, const char *in, const char *out);
int laplacian_edges(root_handle root, const char *in, const char *out, int32_t mask);
int gradient_edges(root_handle root, const char *in, const char *out, const char *tmp, const char *mask,
                   int32_t percent);

}  // namespace ril
