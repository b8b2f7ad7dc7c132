// The toolbox's own image, the im image: packed pixels of 1 to 32 bits,
// 32-bit floats or complex pairs, kept as a structure entry of usage
// USAGE_IM_IMAGE, with a view (offset, mirroring, complement) that every
// pixel access applies, so a command can shift, reflect or complement an
// image without copying it.
//
// Pixel values travel as 32-bit words. A packed pixel reads as its scaled
// value: the stored d-bit field in the top d bits plus half a step below it
// (depth 1 reads 0 or all ones, depth 32 the word as stored); a write keeps
// the value's top d bits, so a value read at one depth can be written at
// another. Float and complex pixels travel as the float's 32 bits.
//
// Coordinates (all four pixel functions): x' = x + x_offset, negated when
// x_mirror is set; y likewise. Reads then take |x'| and reflect once at the
// high side (x' >= w reads 2w - x' - 1); a point still outside is clamped
// into the image, and an image without pixels reads 0. Writes outside the
// image are dropped. Coordinates are mapped in 64 bits.
//
// Every result image starts with a zero view; a source's view applies while
// it is read, so the result holds the viewed pixels.
#pragma once

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <bit>

#include "image/core/integer_part.h"
#include "ril.h"

namespace ril {

constexpr uint32_t IM_BINARY = 1;   // packed, the set images of the morphology words
constexpr uint32_t IM_PACKED = 2;   // packed grey levels
constexpr uint32_t IM_FLOAT = 3;    // one 32-bit float per pixel
constexpr uint32_t IM_COMPLEX = 4;  // a float real plane and a float imaginary plane

struct im_image {
    uint32_t pixel_type;     // IM_*
    int32_t depth;           // bits per packed pixel; 32 for float and complex
    int32_t width;
    int32_t height;
    int32_t time_index;
    int32_t colour_index;
    int32_t layer_index;
    unsigned char **rows;       // owned: height owned rows (the real plane); null for other types
    unsigned char **imag_rows;  // owned: the imaginary plane of IM_COMPLEX, else null
    int32_t x_offset;        // view: added to every x
    int32_t x_mirror;        // view: non-zero negates every x
    int32_t y_offset;
    int32_t y_mirror;
    int32_t complement;      // view: non-zero complements packed values on read and write
    size_t row_bytes;        // bytes of each row: width * depth / 8 + 4 packed, width * 4 float
};

// Whether a packed image may have this depth (1, 2, 4, 8, 16, 32).
bool im_packed_depth(int32_t depth);

// Whether the image has no view: its pixel functions may take the fast path.
inline bool im_plain_view(const im_image *im)
{
    return (im->x_offset | im->x_mirror | im->y_offset | im->y_mirror) == 0;
}

// ---- Rows -------------------------------------------------------------------

// The stored field of pixel x of a packed row, and its store. Depths 1, 2 and
// 4 live in little-endian 32-bit words at bit (x mod (32/d)) * d.
inline uint32_t im_load_word(const unsigned char *p)
{
    uint32_t w;
    memcpy(&w, p, 4);
    if constexpr (std::endian::native == std::endian::big)
        w = (w >> 24) | ((w >> 8) & 0xff00u) | ((w << 8) & 0xff0000u) | (w << 24);
    return w;
}

inline void im_store_word(unsigned char *p, uint32_t w)
{
    if constexpr (std::endian::native == std::endian::big)
        w = (w >> 24) | ((w >> 8) & 0xff00u) | ((w << 8) & 0xff0000u) | (w << 24);
    memcpy(p, &w, 4);
}

// Pixel i of a row packed at Depth = 1, 2 or 4 bits. The depth is a
// constant here, so the word and the bit come from shifts, not divisions.
template <int Depth>
inline uint32_t im_read_field(const unsigned char *row, size_t i)
{
    constexpr size_t per_word = 32 / Depth;
    constexpr uint32_t mask = (1u << Depth) - 1u;
    const uint32_t field = (im_load_word(row + 4 * (i / per_word)) >> ((i % per_word) * Depth)) & mask;
    return field << (32 - Depth) | 1u << (31 - Depth);
}

template <int Depth>
inline void im_write_field(unsigned char *row, size_t i, uint32_t value)
{
    constexpr size_t per_word = 32 / Depth;
    const unsigned shift = static_cast<unsigned>(i % per_word) * Depth;
    const uint32_t mask = ((1u << Depth) - 1u) << shift;
    unsigned char *p = row + 4 * (i / per_word);
    const uint32_t field = (value >> (32 - Depth)) << shift;
    im_store_word(p, (im_load_word(p) & ~mask) | (field & mask));
}

// The scaled value of stored pixel x (0 for a depth that packs no pixel).
inline uint32_t im_read_packed(const unsigned char *row, int32_t depth, int64_t x)
{
    const size_t i = static_cast<size_t>(x);
    switch (depth) {
    case 8:
        return static_cast<uint32_t>(row[i]) << 24 | 0x800000u;
    case 32:
        return im_load_word(row + 4 * i);
    case 16: {
        uint16_t u;
        memcpy(&u, row + 2 * i, 2);
        if constexpr (std::endian::native == std::endian::big)
            u = static_cast<uint16_t>(u >> 8 | u << 8);
        return (static_cast<uint32_t>(u) << 16) + 0x8000u;
    }
    case 1:
        return (im_load_word(row + 4 * (i / 32)) >> (i % 32)) & 1u ? 0xFFFFFFFFu : 0u;
    case 2:
        return im_read_field<2>(row, i);
    case 4:
        return im_read_field<4>(row, i);
    default:
        return 0;
    }
}

// Stores the top `depth` bits of value as stored pixel x (nothing for a
// depth that packs no pixel).
inline void im_write_packed(unsigned char *row, int32_t depth, int64_t x, uint32_t value)
{
    const size_t i = static_cast<size_t>(x);
    switch (depth) {
    case 8:
        row[i] = static_cast<unsigned char>(value >> 24);
        return;
    case 32:
        im_store_word(row + 4 * i, value);
        return;
    case 16: {
        uint16_t u = static_cast<uint16_t>(value >> 16);
        if constexpr (std::endian::native == std::endian::big)
            u = static_cast<uint16_t>(u >> 8 | u << 8);
        memcpy(row + 2 * i, &u, 2);
        return;
    }
    case 1:
        im_write_field<1>(row, i, value);
        return;
    case 2:
        im_write_field<2>(row, i, value);
        return;
    case 4:
        im_write_field<4>(row, i, value);
        return;
    default:
        return;
    }
}

// ---- Pixel access -------------------------------------------------------------

// The stored position a read of (x, y) reaches (see the top of this file);
// false for an image without pixels.
bool im_read_position(const im_image *im, int64_t x, int64_t y, int64_t *sx, int64_t *sy);
// The stored position a write of (x, y) reaches; false when it is dropped.
bool im_write_position(const im_image *im, int64_t x, int64_t y, int64_t *sx, int64_t *sy);

// Whether (x, y) is a stored pixel. Compared as signed numbers, so the
// compiler sees the row offsets it guards stay below 2^31 pixels.
inline bool im_stored_pixel(const im_image *im, int64_t x, int64_t y)
{
    return x >= 0 && y >= 0 && x < im->width && y < im->height;
}

uint32_t im_get_pixel_viewed(const im_image *im, int64_t x, int64_t y);
void im_put_pixel_viewed(im_image *im, int64_t x, int64_t y, uint32_t value);

// The real part of a pixel: a scaled value (packed) or the float's bits.
inline uint32_t im_get_pixel(const im_image *im, int64_t x, int64_t y)
{
    if (im_plain_view(im) && im->rows && im_stored_pixel(im, x, y)) {
        const unsigned char *row = im->rows[y];
        if (im->pixel_type == IM_PACKED || im->pixel_type == IM_BINARY) {
            const uint32_t v = im_read_packed(row, im->depth, x);
            return im->complement ? ~v : v;
        }
        if (im->pixel_type == IM_FLOAT || im->pixel_type == IM_COMPLEX)
            return im_load_word(row + 4 * static_cast<size_t>(x));
        return 0;
    }
    return im_get_pixel_viewed(im, x, y);
}

// Writes the real part of a pixel.
inline void im_put_pixel(im_image *im, int64_t x, int64_t y, uint32_t value)
{
    if (im_plain_view(im) && im->rows && im_stored_pixel(im, x, y)) {
        unsigned char *row = im->rows[y];
        if (im->pixel_type == IM_PACKED || im->pixel_type == IM_BINARY)
            im_write_packed(row, im->depth, x, im->complement ? ~value : value);
        else if (im->pixel_type == IM_FLOAT || im->pixel_type == IM_COMPLEX)
            im_store_word(row + 4 * static_cast<size_t>(x), value);
        return;
    }
    im_put_pixel_viewed(im, x, y, value);
}

// The imaginary part's float bits: the imaginary plane of IM_COMPLEX, 0.0 else.
uint32_t im_get_imag(const im_image *im, int64_t x, int64_t y);
// Writes the imaginary part of an IM_COMPLEX pixel; other types ignore it.
void im_put_imag(im_image *im, int64_t x, int64_t y, uint32_t value);

// Float bits and back.
inline float im_float_of(uint32_t bits) { return std::bit_cast<float>(bits); }
inline uint32_t im_bits_of(float value) { return std::bit_cast<uint32_t>(value); }

// The word a type-2, depth-32 copy (im_convert) would hold for pixel (x, y):
// the scaled value of a packed image, the low 32 bits of a float's integer
// part. Whole-image counts read it in place instead of making the copy.
inline uint32_t im_scaled_value(const im_image *im, int64_t x, int64_t y)
{
    const uint32_t v = im_get_pixel(im, x, y);
    if (im->pixel_type != IM_FLOAT && im->pixel_type != IM_COMPLEX)
        return v;
    return static_cast<uint32_t>(static_cast<uint64_t>(integer_part(static_cast<double>(im_float_of(v)))));
}

// ---- Construction and services -------------------------------------------------

// A new image with zeroed planes and a zero view, or null when the type,
// depth, width or height is negative or memory cannot be had. Types 1 and 2
// get packed rows, 3 float rows, 4 float and imaginary rows, any other type
// no rows. Float and complex images get depth 32; a packed depth is stored
// as given.
im_image *im_create(int32_t pixel_type, int32_t depth, int32_t width, int32_t height, int32_t time_index,
                    int32_t colour_index, int32_t layer_index);

// Frees every row, both row arrays and the record (null allowed). 0.
int im_free(im_image *im);
// The delete function of im-image entries.
int free_im_image(void *record);

// Enters the image at `name` (usage USAGE_IM_IMAGE, freed with
// free_im_image). 0, and the name space owns it; else insert_struct's code
// (-100 for a taken name) and the image is freed.
int im_register(root_handle root, const char *name, im_image *im);

// The im image at `name`: 0, -104 (no entry), -118 (not an im image).
int im_lookup(root_handle root, const char *name, im_image **out);

// im_convert of the image at `name`; the caller frees the copy with im_free.
// The lookup's code, or im_convert's.
int im_fetch(root_handle root, const char *name, uint32_t pixel_type, int32_t depth, im_image **out);

// A new image of the given type and depth holding every pixel of `source`
// read through its view, with its size and indexes. Packed to packed keeps
// the scaled value; packed to float stores it as the nearest float; float to
// packed writes the low 32 bits of the float's integer part; float to float
// copies the real and then the imaginary part. 0; -3 for a type outside 1..4
// (either image); -2 when the new image cannot be made.
int im_convert(const im_image *source, uint32_t pixel_type, int32_t depth, im_image **out);

// Copies h rows of w pixels, real then imaginary part, from (sx + j, sy + i)
// of source to (tx + j, ty + i) of target through the four pixel functions.
void im_copy_rect(const im_image *source, im_image *target, int64_t sx, int64_t sy, int64_t tx, int64_t ty,
                  int64_t w, int64_t h);

// The two-dimensional Fourier transform of a complex image in place:
// direction -1 when negative, else 1. -3, with nothing changed, when the
// image is not complex or a side is not a power of two of at least 2 (the
// transform reads that many values); else fft_2d's code.
int im_fft(im_image *im, int direction);

// base raised to a non-negative exponent by repeated 32-bit multiplication
// (exponent 0 gives 1).
int32_t int_power(int32_t base, int32_t exponent);

}  // namespace ril
