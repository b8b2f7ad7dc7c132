// imfft and imvisualizefft.
#include "image/toolbox/im_fourier.h"

#include <math.h>

#include <utility>
#include <vector>

#include "image/core/im_results.h"
#include "image/core/integer_part.h"
#include "kernel/platform/memory_limit.h"

namespace ril {
namespace {

// Exchanges two pixels (real parts) of a packed picture.
void swap_pixels(im_image *im, int64_t x1, int64_t y1, int64_t x2, int64_t y2)
{
    const uint32_t a = im_get_pixel(im, x1, y1);
    im_put_pixel(im, x1, y1, im_get_pixel(im, x2, y2));
    im_put_pixel(im, x2, y2, a);
}

// Moves the zero frequency to the centre: the top-left quadrant changes
// place with the bottom-right one, the bottom-left with the top-right.
void exchange_quadrants(im_image *im)
{
    // When a side is odd, its middle column or row belongs to no quadrant and stays put: a width
    // of 5 gives w = 2, so columns 0 and 1 change place with 3 and 4 while column 2 keeps its
    // pixels.
    const int64_t width = im->width, height = im->height;
    const int64_t w = width / 2, h = height / 2;
    for (int64_t y = 0; y < h; y++)
        for (int64_t x = 0; x < w; x++)
            swap_pixels(im, x, y, x + width - w, y + height - h);
    for (int64_t y = height - h; y < height; y++)
        for (int64_t x = 0; x < w; x++)
            swap_pixels(im, x, y, x + width - w, y - (height - h));
}

}  // namespace

int64_t fft_frame_side(int64_t side)
{
    int64_t p = 2;
    while (p < side) {
        // The limit is tested right after each doubling, so p cannot run on towards overflow. A
        // side of 5 takes p through 2, 4 and 8; a side of 2^30 is still accepted.
        p *= 2;
        if (p > (int64_t{1} << 30))
            return -1;
    }
    return p;
}

im_image *im_padded_frame(const im_image *copy, int32_t placement, bool *too_large)
{
    *too_large = false;
    const int64_t fw = fft_frame_side(copy->width), fh = fft_frame_side(copy->height);
    // The sign tests must come first: two refused sides of -1 would multiply to 1 and pass as a
    // tiny request. The product is taken in doubles, so scaling it by the element size cannot
    // overflow an integer.
    if (fw < 0 || fh < 0 || !request_fits(static_cast<double>(fw) * static_cast<double>(fh), 8)) {
        *too_large = true;
        return nullptr;
    }
    im_image *frame = im_create(static_cast<int32_t>(IM_COMPLEX), 32, static_cast<int32_t>(fw),
                                static_cast<int32_t>(fh), copy->time_index, copy->colour_index, copy->layer_index);
    if (!frame)
        return nullptr;
    // The frame is at least as large as the copy, so the offsets are never negative. A copy 5 wide
    // in a frame of 8 starts at column 3 for placement 0, column 1 for placement 1 and column 0
    // for placement 2.
    int64_t tx = 0, ty = 0;
    switch (placement) {
    case 0:
        tx = fw - copy->width;
        ty = fh - copy->height;
        break;
    case 1:
        tx = (fw - copy->width) / 2;
        ty = (fh - copy->height) / 2;
        break;
    case 2:
        break;
    default:
        return frame;
    }
    im_copy_rect(copy, frame, 0, 0, tx, ty, copy->width, copy->height);
    return frame;
}

// Works in two passes, because the log scale needs the lowest and highest value before the first
// level can be computed. The values wait in a row-by-row vector of doubles between the passes.
im_image *im_fft_picture(const im_image *copy, bool magnitudes, int32_t contrast, bool log_scale, bool shift)
{
    const int64_t width = copy->width, height = copy->height;
    working_image picture(im_create(static_cast<int32_t>(IM_PACKED), 8, copy->width, copy->height,
                                    copy->time_index, copy->colour_index, copy->layer_index));
    if (!picture)
        return nullptr;
    if (width == 0 || height == 0)
        return picture.release();
    // The mathematical remainder: a contrast of 40 divides by 2^24.
    const int32_t exponent = ((32 - contrast % 32) % 32 + 32) % 32;
    // A contrast of 16 gives 2^16 and a contrast of 0 gives 1. The second remainder step above
    // keeps the exponent within 0 to 31 for negative contrasts too: -8 gives 8.
    const float divisor = ldexpf(1.0f, exponent);
    std::vector<double> values(static_cast<size_t>(width * height));
    for (int64_t y = 0; y < height; y++)
        for (int64_t x = 0; x < width; x++) {
            const float re = im_float_of(im_get_pixel(copy, x, y)) / divisor;
            const float im = im_float_of(im_get_imag(copy, x, y)) / divisor;
            // The squares are summed in double, where the square of a large float does not
            // overflow.
            values[static_cast<size_t>(y * width + x)] =
                magnitudes ? sqrt(static_cast<double>(re) * re + static_cast<double>(im) * im) : re;
        }
    // Reading the first value is allowed because empty pictures have already returned.
    double low = values[0], high = values[0];
    for (double v : values) {
        if (v < low)
            low = v;
        if (v > high)
            high = v;
    }
    // Scaled so that the maximum gives exactly 255; a flat picture (no
    // spread to scale) is all 0.
    const double span = log(high + 1.0 - low);
    for (int64_t y = 0; y < height; y++)
        for (int64_t x = 0; x < width; x++) {
            const double v = values[static_cast<size_t>(y * width + x)];
            int64_t level = 0;
            // With low 0 and high 100, a value of 9 gives 255 * log(10) / log(101), which is level
            // 127. When high equals low the span is log(1) = 0, so the division has to be skipped.
            if (!log_scale)
                level = integer_part(v);
            else if (high != low)
                level = integer_part(255.0 * log(v + 1.0 - low) / span);
            // The level goes into the top byte of the word, so just its low eight bits survive.
            // This matters without the log scale, where 300 (0x12c) ends up as 0x2c, or 44.
            im_put_pixel(picture.get(), x, y, static_cast<uint32_t>(static_cast<uint64_t>(level)) << 24);
        }
    if (shift)
        exchange_quadrants(picture.get());
    return picture.release();
}

int cmd_imfft(const module_call &call, const command_args &a)
{
    working_image copy;
    int rc = fetch_working(call.root, a.text("-src"), IM_COMPLEX, 32, copy);
    if (rc != 0)
        return rc;
    working_image transformed;
    // The copy is transformed in place when both sides already suit; otherwise it is padded. 256 x
    // 128 passes, 256 x 100 is placed in a 256 x 128 frame, and 1 x 1 in a 2 x 2 one.
    if (fft_frame_side(copy->width) == copy->width && fft_frame_side(copy->height) == copy->height) {
        transformed = std::move(copy);
    } else {
        bool too_large = false;
        transformed.reset(im_padded_frame(copy.get(), a.integer("-padding"), &too_large));
        if (!transformed)
            return ERR_NO_MEMORY;
    }
    // Any negative mode counts as -1; zero and positive modes count as 1.
    rc = im_fft(transformed.get(), a.integer("-mode") < 0 ? -1 : 1);
    if (rc != 0)
        return rc;
    return im_register(call.root, a.text("-dest"), transformed.release());
}

int cmd_imvisualizefft(const module_call &call, const command_args &a)
{
    // The source is looked up as well as fetched because the working copy is always complex: the
    // source's own type decides between magnitudes and real parts, and registration at the end
    // needs it too.
    im_image *source = nullptr;
    int rc = im_lookup(call.root, a.text("-src"), &source);
    if (rc != 0)
        return rc;
    if (!source->rows || source->height == 0)
        return ERR_BAD_PARAMETERS;
    working_image copy;
    rc = fetch_working(call.root, a.text("-src"), IM_COMPLEX, 32, copy);
    if (rc != 0)
        return rc;
    working_image picture(im_fft_picture(copy.get(), source->pixel_type == IM_COMPLEX, a.integer("-contrast"),
                                         a.integer("-scale") != 0, a.integer("-shift") != 0));
    if (!picture)
        return ERR_NO_MEMORY;
    // The picture is lent here, not released, so the local holder still owns it and disposes of it
    // on return.
    return register_like_source(call.root, source, picture.get(), a.text("-dest"));
}

}  // namespace ril
