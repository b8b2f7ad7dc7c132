// Matrix entries in the name space: the creators, and the matrix file
// operations savem and loadm.
#include <stdlib.h>
#include <string.h>

#include <new>
#include <string>
#include <vector>

#include "kernel/namespace/frames.h"
#include "kernel/matrices/matrix.h"
#include "kernel/matrices/matrix_text.h"
#include "kernel/namespace/namespace.h"
#include "kernel/platform/error_detail.h"
#include "kernel/platform/file_status.h"

namespace ril {
namespace {

// The whole file, or false when it cannot be opened or read.
int read_whole_file(const char *file, std::vector<char> &bytes)
{
    FILE *in = open_file(file, "rb");
    if (!in)
        return ERR_GENERAL;
    int rc = 0;
    try {
        if (!append_file(in, bytes))
            rc = ERR_GENERAL;
    } catch (const std::bad_alloc &) {
        rc = ERR_NO_MEMORY;
    }
    fclose(in);
    return rc;
}

}  // namespace

int insert_matrix_record(root_handle root, const char *path, matrix_record *record)
{
    // A taken path changes nothing, not even the parent frames.
    int rc = check_name_free(root, path);
    if (rc != 0)
        return rc;
    if ((rc = create_parent_frames(root, path, USAGE_DATA)) != 0)
        return rc;
    return insert_struct(root, path, USAGE_MATRIX, record, free_matrix_record);
}

int create_matrix_entry(root_handle root, const char *path, void *values, int32_t *dims,
                        int ndims, int value_type)
{
    if (value_type != MATRIX_INT && value_type != MATRIX_FLOAT)
        return ERR_UNKNOWN_TYPE;
    if (ndims < 1 || !dims)
        return ERR_BAD_PARAMETERS;
    matrix_record *m = static_cast<matrix_record *>(calloc(1, sizeof(matrix_record)));
    if (!m)
        return ERR_NO_MEMORY;
    m->value_type = value_type;
    m->ndims = ndims;
    m->dims = dims;
    m->values = values;
    m->layout = MATRIX_NESTED;
    int rc = insert_matrix_record(root, path, m);
    if (rc != 0)
        free(m);  // values and dims stay the caller's
    return rc;
}

int create_flat_matrix_entry(root_handle root, const char *path, float *values, int32_t rows,
                             int32_t columns)
{
    if (rows < 0 || columns < 0)
        return ERR_BAD_PARAMETERS;
    matrix_record *m = static_cast<matrix_record *>(calloc(1, sizeof(matrix_record)));
    int32_t *dims = static_cast<int32_t *>(malloc(2 * sizeof(int32_t)));
    if (!m || !dims) {
        free(m);
        free(dims);
        return ERR_NO_MEMORY;
    }
    dims[0] = rows;
    dims[1] = columns;
    m->value_type = MATRIX_FLOAT;
    m->ndims = 2;
    m->dims = dims;
    m->values = values;
    m->layout = MATRIX_FLAT;
    int rc = insert_matrix_record(root, path, m);
    if (rc != 0) {
        free(dims);
        free(m);
    }
    return rc;
}

int create_float_row_block_entry(root_handle root, const char *path, float **rows, int32_t columns,
                                 int32_t row_count)
{
    if (row_count < 0 || columns < 0)
        return ERR_BAD_PARAMETERS;
    matrix_record *m = static_cast<matrix_record *>(calloc(1, sizeof(matrix_record)));
    int32_t *dims = static_cast<int32_t *>(malloc(2 * sizeof(int32_t)));
    if (!m || !dims) {
        free(m);
        free(dims);
        return ERR_NO_MEMORY;
    }
    dims[0] = row_count;
    dims[1] = columns;
    m->value_type = MATRIX_FLOAT;
    m->ndims = 2;
    m->dims = dims;
    m->values = rows;
    m->layout = MATRIX_ROW_BLOCK;
    int rc = insert_matrix_record(root, path, m);
    if (rc != 0) {
        free(dims);
        free(m);  // the rows stay the caller's
    }
    return rc;
}

int create_float_matrix_member(root_handle root, const char *frame, const char *member,
                               float **rows, int32_t columns, int32_t row_count)
{
    const std::string path = std::string(frame) + "." + member;
    return create_float_row_block_entry(root, path.c_str(), rows, columns, row_count);
}

int save_matrix_file(root_handle root, const char *file, const char *name)
{
    // Look the matrix up before the file is opened (and emptied).
    int usage = USAGE_MATRIX;
    void *record = nullptr;
    int rc = get_struct_data(root, name, &usage, &record);
    if (rc != 0)
        return rc;
    FILE *out = open_file(file, "wb");
    if (!out)
        return ERR_FILE_OPEN;
    rc = write_matrix_text(out, name, static_cast<const matrix_record *>(record));
    if (fclose(out) != 0 && rc == 0)
        rc = ERR_FILE_OPEN;
    return rc;
}

int load_matrix_file(root_handle root, const char *file, const char *name)
{
    std::vector<char> bytes;
    int rc = read_whole_file(file, bytes);
    if (rc != 0)
        return rc;
    matrix_record *m;
    if ((rc = read_matrix_text(bytes.data(), bytes.size(), &m)) != 0)
        return rc;
    if ((rc = insert_matrix_record(root, name, m)) != 0)
        free_matrix_record(m);
    return rc;
}

}  // namespace ril
