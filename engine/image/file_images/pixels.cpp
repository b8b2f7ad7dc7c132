// Pixel access on file images.
#include "image/file_images/pixels.h"

#include <stddef.h>

#include "kernel/images/image.h"

namespace ril {
namespace {

// Reads and writes pixels as packed 32-bit values, branching on the image's kind in both
// directions. A read checks the position, then the layout, then unpacks the bytes, sending an
// index through the palette. A write goes through pixel_writer, which tests the layout and builds
// its colour map at construction, so put does not notice a palette changed later. A null row
// counts as outside, like a position past the borders.
bool inside(int64_t x, int64_t y, const image_record *image)
{
    return x >= 0 && y >= 0 && x < image->width && y < image->height && image->rows && image->rows[y];
}

// The index of an indexed pixel, most significant byte first; *beyond is set
// when it has more significant bits than 64 (so no palette holds it).
uint64_t read_index(const unsigned char *bytes, int32_t count, bool *beyond)
{
    uint64_t index = 0;
    *beyond = false;
    for (int32_t k = 0; k < count; k++) {
        // The test must come before the shift, which would drop the top byte of an index above
        // 2^56 - 1. Leading zero bytes do no harm: eight zeros and then a 5 read as 5.
        if (index > (UINT64_MAX >> 8))
            *beyond = true;
        index = index << 8 | bytes[k];
    }
    return index;
}

void write_index(unsigned char *bytes, int32_t count, uint64_t index)
{
    for (int32_t k = 0; k < count; k++) {
        // Three bytes get the shifts 16, 8 and 0. From nine bytes on the first shifts reach 64 or
        // more, undefined for a 64-bit value, so those bytes are stored as 0.
        const int64_t shift = 8 * int64_t{count - 1 - k};
        bytes[k] = static_cast<unsigned char>(shift < 64 ? index >> shift : 0);
    }
}

// The largest index `count` bytes can store.
uint64_t largest_storable_index(int32_t count)
{
    return count >= 8 ? UINT64_MAX : (uint64_t{1} << (8 * count)) - 1;
}

}  // namespace

bool pixel_layout_holds(const image_record *image)
{
    switch (image->kind) {
    case IMAGE_GREY:
    case IMAGE_INDEXED:
        return image->bytes_per_pixel >= 1;
    case IMAGE_TRUE_COLOUR:
        return image->bytes_per_pixel >= 3;
    default:
        return false;
    }
}

uint32_t get_pixel(int64_t x, int64_t y, const image_record *image)
{
    if (!inside(x, y, image))
        return outside_pixel;
    if (!pixel_layout_holds(image))
        return 0;
    const unsigned char *bytes = image->rows[y] + static_cast<size_t>(x) * static_cast<size_t>(image->bytes_per_pixel);
    switch (image->kind) {
    case IMAGE_GREY:
        return bytes[0];
    case IMAGE_INDEXED: {
        bool beyond;
        const uint64_t index = read_index(bytes, image->bytes_per_pixel, &beyond);
        return beyond ? 0 : palette_colour(image->palette, index);
    }
    default:  // true colour
        return static_cast<uint32_t>(bytes[0]) << 16 | static_cast<uint32_t>(bytes[1]) << 8 | bytes[2];
    }
}

void put_pixel(int64_t x, int64_t y, uint32_t value, const image_record *image)
{
    // Builds the colour map for a single pixel, so a loop over an indexed image should keep one
    // pixel_writer instead.
    pixel_writer(image).put(x, y, value);
}

void mirror_coordinates(int64_t &x, int64_t &y, const image_record *image)
{
    // For a width of 5, -2 becomes 2 and 5 becomes 3, so the border pixel 4 is not repeated.
    if (x < 0)
        x = -x;
    else if (x >= image->width)
        x = 2 * int64_t{image->width} - x - 2;
    if (y < 0)
        y = -y;
    else if (y >= image->height)
        y = 2 * int64_t{image->height} - y - 2;
}

colour_indexes::colour_indexes(const image_record *image)
{
    if (image->kind != IMAGE_INDEXED)
        return;
    // Without a palette the indexes are the 256 grey levels.
    const image_palette *palette = image->palette;
    // An unusable palette leaves the map empty: find then answers -1 and put changes nothing.
    if (palette && (palette->count <= 0 || !palette->red || !palette->green || !palette->blue))
        return;
    const int32_t count = palette ? palette->count : 256;
    const uint64_t largest = largest_storable_index(image->bytes_per_pixel);
    // With one byte per pixel and 300 entries the loop ends after 255, as a higher index would
    // lose its upper byte when stored.
    for (int32_t i = 0; i < count && static_cast<uint64_t>(i) <= largest; i++)
        index_of_[palette_colour(palette, static_cast<uint64_t>(i))] = i;  // a later entry replaces an earlier one
}

int64_t colour_indexes::find(uint32_t colour) const
{
    auto at = index_of_.find(colour);
    return at == index_of_.end() ? -1 : at->second;
}

pixel_writer::pixel_writer(const image_record *image)
    : image_(image), indexes_(image), writable_(pixel_layout_holds(image))
{
}

void pixel_writer::put(int64_t x, int64_t y, uint32_t value) const
{
    if (!writable_ || !inside(x, y, image_))
        return;
    unsigned char *bytes = image_->rows[y] + static_cast<size_t>(x) * static_cast<size_t>(image_->bytes_per_pixel);
    switch (image_->kind) {
    case IMAGE_GREY:
        bytes[0] = static_cast<unsigned char>(value);
        break;
    case IMAGE_INDEXED: {
        const int64_t index = indexes_.find(value);
        if (index >= 0)
            write_index(bytes, image_->bytes_per_pixel, static_cast<uint64_t>(index));
        break;
    }
    default:
        bytes[0] = static_cast<unsigned char>(value >> 16);
        bytes[1] = static_cast<unsigned char>(value >> 8);
        bytes[2] = static_cast<unsigned char>(value);
        break;
    }
}

}  // namespace ril
