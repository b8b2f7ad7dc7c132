// imfindthreshold and imthreshold.
#include "image/core/im_thresholds.h"

#include "image/core/im_results.h"
#include "kernel/namespace/frames.h"
#include "kernel/numbers/numbers.h"

namespace ril {

// Picks a threshold from an image's levels and applies one to make a binary image. find_threshold
// enters its one-item field first, then fills it from -p, from a constant, or from a histogram got
// through the reader it is handed, so that other kinds of source can share its steps. The two
// image loops each have a direct byte path for plain 8-bit images and a path through
// im_scaled_value for the others, and both paths must agree.
int64_t im_level_histogram(const im_image *im, int64_t h[threshold_levels])
{
    for (int j = 0; j < threshold_levels; j++)
        h[j] = 0;
    // The bytes of a plain 8-bit image are its levels.
    const bool bytes =
        im_plain_view(im) && im->rows && im->pixel_type == IM_PACKED && im->depth == 8 && !im->complement;
    for (int64_t y = 0; y < im->height; y++) {
        if (bytes) {
            const unsigned char *row = im->rows[y];
            for (int64_t x = 0; x < im->width; x++)
                h[row[x]]++;
            continue;
        }
        // The top 8 bits pick the bin, so a scaled value of 0x80800000 counts as level 128.
        for (int64_t x = 0; x < im->width; x++)
            h[im_scaled_value(im, x, y) >> 24]++;
    }
    // Widened before multiplying, so a large image does not overflow 32 bits; each pixel was
    // counted once, so this is also the sum of the bins.
    return static_cast<int64_t>(im->width) * im->height;
}

im_image *im_threshold_image(const im_image *source, int32_t value)
{
    // Moves the 24-bit value to the 32-bit scale of the scaled pixels. With 0x7fffff, t is
    // 0x7fffff00: level 127 becomes 0x7f800000 and falls below it, level 128 becomes 0x80800000
    // and is background.
    const uint32_t t = (static_cast<uint32_t>(value) & 0xffffffu) << 8;
    im_image *result = im_create(static_cast<int32_t>(IM_BINARY), 1, source->width, source->height,
                                 source->time_index, source->colour_index, source->layer_index);
    if (!result)
        return nullptr;
    // The result is fresh (zero view): whole words of 32 pixels go in at
    // once, a set bit for background. The bytes of a plain 8-bit image are
    // its levels.
    const bool bytes = im_plain_view(source) && source->rows && source->pixel_type == IM_PACKED &&
                       source->depth == 8 && !source->complement;
    for (int64_t y = 0; y < source->height; y++) {
        int64_t x = 0;
        // Bit k of a word is pixel x + k, and the word goes to byte 4 * (x / 32) of the row. A
        // width of 70 gives two words and leaves 6 pixels to the loop below.
        for (; x + 32 <= source->width; x += 32) {
            uint32_t word = 0;
            if (bytes) {
                const unsigned char *in = source->rows[y] + x;
                for (unsigned k = 0; k < 32; k++)
                    word |= static_cast<uint32_t>((static_cast<uint32_t>(in[k]) << 24 | 0x800000u) >= t) << k;
            } else {
                for (unsigned k = 0; k < 32; k++)
                    word |= static_cast<uint32_t>(im_scaled_value(source, x + k, y) >= t) << k;
            }
            im_store_word(result->rows[y] + 4 * static_cast<size_t>(x / 32), word);
        }
        for (; x < source->width; x++)
            im_put_pixel(result, x, y, im_scaled_value(source, x, y) >= t ? 0xFFFFFFFFu : 0u);
    }
    return result;
}

int find_threshold(const module_call &call, const command_args &a, threshold_histogram_reader read_histogram,
                   threshold_methods known)
{
    void *data = nullptr;
    int rc = alloc_typed_vector(TYPE_INT, 1, &data);
    if (rc != 0)
        return rc;
    int32_t *field = static_cast<int32_t *>(data);
    field[0] = 0;
    // The field goes in before the method is checked: a refused method
    // still leaves it, holding 0.
    rc = insert_field(call.root, nullptr, a.text("-fout"), TYPE_INT, USAGE_FIELD, 1, data);
    // From here on the results are written through `field`, after the insertion, so an error
    // return further down leaves the 0 set above.
    if (rc != 0)
        return rc;

    threshold_method method = threshold_method_of(a.text("-m"));
    // A method the calling word lacks is turned into unknown before the choices below, so it takes
    // the same path as a misspelt one.
    if (known == threshold_methods::without_entropy2_and_moment &&
        (method == threshold_method::entropy2 || method == threshold_method::moment))
        method = threshold_method::unknown;
    if (method == threshold_method::absolut) {
        if (!a.has("-p"))
            return ERR_BAD_PARAMETERS;
        // The answer is not checked: text without a leading integer leaves the field at 0 and the
        // word still succeeds.
        read_leading_int(a.text("-p"), &field[0]);
        return 0;
    }
    if (method == threshold_method::max) {
        field[0] = 0x7fffff;
        return 0;
    }
    if (!a.has("-src"))
        return ERR_BAD_PARAMETERS;
    int64_t h[threshold_levels];
    int64_t n = 0;
    // The source is read before -p is checked for the percent method, so a failed look-up is
    // reported ahead of a missing -p.
    if ((rc = read_histogram(call.root, a.text("-src"), h, &n)) != 0)
        return rc;
    int32_t percent = 0;
    if (method == threshold_method::percent) {
        if (!a.has("-p"))
            return ERR_BAD_PARAMETERS;
        read_leading_int(a.text("-p"), &percent);
    }
    // threshold_level answers a level, which has to be brought to the 24-bit scale that
    // im_threshold_image expects.
    field[0] = threshold_scale_of(threshold_level(method, h, n, percent));
    return 0;
}

namespace {

int image_histogram(root_handle root, const char *src, int64_t h[threshold_levels], int64_t *n)
{
    im_image *source = nullptr;
    const int rc = im_lookup(root, src, &source);
    if (rc == 0)
        *n = im_level_histogram(source, h);
    return rc;
}

}  // namespace

int cmd_imfindthreshold(const module_call &call, const command_args &a)
{
    return find_threshold(call, a, image_histogram, threshold_methods::all);
}

int cmd_imthreshold(const module_call &call, const command_args &a)
{
    im_image *source = nullptr;
    const int rc = im_lookup(call.root, a.text("-src"), &source);
    if (rc != 0)
        return rc;
    im_image *result = im_threshold_image(source, a.integer("-value"));
    if (!result)
        return ERR_NO_MEMORY;
    return im_register(call.root, a.text("-dest"), result);
}

}  // namespace ril
