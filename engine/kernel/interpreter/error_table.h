// The texts of the result codes, and two small string helpers of the kernel.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ril {

struct error_entry {
    int32_t code;
    const char *text;
};

// Code and text pairs in the order of result_codes.txt, ended by {0, nullptr}.
extern const error_entry error_table[];
extern const int error_table_size;

// *text := the code's text; 0. Unknown codes: "<undocumented error code>", -1.
int error_text(int code, const char **text);

// Copies at most n characters and writes NUL at out[n] (out holds n + 1).
// Null when either pointer is null, else out.
char *bounded_copy(char *out, const char *text, size_t n);
// Start of the next blank-delimited word after white space, its end and
// length; null, null and 0 when no word is left.
const char *next_word(const char *text, const char **end, int *length);

}  // namespace ril
