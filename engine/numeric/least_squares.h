// Linear least squares, min |A x - b|, by Householder reflections in double,
// the columns taken in order. A column that lies, to rounding, in the span
// of the columns before it gets no reflection: it is dependent and its
// unknown is 0 (the basic solution, where a minimum-norm solution would
// share the weight among the dependent columns).
#pragma once

#include <stddef.h>

#include <vector>

namespace ril {

struct least_squares {
    int rows = 0, cols = 0;
    std::vector<double> a;         // rows x cols, column order: R above the diagonal, the reflections' vectors below
    std::vector<double> beta;      // per column: the reflection's factor
    std::vector<double> diagonal;  // per column: R's diagonal value
    std::vector<int> row_of;       // per column: its row of R; -1 when dependent
};

// Factors a (rows x cols, column order), which it takes over.
void factor_least_squares(std::vector<double> a, int rows, int cols, least_squares &ls);

// True when column k is dependent on the columns before it.
inline bool dependent_column(const least_squares &ls, int k) { return ls.row_of[static_cast<size_t>(k)] < 0; }

// x (cols values) := the least-squares solution for b (rows values).
void solve_least_squares(const least_squares &ls, const double *b, double *x);

}  // namespace ril
