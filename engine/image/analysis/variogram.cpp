// fractald and imfractal.
#include "image/analysis/variogram.h"

#include <math.h>

#include <memory>

#include "image/core/analysis_entries.h"
#include "image/core/im_image.h"
#include "image/core/image_entries.h"
#include "kernel/namespace/frames.h"

namespace ril {

// Estimates how grey differences grow with distance: for lags of 1, 2, 4 and so on it averages
// squared differences along the rows and fits a line through the logarithms. image_variogram does
// so for a whole byte image, window_variograms for each position of a window moved over float
// rows, and both end in fit_points and least_squares_line. fractal_frame and window_fractal_frames
// check the lags with lags_fit first, because the loops rely on it, and store the fits as frame
// fields.
void least_squares_line(const float *x, const float *y, int32_t n, float *intercept, float *slope, float *residual)
{
    float sum_x = 0.0f, sum_y = 0.0f;
    for (int32_t i = 0; i < n; i++) {
        sum_x += x[i];
        sum_y += y[i];
    }
    const float mean_x = sum_x / static_cast<float>(n);
    float sxy = 0.0f, sxx = 0.0f;
    for (int32_t i = 0; i < n; i++) {
        // y needs no centring: the offsets of x sum to 0, so taking the mean of y off would change
        // nothing but rounding.
        sxy += (x[i] - mean_x) * y[i];
        sxx += (x[i] - mean_x) * (x[i] - mean_x);
    }
    const float h = sxy / sxx;
    // Chosen so that the line passes through the mean point.
    const float b = (sum_y - h * sum_x) / static_cast<float>(n);
    // The residual is the mean absolute distance in y, not the squared one that the fit minimises.
    float off = 0.0f;
    for (int32_t i = 0; i < n; i++)
        off += fabsf(h * x[i] + b - y[i]);
    *slope = h;
    *intercept = b;
    *residual = off / static_cast<float>(n);
}

// The widest lag, 2^(K-1), must be below the width so that each lag has at least one pair per row.
// Width 16 allows 4 lags (8 < 16) but not 5 (16). The range of lags is tested before the shift,
// which would be undefined outside it.
bool lags_fit(int32_t lags, int64_t width)
{
    // 2^(K-1) is formed in 64 bits only below 2^62.
    return lags >= 1 && lags <= 62 && (int64_t{1} << (lags - 1)) < width;
}

namespace {

// The intercept belongs to x = log(1) = 0, so expf(b) is the fitted value at lag 1, with the
// logarithm undone.
variogram_fit fit_points(const std::vector<float> &x, const std::vector<float> &y)
{
    float b = 0.0f, h = 0.0f, res = 0.0f;
    least_squares_line(x.data(), y.data(), static_cast<int32_t>(x.size()), &b, &h, &res);
    return {h, expf(b), res};
}

}  // namespace

// Expects lags that passed lags_fit for this width, and at least one row; otherwise the mean below
// has no terms.
variogram_fit image_variogram(const image_record &image, int32_t lags)
{
    const int32_t w = image.width, h = image.height;
    std::vector<float> x, y;
    for (int32_t k = 0; k < lags; k++) {
        // Stays below the image width and so within 32 bits.
        const int32_t d = int32_t{1} << k;
        int64_t sum = 0;  // squared byte differences add up exactly
        for (int32_t row = 0; row < h; row++) {
            const unsigned char *p = image.rows[row];
            for (int32_t i = 0; i + d < w; i++) {
                const int32_t diff = p[i] - p[i + d];
                sum += diff * diff;
            }
        }
        // Each of the h rows holds w - d pairs: a width of 10 and a lag of 4 give 6.
        const double v = static_cast<double>(sum) / (static_cast<double>(h) * (w - d));
        x.push_back(logf(static_cast<float>(d)));
        // Half the logarithm is the logarithm of the root, so the line follows the root mean
        // square difference: v = 16 gives log(4).
        y.push_back(static_cast<float>(0.5 * log(v)));
    }
    return fit_points(x, y);
}

// Fits are appended window by window, from left to right and then downwards. Only windows lying
// wholly inside the rows count. The steps must be positive, or the loops would not advance.
void window_variograms(const std::vector<const float *> &rows, int32_t columns, const window_grid &grid,
                       std::vector<variogram_fit> &fits, std::vector<float> &curve_x, std::vector<float> &curve_y)
{
    fits.clear();
    curve_x.clear();
    curve_y.clear();
    const int64_t height = static_cast<int64_t>(rows.size());
    // x depends on the lags alone and serves all windows, while y is overwritten for each.
    std::vector<float> x(static_cast<size_t>(grid.lags)), y(static_cast<size_t>(grid.lags));
    for (int32_t k = 0; k < grid.lags; k++)
        x[static_cast<size_t>(k)] = logf(static_cast<float>(int64_t{1} << k));
    // Ten rows with a window height of 4 and a step of 3 give windows at 0, 3 and 6.
    for (int64_t y0 = 0; y0 <= height - grid.height; y0 += grid.y_step)
        for (int64_t x0 = 0; x0 <= int64_t{columns} - grid.width; x0 += grid.x_step) {
            for (int32_t k = 0; k < grid.lags; k++) {
                const int64_t d = int64_t{1} << k;
                double sum = 0.0;
                for (int64_t row = y0; row < y0 + grid.height; row++) {
                    const float *p = rows[static_cast<size_t>(row)];
                    // Stops d short of the window's right edge, so both pixels of a pair belong to
                    // the window.
                    for (int64_t i = x0; i < x0 + grid.width - d; i++) {
                        const double diff = static_cast<double>(p[i]) - static_cast<double>(p[i + d]);
                        sum += diff * diff;
                    }
                }
                const double v = sum / (static_cast<double>(grid.height) * static_cast<double>(grid.width - d));
                // Here the half is inside the logarithm and no root is taken: the line follows
                // half the mean square difference, unlike in image_variogram. For the same data
                // its slope is twice as large.
                y[static_cast<size_t>(k)] = static_cast<float>(log(0.5 * v));
            }
            fits.push_back(fit_points(x, y));
        }
    // y still holds the points of the last window, so the curve describes that one alone.
    if (!fits.empty()) {
        curve_x = x;
        curve_y = y;
    }
}

int fractal_frame(root_handle root, const char *in, const char *dout, int32_t lags)
{
    image_record *image = nullptr;
    int rc = fetch_image(root, in, &image);
    if (rc != 0)
        return rc;
    // A lag as wide as the rows, or no row at all, leaves a mean without terms.
    if (!lags_fit(lags, image->width) || image->height < 1)
        return ERR_BAD_PARAMETERS;
    // Computed before dout is created, so rejected parameters leave no new frame behind.
    const variogram_fit fit = image_variogram(*image, lags);
    if ((rc = create_data_frame(root, dout)) != 0)
        return rc;
    if ((rc = insert_float_field(root, dout, "H", &fit.h, 1)) != 0)
        return rc;
    if ((rc = insert_float_field(root, dout, "s", &fit.s, 1)) != 0)
        return rc;
    return insert_float_field(root, dout, "res", &fit.res, 1);
}

int window_fractal_frames(root_handle root, const char *image, const char *dout, const char *curve,
                          const window_grid &grid)
{
    // Steps of 0 or less never finish counting windows; a lag as wide as a
    // window leaves a mean without terms.
    if (grid.x_step <= 0 || grid.y_step <= 0 || grid.width <= 0 || grid.height <= 0 ||
        !lags_fit(grid.lags, grid.width))
        return ERR_BAD_PARAMETERS;
    im_image *fetched = nullptr;
    int rc = im_fetch(root, image, IM_FLOAT, 32, &fetched);
    if (rc != 0)
        return rc;
    // Frees the fetched image on every return below. The row pointers lead into it, so it has to
    // outlive window_variograms.
    const std::unique_ptr<im_image, int (*)(im_image *)> copy(fetched, im_free);
    // The copy holds scaled values: 2^-24 brings an 8-bit grey g to g + 0.5.
    std::vector<const float *> rows;
    for (int32_t y = 0; y < copy->height; y++) {
        // Scaled in place, in the fetched image's own rows. The added half cancels in the
        // differences, and a constant factor would move s but not the slope H.
        float *row = reinterpret_cast<float *>(copy->rows[y]);
        for (int32_t x = 0; x < copy->width; x++)
            row[x] *= 0x1p-24f;
        rows.push_back(row);
    }
    // curve may be null, in which case no curve is stored.
    if (curve && (rc = create_data_frame(root, curve)) != 0)
        return rc;
    if ((rc = create_data_frame(root, dout)) != 0)
        return rc;
    std::vector<variogram_fit> fits;
    std::vector<float> curve_x, curve_y;
    window_variograms(rows, copy->width, grid, fits, curve_x, curve_y);
    if (curve) {
        // Without a window the curve is K zeros.
        curve_x.resize(static_cast<size_t>(grid.lags), 0.0f);
        curve_y.resize(static_cast<size_t>(grid.lags), 0.0f);
        if ((rc = insert_float_field(root, curve, "x", curve_x.data(), curve_x.size())) != 0 ||
            (rc = insert_float_field(root, curve, "y", curve_y.data(), curve_y.size())) != 0)
            return rc;
    }
    // Splits the fits into one array per field; element n of each belongs to window n. Without
    // windows all three have length 0.
    std::vector<float> h, s, res;
    for (const variogram_fit &f : fits) {
        h.push_back(f.h);
        s.push_back(f.s);
        res.push_back(f.res);
    }
    if ((rc = insert_float_field(root, dout, "H", h.data(), h.size())) != 0 ||
        (rc = insert_float_field(root, dout, "s", s.data(), s.size())) != 0)
        return rc;
    return insert_float_field(root, dout, "res", res.data(), res.size());
}

// The grid is filled by position, so the options must stay in the order of the members of
// window_grid.
int cmd_imfractal(const module_call &call, const command_args &a)
{
    // -base is read and has no effect: the lags are powers of 2.
    const window_grid grid{a.integer("-pnts"), a.integer("-xadd"), a.integer("-yadd"), a.integer("-xsize"),
                           a.integer("-ysize")};
    return window_fractal_frames(call.root, a.text("-i"), a.text("-dout"), a.text("-curve"), grid);
}

}  // namespace ril
