// Working images and results of the toolbox words that derive one image from
// another: a working copy freed on every path, and the step that gives a
// result the source's pixel type, depth, time, colour and layer and enters it;
// and the two option readers every toolbox word shares.
#pragma once

#include <stdint.h>

#include <memory>

#include "image/core/im_image.h"
#include "kernel/interpreter/command_words.h"
#include "ril.h"

namespace ril {

struct im_free_on_exit {
    void operator()(im_image *im) const { im_free(im); }
};
using working_image = std::unique_ptr<im_image, im_free_on_exit>;

// im_fetch into a working image. The lookup's code or im_convert's.
int fetch_working(root_handle root, const char *name, uint32_t pixel_type, int32_t depth, working_image &out);

// A new working image (im_create); empty when it cannot be made.
working_image create_working(uint32_t pixel_type, int32_t depth, int32_t width, int32_t height,
                             const im_image *indexes_of);

// Converts `work` to the source's pixel type and depth, gives it the
// source's time, colour and layer, and enters it at `dest`. 0, -2, -3, or
// im_register's code (-100 for a taken name).
int register_like_source(root_handle root, const im_image *source, const im_image *work, const char *dest);

// A leading decimal integer as "%d" reads it (clamped to 32 bits); false
// when there is no text or no digit.
bool read_leading_int(const char *text, int32_t *out);

// The output mask of a word whose flags (opt_flag with one bit each as their
// value) select outputs: the bits of the flags given, or 0xffff, every
// output, when none is.
int32_t feature_mask(const command_args &args, const char *const *flags, int count);

}  // namespace ril
