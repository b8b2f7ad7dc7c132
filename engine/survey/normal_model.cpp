// Numerics of the normal-model words: the Kolmogorov-Smirnov distance, the
// least-squares cost and gradient, the Cholesky factor and normal draws.
#include <math.h>
#include <stddef.h>

#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "kernel/namespace/frames.h"
#include "kernel/interpreter/messages.h"
#include "kernel/numbers/random.h"
#include "kernel/platform/error_detail.h"
#include "kernel/matrices/dense_matrix.h"
#include "survey/normal_model.h"

namespace ril {
namespace {

// Numerics shared by the normal-model commands, working on raw arrays. ks_statistic guards
// ks_distance, which weighs and sorts both samples, merges them and walks their two cumulative
// sums together. The regression functions form a chain: residuals come first, then cost and
// gradient are computed from them. Likewise cholesky_factor produces the lower factor that
// draw_normal_vectors multiplies by deviates, and lookup_model_matrix fetches a stored matrix for
// such work.
struct weighted_value {
    float value;
    double weight;
};

// The sample sorted ascending (NaN last) with each value's share of the
// total weight. -3.0 when the weights sum below the tolerance, else 0.
double weigh_sample(const float *values, int n, const float *weights, double tolerance,
                    std::vector<weighted_value> &out)
{
    out.resize(static_cast<size_t>(n));
    double total = n;
    if (weights) {
        total = 0.0;
        for (int i = 0; i < n; i++)
            total += weights[i];
        // Written as a negated >= so that a NaN total is refused as well.
        if (!(total >= tolerance))
            return -3.0;
    }
    for (int i = 0; i < n; i++)
        out[i] = {values[i], weights ? weights[i] / total : 1.0 / total};
    // NaN breaks the ordering std::sort requires, so NaNs move behind the range it sorts. Their
    // share still counts in the total: {1, NaN} without weights gives the 1 a weight of 0.5.
    auto numbers_end = std::partition(out.begin(), out.end(),
                                      [](const weighted_value &v) { return !isnan(v.value); });
    std::sort(out.begin(), numbers_end,
              [](const weighted_value &a, const weighted_value &b) { return a.value < b.value; });
    return 0.0;
}

// Takes the largest gap between the two cumulative weight sums over the merged values. For {1, 2}
// and {2, 3} without weights and with a small positive tolerance, the sums are 0.5 and 0 at 1, 1
// and 0.5 at 2, and equal at 3, so the distance is 0.5.
double ks_distance(const float *values1, const float *values2, int n1, int n2,
                   const float *weights1, const float *weights2, double tolerance)
{
    std::vector<weighted_value> s1, s2;
    double code = weigh_sample(values1, n1, weights1, tolerance, s1);
    if (code == 0.0)
        code = weigh_sample(values2, n2, weights2, tolerance, s2);
    if (code != 0.0)
        return code;
    // Both samples are sorted: the merged sample is their merge, numbers
    // only (a NaN is below no limit and moves no sum).
    auto numbers_in = [](const std::vector<weighted_value> &v) {
        size_t n = v.size();
        while (n > 0 && isnan(v[n - 1].value))
            n--;
        return n;
    };
    const size_t m1 = numbers_in(s1), m2 = numbers_in(s2);
    std::vector<float> merged;
    merged.reserve(m1 + m2);
    for (size_t a = 0, b = 0; a < m1 || b < m2;)
        merged.push_back(b == m2 || (a < m1 && s1[a].value < s2[b].value) ? s1[a++].value : s2[b++].value);
    const size_t numbers = merged.size();
    if (numbers == 0)
        return 0.0;
    // Values closer than the tolerance times the samples' largest magnitude
    // count as equal: the same share of them at any scale.
    const double scale = std::max(fabs(static_cast<double>(merged[0])), fabs(static_cast<double>(merged[numbers - 1])));
    const double close = tolerance * scale;
    if (static_cast<double>(merged[numbers - 1]) - merged[0] < close)
        return 0.0;
    // The limits never fall because merged ascends, so both cursors move only forward and the sums
    // carry over from one limit to the next.
    size_t i1 = 0, i2 = 0;
    double f1 = 0.0, f2 = 0.0, distance = 0.0;
    for (size_t g = 0; g < numbers; g++) {
        const double limit = merged[g] + close;
        while (i1 < s1.size() && s1[i1].value < limit)
            f1 += s1[i1++].weight;
        while (i2 < s2.size() && s2[i2].value < limit)
            f2 += s2[i2++].weight;
        distance = std::max(distance, fabs(f1 - f2));
    }
    return distance;
}

}  // namespace

double ks_statistic(const float *values1, const float *values2, int n1, int n2,
                    const float *weights1, const float *weights2, double tolerance)
{
    if (n1 <= 0 || n2 <= 0)
        return -1.0;
    try {
        return ks_distance(values1, values2, n1, n2, weights1, weights2, tolerance);
    } catch (const std::bad_alloc &) {
        return -1.0;
    }
}

// residual first accumulates the fitted values and is then overwritten with target minus fit. With
// target 5, x values 2 and 3 and coefficients 1 and 0.5, the fit is 3.5 and the residual 1.5.
void regression_residuals(const float *target, name_entry *const *fields, int n, int records,
                          const double *coefficients, double *residual)
{
    // Field by field over all records: each record's sum still adds its terms
    // in order of k, and the fields are read sequentially.
    for (int r = 0; r < records; r++)
        residual[r] = 0.0;
    for (int k = 0; k < n; k++) {
        const name_entry *field = fields[k];
        const double c = coefficients[k];
        if (field->type == TYPE_FLOAT) {
            const float *x = static_cast<const float *>(field->data);
            for (int r = 0; r < records; r++)
                residual[r] += x[r] * c;
        } else if (field->type == TYPE_INT) {
            const int32_t *x = static_cast<const int32_t *>(field->data);
            for (int r = 0; r < records; r++)
                residual[r] += x[r] * c;
        }
    }
    for (int r = 0; r < records; r++)
        residual[r] = target[r] - residual[r];
}

double regression_cost(const double *residual, int records)
{
    double sum = 0.0;
    for (int r = 0; r < records; r++)
        sum += residual[r] * residual[r];
    return (1.0 / records) * sum;
}

// Partial derivative of regression_cost by coefficient k. The minus sign comes from residuals
// being target minus fit, and they must be recomputed whenever the coefficients change. With x =
// {1, 2} and residuals {1, 0.5} the sum is 2 and the result -(2/2) x 2 = -2.
double regression_gradient(name_entry *const *fields, const double *residual, int records, int k)
{
    const name_entry *field = fields[k];
    double sum = 0.0;
    if (field->type == TYPE_FLOAT) {
        const float *x = static_cast<const float *>(field->data);
        for (int r = 0; r < records; r++)
            sum += x[r] * residual[r];
    } else if (field->type == TYPE_INT) {
        const int32_t *x = static_cast<const int32_t *>(field->data);
        for (int r = 0; r < records; r++)
            sum += x[r] * residual[r];
    }
    return -(2.0 / records) * sum;
}

// Twelve independent uniforms on [0, 1) sum to mean 6 and variance 12 x 1/12 = 1, so taking off 6
// approximates a standard normal when the generator's output is spread evenly below 32768.
double normal_deviate()
{
    double sum = 0.0;
    for (int k = 0; k < 12; k++)
        sum += next_random() / 32768.0;
    return sum - 6.0;
}

// Builds the factor column by column in double and copies it to l only on success, so a failure
// leaves l untouched. Only the diagonal and the elements above it are read, which assumes a
// symmetric matrix. For {4, 2, 2, 3} the first pivot is 2, the element below it 2 / 2 = 1, and the
// last pivot sqrt(3 - 1) = 1.414.
int cholesky_factor(const float *a, int d, float *l)
{
    try {
        std::vector<double> f(static_cast<size_t>(d) * d, 0.0);
        auto at = [d](int i, int j) { return static_cast<size_t>(i) * d + j; };
        // Pivots are judged beside the square root of the largest diagonal
        // element: the same matrix in other units factors alike.
        double largest = 0.0;
        for (int i = 0; i < d; i++)
            largest = std::max(largest, static_cast<double>(a[at(i, i)]));
        const double pivot_limit = cholesky_pivot_share * sqrt(largest);
        for (int i = 0; i < d; i++) {
            double s = a[at(i, i)];
            for (int k = 0; k < i; k++)
                s -= f[at(i, k)] * f[at(i, k)];
            if (s < 0.0) {
                msg_printf_long("Error: matrix is not positive definite\n");
                return ERR_NOT_POSITIVE_DEFINITE;
            }
            const double pivot = sqrt(s);
            f[at(i, i)] = pivot;
            for (int j = i + 1; j < d; j++) {
                // The test sits in the loop over lower rows because only they divide by the pivot.
                // The last pivot has none below it and may be zero, so {1, 1, 1, 1} factors.
                // Comparing with 0.0 catches a zero pivot when pivot_limit is itself 0.
                if (fabs(pivot) < pivot_limit || pivot == 0.0) {
                    note_error_detail(ERR_CHOLESKY_PIVOT,
                                      "The pivot of row " + std::to_string(i + 1) +
                                          " vanishes beside the matrix's largest variance: the matrix is singular");
                    return ERR_CHOLESKY_PIVOT;
                }
                double t = a[at(i, j)];
                for (int k = 0; k < i; k++)
                    t -= f[at(j, k)] * f[at(i, k)];
                f[at(j, i)] = t / pivot;
            }
        }
        for (size_t k = 0; k < f.size(); k++)
            l[k] = static_cast<float>(f[k]);
        return 0;
    } catch (const std::bad_alloc &) {
        return ERR_NO_MEMORY;
    }
}

// Independent unit deviates z give L z the covariance L L^T, so adding the mean yields the wanted
// distribution.
int draw_normal_vectors(const float *mean, int d, int count, const float *factor, float **out)
{
    std::vector<double> z;
    try {
        z.resize(static_cast<size_t>(d));
    } catch (const std::bad_alloc &) {
        return ERR_NO_MEMORY;
    }
    for (int v = 0; v < count; v++) {
        for (int k = 0; k < d; k++)
            z[k] = normal_deviate();
        for (int j = 0; j < d; j++) {
            double value = mean[j];
            for (int k = 0; k < d; k++)
                value += factor[static_cast<size_t>(j) * d + k] * z[k];
            out[j][v] = static_cast<float>(value);
        }
    }
    return 0;
}

int lookup_model_matrix(root_handle root, const char *path, dense_matrix &out)
{
    int type = 0, usage = 0;
    void *record = nullptr;
    int rc = get_entry_data(root, path, &type, &usage, nullptr, &record);
    if (rc != 0)
        return rc;
    // The record may be read as a matrix_record only once type and usage confirm it.
    if (type != TYPE_STRUCT || usage != USAGE_MATRIX)
        return ERR_DATA_TYPES;
    return read_dense_matrix(static_cast<const matrix_record *>(record), out);
}

}  // namespace ril
