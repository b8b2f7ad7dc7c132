// A data frame as a handler reads it, the one opener that looks it up and
// checks it, and class data beside it.
//
// A data_frame holds its own copy of the frame's member pointers: linking an
// entry into the frame moves the frame's member array, never the member
// entries, so a handler may make entries while it reads. Its record count is
// the length of its first field (0 for a frame without fields).
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <vector>

#include "data/frames/data_frame.h"
#include "kernel/platform/invariants.h"
#include "ril.h"

namespace ril {

// The kinds a number is read from: int and float vectors.
inline bool is_number_kind(int type) { return type == TYPE_INT || type == TYPE_FLOAT; }

// Item i of an int or float field as a float (an int converted); 0 for any
// other kind. Inline: loops over records call it once per item.
inline float item_float(const name_entry *field, int64_t i)
{
    RIL_ASSERT(i >= 0 && (i < field->count || !is_number_kind(field->type)));
    switch (field->type) {
    case TYPE_INT:
        return static_cast<float>(static_cast<const int32_t *>(field->data)[i]);
    case TYPE_FLOAT:
        return static_cast<const float *>(field->data)[i];
    default:
        return 0.0f;
    }
}

// The same as a double.
inline double item_double(const name_entry *field, int64_t i)
{
    RIL_ASSERT(i >= 0 && (i < field->count || !is_number_kind(field->type)));
    switch (field->type) {
    case TYPE_INT:
        return static_cast<const int32_t *>(field->data)[i];
    case TYPE_FLOAT:
        return static_cast<const float *>(field->data)[i];
    default:
        return 0.0;
    }
}

struct data_frame {
    std::vector<name_entry *> fields;
    int32_t records = 0;

    int count() const { return static_cast<int>(fields.size()); }
    name_entry *const *data() const { return fields.data(); }
    const name_entry *field(int k) const
    {
        RIL_ASSERT(k >= 0 && k < count());
        return fields[static_cast<size_t>(k)];
    }
    const char *name(int k) const { return field(k)->name; }
    int kind(int k) const { return field(k)->type; }
    float value(int k, int64_t i) const { return item_float(field(k), i); }
    double number(int k, int64_t i) const { return item_double(field(k), i); }
};

// The checks open_data_frame runs after the look-up, always in this order,
// each answering the code beside it. A word whose codes come in another
// order asks for fewer and runs its own around check_data_frame.
enum frame_check : unsigned {
    frame_has_fields = 1u << 0,   // at least one field: -210
    frame_covers = 1u << 1,       // every field at least as long as the first: -203
    frame_vectors = 1u << 2,      // every field an int, float or string vector: -209
    frame_numbers = 1u << 3,      // every field an int or float vector: -209
    frame_equal = 1u << 4,        // every field exactly as long as the first: -203
    frame_has_records = 1u << 5,  // at least one record: -203
};

// The data frame at path (usage 100): the look-up's codes (-104 missing,
// -118 another kind of entry, -135 a path too long), then the checks asked
// for. out holds the frame whenever the look-up succeeded.
int open_data_frame(root_handle root, const char *path, unsigned checks, data_frame &out);

// The checks alone, in the same order, on a frame opened already. 0 or the
// first failing check's code.
int check_data_frame(const data_frame &frame, unsigned checks);

// The frame at path of the given usage (0: any frame) as a data_frame,
// unchecked: for readers of frames that need not be data frames (class data
// read as it stands, the sets of a fuzzy structure, any frame a word takes).
// The look-up's codes.
int read_frame_members(root_handle root, const char *path, int usage, data_frame &out);

// Class data (usage 200): classes of record numbers, in member order.
struct class_data {
    std::vector<name_entry *> classes;

    int count() const { return static_cast<int>(classes.size()); }
    const name_entry *member(int i) const
    {
        RIL_ASSERT(i >= 0 && i < count());
        return classes[static_cast<size_t>(i)];
    }
    const int32_t *items(int i) const { return static_cast<const int32_t *>(member(i)->data); }
    int size(int i) const { return member(i)->count; }
    const char *name(int i) const { return member(i)->name; }
};

// The class data at path: the look-up's codes; -118 when a member is not an
// int vector, since every reader takes members as record-number lists.
int open_class_data(root_handle root, const char *path, class_data &out);

// Every element of every class lies in 0..limit-1; else -208.
int check_class_elements(const class_data &cldata, int limit);

}  // namespace ril
