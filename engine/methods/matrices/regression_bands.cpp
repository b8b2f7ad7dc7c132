// conf_bands: a least-squares line (plane) with an intercept through the
// pseudo-inverse of its design matrix, and at new points the fitted values
// with their confidence and prediction bands. Work is O(n k^2): the n x n
// hat matrix is never formed.
#include <math.h>

#include <algorithm>
#include <vector>

#include "data/frames/data_frame.h"
#include "kernel/namespace/frames.h"
#include "kernel/namespace/namespace.h"
#include "methods/family/frame_matrix.h"
#include "methods/family/frame_records.h"
#include "methods/matrices/matrix_services.h"
#include "methods/matrices/matrix_words.h"
#include "numeric/singular_values.h"
#include "numeric/student_t.h"

namespace ril {
namespace {

int check_number_fields(const data_frame &frame)
{
    for (int i = 0; i < frame.count(); i++)
        if (!is_number_kind(frame.fields[i]->type))
            return ERR_DATA_TYPES;
    return 0;
}

// count values of an int or float vector as floats into out.
void copy_as_floats(int type, const void *data, int count, float *out)
{
    if (type == TYPE_INT) {
        const int32_t *ints = static_cast<const int32_t *>(data);
        for (int r = 0; r < count; r++)
            out[r] = static_cast<float>(ints[r]);
    } else {
        const float *floats = static_cast<const float *>(data);
        for (int r = 0; r < count; r++)
            out[r] = floats[r];
    }
}

double mean_of(const float *values, int count)
{
    double sum = 0.0;
    for (int r = 0; r < count; r++)
        sum += values[r];
    return sum / count;
}

// (values[r] - mean) / scale, each taken in double.
void centre(float *values, int count, double mean, double scale = 1.0)
{
    for (int r = 0; r < count; r++)
        values[r] = static_cast<float>((values[r] - mean) / scale);
}

// The root mean square of the values about their mean.
double spread_of(const float *values, int count, double mean)
{
    double squares = 0.0;
    for (int r = 0; r < count; r++)
        squares += (values[r] - mean) * (values[r] - mean);
    return sqrt(squares / count);
}

// Each field's mean over the records the fit runs on, and the largest
// spread of any field about its mean.
struct field_scales {
    std::vector<double> means;
    double spread = 0.0;
};

// [1, fields less their means, over the largest spread] as a records x
// (count + 1) column-order block: the fit runs on centred values, since
// fields far from zero would lose their digits in the float sums of the
// products, scaled to a unit spread, since the pseudo-inverse cuts
// singular values at a fixed size and would judge fields of a small spread
// singular (0.01 is many deviations of shares, none of timestamps). One
// scale for all fields keeps the least-squares solution of the smallest
// norm, that of collinear fields included, as it is in the values' own
// units; bands and leverages do not depend on it. scales gets the means
// and the spread over these records when it comes empty, else centres and
// scales by those it holds.
std::vector<float> design_matrix(const data_frame &frame, int records, field_scales &scales)
{
    const size_t rows = static_cast<size_t>(records);
    const bool new_scales = scales.means.empty();
    std::vector<float> d(rows * (static_cast<size_t>(frame.count()) + 1));
    for (size_t r = 0; r < rows; r++)
        d[r] = 1.0f;
    for (int i = 0; i < frame.count(); i++) {
        float *column = d.data() + rows * (i + 1);
        copy_as_floats(frame.fields[i]->type, frame.fields[i]->data, records, column);
        if (new_scales) {
            scales.means.push_back(mean_of(column, records));
            scales.spread = std::max(scales.spread, spread_of(column, records, scales.means.back()));
        }
    }
    if (new_scales && !(scales.spread > 0.0))
        scales.spread = 1.0;
    for (int i = 0; i < frame.count(); i++)
        centre(d.data() + rows * (i + 1), records, scales.means[static_cast<size_t>(i)], scales.spread);
    return d;
}

// The inputs, checked in order.
struct regression_inputs {
    std::vector<float> y;  // n
    data_frame x;          // k fields of n records
    data_frame x0;         // k fields of q records
    int n = 0, k = 0, q = 0;
};

int read_dependent(root_handle root, const char *path, std::vector<float> &y)
{
    int type = 0, usage = USAGE_FIELD, count = 0;
    void *data = nullptr;
    int rc = get_entry_data(root, path, &type, &usage, &count, &data);
    if (rc != 0)
        return rc;
    if (!is_number_kind(type))
        return ERR_DATA_TYPES;
    if (count <= 0)
        return ERR_LENGTH_MISMATCH;
    y.resize(static_cast<size_t>(count));
    copy_as_floats(type, data, count, y.data());
    return 0;
}

int read_inputs(root_handle root, const char *y, const char *x, const char *x0, regression_inputs &in)
{
    int rc = read_dependent(root, y, in.y);
    if (rc != 0)
        return rc;
    in.n = static_cast<int>(in.y.size());
    if ((rc = open_data_frame(root, x, method_frame_checks, in.x)) != 0)
        return rc;
    if (in.x.count() == 0)
        return ERR_LENGTH_MISMATCH;
    if ((rc = check_number_fields(in.x)) != 0)
        return rc;
    if (in.x.records != in.n)
        return ERR_LENGTH_MISMATCH;
    in.k = in.x.count();
    if ((rc = open_data_frame(root, x0, method_frame_checks, in.x0)) != 0)
        return rc;
    if ((rc = check_number_fields(in.x0)) != 0)
        return rc;
    if (in.x0.count() != in.k || in.x0.records < 1)
        return ERR_LENGTH_MISMATCH;
    in.q = in.x0.records;
    return 0;
}

// The fit and the bands, in the order they are written.
struct regression_result {
    std::vector<float> coefficients;  // k + 1, the intercept first
    std::vector<float> bands[5];      // regression, low_conf, up_conf, low_pred, up_pred
};

int fit(const regression_inputs &in, float p, regression_result &out)
{
    const int n = in.n, m = in.k + 1, q = in.q;
    field_scales x_scales;
    const std::vector<float> d = design_matrix(in.x, n, x_scales);
    std::vector<float> y = in.y;
    const double y_mean = mean_of(y.data(), n);
    centre(y.data(), n, y_mean);
    std::vector<float> pinv_d(static_cast<size_t>(m) * n);
    int rc = pseudo_inverse(d.data(), pinv_d.data(), n, m);
    if (rc != 0)
        return rc;
    // b of the centred values; the intercept is moved back at the end.
    std::vector<float> b(static_cast<size_t>(m), 0.0f);
    multiply_columns(pinv_d.data(), y.data(), m, n, 1, b.data());

    std::vector<float> fitted(static_cast<size_t>(n));
    multiply_columns(d.data(), b.data(), n, m, 1, fitted.data());
    double sse = 0.0;
    for (int r = 0; r < n; r++) {
        const double e = static_cast<double>(y[r]) - fitted[r];
        sse += e * e;
    }
    const int dof = n - m;
    const float s2 = static_cast<float>(sse / dof);
    const float t = t_quantile(dof, p);

    // L = pinv(D^T D); D^T in column order is D row by row.
    std::vector<float> d_rows(d.size());
    for (int r = 0; r < n; r++)
        for (int c = 0; c < m; c++)
            d_rows[static_cast<size_t>(r) * m + c] = d[static_cast<size_t>(c) * n + r];
    std::vector<float> gram(static_cast<size_t>(m) * m), l(gram.size());
    multiply_columns(d_rows.data(), d.data(), m, n, m, gram.data());
    if ((rc = pseudo_inverse(gram.data(), l.data(), m, m)) != 0)
        return rc;

    // h = x0^T L x0 per new point: (X0 L) row j times x0 j, x0 centred on
    // the data's means.
    const std::vector<float> x0 = design_matrix(in.x0, q, x_scales);
    std::vector<float> x0_l(x0.size()), yhat(static_cast<size_t>(q));
    multiply_columns(x0.data(), l.data(), q, m, m, x0_l.data());
    multiply_columns(x0.data(), b.data(), q, m, 1, yhat.data());
    for (std::vector<float> &band : out.bands)
        band.resize(static_cast<size_t>(q));
    for (int j = 0; j < q; j++) {
        float h = 0.0f;
        for (int a = 0; a < m; a++)
            h += x0_l[static_cast<size_t>(a) * q + j] * x0[static_cast<size_t>(a) * q + j];
        const double fit = yhat[j] + y_mean;
        const double conf = t * sqrtf(s2 * h), pred = t * sqrtf(s2 * (h + 1.0f));
        out.bands[0][j] = static_cast<float>(fit);
        out.bands[1][j] = static_cast<float>(fit - conf);
        out.bands[2][j] = static_cast<float>(fit + conf);
        out.bands[3][j] = static_cast<float>(fit - pred);
        out.bands[4][j] = static_cast<float>(fit + pred);
    }
    // The coefficients of the values as they are: b_i / spread, and the
    // intercept y_mean + b0 - sum of those times mean_i.
    double intercept = y_mean + b[0];
    out.coefficients = b;
    for (int i = 1; i < m; i++) {
        const size_t field = static_cast<size_t>(i) - 1;
        const double slope = static_cast<double>(b[static_cast<size_t>(i)]) / x_scales.spread;
        intercept -= slope * x_scales.means[field];
        out.coefficients[static_cast<size_t>(i)] = static_cast<float>(slope);
    }
    out.coefficients[0] = static_cast<float>(intercept);
    return 0;
}

int write_result(root_handle root, const char *bands, const char *coefficients, const regression_result &r)
{
    static const char *const names[5] = {"regression", "low_conf", "up_conf", "low_pred", "up_pred"};
    int rc = create_data_frame(root, bands);
    for (int i = 0; rc == 0 && i < 5; i++)
        rc = insert_float_copy(root, bands, names[i], r.bands[i].data(), static_cast<int>(r.bands[i].size()));
    if (rc != 0)
        return rc;
    return insert_float_values(root, coefficients, r.coefficients.data(), static_cast<int>(r.coefficients.size()));
}

}  // namespace

int conf_bands_command(root_handle root, const char *y, const char *x, const char *x0, float level,
                       const char *coefficients, const char *bands)
{
    if (check_name_free(root, coefficients) != 0 || check_name_free(root, bands) != 0)
        return ERR_ENTRY_EXISTS;
    regression_inputs in;
    int rc = read_inputs(root, y, x, x0, in);
    if (rc != 0)
        return rc;
    const int dof = in.n - in.k - 1;
    if (dof <= 0)
        return ERR_LENGTH_MISMATCH;
    const float p = 1.0f - (1.0f - level) / 2.0f;
    if (!t_quantile_defined(dof, p))
        return ERR_BAD_PARAMETERS;
    regression_result result;
    if ((rc = fit(in, p, result)) != 0)
        return rc;
    return write_result(root, bands, coefficients, result);
}

}  // namespace ril
