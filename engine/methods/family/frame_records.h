// Data frames as the projections read and write them: the checked opening of
// an input frame, its records as float rows, and rows written back into the
// float fields of a frame made for them.
#pragma once

#include <stddef.h>

#include "methods/family/frame_matrix.h"
#include "numeric/float_matrix.h"
#include "ril.h"

namespace ril {

// The checks of a method's input frame: method_frame_checks and -210 for a
// frame without fields.
constexpr unsigned input_frame_checks = frame_has_fields | method_frame_checks;

// The frame's records as rows of its fields in member order: ints converted,
// floats copied, strings 0. records x count (a frame without records gets
// one unused row); none when memory runs out.
float_matrix frame_rows(const data_frame &frame);

// A frame's first value that is no number (NaN or an infinity) refused:
// -212 with a detail line naming its field and record, then ": " and why
// the word needs numbers. 0 when every value is a number.
int refuse_values_no_number(const data_frame &frame, const char *why);

// A covariance of the frame's fields (n x n, contiguous) whose variance of
// a field is beyond the float range (inf) refused: -3 with a detail line
// naming the field and the frame frame_name. 0 when none is inf.
int refuse_variance_beyond_floats(const data_frame &frame, const char *frame_name, const float *covariance, int n);

// Row r of the matrix into record r of the frame at path, column c into its
// field c, for r < rows and c < cols; the frame's first cols fields must be
// float fields of at least rows values (a frame from create_float_frame;
// other fields are left alone).
// 0, or the lookup's code.
int write_frame_rows(root_handle root, const char *path, const float_matrix &matrix, int rows, int cols);

// Inserts the float field frame.name holding values[k * stride] for k <
// count (a copy on the scratch list). 0, -2, insert_field's codes.
int insert_float_copy(root_handle root, const char *frame, const char *name, const float *values, int count,
                      size_t stride = 1);

}  // namespace ril
