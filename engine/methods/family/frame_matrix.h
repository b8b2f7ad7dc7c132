// Data frames as the analysis methods read and write them: the one checked
// reader of a data frame, and the conversions between a frame and a float
// matrix.
#pragma once

#include "data/frames/class_access.h"
#include "numeric/float_matrix.h"
#include "ril.h"

namespace ril {

// The data frame at path (usage 100) with its fields and record count (the
// first field's length). -104 missing, -118 another kind of entry, -209 a
// member that is no int, float or string vector, -203 a member holding fewer
// values than the first (frames can get such short members: the methods'
// creators and links do not check). A frame without fields opens with 0
// records.
int open_data_frame(root_handle root, const char *path, frame_view &out);

// The frame's records as matrix rows, one column per field in member order
// (ints converted). None when the frame cannot be opened, has no fields or
// no records, or has a string field ("Invalid field type." is printed for
// that and for a member that is no vector). *rows and *cols are set only
// with a matrix.
float_matrix frame_to_matrix(root_handle root, const char *path, int *rows, int *cols);

// A new data frame at path of cols float fields "0", "1", ... holding the
// matrix's columns. 0, or the frame creation's code (-100 when the path
// exists) with nothing written.
int matrix_to_frame(root_handle root, const float_matrix &matrix, int rows, int cols, const char *path);

}  // namespace ril
