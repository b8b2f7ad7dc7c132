// "complexity" and "difference": code lengths of the values of a frame and
// of their differences from a reference record.
#include <cmath>
#include <vector>

#include "kernel/namespace/frames.h"
#include "data/frames/data_frame.h"
#include "text/code_lengths.h"
#include "text/field_vector.h"
#include "text/model_evaluation.h"

namespace ril {
namespace {

constexpr int max_accuracy = 36;

// The first offending field decides the error, and within a field the type is tested before the
// length.
int float_fields_of(name_entry *const *fields, int count, int32_t length)
{
    for (int j = 0; j < count; j++) {
        if (fields[j]->type != TYPE_FLOAT)
            return ERR_DATA_TYPES;
        if (fields[j]->count != length)
            return ERR_LENGTH_MISMATCH;
    }
    return 0;
}

// Bits for one value at quantum eps: its magnitude in quanta, or one bit
// for a value that rounds to nothing.
double value_length(double v, double eps)
{
    // With eps 0.01, a value of 0.08 is 8 quanta and costs log2 8 = 3 bits.
    return v > eps ? log2_of(v / eps) : 1.0;
}

// Bits for c written against the reference b; a reference above the value
// costs one bit more (the sign).
double difference_length(double b, double c, double eps)
{
    // With eps 0.1, b = 0.9 and c = 0.1 lie 8 quanta apart and cost 3 + 1 = 4 bits; swapped, they
    // cost 3. A gap of at most eps in either direction falls through to the single bit below.
    if (b - c > eps)
        return log2_of((b - c) / eps) + 1.0;
    if (c - b > eps)
        return log2_of((c - b) / eps);
    return 1.0;
}

// Copies the values into a vector of its own because a successful insert gives that buffer away;
// the caller's array stays the caller's. The parent frames must be made before the insert, and a
// failure at either step frees the copy on return.
int store_floats(root_handle root, const char *fout, const float *values, int count)
{
    field_vector out(TYPE_FLOAT);
    int rc = out.allocate(count);
    if (rc != 0)
        return rc;
    for (int i = 0; i < count; i++)
        out.floats()[i] = values[i];
    if ((rc = create_parent_frames(root, fout, USAGE_DATA)) != 0)
        return rc;
    return out.insert(root, nullptr, fout);
}

}  // namespace

int frame_complexity(root_handle root, const char *d, const char *fout, int acc)
{
    data_frame frame;
    int rc = open_data_frame(root, d, frame_has_fields, frame);
    if (rc != 0)
        return rc;
    const int count = frame.count();
    name_entry *const *fields = frame.data();
    if (acc > max_accuracy)
        return ERR_OUT_OF_RANGE;
    // Reading the first field relies on frame_has_fields above having refused an empty frame. Its
    // length becomes the one all fields must match.
    const int32_t n = fields[0]->count;
    if ((rc = float_fields_of(fields, count, n)) != 0)
        return rc;
    const double eps = accuracy_quantum(acc);
    double sum = 0.0;
    for (int j = 0; j < count; j++) {
        const float *v = static_cast<const float *>(fields[j]->data);
        for (int32_t i = 0; i < n; i++)
            sum += value_length(static_cast<double>(v[i]), eps);
    }
    // The sum runs in double and is narrowed once here, so small terms are not lost to float
    // rounding along the way.
    const float total = static_cast<float>(sum);
    return store_floats(root, fout, &total, 1);
}

int frame_difference(root_handle root, const char *p, const char *q, const char *fout, int acc)
{
    data_frame pframe, qframe;
    int rc = open_data_frame(root, p, 0, pframe);
    if (rc != 0)
        return rc;
    const int pcount = pframe.count();
    name_entry *const *pfields = pframe.data();
    // The count is tested first so that pfields[0] exists when its length is read. The reference
    // is a single record spread over two or more fields.
    if (pcount < 2 || pfields[0]->count != 1)
        return ERR_LENGTH_MISMATCH;
    if ((rc = open_data_frame(root, q, 0, qframe)) != 0)
        return rc;
    const int qcount = qframe.count();
    name_entry *const *qfields = qframe.data();
    // Equal counts also guarantee that qfields[0] exists, since pcount is at least 2.
    if (qcount != pcount)
        return ERR_LENGTH_MISMATCH;
    const int32_t n = qfields[0]->count;
    if ((rc = float_fields_of(pfields, pcount, 1)) != 0 || (rc = float_fields_of(qfields, qcount, n)) != 0)
        return rc;
    if (acc > max_accuracy)
        return ERR_OUT_OF_RANGE;
    const double eps = accuracy_quantum(acc);
    std::vector<float> lengths(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; i++) {
        double sum = 0.0;
        for (int j = 0; j < pcount; j++) {
            // Fields pair up by position in their frames, not by name; index 0 is the reference's
            // only record.
            const double b = static_cast<const float *>(pfields[j]->data)[0];
            const double c = static_cast<const float *>(qfields[j]->data)[i];
            sum += difference_length(b, c, eps);
        }
        lengths[static_cast<size_t>(i)] = static_cast<float>(sum);
    }
    return store_floats(root, fout, lengths.data(), n);
}

}  // namespace ril
