// Matrix entries in the name space: the creators, and the matrix file
// operations savem and loadm.
#include <errno.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "kernel/namespace/frames.h"
#include "kernel/matrices/matrix.h"
#include "kernel/matrices/matrix_text.h"
#include "kernel/namespace/namespace.h"
#include "kernel/platform/error_detail.h"
#include "kernel/platform/file_status.h"
#include "kernel/platform/memory_limit.h"

namespace ril {
namespace {

// Reads up to `total` bytes of the file into bytes (what is there already
// counts); false on a read error.
bool read_up_to(FILE *in, size_t total, std::vector<char> &bytes)
{
    while (bytes.size() < total) {
        const size_t at = bytes.size();
        const size_t piece = std::min<size_t>(total - at, size_t{1} << 16);
        bytes.resize(at + piece);
        const size_t got = fread(bytes.data() + at, 1, piece, in);
        bytes.resize(at + got);
        if (got < piece)
            return !ferror(in);
    }
    return true;
}

// The detail of a file that is no matrix file, or a cut or damaged one.
int refuse_matrix_file(const char *file, int code, const std::string &problem)
{
    note_error_detail(code, std::string("Cannot read ") + file + ": " + problem);
    return code;
}

// The detail of a read that failed, with the system's reason.
int unreadable_matrix_file(const char *file)
{
    note_file_error(file, false, errno);
    return ERR_GENERAL;
}

// Whether the values of the header's matrix are within the memory a
// command may take.
bool matrix_fits(const matrix_header &h)
{
    double values = 1;
    for (int k = 0; k < h.ndims; k++)
        values *= h.dims[k];
    return request_fits(values, 4);
}

// A matrix file's bytes, read no further than its header says they can
// reach: the header first (a file that does not begin "ril_matrix" fails
// after a few bytes, so a device that never ends is refused at once), then
// a generous width per value it announces, never past the request limit.
int read_matrix_file_bytes(const char *file, std::vector<char> &bytes)
{
    constexpr size_t most_header_bytes = size_t{1} << 16;
    static const char first_line[] = "ril_matrix";
    FILE *in = open_file(file, "rb");
    if (!in)
        return ERR_GENERAL;
    std::unique_ptr<FILE, int (*)(FILE *)> closer(in, fclose);
    skip_byte_order_mark(in);
    matrix_header h;
    std::string problem;
    int rc;
    for (size_t want = 4096;; want *= 2) {
        if (!read_up_to(in, want, bytes))
            return unreadable_matrix_file(file);
        const bool ended = bytes.size() < want;
        const size_t begin = std::min(bytes.size(), sizeof first_line - 1);
        const bool other_file = begin > 0 && memcmp(bytes.data(), first_line, begin) != 0;
        rc = read_matrix_header(bytes.data(), bytes.size(), h, &problem);
        // A header line at the end of the bytes may go on in the file.
        if (ended || other_file || !h.text_ends_inside)
            break;
        if (want >= most_header_bytes)
            return refuse_matrix_file(file, ERR_GENERAL,
                                      "its header does not end within its first " +
                                          std::to_string(most_header_bytes) + " bytes");
    }
    if (rc != 0)
        return refuse_matrix_file(file, rc, problem);
    if (!matrix_fits(h)) {
        std::string shape;
        for (int k = 0; k < h.ndims; k++)
            shape += (k > 0 ? " x " : "") + std::to_string(h.dims[k]);
        return refuse_matrix_file(file, ERR_NO_MEMORY,
                                  "a matrix of " + shape + " values is beyond the memory a command may take");
    }
    const double limit = std::min(static_cast<double>(matrix_text_bound(h)), request_limit());
    return read_up_to(in, static_cast<size_t>(limit), bytes) ? 0 : unreadable_matrix_file(file);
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

namespace {

// A 2-D float matrix of either flat layout; on failure the values stay the
// caller's.
int insert_float_matrix(root_handle root, const char *path, void *values, int32_t rows,
                        int32_t columns, int layout)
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
    m->layout = layout;
    int rc = insert_matrix_record(root, path, m);
    if (rc != 0) {
        free(dims);
        free(m);
    }
    return rc;
}

}  // namespace

int create_flat_matrix_entry(root_handle root, const char *path, float *values, int32_t rows,
                             int32_t columns)
{
    return insert_float_matrix(root, path, values, rows, columns, MATRIX_FLAT);
}

int create_float_row_block_entry(root_handle root, const char *path, float **rows, int32_t columns,
                                 int32_t row_count)
{
    return insert_float_matrix(root, path, rows, row_count, columns, MATRIX_ROW_BLOCK);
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
    FILE *out = open_file_to_write(file);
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
    int rc;
    try {
        rc = read_matrix_file_bytes(file, bytes);
    } catch (const std::bad_alloc &) {
        rc = ERR_NO_MEMORY;
    }
    if (rc != 0)
        return rc;
    matrix_record *m;
    std::string problem;
    if ((rc = read_matrix_text(bytes.data(), bytes.size(), &m, &problem)) != 0)
        return problem.empty() ? rc : refuse_matrix_file(file, rc, problem);
    if ((rc = insert_matrix_record(root, name, m)) != 0)
        free_matrix_record(m);
    return rc;
}

}  // namespace ril
