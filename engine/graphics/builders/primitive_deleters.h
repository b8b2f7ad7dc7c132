// What deleting a spec undoes, per primitive kind (the dispatch table of
// update_cycle.cpp). Each answers 0 or a negative code.
#pragma once

#include "graphics/builders/update_cycle.h"

namespace ril {

// update_structure erases the spec only after its deleter has returned, so spec and its name stay
// readable throughout the call. The spec is dropped even when a negative code comes back.
int delete_topo(root_handle root, primitive_spec &spec, graphic_structure &g);
int delete_sons(root_handle root, primitive_spec &spec, graphic_structure &g);
int delete_data_points(root_handle root, primitive_spec &spec, graphic_structure &g);
int delete_trajectory(root_handle root, primitive_spec &spec, graphic_structure &g);
int delete_contour(root_handle root, primitive_spec &spec, graphic_structure &g);
int delete_connectors(root_handle root, primitive_spec &spec, graphic_structure &g);
// Sets the named axis to 0 in every subgraph, then reapplies the node shapes and rebuilds the
// PRIM_TOPO and PRIM_CNTR specs, dropping the codes of these follow-up steps.
int delete_node_places(root_handle root, primitive_spec &spec, graphic_structure &g);
// Releases the shape data first and then reapplies the node shapes, whose code it answers.
int delete_umatrix(root_handle root, primitive_spec &spec, graphic_structure &g);
int delete_grey_levels(root_handle root, primitive_spec &spec, graphic_structure &g);
int delete_diameters(root_handle root, primitive_spec &spec, graphic_structure &g);
int delete_bars(root_handle root, primitive_spec &spec, graphic_structure &g);
int delete_rule_labels(root_handle root, primitive_spec &spec, graphic_structure &g);
// Picks by position in the subgraph list: number 2 clears only the third subgraph, -1 clears them
// all.
int delete_record_labels(root_handle root, primitive_spec &spec, graphic_structure &g);
int delete_ranges(root_handle root, primitive_spec &spec, graphic_structure &g);
// Picks by the subgraph's own index field, not by its position, and serves both PRIM_LDGR and
// PRIM_LDGRV.
int delete_line_graphs(root_handle root, primitive_spec &spec, graphic_structure &g);
int delete_free_polygons(root_handle root, primitive_spec &spec, graphic_structure &g);
int delete_free_texts(root_handle root, primitive_spec &spec, graphic_structure &g);

// The plot primitives (plot_primitives.cpp).
int delete_histogram(root_handle root, primitive_spec &spec, graphic_structure &g);
int delete_node_points(root_handle root, primitive_spec &spec, graphic_structure &g);
int delete_function_curve(root_handle root, primitive_spec &spec, graphic_structure &g);
int delete_placement_matrix(root_handle root, primitive_spec &spec, graphic_structure &g);
int delete_vector_field(root_handle root, primitive_spec &spec, graphic_structure &g);

}  // namespace ril
