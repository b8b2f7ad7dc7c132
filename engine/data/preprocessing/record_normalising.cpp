// norm and sums2prob: every record of a frame scaled to unit length, or to
// shares of its sum, in a float copy of the frame.
#include <math.h>
#include <string.h>

#include <new>
#include <vector>

#include "data/frames/data_frame.h"
#include "data/data_words.h"
#include "data/frames/missing_value.h"
#include "data/preprocessing/preprocessing.h"
#include "kernel/namespace/frames.h"
#include "kernel/namespace/scratch.h"

namespace ril {
namespace {

// Copies every member of source into the new data frame target as a float
// field of the same name (ints converted, strings 0.0, or refused with -209
// unless strings_allowed).
int copy_as_floats(root_handle root, const char *source, const char *target, bool strings_allowed)
{
    data_frame frame;
    int code = read_frame_members(root, source, 0, frame);
    if (code != 0)
        return code;
    code = create_data_frame(root, target);
    if (code != 0)
        return code;
    for (int i = 0; i < frame.count(); i++) {
        const name_entry *field = frame.fields[i];
        bool number = field->type == TYPE_INT || field->type == TYPE_FLOAT;
        if (!number && !strings_allowed)
            return ERR_DATA_TYPES;
        int n = field->count;
        float *out = static_cast<float *>(
            scratch_alloc(&command_scratch, nullptr, static_cast<size_t>(n) * 4));
        if (!out)
            return ERR_NO_MEMORY;
        if (field->type == TYPE_FLOAT) {
            const float *in = static_cast<const float *>(field->data);
            for (int k = 0; k < n; k++)
                out[k] = in[k];
        } else if (field->type == TYPE_INT) {
            const int32_t *in = static_cast<const int32_t *>(field->data);
            for (int k = 0; k < n; k++)
                out[k] = static_cast<float>(in[k]);
        } else {
            memset(out, 0, static_cast<size_t>(n) * 4);  // strings read as 0.0
        }
        code = insert_field(root, target, field->name, TYPE_FLOAT, USAGE_FIELD, n, out);
        if (code != 0)
            return code;
    }
    return 0;
}

// The target's float fields and their common record count.
int target_columns(root_handle root, const char *target, std::vector<float *> &columns, int *records)
{
    data_frame frame;
    int code = read_frame_members(root, target, 0, frame);
    if (code != 0)
        return code;
    if (frame.count() == 0)
        return ERR_GENERAL;
    try {
        columns.resize(static_cast<size_t>(frame.count()));
    } catch (const std::bad_alloc &) {
        return ERR_NO_MEMORY;
    }
    for (int i = 0; i < frame.count(); i++)
        columns[static_cast<size_t>(i)] = static_cast<float *>(frame.fields[i]->data);
    *records = frame.fields[0]->count;  // a data frame: every field as long as the first
    return 0;
}

// The common start of both words: target made as the float copy of source,
// its columns, and a divisor of 0.0 for each of its records.
int start_copy(root_handle root, const char *source, const char *target, bool strings_allowed,
               std::vector<float *> &columns, std::vector<double> &divisor)
{
    int code = copy_as_floats(root, source, target, strings_allowed);
    if (code != 0)
        return code;
    int records = 0;
    code = target_columns(root, target, columns, &records);
    if (code != 0)
        return code;
    try {
        divisor.assign(static_cast<size_t>(records), 0.0);
    } catch (const std::bad_alloc &) {
        return ERR_NO_MEMORY;
    }
    return 0;
}

// Divides every record j of the columns by divisor[j] where that is not 0.
void divide_records(const std::vector<float *> &columns, const std::vector<double> &divisor)
{
    for (float *column : columns) {
        for (size_t j = 0; j < divisor.size(); j++) {
            if (divisor[j] != 0.0)
                column[j] = static_cast<float>(column[j] / divisor[j]);
        }
    }
}

}  // namespace

int normalise_records(root_handle root, const char *source, const char *target, const char *md)
{
    std::vector<float *> columns;
    std::vector<double> length;
    int code = start_copy(root, source, target, true, columns, length);
    if (code != 0)
        return code;

    missing_code missing = make_missing_code(md);
    // Column by column: each record's sum still takes the fields in order.
    for (const float *column : columns) {
        for (size_t j = 0; j < length.size(); j++) {
            double v = column[j];
            if (!within_code(missing, v, 1e-6))
                length[j] += v * v;
        }
    }
    for (double &q : length)
        q = sqrt(q);
    // Missing values keep the code, so a later -md still finds them.
    for (float *column : columns) {
        for (size_t j = 0; j < length.size(); j++) {
            if (within_code(missing, column[j], 1e-6))
                column[j] = missing.value;
            else if (length[j] != 0.0)
                column[j] = static_cast<float>(column[j] / length[j]);
        }
    }
    return 0;
}

int sums_to_probabilities(root_handle root, const char *source, const char *target)
{
    std::vector<float *> columns;
    std::vector<double> sum;
    int code = start_copy(root, source, target, false, columns, sum);
    if (code != 0)
        return code;

    for (const float *column : columns) {
        for (size_t j = 0; j < sum.size(); j++)
            sum[j] += column[j];
    }
    divide_records(columns, sum);
    return 0;
}

// ---- Words ----------------------------------------------------------------------

int cmd_norm(const module_call &call, const command_args &a)
{
    return normalise_records(call.root, a.text("-d"), a.text("-dout"), a.text("-md"));
}

int cmd_sums2prob(const module_call &call, const command_args &a)
{
    return sums_to_probabilities(call.root, a.text("-d"), a.text("-dout"));
}

}  // namespace ril
