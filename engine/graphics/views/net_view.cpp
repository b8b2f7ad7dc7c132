// The net view: every subgraph drawn at its own place, with its node, group
// rings and hatching, its cell and its class-share links; then data points,
// neighbour and son links, contours, axes, vector fields and trajectories.
#include <cmath>
#include <string>
#include <vector>

#include "graphics/structures/memory_guard.h"
#include "graphics/views/renderers.h"
#include "graphics/views/view_flags.h"
#include "graphics/views/view_parts.h"
#include "screen_colours.h"

namespace ril {
namespace {

constexpr int32_t all_transforms = ITEM_PROJECT | ITEM_ROTATE | ITEM_SCALE;
constexpr int32_t black = 1000;
constexpr int32_t white = 1001;

// Bits of the first display-mode mask.
constexpr uint32_t mode_fg = 0x1;
constexpr uint32_t mode_bg = 0x2;
constexpr uint32_t mode_gcolor = 0x4;
constexpr uint32_t mode_gfill = 0x8;
constexpr uint32_t mode_axis = 0x100;
constexpr uint32_t mode_datplc = 0x400;
constexpr uint32_t mode_cntr = 0x1000;
constexpr uint32_t mode_cntrlab = 0x2000;
constexpr uint32_t mode_vecfld = 0x4000;
constexpr uint32_t mode_traj = 0x8000;

point3 minus(point3 a, point3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
point3 plus(point3 a, point3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
point3 times(point3 a, float f) { return {a.x * f, a.y * f, a.z * f}; }
point3 position_of(const subgraph &s) { return {s.x, s.y, s.z}; }

item_place subgraph_place(const subgraph &s, int32_t fg, int32_t bg, int32_t id, float order)
{
    item_place at;
    at.x = s.x;
    at.y = s.y;
    at.z = s.z;
    at.fg = fg;
    at.bg = bg;
    at.object_id = id;
    at.order = order;
    at.flags = all_transforms;
    return at;
}

item_place point_place(point3 p, int32_t fg, int32_t bg, float order)
{
    item_place at;
    at.x = p.x;
    at.y = p.y;
    at.z = p.z;
    at.fg = fg;
    at.bg = bg;
    at.order = order;
    at.flags = all_transforms;
    return at;
}

// The shape a node is drawn with: a rectangle or polygon needs its four
// corners, and without them (a shape word that makes none, or a subgraph
// added after the corners were made) the node is drawn as one without shape.
int drawn_shape(const subgraph &s)
{
    if (s.node_shape == NODE_CIRCLE)
        return NODE_CIRCLE;
    if ((s.node_shape == NODE_RECTANGLE || s.node_shape == NODE_POLYGON) && s.corners.size() >= 4)
        return s.node_shape;
    return NODE_NONE;
}

// The node's cell: the circle's square, the rectangle itself, else a
// square of side sqrt(2) size / 2 centred on the subgraph.
cell_rect node_cell(const subgraph &s, int shape)
{
    if (shape == NODE_RECTANGLE) {
        const point3 c0 = s.corners[0], c3 = s.corners[3];
        return {c0.x, c0.y, c3.x - c0.x, c3.y - c0.y};
    }
    const float r = shape == NODE_CIRCLE ? std::sqrt(2.0f) * s.diameter * s.size / 2 : std::sqrt(2.0f) * s.size / 2;
    return {s.x - r / 2, s.y - r / 2, r, r};
}

// The corners c0, c1, c3, c2 around the node, relative to it, pushed out
// by e.
std::vector<point3> node_outline(const subgraph &s, float e)
{
    const point3 at = position_of(s);
    return {minus(s.corners[0], plus(at, {e, e, 0})), minus(plus(s.corners[1], {e, -e, 0}), at),
            minus(plus(s.corners[3], {e, e, 0}), at), minus(plus(s.corners[2], {-e, e, 0}), at)};
}

int render_node_item(const graphic_structure &g, const subgraph &s, int shape, ImageItem **list)
{
    const bool filled = mode_on(g, 0, mode_bg);
    item_place at = subgraph_place(s, s.line_colour, filled ? s.fill_colour : -1, s.id, 30);
    at.colour_mode = filled ? s.fill_ramp : 0;
    if (shape == NODE_CIRCLE)
        return push_ellipse(list, at, {}, s.diameter * s.size / 2);
    if (shape == NODE_NONE)
        return push_bare_item(list, at);
    const std::vector<point3> outline = node_outline(s, 0);
    return push_points(list, at, ITEM_POLYGON, outline.data(), outline.size());
}

int render_group_rings(const subgraph &s, int shape, ImageItem **list)
{
    for (size_t k = 0; k < s.group_colours.size(); k++) {
        const int32_t colour = s.group_colours[k];
        const float e = static_cast<float>(k + 1) * 0.05f * s.size;
        item_place at = subgraph_place(s, colour, colour, s.id, 100 + static_cast<float>(k));
        int r = 0;
        if (shape == NODE_CIRCLE) {
            r = push_ellipse(list, at, {}, s.diameter * s.size / 2 + e);
        } else if (shape == NODE_RECTANGLE) {
            const std::vector<point3> ring = node_outline(s, e);
            r = push_points(list, at, ITEM_POLYGON, ring.data(), ring.size());
        } else if (shape == NODE_POLYGON) {
            std::vector<point3> ring = node_outline(s, e);
            ring.push_back(ring.front());
            at.order = 25;
            r = push_points(list, at, ITEM_POLYLINE, ring.data(), ring.size());
        }
        if (r)
            return r;
    }
    return 0;
}

// The place of the gcolor spec of that class among the structure's gcolor
// specs; 0 when there is none.
int group_place(const graphic_structure &g, const std::string &group)
{
    int place = 0;
    for (const auto &spec : g.specs) {
        if (spec->type != PRIM_GCOLOR)
            continue;
        if (member_name(spec->name) == group)
            return place;
        place++;
    }
    return 0;
}

// Parallel lines across the node, as many as the group's place gives
// (d + 3), along one diagonal for even places and the other for odd ones.
int render_hatching(const graphic_structure &g, const subgraph &s, ImageItem **list)
{
    const point3 at = position_of(s);
    for (size_t k = 0; k < s.group_colours.size() && k < s.group_names.size(); k++) {
        const int d = group_place(g, s.group_names[k]);
        const point3 *c = s.corners.data();
        const point3 p = d % 2 ? c[0] : c[1], q = d % 2 ? c[1] : c[0];
        const point3 r = d % 2 ? c[2] : c[3], t = d % 2 ? c[3] : c[2];
        const int m = (d + 4) / 2;
        const item_place place = subgraph_place(s, s.group_colours[k], s.group_colours[k], s.id, 25);
        for (int i = 0; i <= d + 2; i++) {
            point3 from, to;
            if (i < m) {
                const float f = static_cast<float>(i) / static_cast<float>(m);
                from = plus(q, times(minus(p, q), f));
                to = plus(r, times(minus(p, r), f));
            } else {
                const float f = static_cast<float>(i - d - 3) / static_cast<float>(m);
                from = minus(q, times(minus(t, q), f));
                to = minus(r, times(minus(t, r), f));
            }
            int code = push_line(list, place, minus(from, at), minus(to, at));
            if (code)
                return code;
        }
    }
    return 0;
}

int render_node(const graphic_structure &g, const subgraph &s, int ordinal, ImageItem **list)
{
    const int shape = drawn_shape(s);
    int r = 0;
    if (mode_on(g, 0, mode_fg))
        r = render_node_item(g, s, shape, list);
    if (!r && mode_on(g, 0, mode_gcolor))
        r = render_group_rings(s, shape, list);
    if (!r && mode_on(g, 0, mode_gfill) && (shape == NODE_RECTANGLE || shape == NODE_POLYGON))
        r = render_hatching(g, s, list);
    if (r)
        return r;
    const cell_rect cell = node_cell(s, shape);
    return render_subgraph(g, s, ordinal, cell.x0, cell.y0, cell.w, cell.h, list);
}

float sign_or_plus(float v) { return v < 0 ? -1.0f : 1.0f; }

// One band, an end dot and the share's label per row (target x, y, z,
// share, label value) of every connector drawable of the subgraph.
int render_share_links(const graphic_structure &g, const subgraph &s, ImageItem **list)
{
    const float q = 0.04f / static_cast<float>(g.last_layer + 1);
    for (const auto &d : s.links)
        for (const std::vector<float> &row : d->values) {
            if (row.size() < 5)
                continue;
            const float dx = row[0] - s.x, dy = row[1] - s.y, dz = row[2] - s.z;
            const float share = row[3], value = row[4];
            const float length = std::sqrt(dx * dx + dy * dy);
            const point3 n = length > 0 ? point3{dy * q / length, -dx * q / length, 0} : point3{};
            const float e1 = 0.002f * sign_or_plus(n.x), e2 = 0.002f * sign_or_plus(n.y);
            const point3 band[] = {{e1 + n.x * share, e2 + n.y * share, 0},
                                   {-n.x * share - e1, -n.y * share - e2, 0},
                                   {dx - n.x * share - e1, dy - n.y * share - e2, dz},
                                   {dx + n.x * share + e1, dy + n.y * share + e2, dz}};
            int r = push_points(list, subgraph_place(s, d->colour, -1, -1, 5), ITEM_POLYGON, band, 4);
            if (!r)
                r = push_ellipse(list, subgraph_place(s, d->colour, -1, -1, 4), {dx, dy, dz}, 0.02f * share + 0.01f);
            if (!r && value >= 0)
                r = push_text(list, subgraph_place(s, d->colour, -1, -1, 3), {dx / 2, dy / 2, dz / 2}, 0, 0, 1,
                              fixed_text(value, 3, 1).c_str());
            if (r)
                return r;
        }
    return 0;
}

bool in_layers(const graphic_structure &g, const subgraph &s)
{
    return s.layer >= g.first_layer && s.layer <= g.last_layer;
}

int render_subgraphs(const graphic_structure &g, ImageItem **list)
{
    int ordinal = 0;
    for (const subgraph &s : g.subgraphs) {
        if (!in_layers(g, s))
            continue;
        int r = s.visible ? render_node(g, s, ordinal, list) : 0;
        if (!r)
            r = render_share_links(g, s, list);
        if (r)
            return r;
        ordinal++;
    }
    return 0;
}

// Neighbour or son links. Pairs keep the positions they were built with,
// so after a subgraph was removed a pair may name one that is gone: such a
// pair draws nothing.
int render_lattice_links(const graphic_structure &g, const std::optional<link_set> &links, ImageItem **list)
{
    if (!links)
        return 0;
    const int64_t count = static_cast<int64_t>(g.subgraphs.size());
    const std::vector<int32_t> &pairs = links->pairs;
    for (size_t k = 0; k + 1 < pairs.size(); k += 2) {
        const int32_t i = pairs[k], j = pairs[k + 1];
        if (i < 0 || i >= count || j < 0 || j >= count)
            continue;
        const point3 a = position_of(g.subgraphs[static_cast<size_t>(i)]);
        const point3 b = position_of(g.subgraphs[static_cast<size_t>(j)]);
        const point3 middle = times(plus(a, b), 0.5f);
        int r = push_line(list, point_place(middle, -1, -1, 80), minus(b, middle), minus(a, middle));
        if (r)
            return r;
    }
    return 0;
}

int render_contours(const graphic_structure &g, ImageItem **list)
{
    for (const auto &d : g.contours) {
        for (const std::vector<float> &row : d->values) {
            if (row.size() < 6)
                continue;
            const point3 a = {row[0], row[1], row[2]}, b = {row[3], row[4], row[5]};
            int r = push_line(list, point_place(a, d->colour, -1, 6), {}, minus(b, a));
            if (r)
                return r;
        }
        if (mode_on(g, 0, mode_cntrlab) && !d->values.empty() && d->values[0].size() >= 3) {
            const std::vector<float> &first = d->values[0];
            int r = push_text(list, point_place({first[0], first[1], first[2]}, d->colour, -1, 6), {}, 0, 0, 1,
                              d->name.c_str());
            if (r)
                return r;
        }
    }
    return 0;
}

// The box behind a label keeps it readable over bars of any colour: white,
// or black behind a light label, which white would hide.
int32_t label_box(int32_t label_colour)
{
    const rgb_colour c = colour_code_to_rgb(label_colour, 0, {0, 0, 0});
    const int lightness = 299 * c.red + 587 * c.green + 114 * c.blue;
    return lightness > 186 * 1000 ? black : white;
}

int render_trajectory_label(const drawable &d, size_t row, point3 p, ImageItem **list)
{
    if (row >= d.labels.size() || !d.labels[row])
        return 0;
    return push_text(list, point_place({p.x, p.y, p.z + 0.01f}, d.colour, label_box(d.colour), 10), {}, 0, 0, 1,
                     d.labels[row]->c_str());
}

// A line between every two rows, lifted above the map, the rows' labels
// and a dot at each row but the first; the last dot is larger and black.
int render_trajectory(const drawable &d, ImageItem **list)
{
    std::vector<point3> rows;
    for (const std::vector<float> &row : d.values)
        rows.push_back(row.size() >= 3 ? point3{row[0], row[1], row[2]} : point3{});
    for (size_t q = 1; q < rows.size(); q++) {
        const point3 a = rows[q - 1], b = rows[q];
        const point3 anchor = b.z > a.z ? b : a, other = b.z > a.z ? a : b;
        const point3 lift = {0, 0, 0.01f};
        int r = push_line(list, point_place(plus(anchor, lift), d.colour, -1, 10), lift,
                          plus(minus(other, anchor), lift));
        if (!r && q == 1)
            r = render_trajectory_label(d, 0, a, list);
        if (!r)
            r = render_trajectory_label(d, q, b, list);
        if (r)
            return r;
        const bool last = q + 1 == rows.size();
        r = push_ellipse(list, point_place(plus(b, lift), d.colour, last ? black : d.colour, 10), {},
                         last ? 0.007f : 0.003f);
        if (r)
            return r;
    }
    return 0;
}

int render_net_parts(const graphic_structure &g, ImageItem **list)
{
    int r = render_free_items(g, list);
    if (!r)
        r = render_subgraphs(g, list);
    if (!r && mode_on(g, 0, mode_datplc))
        r = render_data_points(g.data_points, {}, list);
    if (!r)
        r = render_lattice_links(g, g.topo_links, list);
    if (!r)
        r = render_lattice_links(g, g.son_links, list);
    if (!r && mode_on(g, 0, mode_cntr))
        r = render_contours(g, list);
    if (!r && mode_on(g, 0, mode_axis))
        r = render_axes(g, {}, list);
    if (!r && mode_on(g, 0, mode_vecfld))
        r = render_vector_fields(g, list);
    if (!r && mode_on(g, 0, mode_traj))
        for (const auto &d : g.trajectories)
            if ((r = render_trajectory(*d, list)) != 0)
                break;
    return r;
}

}  // namespace

int render_net_view(const graphic_structure &g, int, ImageItem **list)
{
    return memory_guard([&] {
        int r = render_net_parts(g, list);
        if (r)
            return r;
        return finish_view(g, net_view_rotate != 0, net_view_sort != 0, list);
    });
}

}  // namespace ril
