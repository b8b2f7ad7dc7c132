// Texture words of the toolbox: imcooccurence counts grey-level pairs at a
// displacement into a 256 x 256 float im image; imcofeatures turns such a
// matrix into texture features stored as one-item float fields of a frame.
#pragma once

#include <stdint.h>

#include "image/core/im_image.h"
#include "kernel/interpreter/command_words.h"

namespace ril {

// The co-occurrence matrix of an image's 8-bit levels (top 8 bits of the
// scaled value): element (column b, row a) counts the pixels of level b
// whose pixel at (x + dx, y + dy) has level a, divided by the image's pixel
// count (not the pairs'). A float image with indexes 0; null when it cannot
// be made.
im_image *im_cooccurrence(const im_image *source, int32_t dx, int32_t dy);

// The features in the order of their bits.
enum co_feature : int32_t {
    co_contrast = 1,
    co_correlation = 2,
    co_energy = 4,
    co_entropy = 8,
    co_idm = 16,
    co_max = 32,
};

// One feature of a matrix (elements read as floats through the view);
// l and k are the exponents of contrast and idm.
float co_feature_value(const im_image *matrix, int32_t feature, double l, double k);

// The words' options (rows of the toolbox's table).
// imcooccurence -src -dest [-dx 0] [-dy 0] [-sign]
constexpr option_spec imcooccurence_options[] = {opt_text("-src", required), opt_text("-dest", required),
                                                 opt_int("-dx", 0), opt_int("-dy", 0), opt_flag("-sign")};
// imcofeatures -src -dout [-l 1] [-k 2] [-con -cor -ene -ent -idm -max]
constexpr option_spec imcofeatures_options[] = {
    opt_text("-src", required), opt_text("-dout", required), opt_int("-l", 1),         opt_int("-k", 2),
    opt_flag("-con", co_contrast), opt_flag("-cor", co_correlation), opt_flag("-ene", co_energy),
    opt_flag("-ent", co_entropy),  opt_flag("-idm", co_idm),         opt_flag("-max", co_max)};

int cmd_imcooccurence(const module_call &call, const command_args &a);
int cmd_imcofeatures(const module_call &call, const command_args &a);

}  // namespace ril
