// Builders of the primitive kinds, one per type code (the dispatch table of
// update_cycle.cpp). Each takes the root handle of the structure's creation
// directory, through which source names resolve, and answers 0 or a
// negative code; a builder that fails part-way leaves what it changed.
#pragma once

#include "graphics/builders/update_cycle.h"

namespace ril {

// ---- Axes, layer and the nodes (node_builders.cpp) -------------------------

int build_axis(root_handle root, primitive_spec &spec, graphic_structure &g);             // 0
int build_layer(root_handle root, primitive_spec &spec, graphic_structure &g);            // 1
int build_sub_axis(root_handle root, primitive_spec &spec, graphic_structure &g);         // 9
int build_node_places(root_handle root, primitive_spec &spec, graphic_structure &g);      // 10
int build_node_sizes(root_handle root, primitive_spec &spec, graphic_structure &g);       // 11
int build_umatrix(root_handle root, primitive_spec &spec, graphic_structure &g);          // 13
int build_node_shapes(root_handle root, primitive_spec &spec, graphic_structure &g);      // 14
int build_grey_levels(root_handle root, primitive_spec &spec, graphic_structure &g);      // 15
int build_diameters(root_handle root, primitive_spec &spec, graphic_structure &g);        // 16
int build_node_colours(root_handle root, primitive_spec &spec, graphic_structure &g);     // 17
int build_visibility(root_handle root, primitive_spec &spec, graphic_structure &g);       // 18

// Corners of every subgraph by the structure's first nshape spec:
// rectangles (distorted by u-matrix distances) or lattice polygons; any
// other shape leaves them. Every geometry builder calls it last. 0.
int apply_node_shapes(root_handle root, graphic_structure &g);

// ---- Links (link_builders.cpp) ------------------------------------------------

int build_topo(root_handle root, primitive_spec &spec, graphic_structure &g);             // 2
int build_connectors(root_handle root, primitive_spec &spec, graphic_structure &g);       // 7
int build_sons(root_handle root, primitive_spec &spec, graphic_structure &g);             // 8

// ---- Paths and data points (path_builders.cpp, trajectories.cpp) ---------------

int build_data_points(root_handle root, primitive_spec &spec, graphic_structure &g);      // 4
int build_trajectory(root_handle root, primitive_spec &spec, graphic_structure &g);       // 5
int build_contour(root_handle root, primitive_spec &spec, graphic_structure &g);          // 6

// ---- Charts in the cells (chart_builders.cpp) ---------------------------------

int build_bars(root_handle root, primitive_spec &spec, graphic_structure &g);                 // 30
int build_ranges(root_handle root, primitive_spec &spec, graphic_structure &g);               // 36
int build_line_graph(root_handle root, primitive_spec &spec, graphic_structure &g);           // 37
int build_line_component(root_handle root, primitive_spec &spec, graphic_structure &g);       // 38
int build_line_vector(root_handle root, primitive_spec &spec, graphic_structure &g);          // 39
int build_line_class_component(root_handle root, primitive_spec &spec, graphic_structure &g); // 41

// ---- Labels, groups and free items (label_builders.cpp) -----------------------

int build_rule_labels(root_handle root, primitive_spec &spec, graphic_structure &g);          // 31
// Build and delete alike: made anew from every spec of the kind that stays.
int rebuild_value_labels(root_handle root, primitive_spec &spec, graphic_structure &g);       // 32
int build_record_labels(root_handle root, primitive_spec &spec, graphic_structure &g);        // 35
int rebuild_group_colours(root_handle root, primitive_spec &spec, graphic_structure &g);      // 40
int build_free_polygon(root_handle root, primitive_spec &spec, graphic_structure &g);         // 200
int build_free_text(root_handle root, primitive_spec &spec, graphic_structure &g);            // 201

// ---- Plot primitives (plot_primitives.cpp) ------------------------------------

int build_histogram(root_handle root, primitive_spec &spec, graphic_structure &g);            // 50
int build_node_points(root_handle root, primitive_spec &spec, graphic_structure &g);          // 51
int build_vector_field(root_handle root, primitive_spec &spec, graphic_structure &g);         // 52
int build_placement_matrix(root_handle root, primitive_spec &spec, graphic_structure &g);     // 53
int build_function_curve(root_handle root, primitive_spec &spec, graphic_structure &g);       // 150

}  // namespace ril
