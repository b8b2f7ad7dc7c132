// What the special primitives draw of their own: placement matrices inside
// the cells and vector fields across the drawing. Their builders do not
// make drawables yet, so there is nothing to draw.
#include "graphics/renderers.h"

namespace ril {

int render_placement_matrix(const subgraph &, float, float, float, float, ImageItem **) { return 0; }

int render_vector_fields(const graphic_structure &, ImageItem **) { return 0; }

}  // namespace ril
