// Words over many pixels or many images: the textures batch over numbered
// GIF files, the bright-pixel list of a grey image, and the mosaic of the
// images chosen by a map layer's classes.
#pragma once

#include <stdint.h>

#include "ril.h"

namespace ril {

// textures: loads "fz_sets.dat", then for "000.gif", "001.gif", ... runs the
// feature chain and collects four features per file into the data frame
// "imagedata". Nested lines answer into reply, so the reply is the last
// line's. 0 or the first negative result of a line.
int texture_batch(root_handle root, ret_buffer **reply);

// pixeldata: the data frame `out` with "x-pixel", "y-pixel" and "color" of
// every pixel of a grey image whose byte is above the decimal value of the
// threshold text. 0; the look-up's code; -502; -100.
int bright_pixel_frame(root_handle root, const char *in, const char *threshold, const char *out);

struct mosaic_request {
    const char *out;
    const char *classes;  // class data: class n holds the records neuron n won
    const char *files;    // string field: a GIF file name per record
    int32_t layer;
    int32_t width;
    int32_t height;
    int32_t border;
    bool corner;
};

// mosaic: the w x h grey image of one tile per neuron of the layer, each the
// GIF of the first record its class holds. 0; -3 for sizes out of range;
// the look-up's codes; -209 unless -f holds strings; -208 for a record
// beyond it; -1 (or -2) for a GIF that cannot be read; -100.
int make_mosaic(root_handle root, const mosaic_request &request);

// The pixel position of the p-th neuron (from 1) of a layer whose lattice
// has `side` neurons per row: its quarters are filled lower left, lower
// right, upper left, upper right.
void tile_position(int32_t side, int64_t p, int32_t width, int32_t height, int64_t *x, int64_t *y);

// Writes one tile of the mosaic from the image at position p: its pixels
// (corner) or the image sampled over the whole layer, a border of `border`
// white pixels kept on every side.
void place_tile(image_record *mosaic, const image_record *tile, int32_t layer, int32_t border, int64_t p,
                bool corner);

}  // namespace ril
