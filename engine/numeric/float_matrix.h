// The working form of every analysis method: a dense matrix of 32-bit floats
// held outside the name space, and the small numeric library the methods
// share.
//
// Arithmetic stays in 32-bit floats, one rounding per operation, sums in
// index order, so results do not depend on the build; sums over records
// (means, covariances) are taken in double, since a float sum of many
// values far from zero loses their digits.
#pragma once

#include <memory>

namespace ril {

// rows x cols floats in one block, with a pointer to each row (row i starts
// at element i * cols). Owned by whoever made it and freed with it; an empty
// matrix ("none") is what a failed allocation gives. A new matrix is not
// cleared. A large block is one of the kept large blocks, so a method run
// again on the same data finds its working copy mapped.
class float_matrix {
public:
    float_matrix() = default;

    explicit operator bool() const { return rows_ != nullptr; }
    float *operator[](int row) { return rows_[row]; }
    const float *operator[](int row) const { return rows_[row]; }
    // The row pointers, for code that walks rows as float arrays.
    float *const *row_pointers() const { return rows_.get(); }
    // The block: row after row.
    float *data() { return block_.get(); }
    const float *data() const { return block_.get(); }

private:
    friend float_matrix alloc_float_matrix(int rows, int cols);

    struct block_release {
        void operator()(void *block) const;
    };
    std::unique_ptr<float[], block_release> block_;
    std::unique_ptr<float *[], block_release> rows_;
};

// A rows x cols matrix, or none when memory runs out or rows < 1 or cols < 0.
float_matrix alloc_float_matrix(int rows, int cols);
// Frees the matrix now (it is none afterwards); none does nothing.
void free_float_matrix(float_matrix &matrix);

// mean[j] := sum over rows i of matrix[i][j] / rows, summed in double; 0
// without rows.
void column_means(const float_matrix &matrix, double *mean, int rows, int cols);
// The same rounded to floats. 0.
int matrix_column_mean(const float_matrix &matrix, float *mean, int rows, int cols);

// sqrt of sum (a[i] - b[i])^2.
float euclidean_distance(const float *a, const float *b, int n);
// sum (a[i] - b[i])^2.
float squared_distance(const float *a, const float *b, int n);
// sum a[i] * b[i].
float dot_product(const float *a, const float *b, int n);
// out[i] := sum over j < n of matrix[i][j] * vector[j], for i < rows. 0.
int matrix_vector_product(const float_matrix &matrix, const float *vector, float *out, int rows, int n);

// inverse := a^-1 by Gauss-Jordan elimination without pivoting; a is
// destroyed. A zero pivot (a singular matrix, or one that needs rows
// exchanged) is not detected: the output then holds non-finite values. 0.
int invert_matrix(float_matrix &a, float_matrix &inverse, int n);

}  // namespace ril
