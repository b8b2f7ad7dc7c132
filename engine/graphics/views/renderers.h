// Renderers: a graphic structure turned into a low level image. The net
// view draws every subgraph at its own place, the vector view draws the
// subgraphs as horizontal bands; both draw each subgraph's cell with the
// cell renderer and end with the 3-D view (rotate, sort, clip).
//
// Every renderer pushes each finished item at the head of the list (so
// before sorting the list holds the items in the reverse of the order they
// were made), answers -2 as soon as memory runs out and leaves the items
// made so far in the list for the next render or clear to free.
#pragma once

#include "graphics/structures/graphic_structure.h"
#include "ril_graphics.h"

namespace ril {

// The net view. placeholder is not used. 0; -2.
int render_net_view(const graphic_structure &g, int placeholder, ImageItem **list);
// The vector view; with placeholder, first an item without shape at
// (0.85, 1.0, -100). 0; -2.
int render_vec_view(const graphic_structure &g, int placeholder, ImageItem **list);

// Everything inside one subgraph's cell (x0, y0, w, h): bars, range plots,
// line graphs, node data points, histograms, function curves, the label
// block and the sub-axes, as the display modes say. ordinal: the
// subgraph's place among those the view draws. 0; -2.
int render_subgraph(const graphic_structure &g, const subgraph &s, int ordinal, float x0, float y0, float w,
                    float h, ImageItem **list);

// Placement matrices and vector fields: drawn by the special primitives,
// which add nothing yet. 0.
int render_placement_matrix(const subgraph &s, float x0, float y0, float w, float h, ImageItem **list);
int render_vector_fields(const graphic_structure &g, ImageItem **list);

}  // namespace ril
