// "kernel" and "evalkern": Gaussian kernels placed on the quantiles of a
// frame's values, and the density of their equal mixture.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "kernel/namespace/frames.h"
#include "data/frames/data_frame.h"
#include "text/code_lengths.h"
#include "text/field_vector.h"
#include "text/map_model_inputs.h"
#include "text/model_evaluation.h"

namespace ril {
namespace {

// Pools the values of all fields into one ascending list, so the kernels describe the frame as a
// whole and not field by field.
std::vector<float> sorted_values(const data_frame &data)
{
    std::vector<float> all;
    all.reserve(static_cast<size_t>(data.count()) * static_cast<size_t>(data.records));
    for (int j = 0; j < data.count(); j++)
        for (int32_t r = 0; r < data.records; r++)
            all.push_back(item_float(data.fields[j], r));
    std::sort(all.begin(), all.end(), [](float a, float b) { return compare_floats(a, b) < 0; });
    return all;
}

// Half the gap to the one neighbour at either end, elsewhere a quarter of
// the span between the two neighbours; widths that come out 0 (equal
// centres) take the smallest positive width, or 1e30 when there is none.
void kernel_widths(const float *centre, float *width, int k)
{
    // Both ends read a neighbour, so k must be at least 2, which make_kernels checks. Centres 1,
    // 3, 7 give the widths 1, 1.5 and 2.
    width[0] = (centre[1] - centre[0]) * 0.5f;
    width[k - 1] = (centre[k - 1] - centre[k - 2]) * 0.5f;
    for (int i = 1; i < k - 1; i++)
        width[i] = (centre[i + 1] - centre[i - 1]) * 0.25f;
    float fallback = 1e30f;
    bool any = false;
    // Centres 2, 2, 2, 6 give 0, 0, 1, 2 at first; the smallest positive width is 1, so they end
    // as 1, 1, 1, 2.
    for (int i = 0; i < k; i++)
        if (width[i] > 0.0f) {
            fallback = any ? std::min(fallback, width[i]) : width[i];
            any = true;
        }
    // The negated test catches a NaN width as well as 0, which a plain comparison with 0 would let
    // through.
    for (int i = 0; i < k; i++)
        if (!(width[i] > 0.0f))
            width[i] = fallback;
}

}  // namespace

// The normal density with mean a and standard deviation s. As s is a divisor, it must not be 0,
// which is why kernel_widths replaces zero widths.
double gauss_density(double a, double s, double x)
{
    return std::exp(-(x - a) * (x - a) / (2.0 * s * s)) / (std::sqrt(2.0 * std::numbers::pi) * s);
}

int make_kernels(root_handle root, const char *d, const char *dout, int nkern)
{
    if (entry_exists(root, dout))
        return ERR_ENTRY_EXISTS;
    data_frame data;
    int rc = get_numeric_frame(root, d, data);
    if (rc != 0)
        return rc;
    const int64_t total = static_cast<int64_t>(data.count()) * data.records;
    // With at least 2 kernels the widths have neighbours to read. The position i * total / (nkern
    // + 1) stays below total because i is at most nkern: 10 values and 4 kernels take positions 2,
    // 4, 6 and 8 of the sorted list.
    if (nkern < 2 || total < nkern)
        return ERR_INDEX_OVERFLOW;
    const std::vector<float> all = sorted_values(data);

    field_vector centres(TYPE_FLOAT);
    field_vector widths(TYPE_FLOAT);
    if ((rc = centres.allocate(nkern)) != 0 || (rc = widths.allocate(nkern)) != 0)
        return rc;
    // The position in 64 bits: i * T passes 2^31 on large frames.
    for (int i = 1; i <= nkern; i++)
        centres.floats()[i - 1] = all[static_cast<size_t>(static_cast<int64_t>(i) * total / (nkern + 1))];
    kernel_widths(centres.floats(), widths.floats(), nkern);

    // The frame is created only once both vectors are filled, so running out of memory there
    // leaves no empty frame behind.
    if ((rc = create_data_frame(root, dout)) != 0)
        return rc;
    if ((rc = centres.insert(root, dout, "avg")) != 0)
        return rc;
    // Despite its name, "var" holds the widths themselves, which evaluate_kernels uses as standard
    // deviations, not as their squares.
    return widths.insert(root, dout, "var");
}

int evaluate_kernels(root_handle root, const char *f, const char *k, const char *fout)
{
    if (entry_exists(root, fout))
        return ERR_ENTRY_EXISTS;
    int usage = USAGE_FIELD;
    int type = 0;
    int n = 0;
    void *xs = nullptr;
    int rc = get_entry_data(root, f, &type, &usage, &n, &xs);
    if (rc != 0)
        return rc;
    if (type != TYPE_FLOAT)
        return ERR_DATA_TYPES;
    data_frame kernel;
    if ((rc = open_data_frame(root, k, 0, kernel)) != 0)
        return rc;
    // The two fields are told apart by position, not by name: the first is taken as the centres,
    // the second as the widths.
    if (n <= 0 || kernel.count() != 2)
        return ERR_LENGTH_MISMATCH;
    name_entry *const *fields = kernel.data();
    if (fields[0]->type != TYPE_FLOAT || fields[1]->type != TYPE_FLOAT)
        return ERR_DATA_TYPES;
    const int m = fields[0]->count;
    if (m <= 0 || fields[1]->count != m)
        return ERR_LENGTH_MISMATCH;

    const float *centre = static_cast<const float *>(fields[0]->data);
    const float *width = static_cast<const float *>(fields[1]->data);
    const float *x = static_cast<const float *>(xs);
    field_vector out(TYPE_FLOAT);
    if ((rc = out.allocate(n)) != 0)
        return rc;
    // Each output value is the plain mean of the m kernel densities at x[i], summed in double, so
    // the work grows with n * m.
    for (int i = 0; i < n; i++) {
        double sum = 0.0;
        for (int j = 0; j < m; j++)
            sum += gauss_density(centre[j], width[j], x[i]);
        out.floats()[i] = static_cast<float>(sum / m);
    }
    if ((rc = create_parent_frames(root, fout, USAGE_DATA)) != 0)
        return rc;
    return out.insert(root, nullptr, fout);
}

}  // namespace ril
