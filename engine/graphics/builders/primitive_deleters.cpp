// What deleting a spec undoes. A drawable that was never built is nothing to
// undo, so a missing one is no failure.
#include <algorithm>

#include "graphics/builders/builder_tools.h"
#include "graphics/structures/graphic_settings.h"
#include "graphics/structures/memory_guard.h"
#include "graphics/builders/primitive_builders.h"
#include "graphics/builders/primitive_deleters.h"
#include "kernel/namespace/namespace.h"

namespace ril {
namespace {

// Removes the primitive's drawable from one list of every subgraph.
template <class ListOf>
void remove_from_subgraphs(graphic_structure &g, const primitive_spec &spec, ListOf list_of)
{
    for (subgraph &s : g.subgraphs)
        remove_drawable(list_of(s), spec.name.c_str());
}

}  // namespace

int delete_topo(root_handle, primitive_spec &, graphic_structure &g)
{
    g.topo_links.reset();
    return 0;
}

int delete_sons(root_handle, primitive_spec &, graphic_structure &g)
{
    g.son_links.reset();
    return 0;
}

int delete_data_points(root_handle, primitive_spec &spec, graphic_structure &g)
{
    remove_drawable(g.data_points, spec.name.c_str());
    return 0;
}

int delete_trajectory(root_handle, primitive_spec &spec, graphic_structure &g)
{
    remove_drawable(g.trajectories, spec.name.c_str());
    return 0;
}

int delete_contour(root_handle, primitive_spec &spec, graphic_structure &g)
{
    remove_drawable(g.contours, spec.name.c_str());
    return 0;
}

int delete_connectors(root_handle, primitive_spec &spec, graphic_structure &g)
{
    remove_from_subgraphs(g, spec, [](subgraph &s) -> drawable_list & { return s.links; });
    return 0;
}

int delete_node_places(root_handle root, primitive_spec &spec, graphic_structure &g)
{
    int axis = -1;
    if (axis_number(spec.name.c_str(), &axis) != 0)
        return 0;  // no axis of that name was ever placed
    for (subgraph &s : g.subgraphs)
        coordinate(s, axis) = 0.0f;
    apply_node_shapes(root, g);
    rebuild_primitive_kind(g, PRIM_TOPO, "");
    rebuild_primitive_kind(g, PRIM_CNTR, "*");
    return 0;
}

int delete_umatrix(root_handle root, primitive_spec &, graphic_structure &g)
{
    for (subgraph &s : g.subgraphs)
        release(s.shape_data);
    return apply_node_shapes(root, g);
}

int delete_grey_levels(root_handle, primitive_spec &, graphic_structure &g)
{
    for (subgraph &s : g.subgraphs)
        s.fill_colour = -1;
    return 0;
}

int delete_diameters(root_handle, primitive_spec &, graphic_structure &g)
{
    for (subgraph &s : g.subgraphs)
        s.diameter = 1.0f;
    return 0;
}

int delete_bars(root_handle, primitive_spec &spec, graphic_structure &g)
{
    remove_from_subgraphs(g, spec, [](subgraph &s) -> drawable_list & { return s.bars; });
    return 0;
}

int delete_ranges(root_handle, primitive_spec &spec, graphic_structure &g)
{
    remove_from_subgraphs(g, spec, [](subgraph &s) -> drawable_list & { return s.ranges; });
    return 0;
}

// A rule's labels carry the member part of its name.
int delete_rule_labels(root_handle, primitive_spec &spec, graphic_structure &g)
{
    std::string member;
    int r = path_member_name(spec.name.c_str(), member);
    if (r)
        return r;
    for (subgraph &s : g.subgraphs)
        std::erase(s.labels, member);
    return 0;
}

// The record labels of the subgraph the primitive names, or of all.
int delete_record_labels(root_handle, primitive_spec &spec, graphic_structure &g)
{
    for (size_t k = 0; k < g.subgraphs.size(); k++)
        if (spec.number == -1 || static_cast<size_t>(spec.number) == k)
            release(g.subgraphs[k].record_labels);
    return 0;
}

// Line diagrams of the subgraphs bound to the primitive's index, or of all.
int delete_line_graphs(root_handle, primitive_spec &spec, graphic_structure &g)
{
    for (subgraph &s : g.subgraphs)
        if (spec.index == -1 || s.index == spec.index)
            remove_drawable(s.line_graphs, spec.name.c_str());
    return 0;
}

int delete_free_polygons(root_handle, primitive_spec &spec, graphic_structure &g)
{
    remove_free_polygons(g, spec.name.c_str());
    return 0;
}

int delete_free_texts(root_handle, primitive_spec &, graphic_structure &g)
{
    clear_free_texts(g);
    return 0;
}

}  // namespace ril
