// Entries that a handler indexes together: the fields of one frame, or
// members looked up one by one ("%s.real", "%s.imag"), read with one index
// (or one row and column). Frames of any usage may hold fields of different
// lengths, so the group is checked before anything is made: every entry
// found, of the kind the handler reads, and all of one shape.
//
// The shape of a matrix (a structure of usage 150) is its dimensions; the
// shape of any other entry is its item count, as if it were a matrix of one
// dimension.
#pragma once

#include "ril.h"

namespace ril {

// One entry of a group.
struct together_entry {
    const char *path;         // in: the entry's path
    bool optional;            // in: when missing, `entry` stays null instead of failing
    name_entry *entry;        // out
};

// A kind check: 0 when the entry is of the kind a handler reads, else the
// code the handler answers for it.
using kind_check = int (*)(const name_entry *entry);

// Looks every entry up, checks its kind, then compares the shapes of those
// found. 0; the look-up's code for a missing entry that is not optional; the
// check's code; -203 for shapes that differ.
int read_together(root_handle root, together_entry *group, int count, kind_check check);

// Every member of the frame at `path` (of any usage), checked the same way:
// the frame's member array and count. 0; the look-up's code (-118 for an
// entry that is no frame); the check's code; -203.
int read_frame_together(root_handle root, const char *path, kind_check check, name_entry ***members, int *count);

// Whether two entries have one shape.
bool same_shape(const name_entry *a, const name_entry *b);

// Stock kind checks. Fields: usage 101; matrices: usage 150 in the nested layout.
int int_or_float_field(const name_entry *entry);   // else -209
int float_field(const name_entry *entry);          // else -209
int float_matrix_2d(const name_entry *entry);      // else -209

}  // namespace ril
