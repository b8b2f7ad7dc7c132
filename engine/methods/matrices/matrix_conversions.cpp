// data2mat and mat2data: data frames into flat column-order matrices and
// back.
#include <string.h>

#include <string>

#include "data/frames/class_access.h"
#include "kernel/namespace/frames.h"
#include "kernel/namespace/namespace.h"
#include "kernel/namespace/scratch.h"
#include "methods/family/frame_matrix.h"
#include "methods/matrices/matrix_services.h"
#include "methods/matrices/matrix_words.h"

namespace ril {
namespace {

// Every field holds ints or floats.
bool all_numeric(const data_frame &frame)
{
    for (int k = 0; k < frame.count(); k++) {
        const int type = frame.fields[k]->type;
        if (type != TYPE_INT && type != TYPE_FLOAT)
            return false;
    }
    return true;
}

// Column c of the block := the first `rows` values of the field.
void copy_field(const name_entry *field, int32_t rows, float *column)
{
    if (field->type == TYPE_FLOAT) {
        memcpy(column, field->data, static_cast<size_t>(rows) * sizeof(float));
        return;
    }
    const int32_t *ints = static_cast<const int32_t *>(field->data);
    for (int32_t r = 0; r < rows; r++)
        column[r] = static_cast<float>(ints[r]);
}

// A new float field frame.name holding count values.
int insert_float_column(root_handle root, const char *frame, const std::string &name, const float *values,
                        int32_t count)
{
    float *block = static_cast<float *>(scratch_alloc(&command_scratch, nullptr, static_cast<size_t>(count) * sizeof(float)));
    if (!block)
        return ERR_NO_MEMORY;
    if (count > 0)
        memcpy(block, values, static_cast<size_t>(count) * sizeof(float));
    return insert_field(root, frame, name.c_str(), TYPE_FLOAT, USAGE_FIELD, count, block);
}

}  // namespace

int data_to_matrix(root_handle root, const char *frame, const char *target)
{
    data_frame view;
    int rc = open_data_frame(root, frame, method_frame_checks, view);
    if (rc != 0)
        return rc;
    if (view.count() == 0)
        return ERR_NO_FIELDS;
    if (!all_numeric(view))
        return ERR_DATA_TYPES;
    if (view.records == 0)
        return ERR_LENGTH_MISMATCH;  // no matrix with a dimension of 0
    const int32_t rows = view.records, columns = view.count();
    // Every value is written: the block may be a kept one, mapped already
    // when the word runs again.
    float_block values = new_output_block(static_cast<int64_t>(rows) * columns);
    if (!values)
        return ERR_NO_MEMORY;
    for (int32_t c = 0; c < columns; c++)
        copy_field(view.fields[c], rows, values.get() + static_cast<size_t>(c) * rows);
    return create_column_matrix_entry(root, target, values, rows, columns);
}

int matrix_to_data(root_handle root, const char *source, const char *frame)
{
    int rc = check_name_free(root, frame);
    if (rc != 0)
        return rc;
    column_matrix m;
    if ((rc = lookup_column_matrix(root, source, m)) != 0)
        return rc;
    if ((rc = create_data_frame(root, frame)) != 0)
        return rc;
    for (int32_t c = 0; c < m.columns && rc == 0; c++)
        rc = insert_float_column(root, frame, "field_" + std::to_string(c),
                                 m.values.data() + static_cast<size_t>(c) * m.rows, m.rows);
    if (rc != 0)
        remove_entry(root, frame);  // no half-filled frame stays
    return rc;
}

}  // namespace ril
