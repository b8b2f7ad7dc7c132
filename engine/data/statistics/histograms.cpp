// fldhisto and clhisto: equal-width histograms.
#include "data/statistics/histograms.h"

#include <math.h>

#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "data/frames/data_frame.h"
#include "data/frames/class_access.h"
#include "data/data_words.h"
#include "data/frames/numeric_text.h"
#include "kernel/namespace/frames.h"
#include "kernel/namespace/namespace.h"
#include "kernel/platform/memory_limit.h"

namespace ril {
namespace {

// Bin i spans min + i w to min + (i + 1) w, w = (max - min) / bins, each
// bound worked out from the minimum in double (a running sum of the widths
// would carry a rounding per bin, far from zero a large one); the last
// upper bound is the maximum itself.
// The extremes start from the first value that is a number (a start bound
// would decide them for values beyond it); only values that are all NaN
// leave them at (start, -start). They are exact in the type they are
// sought in (float for float values, where the search runs widest, double
// for ints).
template <typename T, typename Extreme>
void bounds_from(const T *values, int count, int bins, Extreme start, double *lower, double *upper)
{
    int first = 0;
    while (first < count && values[first] != values[first])
        first++;
    Extreme minimum = first < count ? static_cast<Extreme>(values[first]) : start;
    Extreme maximum = first < count ? minimum : -start;
    for (int i = first + 1; i < count; i++) {
        Extreme x = static_cast<Extreme>(values[i]);
        if (x < minimum)
            minimum = x;
        if (x > maximum)
            maximum = x;
    }
    const double low = minimum, high = maximum;
    double width = high == low ? 0.0 : (high - low) / bins;
    for (int i = 0; i < bins; i++) {
        lower[i] = low + i * width;
        upper[i] = i + 1 == bins ? high : low + (i + 1) * width;
    }
}

// Bounds that ascend without gaps: then the first bin that accepts for x is the
// last one whose lower bound is <= x, whatever rounding did to the widths.
bool chained_ascending(int bins, const double *lower, const double *upper)
{
    if (!(lower[0] <= lower[0]))
        return false;
    for (int i = 0; i + 1 < bins; i++) {
        if (!(upper[i] == lower[i + 1]) || !(lower[i] <= lower[i + 1]))
            return false;
    }
    return true;
}

// The counting rule bin by bin.
template <typename T>
void count_by_scan(const T *values, int count, int bins, const double *lower, const double *upper,
                   int32_t *counts)
{
    for (int k = 0; k < count; k++) {
        double x = values[k];
        for (int i = 0; i < bins; i++) {
            if (lower[i] <= x && (x < upper[i] || i == bins - 1)) {
                counts[i]++;
                break;
            }
        }
    }
}

// The same counts in O(1) per value: a candidate bin from the value's place
// in the range, then steps to a neighbour until the stored bounds agree.
template <typename T>
void count_by_position(const T *values, int count, int bins, const double *lower,
                       const double *upper, int32_t *counts)
{
    double low = lower[0];
    double span = upper[bins - 1] - low;
    double scale = span > 0.0 && isfinite(span) ? bins / span : 0.0;
    int last = bins - 1;
    for (int k = 0; k < count; k++) {
        double x = values[k];
        if (x != x)
            continue;
        int c = last;
        if (scale > 0.0) {
            double place = (x - low) * scale;
            c = place <= 0.0 ? 0 : place >= last ? last : static_cast<int>(place);
        }
        while (c > 0 && !(lower[c] <= x))
            c--;
        while (c < last && lower[c + 1] <= x)
            c++;
        if (lower[c] <= x)
            counts[c]++;
    }
}

template <typename T>
void counts_of(const T *values, int count, int bins, const double *lower, const double *upper,
               int32_t *counts)
{
    for (int i = 0; i < bins; i++)
        counts[i] = 0;
    if (bins <= 0)
        return;
    if (chained_ascending(bins, lower, upper))
        count_by_position(values, count, bins, lower, upper, counts);
    else
        count_by_scan(values, count, bins, lower, upper, counts);
}

// A numeric field's bounds and counts.
struct histogram {
    std::vector<double> lower;
    std::vector<double> upper;
    std::vector<int32_t> counts;

    explicit histogram(int bins) : lower(bins), upper(bins), counts(bins) {}
    int bins() const { return static_cast<int>(lower.size()); }
};

void field_bounds(const name_entry *field, histogram &h)
{
    if (field->type == TYPE_INT)
        histogram_bounds(static_cast<const int32_t *>(field->data), field->count, h.bins(),
                         h.lower.data(), h.upper.data());
    else
        histogram_bounds(static_cast<const float *>(field->data), field->count, h.bins(),
                         h.lower.data(), h.upper.data());
}

// A new field of the values' type (TYPE_FLOAT or TYPE_INT) in frame.
template <class T>
int insert_values(root_handle root, const char *frame, const char *name, int type,
                  const std::vector<T> &values)
{
    void *data = nullptr;
    int count = static_cast<int>(values.size());
    int code = alloc_typed_vector(type, count, &data);
    if (code != 0)
        return code;
    std::copy(values.begin(), values.end(), static_cast<T *>(data));
    return insert_field(root, frame, name, type, USAGE_FIELD, count, data);
}

int insert_floats(root_handle root, const char *frame, const char *name,
                  const std::vector<float> &values)
{
    return insert_values(root, frame, name, TYPE_FLOAT, values);
}

std::vector<float> rounded(const std::vector<double> &values)
{
    return std::vector<float>(values.begin(), values.end());
}

int insert_ints(root_handle root, const char *frame, const char *name,
                const std::vector<int32_t> &values)
{
    return insert_values(root, frame, name, TYPE_INT, values);
}

std::vector<float> bin_centres(const histogram &h)
{
    std::vector<float> centres(h.lower.size());
    for (size_t i = 0; i < centres.size(); i++)
        centres[i] = static_cast<float>((h.lower[i] + h.upper[i]) * 0.5);
    return centres;
}

constexpr int no_bins = 1;

// The checks both histograms make of the field (its type and count as read),
// then its bins in h. no_bins when bins <= 0: the old output is removed and
// there is nothing more to do.
int field_bins(root_handle root, const char *field_path, int type, int count, int bins,
               const char *output, const name_entry **field, histogram &h)
{
    if (!is_number_kind(type))
        return ERR_DATA_TYPES;
    if (count <= 0)
        return ERR_LENGTH_MISMATCH;
    if (bins <= 0) {
        remove_entry(root, output);
        return no_bins;
    }
    // Per bin: its bounds and count here, then the centre, bounds and count
    // written out.
    if (!request_fits(bins, 2 * sizeof(double) + 5 * sizeof(float)))
        return ERR_NO_MEMORY;
    name_entry *entry = nullptr;
    find_entry(root, field_path, &entry);
    h = histogram(bins);
    field_bounds(entry, h);
    *field = entry;
    return 0;
}

// Replaces the output by a new frame that starts with the bin centres "x".
int start_output(root_handle root, const char *output, const histogram &h)
{
    remove_entry(root, output);
    int code = create_data_frame(root, output);
    if (code < 0)
        return code;
    return insert_floats(root, output, "x", bin_centres(h));
}

// The histogram is complete before the old output goes, since the output may
// hold the field.
int fldhisto_body(root_handle root, const char *field_path, int bins, const char *output,
                  int cumulative, int with_bounds)
{
    int type = 0;
    int usage = USAGE_FIELD;
    int count = 0;
    void *data = nullptr;
    int code = get_entry_data(root, field_path, &type, &usage, &count, &data);
    if (code != 0)
        return code;
    const name_entry *field = nullptr;
    histogram h(0);
    code = field_bins(root, field_path, type, count, bins, output, &field, h);
    if (code != 0)
        return code == no_bins ? 0 : code;
    if (type == TYPE_INT)
        histogram_counts(static_cast<const int32_t *>(data), count, bins, h.lower.data(),
                         h.upper.data(), h.counts.data());
    else
        histogram_counts(static_cast<const float *>(data), count, bins, h.lower.data(),
                         h.upper.data(), h.counts.data());
    if (cumulative) {
        for (int i = 1; i < bins; i++)
            h.counts[i] += h.counts[i - 1];
    }

    code = start_output(root, output, h);
    if (code == 0 && with_bounds)
        code = insert_floats(root, output, "low", rounded(h.lower));
    if (code == 0 && with_bounds)
        code = insert_floats(root, output, "up", rounded(h.upper));
    if (code == 0)
        code = insert_ints(root, output, "N", h.counts);
    return code;
}

// Item r of a numeric field as a float; a record number outside it reads 0.
float value_or_zero(const name_entry *field, int32_t r)
{
    return r < 0 || r >= field->count ? 0.0f : item_float(field, r);
}

int clhisto_body(root_handle root, const char *cldata_path, const char *field_path, int bins,
                 const char *output)
{
    int type = 0;
    int usage = USAGE_FIELD;
    int count = 0;
    get_entry_data(root, field_path, &type, &usage, &count, nullptr);
    class_data classes;
    int code = open_class_data(root, cldata_path, classes);
    if (code != 0)
        return code;
    const name_entry *field = nullptr;
    histogram h(0);
    code = field_bins(root, field_path, type, count, bins, output, &field, h);
    if (code != 0)
        return code == no_bins ? 0 : code;

    if (!request_fits(static_cast<double>(bins) * classes.count(), sizeof(int32_t)))
        return ERR_NO_MEMORY;
    // table[b][c]: the count of bin b in class c.
    std::vector<std::vector<int32_t>> table(static_cast<size_t>(bins),
                                            std::vector<int32_t>(static_cast<size_t>(classes.count())));
    std::vector<float> values;
    for (int c = 0; c < classes.count(); c++) {
        const int32_t *members = classes.items(c);
        values.resize(static_cast<size_t>(classes.size(c)));
        for (size_t k = 0; k < values.size(); k++)
            values[k] = value_or_zero(field, members[k]);
        histogram_counts(values.data(), static_cast<int>(values.size()), bins, h.lower.data(),
                         h.upper.data(), h.counts.data());
        for (int b = 0; b < bins; b++)
            table[static_cast<size_t>(b)][static_cast<size_t>(c)] = h.counts[static_cast<size_t>(b)];
    }

    code = start_output(root, output, h);
    if (code != 0)
        return code;
    std::string data_frame = std::string(output) + ".data";
    code = create_data_frame(root, data_frame.c_str());
    if (code < 0)
        return code;
    for (int b = 0; b < bins; b++) {
        code = insert_ints(root, data_frame.c_str(), c_format("%d", b).c_str(),
                           table[static_cast<size_t>(b)]);
        if (code != 0)
            return code;
    }
    return 0;
}

}  // namespace

void histogram_bounds(const int32_t *values, int count, int bins, double *lower, double *upper)
{
    bounds_from(values, count, bins, 1e10, lower, upper);
}

void histogram_bounds(const float *values, int count, int bins, double *lower, double *upper)
{
    bounds_from(values, count, bins, 1e32f, lower, upper);
}

void histogram_counts(const int32_t *values, int count, int bins, const double *lower,
                      const double *upper, int32_t *counts)
{
    counts_of(values, count, bins, lower, upper, counts);
}

void histogram_counts(const float *values, int count, int bins, const double *lower,
                      const double *upper, int32_t *counts)
{
    counts_of(values, count, bins, lower, upper, counts);
}

int field_histogram(root_handle root, const char *field, int bins, const char *output,
                    int cumulative, int bounds)
{
    return fldhisto_body(root, field, bins, output, cumulative, bounds);
}

int class_histograms(root_handle root, const char *cldata, const char *field, int bins,
                     const char *output)
{
    return clhisto_body(root, cldata, field, bins, output);
}

int cmd_fldhisto(const module_call &call, const command_args &a)
{
    return field_histogram(call.root, a.text("-f"), a.integer("-max"), a.text("-dout"),
                           a.integer("-cum"), a.integer("-bounds"));
}

int cmd_clhisto(const module_call &call, const command_args &a)
{
    return class_histograms(call.root, a.text("-c"), a.text("-f"), a.integer("-max"),
                            a.text("-dout"));
}

}  // namespace ril
