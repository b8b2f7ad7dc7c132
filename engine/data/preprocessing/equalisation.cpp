// equ and prepro: fields scaled by their range or by mean and deviation,
// optionally followed by scaling every record to unit length.
#include <string.h>

#include <cmath>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "data/data_words.h"
#include "data/statistics/field_stats.h"
#include "data/frames/data_frame.h"
#include "data/frames/missing_value.h"
#include "data/preprocessing/preprocessing.h"
#include "data/frames/work_entry.h"
#include "kernel/namespace/frames.h"
#include "kernel/namespace/namespace.h"
#include "kernel/namespace/scratch.h"
#include "kernel/numbers/value_text.h"
#include "kernel/platform/error_detail.h"

namespace ril {
namespace {

enum class scaling { by_range, by_deviation };

// The columns of a statistics frame, one value per source field.
struct stat_columns {
    std::vector<float> first;   // minimum or mean
    std::vector<float> second;  // maximum or deviation
    std::vector<float> third;   // low end or offset (four-field frames only)
    std::vector<float> fourth;  // high end or scale (four-field frames only)
    bool four = false;
};

// A statistics column of n values: ints read as floats, strings refused.
int read_column(const name_entry *field, int n, std::vector<float> &out)
{
    if (field->type != TYPE_INT && field->type != TYPE_FLOAT)
        return ERR_DATA_TYPES;
    if (field->count != n)
        return ERR_LENGTH_MISMATCH;
    out.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; i++)
        out[static_cast<size_t>(i)] = static_cast<float>(item_double(field, i));
    return 0;
}

int read_stat_columns(root_handle root, const char *stats, int source_fields, stat_columns &out)
{
    data_frame frame;
    int code = open_data_frame(root, stats, 0, frame);
    if (code != 0)
        return code;
    if (source_fields == 0 || frame.count() < 2 || frame.fields[0]->count != source_fields)
        return ERR_LENGTH_MISMATCH;
    out.four = frame.count() == 4;
    try {
        code = read_column(frame.fields[0], source_fields, out.first);
        if (code == 0)
            code = read_column(frame.fields[1], source_fields, out.second);
        if (code == 0 && out.four)
            code = read_column(frame.fields[2], source_fields, out.third);
        if (code == 0 && out.four)
            code = read_column(frame.fields[3], source_fields, out.fourth);
    } catch (const std::bad_alloc &) {
        return ERR_NO_MEMORY;
    }
    return code;
}

// The statistics "_prestat" gets from the source when no frame is given.
int make_prestat(root_handle root, const char *source, const char *md, scaling kind)
{
    const char *names[2] = {"min", "max"};
    if (kind == scaling::by_deviation) {
        names[0] = "avg";
        names[1] = "dev";
    }
    for (const char *name : names) {
        int code = field_statistic(root, source, name, prestat_frame, name, md, nullptr);
        if (code < 0)
            return code;
    }
    return 0;
}

double scale_by_range(double v, const stat_columns &s, size_t i)
{
    double lo = s.first[i];
    double hi = s.second[i];
    double u = hi == lo ? 0.0 : (v - lo) / (hi - lo);
    if (!s.four)
        return u;
    double a = s.third[i];
    double b = s.fourth[i];
    return b == a ? 0.0 : a + u * (b - a);
}

double scale_by_deviation(double v, const stat_columns &s, size_t i)
{
    double mean = s.first[i];
    double dev = s.second[i];
    // A constant field has nothing to scale: it is centred, so that it
    // stands at 0 beside the scaled fields rather than at its raw value.
    double e = dev == 0.0 ? v - mean : (v - mean) / dev;
    if (!s.four)
        return e;
    if (s.fourth[i] != 0.0f)
        e *= s.fourth[i];
    return e + s.third[i];
}

// A deviation beyond the float range (inf, or NaN) would make every value
// of its field 0: refused, naming the field.
int refuse_deviation_beyond_floats(const data_frame &frame, const stat_columns &columns)
{
    for (int i = 0; i < frame.count(); i++) {
        const float dev = columns.second[static_cast<size_t>(i)];
        if (std::isfinite(dev))
            continue;
        std::string value;
        append_shortest_float(value, dev);
        note_error_detail(ERR_BAD_FIELD_VALUE, "The deviation of field " + std::string(frame.fields[i]->name) +
                                                   " is " + value + ": its values lie too far apart for floats");
        return ERR_BAD_FIELD_VALUE;
    }
    return 0;
}

// One source field scaled into a new float field of the target.
int insert_scaled_field(root_handle root, const char *target, const name_entry *field, size_t i,
                        const stat_columns &stats, const missing_code &code, scaling kind)
{
    int n = field->count;
    // Every item is written below: no zeroing pass.
    float *out = static_cast<float *>(scratch_alloc(&command_scratch, nullptr, static_cast<size_t>(n) * 4));
    if (!out)
        return ERR_NO_MEMORY;
    for (int k = 0; k < n; k++) {
        double v = item_double(field, k);
        if (is_missing(code, v))
            out[k] = code.value;
        else if (kind == scaling::by_range)
            out[k] = static_cast<float>(scale_by_range(v, stats, i));
        else
            out[k] = static_cast<float>(scale_by_deviation(v, stats, i));
    }
    return insert_field(root, target, field->name, TYPE_FLOAT, USAGE_FIELD, n, out);
}

int equalise(root_handle root, const char *source, const char *target, const char *stats,
             const char *md, scaling kind)
{
    data_frame frame;
    int code = open_data_frame(root, source, 0, frame);
    if (code != 0)
        return code;

    std::optional<work_entry> prestat;
    if (!stats) {
        prestat.emplace(root, prestat_frame);
        prestat->made();  // a statistic that fails half way leaves a frame too
        code = make_prestat(root, source, md, kind);
        if (code < 0)
            return code;
        stats = prestat_frame;
    }

    stat_columns columns;
    code = read_stat_columns(root, stats, frame.count(), columns);
    if (code != 0)
        return code;
    if (kind == scaling::by_deviation && (code = refuse_deviation_beyond_floats(frame, columns)) != 0)
        return code;
    code = create_data_frame(root, target);
    if (code != 0)
        return code;

    missing_code missing = make_missing_code(md);
    for (int i = 0; i < frame.count(); i++) {
        code = insert_scaled_field(root, target, frame.fields[i], static_cast<size_t>(i), columns,
                                   missing, kind);
        if (code != 0)
            return code;
    }
    if (!prestat && strcmp(stats, prestat_frame) == 0)
        remove_entry(root, stats);  // a statistics frame of that name is taken as a work entry
    return 0;
}

}  // namespace

int equalise_by_range(root_handle root, const char *source, const char *target, const char *stats,
                      const char *md)
{
    return equalise(root, source, target, stats, md, scaling::by_range);
}

int equalise_by_deviation(root_handle root, const char *source, const char *target,
                          const char *stats, const char *md)
{
    return equalise(root, source, target, stats, md, scaling::by_deviation);
}

// ---- Words ----------------------------------------------------------------------

namespace {

using equaliser = int (*)(root_handle, const char *, const char *, const char *, const char *);

int prepro(root_handle root, const char *d, const char *dout, int normalise, equaliser equalise_fn,
           const char *d2, const char *md)
{
    if (normalise && equalise_fn) {
        work_entry tmp(root, pretmp_frame);
        tmp.made();  // an equalisation that fails half way leaves it too
        int code = equalise_fn(root, d, pretmp_frame, d2, md);
        if (code < 0)
            return code;
        return normalise_records(root, pretmp_frame, dout, md);
    }
    if (normalise)
        return normalise_records(root, d, dout, md);
    if (equalise_fn)
        return equalise_fn(root, d, dout, d2, md);
    return 0;
}

}  // namespace

int cmd_prepro(const module_call &call, const command_args &a)
{
    equaliser equalise_fn = nullptr;
    if (a.integer("-e"))
        equalise_fn = equalise_by_range;
    else if (a.integer("-edev"))
        equalise_fn = equalise_by_deviation;
    return prepro(call.root, a.text("-d"), a.text("-dout"), a.integer("-n"), equalise_fn,
                  a.text("-d2"), a.text("-md"));
}

int cmd_equ(const module_call &call, const command_args &a)
{
    return equalise_by_range(call.root, a.text("-d"), a.text("-dout"), a.text("-d2"),
                             a.text("-md"));
}

}  // namespace ril
