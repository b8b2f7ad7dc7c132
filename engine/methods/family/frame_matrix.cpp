// Data frames read and written by the analysis methods.
#include "methods/family/frame_matrix.h"

#include <stdint.h>

#include <vector>

#include "kernel/interpreter/messages.h"
#include "kernel/namespace/frames.h"
#include "kernel/namespace/typed_vectors.h"

namespace ril {

namespace {

// One column's source, resolved once for all records.
struct column_source {
    const int32_t *ints = nullptr;  // set for an int field
    const float *floats = nullptr;  // set for a float field
};

// Opens the frame as the methods read their input: false when it cannot be
// opened, has no fields or no records, or has a field that is neither int
// nor float ("Invalid field type." for that and for a member that is no
// vector).
bool open_number_frame(root_handle root, const char *path, data_frame &frame)
{
    int code = open_data_frame(root, path, method_frame_checks, frame);
    if (code == ERR_DATA_TYPES)
        msg_fprintf(nullptr, "Invalid field type.");
    if (code != 0 || frame.count() == 0 || frame.records == 0)
        return false;
    for (int c = 0; c < frame.count(); c++) {
        const int type = frame.fields[c]->type;
        if (type != TYPE_INT && type != TYPE_FLOAT) {
            msg_fprintf(nullptr, "Invalid field type.");
            return false;
        }
    }
    return true;
}

}  // namespace

float_matrix frame_to_matrix(root_handle root, const char *path, int *rows, int *cols)
{
    data_frame frame;
    if (!open_number_frame(root, path, frame))
        return {};
    std::vector<column_source> columns(static_cast<size_t>(frame.count()));
    for (int c = 0; c < frame.count(); c++) {
        const name_entry *field = frame.fields[c];
        if (field->type == TYPE_INT)
            columns[c].ints = static_cast<const int32_t *>(field->data);
        else
            columns[c].floats = static_cast<const float *>(field->data);
    }
    float_matrix m = alloc_float_matrix(frame.records, frame.count());
    if (!m)
        return m;
    for (int r = 0; r < frame.records; r++) {
        float *row = m[r];
        for (int c = 0; c < frame.count(); c++) {
            const column_source &s = columns[c];
            row[c] = s.floats ? s.floats[r] : static_cast<float>(s.ints[r]);
        }
    }
    *rows = frame.records;
    *cols = frame.count();
    return m;
}

frame_columns frame_to_columns(root_handle root, const char *path)
{
    frame_columns out;
    data_frame frame;
    if (!open_number_frame(root, path, frame))
        return out;
    out.rows = frame.records;
    for (int c = 0; c < frame.count(); c++) {
        const name_entry *field = frame.fields[c];
        if (field->type == TYPE_FLOAT) {
            out.columns.push_back(static_cast<const float *>(field->data));
            continue;
        }
        const int32_t *ints = static_cast<const int32_t *>(field->data);
        std::vector<float> &floats = out.converted.emplace_back(ints, ints + frame.records);
        out.columns.push_back(floats.data());
    }
    return out;
}

int matrix_to_frame(root_handle root, const float_matrix &matrix, int rows, int cols, const char *path)
{
    int code = create_float_frame(root, path, cols, rows);
    if (code != 0)
        return code;
    data_frame frame;
    if ((code = open_data_frame(root, path, frame_covers, frame)) != 0)
        return code;
    // The fields are new float fields of rows values each, in column order.
    // Row by row: the matrix is read once, the columns are written in step.
    std::vector<float *> columns(static_cast<size_t>(cols));
    for (int c = 0; c < cols; c++)
        columns[c] = static_cast<float *>(frame.fields[c]->data);
    for (int r = 0; r < rows; r++) {
        const float *row = matrix[r];
        for (int c = 0; c < cols; c++)
            columns[c][r] = row[c];
    }
    return 0;
}

}  // namespace ril
