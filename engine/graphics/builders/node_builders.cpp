// Builders of the axes, the layer and the look of the nodes: placement,
// size, shape, u-matrix distances, diameter, grey and colour fills and
// visibility.
#include <cstring>
#include <string>

#include "graphics/builders/builder_tools.h"
#include "graphics/structures/graphic_settings.h"
#include "graphics/structures/memory_guard.h"
#include "graphics/builders/primitive_builders.h"
#include "graphics/builders/primitive_scales.h"
#include "kernel/namespace/frames.h"
#include "som/map/lattice.h"
#include "som/map/som_record.h"

namespace ril {
namespace {

// The lattice dimension a placement field names ("som_x" 0, "som_y" 1,
// "som_z" 2), or -1 for a field of values.
int lattice_dimension(const std::string &field)
{
    const char *words[] = {"som_x", "som_y", "som_z"};
    // The match is exact, so any other text, even "som_x1", is taken as the path of a field of
    // values.
    for (int n = 0; n < 3; n++)
        if (field == words[n])
            return n;
    return -1;
}

// The kinds that hang on node positions and sizes.
void rebuild_links_and_contours(graphic_structure &g)
{
    rebuild_primitive_kind(g, PRIM_TOPO, "");
    rebuild_primitive_kind(g, PRIM_CNTR, "*");
}

// Lattice placement: coordinate a of every subgraph := (c + 0.5) / 2^L, c
// its lattice coordinate n and L its layer; nothing when the map has no
// dimension n.
int place_on_lattice(root_handle root, graphic_structure &g, int a, int n)
{
    int dim = 0;
    int r = get_som_dimension(root, g.header.som_name, &dim);
    if (r)
        return r;
    // A two-dimensional map has no "som_z": dim 2 <= n 2 returns success with all coordinates
    // untouched.
    if (dim <= n)
        return 0;
    for (subgraph &s : g.subgraphs) {
        std::vector<int32_t> coords = lattice_index_to_coords(dim, s.id);
        if (coords.empty())
            continue;
        // The lattice coordinates start at element 1 of coords, hence n + 1. Adding 0.5 puts the
        // node in the middle of its cell: coordinate 1 on layer 2 gives 1.5 / 4 = 0.375.
        coordinate(s, a) = per_side(static_cast<float>(coords[static_cast<size_t>(n) + 1]) + 0.5f, s.layer);
    }
    return apply_node_shapes(root, g);
}

// Field placement: coordinate a := the subgraph's value scaled with the axis
// primitive's scale at the subgraph's layer.
int place_by_field(root_handle root, graphic_structure &g, primitive_spec &axis_spec, int a,
                   const std::string &field)
{
    numeric_field values;
    int r = read_numeric_field(root, field.c_str(), values, ERR_DATA_TYPES);
    if (r)
        return r;
    // The scale is that of the axis spec, not of the placement spec, so that nodes line up with
    // the ticks of the axis they are placed along.
    layer_scale scale(root, g, axis_spec);
    for (subgraph &s : g.subgraphs) {
        float min = 0, max = 0;
        if (!scale.usable(s.layer, &min, &max) || !values.holds(s.index))
            continue;
        coordinate(s, a) = normalised(values.at(s.index), min, max);
    }
    // The code is kept while links and contours are rebuilt, since the coordinates have already
    // changed even if shaping the nodes fails.
    r = apply_node_shapes(root, g);
    rebuild_links_and_contours(g);
    return r;
}

// Which subgraphs an expression selects (all without one).
int selected_subgraphs(root_handle root, const primitive_spec &spec, const graphic_structure &g,
                       std::vector<uint8_t> &selected)
{
    // With an expression all start unselected, so subgraphs past the end of its result stay out.
    // This differs from build_bars, where a missing result counts as shown.
    selected.assign(g.subgraphs.size(), spec.text.empty() ? 1 : 0);
    if (spec.text.empty())
        return 0;
    std::vector<int32_t> values;
    int r = eval_integers(root, spec.text.c_str(), 0, ERR_EXPR_NOT_BOOLEAN, values);
    if (r)
        return r;
    for (size_t i = 0; i < selected.size() && i < values.size(); i++)
        selected[i] = values[i] != 0;
    return 0;
}

// One float field of the u-matrix frame.
int umatrix_field(root_handle root, const std::string &path, numeric_field &out)
{
    int type = TYPE_FLOAT, usage = USAGE_ANY, count = 0;
    void *data = nullptr;
    int r = get_entry_data(root, path.c_str(), &type, &usage, &count, &data);
    if (r)
        return r;
    // An entry without data becomes a field of count 0, whatever count was reported, so its null
    // pointer is not taken to hold records.
    out = numeric_field{TYPE_FLOAT, data ? count : 0, data};
    return 0;
}

}  // namespace

int build_axis(root_handle root, primitive_spec &spec, graphic_structure &g)
{
    float min = 0, max = 0;
    // The limits themselves are not used here; the call is made so that the axis has its scale for
    // the last layer. If it fails, no placement is rebuilt.
    int r = compute_primitive_scale(root, g, spec, g.last_layer, &min, &max);
    if (r)
        return r;
    // Node placements carry the name of their axis and place_by_field scales with that axis, so
    // those with this name must follow its new scale.
    rebuild_primitive_kind(g, PRIM_NPLC, spec.name.c_str());
    rebuild_primitive_kind(g, PRIM_DATPLC, "*");
    return 0;
}

int build_sub_axis(root_handle root, primitive_spec &spec, graphic_structure &g)
{
    float min = 0, max = 0;
    return compute_primitive_scale(root, g, spec, g.last_layer, &min, &max);
}

int build_layer(root_handle, primitive_spec &spec, graphic_structure &g)
{
    // The layer range is set before any rebuild because the builders read it. With scaling 3,
    // number -2 gives layers 3 to 3, number 1 gives 1 to 3, and number -1 keeps the first layer as
    // it was.
    g.last_layer = spec.scaling;
    if (spec.number == -2)
        g.first_layer = g.last_layer;
    else if (spec.number != -1)
        g.first_layer = spec.number;
    // The axes hold their scales per layer: built before the layer (as a map's
    // are by mkgrp), they would have none for it and draw no ticks.
    rebuild_primitive_kind(g, PRIM_AXIS, "*");
    rebuild_primitive_kind(g, PRIM_SAXIS, "*");
    // Neighbour and son links are filtered by the first and last layer, so their pairs go stale
    // when the range changes. They follow the axes, whose rebuild can move nodes.
    rebuild_primitive_kind(g, PRIM_TOPO, "");
    rebuild_primitive_kind(g, PRIM_TRAJ, "*");
    rebuild_primitive_kind(g, PRIM_SONS, "");
    rebuild_primitive_kind(g, PRIM_CNTR, "*");
    rebuild_primitive_kind(g, PRIM_DATPLC, "*");
    return 0;
}

int build_node_places(root_handle root, primitive_spec &spec, graphic_structure &g)
{
    primitive_spec *axis_spec = nullptr;
    int a = -1;
    // The spec's name must be that of an existing axis, even for lattice placement, which doesn't
    // use the axis's scale. The axis also decides which coordinate a is written.
    if (find_primitive_spec(PRIM_AXIS, spec.name.c_str(), -1, g.specs, nullptr, &axis_spec) != 0 ||
        axis_number(spec.name.c_str(), &a) != 0)
        return ERR_GENERAL;
    const int n = lattice_dimension(spec.field);
    if (n >= 0)
        return place_on_lattice(root, g, a, n);
    return place_by_field(root, g, *axis_spec, a, spec.field);
}

int build_node_sizes(root_handle root, primitive_spec &spec, graphic_structure &g)
{
    // On a map with scaling 0 the size is a share of the layer's cell: 0.8 on layer 3 becomes 0.8
    // / 8 = 0.1. Otherwise spec.min is the size on every layer.
    const bool relative = g.header.som_name[0] != '\0' && spec.scaling == 0;
    for (subgraph &s : g.subgraphs)
        s.size = relative ? per_side(spec.min, s.layer) : spec.min;
    int r = apply_node_shapes(root, g);
    rebuild_links_and_contours(g);
    return r;
}

int build_node_shapes(root_handle root, primitive_spec &spec, graphic_structure &g)
{
    // Any field text other than the two names, including an empty one, gives a polygon.
    const int32_t shape = spec.field == "circle" ? NODE_CIRCLE : spec.field == "rectangle" ? NODE_RECTANGLE
                                                                                            : NODE_POLYGON;
    std::vector<uint8_t> selected;
    int r = selected_subgraphs(root, spec, g, selected);
    if (r)
        return r;
    // Unselected subgraphs keep the shape they had, so several specs can give different groups
    // their own shapes.
    for (size_t i = 0; i < g.subgraphs.size(); i++)
        if (selected[i])
            g.subgraphs[i].node_shape = shape;
    return apply_node_shapes(root, g);
}

int build_umatrix(root_handle root, primitive_spec &spec, graphic_structure &g)
{
    int dim = 0;
    int r = get_som_dimension(root, g.header.som_name, &dim);
    if (r)
        return r;
    const std::string &m = spec.field;
    numeric_field low, high;
    // The limits are indexed by layer, the distances below by record number. All fields are
    // fetched before any subgraph is touched, so a missing one leaves the old shape data whole.
    r = umatrix_field(root, m + ".dminmax.min", low);
    if (!r)
        r = umatrix_field(root, m + ".dminmax.max", high);
    if (r)
        return r;
    // distances[2i + j] is d_i_(1-j).
    std::vector<numeric_field> distances(2 * static_cast<size_t>(dim));
    // For two dimensions the order is d_0_1, d_0_0, d_1_1, d_1_0. It fixes the order of the values
    // in shape_data, so a change here would exchange the sides of every node.
    for (int i = 0; i < dim; i++)
        for (int j = 0; j < 2; j++) {
            r = umatrix_field(root, m + ".data.d_" + std::to_string(i) + "_" + std::to_string(1 - j),
                              distances[2 * static_cast<size_t>(i) + static_cast<size_t>(j)]);
            if (r)
                return r;
        }
    for (subgraph &s : g.subgraphs) {
        bool usable = low.holds(s.layer) && high.holds(s.layer);
        for (const numeric_field &d : distances)
            usable = usable && d.holds(s.index);
        // One absent value is enough to drop the whole set; the old data is released so that
        // distances from an earlier build are not drawn.
        if (!usable) {
            release(s.shape_data);
            continue;
        }
        const float min = low.at(s.layer), max = high.at(s.layer);
        s.shape_data.resize(distances.size());
        // Where all distances of a layer are equal, the test avoids a division by 0 and gives 0.
        for (size_t k = 0; k < distances.size(); k++)
            s.shape_data[k] = max - min > 0 ? normalised(distances[k].at(s.index), min, max) : 0.0f;
    }
    return apply_node_shapes(root, g);
}

int build_grey_levels(root_handle root, primitive_spec &spec, graphic_structure &g)
{
    numeric_field values;
    int r = read_numeric_field(root, spec.field.c_str(), values, ERR_DATA_TYPES);
    if (r)
        return r;
    const bool ramp = spec.index != 0;
    layer_scale scale(root, g, spec);
    for (subgraph &s : g.subgraphs) {
        float min = 0, max = 0;
        if (!scale.usable(s.layer, &min, &max) || !values.holds(s.index))
            continue;
        const float v = normalised(values.at(s.index), min, max);
        // The flag tells how to read fill_colour, so the two are set together: a ramp step from 0
        // to 63, or a level from 0 to 255. A value of 0.5 enters cut_into as 31.5 or 127.5.
        s.fill_ramp = ramp ? 1 : 0;
        s.fill_colour = ramp ? cut_into(static_cast<double>(v) * 63, 0, 63) : cut_into(static_cast<double>(v) * 255, 0, 255);
    }
    return 0;
}

int build_diameters(root_handle root, primitive_spec &spec, graphic_structure &g)
{
    numeric_field values;
    int r = read_numeric_field(root, spec.field.c_str(), values, ERR_DATA_TYPES);
    if (r)
        return r;
    layer_scale scale(root, g, spec);
    for (subgraph &s : g.subgraphs) {
        float min = 0, max = 0;
        // A subgraph without a scale or a value keeps the diameter it had.
        if (scale.usable(s.layer, &min, &max) && values.holds(s.index))
            s.diameter = normalised(values.at(s.index), min, max);
    }
    return 0;
}

int build_node_colours(root_handle root, primitive_spec &spec, graphic_structure &g)
{
    std::vector<uint8_t> selected;
    int r = selected_subgraphs(root, spec, g, selected);
    if (r)
        return r;
    for (size_t i = 0; i < g.subgraphs.size(); i++) {
        if (!selected[i])
            continue;
        subgraph &s = g.subgraphs[i];
        // A colour of -1 means leave as is, so a spec can set the fill, the line or both. The ramp
        // flag is cleared with the fill because build_grey_levels may have set it, and the new
        // colour would then be read as a ramp step.
        if (spec.bg != -1) {
            s.fill_colour = spec.bg;
            s.fill_ramp = 0;
        }
        if (spec.fg != -1)
            s.line_colour = spec.fg;
    }
    return 0;
}

int build_visibility(root_handle root, primitive_spec &spec, graphic_structure &g)
{
    std::vector<int32_t> values;
    int r = eval_integers(root, spec.text.c_str(), spec.scaling, ERR_GENERAL, values);
    if (r)
        return r;
    // Unlike the selections above, the result must have exactly one value per subgraph. The test
    // comes before the loop, so a mismatch changes no flag.
    if (values.size() != g.subgraphs.size())
        return ERR_GENERAL;
    for (size_t i = 0; i < values.size(); i++)
        g.subgraphs[i].visible = values[i] != 0;
    // Neighbour links leave out hidden subgraphs when they are built, so they are rebuilt once all
    // flags are set.
    rebuild_primitive_kind(g, PRIM_TOPO, "");
    return 0;
}

}  // namespace ril
