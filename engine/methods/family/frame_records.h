// Data frames as the projections read and write them: the checked opening of
// an input frame, its records as float rows, and rows written back into the
// float fields of a frame made for them.
#pragma once

#include <stddef.h>

#include "data/frames/class_access.h"
#include "numeric/float_matrix.h"
#include "ril.h"

namespace ril {

// The data frame at path as a method's input: open_data_frame's codes (-104,
// -118, -209, -203) and -210 for a frame without fields.
int open_input_frame(root_handle root, const char *path, frame_view &out);

// The frame's records as rows of its fields in member order: ints converted,
// floats copied, strings 0. records x count (a frame without records gets
// one unused row); none when memory runs out.
float_matrix frame_rows(const frame_view &frame);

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
