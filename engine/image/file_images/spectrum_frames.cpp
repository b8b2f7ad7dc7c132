// Spectrum frames: look-ups, block copies and the frame writer.
#include "image/file_images/spectrum_frames.h"

#include <math.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "kernel/namespace/frames.h"
#include "kernel/namespace/namespace.h"

namespace ril {
namespace {

// Finds the float matrices of a spectrum frame, measures, copies and tests them, and writes a new
// frame from real and imaginary rows. A look-up goes from path to frame entry, to member, to
// matrix record, and hands back pointers into the stored data. dims[0] is the number of rows and
// dims[1] the number of columns. The block functions read either layout but check no bounds, so
// the size must be settled first, for instance with check_matrix_size.
const matrix_record *matrix_of(const name_entry *entry)
{
    return entry->type == TYPE_STRUCT && entry->usage == USAGE_MATRIX && entry->data
               ? static_cast<const matrix_record *>(entry->data)
               : nullptr;
}

// Accepts the null that matrix_of gives for an entry of another type, so the two can be chained.
bool is_2d_float(const matrix_record *m)
{
    return m && m->value_type == MATRIX_FLOAT && m->ndims == 2 && m->dims;
}

// The angle and magnitude members, computed from the real and imaginary rows.
float **derived_rows(const float *const *real, const float *const *imag, int part, int32_t columns, int32_t rows)
{
    float **out = alloc_float_row_block(rows, columns, false);
    if (!out)
        return nullptr;
    for (int32_t i = 0; i < rows; i++)
        for (int32_t j = 0; j < columns; j++) {
            // Doubles keep the squares in range: 1e30 squared is 1e60, far beyond the largest
            // float, yet its root fits a float again.
            const double re = real[i][j], im = imag[i][j];
            // A zero real part would divide by zero, so it gets right_angle whatever the sign of
            // im. Elsewhere the quotient alone decides: (1, 1) and (-1, -1) give the same angle.
            if (part == spectrum_angle)
                out[i][j] = re == 0 ? right_angle : static_cast<float>(atan(im / re));
            else
                out[i][j] = static_cast<float>(sqrt(im * im + re * re));
        }
    return out;
}

}  // namespace

int matrix_2d_size(root_handle root, const char *path, int32_t *columns, int32_t *rows)
{
    name_entry *entry = nullptr;
    int rc = find_entry(root, path, &entry);
    if (rc != 0)
        return rc;
    const matrix_record *m = matrix_of(entry);
    if (!m)
        return ERR_DATA_TYPES;
    if (m->ndims != 2 || !m->dims)
        return ERR_NOT_2D_MATRIX;
    if (m->value_type != MATRIX_FLOAT)
        return ERR_UNKNOWN_TYPE;
    *columns = m->dims[1];
    *rows = m->dims[0];
    return 0;
}

int find_spectrum_frame(root_handle root, const char *path, name_entry **frame)
{
    name_entry *entry = nullptr;
    // A failed look-up and an entry that is not a frame end in the same refusal; find_entry's own
    // code is dropped.
    if (find_entry(root, path, &entry) != 0 || entry->type != TYPE_FRAME)
        return refuse_missing_frame(root, path, 0);
    *frame = entry;
    return 0;
}

int spectrum_size(root_handle root, const char *frame, int32_t *columns, int32_t *rows)
{
    name_entry *f = nullptr;
    int rc = find_spectrum_frame(root, frame, &f);
    if (rc != 0)
        return rc;
    name_entry *const *members = static_cast<name_entry *const *>(f->data);
    for (int32_t i = 0; i < f->count; i++) {
        // Whichever of the two names comes first in member order decides the size. If that member
        // is not a 2-D float matrix the search stops with an error and does not try the other.
        if (strcmp(members[i]->name, "real") != 0 && strcmp(members[i]->name, "spec") != 0)
            continue;
        const matrix_record *m = matrix_of(members[i]);
        if (!is_2d_float(m))
            return ERR_DATA_TYPES;
        *columns = m->dims[1];
        *rows = m->dims[0];
        return 0;
    }
    return ERR_NOT_FOUND;
}

int matrix_member_rows(root_handle root, const char *frame, const char *member, const matrix_record **matrix)
{
    name_entry *f = nullptr;
    int rc = find_spectrum_frame(root, frame, &f);
    if (rc != 0)
        return rc;
    const name_entry *entry = find_member(f, member);
    if (!entry)
        return ERR_NOT_FOUND;
    const matrix_record *m = matrix_of(entry);
    // The number of dimensions is not tested here, so a caller that needs a 2-D matrix must check
    // it before using the rows.
    if (!m || m->value_type != MATRIX_FLOAT)
        return ERR_NOT_FLOAT_MATRIX;
    *matrix = m;
    return 0;
}

int check_matrix_size(const matrix_record *m, int32_t columns, int32_t rows)
{
    return m->ndims == 2 && m->dims && m->dims[0] == rows && m->dims[1] == columns ? 0 : ERR_LENGTH_MISMATCH;
}

void copy_matrix_block(const matrix_record *m, int32_t rows, int32_t columns, float **to, int32_t row_offset,
                       int32_t column_offset)
{
    // Without this a negative column count would turn into a huge size_t in the memcpy below.
    if (rows <= 0 || columns <= 0)
        return;
    if (m->layout == MATRIX_FLAT) {
        const float *values = static_cast<const float *>(m->values);
        const size_t height = static_cast<size_t>(m->dims[0]);
        // Flat values lie column after column: with a height of 3, row 1 of column 2 is item 2 * 3
        // + 1 = 7. The stride is the matrix's full height, even when fewer rows are copied.
        for (int32_t r = 0; r < rows; r++)
            for (int32_t c = 0; c < columns; c++)
                to[row_offset + r][column_offset + c] = values[static_cast<size_t>(c) * height + static_cast<size_t>(r)];
        return;
    }
    const float *const *from = static_cast<const float *const *>(m->values);
    for (int32_t r = 0; r < rows; r++)
        memcpy(to[row_offset + r] + column_offset, from[r], static_cast<size_t>(columns) * sizeof(float));
}

namespace {

// Whether count values all equal 0 (either sign): their bits but the sign
// or-ed a piece of fixed length at a time, a loop the compiler turns into
// vector instructions, with one test a piece instead of one a value.
bool floats_are_zero(const float *values, size_t count)
{
    constexpr size_t piece = 64;
    size_t at = 0;
    for (; at + piece <= count; at += piece) {
        uint32_t bits = 0;
        for (size_t i = 0; i < piece; i++) {
            uint32_t b;
            memcpy(&b, values + at + i, sizeof b);
            // The shift pushes out the sign bit, so -0.0 (0x80000000) counts as zero, while a NaN
            // keeps its exponent bits and does not.
            bits |= b << 1;
        }
        if (bits != 0)
            return false;
    }
    // The tail shorter than a piece: of 100 values, 64 are tested above and 36 here.
    for (; at < count; at++)
        if (values[at] != 0.0f)
            return false;
    return true;
}

}  // namespace

bool matrix_block_is_zero(const matrix_record *m, int32_t rows, int32_t columns)
{
    if (m->layout == MATRIX_FLAT) {
        const float *values = static_cast<const float *>(m->values);
        const size_t height = static_cast<size_t>(m->dims[0]);
        // A column is contiguous in this layout, so its first `rows` values form one run. An empty
        // block counts as zero, but a negative `rows` would become a huge size_t.
        for (int32_t c = 0; c < columns; c++)
            if (!floats_are_zero(values + static_cast<size_t>(c) * height, static_cast<size_t>(rows)))
                return false;
        return true;
    }
    const float *const *from = static_cast<const float *const *>(m->values);
    for (int32_t r = 0; r < rows; r++)
        if (!floats_are_zero(from[r], static_cast<size_t>(columns)))
            return false;
    return true;
}

int write_spectrum_frame(root_handle root, float **real, float **imag, const char *frame, int parts,
                         int32_t columns, int32_t rows)
{
    // Views for the derived members, valid after the rows change owner.
    const float *const *real_view = real, *const *imag_view = imag;
    // Both row blocks are used up whatever the result: they pass to their members or are freed at
    // the end, so the caller must not free them again.
    int rc = create_data_frame(root, frame);
    if (rc == 0 && (parts & spectrum_real)) {
        rc = create_float_matrix_member(root, frame, "real", real, columns, rows);
        // The member owns the rows now; clearing the pointer keeps the final free from releasing
        // them.
        if (rc == 0)
            real = nullptr;
    }
    if (rc == 0 && (parts & spectrum_imag)) {
        rc = create_float_matrix_member(root, frame, "imag", imag, columns, rows);
        if (rc == 0)
            imag = nullptr;
    }
    const struct {
        int part;
        const char *name;
    } derived[] = {{spectrum_angle, "angle"}, {spectrum_magnitude, "spec"}};
    for (const auto &d : derived) {
        if (rc != 0 || !(parts & d.part))
            continue;
        // Both views are read here, so an angle or magnitude needs real and imaginary rows even
        // when `parts` asks for neither as a member.
        float **values = derived_rows(real_view, imag_view, d.part, columns, rows);
        if (!values) {
            rc = ERR_NO_MEMORY;
            break;
        }
        rc = create_float_matrix_member(root, frame, d.name, values, columns, rows);
        // A refused insertion leaves the new rows with this function, which must free them.
        if (rc != 0)
            free_float_row_block(values, rows);
    }
    // This has to follow the loop, because rows that were not stored as members are still read
    // through the views there.
    free_float_row_block(real, rows);
    free_float_row_block(imag, rows);
    return rc;
}

}  // namespace ril
