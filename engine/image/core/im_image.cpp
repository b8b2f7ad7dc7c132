// The im image: construction, the viewed pixel paths, conversion, rectangle
// copy and the Fourier transform in place.
#include "image/core/im_image.h"

#include <stdlib.h>

#include <vector>

#include "image/core/fourier.h"
#include "image/core/integer_part.h"
#include "kernel/namespace/frames.h"
#include "kernel/namespace/namespace.h"
#include "kernel/platform/memory_limit.h"

namespace ril {
namespace {

// The known types are the contiguous range IM_BINARY (1) to IM_COMPLEX (4), so is_known_type is a
// plain range test; 0 and anything above 4 fall outside it and get no rows.
bool is_packed(uint32_t type) { return type == IM_BINARY || type == IM_PACKED; }
bool is_float(uint32_t type) { return type == IM_FLOAT || type == IM_COMPLEX; }
bool is_known_type(uint32_t type) { return type >= IM_BINARY && type <= IM_COMPLEX; }

// Rows of one plane, each its own zeroed block; null when memory runs out.
unsigned char **new_plane(int32_t height, size_t row_bytes)
{
    // A height of 0 still gets one slot, so a null result from here means only that memory ran
    // out.
    unsigned char **rows = static_cast<unsigned char **>(calloc(height > 0 ? static_cast<size_t>(height) : 1,
                                                                sizeof(unsigned char *)));
    if (!rows)
        return nullptr;
    for (int32_t y = 0; y < height; y++) {
        // calloc(0) may answer null: every row gets at least one word.
        rows[y] = static_cast<unsigned char *>(calloc(row_bytes > 0 ? row_bytes : 4, 1));
        if (!rows[y]) {
            // Row y itself is null, so only the rows before it are released. The caller therefore
            // gets either a complete plane or null, which im_create relies on when it hands a
            // half-built image to im_free.
            for (int32_t k = 0; k < y; k++)
                free(rows[k]);
            free(rows);
            return nullptr;
        }
    }
    return rows;
}

// The height must be the one the plane was made with. A null plane is accepted because only
// complex images have an imaginary one.
void free_plane(unsigned char **rows, int32_t height)
{
    if (!rows)
        return;
    for (int32_t y = 0; y < height; y++)
        free(rows[y]);
    free(rows);
}

// One coordinate of a read: offset, mirror, |c|, one reflection at the high
// side, then a clamp for points still outside. n > 0.
int64_t read_coordinate(int64_t c, int32_t offset, int32_t mirror, int32_t n)
{
    // With n = 8 and no view, -3 reads 3, 8 reads 7, 10 reads 2 * 8 - 10 - 1 = 5, and 20 gives -5,
    // which is clamped to 0. The two sides differ: the high side repeats the edge pixel, while -1
    // reads pixel 1.
    c += offset;
    if (mirror)
        c = -c;
    if (c < 0)
        c = -c;
    if (c >= n)
        c = 2 * static_cast<int64_t>(n) - c - 1;
    return c < 0 ? 0 : c;
}

}  // namespace

// Each of these depths divides 32, so no pixel straddles a word. im_create does not apply this
// test: a packed image of depth 3 gets rows, but its pixels read 0 and writes to them store
// nothing.
bool im_packed_depth(int32_t depth)
{
    return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16 || depth == 32;
}

// ---- Pixel access ----------------------------------------------------------------

bool im_read_position(const im_image *im, int64_t x, int64_t y, int64_t *sx, int64_t *sy)
{
    // read_coordinate needs n > 0; with a side of 0 its clamp would answer position 0, which does
    // not exist.
    if (im->width <= 0 || im->height <= 0)
        return false;
    *sx = read_coordinate(x, im->x_offset, im->x_mirror, im->width);
    *sy = read_coordinate(y, im->y_offset, im->y_mirror, im->height);
    return true;
}

// Unlike a read, a write is never reflected. With width 8, x_mirror set and no offset, x = 3 maps
// to -3: a read reaches pixel 3, but a write is dropped. An x_offset of -7 makes the mirror cover
// the image, sending 0 to 7 and 7 to 0.
bool im_write_position(const im_image *im, int64_t x, int64_t y, int64_t *sx, int64_t *sy)
{
    x += im->x_offset;
    if (im->x_mirror)
        x = -x;
    y += im->y_offset;
    if (im->y_mirror)
        y = -y;
    if (x < 0 || y < 0 || x >= im->width || y >= im->height)
        return false;
    *sx = x;
    *sy = y;
    return true;
}

// The slow path behind im_get_pixel, taken for a view, a point outside the image or an image
// without rows.
uint32_t im_get_pixel_viewed(const im_image *im, int64_t x, int64_t y)
{
    int64_t sx = 0, sy = 0;
    if (!im->rows || !im_read_position(im, x, y, &sx, &sy))
        return 0;
    const unsigned char *row = im->rows[sy];
    if (is_packed(im->pixel_type)) {
        // Complementing the whole scaled word also complements the stored field: at depth 8 a
        // stored 0x12 reads 0x12800000, or 0xED7FFFFF complemented. Writing that back through the
        // same view stores 0x12 again.
        const uint32_t v = im_read_packed(row, im->depth, sx);
        return im->complement ? ~v : v;
    }
    if (is_float(im->pixel_type))
        return im_load_word(row + 4 * static_cast<size_t>(sx));
    return 0;
}

void im_put_pixel_viewed(im_image *im, int64_t x, int64_t y, uint32_t value)
{
    int64_t sx = 0, sy = 0;
    if (!im->rows || !im_write_position(im, x, y, &sx, &sy))
        return;
    unsigned char *row = im->rows[sy];
    if (is_packed(im->pixel_type))
        im_write_packed(row, im->depth, sx, im->complement ? ~value : value);
    else if (is_float(im->pixel_type))
        im_store_word(row + 4 * static_cast<size_t>(sx), value);
}

// The answer 0 is also the bit pattern of 0.0f, so an image without an imaginary part reads as
// purely real. The complement never applies here.
uint32_t im_get_imag(const im_image *im, int64_t x, int64_t y)
{
    int64_t sx = 0, sy = 0;
    if (im->pixel_type != IM_COMPLEX || !im->imag_rows || !im_read_position(im, x, y, &sx, &sy))
        return 0;
    return im_load_word(im->imag_rows[sy] + 4 * static_cast<size_t>(sx));
}

void im_put_imag(im_image *im, int64_t x, int64_t y, uint32_t value)
{
    int64_t sx = 0, sy = 0;
    if (im->pixel_type != IM_COMPLEX || !im->imag_rows || !im_write_position(im, x, y, &sx, &sy))
        return;
    im_store_word(im->imag_rows[sy] + 4 * static_cast<size_t>(sx), value);
}

// ---- Construction ---------------------------------------------------------------

im_image *im_create(int32_t pixel_type, int32_t depth, int32_t width, int32_t height, int32_t time_index,
                    int32_t colour_index, int32_t layer_index)
{
    if (pixel_type < 0 || depth < 0 || width < 0 || height < 0)
        return nullptr;
    const uint32_t type = static_cast<uint32_t>(pixel_type);
    if (is_float(type))
        depth = 32;
    // In size_t: a large side times a large depth must not wrap into a small row.
    size_t row_bytes = 0;
    // The division rounds down, and the 4 extra bytes make room for the last partial word, since
    // depths 1, 2 and 4 are loaded and stored as whole words. At width 33 and depth 1 this gives 4
    // + 4 = 8 bytes, and pixel 32 lies in bytes 4 to 7.
    if (is_packed(type))
        row_bytes = static_cast<size_t>(width) * static_cast<size_t>(depth) / 8 + 4;
    else if (is_float(type))
        row_bytes = static_cast<size_t>(width) * 4;
    // The counts are doubles, so twice a large height cannot overflow. Each row is charged for its
    // bytes and its pointer.
    const double planes = type == IM_COMPLEX ? 2.0 : 1.0;
    if (is_known_type(type) && !request_fits(planes * height, static_cast<double>(row_bytes) + sizeof(void *)))
        return nullptr;

    im_image *im = static_cast<im_image *>(calloc(1, sizeof(im_image)));
    if (!im)
        return nullptr;
    im->pixel_type = type;
    im->depth = depth;
    im->width = width;
    im->height = height;
    im->time_index = time_index;
    im->colour_index = colour_index;
    im->layer_index = layer_index;
    im->row_bytes = row_bytes;
    if (!is_known_type(type))
        return im;
    im->rows = new_plane(height, row_bytes);
    if (im->rows && type == IM_COMPLEX)
        im->imag_rows = new_plane(height, row_bytes);
    if (!im->rows || (type == IM_COMPLEX && !im->imag_rows)) {
        // The height is already set and a plane that failed is null, so im_free releases exactly
        // what was made.
        im_free(im);
        return nullptr;
    }
    return im;
}

int im_free(im_image *im)
{
    if (!im)
        return 0;
    free_plane(im->rows, im->height);
    free_plane(im->imag_rows, im->height);
    free(im);
    return 0;
}

int free_im_image(void *record)
{
    return im_free(static_cast<im_image *>(record));
}

// The caller gives up im whatever the outcome, and must not use or free it after a non-zero code.
int im_register(root_handle root, const char *name, im_image *im)
{
    const int rc = insert_struct(root, name, USAGE_IM_IMAGE, im, free_im_image);
    if (rc != 0)
        im_free(im);
    return rc;
}

// The result is borrowed: the entry still owns the record, so it must not go to im_free. im_fetch
// gives a copy the caller owns.
int im_lookup(root_handle root, const char *name, im_image **out)
{
    *out = nullptr;
    int usage = USAGE_IM_IMAGE;
    void *record = nullptr;
    const int rc = get_struct_data(root, name, &usage, &record);
    if (rc != 0)
        return rc;
    *out = static_cast<im_image *>(record);
    return 0;
}

int im_fetch(root_handle root, const char *name, uint32_t pixel_type, int32_t depth, im_image **out)
{
    *out = nullptr;
    im_image *source = nullptr;
    const int rc = im_lookup(root, name, &source);
    if (rc != 0)
        return rc;
    return im_convert(source, pixel_type, depth, out);
}

// ---- Conversion and copies --------------------------------------------------------

int im_convert(const im_image *source, uint32_t pixel_type, int32_t depth, im_image **out)
{
    *out = nullptr;
    if (!is_known_type(source->pixel_type) || !is_known_type(pixel_type))
        return ERR_BAD_PARAMETERS;
    im_image *target = im_create(static_cast<int32_t>(pixel_type), depth, source->width, source->height,
                                 source->time_index, source->colour_index, source->layer_index);
    if (!target)
        return ERR_NO_MEMORY;
    const int64_t w = source->width, h = source->height;
    const bool from_packed = is_packed(source->pixel_type);
    const bool to_packed = is_packed(pixel_type);
    for (int64_t y = 0; y < h; y++) {
        for (int64_t x = 0; x < w; x++) {
            const uint32_t v = im_get_pixel(source, x, y);
            if (from_packed && to_packed) {
                // A stored 8-bit 0x12 travels as 0x12800000, so depth 4 keeps 0x1 and depth 16
                // keeps 0x1280.
                im_put_pixel(target, x, y, v);
            } else if (from_packed) {
                // The word is converted as an unsigned number, so a set binary pixel becomes about
                // 4.29e9, not -1.
                im_put_pixel(target, x, y, im_bits_of(static_cast<float>(v)));
            } else if (to_packed) {
                // Here v holds float bits, so the pixel is read again as an integer. 5.7 gives the
                // word 5, which depth 32 keeps whole, while depth 8 keeps only its top byte, 0.
                im_put_pixel(target, x, y, im_scaled_value(source, x, y));
            } else {
                im_put_pixel(target, x, y, v);
                // For a float source this writes 0.0 into a complex target; a float target ignores
                // it.
                im_put_imag(target, x, y, im_get_imag(source, x, y));
            }
        }
    }
    *out = target;
    return 0;
}

// Words are copied without conversion, unlike im_convert: a packed value written to a float image
// becomes that float's bits. Pixels go one by one in ascending order with no buffer, so within one
// image an overlapping copy can read pixels it has already written.
void im_copy_rect(const im_image *source, im_image *target, int64_t sx, int64_t sy, int64_t tx, int64_t ty,
                  int64_t w, int64_t h)
{
    const bool imaginary = source->pixel_type == IM_COMPLEX || target->pixel_type == IM_COMPLEX;
    for (int64_t i = 0; i < h; i++) {
        for (int64_t j = 0; j < w; j++) {
            im_put_pixel(target, tx + j, ty + i, im_get_pixel(source, sx + j, sy + i));
            // Both sides hold no imaginary part otherwise: skipping it changes nothing.
            if (imaginary)
                im_put_imag(target, tx + j, ty + i, im_get_imag(source, sx + j, sy + i));
        }
    }
}

int im_fft(im_image *im, int direction)
{
    // fft_2d rounds the sides up to powers of two: a width of 6 would make it use 8 floats of a
    // row that holds 6. Testing for at least 2 first also keeps negative sides from the unsigned
    // casts.
    if (im->pixel_type != IM_COMPLEX || !im->rows || !im->imag_rows || im->width < 2 || im->height < 2 ||
        !is_power_of_two(static_cast<uint32_t>(im->width)) || !is_power_of_two(static_cast<uint32_t>(im->height)))
        return ERR_BAD_PARAMETERS;
    // Only row pointers are gathered here; the floats stay in the image's planes, so the transform
    // changes them in place. It works on stored pixels, without the view.
    std::vector<float *> real(static_cast<size_t>(im->height)), imag(static_cast<size_t>(im->height));
    for (int32_t y = 0; y < im->height; y++) {
        real[static_cast<size_t>(y)] = reinterpret_cast<float *>(im->rows[y]);
        imag[static_cast<size_t>(y)] = reinterpret_cast<float *>(im->imag_rows[y]);
    }
    // fft_2d does nothing for directions other than 1 and -1, so each value is reduced to one of
    // them; 0 runs forward.
    return fft_2d(real.data(), imag.data(), direction < 0 ? -1 : 1, im->width, im->height);
}

int32_t int_power(int32_t base, int32_t exponent)
{
    // Unsigned multiplication wraps modulo 2^32, where signed overflow would be undefined: base 2
    // gives -2147483648 for exponent 31 and 0 for exponent 32. A negative exponent skips the loop
    // and gives 1.
    uint32_t result = 1;
    for (int32_t k = 0; k < exponent; k++)
        result *= static_cast<uint32_t>(base);
    return static_cast<int32_t>(result);
}

}  // namespace ril
