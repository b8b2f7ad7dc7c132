// The 3-D view of a low level image: turning the items to a viewpoint and
// projecting them, putting them in drawing order, dropping items whose
// coordinates ran away, and fitting a list into a rectangle. All four work
// on the list in place.
#pragma once

#include "ril_graphics.h"

namespace ril {

// Turns every item about the centre (0.5, 0.5, 0.5) by the angles xy and yz
// (radians), adds the offsets dx, dy (fractions) and divides by |dz|, as the
// item's transform flags say. With both angles 0 the depth axis points the
// other way (z becomes 1 - z). 0.
int rotate_project_image(float xy, float yz, const float offsets[3], ImageItem *first);
// Depth order: larger z first, then larger order; items with equal z and
// order keep no particular order. 0 (an empty list too); -2 (the list is
// left as it was).
int sort_image(ImageItem **head);
// Unlinks and frees every item with a tested coordinate outside
// -50000 .. 50000 or not a number; the others keep their order. 0.
int clip_image(ImageItem **head);
// x := x * sx + x0 and y := y * sy + y0 for every item, its shape scaled
// alike (radii by the smaller factor, text boxes by sx). 0.
int place_image_items(ImageItem *first, float x0, float y0, float sx, float sy);

}  // namespace ril
