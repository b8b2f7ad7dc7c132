// Pieces that both views and the cell renderer draw: free texts and
// polygons, the background image, data points, axes with their ticks, and
// the last steps (rotate, sort, clip). Each pushes its items at the head
// of the list and answers 0 or -2.
#pragma once

#include <string>

#include "graphics/structures/graphic_structure.h"
#include "graphics/views/image_items.h"

namespace ril {

// A rectangle of the drawing: lower left corner, width and height.
struct cell_rect {
    float x0 = 0;
    float y0 = 0;
    float w = 1;
    float h = 1;
};

// Free texts, then free polygons, then the background image (only when
// the stored background resolves to an image entry now).
int render_free_items(const graphic_structure &g, ImageItem **list);
// One marker per row of every drawable, placed in the rectangle.
int render_data_points(const drawable_list &points, const cell_rect &r, ImageItem **list);
// The axis specs "x", "y", "z" that exist, in the rectangle, with ticks.
int render_axes(const graphic_structure &g, const cell_rect &r, ImageItem **list);
// n ticks from a to b labelled over (lo, hi).
int render_ticks(int n, point3 a, point3 b, float lo, float hi, ImageItem **list);
// Rotate and project with the structure's viewpoint, clip, then sort; the
// sort's code.
int finish_view(const graphic_structure &g, bool rotate, bool sort, ImageItem **list);

// The part of a name after its last "." (all of it without one).
std::string member_name(const std::string &name);

// value written as printf "%<width>.<decimals>f" in the "C" locale.
std::string fixed_text(double value, int decimals, int width = 0);

// Bit tests of the display-mode masks.
inline bool mode_on(const graphic_structure &g, int mask, uint32_t bit) { return (g.display_modes[mask] & bit) != 0; }

}  // namespace ril
