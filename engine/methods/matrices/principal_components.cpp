// principal: the principal components of a data frame from the singular
// value decomposition of its covariance (or of a covariance the caller
// gives), with the scores of the uncentred records.
#include <stdio.h>

#include <vector>

#include "data/frames/data_frame.h"
#include "kernel/namespace/frames.h"
#include "kernel/namespace/namespace.h"
#include "numeric/covariance.h"
#include "methods/family/frame_matrix.h"
#include "methods/family/frame_records.h"
#include "methods/matrices/matrix_services.h"
#include "methods/matrices/matrix_words.h"
#include "numeric/singular_values.h"

namespace ril {
namespace {

// Every field of the frame int or float; else -209.
int check_number_fields(const data_frame &frame)
{
    for (int i = 0; i < frame.count(); i++)
        if (!is_number_kind(frame.fields[i]->type))
            return ERR_DATA_TYPES;
    return 0;
}

// The covariance of a frame of n fields of at least n values each: column i
// is field i, in column order. -104, -118, -209, -203.
int read_covariance_frame(root_handle root, const char *path, int n, std::vector<float> &c)
{
    data_frame frame;
    int rc = open_data_frame(root, path, method_frame_checks, frame);
    if (rc != 0)
        return rc;
    if (frame.count() != n)
        return ERR_LENGTH_MISMATCH;
    for (int i = 0; i < n; i++) {
        const name_entry *field = frame.fields[i];
        if (!is_number_kind(field->type))
            return ERR_DATA_TYPES;
        if (field->count < n)
            return ERR_LENGTH_MISMATCH;
    }
    c.resize(static_cast<size_t>(n) * n);
    for (int i = 0; i < n; i++)
        for (int r = 0; r < n; r++)
            c[static_cast<size_t>(i) * n + r] = item_float(frame.fields[i], r);
    return 0;
}

// The covariance of the records' columns (divisor records - 1), in column
// order (it is symmetric). -2.
int data_covariance(const float_matrix &x, int records, int n, std::vector<float> &c)
{
    float_matrix cov = alloc_float_matrix(n, n);
    if (!cov || symmetric_covariance(x, cov, records, n) != 0)
        return ERR_NO_MEMORY;
    c.assign(cov.data(), cov.data() + static_cast<size_t>(n) * n);
    return 0;
}

// The scores (records x n, row-major) as fields "f_1" .. "f_n" of a new
// frame.
int write_scores(root_handle root, const char *path, const std::vector<float> &s, int records, int n)
{
    int rc = create_data_frame(root, path);
    for (int j = 0; rc == 0 && j < n; j++) {
        char name[24];
        snprintf(name, sizeof name, "f_%d", j + 1);
        rc = insert_float_copy(root, path, name, s.data() + j, records, static_cast<size_t>(n));
    }
    return rc;
}

// The eigenvalues (the diagonal of w) as "value" and row j - 1 of v as
// "vec_j", so that record i holds eigenvalue i and eigenvector i (column i
// of v); w and v in column order.
int write_eigen(root_handle root, const char *path, const std::vector<float> &w, const std::vector<float> &v,
                int n)
{
    int rc = create_data_frame(root, path);
    if (rc == 0)
        rc = insert_float_copy(root, path, "value", w.data(), n, static_cast<size_t>(n) + 1);
    for (int j = 0; rc == 0 && j < n; j++) {
        char name[24];
        snprintf(name, sizeof name, "vec_%d", j + 1);
        rc = insert_float_copy(root, path, name, v.data() + j, n, static_cast<size_t>(n));
    }
    return rc;
}

}  // namespace

int principal_command(root_handle root, const char *data, const char *cov, const char *scores,
                      const char *eigen)
{
    if (check_name_free(root, scores) != 0 || check_name_free(root, eigen) != 0)
        return ERR_ENTRY_EXISTS;
    data_frame frame;
    int rc = open_data_frame(root, data, input_frame_checks, frame);
    if (rc != 0 || (rc = check_number_fields(frame)) != 0)
        return rc;
    // A NaN or an overflow would reach the decomposition, which does not
    // converge on it: named here instead.
    if ((rc = refuse_values_no_number(frame, "principal components need numbers")) != 0)
        return rc;
    const int records = frame.records, n = frame.count();
    const float_matrix x = frame_rows(frame);
    if (!x)
        return ERR_NO_MEMORY;
    std::vector<float> c;
    rc = cov ? read_covariance_frame(root, cov, n, c) : data_covariance(x, records, n, c);
    if (rc == 0 && !cov)
        rc = refuse_variance_beyond_floats(frame, data, c.data(), n);
    if (rc != 0)
        return rc;
    const size_t nn = static_cast<size_t>(n) * n;
    std::vector<float> u(nn), w(nn), v(nn);
    if ((rc = svd_decompose(c.data(), n, n, u.data(), w.data(), v.data())) != 0)
        return rc;
    // S = X V: the product kernel wants V row-major.
    std::vector<float> v_rows(nn);
    for (int k = 0; k < n; k++)
        for (int j = 0; j < n; j++)
            v_rows[static_cast<size_t>(k) * n + j] = v[static_cast<size_t>(j) * n + k];
    std::vector<float> s(static_cast<size_t>(records) * n);
    multiply_matrices(x.data(), v_rows.data(), records, n, n, s.data());
    if ((rc = write_scores(root, scores, s, records, n)) != 0)
        return rc;
    return write_eigen(root, eigen, w, v, n);
}

}  // namespace ril
