// The field words: fldstat, fldmin ... flddev, fldquar and cmpquar. Each
// stores one value per member of a source frame as a float field.
#include <string.h>

#include <iterator>
#include <string>
#include <vector>

#include "data/frames/data_frame.h"
#include "data/frames/missing_value.h"
#include "data/frames/class_ops.h"
#include "data/data_words.h"
#include "data/statistics/field_stats.h"
#include "data/sorting/sorting.h"
#include "kernel/interpreter/messages.h"
#include "kernel/platform/error_detail.h"
#include "kernel/namespace/frames.h"
#include "kernel/namespace/typed_vectors.h"

namespace ril {
namespace {

// ---- field_statistic ----------------------------------------------------------

enum statistic_kind { STAT_MIN, STAT_MAX, STAT_SUM, STAT_AVG, STAT_VAR, STAT_DEV, STAT_NONE };

constexpr const char *statistic_names[] = {"min", "max", "sum", "avg", "var", "dev"};

statistic_kind statistic_of(const char *name)
{
    for (int s = STAT_MIN; s < STAT_NONE; s++) {
        if (name && strcmp(name, statistic_names[s]) == 0)
            return static_cast<statistic_kind>(s);
    }
    return STAT_NONE;
}

bool uses_weights(statistic_kind s)
{
    return s != STAT_MIN && s != STAT_MAX;
}

float member_statistic(const name_entry *member, statistic_kind s, const char *md,
                       const float *weights)
{
    float value = 0.0f;
    switch (s) {
    case STAT_MIN:
        field_min(member, &value, md);
        break;
    case STAT_MAX:
        field_max(member, &value, md);
        break;
    case STAT_SUM:
        field_sum(member, &value, md, weights);
        break;
    case STAT_AVG:
        field_mean(member, &value, md, weights);
        break;
    case STAT_VAR:
        field_variance(member, &value, md, weights);
        break;
    case STAT_DEV:
        field_deviation(member, &value, md, weights);
        break;
    case STAT_NONE:
        break;
    }
    return value;
}

// Whether every value of a number field is missing (or it has none).
bool has_no_value(const name_entry *field, const missing_code &md)
{
    for (int k = 0; k < field->count; k++)
        if (!is_missing_item(md, field, k))
            return false;
    return true;
}

// Inserts a float vector of the caller's at frame.name (or the path name when
// frame is null); frees it when the insert fails.
int insert_floats(root_handle root, const char *frame, const char *name, int count, void *data)
{
    int code = insert_field(root, frame, name, TYPE_FLOAT, USAGE_FIELD, count, data);
    if (code != 0)
        free_typed_vector(TYPE_FLOAT, count, data);
    return code;
}

// ---- cmpquar --------------------------------------------------------------------

// The number of sorted values smaller than v, at most n - 1: 0 at or below
// the smallest value, n - 1 at the largest and above it.
template <class T>
int rank_in(const std::vector<T> &sorted, T v)
{
    size_t low = 0;
    size_t high = sorted.size();
    while (low < high) {
        size_t mid = low + (high - low) / 2;
        if (sorted[mid] < v)
            low = mid + 1;
        else
            high = mid;
    }
    return static_cast<int>(low < sorted.size() ? low : sorted.size() - 1);
}

template <class T>
void rank_values(const name_entry *reference, const std::vector<int32_t> &order,
                 const name_entry *compared, float *out)
{
    const T *ref = static_cast<const T *>(reference->data);
    std::vector<T> sorted(order.size());
    for (size_t p = 0; p < order.size(); p++)
        sorted[p] = ref[order[p]];
    const T *values = static_cast<const T *>(compared->data);
    double divisor = static_cast<double>(reference->count) - 1.0;
    for (int i = 0; i < compared->count; i++)
        out[i] = static_cast<float>(rank_in(sorted, values[i]) / divisor);
}

// The field of ranks of compared within reference, inserted into dout.
int compare_with_reference(root_handle root, name_entry *reference, const name_entry *compared,
                           const char *dout)
{
    int n = reference->count;
    std::vector<int32_t> order(static_cast<size_t>(n));
    for (int i = 0; i < n; i++)
        order[static_cast<size_t>(i)] = i;
    int code = sort_records(&reference, 1, order.data(), 0, n - 1, 1);
    if (code != 0)
        return code;

    void *data = nullptr;
    code = alloc_typed_vector(TYPE_FLOAT, compared->count, &data);
    if (code != 0)
        return code;
    float *out = static_cast<float *>(data);
    if (compared->type == TYPE_INT) {
        rank_values<int32_t>(reference, order, compared, out);
    } else if (compared->type == TYPE_FLOAT) {
        rank_values<float>(reference, order, compared, out);
    }
    // Other types are not compared: 0 stands in their place, as in the other
    // field words (the vector starts zeroed).
    return insert_floats(root, dout, compared->name, compared->count, data);
}

int compare_quantiles(root_handle root, const char *d1, const char *d2, const char *dout)
{
    data_frame frame;
    int code = read_frame_members(root, d1, USAGE_ANY, frame);
    if (code < 0)
        return code;
    if (frame.count() == 0)
        return ERR_NO_FIELDS;
    data_frame compared;
    code = read_frame_members(root, d2, USAGE_ANY, compared);
    if (code < 0)
        return code;
    if (compared.count() != frame.count())
        return ERR_LENGTH_MISMATCH;
    // Check every pair before anything is made: j / (N - 1) needs two
    // reference records, and the values are compared in one type.
    for (int k = 0; k < frame.count(); k++) {
        if (frame.fields[k]->count < 2)
            return ERR_LENGTH_MISMATCH;
        if (frame.fields[k]->type != compared.fields[k]->type)
            return ERR_DATA_TYPES;
    }

    code = create_data_frame(root, dout);
    if (code < 0)
        return code;
    for (int k = 0; k < frame.count(); k++) {
        code = compare_with_reference(root, frame.fields[k], compared.fields[k], dout);
        if (code < 0)
            return code;
    }
    return 0;
}

// ---- fldquar --------------------------------------------------------------------

float value_at(const name_entry *field, int32_t record)
{
    return record < 0 ? 0.0f : item_float(field, record);
}

int field_quantiles(root_handle root, const char *d, float percent, const char *fout,
                    const char *md, const float *weights, int weight_count)
{
    data_frame frame;
    int code = read_frame_members(root, d, USAGE_ANY, frame);
    if (code < 0)
        return code;
    if (frame.count() == 0)
        return ERR_NO_FIELDS;
    if (frame.fields[0]->count == 0)
        return ERR_LENGTH_MISMATCH;
    // Weights are read by record number: none may be read past the end.
    if (weights) {
        for (int k = 0; k < frame.count(); k++) {
            if (frame.fields[k]->count > weight_count)
                return ERR_LENGTH_MISMATCH;
        }
    }

    void *data = nullptr;
    code = alloc_typed_vector(TYPE_FLOAT, frame.count(), &data);
    if (code != 0)
        return code;
    float *out = static_cast<float *>(data);
    std::vector<int32_t> records;
    for (int k = 0; k < frame.count(); k++) {
        const name_entry *member = frame.fields[k];
        if (member->type != TYPE_INT && member->type != TYPE_FLOAT)
            continue;  // strings and others store 0
        records.resize(static_cast<size_t>(member->count));
        for (int i = 0; i < member->count; i++)
            records[static_cast<size_t>(i)] = i;
        int32_t found = -1;
        code = field_percentile_record(member, records.data(), member->count, percent, md, &found,
                                       weights);
        if (code < 0) {
            free_typed_vector(TYPE_FLOAT, frame.count(), data);
            return code;
        }
        out[k] = value_at(member, found);
    }

    code = create_parent_frames(root, fout, USAGE_DATA);
    if (code < 0) {
        free_typed_vector(TYPE_FLOAT, frame.count(), data);
        return code;
    }
    return insert_floats(root, nullptr, fout, frame.count(), data);
}

}  // namespace

int get_weight_field(root_handle root, const char *path, const float **weights, int *count)
{
    int type = TYPE_FLOAT;
    int usage = USAGE_FIELD;
    void *data = nullptr;
    int code = get_entry_data(root, path, &type, &usage, count, &data);
    if (code < 0)
        return code;
    *weights = static_cast<const float *>(data);
    return 0;
}

namespace {

// field_statistic, where a number member without a value holds *none_value
// instead of the statistic of nothing, when one is given.
int statistic_field(root_handle root, const char *source, const char *result_name, const char *target,
                    const char *statistic, const char *md, const char *weight_path, const float *none_value)
{
    statistic_kind s = statistic_of(statistic);
    if (s == STAT_NONE)
        return ERR_BAD_PARAMETERS;
    data_frame frame;
    int code = read_frame_members(root, source, USAGE_ANY, frame);
    if (code < 0)
        return code;

    const float *weights = nullptr;
    if (weight_path) {
        int weight_count = 0;
        code = get_weight_field(root, weight_path, &weights, &weight_count);
        if (code < 0)
            return code;
        if (frame.count() > 0 && frame.fields[0]->count != weight_count)
            return ERR_LENGTH_MISMATCH;
        // A weighted statistic reads one weight per item of every member.
        for (int k = 0; uses_weights(s) && k < frame.count(); k++) {
            if (frame.fields[k]->count != weight_count)
                return ERR_LENGTH_MISMATCH;
        }
    }

    void *data = nullptr;
    code = alloc_typed_vector(TYPE_FLOAT, frame.count(), &data);
    if (code != 0)
        return code;
    float *values = static_cast<float *>(data);
    const missing_code missing = make_missing_code(md);
    for (int k = 0; k < frame.count(); k++) {
        const name_entry *member = frame.fields[k];
        values[k] = none_value && is_number_kind(member->type) && has_no_value(member, missing)
                        ? *none_value
                        : member_statistic(member, s, md, uses_weights(s) ? weights : nullptr);
    }

    if (!target)
        return insert_floats(root, nullptr, result_name, frame.count(), data);
    create_data_frame(root, target);  // an existing frame is used
    return insert_floats(root, target, result_name, frame.count(), data);
}

}  // namespace

int field_statistic(root_handle root, const char *source, const char *result_name,
                    const char *target, const char *statistic, const char *md,
                    const char *weight_path)
{
    return statistic_field(root, source, result_name, target, statistic, md, weight_path, nullptr);
}

int fldstat_run(root_handle root, const char *d, const char *dout, const char *md,
                const char *weight_path, int statistics)
{
    constexpr int bits[] = {FLDSTAT_MIN, FLDSTAT_MAX, FLDSTAT_SUM,
                            FLDSTAT_AVG, FLDSTAT_VAR, FLDSTAT_DEV};
    // An average or a spread of no value is none: the missing code stands
    // in its place, as it stands for the values themselves.
    const float missing = make_missing_code(md).value;
    for (int s = STAT_MIN; s < STAT_NONE; s++) {
        if (!(statistics & bits[s]))
            continue;
        const bool coded = md && (bits[s] & FLDSTAT_CODED) != 0;
        int code = statistic_field(root, d, statistic_names[s], dout, statistic_names[s], md, weight_path,
                                   coded ? &missing : nullptr);
        if (code < 0)
            return code;
    }
    return 0;
}

int percentile_fields(root_handle root, const char *d, float percent, const char *fout,
                      const char *md, const float *weights, int weight_count)
{
    return field_quantiles(root, d, percent, fout, md, weights, weight_count);
}

int member_percentile_ranks(root_handle root, const char *d1, const char *d2, const char *dout)
{
    return compare_quantiles(root, d1, d2, dout);
}

// ---- Words ------------------------------------------------------------------------

namespace {

// A string field has no statistics: every field word keeps its place in the
// result with 0 and, once it has run, names each field it so skipped.
int said_skipped_fields(int code, const command_args &a, root_handle root, const char *frame_option)
{
    if (code != 0)
        return code;
    data_frame frame;
    if (read_frame_members(root, a.text(frame_option), USAGE_ANY, frame) != 0)
        return 0;
    for (int k = 0; k < frame.count(); k++) {
        const name_entry *member = frame.fields[k];
        if (!is_number_kind(member->type))
            msg_printf("Warning: %s skips %s, %s: 0 stands in its place", a.word(), member->name,
                       entry_kind_text(member->type, member->usage).c_str());
    }
    return 0;
}

// Once the word has run, each field without a value is named with what
// stands in its place: the bounds a minimum and a maximum start from, the
// missing code for fldstat's average and spread.
int said_fields_without_values(int code, const command_args &a, root_handle root, const std::string &stands)
{
    data_frame frame;
    if (code != 0 || read_frame_members(root, a.text("-d"), USAGE_ANY, frame) != 0)
        return code;
    const missing_code md = make_missing_code(a.text("-md"));
    for (int k = 0; k < frame.count(); k++) {
        const name_entry *member = frame.fields[k];
        if (is_number_kind(member->type) && has_no_value(member, md))
            msg_printf("Warning: %s finds no value in %s%s: %s", a.word(), member->name,
                       member->count > 0 ? " that is not missing" : "", stands.c_str());
    }
    return 0;
}

// The names of the statistics of the bits, in fldstat's order: "avg",
// "avg and dev", "avg, var and dev".
std::string statistics_text(int statistics)
{
    constexpr int bits[] = {FLDSTAT_MIN, FLDSTAT_MAX, FLDSTAT_SUM, FLDSTAT_AVG, FLDSTAT_VAR, FLDSTAT_DEV};
    std::vector<std::string> names;
    for (int s = STAT_MIN; s < STAT_NONE; s++)
        if (statistics & bits[s])
            names.emplace_back(statistic_names[s]);
    std::string text;
    for (size_t k = 0; k < names.size(); k++)
        text += (k == 0 ? "" : k + 1 == names.size() ? " and " : ", ") + names[k];
    return text;
}

bool is_one_statistic(int statistics) { return (statistics & (statistics - 1)) == 0; }

// What stands for fldstat's statistics of a field without a value.
std::string fldstat_stands(int statistics, const char *md)
{
    const int extremes = statistics & (FLDSTAT_MIN | FLDSTAT_MAX);
    const int coded = statistics & FLDSTAT_CODED;
    std::string text;
    if (extremes != 0)
        text = "its " + statistics_text(extremes) + (is_one_statistic(extremes) ? " stands" : " stand") + " for none";
    if (coded != 0 && md)
        text += (text.empty() ? "its " : ", its ") + statistics_text(coded) +
                (is_one_statistic(coded) ? " holds" : " hold") + " the missing code " + md;
    return text;
}

// Without -md an average or spread of a field of no items has nothing to
// stand in its place: the line is refused before anything is made.
int refuse_fields_without_items(const command_args &a, root_handle root, int statistics)
{
    const int coded = statistics & FLDSTAT_CODED;
    data_frame frame;
    if (coded == 0 || a.text("-md") || read_frame_members(root, a.text("-d"), USAGE_ANY, frame) != 0)
        return 0;
    for (int k = 0; k < frame.count(); k++) {
        const name_entry *member = frame.fields[k];
        if (is_number_kind(member->type) && member->count == 0) {
            note_error_detail(ERR_LENGTH_MISMATCH, std::string(a.word()) + " finds no value in " + member->name +
                                                       " for its " + statistics_text(coded) +
                                                       ": without -md no code stands in " +
                                                       (is_one_statistic(coded) ? "its" : "their") + " place");
            return ERR_LENGTH_MISMATCH;
        }
    }
    return 0;
}

int field_word(const command_args &a, root_handle root, const char *statistic, bool weighted)
{
    const int code = field_statistic(root, a.text("-d"), a.text("-fout"), a.text("-dout"), statistic,
                                     a.text("-md"), weighted ? a.text("-sw") : nullptr);
    return said_skipped_fields(code, a, root, "-d");
}

}  // namespace

int cmd_fldstat(const module_call &call, const command_args &a)
{
    int statistics = 0;
    for (const char *flag : {"-min", "-max", "-sum", "-var", "-avg", "-dev"})
        statistics |= a.integer(flag);
    int code = refuse_fields_without_items(a, call.root, statistics);
    if (code != 0)
        return code;
    code = fldstat_run(call.root, a.text("-d"), a.text("-dout"), a.text("-md"), a.text("-sw"), statistics);
    if (statistics == 0)
        return code;
    const std::string stands = fldstat_stands(statistics, a.text("-md"));
    if (!stands.empty())
        said_fields_without_values(code, a, call.root, stands);
    return said_skipped_fields(code, a, call.root, "-d");
}

int cmd_fldmin(const module_call &call, const command_args &a)
{
    return said_fields_without_values(field_word(a, call.root, "min", false), a, call.root,
                                      "its min stands for none");
}

int cmd_fldmax(const module_call &call, const command_args &a)
{
    return said_fields_without_values(field_word(a, call.root, "max", false), a, call.root,
                                      "its max stands for none");
}

int cmd_fldsum(const module_call &call, const command_args &a)
{
    return field_word(a, call.root, "sum", true);
}

int cmd_fldavg(const module_call &call, const command_args &a)
{
    return field_word(a, call.root, "avg", true);
}

int cmd_fldvar(const module_call &call, const command_args &a)
{
    return field_word(a, call.root, "var", true);
}

int cmd_flddev(const module_call &call, const command_args &a)
{
    return field_word(a, call.root, "dev", true);
}

int cmd_fldquar(const module_call &call, const command_args &a)
{
    const float *weights = nullptr;
    int weight_count = 0;
    if (const char *sw = a.text("-sw")) {
        int code = get_weight_field(call.root, sw, &weights, &weight_count);
        if (code < 0)
            return code;
    }
    const int code = percentile_fields(call.root, a.text("-d"), a.real("-v"), a.text("-fout"), a.text("-md"),
                                       weights, weight_count);
    return said_skipped_fields(code, a, call.root, "-d");
}

int cmd_cmpquar(const module_call &call, const command_args &a)
{
    const int code = member_percentile_ranks(call.root, a.text("-d1"), a.text("-d2"), a.text("-dout"));
    return said_skipped_fields(code, a, call.root, "-d1");
}

}  // namespace ril
