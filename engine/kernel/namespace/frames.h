// Frames, fields, class data and structure entries on top of the name space:
// typed lookups, creators with the record-count rule and the field-name
// limit, item and record access, and small vector helpers.
//
// Vectors handed to these functions come from the scratch list (scratch.h);
// on success the name space owns them (and the strings of a string vector).
#pragma once

#include <string>
#include <vector>

#include "ril.h"

namespace ril {

// Full field names made by insert_field are shorter than this (-211).
constexpr int max_field_name_length = 50;

// ---- Typed lookups ---------------------------------------------------------

// What an entry of this type and usage is, as a user reads it ("a data
// frame", "a float field", "an image"); 0 stands for any.
std::string entry_kind_text(int type, int usage);

// The entry at path, filtered by *type and *usage (null or 0 = any), which
// receive the entry's values; *count and *data receive its count and data
// (null outputs are skipped). -104 with all outputs 0 when the lookup fails,
// -135 for a path that is too long, -118 when a filter differs (outputs set).
// A failure notes the name (and what it is) as the line's error detail.
int get_entry_data(root_handle root, const char *path, int *type, int *usage, int *count,
                   void **data);
// The answer of a word that finds no frame of the usage it takes (0: any)
// at path: -105, with the detail of what is there instead, if anything.
int refuse_missing_frame(root_handle root, const char *path, int usage);
// get_entry_data with type 4: the member array and its count.
int get_frame_items(root_handle root, const char *path, int *usage, int *count,
                    name_entry ***members);
// get_frame_items into a copy of the member pointers (the frame's own array
// moves when entries are linked into it); out is cleared on failure.
int frame_members(root_handle root, const char *path, int usage, std::vector<name_entry *> &out);
// get_entry_data with type 5: the record.
int get_struct_data(root_handle root, const char *path, int *usage, void **record);

// ---- Creators --------------------------------------------------------------

// Frames (type 4, count 0) of the usage for a, a.b and a.b.c where missing.
// 0 when one was made, -100 when all existed, insert_entry codes.
int create_frame_path(root_handle root, const char *path, int usage);
// create_frame_path with usage 100.
int create_data_frame(root_handle root, const char *path);
// create_frame_path with usage 200.
int create_cldata(root_handle root, const char *path);
// Makes the missing frames above the last "." (a and a.b for a.b.c). 0,
// -131 (last "." first or followed by white space or the end), creator codes.
int create_parent_frames(root_handle root, const char *path, int usage);
// Inserts a vector (type 1, 2 or 3, else -120) as frame_path.member or as
// name. -211 (full name of 50 or more), -203 (record count differs from the
// data frame's), insert_entry codes.
int insert_field(root_handle root, const char *frame_path, const char *name, int type, int usage,
                 int count, void *data);
// A new string field of the texts at path (no frame), one a record; none for
// no texts. 0, -2 or insert_field's codes, the strings freed when it fails.
int insert_string_field(root_handle root, const char *path, const std::vector<std::string> &texts);
// A usage-101 field of count zeros (types 1 and 2) or null strings (3); -120
// for other types; -203 and insert_entry codes.
int insert_zeroed_field(root_handle root, const char *frame_path, const char *name, int type,
                        int count);
// Links an existing field into a data frame: -203, then link_into_frame with usage 101.
int link_field(root_handle root, const char *frame_path, const char *field_path);
// Gives a usage-101 vector new data (the old data and strings are freed).
// 0, -104, -118, -120.
int replace_field_data(root_handle root, const char *path, int type, int count, void *data);
// A data frame of n float fields "0", "1", ... of length zeros. 0, -100, -2, ...
int create_float_frame(root_handle root, const char *name, int n, int length);
// An int vector of usage 201 at cldata_path.class (or the plain class name).
int insert_class(root_handle root, const char *cldata_path, const char *class_name, int count,
                 int *indexes);
// Replaces the index list of a class (type 1, usage 201). 0, -104, -118.
int set_class_indexes(root_handle root, const char *path, int count, int *indexes);
// link_into_frame with usage filter 201.
int link_class_entry(root_handle root, const char *cldata_path, const char *class_path);
// A class data frame with n classes prefix0 .. prefix(n-1) living only inside
// it. With counts and arrays (malloc blocks, not on the scratch list) class i
// takes arrays[i]; their ownership passes on every call (arrays not placed
// are freed). 0, -100, -2, new_entry codes.
int create_cldata_classes(root_handle root, const char *path, int n, const char *prefix,
                          const int *counts, int **arrays);
// The same classes appended in one pass to the class data frame at path,
// named prefix and their place in it (after a frame's k classes, the first
// is prefix<k>); names are not checked against the classes held. 0, -104,
// -118, -135 (a full name too long: the classes before it stay), -2.
int append_cldata_classes(root_handle root, const char *path, int n, const char *prefix,
                          const int *counts, int **arrays);

// ---- Items and records -----------------------------------------------------

// Store one item of a usage-101 int / float / string field; -203 for an
// index outside 0..count-1; a string is copied (null stays null), the old
// one freed. Lookup and filter codes, -2.
int set_int_item(root_handle root, const char *path, int index, int32_t value);
int set_float_item(root_handle root, const char *path, int index, float value);
int set_string_item(root_handle root, const char *path, int index, const char *text);
// Record i across the frame's members as floats (int converted, float
// copied, string or missing item 0.0) into out[0..count-1]. 0, -115.
int read_record(const name_entry *frame, int i, float *out);
// Stores word m into item i of numeric member m; string members and members
// without item i are left unchanged. 0, -115.
int write_record(name_entry *frame, int i, const int32_t *words);
// A zeroed vector of count items of type 1, 2 or 3 (null strings) on the
// scratch list. 0, -120, -2.
int alloc_typed_vector(int type, int count, void **out);
// Copies item `record` of key field m into item `target_index` of target
// field *position + m (strings copied, null stays null); *position += n.
// 0, -450 (types differ), -203 (index outside a field).
int copy_key_values(name_entry *const *keys, int n, int record, name_entry *const *targets,
                    int *position, int target_index);

}  // namespace ril
