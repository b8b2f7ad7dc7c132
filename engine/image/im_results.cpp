// Working images and results of the toolbox words.
#include "image/im_results.h"

namespace ril {

int fetch_working(root_handle root, const char *name, uint32_t pixel_type, int32_t depth, working_image &out)
{
    im_image *im = nullptr;
    const int rc = im_fetch(root, name, pixel_type, depth, &im);
    // Done before rc is looked at, so out owns whatever the fetch handed back and drops what it
    // held before.
    out.reset(im);
    return rc;
}

working_image create_working(uint32_t pixel_type, int32_t depth, int32_t width, int32_t height,
                             const im_image *indexes_of)
{
    return working_image(im_create(static_cast<int32_t>(pixel_type), depth, width, height, indexes_of->time_index,
                                   indexes_of->colour_index, indexes_of->layer_index));
}

// Converts work back to the type and depth of source and registers that new image under dest. work
// stays with the caller.
int register_like_source(root_handle root, const im_image *source, const im_image *work, const char *dest)
{
    im_image *result = nullptr;
    const int rc = im_convert(work, source->pixel_type, source->depth, &result);
    if (rc != 0)
        return rc;
    // Set after the conversion and before registering, so the entered image carries the indexes of
    // source whatever work had.
    result->time_index = source->time_index;
    result->colour_index = source->colour_index;
    result->layer_index = source->layer_index;
    return im_register(root, dest, result);
}

}  // namespace ril
