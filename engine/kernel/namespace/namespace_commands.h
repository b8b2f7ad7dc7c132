// Copying and linking of whole frames, shared by the name-space commands
// ("copy", "select") and by the data, map and edit-rule commands.
#pragma once

#include "ril.h"

namespace ril {

// Copies the data frame (usage 100) at `source` into a new data frame at
// `target`: every member gets its own vector (strings duplicated, a null
// string stays null, no vector for a count of 0) and is inserted with its
// name, type, usage and count. -100 (or the creator's code) when the target
// cannot be made, and then nothing is copied; -119 for a member that is not
// an int, float or string vector; the first failing insertion's code (the
// members copied so far stay). The source is unchanged. 0 on success.
int copy_data_frame(root_handle root, const char *source, const char *target);

// Makes `target` by `usage` and links `source` into it (no copies):
//   100 or 101  a data frame; 200 or 201  class data; 0  a plain frame;
//   any other usage -120. An existing target (-100) is used as it is.
// For 100 and 200 every member of the source frame is linked, named
// source.member; for 101, 201 and 0 the source entry itself is linked.
// The first failing link ends the operation with its code.
int link_members_into_frame(root_handle root, const char *target, const char *source, int usage);

}  // namespace ril
