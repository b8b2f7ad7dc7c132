// The class statistics over the fields of a data frame: clsum, clavg, clvar,
// clmin, clmax, cladev, clkey and clquar, and their common start.
#include "data/statistics/class_stats.h"

#include <math.h>
#include <stdint.h>
#include <string.h>

#include <string>
#include <vector>

#include "data/frames/data_frame.h"
#include "data/frames/class_ops.h"
#include "data/statistics/field_stats.h"
#include "data/frames/numeric_text.h"
#include "kernel/namespace/frames.h"
#include "kernel/namespace/namespace.h"
#include "kernel/namespace/typed_vectors.h"

namespace ril {
namespace {

// Turns groups of record numbers into one value per class, for the accepted fields of a source
// data frame, and stores each result vector as a new field of dout. Each public function first
// goes through start_run, which fills a class_run with the fields, classes, missing code, weights
// and member bounds; after that the run is only read. for_each_result_field then picks fields by
// type, checks the bounds against the field's length and hands the field to a fill routine that
// writes slot j for class j. A vector belongs to the routine that allocated it until insert_result
// takes it over, so an error path must free only what has not yet been passed on.
constexpr double zero_tolerance = 1e-10;
// These two starts reach the output when a class has members but none of them yields a usable
// value. A class without members gives 0 instead, because fill_floats leaves the switch before
// they are used.
constexpr double class_min_start = 1e16;
constexpr double class_max_start = -1e16;
// Used by clkey when no missing code is active. It becomes -9999 in an int or float result and the
// text "-9999.000000" in a string result.
constexpr double key_fill_without_code = -9999.0;

// Both comparisons are strict and both fail for NaN, so a NaN weight sum is not treated as zero
// and carries through into the result.
bool near_zero(double x)
{
    return x < zero_tolerance && x > -zero_tolerance;
}

// What a word has once its start succeeded.
struct class_run {
    // The bounds start inverted (lowest above highest), and they stay so when no class has a
    // member. members_fit reads that state as "nothing to check".
    class_stat_input in;
    const float *weights = nullptr;  // -sw, one per record
    int32_t lowest = INT32_MAX;      // smallest and largest class member
    int32_t highest = INT32_MIN;
};

// Looks at every field of the source frame, including those whose type the word will skip, so the
// weight length needed does not depend on the word. Without fields it gives 0.
int longest_field(const class_stat_input &in)
{
    int longest = 0;
    for (int f = 0; f < in.data.count(); f++) {
        if (in.data.fields[f]->count > longest)
            longest = in.data.fields[f]->count;
    }
    return longest;
}

// One pass over all members at the start lets members_fit test each field with two comparisons
// instead of walking the classes again.
void find_member_bounds(class_run &run)
{
    const class_data &classes = run.in.classes;
    for (int j = 0; j < classes.count(); j++) {
        const int32_t *members = classes.items(j);
        for (int k = 0; k < classes.size(j); k++) {
            if (members[k] < run.lowest)
                run.lowest = members[k];
            if (members[k] > run.highest)
                run.highest = members[k];
        }
    }
}

// Every class member is a record number of a field of `records` items.
bool members_fit(const class_run &run, int records)
{
    // With members 0 to 9 the highest is 9, so a field of 10 items passes and one of 9 items does
    // not, since item 9 would lie past its end. A run without members fits any field, even an
    // empty one.
    return run.lowest > run.highest || (run.lowest >= 0 && run.highest < records);
}

// The start of every class statistic: weights (when sw is given), the fields,
// the classes, the weight length, then dout made when missing.
int start_run(root_handle root, const char *d, const char *c, const char *dout, const char *md,
              const char *sw, class_run &run)
{
    int weight_count = 0;
    if (sw) {
        int code = get_weight_field(root, sw, &run.weights, &weight_count);
        if (code < 0)
            return code;
    }
    int code = open_data_frame(root, d, 0, run.in.data);
    if (code != 0)
        return code;
    code = open_class_data(root, c, run.in.classes);
    if (code != 0)
        return code;
    // Weights are read by record number: a short weight field would be read
    // past its end.
    if (sw && weight_count < longest_field(run.in))
        return ERR_LENGTH_MISMATCH;
    name_entry *existing = nullptr;
    if (find_entry(root, dout, &existing) != 0) {
        code = create_data_frame(root, dout);
        if (code != 0)
            return code;
    }
    run.in.code = make_missing_code(md);
    // Needs the opened classes, and must run before any for_each_result_field: with the bounds
    // still at their initial values, members_fit would accept every field.
    find_member_bounds(run);
    return 0;
}

// Field "x" with extension "avg" gives "x_avg"; a null extension keeps "x", so the result has the
// same name as its source.
std::string result_name(const char *field, const char *ext)
{
    return ext ? c_format("%s_%s", field, ext) : std::string(field);
}

// Takes over data in both outcomes: on success dout holds it, on failure it is freed here. Callers
// must not free or use the vector after this call.
int insert_result(root_handle root, const char *dout, const std::string &name, int type,
                  int count, void *data)
{
    int code = insert_field(root, dout, name.c_str(), type, USAGE_FIELD, count, data);
    if (code != 0)
        free_typed_vector(type, count, data);
    return code;
}

// Calls make(field) for every field of a type the word accepts, once the
// class members are known to be record numbers of that field.
template <class Make>
int for_each_result_field(const class_run &run, bool (*accepts)(int type), Make make)
{
    for (int f = 0; f < run.in.data.count(); f++) {
        const name_entry *field = run.in.data.fields[f];
        if (!accepts(field->type))
            continue;
        if (!members_fit(run, field->count))
            return ERR_CLASS_INDEX;
        int code = make(field);
        if (code != 0)
            return code;
    }
    return 0;
}

// Makes a result vector of one item per class, fills it with fill(data)
// (0 or a code) and stores it in dout under name; a failed step frees it.
template <class Fill>
int add_class_result(root_handle root, const char *dout, const std::string &name, int type,
                     int classes, Fill fill)
{
    void *data = nullptr;
    int code = alloc_typed_vector(type, classes, &data);
    if (code != 0)
        return code;
    // The vector is not yet part of dout while it is filled, so a failing fill leaves no half-made
    // field there. String results can fail this way when a text copy runs out of memory.
    code = fill(data);
    if (code != 0) {
        free_typed_vector(type, classes, data);
        return code;
    }
    return insert_result(root, dout, name, type, classes, data);
}

// Calls read(reader) with a function from record number to value: the item
// as a double for int and float fields, 0 for string items.
template <class Use>
void with_reader(const name_entry *field, Use use)
{
    if (field->type == TYPE_INT) {
        const int32_t *values = static_cast<const int32_t *>(field->data);
        use([values](int32_t r) { return static_cast<double>(values[r]); });
    } else if (field->type == TYPE_FLOAT) {
        const float *values = static_cast<const float *>(field->data);
        use([values](int32_t r) { return static_cast<double>(values[r]); });
    } else {
        // The item is never touched, only counted: string members add 0 to a sum but still count
        // in the divisor of a mean.
        use([](int32_t) { return 0.0; });
    }
}

// Over the members of one class whose value does not equal the code.
struct class_moments {
    double sum = 0.0;     // of the term, or term * w with weights
    double weight = 0.0;  // of w
    int count = 0;
};

// The sums of term(v) (times w with weights) over the members of one class
// whose value v does not equal the code.
template <class Reader, class Term>
class_moments sums_of(Reader value, const int32_t *members, int n, const missing_code &code,
                      const float *weights, Term term)
{
    class_moments m;
    for (int k = 0; k < n; k++) {
        int32_t r = members[k];
        double v = value(r);
        if (equals_code(code, v))
            continue;
        double t = term(v);
        m.count++;
        if (weights) {
            m.sum += t * weights[r];
            m.weight += weights[r];
        } else {
            m.sum += t;
        }
    }
    return m;
}

template <class Reader>
class_moments moments_of(Reader value, const int32_t *members, int n, const missing_code &code,
                         const float *weights)
{
    return sums_of(value, members, n, code, weights, [](double v) { return v; });
}

// Values 2 and 4 with weights 1 and 3 give a sum of 14 and a weight of 4, so the mean is 3.5. When
// the weights add up to nearly zero the sum is returned undivided, unlike mean_of in the field
// statistics, which gives 0. Without weights, a class with no counted value gives 0.
double class_mean(const class_moments &m, bool weighted)
{
    if (weighted)
        return near_zero(m.weight) ? m.sum : m.sum / m.weight;
    return m.count > 0 ? m.sum / m.count : 0.0;
}

// Sum of (v - mean)^2 (times w) over the same members as moments_of.
template <class Reader>
double squares_of(Reader value, const int32_t *members, int n, const missing_code &code,
                  const float *weights, double mean)
{
    auto square = [mean](double v) { return (v - mean) * (v - mean); };
    return sums_of(value, members, n, code, weights, square).sum;
}

// The extreme of the members' values that takes(v, extreme so far, any
// taken yet) accepts, from the first of them on: a start bound would decide
// it for values beyond it, and stands only for a class without a value. A
// NaN is no value.
template <class Reader, class Takes>
double class_extreme(Reader value, const int32_t *members, int n, double start, Takes takes)
{
    double result = start;
    bool any = false;
    for (int k = 0; k < n; k++) {
        const double v = value(members[k]);
        // The self-comparison is false only for NaN. The any flag lets the first usable value
        // replace the start whatever its size: for a minimum over 3e16 and 2e16 the result is
        // 2e16, while a plain comparison with the start of 1e16 would have taken neither.
        if (v == v && takes(v, result, any)) {
            result = v;
            any = true;
        }
    }
    return result;
}

// ---- One result vector per field ---------------------------------------------

enum class class_word { sum, avg, var, min, max };

// Every word computes in double and narrows to float once, when slot j is written. The result
// begins at 0, and that is what a case leaves behind when it stops early or has too few values.
void fill_floats(const name_entry *field, const class_run &run, class_word word, float *out)
{
    const class_data &classes = run.in.classes;
    const missing_code &code = run.in.code;
    const float *w = run.weights;
    with_reader(field, [&](auto value) {
        for (int j = 0; j < classes.count(); j++) {
            const int32_t *members = classes.items(j);
            int n = classes.size(j);
            double result = 0.0;
            switch (word) {
            case class_word::sum:
                result = moments_of(value, members, n, code, w).sum;
                break;
            case class_word::avg:
                result = class_mean(moments_of(value, members, n, code, w), w != nullptr);
                break;
            case class_word::var: {
                class_moments m = moments_of(value, members, n, code, w);
                double s = squares_of(value, members, n, code, w, class_mean(m, w != nullptr));
                // Unweighted, the squares are divided by count - 1; a single value is its own
                // mean, so its s is 0 and no division is needed. Weighted, values 2 and 4 with
                // weights 1 and 3 have mean 3.5 and s = 2.25 + 0.75 = 3, giving 2 * 3 / (1 * 4) =
                // 1.5. With all weights at 1 the weight equals the count and both formulas agree.
                // Fewer than two values, or a weight near zero, leave 0.
                if (!w)
                    result = m.count > 1 ? s / (m.count - 1) : s;
                else if (m.count >= 2 && !near_zero(m.weight))
                    result = m.count * s / ((m.count - 1) * m.weight);
                break;
            }
            case class_word::min:
                if (n == 0)
                    break;
                result = class_extreme(value, members, n, class_min_start, [&](double v, double r, bool any) {
                    // The missing test differs from the one under max, so the two lambdas cannot
                    // be merged without changing results for values very close to the code.
                    return (!any || v < r) && !is_missing(code, v);
                });
                break;
            case class_word::max:
                if (n == 0)
                    break;
                result = class_extreme(value, members, n, class_max_start, [&](double v, double r, bool any) {
                    return (!any || v > r) && !equals_code(code, v);
                });
                break;
            }
            out[j] = static_cast<float>(result);
        }
    });
}

// Runs a word that makes one float field per accepted source field.
int float_word(root_handle root, const class_run &run, const char *dout, const char *ext,
               class_word word, bool strings_too)
{
    auto accepts = strings_too ? is_int_float_or_string : is_number_kind;
    return for_each_result_field(run, accepts, [&](const name_entry *field) {
        auto fill = [&](void *data) {
            fill_floats(field, run, word, static_cast<float *>(data));
            return 0;
        };
        return add_class_result(root, dout, result_name(field->name, ext), TYPE_FLOAT,
                                run.in.classes.count(), fill);
    });
}

int float_statistic(root_handle root, const char *d, const char *c, const char *dout,
                    const char *ext, const char *md, const char *sw, class_word word,
                    bool strings_too)
{
    class_run run;
    int code = start_run(root, d, c, dout, md, sw, run);
    if (code != 0)
        return code;
    return float_word(root, run, dout, ext, word, strings_too);
}

// ---- cladev ------------------------------------------------------------------------

void fill_deviation_bounds(const name_entry *field, const class_run &run, float *low, float *high)
{
    const class_data &classes = run.in.classes;
    with_reader(field, [&](auto value) {
        for (int j = 0; j < classes.count(); j++) {
            const int32_t *members = classes.items(j);
            int n = classes.size(j);
            class_moments m = moments_of(value, members, n, run.in.code, nullptr);
            double mean = class_mean(m, false);
            double s = squares_of(value, members, n, run.in.code, nullptr, mean);
            if (m.count > 1)
                s /= m.count - 1;
            double half = 0.5 * sqrt(s);
            low[j] = static_cast<float>(mean - half);
            high[j] = static_cast<float>(mean + half);
        }
    });
}

// Does not use add_class_result because one pass fills two vectors. Both are allocated before
// anything is inserted, so running out of memory here adds neither field of the pair.
int deviation_bounds(root_handle root, const char *d, const char *c, const char *dout,
                     const char *ext1, const char *ext2, const char *md)
{
    class_run run;
    int code = start_run(root, d, c, dout, md, nullptr, run);
    if (code != 0)
        return code;
    int classes = run.in.classes.count();
    return for_each_result_field(run, is_number_kind, [&](const name_entry *field) {
        void *low = nullptr;
        void *high = nullptr;
        int rc = alloc_typed_vector(TYPE_FLOAT, classes, &low);
        if (rc != 0)
            return rc;
        rc = alloc_typed_vector(TYPE_FLOAT, classes, &high);
        if (rc != 0) {
            free_typed_vector(TYPE_FLOAT, classes, low);
            return rc;
        }
        fill_deviation_bounds(field, run, static_cast<float *>(low), static_cast<float *>(high));
        rc = insert_result(root, dout, result_name(field->name, ext1), TYPE_FLOAT, classes, low);
        // insert_result has already freed low at this point, so only high is left to release. If
        // the second insert fails instead, the field made from low stays in dout.
        if (rc != 0) {
            free_typed_vector(TYPE_FLOAT, classes, high);
            return rc;
        }
        return insert_result(root, dout, result_name(field->name, ext2), TYPE_FLOAT, classes, high);
    });
}

// ---- clkey -------------------------------------------------------------------------

int32_t truncated_int(double v)
{
    if (!(v == v))
        return 0;
    if (v >= 2147483647.0)
        return INT32_MAX;
    if (v <= -2147483648.0)
        return INT32_MIN;
    return static_cast<int32_t>(v);
}

template <class T>
void fill_numeric_keys(const T *values, const class_run &run, T fill, T *out)
{
    const class_data &classes = run.in.classes;
    for (int j = 0; j < classes.count(); j++) {
        const int32_t *members = classes.items(j);
        out[j] = fill;
        for (int k = 0; k < classes.size(j); k++) {
            T v = values[members[k]];
            if (!equals_code(run.in.code, v)) {
                out[j] = v;
                break;
            }
        }
    }
}

// String members are never passed over: the first member's text, or the fill.
int fill_string_keys(char *const *values, const class_run &run, const std::string &fill, char **out)
{
    const class_data &classes = run.in.classes;
    for (int j = 0; j < classes.count(); j++) {
        if (classes.size(j) == 0) {
            out[j] = copy_text(fill.data(), fill.size());
            if (!out[j])
                return ERR_NO_MEMORY;
            continue;
        }
        const char *text = values[classes.items(j)[0]];
        // Slot j is not written here, so its null comes from the vector as it was allocated.
        if (!text)
            continue;  // a null string stays null
        out[j] = copy_text(text, strlen(text));
        if (!out[j])
            return ERR_NO_MEMORY;
    }
    return 0;
}

// The keys of one int, float or string field into out (of the field's type).
int fill_keys(const name_entry *field, const class_run &run, double fill, void *out)
{
    if (field->type == TYPE_INT) {
        fill_numeric_keys(static_cast<const int32_t *>(field->data), run, truncated_int(fill),
                          static_cast<int32_t *>(out));
        return 0;
    }
    if (field->type == TYPE_FLOAT) {
        fill_numeric_keys(static_cast<const float *>(field->data), run, static_cast<float>(fill),
                          static_cast<float *>(out));
        return 0;
    }
    return fill_string_keys(static_cast<char *const *>(field->data), run, c_format("%f", fill),
                            static_cast<char **>(out));
}

int first_keys(root_handle root, const char *d, const char *c, const char *dout, const char *ext,
               const char *md)
{
    class_run run;
    int code = start_run(root, d, c, dout, md, nullptr, run);
    if (code != 0)
        return code;
    // With an active code the fill is the code's own value, so a class holding nothing but missing
    // numbers is marked as missing in the result too.
    double fill = run.in.code.active ? static_cast<double>(run.in.code.value) : key_fill_without_code;
    return for_each_result_field(run, is_int_float_or_string, [&](const name_entry *field) {
        // The result takes the source field's type, and fill_keys casts the output by that same
        // type; the two must stay in step.
        return add_class_result(root, dout, result_name(field->name, ext), field->type,
                                run.in.classes.count(),
                                [&](void *data) { return fill_keys(field, run, fill, data); });
    });
}

// ---- clquar ------------------------------------------------------------------------

int fill_percentiles(const name_entry *field, const class_run &run, float percent, void *out)
{
    const class_data &classes = run.in.classes;
    std::vector<float> weights;
    for (int j = 0; j < classes.count(); j++) {
        const int32_t *members = classes.items(j);
        int n = classes.size(j);
        if (n == 0)
            continue;  // stays 0
        if (run.weights) {
            weights.resize(static_cast<size_t>(n));
            // field_percentile_record expects weights parallel to the member list, read by
            // position, so the per-record weights are regrouped for each class. The vector is
            // declared outside the loop so its storage can be reused.
            for (int k = 0; k < n; k++)
                weights[static_cast<size_t>(k)] = run.weights[members[k]];
        }
        int32_t record = -1;
        // The code is passed as text because the percentile routine builds its own missing code
        // from it.
        int code = field_percentile_record(field, members, n, percent, run.in.code.text, &record,
                                           run.weights ? weights.data() : nullptr);
        if (code != 0)
            return code;
        // No record is chosen when every member is missing or the kept weights add up to nearly
        // zero. The slot then keeps its initial 0, as for an empty class.
        if (record < 0)
            continue;
        if (field->type == TYPE_INT)
            static_cast<int32_t *>(out)[j] = static_cast<const int32_t *>(field->data)[record];
        else
            static_cast<float *>(out)[j] = static_cast<const float *>(field->data)[record];
    }
    return 0;
}

int class_percentiles(root_handle root, const char *d, const char *c, float percent,
                      const char *dout, const char *ext, const char *md, const char *sw)
{
    class_run run;
    int code = start_run(root, d, c, dout, md, sw, run);
    if (code != 0)
        return code;
    return for_each_result_field(run, is_number_kind, [&](const name_entry *field) {
        auto fill = [&](void *data) { return fill_percentiles(field, run, percent, data); };
        return add_class_result(root, dout, result_name(field->name, ext), field->type,
                                run.in.classes.count(), fill);
    });
}

}  // namespace

// The output is written only on success, though dout may have been created by then. The member
// bounds found by start_run are not handed over, so a caller that reads fields by class member has
// to check the record numbers itself.
int class_stat_setup(root_handle root, const char *d, const char *c, const char *dout,
                     const char *md, class_stat_input &out)
{
    class_run run;
    int code = start_run(root, d, c, dout, md, nullptr, run);
    if (code == 0)
        out = run.in;
    return code;
}

int class_sum_fields(root_handle root, const char *d, const char *c, const char *dout,
                     const char *ext, const char *md, const char *sw)
{
    // String fields are accepted here and give a result field of zeros, as their reader yields 0
    // for each member.
    return float_statistic(root, d, c, dout, ext, md, sw, class_word::sum, true);
}

int class_avg_fields(root_handle root, const char *d, const char *c, const char *dout,
                     const char *ext, const char *md, const char *sw)
{
    return float_statistic(root, d, c, dout, ext, md, sw, class_word::avg, true);
}

int class_var_fields(root_handle root, const char *d, const char *c, const char *dout,
                     const char *ext, const char *md, const char *sw)
{
    // String fields are left out, so dout gets no variance field for them, unlike the sum and the
    // average.
    return float_statistic(root, d, c, dout, ext, md, sw, class_word::var, false);
}

int class_min_fields(root_handle root, const char *d, const char *c, const char *dout,
                     const char *ext, const char *md)
{
    // The null weight argument means no weight field is looked up and its length is not checked;
    // an extreme does not depend on weights.
    return float_statistic(root, d, c, dout, ext, md, nullptr, class_word::min, true);
}

int class_max_fields(root_handle root, const char *d, const char *c, const char *dout,
                     const char *ext, const char *md)
{
    return float_statistic(root, d, c, dout, ext, md, nullptr, class_word::max, true);
}

int class_adev_fields(root_handle root, const char *d, const char *c, const char *dout,
                      const char *ext1, const char *ext2, const char *md)
{
    return deviation_bounds(root, d, c, dout, ext1, ext2, md);
}

int class_key_fields(root_handle root, const char *d, const char *c, const char *dout,
                     const char *ext, const char *md)
{
    return first_keys(root, d, c, dout, ext, md);
}

int class_quantile_fields(root_handle root, const char *d, const char *c, float percent,
                          const char *dout, const char *ext, const char *md, const char *sw)
{
    return class_percentiles(root, d, c, percent, dout, ext, md, sw);
}

}  // namespace ril
