// Statistics behind the rules: per-variable ranges of each class, the
// diagonal points that stand for a class, and the linguistic labels.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "data/statistics/value_range.h"
#include "som/rules/rule_internal.h"

namespace ril {

const char *const rule_label_texts[rule_label_count] = {
    "LOW", "ABOUT_MEDIUM", "HIGH",
    "VERY_LOW", "SOMEWHAT_LOW", "MEDIUM", "SOMEWHAT_HIGH", "VERY_HIGH"};

namespace {

enum {
    LABEL_LOW, LABEL_ABOUT_MEDIUM, LABEL_HIGH,
    LABEL_VERY_LOW, LABEL_SOMEWHAT_LOW, LABEL_MEDIUM, LABEL_SOMEWHAT_HIGH, LABEL_VERY_HIGH
};

constexpr double fine_scale_weight = 1.5;

// ---- Sorting ----------------------------------------------------------------

// Unsigned keys that order like the floats (negative ones reversed).
uint32_t float_key(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return (bits & 0x80000000u) ? ~bits : (bits | 0x80000000u);
}

float key_float(uint32_t key)
{
    uint32_t bits = (key & 0x80000000u) ? (key & 0x7FFFFFFFu) : ~key;
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Three passes of 11, 11 and 10 bits; the result ends in keys.
void radix_sort_keys(uint32_t *keys, uint32_t *temp, int count)
{
    constexpr int shifts[3] = {0, 11, 22};
    for (int shift : shifts) {
        uint32_t counts[2048] = {};
        for (int i = 0; i < count; i++)
            counts[(keys[i] >> shift) & 0x7FF]++;
        uint32_t position = 0;
        for (uint32_t &c : counts) {
            uint32_t n = c;
            c = position;
            position += n;
        }
        for (int i = 0; i < count; i++)
            temp[counts[(keys[i] >> shift) & 0x7FF]++] = keys[i];
        std::swap(keys, temp);
    }
    // Three passes leave the result in the second buffer.
    std::memcpy(temp, keys, sizeof(uint32_t) * count);
}

// ---- Range of mode 0 --------------------------------------------------------

// The window starts at the value nearest the mean and its successor, then
// grows by one place per step at the end nearer the mean.
void widen_window(const float *sorted, int count, double mean, double mass_fraction,
                  variable_stats &s)
{
    int nearest = 0;
    double nearest_distance = std::fabs(sorted[0] - mean);
    for (int i = 1; i < count; i++) {
        double d = std::fabs(sorted[i] - mean);
        if (d < nearest_distance) {
            nearest_distance = d;
            nearest = i;
        }
    }
    int last = count - 1;
    int lo = nearest < last ? nearest : count - 2;
    int hi = nearest + 1 >= count ? last : nearest + 1;
    // A single value has no place before it.
    lo = std::clamp(lo, 0, last);
    hi = std::clamp(hi, 0, last);
    int steps = static_cast<int>(count * mass_fraction);
    for (int step = 0; step < steps && (lo > 0 || hi < last); step++) {
        // The farther lower end lets the upper end move, when it can; else the
        // lower end moves, when it can. Written without branches: which end
        // moves depends on the data and defeats prediction.
        bool lower_farther = std::fabs(sorted[lo] - mean) > std::fabs(sorted[hi] - mean);
        bool move_upper = lower_farther ? hi < last : lo == 0;
        hi += move_upper;
        lo -= !move_upper;
    }
    s.low = sorted[lo];
    s.high = sorted[hi];
}

// ---- Labels -----------------------------------------------------------------

struct triangle {
    double left, right, peak;
};

int best_of_coarse_scale(const double *sums)
{
    int best = sums[LABEL_ABOUT_MEDIUM] >= sums[LABEL_LOW] ? LABEL_ABOUT_MEDIUM : LABEL_LOW;
    if (sums[LABEL_HIGH] > sums[best])
        best = LABEL_HIGH;
    return best;
}

int best_of_fine_scale(const double *sums)
{
    int low = sums[LABEL_SOMEWHAT_LOW] >= sums[LABEL_VERY_LOW] ? LABEL_SOMEWHAT_LOW : LABEL_VERY_LOW;
    int mid = sums[LABEL_SOMEWHAT_HIGH] >= sums[LABEL_MEDIUM] ? LABEL_SOMEWHAT_HIGH : LABEL_MEDIUM;
    int best = sums[mid] > sums[low] ? mid : low;
    if (sums[LABEL_VERY_HIGH] > sums[best])
        best = LABEL_VERY_HIGH;
    return best;
}

void compute_global_ranges(rule_problem &p)
{
    const int n = p.variable_count;
    p.global_min.assign(n, rule_initial_min);
    p.global_max.assign(n, rule_initial_max);
    for (int v = 0; v < n; v++) {
        const rule_column &c = p.columns[v];
        value_range range(rule_initial_min, rule_initial_max);
        for (int i = 0; i < p.record_count; i++) {
            const double x = rule_value(c, i);
            if (rule_value_present(p.md, x))
                range.take(static_cast<float>(x));
        }
        p.global_min[v] = range.lo;
        p.global_max[v] = range.hi;
    }
}

// Point j lies j ninths along the diagonal of the class's bounding box; the
// step is held in single precision.
void set_diagonal_points(rule_problem &p, int c)
{
    const int n = p.variable_count;
    for (int v = 0; v < n; v++) {
        const variable_stats &s = p.class_stats[static_cast<size_t>(c) * n + v];
        float step = static_cast<float>((s.max - s.min) / 9.0);
        for (int j = 0; j < rule_diagonal_points; j++)
            p.points[(static_cast<size_t>(c) * rule_diagonal_points + j) * n + v] =
                s.min + j * static_cast<double>(step);
    }
}

}  // namespace

void sort_floats_ascending(float *values, int count, std::vector<uint32_t> &work)
{
    if (count < 2)
        return;
    work.resize(2 * static_cast<size_t>(count));
    uint32_t *keys = work.data();
    for (int i = 0; i < count; i++)
        keys[i] = float_key(values[i]);
    if (count < 256) {
        std::sort(keys, keys + count);
        for (int i = 0; i < count; i++)
            values[i] = key_float(keys[i]);
        return;
    }
    uint32_t *temp = keys + count;
    radix_sort_keys(keys, temp, count);
    for (int i = 0; i < count; i++)
        values[i] = key_float(temp[i]);
}

variable_stats variable_statistics(float *values, int count, const rule_settings &settings,
                                   std::vector<uint32_t> &work)
{
    // A class without a value of the variable has no range: nothing lies in
    // it, and its points stand nowhere.
    const double none = std::numeric_limits<double>::quiet_NaN();
    variable_stats s{none, none, none, none, none, none};
    if (count <= 0)
        return s;
    value_range range(rule_initial_min, rule_initial_max);
    double sum = 0;
    for (int i = 0; i < count; i++) {
        range.take(values[i]);
        sum += values[i];
    }
    s.min = range.lo;
    s.max = range.hi;
    s.mean = sum / count;
    double squares = 0;
    for (int i = 0; i < count; i++) {
        double d = values[i] - s.mean;
        squares += d * d;
    }
    s.deviation = std::sqrt(squares / count);
    if (settings.range_mode == 1) {
        // The deviation, in the values' own unit, so that a change of unit
        // moves the range with the values.
        double spread = settings.variance_factor * s.deviation;
        s.low = s.mean - spread;
        s.high = s.mean + spread;
    } else {
        sort_floats_ascending(values, count, work);
        widen_window(values, count, s.mean, settings.mass_fraction, s);
    }
    return s;
}

double triangle_membership(double x, double left, double right, double peak)
{
    if (x <= left || x >= right)
        return 0;
    if (x >= peak)
        return (right - x) / (right - peak);
    return (x - left) / (peak - left);
}

int best_linguistic_label(const float *values, int count, double global_min, double global_max)
{
    const double m = (global_min + global_max) / 2;
    const double h = (global_max - global_min) / 2;
    const triangle shapes[rule_label_count] = {
        {m - 2 * h, m, m - h},
        {m - h, m + h, m},
        {m, m + 2 * h, m + h},
        {m - 1.5 * h, m - 0.5 * h, m - h},
        {m - h, m, m - 0.5 * h},
        {m - 0.5 * h, m + 0.5 * h, m},
        {m, m + h, m + 0.5 * h},
        {m + 0.5 * h, m + 1.5 * h, m + h},
    };
    double sums[rule_label_count] = {};
    for (int i = 0; i < count; i++) {
        for (int k = 0; k < rule_label_count; k++)
            sums[k] += triangle_membership(values[i], shapes[k].left, shapes[k].right, shapes[k].peak);
    }
    // Weighted after summing, so that equal sums of the two scales stay equal.
    for (int k = LABEL_VERY_LOW; k < rule_label_count; k++)
        sums[k] *= fine_scale_weight;
    int coarse = best_of_coarse_scale(sums);
    int fine = best_of_fine_scale(sums);
    return sums[fine] > sums[coarse] ? fine : coarse;
}

bool rule_value_present(const missing_code &md, double value)
{
    return value == value && !is_missing(md, value);
}

double rule_value(const rule_column &column, int32_t record)
{
    return column.floats ? static_cast<double>(column.floats[record]) : static_cast<double>(column.ints[record]);
}

void gather_values(const rule_column &column, const std::vector<int32_t> &records, const missing_code &md,
                   std::vector<float> &out)
{
    out.resize(records.size());
    size_t kept = 0;
    for (int32_t record : records) {
        const double x = rule_value(column, record);
        // Written in any case; kept (counted) only when there.
        out[kept] = static_cast<float>(x);
        kept += rule_value_present(md, x);
    }
    out.resize(kept);
}

void compute_rule_statistics(rule_problem &p)
{
    const int n = p.variable_count;
    const size_t class_count = p.classes.size();
    compute_global_ranges(p);
    p.class_stats.assign(class_count * n, variable_stats{});
    p.labels.assign(class_count * n, LABEL_ABOUT_MEDIUM);
    p.points.assign(class_count * rule_diagonal_points * n, 0.0);
    p.active.assign(class_count, 0);
    for (size_t c = 0; c < class_count; c++)
        p.active[c] = !p.classes[c].empty();  // an empty class is never a target
    std::vector<float> values;
    std::vector<uint32_t> work;
    // Variable by variable, so each field stays in the cache while every
    // class reads its records from it.
    for (int v = 0; v < n; v++) {
        for (size_t c = 0; c < class_count; c++) {
            const std::vector<int32_t> &records = p.classes[c];
            if (records.empty())
                continue;
            gather_values(p.columns[v], records, p.md, values);
            const int count = static_cast<int>(values.size());
            // Every rule of the class on this variable carries the label:
            // taken once here, from the values in class order, before any sort.
            p.labels[c * n + v] =
                best_linguistic_label(values.data(), count, p.global_min[v], p.global_max[v]);
            p.class_stats[c * n + v] = variable_statistics(values.data(), count, p.settings, work);
        }
    }
    for (size_t c = 0; c < class_count; c++) {
        if (p.active[c])
            set_diagonal_points(p, static_cast<int>(c));
    }
}

}  // namespace ril
