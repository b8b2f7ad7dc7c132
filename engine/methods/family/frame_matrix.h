// Data frames as the analysis methods read and write them: the checks of
// their input frames, and the conversions between a frame and a float matrix.
#pragma once

#include <vector>

#include "data/frames/data_frame.h"
#include "numeric/float_matrix.h"
#include "ril.h"

namespace ril {

// The frame checks of the methods' input frames (data/frames/data_frame.h):
// every member an int, float or string vector (-209) at least as long as the
// first (-203: frames can get such short members, the methods' creators and
// links do not check). A frame without fields opens with 0 records.
constexpr unsigned method_frame_checks = frame_covers | frame_vectors;

// The frame's records as matrix rows, one column per field in member order
// (ints converted). None when the frame cannot be opened, has no fields or
// no records, or has a string field ("Invalid field type." is printed for
// that and for a member that is no vector). *rows and *cols are set only
// with a matrix.
float_matrix frame_to_matrix(root_handle root, const char *path, int *rows, int *cols);

// The same frame field by field, for the methods that work on whole fields:
// columns[c] holds the `rows` values of field c, a float field's own values
// or an int field's converted into a block held here. No columns for the
// frames frame_to_matrix refuses, with its message.
struct frame_columns {
    int rows = 0;
    std::vector<const float *> columns;
    std::vector<std::vector<float>> converted;

    explicit operator bool() const { return !columns.empty(); }
    int count() const { return static_cast<int>(columns.size()); }
};
frame_columns frame_to_columns(root_handle root, const char *path);

// A new data frame at path of cols float fields "0", "1", ... holding the
// matrix's columns. 0, or the frame creation's code (-100 when the path
// exists) with nothing written.
int matrix_to_frame(root_handle root, const float_matrix &matrix, int rows, int cols, const char *path);

}  // namespace ril
