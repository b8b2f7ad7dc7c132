// Pixel access on file images (image_record): one packed 32-bit value per
// pixel whatever the image's kind, and the reflection that keeps window
// positions inside the image.
//
// Packed value: grey, the byte; indexed, the palette colour of the pixel's
// index as red << 16 | green << 8 | blue (black for an index the palette
// does not hold); true colour, its three bytes packed the same way; any
// other kind, 0. A position outside the image reads outside_pixel.
#pragma once

#include <stdint.h>

#include <unordered_map>

#include "image/core/mirrored_edges.h"
#include "ril.h"

namespace ril {

constexpr uint32_t outside_pixel = 0xFFFFFFFFu;

// Whether the record's bytes per pixel can hold a pixel of its kind (grey and
// indexed at least 1, true colour at least 3). Pixels of an image that fails
// it read 0 and are never written.
bool pixel_layout_holds(const image_record *image);

uint32_t get_pixel(int64_t x, int64_t y, const image_record *image);

// Stores a packed value: grey its low byte, true colour its three bytes,
// indexed the highest palette index of that colour (no such entry: the pixel
// stays as it was; an image without a palette takes grey colours as their
// levels). Nothing happens outside the image.
void put_pixel(int64_t x, int64_t y, uint32_t value, const image_record *image);

// One reflection at the image's borders: c < 0 becomes -c, c >= n becomes
// 2n - c - 2. Coordinates further out stay outside.
void mirror_coordinates(int64_t &x, int64_t &y, const image_record *image);

// put_pixel's colour search for indexed images, built once per image: the
// highest palette index of every colour the palette holds, among the
// indexes the image's bytes per pixel can store.
class colour_indexes {
public:
    explicit colour_indexes(const image_record *image);
    // The index for a packed colour, or -1 when the palette lacks it.
    int64_t find(uint32_t colour) const;

private:
    std::unordered_map<uint32_t, int64_t> index_of_;
};

// Writes packed values into one image as put_pixel does, with the colour
// search done once.
class pixel_writer {
public:
    explicit pixel_writer(const image_record *image);
    void put(int64_t x, int64_t y, uint32_t value) const;

private:
    const image_record *image_;
    colour_indexes indexes_;
    bool writable_;
};

}  // namespace ril
