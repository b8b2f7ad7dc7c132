// Dense float copies of 1-D and 2-D matrices in any order the reader asks
// for, straight from either layout: the operand reader of the matrix algebra
// runs per element, so it goes through no per-element call.
#include <algorithm>

#include "kernel/matrices/matrix.h"

namespace ril {
namespace {

// out[r * row_step + c * column_step] := value(r, c) over rows x columns, in
// square tiles so that both the source and the output stay in cache
// whichever order each runs in.
template <class Value>
void copy_tiles(int32_t rows, int32_t columns, float *out, size_t row_step, size_t column_step, Value value)
{
    constexpr int32_t tile = 32;
    for (int32_t r0 = 0; r0 < rows; r0 += tile) {
        const int32_t r1 = std::min(rows, r0 + tile);
        for (int32_t c0 = 0; c0 < columns; c0 += tile) {
            const int32_t c1 = std::min(columns, c0 + tile);
            for (int32_t r = r0; r < r1; r++) {
                float *line = out + static_cast<size_t>(r) * row_step;
                for (int32_t c = c0; c < c1; c++)
                    line[static_cast<size_t>(c) * column_step] = value(r, c);
            }
        }
    }
}

template <class T>
void copy_nested(const matrix_record *m, float *out, size_t row_step, size_t column_step)
{
    if (m->ndims == 1) {
        const T *v = static_cast<const T *>(m->values);
        for (int32_t r = 0; r < m->dims[0]; r++)
            out[static_cast<size_t>(r) * row_step] = static_cast<float>(v[r]);
        return;
    }
    const T *const *row = static_cast<const T *const *>(m->values);
    copy_tiles(m->dims[0], m->dims[1], out, row_step, column_step,
               [row](int32_t r, int32_t c) { return static_cast<float>(row[r][c]); });
}

}  // namespace

int matrix_copy_floats(const matrix_record *m, float *out, size_t row_step, size_t column_step)
{
    if (m->ndims != 1 && m->ndims != 2)
        return ERR_DATA_TYPES;
    if (m->layout == MATRIX_FLAT) {
        const float *v = static_cast<const float *>(m->values);
        const int32_t rows = m->dims[0];
        copy_tiles(rows, m->dims[1], out, row_step, column_step,
                   [v, rows](int32_t r, int32_t c) { return v[static_cast<size_t>(c) * rows + r]; });
    } else if (m->value_type == MATRIX_INT) {
        copy_nested<int32_t>(m, out, row_step, column_step);
    } else {
        copy_nested<float>(m, out, row_step, column_step);
    }
    return 0;
}

}  // namespace ril
