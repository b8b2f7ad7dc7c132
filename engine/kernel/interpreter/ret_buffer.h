// The reply of one command line: one growable byte block that hosts may keep,
// copy and read as it is.
//
//   offset 0  int32  total size in bytes, header included
//   offset 4  int32  item count
//   offset 8  items back to back, unaligned: one tag byte, then the payload
//     RET_INT            int32
//     RET_FLOAT          32-bit float
//     RET_STRING         int32 length with the NUL, the bytes, the NUL
//     RET_INT_VECTOR     int32 count, count int32
//     RET_FLOAT_VECTOR   int32 count, count floats
//     RET_STRING_VECTOR  int32 count, then per string as RET_STRING (null as "NULL")
//
// All integers are little-endian. A new reply is {8, 0}.
//
// Writers take the address of the reply pointer because the block moves when
// it grows. Each answers 0, or ERR_NO_MEMORY with the reply left exactly as it
// was. A command module writes into the reply it was handed:
//
//     int rc = ret_buffer_put_int(reply, count);
//     if (rc != 0) return rc;
#pragma once

#include <cstdint>

#include "ril.h"

namespace ril {

constexpr int32_t ret_buffer_header_size = 8;

// Makes a new empty reply {8, 0} in *reply. Does not free what *reply held.
int ret_buffer_init(ret_buffer **reply);

// Frees the reply and sets the pointer to null; a null pointer does nothing.
void ret_buffer_free(ret_buffer **reply);

int ret_buffer_put_int(ret_buffer **reply, int32_t value);
int ret_buffer_put_float(ret_buffer **reply, float value);
int ret_buffer_put_string(ret_buffer **reply, const char *text);  // null is written as "NULL"
int ret_buffer_put_ints(ret_buffer **reply, const int32_t *values, int32_t count);
int ret_buffer_put_floats(ret_buffer **reply, const float *values, int32_t count);
int ret_buffer_put_strings(ret_buffer **reply, const char *const *texts, int32_t count);

// The header fields; 0 for a null reply.
int32_t ret_buffer_size(const ret_buffer *reply);
int32_t ret_buffer_count(const ret_buffer *reply);

// Readers walk a reply from *pos (start at ret_buffer_header_size) and advance
// it past what they read. They never read past the block's total size: a value
// that would run past it answers -1 and leaves *pos alone. Arrays and strings
// they hand out are new blocks from malloc, owned by the caller (free()).
//
// ret_buffer_read_tag answers the tag byte (1..6), or -1 at the end.
int ret_buffer_read_tag(const ret_buffer *reply, int32_t *pos);
int ret_buffer_read_int(const ret_buffer *reply, int32_t *pos, int32_t *value);
int ret_buffer_read_float(const ret_buffer *reply, int32_t *pos, float *value);
// A RET_STRING payload: *text becomes a new copy. 0, -1, -2.
int ret_buffer_read_string(const ret_buffer *reply, int32_t *pos, char **text);
// Vector payloads: *count, and *values a new array (null when the count is 0
// or less). 0, -1, -2.
int ret_buffer_read_ints(const ret_buffer *reply, int32_t *pos, int32_t *count, int32_t **values);
int ret_buffer_read_floats(const ret_buffer *reply, int32_t *pos, int32_t *count, float **values);
int ret_buffer_read_strings(const ret_buffer *reply, int32_t *pos, int32_t *count, char ***texts);

// Formats the reply into out (length bytes, the NUL included):
//   mode 0  one line per item ending in CR LF; vector elements each followed by TAB
//   mode 1  the same with the tag and a TAB in front of each item
//   mode 2  the first min(length, total size) raw bytes of the block
// Modes 0 and 1 answer -1 when an item does not fit; out keeps the items that
// did. A length below 0, or 0 in modes 0 and 1, writes nothing and answers -1;
// so does an unknown mode. A null reply formats as the empty text.
int format_ret_buffer(const ret_buffer *reply, char *out, int length, int mode);

// Hands every value as one text to fn: ints "%ld", floats as the shortest
// text that reads back as the same float ("0.1", "1.2345679e-07", "3.0",
// "nan"), strings as they are; vector elements one by one. No separators,
// no line ends.
void print_ret_buffer_items(const ret_buffer *reply, ril_reply_print_fn fn);

// print_ret_buffer_items, then frees the reply and nulls the pointer. A null
// pointer (or reply) does nothing. Answers 0.
int print_and_free_ret_buffer(ret_buffer **reply, ril_reply_print_fn fn);

}  // namespace ril
