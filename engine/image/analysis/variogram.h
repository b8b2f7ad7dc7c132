// Roughness of grey texture from how the mean squared grey difference grows
// with horizontal distance: lags 1, 2, 4, ..., 2^(K-1), a straight line
// fitted to their logarithms. fractald works on a whole file image, imfractal
// on sliding windows of an im image. The two take the logarithm differently
// (half the logarithm against the logarithm of the half) and keep it so.
#pragma once

#include <stdint.h>

#include <vector>

#include "kernel/interpreter/command_words.h"
#include "ril.h"

namespace ril {

// Y = H X + b fitted by least squares, sums in 32-bit floats; *residual is
// the mean absolute residual. n must be at least 1.
void least_squares_line(const float *x, const float *y, int32_t n, float *intercept, float *slope, float *residual);

// One fit: slope H, scale s = exp(intercept), mean absolute residual.
struct variogram_fit {
    float h, s, res;
};

// Whether K lags fit a row of `width` pixels: 1 <= K <= 62 and 2^(K-1) < width.
bool lags_fit(int32_t lags, int64_t width);

// fractald's fit over the whole image; the image must pass lags_fit with its
// width and have at least one row.
variogram_fit image_variogram(const image_record &image, int32_t lags);

// imfractal's windows.
struct window_grid {
    int32_t lags;
    int32_t x_step, y_step;
    int32_t width, height;  // of one window
};

// The fits of every window of a float plane (rows of `columns` floats), row
// of windows by row of windows; curve_x and curve_y get the last window's
// points (left empty when there is no window).
void window_variograms(const std::vector<const float *> &rows, int32_t columns, const window_grid &grid,
                       std::vector<variogram_fit> &fits, std::vector<float> &curve_x, std::vector<float> &curve_y);

// The commands: 0 or a result code.
int fractal_frame(root_handle root, const char *in, const char *dout, int32_t lags);
int window_fractal_frames(root_handle root, const char *image, const char *dout, const char *curve,
                          const window_grid &grid);

// imfractal -i im -dout frame [-curve frame] [-pnts 5] [-xadd 4] [-yadd 4]
// [-xsize 16] [-ysize 16] [-base 2]: the toolbox's row.
int cmd_imfractal(const module_call &call, const command_args &a);

}  // namespace ril
