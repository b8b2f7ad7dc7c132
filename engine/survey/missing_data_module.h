// The missing-data and edit-rule command module: its entry in the chain, and the
// conventions every handler of the module shares (the word table is in
// missing_data_commands.cpp).
//
// The kernel's reader reads a word's options into a command_args record; the
// handler (cmd_<word>, declared in missing_data_words.h and defined in the
// source file of its topic) takes the texts it needs and converts them
// itself (md_integer, md_number, md_code).
//
// Results are entries of the name space or changes in place; no word writes
// into the return buffer. Output vectors are ordinary heap blocks (md_vector)
// handed to the name space with md_insert_field or md_insert_class; a
// command that fails halfway leaves what it made.
#pragma once

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <string>

#include "data/frames/data_frame.h"
#include "data/frames/missing_value.h"
#include "kernel/interpreter/command_modules.h"
#include "ril.h"

namespace ril {

// The command module (chain slot 14): answers -950 for every word not in the table.
int missing_data_commands(const module_call &call);

// ---- Converting option texts -------------------------------------------

// Counts, indexes, flags and modes: the leading decimal integer ("C" locale;
// no number or null reads 0).
int32_t md_integer(const char *text);
// Codes and values: the leading decimal number as a 32-bit float.
float md_number(const char *text);
// The -md code: inactive for null (nothing is missing).
inline missing_code md_code(const char *md_text) { return make_missing_code(md_text); }

// ---- The missing test and reading items ----------------------------------

// A numeric value (an int first converted to a 32-bit float) is missing when
// |v - code| < 1e-10, the difference taken in double.
inline bool md_value_missing(const missing_code &code, float v) { return is_missing(code, v); }
// Item k of a string field; a null string reads as "".
inline const char *md_item_text(const name_entry *field, int k)
{
    const char *text = static_cast<char *const *>(field->data)[k];
    return text ? text : "";
}

// Item k of a field: ints as floats, floats unchanged, a string item when its
// text equals the -md text (a null string reads as ""); other types never.
inline bool md_item_missing(const missing_code &code, const name_entry *field, int k)
{
    if (!code.active)
        return false;
    switch (field->type) {
    case TYPE_INT:
        return md_value_missing(code, static_cast<float>(static_cast<const int32_t *>(field->data)[k]));
    case TYPE_FLOAT:
        return md_value_missing(code, static_cast<const float *>(field->data)[k]);
    case TYPE_STRING:
        return strcmp(md_item_text(field, k), code.text) == 0;
    default:
        return false;
    }
}

// Toward zero into an int field; NaN gives 0, values beyond the int range clamp.
int32_t md_truncate(double value);

// ---- Inputs --------------------------------------------------------------

// A field (usage 101) of the given type (0 = any).
int md_lookup_field(root_handle root, const char *path, int type, name_entry **out);

// ---- Outputs -------------------------------------------------------------

// An output vector on the ordinary heap: zeroed items of type 1, 2 or 3 (null
// strings). It frees itself (strings one by one) unless it was handed to the
// name space.
class md_vector {
public:
    md_vector() = default;
    md_vector(const md_vector &) = delete;
    md_vector &operator=(const md_vector &) = delete;
    ~md_vector() { release(); }

    // 0, -2 when memory runs out, -120 for another type. Frees what it held.
    int alloc(int type, int count);
    int type() const { return type_; }
    int count() const { return count_; }
    int32_t *ints() { return static_cast<int32_t *>(data_); }
    float *floats() { return static_cast<float *>(data_); }
    char **strings() { return static_cast<char **>(data_); }
    // Gives up the block without freeing it (the name space owns it now).
    void *hand_over();

private:
    void release();
    int type_ = 0;
    int count_ = 0;
    void *data_ = nullptr;
};

// Inserts the vector as a field (usage 101) at frame.name, or at the path name
// when frame is null; the name space owns it from then on. On failure the
// vector keeps it and the insertion's code is answered (-100, -203, -211, ...).
int md_insert_field(root_handle root, const char *frame, const char *name, md_vector &v);
// Inserts a field of one int (one float) at the path name: the codes of
// md_vector::alloc and md_insert_field.
int md_insert_single_int(root_handle root, const char *path, int32_t value);
int md_insert_single_float(root_handle root, const char *path, float value);
// Inserts an int vector as a class (usage 201) at cldata.name.
int md_insert_class(root_handle root, const char *cldata, const char *name, md_vector &v);
// The same with the class named "c%d" with k.
int md_insert_numbered_class(root_handle root, const char *cldata, int k, md_vector &v);

}  // namespace ril
