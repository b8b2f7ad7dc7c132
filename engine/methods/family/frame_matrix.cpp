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

}  // namespace

float_matrix frame_to_matrix(root_handle root, const char *path, int *rows, int *cols)
{
    data_frame frame;
    int code = open_data_frame(root, path, method_frame_checks, frame);
    if (code == ERR_DATA_TYPES)
        msg_fprintf(nullptr, "Invalid field type.");
    if (code != 0 || frame.count() == 0 || frame.records == 0)
        return {};
    std::vector<column_source> columns(static_cast<size_t>(frame.count()));
    for (int c = 0; c < frame.count(); c++) {
        const name_entry *field = frame.fields[c];
        if (field->type == TYPE_INT) {
            columns[c].ints = static_cast<const int32_t *>(field->data);
        } else if (field->type == TYPE_FLOAT) {
            columns[c].floats = static_cast<const float *>(field->data);
        } else {
            msg_fprintf(nullptr, "Invalid field type.");
            return {};
        }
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
