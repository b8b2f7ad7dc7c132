// Neighbourhood words of the toolbox: the mean and median filter over a
// square window (imfilter), correlation with a mask image (imconvolution)
// and seven 3 x 3 edge operators (imedge). Reads beyond the edge see the
// image mirrored, as every im pixel read does.
#pragma once

#include <stdint.h>

#include "image/core/im_image.h"
#include "kernel/interpreter/command_words.h"

namespace ril {

enum im_filter_kind : int32_t { im_filter_mean = 0, im_filter_median = 1 };

// The filtered type-2, depth-32 image of a type-2, depth-32 working copy,
// window half size b >= 0: the mean floors the unsigned 64-bit window sum
// over (2b+1)^2; the median is the middle of the window's values in
// descending unsigned order; any other kind leaves the result zero.
// 0, or -2 when the result or the window cannot be had.
int im_filter(const im_image *work, int32_t kind, int32_t b, im_image **out);

// The correlation of two float images (the mask is not flipped): pixel
// (x, y) sums source(x + j - px, y + i - py) * mask(j, i) in 32-bit floats,
// mask rows outer, columns inner. Null when the result cannot be made.
im_image *im_correlate(const im_image *source, const im_image *mask, int32_t px, int32_t py);

// The edge operators by their word: "g1", "g2", "g3", "r", "p", "s", "i".
enum class edge_operator : uint8_t { g1, g2, g3, roberts, prewitt, sobel, isotropic, unknown };
edge_operator edge_operator_of(const char *word);

// The edge image (float) of a float image. Null when it cannot be made.
im_image *im_edges(const im_image *source, edge_operator op);

// The words' options (rows of the toolbox's table).
// imfilter -src -dest [-o 1] [-s 1]
constexpr option_spec imfilter_options[] = {opt_text("-src", required), opt_text("-dest", required),
                                            opt_int("-o", im_filter_median), opt_int("-s", 1)};
// imconvolution -src -dest -mask [-px 0] [-py 0]
constexpr option_spec imconvolution_options[] = {opt_text("-src", required), opt_text("-dest", required),
                                                 opt_text("-mask", required), opt_int("-px", 0), opt_int("-py", 0)};
// imedge -src -dest -o g1|g2|g3|r|p|s|i
constexpr option_spec imedge_options[] = {opt_text("-src", required), opt_text("-dest", required),
                                          opt_text("-o", required)};

int cmd_imfilter(const module_call &call, const command_args &a);
int cmd_imconvolution(const module_call &call, const command_args &a);
int cmd_imedge(const module_call &call, const command_args &a);

}  // namespace ril
