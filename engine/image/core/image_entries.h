// Image entries as the image words use them: fetching an image by name,
// making a derived image in the shape of a source, and entering a new image.
#pragma once

#include <stdint.h>

#include "ril.h"

namespace ril {

// The image record of the entry `name` (a structure of usage 600). 0 or the
// look-up's code (-104 missing, -118 another type or usage).
int fetch_image(root_handle root, const char *name, image_record **out);

// A new caller-owned image of width x height in the shape of `source`: its
// kind, bits and bytes per pixel, its own copy of the source's palette (or
// none), zeroed rows of width x bytes-per-pixel bytes and `name` as file
// name. 0 or -2.
int make_derived_image(const image_record *source, const char *name, int32_t width, int32_t height,
                       image_record **out);

// Enters an image at `name` (usage 600, freed with free_image_record). 0, or
// the code of insert_struct (-100 for a taken name) with the record freed.
int enter_image(root_handle root, const char *name, image_record *image);

// make_derived_image of the source's size, entered at `name`: the image a
// byte operation or a filter then fills. 0, -2, or enter_image's code.
int enter_derived_image(root_handle root, const image_record *source, const char *name, image_record **out);

// Answers `code` for an image a word does not take, after noting as the
// line's error detail what the image is (its kind and bytes per pixel) and
// what the word takes (`wanted`: "grey images", "images of one byte per
// pixel"), with the conversion that makes one.
int refuse_image(int code, const char *name, const image_record *image, const char *wanted);

// enter_derived_image for a word whose bytes are levels (0 to 255), not the
// source's colours: no palette (an indexed image then means grey levels)
// and 8 bits per byte, so that every level is saved and counted as it is.
int enter_level_image(root_handle root, const image_record *source, const char *name, image_record **out);

// The number of grey levels L = 2^bits per pixel that the byte operations
// count; bits outside 0..8 are taken as the nearest of them, since a byte
// holds no more than 256 levels.
int32_t grey_levels(const image_record *image);

}  // namespace ril
