// Building the vectors that commands and readers hand to the name space:
// blocks on the scratch list, strings from malloc, a null string kept null.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "kernel/platform/text_copy.h"

namespace ril {

// True for the vector types: int, float and string.
bool is_int_float_or_string(int type);

// Frees a vector the caller still owns (not handed to the name space): each
// string of a string vector, then the scratch block.
void free_typed_vector(int type, int count, void *data);

// An int or float vector of count items (at least one) left unset, for a
// reader that writes every item: on the scratch list, and from a few
// hundred kilobytes up a block freed before when there is one of about
// the size (large_blocks.h), so that a file loaded again writes into
// pages already mapped. 0, -2.
int alloc_unset_vector(int type, long count, void **out);

// A copy of an int, float or string vector (strings duplicated, null kept),
// on the scratch list; null data for a count of 0. 0, -2, -119 for other types.
int copy_typed_vector(int type, int count, const void *data, void **out);

// A string vector holding copies of the texts. 0, -2.
int make_string_vector(const std::vector<std::string> &texts, char ***out);

// A malloc copy of a string, null for null; *failed is set when the null
// means that memory ran out.
char *copy_string_or_null(const char *text, bool *failed);

// Bytes a vector takes: 4 per item, and for strings the length plus one of
// every string that is not null.
double vector_bytes(int type, int count, const void *data);

}  // namespace ril
