// Fourier words of the toolbox: imfft transforms an im image (padded to
// power-of-two sides) into a complex im image; imvisualizefft turns a
// transform, or any image, into 8-bit levels of its magnitudes.
#pragma once

#include <stdint.h>

#include "image/core/im_image.h"
#include "kernel/interpreter/command_words.h"

namespace ril {

// The frame side a transform needs: the side when it is a power of two of
// at least 2, else the next one (a side of 0 or 1 gives 2). -1 above 2^30.
int64_t fft_frame_side(int64_t side);

// Places a complex copy in a zero complex frame of the sides fft_frame_side
// gives: placement 0 bottom right, 1 centre, 2 top left, any other value
// leaves the frame zero. Null when it cannot be made; *too_large set when
// the sides are beyond what a transform takes.
im_image *im_padded_frame(const im_image *copy, int32_t placement, bool *too_large);

// The 8-bit picture (type 2, depth 8) of the values of a complex working
// copy: magnitudes when `magnitudes`, else real parts, divided by
// 2^((32 - contrast) mod 32); log-scaled levels when `log_scale`, else the
// values' integer parts; quadrants exchanged when `shift`. Null when it
// cannot be made.
im_image *im_fft_picture(const im_image *copy, bool magnitudes, int32_t contrast, bool log_scale, bool shift);

// The words' options (rows of the toolbox's table).
// imfft -src -dest [-mode 1] [-padding 2]
constexpr option_spec imfft_options[] = {opt_text("-src", required), opt_text("-dest", required),
                                         opt_int("-mode", 1), opt_int("-padding", 2)};
// imvisualizefft -src -dest [-shift 1] [-scale 1] [-contrast 16]
constexpr option_spec imvisualizefft_options[] = {opt_text("-src", required), opt_text("-dest", required),
                                                  opt_int("-shift", 1), opt_int("-scale", 1),
                                                  opt_int("-contrast", 16)};

int cmd_imfft(const module_call &call, const command_args &a);
int cmd_imvisualizefft(const module_call &call, const command_args &a);

}  // namespace ril
