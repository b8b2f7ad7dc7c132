// equrec: records rescaled across their fields.
#include "data/preprocessing/record_scaling.h"

#include <math.h>

#include <vector>

#include "data/data_words.h"
#include "data/frames/data_frame.h"
#include "data/statistics/value_range.h"
#include "kernel/namespace/frames.h"
#include "kernel/namespace/namespace.h"
#include "kernel/numbers/random.h"

namespace ril {
namespace {

// Rescales each record of a frame across its fields, either onto a given range or by a variance
// pooled over all records. equrec_body opens the source, copies its fields as floats into a new
// frame, reopens that frame and scales its columns in place, so the source is left as it was. The
// two statistics functions outside the anonymous namespace serve the pooled mode and read values
// through item_double.
int copy_as_floats(root_handle root, const char *output, const data_frame &source)
{
    for (const name_entry *field : source.fields) {
        void *data = nullptr;
        int code = alloc_typed_vector(TYPE_FLOAT, source.records, &data);
        if (code != 0)
            return code;
        float *to = static_cast<float *>(data);
        for (int r = 0; r < source.records; r++)
            to[r] = static_cast<float>(item_double(field, r));
        code = insert_field(root, output, field->name, TYPE_FLOAT, USAGE_FIELD, source.records,
                            data);
        if (code != 0)
            return code;
    }
    return 0;
}

// Gives write access to a stored value; the field must hold floats, which copy_as_floats ensures
// for the output frame.
float &item(name_entry *field, int r)
{
    return static_cast<float *>(field->data)[r];
}

void scale_to_range(const std::vector<name_entry *> &fields, int records, float low, float high)
{
    for (int r = 0; r < records; r++) {
        // The range starts inverted, so the first value taken sets both ends.
        value_range values(machine_max, -static_cast<double>(machine_max));
        for (name_entry *field : fields)
            values.take(item(field, r));
        // Both ends are fixed before the loop below overwrites the record's values.
        const double minimum = values.lo, maximum = values.hi;
        double range = maximum - minimum;
        for (name_entry *field : fields) {
            float &v = item(field, r);
            // For a record 2, 4, 6 mapped onto -1 .. 1, the 4 becomes -1 + 2 * (4 - 2) / 4 = 0.
            v = range > 0.0 ? static_cast<float>(low + (high - low) * ((v - minimum) / range)) : 0.0f;
        }
    }
}

void scale_by_pooled_variance(const std::vector<name_entry *> &fields, int records)
{
    int n = static_cast<int>(fields.size());
    double variance = 0.0;
    // The variance has to be complete before the first record is rewritten, as it is computed from
    // these same columns.
    pooled_record_variance(fields.data(), n, &variance);
    double deviation = sqrt(variance);
    for (int r = 0; r < records; r++) {
        double mean = 0.0;
        // Taken before the record changes; records already rewritten do not enter this mean.
        record_mean_across_fields(fields.data(), n, r, &mean);
        for (name_entry *field : fields) {
            float &v = item(field, r);
            v = variance != 0.0 ? static_cast<float>((v - mean) / deviation) : 0.0f;
        }
    }
}

int equrec_body(root_handle root, const char *frame, const char *output, float low, float high,
                int global)
{
    data_frame source;
    int code = open_data_frame(root, frame, frame_has_fields | frame_covers, source);
    if (code != 0)
        return code;
    // Checked before the target is made, so a source without records leaves no output behind.
    if (source.records <= 0)
        return ERR_LENGTH_MISMATCH;
    code = create_data_frame(root, output);
    if (code < 0)
        return code;
    code = copy_as_floats(root, output, source);
    if (code != 0)
        return code;
    data_frame scaled;
    code = open_data_frame(root, output, frame_covers, scaled);
    if (code != 0)
        return code;
    if (global)
        scale_by_pooled_variance(scaled.fields, scaled.records);
    else
        scale_to_range(scaled.fields, scaled.records, low, high);
    return 0;
}

}  // namespace

void record_mean_across_fields(name_entry *const *fields, int n, int record, double *mean)
{
    double sum = 0.0;
    for (int f = 0; f < n; f++)
        sum += item_double(fields[f], record);
    *mean = n > 0 ? sum / n : 0.0;
}

void pooled_record_variance(name_entry *const *fields, int n, double *variance)
{
    *variance = 0.0;
    // The first field sets the record count, so the other fields must be at least as long.
    int records = n > 0 ? fields[0]->count : 0;
    double items = static_cast<double>(records) * n;
    // With a single value the divisor below would be 0.
    if (items <= 1.0)
        return;
    double sum = 0.0;
    for (int r = 0; r < records; r++) {
        double mean = 0.0;
        record_mean_across_fields(fields, n, r, &mean);
        for (int f = 0; f < n; f++) {
            double d = item_double(fields[f], r) - mean;
            // For records (1, 3) and (2, 6) the means are 2 and 4, the squares add up to 1 + 1 + 4
            // + 4 = 10, and the variance is 10 / (4 - 1) = 3.33.
            sum += d * d;
        }
    }
    *variance = sum / (items - 1.0);
}

// A new data frame -dout of float copies of the fields of -d (strings 0.0),
// each record mapped linearly onto -min .. -max (a constant record to 0);
// with -global each value becomes (x - record mean) / sqrt(pooled variance)
// instead (0 when that variance is 0). -210 for a frame without fields, -203
// for one without records.
int cmd_equrec(const module_call &call, const command_args &a)
{
    return equrec_body(call.root, a.text("-d"), a.text("-dout"), a.real("-min"), a.real("-max"),
                       a.integer("-global"));
}

}  // namespace ril
