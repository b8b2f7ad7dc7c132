// Client surfaces larger than the screen. Their pixels lie in pages mapped
// for them alone, so that the pages of the parts that have left the screen
// can be given back to the system: a window of 32767 by 32767 pixels panned
// across the screen would otherwise keep every part it ever showed, up to
// its whole 4.3 GB.
#pragma once

#include <cairo.h>

#include "graphics/platform/x_windows.h"

namespace ril {

// An ARGB32 image surface of that size over pages of its own, all zero and
// none touched yet; an ordinary image surface when no pages could be mapped
// (a surface in error when no memory holds it either).
cairo_surface_t *create_mapped_surface(int width, int height);

// Called before drawing on the part alone: gives back the pages that lie
// wholly outside it, which read as zero (transparent) once touched again,
// when the parts drawn since the last time would keep more than twice its
// area. Nothing for a surface not made above.
void keep_only_part(cairo_surface_t *surface, client_part part);

}  // namespace ril
