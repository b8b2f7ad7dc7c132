// Fields made from vectors on the command scratch list (alloc_typed_vector),
// and texts copied there.
#pragma once

#include "ril.h"

namespace ril {

// Inserts the vector `data` (count items of `type`) as a field (usage 101) at
// frame.name, or at the path name when frame is null; the name space owns it
// from then on. On failure the vector is freed and insert_field's code is
// answered.
int insert_scratch_field(root_handle root, const char *frame, const char *name, int type, int count, void *data);

// A copy of text on the scratch list (null stays null), so that a command
// that fails before handing it to the name space leaks nothing. Sets *failed
// when memory runs out.
char *scratch_text(const char *text, bool *failed);

}  // namespace ril
