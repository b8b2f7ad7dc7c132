// A data frame's fields held as a copy of its member array, for commands that
// create entries while they read: linking a new entry into a frame moves that
// frame's member array, but never the member entries themselves.
#pragma once

#include <stdint.h>

#include <vector>

#include "ril.h"

namespace ril {

struct frame_fields {
    std::vector<name_entry *> fields;
    int records = 0;  // the length of the first field

    int count() const { return static_cast<int>(fields.size()); }
    name_entry *const *data() const { return fields.data(); }
};

// The data frame at path (usage 100). Lookup codes; -203 when a field holds
// fewer items than the first.
int get_frame_fields(root_handle root, const char *path, frame_fields &out);

// The same for a frame that must have fields: -210 for one without.
int get_frame_with_fields(root_handle root, const char *path, frame_fields &out);

// A copy of text on the scratch list (null stays null), so that a command
// that fails before handing it to the name space leaks nothing. Sets *failed
// when memory runs out.
char *scratch_text(const char *text, bool *failed);

// Item k of a numeric field as a double (ints converted); 0 for other types.
// Inline: the scaling loops call it once per item.
inline double numeric_item(const name_entry *field, int k)
{
    switch (field->type) {
    case TYPE_INT:
        return static_cast<const int32_t *>(field->data)[k];
    case TYPE_FLOAT:
        return static_cast<const float *>(field->data)[k];
    default:
        return 0.0;
    }
}

}  // namespace ril
