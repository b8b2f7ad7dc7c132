// What the texture and spectrum feature words share: reading a 2-D float
// matrix into one dense block, and entering their short result vectors.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <vector>

#include "kernel/matrices/dense_matrix.h"
#include "ril.h"

namespace ril {

// The matrix at path (usage 150): matrix_2d_size's codes (-104, -209,
// -1702, -120), then its values in either layout.
int read_dense_matrix(root_handle root, const char *path, dense_matrix &m);

// Enters count floats (or ints) as a new field of usage 101 at path (a frame
// part names the frame it goes into). 0 or insert_entry's code (-100 for a
// taken name); -2.
int enter_float_field(root_handle root, const char *path, const float *values, int32_t count);
int enter_int_field(root_handle root, const char *path, const int32_t *values, int32_t count);
// The same as a member `name` of the data frame `frame`, by insert_field's
// rules (-211 for a full name of 50 characters or more, -203 for another
// record count).
int insert_float_member(root_handle root, const char *frame, const char *name, const float *values, int32_t count);
int insert_int_member(root_handle root, const char *frame, const char *name, const int32_t *values, int32_t count);

// The decimal integer at the front of a text ("3x" is 3, "x" is 0), an
// optional sign first; saturates at the ends of the 64-bit range.
int64_t leading_integer(const char *text);

}  // namespace ril
