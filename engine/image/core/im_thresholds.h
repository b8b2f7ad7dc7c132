// Threshold words of the toolbox: imfindthreshold chooses a grey level by a
// method (threshold_levels.h) and stores it on the 24-bit threshold scale in
// a one-item int field; imthreshold makes a binary image whose pixels at or
// above a threshold are background (all ones) and the rest objects (0).
#pragma once

#include <stdint.h>

#include "image/core/im_image.h"
#include "image/core/threshold_levels.h"
#include "kernel/interpreter/command_words.h"

namespace ril {

// The 256-level histogram of an image's 8-bit levels (the top 8 bits of the
// scaled value, read through its view); answers the pixel count.
int64_t im_level_histogram(const im_image *im, int64_t h[threshold_levels]);

// The binary image of `source` at threshold T = (value & 0xffffff) << 8,
// with the source's indexes; null when it cannot be made.
im_image *im_threshold_image(const im_image *source, int32_t value);

// Fills the 256-level histogram of the source at `src` and its count; 0 or
// the look-up's code.
using threshold_histogram_reader = int (*)(root_handle root, const char *src, int64_t h[threshold_levels],
                                           int64_t *n);

// Which methods a threshold word knows: the volume word lacks "entropy2"
// and "moment", which then count as unknown words.
enum class threshold_methods : uint8_t { all, without_entropy2_and_moment };

// imfindthreshold's steps over any source: the field at -fout first
// (holding 0), then "absolut" and "max" without reading -src, then the
// histogram methods on what read_histogram gives.
int find_threshold(const module_call &call, const command_args &a, threshold_histogram_reader read_histogram,
                   threshold_methods known);

// The words' options (rows of the toolbox's table). -src is needed by every
// method but "absolut" and "max", which the handler tells.
// imfindthreshold [-src] -m [-p] -fout
constexpr option_spec imfindthreshold_options[] = {opt_text("-src"), opt_text("-m", required), opt_text("-p"),
                                                   opt_text("-fout", required)};
// imthreshold -src -dest [-value 0x7fffff]
constexpr option_spec imthreshold_options[] = {opt_text("-src", required), opt_text("-dest", required),
                                               opt_int("-value", 0x7fffff)};

int cmd_imfindthreshold(const module_call &call, const command_args &a);
int cmd_imthreshold(const module_call &call, const command_args &a);

}  // namespace ril
