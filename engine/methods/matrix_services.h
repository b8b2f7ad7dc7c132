// The matrix operations of the analysis methods that the normal-model
// imputation calls. Matrices are usage-150 structures.
#pragma once

#include "kernel/ril.h"

namespace ril {

int matrix_inverse(root_handle root, const char *source, const char *target);
int matrix_multiply(root_handle root, const char *left, const char *right, const char *target);
int matrix_subtract(root_handle root, const char *left, const char *right, const char *target);

}  // namespace ril
