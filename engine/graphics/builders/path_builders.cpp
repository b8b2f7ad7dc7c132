// Contour lines of a field over the map, and data points scattered along
// the axes.
#include <optional>
#include <vector>

#include "graphics/builders/builder_tools.h"
#include "graphics/structures/graphic_settings.h"
#include "graphics/builders/primitive_builders.h"
#include "graphics/builders/primitive_scales.h"
#include "kernel/namespace/frames.h"
#include "som/map/lattice.h"
#include "som/map/som_record.h"

namespace ril {
namespace {

// Collects the crossings of the level along the edges of a simplex; every
// two crossings make one segment.
struct contour_collector {
    const graphic_structure &g;
    const numeric_field &values;
    float level;
    drawable &d;
    std::optional<point3> pending;

    // A vertex is a neuron number: a subgraph position and a value of the field.
    bool usable(int32_t v) const
    {
        return v >= 0 && static_cast<size_t>(v) < g.subgraphs.size() && values.holds(v);
    }
    point3 position(int32_t v) const
    {
        const subgraph &s = g.subgraphs[static_cast<size_t>(v)];
        return {s.x, s.y, s.z};
    }
    // Linear interpolation along one edge. The low end lies strictly below the level and the high
    // end at or above it, so a is positive, b is not negative and the division is sound. With
    // level 0.5 between 0.2 and 1.1, r is 0.3 / 0.9 and the point lies a third of the way up.
    void crossing(int32_t low, int32_t high)
    {
        const float a = level - values.at(low), b = values.at(high) - level;
        const float r = a / (a + b);
        const point3 p = position(low), q = position(high);
        const point3 c = {p.x + r * (q.x - p.x), p.y + r * (q.y - p.y), p.z + r * (q.z - p.z)};
        if (!pending) {
            pending = c;
            return;
        }
        append_row(d, {pending->x, pending->y, pending->z, c.x, c.y, c.z});
        pending.reset();
    }
    // A crossing left without a partner in its simplex draws nothing.
    void simplex(const std::vector<int32_t> &vertices)
    {
        pending.reset();
        for (int32_t s : vertices) {
            // A value equal to the level belongs to the high side, so an edge between two such
            // vertices yields no crossing; a NaN value belongs to neither side.
            if (!usable(s) || !(values.at(s) < level))
                continue;
            for (int32_t t : vertices)
                if (usable(t) && values.at(t) >= level)
                    crossing(s, t);
        }
    }
};

}  // namespace

int build_contour(root_handle root, primitive_spec &spec, graphic_structure &g)
{
    int dim = 0;
    int r = get_som_dimension(root, g.header.som_name, &dim);
    if (r)
        return r;
    numeric_field values;
    r = read_numeric_field(root, spec.field.c_str(), values, ERR_GENERAL);
    if (r)
        return r;
    // The dimension and the field are read first, so a failure there leaves an earlier contour of
    // this name as it was.
    drawable *d = nullptr;
    r = fresh_drawable(g.contours, spec.name.c_str(), &d);
    if (r)
        return r;
    d->colour = spec.fg;
    contour_collector contour{g, values, spec.min, *d, std::nullopt};
    std::vector<int32_t> offsets(static_cast<size_t>(dim)), vertices;
    for (const subgraph &a : g.subgraphs) {
        if (a.layer != g.last_layer)
            continue;
        for (int direction : {-1, 1}) {
            // All offsets share one sign, in two dimensions (-1, -1) and then (1, 1), so each
            // neuron of the last layer offers one simplex on either side.
            offsets.assign(static_cast<size_t>(dim), direction);
            r = lattice_neighbours(a.index, a.layer, dim, offsets.data(), vertices);
            if (r)
                return r;
            if (vertices.empty())
                continue;
            // The neuron itself completes the simplex, so the edges from it to its neighbours are
            // tested too.
            vertices.push_back(a.index);
            contour.simplex(vertices);
        }
    }
    return 0;
}

int build_data_points(root_handle root, primitive_spec &spec, graphic_structure &g)
{
    const char *letter = nullptr;
    int r = axis_letter(spec.index, &letter);
    if (r)
        return r;
    primitive_spec *axis_spec = nullptr;
    if (find_primitive_spec(PRIM_AXIS, letter, -1, g.specs, nullptr, &axis_spec) != 0)
        return ERR_GENERAL;
    drawable *d = nullptr;
    // Found rather than made fresh: one spec sets one coordinate, and specs of the same name with
    // other indexes fill in the rest of the same points.
    r = find_or_add_drawable(g.data_points, spec.name.c_str(), &d);
    if (r)
        return r;
    d->colour = spec.fg;
    d->size = spec.size;
    d->shape = spec.shape;
    d->marker = spec.marker;

    int type = TYPE_ANY, usage = USAGE_ANY, count = 0;
    void *data = nullptr;
    if (get_entry_data(root, spec.field.c_str(), &type, &usage, &count, &data) != 0)
        return ERR_GENERAL;
    // A changed number of points drops all coordinates, since the old rows no longer match the
    // field's items.
    if (d->rows != count || d->columns < 3)
        clear_drawable(*d);
    if (d->rows == 0 && count > 0) {
        // Coordinates that no spec has set yet stay at 0.5. After a first spec with index 0, a row
        // reads (value, 0.5, 0.5).
        d->values.assign(static_cast<size_t>(count), std::vector<float>(3, 0.5f));
        d->columns = 3;
        d->rows = count;
    }
    float min = 0, max = 0;
    r = compute_primitive_scale(root, g, *axis_spec, g.last_layer, &min, &max);
    if (r)
        return r;
    // A field that is neither int nor float still places its points, with this coordinate at 0.
    const bool numeric = (type == TYPE_INT || type == TYPE_FLOAT) && data;
    const numeric_field values{type, count, data};
    const size_t cell = static_cast<size_t>(spec.index);
    for (int j = 0; j < count; j++)
        d->values[static_cast<size_t>(j)][cell] = numeric ? normalised(values.at(j), min, max) : 0.0f;
    return 0;
}

}  // namespace ril
