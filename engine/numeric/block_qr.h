// The QR factorisation of a tall float matrix by blocks of rows, in double:
// A = Q R with R n x n upper triangular. The first block is factored alone;
// each later block is factored together with the R so far (the triangle on
// top of the block's rows), so every step works on a block that stays in the
// cache. Q is kept as the blocks' Householder reflections and applied to an
// n x n matrix afterwards (multiply_by_q). The singular value decomposition
// of a tall matrix starts here.
#pragma once

#include <memory>
#include <vector>

namespace ril {

// Blocks of doubles sized as kernel/platform/large_blocks.h sizes them: a
// large one is kept when freed, and a decomposition run again finds its
// working memory mapped.
struct large_doubles_release {
    void operator()(double *block) const;
};
using large_doubles = std::unique_ptr<double[], large_doubles_release>;

struct block_qr {
    int m = 0, n = 0;
    int first_rows = 0;     // rows of the first block (at least n)
    int block_rows = 0;     // rows of each later block; the last may have fewer
    large_doubles vectors;  // m x n: the reflections' vectors, block after block, each in column order
    large_doubles grams;    // n x n a later block: v_i . v_j at (i, j) for i < j, column order
    std::vector<double> taus;  // n a block: the reflections' factors
    std::vector<double> r;     // n x n, column order, upper triangle

    int blocks() const { return 1 + (m - first_rows + block_rows - 1) / block_rows; }
    int block_start(int b) const { return b == 0 ? 0 : first_rows + (b - 1) * block_rows; }
    int rows_of(int b) const;
};

// Factors the m x n matrix a (column order, m >= n >= 1). Throws
// std::bad_alloc when memory runs out.
void factor_by_row_blocks(const float *a, int m, int n, block_qr &qr);

// out (m x n, column order, floats) := Q y for the n x n matrix y (row
// order, double): the first n columns of Q times y. Throws std::bad_alloc.
void multiply_by_q(const block_qr &qr, const double *y, float *out);

}  // namespace ril
