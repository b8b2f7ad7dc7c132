// The update cycle: building what setters flagged, deleting what removers
// flagged, and rebuilding whole kinds of primitives at once.
#pragma once

#include "graphics/structures/graphic_structure.h"

namespace ril {

// A builder or deleter of one primitive kind. root points at a cell holding
// the structure's creation directory, through which source names resolve.
// Answers 0 or a negative code.
using primitive_fn = int (*)(root_handle root, primitive_spec &spec, graphic_structure &g);

// Dispatch on spec.type; a kind without a builder (or deleter) answers 0.
int build_primitive(root_handle root, primitive_spec &spec, graphic_structure &g);
int delete_primitive(root_handle root, primitive_spec &spec, graphic_structure &g);

// Builds every spec of the type whose name matches (any index; "*" every
// name) now, in list order, whatever its flags. The last build's code, 0
// when nothing matched; the lookup's code when the structure's creation
// directory is gone.
int rebuild_primitive_kind(graphic_structure &g, int type, const char *name);

// update_graphic (graphics_services.h): looks the structure up and walks its
// specs in order: a spec flagged SPEC_REBUILD is cleared and built, one
// flagged SPEC_DELETE is deleted and unlinked whatever its deleter answers.
// Every failure prints a warning; the answer is the first failure's code.
// When the creation directory is gone it answers the lookup's code and
// touches nothing.

}  // namespace ril
