// Fields made from vectors on the command scratch list (alloc_typed_vector).
#pragma once

#include "ril.h"

namespace ril {

// Inserts the vector `data` (count items of `type`) as a field (usage 101) at
// frame.name, or at the path name when frame is null; the name space owns it
// from then on. On failure the vector is freed and insert_field's code is
// answered.
int insert_scratch_field(root_handle root, const char *frame, const char *name, int type, int count, void *data);

}  // namespace ril
