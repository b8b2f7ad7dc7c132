// The per-field statistics and the percentile record.
#include "data/statistics/field_stats.h"

#include <math.h>

#include <vector>

#include "data/frames/missing_value.h"
#include "data/sorting/sorting.h"
#include "data/statistics/value_range.h"

namespace ril {
namespace {

constexpr double min_start = 1e12;
constexpr double max_start = -1e12;
constexpr double zero_tolerance = 1e-10;

bool near_zero(double x)
{
    return x < zero_tolerance && x > -zero_tolerance;
}

// Sums over the numeric items that are not missing.
struct moments {
    double sum = 0.0;     // of v, or v * w with weights
    double weight = 0.0;  // of w
    int count = 0;        // values that are not missing
};

// The sums of term(v) (times w with weights) over the values v that are not
// missing.
template <class T, class Term>
moments sums_of(const T *values, int n, const missing_code &code, const float *weights, Term term)
{
    moments m;
    for (int i = 0; i < n; i++) {
        double v = values[i];
        if (is_missing(code, v))
            continue;
        double t = term(v);
        m.count++;
        if (weights) {
            m.sum += t * weights[i];
            m.weight += weights[i];
        } else {
            m.sum += t;
        }
    }
    return m;
}

// sums_of over an int or float field; nothing for other types.
template <class Term>
moments field_sums(const name_entry *field, const missing_code &code, const float *weights,
                   Term term)
{
    switch (field->type) {
    case TYPE_INT:
        return sums_of(static_cast<const int32_t *>(field->data), field->count, code, weights, term);
    case TYPE_FLOAT:
        return sums_of(static_cast<const float *>(field->data), field->count, code, weights, term);
    default:
        return moments();
    }
}

moments field_moments(const name_entry *field, const missing_code &code, const float *weights)
{
    return field_sums(field, code, weights, [](double v) { return v; });
}

double mean_of(const name_entry *field, const missing_code &code, const float *weights)
{
    moments m = field_moments(field, code, weights);
    if (weights)
        return near_zero(m.weight) ? 0.0 : m.sum / m.weight;
    // String items count in the divisor and add nothing.
    int count = m.count + (field->type == TYPE_STRING ? field->count : 0);
    return count > 0 ? m.sum / count : 0.0;
}

double variance_of(const name_entry *field, const missing_code &code, const float *weights)
{
    double mean = mean_of(field, code, weights);
    moments m = field_sums(field, code, weights,
                           [mean](double v) { return (v - mean) * (v - mean); });
    if (m.count < 2)
        return m.sum;
    if (!weights)
        return m.sum / (m.count - 1);
    if (near_zero(m.weight))
        return 0.0;
    return m.count * m.sum / ((m.count - 1) * m.weight);
}

// Both extremes of the values that are not missing, found from the first
// of them on. False, min and max left as they are, when there is none.
template <class T>
bool extremes_of(const T *values, int n, const missing_code &code, double *min, double *max)
{
    value_range range(*min, *max);
    for (int i = 0; i < n; i++)
        if (!is_missing(code, values[i]))
            range.take(values[i]);
    *min = range.lo;
    *max = range.hi;
    return range.any;
}

}  // namespace

bool field_extremes(const name_entry *field, const char *md, double *min, double *max)
{
    const missing_code code = make_missing_code(md);
    switch (field->type) {
    case TYPE_INT:
        return extremes_of(static_cast<const int32_t *>(field->data), field->count, code, min, max);
    case TYPE_FLOAT:
        return extremes_of(static_cast<const float *>(field->data), field->count, code, min, max);
    case TYPE_STRING:
        if (field->count == 0)
            return false;
        *min = *max = 0.0;
        return true;
    default:
        return false;
    }
}

int field_min(const name_entry *field, float *out, const char *md)
{
    double min = min_start, max = max_start;
    field_extremes(field, md, &min, &max);
    *out = static_cast<float>(min);
    return 0;
}

int field_max(const name_entry *field, float *out, const char *md)
{
    double min = min_start, max = max_start;
    field_extremes(field, md, &min, &max);
    *out = static_cast<float>(max);
    return 0;
}

int field_sum(const name_entry *field, float *out, const char *md, const float *weights)
{
    *out = static_cast<float>(field_moments(field, make_missing_code(md), weights).sum);
    return 0;
}

int field_mean(const name_entry *field, float *out, const char *md, const float *weights)
{
    *out = static_cast<float>(mean_of(field, make_missing_code(md), weights));
    return 0;
}

double field_mean_value(const name_entry *field, const char *md)
{
    return mean_of(field, make_missing_code(md), nullptr);
}

int field_variance(const name_entry *field, float *out, const char *md, const float *weights)
{
    *out = static_cast<float>(variance_of(field, make_missing_code(md), weights));
    return 0;
}

int field_deviation(const name_entry *field, float *out, const char *md, const float *weights)
{
    *out = static_cast<float>(sqrt(variance_of(field, make_missing_code(md), weights)));
    return 0;
}

// ---- Percentiles ----------------------------------------------------------------

namespace {

// The kept entries of a record list, their values gathered into a vector of
// the field's type so that they can be sorted as a field of their own.
struct kept_records {
    std::vector<int32_t> records;
    std::vector<float> weights;
    std::vector<int32_t> int_values;
    std::vector<float> float_values;
    std::vector<char *> string_values;
};

void keep_records(const name_entry *field, const int32_t *records, int count,
                  const missing_code &code, const float *weights, kept_records &kept)
{
    kept.records.reserve(static_cast<size_t>(count));
    if (weights)
        kept.weights.reserve(static_cast<size_t>(count));
    for (int k = 0; k < count; k++) {
        int32_t r = records[k];
        switch (field->type) {
        case TYPE_INT: {
            int32_t v = static_cast<const int32_t *>(field->data)[r];
            if (is_missing(code, v))
                continue;
            kept.int_values.push_back(v);
            break;
        }
        case TYPE_FLOAT: {
            float v = static_cast<const float *>(field->data)[r];
            if (is_missing(code, v))
                continue;
            kept.float_values.push_back(v);
            break;
        }
        case TYPE_STRING: {
            char *v = static_cast<char *const *>(field->data)[r];
            if (is_missing_text(code, v))
                continue;
            kept.string_values.push_back(v);
            break;
        }
        default:
            continue;  // other types are never kept
        }
        kept.records.push_back(r);
        if (weights)
            kept.weights.push_back(weights[k]);
    }
}

void *gathered_values(const name_entry *field, kept_records &kept)
{
    switch (field->type) {
    case TYPE_INT:
        return kept.int_values.data();
    case TYPE_FLOAT:
        return kept.float_values.data();
    default:
        return kept.string_values.data();
    }
}

// Position in the sorted order of the weighted percentile t (0..1).
int weighted_position(const std::vector<int32_t> &order, const std::vector<float> &weights,
                      double total, double t)
{
    double s = 0.0;
    for (size_t p = 0; p < order.size(); p++) {
        double f = weights[static_cast<size_t>(order[p])] / total;
        if (s <= t && t <= s + f)
            return static_cast<int>(p);
        s += f;
        if (near_zero(s - t))
            return static_cast<int>(p);
    }
    // Rounding of the shares can leave the top end unreached.
    return static_cast<int>(order.size()) - 1;
}

int percentile_record(const name_entry *field, const int32_t *records, int count, float percent,
                      const char *md, int32_t *out_record, const float *weights)
{
    double p = percent;
    if (!(p >= 0.0))
        p = 0.0;  // also NaN
    if (p > 100.0)
        p = 100.0;
    missing_code code = make_missing_code(md);
    kept_records kept;
    keep_records(field, records, count, code, weights, kept);
    int k = static_cast<int>(kept.records.size());
    if (k == 0)
        return 0;

    double total = 0.0;
    if (weights) {
        for (float w : kept.weights)
            total += w;
        if (near_zero(total))
            return 0;
    }

    // Sort the positions of the kept entries by their gathered values: the
    // same scheme and the same order as sorting their record numbers.
    name_entry view = *field;
    view.data = gathered_values(field, kept);
    view.count = k;
    name_entry *view_list[1] = {&view};
    std::vector<int32_t> order(static_cast<size_t>(k));
    for (int i = 0; i < k; i++)
        order[static_cast<size_t>(i)] = i;
    int code_sort = sort_records(view_list, 1, order.data(), 0, k - 1, 1);
    if (code_sort != 0)
        return code_sort;

    int position;
    if (weights)
        position = weighted_position(order, kept.weights, total, p / 100.0);
    else
        position = static_cast<int>((k - 1) * p / 100.0);
    *out_record = kept.records[static_cast<size_t>(order[static_cast<size_t>(position)])];
    return 0;
}

}  // namespace

int field_percentile_record(const name_entry *field, const int32_t *records, int count,
                            float percent, const char *md, int32_t *out_record,
                            const float *weights)
{
    // The record is set last, after every allocation: -1 when one fails.
    *out_record = -1;
    return percentile_record(field, records, count, percent, md, out_record, weights);
}

}  // namespace ril
