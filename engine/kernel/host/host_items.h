// Direct item access for hosts: the work behind the RIL_ item exports and
// the older item exports on the global root. Each is one lookup with a type
// and usage filter and, where an index is given, one bound test. A negative
// index counts as outside the vector.
#pragma once

#include "ril.h"

namespace ril {

// Names and strings copied by the older exports: at most this many
// characters and a NUL.
constexpr int host_text_limit = 255;

int host_get_nfields(root_handle root, const char *frame_path, int *count);
// -104 when index is outside the frame.
int host_get_fname(root_handle root, const char *frame_path, int index, char *out);
// The entry's type through the filters (0 = any); -118 with *type set when a
// filter differs.
int host_get_ftype(root_handle root, const char *path, int type_filter, int usage_filter, int *type);
int host_get_flength(root_handle root, const char *path, int *count);
// -106 when index is outside the vector.
int host_get_int(root_handle root, const char *path, int index, int *value);
int host_get_float(root_handle root, const char *path, int index, float *value);
// The engine's own string; -118 for other types, 1 when index is outside
// (*text untouched).
int host_get_string(root_handle root, const char *path, int index, char **text);
// A copy of at most host_text_limit characters (a null string as ""); codes
// as host_get_string.
int host_copy_string(root_handle root, const char *path, int index, char *out);
// Data and count of member index; the lookup's code for a path that names no
// frame, 1 when index is outside the frame.
int host_get_field_ptr(root_handle root, const char *frame_path, int index, void **data, int *count);
// Usage-101 fields only: -1200 when index is outside, -118 for another type.
int host_set_int(root_handle root, const char *path, int index, int value);
int host_set_float(root_handle root, const char *path, int index, float value);
int host_set_string(root_handle root, const char *path, int index, const char *text);
int host_create_frame(root_handle root, const char *path);
// A field of count zeros (null strings); -203 for a negative count.
int host_create_vector(root_handle root, const char *frame_path, const char *name, int type, int count);
// A field holding copies of the caller's values (texts; null stays null).
int host_insert_ints(root_handle root, const char *frame_path, const char *name, int count,
                     const int *values);
int host_insert_floats(root_handle root, const char *frame_path, const char *name, int count,
                       const float *values);
int host_insert_strings(root_handle root, const char *frame_path, const char *name, int count,
                        char *const *texts);
// A block the engine may free: null and 0 for size 0; -203 below 0; -2.
int host_allocmem(void **block, int size);

}  // namespace ril
