// The text forms of matrices outside the name space: the matrix file
// "ril_matrix" and the bracketed list of the "matrix" command.
// Kernel-internal.
#pragma once

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

#include <string>

#include "kernel/matrices/matrix.h"

namespace ril {

// Moves the first `count` indexes to the next position in index order, the
// last index fastest. False (indexes all 0 again) after the last position.
bool next_matrix_index(int32_t *index, const int32_t *dims, int count);

// Writes `m` (either layout) as a matrix file named `name`. 0, or -306
// when writing fails.
int write_matrix_text(FILE *out, const char *name, const matrix_record *m);

// What a matrix file's header says, and where its values begin.
struct matrix_header {
    int64_t value_type;
    int64_t ndims;
    int32_t dims[MATRIX_MAX_DIMS];
    size_t values_at;       // the line after the dimensions line
    long dimensions_line;   // its number, from 1
    bool text_ends_inside;  // the text ended inside the header: more text may mend it
};

// Reads the header lines of matrix file text one by one: ril_matrix,
// name:, type:, ndims: and, after any blank lines, dimensions: with just
// the ndims line's count of dimensions, ended by a line end. 0; -1 when
// they are malformed or cut short; -2 for a value type other than 1 and 2.
// When `problem` is given it receives the line and what is wrong with it.
int read_matrix_header(const char *text, size_t size, matrix_header &h, std::string *problem = nullptr);

// The most bytes a matrix file of this header can need: the header and a
// generous width for each value it announces.
uint64_t matrix_text_bound(const matrix_header &h);

// Reads matrix file text into a new caller-owned nested record. 0; -1
// malformed, short or unreadable; -2 bad value type or out of memory. A
// value must be a whole word of the file's type ("4x", 1e39 as a float and
// 3000000000 as an int are refused); when `problem` is given it receives
// the line and what is wrong with it ("line 6 holds 4x as value 2 of row 1
// of 1, which is no number"), and stays empty when memory runs out.
int read_matrix_text(const char *text, size_t size, matrix_record **out, std::string *problem = nullptr);

// Reads a list such as "[1, 2; 3, 4]" into a new caller-owned nested float
// record: one row gives one dimension, several rows two. 0; -3 malformed,
// ragged or empty; -2.
int parse_matrix_list(const char *text, matrix_record **out);

}  // namespace ril
