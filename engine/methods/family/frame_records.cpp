// Input frames of the projections and the rows they write back.
#include "methods/family/frame_records.h"

#include <stdint.h>

#include <cmath>
#include <string>

#include "data/frames/value_checks.h"
#include "kernel/namespace/frames.h"
#include "kernel/platform/error_detail.h"
#include "kernel/namespace/scratch.h"
#include "methods/family/frame_matrix.h"

namespace ril {

namespace {

// Records per band: the fields are walked inside a band of records, so the
// rows are written a cache-sized piece at a time rather than a whole column
// down the matrix each time.
constexpr int band_records = 512;

// Fills one column of the matrix for the records from up to, but not including, to. The type is
// tested once per band rather than per value, and a field neither int nor float writes zeros so
// that its cells are still set.
void copy_field_band(const name_entry *field, int column, int from, int to, float_matrix &rows)
{
    if (field->type == TYPE_INT) {
        const int32_t *in = static_cast<const int32_t *>(field->data);
        for (int r = from; r < to; r++)
            rows[r][column] = static_cast<float>(in[r]);
    } else if (field->type == TYPE_FLOAT) {
        const float *in = static_cast<const float *>(field->data);
        for (int r = from; r < to; r++)
            rows[r][column] = in[r];
    } else {
        for (int r = from; r < to; r++)
            rows[r][column] = 0.0f;
    }
}

}  // namespace

float_matrix frame_rows(const data_frame &frame)
{
    float_matrix rows = alloc_float_matrix(frame.records > 0 ? frame.records : 1, frame.count());
    if (!rows)
        return rows;
    for (int from = 0; from < frame.records; from += band_records) {
        // The last band is cut to what remains: 1000 records give 0 to 512 and then 512 to 1000,
        // since 488 are left.
        const int to = frame.records - from < band_records ? frame.records : from + band_records;
        for (int c = 0; c < frame.count(); c++)
            copy_field_band(frame.fields[c], c, from, to, rows);
    }
    return rows;
}

// Reports only the first value found. field and record have a meaning only when the search
// succeeds, so the detail line is built after that test.
int refuse_values_no_number(const data_frame &frame, const char *why)
{
    int field = 0;
    int32_t record = 0;
    if (!find_value_no_number(frame.data(), frame.count(), frame.records, &field, &record))
        return 0;
    note_error_detail(ERR_BAD_FIELD_VALUE, value_place_text(frame.fields[field], record) + ": " + why);
    return ERR_BAD_FIELD_VALUE;
}

int refuse_variance_beyond_floats(const data_frame &frame, const char *frame_name, const float *covariance, int n)
{
    // The variances lie on the diagonal, at j * n + j: entries 0, 4 and 8 for n = 3. The bound on
    // frame.count() keeps the name lookup below within the frame's fields.
    for (int j = 0; j < n && j < frame.count(); j++) {
        // Only an infinity is refused here; a NaN variance passes this test.
        if (!std::isinf(covariance[static_cast<size_t>(j) * n + j]))
            continue;
        note_error_detail(ERR_BAD_PARAMETERS, "The variance of field " + std::string(frame.fields[j]->name) + " of " +
                                                  frame_name + " is inf: its values lie too far apart for floats");
        return ERR_BAD_PARAMETERS;
    }
    return 0;
}

// Fills the existing fields in place, one whole column at a time. The matrix must have at least
// rows rows and cols columns, as nothing here checks its size.
int write_frame_rows(root_handle root, const char *path, const float_matrix &matrix, int rows, int cols)
{
    data_frame frame;
    // Opened with no frame checks, so the type and length of each field are tested in the loop
    // before its data is written. A field that fails is passed over and the result is still 0.
    int code = open_data_frame(root, path, 0, frame);
    if (code != 0)
        return code;
    for (int c = 0; c < cols && c < frame.count(); c++) {
        const name_entry *field = frame.fields[c];
        if (field->type != TYPE_FLOAT || field->count < rows)
            continue;
        float *column = static_cast<float *>(field->data);
        for (int r = 0; r < rows; r++)
            column[r] = matrix[r][c];
    }
    return 0;
}

// The stride lets a caller take one column out of a contiguous matrix: with count 3 and stride 4
// the values at 0, 4 and 8 are copied, side by side.
int insert_float_copy(root_handle root, const char *frame, const char *name, const float *values, int count,
                      size_t stride)
{
    // The block belongs to the command's scratch list, so no path here frees it, not even when
    // insert_field fails.
    void *block = scratch_alloc(&command_scratch, nullptr, static_cast<size_t>(count) * sizeof(float));
    if (!block)
        return ERR_NO_MEMORY;
    float *out = static_cast<float *>(block);
    for (int k = 0; k < count; k++)
        out[k] = values[static_cast<size_t>(k) * stride];
    return insert_field(root, frame, name, TYPE_FLOAT, USAGE_FIELD, count, block);
}

}  // namespace ril
