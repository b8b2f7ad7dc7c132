// Working images and results of the toolbox words.
#include "image/core/im_results.h"

#include "kernel/numbers/numbers.h"

namespace ril {

// Carries a toolbox word from its source to a stored result: working images are fetched or
// created, freed by their holder, and register_like_source converts the finished one and enters
// it. Two further helpers read word options. The work image stays with the caller, since what gets
// registered is the converted image.
int fetch_working(root_handle root, const char *name, uint32_t pixel_type, int32_t depth, working_image &out)
{
    im_image *im = nullptr;
    const int rc = im_fetch(root, name, pixel_type, depth, &im);
    out.reset(im);
    return rc;
}

working_image create_working(uint32_t pixel_type, int32_t depth, int32_t width, int32_t height,
                             const im_image *indexes_of)
{
    return working_image(im_create(static_cast<int32_t>(pixel_type), depth, width, height, indexes_of->time_index,
                                   indexes_of->colour_index, indexes_of->layer_index));
}

int register_like_source(root_handle root, const im_image *source, const im_image *work, const char *dest)
{
    im_image *result = nullptr;
    const int rc = im_convert(work, source->pixel_type, source->depth, &result);
    if (rc != 0)
        return rc;
    result->time_index = source->time_index;
    result->colour_index = source->colour_index;
    result->layer_index = source->layer_index;
    return im_register(root, dest, result);
}

bool read_leading_int(const char *text, int32_t *out)
{
    if (!text)
        return false;
    const char *p = text;
    while (is_c_space(*p))
        p++;
    // Text such as "-" or "+x" ends at the digit test below, leaving *out as the caller set it.
    if (*p == '+' || *p == '-')
        p++;
    if (*p < '0' || *p > '9')
        return false;
    *out = read_long(text);
    return true;
}

int32_t feature_mask(const command_args &args, const char *const *flags, int count)
{
    int32_t mask = 0;
    // Tells flags whose bits are all 0 from no flag: values 1 and 4 give 5, a lone 0 gives 0, none
    // gives 0xffff.
    bool any = false;
    for (int k = 0; k < count; k++) {
        if (args.has(flags[k])) {
            mask |= args.integer(flags[k]);
            any = true;
        }
    }
    return any ? mask : 0xffff;
}

}  // namespace ril
