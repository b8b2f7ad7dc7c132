// Point and neighbourhood operations on file images (usage 600): the grey
// histogram, the average and median filters, cropping, thresholds by value
// and by correlation, histogram equalisation and the image's size. Each
// fetches its input by name, makes its output and enters it; each answers 0
// or a result code. Missing input: the look-up's code; taken output: -100
// with nothing left behind; memory exhausted: -2.
//
// The byte operations (histogram, thresholds, equalisation) read the first
// `width` bytes of every row and refuse images of no bytes per pixel
// (-1632) before reading one. They count bytes into 256 bins, so a byte
// above the image's 2^bits - 1 levels (a GIF whose data outruns its colour
// table, an earlier threshold's 255) never reads past a table.
#pragma once

#include <stdint.h>

#include "ril.h"

namespace ril {

constexpr int filter_average = 0;
constexpr int filter_median = 1;

// photohisto: an int field of 2^bits items at `out` (null: the image name
// followed by "_grayhis"), item b counting the bytes of value b; bytes
// beyond the last item are left out. -1632; -1633 for an image that is
// not grey; the insertion's code.
int grey_histogram(root_handle root, const char *image, const char *out);

// filter: each pixel of a derived image at `out` is the average (per
// channel, floored) or the median (by the sum of the channels, window order
// deciding ties) of the (2r+1)^2 window around it, positions reflected once
// at the borders and then clamped into the image. The output is entered
// before it is filled. -1632; -3 for a negative radius; -540 for another
// method; -2 for a window of more than 2^31 - 1 positions.
int filter_image(root_handle root, const char *in, const char *out, int32_t radius, int method);

// crop: the rectangle from (x0, y0) of w x h pixels, clipped to the image,
// as a new image of the source's kind with a copy of its palette. -504 when
// the rectangle does not start inside the image or has no width or height.
int crop_image(root_handle root, const char *in, const char *out, int32_t x0, int32_t y0, int32_t w, int32_t h);

// threshold: v >= 0: bytes above v become 255, the others 0; v < 0: bytes
// above -v become 0, the others 255. -1632; -502 for more than one byte
// per pixel.
int threshold_image(root_handle root, const char *in, const char *out, int32_t value);

// threshold -corr: the threshold by value at correlation_level. -1632; -502.
int threshold_by_correlation(root_handle root, const char *in, const char *out);

// The level t whose two-level picture (bytes up to t against bytes above
// it) correlates best with the image: the first of the largest |r|. 0 for
// an image without pixels.
int32_t correlation_level(const image_record *image);

// histoeq: byte b becomes floor(L x (pixels below level b) / N), at most
// L - 1; a byte at or above L becomes L - 1. -1632; -502.
int equalise_histogram(root_handle root, const char *in, const char *out);

// idim: a data frame at `out` with the int fields "width" and "height" of
// one record. -209 for an entry that is not an image structure; -100.
int image_size_frame(root_handle root, const char *in, const char *out);

}  // namespace ril
