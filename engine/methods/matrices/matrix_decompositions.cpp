// lu, svd and pinv: the decompositions of a matrix entry, their factors made
// as flat column-order matrices.
#include <initializer_list>
#include <vector>

#include "kernel/namespace/namespace.h"
#include "methods/matrices/matrix_services.h"
#include "methods/matrices/matrix_words.h"
#include "numeric/singular_values.h"

namespace ril {
namespace {

// -100 when any of the paths is taken.
int all_free(root_handle root, std::initializer_list<const char *> paths)
{
    // The first path that is not free ends the loop with its code, so lu and svd stop before they
    // read the source or allocate.
    for (const char *path : paths) {
        int rc = check_name_free(root, path);
        if (rc != 0)
            return rc;
    }
    return 0;
}

// An n x n row-major block as a new column-order block (or the reverse).
float_block transposed_square(const float *values, int32_t n)
{
    // The widening comes before the product because n * n overflows 32 bits from n = 46341 on.
    // With n = 2 the values 1 2 3 4 come out as 1 3 2 4; applied twice, the block is back in its
    // first order, so one function serves both directions.
    float_block out = new_float_block(static_cast<int64_t>(n) * n);
    if (out)
        for (int32_t i = 0; i < n; i++)
            for (int32_t j = 0; j < n; j++)
                out[static_cast<size_t>(j) * n + i] = values[static_cast<size_t>(i) * n + j];
    return out;
}

// Makes an n x n column-order matrix at path from a row-major block.
int create_from_rows(root_handle root, const char *path, const float *rows, int32_t n)
{
    float_block columns = transposed_square(rows, n);
    if (!columns)
        return ERR_NO_MEMORY;
    // On failure the block stays with columns and is freed on return; on success the entry has
    // taken it.
    return create_column_matrix_entry(root, path, columns, n, n);
}

}  // namespace

int lu_command(root_handle root, const char *source, const char *lower, const char *upper,
               const char *determinant)
{
    // All three outputs are checked before any work, and the determinant, L and U are stored only
    // once the decomposition has succeeded.
    int rc = all_free(root, {lower, upper, determinant});
    if (rc != 0)
        return rc;
    column_matrix a;
    if ((rc = lookup_column_matrix(root, source, a)) != 0)
        return rc;
    if (a.rows != a.columns || a.rows == 0)
        return ERR_MATRIX_DIMENSIONS;
    const int32_t n = a.rows;
    // Crout works on row-major blocks.
    float_block a_rows = transposed_square(a.values.data(), n);
    if (!a_rows)
        return ERR_NO_MEMORY;
    // Both factors are filled in row-major order like a_rows, which is why they go through
    // create_from_rows below.
    std::vector<float> l(static_cast<size_t>(n) * n), u(static_cast<size_t>(n) * n);
    float det = 0.0f;
    if ((rc = crout_decompose(a_rows.get(), l.data(), u.data(), n, &det)) != 0)
        return rc;
    // A zero determinant ends the word here, before the first insertion, so none of the outputs
    // appears.
    if (det == 0.0f)
        return ERR_DETERMINANT_ZERO;
    if ((rc = insert_single_float(root, determinant, det)) != 0)
        return rc;
    if ((rc = create_from_rows(root, lower, l.data(), n)) != 0)
        return rc;
    return create_from_rows(root, upper, u.data(), n);
}

int svd_command(root_handle root, const char *source, const char *u, const char *w, const char *v)
{
    int rc = all_free(root, {u, w, v});
    if (rc != 0)
        return rc;
    column_matrix a;
    const float *a_values = nullptr;
    // a_values may point into the source entry or into a.values, so a has to stay alive and
    // unchanged until svd_decompose has returned.
    if ((rc = view_column_matrix(root, source, a, &a_values)) != 0)
        return rc;
    if (a.rows == 0 || a.columns == 0)
        return ERR_MATRIX_DIMENSIONS;
    const int32_t m = a.rows, n = a.columns;
    // The block for U comes with its contents unset and relies on svd_decompose writing all m * n
    // values; those for W and V start zeroed.
    float_block u_values = new_output_block(static_cast<int64_t>(m) * n);
    float_block w_values = new_float_block(static_cast<int64_t>(n) * n);
    float_block v_values = new_float_block(static_cast<int64_t>(n) * n);
    if (!u_values || !w_values || !v_values)
        return ERR_NO_MEMORY;
    if ((rc = svd_decompose(a_values, m, n, u_values.get(), w_values.get(), v_values.get())) != 0)
        return rc;
    // Each creation empties its block only on success, so whatever is still held at an early
    // return is freed with the locals.
    if ((rc = create_column_matrix_entry(root, u, u_values, m, n)) != 0)
        return rc;
    if ((rc = create_column_matrix_entry(root, w, w_values, n, n)) != 0)
        return rc;
    return create_column_matrix_entry(root, v, v_values, n, n);
}

int pinv_command(root_handle root, const char *source, const char *target)
{
    int rc = check_name_free(root, target);
    if (rc != 0)
        return rc;
    column_matrix a;
    if ((rc = lookup_column_matrix(root, source, a)) != 0)
        return rc;
    if (a.rows == 0 || a.columns == 0)
        return ERR_MATRIX_DIMENSIONS;
    // The shape is turned round: a 3 x 2 source gives a 2 x 3 result, so columns come first here
    // and in the creation below.
    float_block p = new_float_block(static_cast<int64_t>(a.columns) * a.rows);
    if (!p)
        return ERR_NO_MEMORY;
    if ((rc = pseudo_inverse(a.values.data(), p.get(), a.rows, a.columns)) != 0)
        return rc;
    return create_column_matrix_entry(root, target, p, a.columns, a.rows);
}

}  // namespace ril
