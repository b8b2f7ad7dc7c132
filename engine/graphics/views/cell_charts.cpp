// The cell renderer: what one subgraph draws inside its cell. Positions
// below are places in the drawing; an item anchored at the subgraph holds
// them as offsets from the subgraph's position.
#include <algorithm>
#include <string>
#include <vector>

#include "graphics/views/renderers.h"
#include "graphics/views/view_parts.h"

namespace ril {
namespace {

constexpr int32_t all_transforms = ITEM_PROJECT | ITEM_ROTATE | ITEM_SCALE;
constexpr int32_t flat_transforms = ITEM_PROJECT | ITEM_SCALE;  // labels and charts that do not turn

// Display-mode bits by mask.
constexpr uint32_t mode_bar = 0x10, mode_rngplt = 0x20, mode_hst = 0x40, mode_ldgr = 0x80;
constexpr uint32_t mode_saxis = 0x200, mode_ndatplc = 0x800;
constexpr uint32_t mode_barflat = 0x1, mode_barvert = 0x2, mode_barlab = 0x10000, mode_barlab1 = 0x20000,
                   mode_pmat = 0x40000;
constexpr uint32_t mode_fval = 0x1, mode_rlab = 0x2, mode_reclab = 0x4, mode_glab = 0x8;
constexpr uint32_t mode_rnglab = 0x20000, mode_rngval = 0x40000;

constexpr float bar_order = 28, range_order = 17, chart_order = 20, label_order = 16, curve_order = 6;
// The box behind the node labels: white, so they stay readable over bars
// of their own colour.
constexpr int32_t label_box = 1001;

// A cell of the drawing and the subgraph it belongs to.
struct cell {
    const graphic_structure &g;
    const subgraph &s;
    float x0, y0, w, h;

    // An item anchored at the subgraph, reported as the subgraph.
    item_place place(int32_t fg, int32_t bg, float order, int32_t flags) const
    {
        item_place at;
        at.x = s.x;
        at.y = s.y;
        at.z = s.z;
        at.fg = fg;
        at.bg = bg;
        at.object_id = s.id;
        at.order = order;
        at.flags = flags;
        return at;
    }
    // A place of the drawing as an offset from the subgraph (depth 0).
    point3 offset(float x, float y) const { return {x - s.x, y - s.y, 0}; }
};

float clamped(float v) { return !(v > 0) ? 0 : v > 1 ? 1 : v; }

// The value of a one-cell drawable (bars); false when it has none.
bool single_value(const drawable &d, float *v)
{
    if (d.values.empty() || d.values[0].empty())
        return false;
    *v = d.values[0][0];
    return true;
}

// A small triangle at (cx, cy) pointing up or down.
int render_arrow(const cell &c, float cx, float cy, float size, bool up, int32_t colour, float order, ImageItem **list)
{
    const float tip = up ? cy + 0.1f * size : cy - 0.1f * size;
    const point3 points[] = {c.offset(cx - size / 4, cy), c.offset(cx, tip), c.offset(cx + size / 4, cy)};
    return push_points(list, c.place(colour, colour, order - 1, all_transforms), ITEM_POLYGON, points, 3);
}

// A value beyond the scale's range ends its bar short of the cell's edge
// with an arrow whose tip is on the edge: nothing reaches into the
// neighbouring cells.
int render_flat_bars(const cell &c, ImageItem **list)
{
    const drawable_list &bars = c.s.bars;
    const float sw = c.w / static_cast<float>(bars.size());
    for (size_t i = 0; i < bars.size(); i++) {
        const drawable &bar = *bars[i];
        float v = 0;
        if (!single_value(bar, &v))
            continue;
        const float xs = c.x0 + static_cast<float>(i) * sw, tip = std::min(0.1f * sw, c.h);
        float top = c.y0 + c.h * clamped(v);
        int r = 0;
        if (v < 0) {
            r = render_arrow(c, xs + sw / 2, c.y0 + tip, sw, false, bar.colour, bar_order, list);
        } else if (v > 1) {
            top -= tip;
            r = render_arrow(c, xs + sw / 2, top, sw, true, bar.colour, bar_order, list);
        }
        if (r)
            return r;
        const point3 points[] = {c.offset(xs, c.y0), c.offset(xs, top), c.offset(xs + sw, top),
                                 c.offset(xs + sw, c.y0)};
        r = push_points(list, c.place(-1, bar.colour, bar_order, all_transforms), ITEM_POLYGON, points, 4);
        if (r)
            return r;
    }
    return 0;
}

// A box of the bar's height v/4 in depth (v within 0 .. 1, so the box stays
// over its own cell): top, front, back, left, right.
int render_box_bar(const cell &c, float xs, float sw, float v, int32_t colour, ImageItem **list)
{
    const float d = clamped(v) / 4, h = c.h, z = c.s.z;
    const point3 flat[] = {{-sw / 2, 0, 0}, {-sw / 2, h, 0}, {sw / 2, h, 0}, {sw / 2, 0, 0}};
    const point3 upright[] = {{-sw / 2, 0, -d / 2}, {-sw / 2, 0, d / 2}, {sw / 2, 0, d / 2}, {sw / 2, 0, -d / 2}};
    const point3 side[] = {{0, h / 2, -d / 2}, {0, h / 2, d / 2}, {0, -h / 2, d / 2}, {0, -h / 2, -d / 2}};
    struct face {
        point3 anchor;
        const point3 *points;
    };
    const face faces[] = {{{xs + sw / 2, c.y0, z + d}, flat},
                          {{xs + sw / 2, c.y0, z + d / 2}, upright},
                          {{xs + sw / 2, c.y0 + h, z + d / 2}, upright},
                          {{xs, c.y0 + h / 2, z + d / 2}, side},
                          {{xs + sw, c.y0 + h / 2, z + d / 2}, side}};
    for (const face &f : faces) {
        item_place at = c.place(-1, colour, bar_order, all_transforms);
        at.x = f.anchor.x;
        at.y = f.anchor.y;
        at.z = f.anchor.z;
        int r = push_points(list, at, ITEM_POLYGON, f.points, 4);
        if (r)
            return r;
    }
    return 0;
}

int render_box_bars(const cell &c, ImageItem **list)
{
    const drawable_list &bars = c.s.bars;
    const float sw = c.w / static_cast<float>(bars.size());
    for (size_t i = 0; i < bars.size(); i++) {
        float v = 0;
        if (!single_value(*bars[i], &v))
            continue;
        int r = render_box_bar(c, c.x0 + static_cast<float>(i) * sw, sw, v, bars[i]->colour, list);
        if (r)
            return r;
    }
    return 0;
}

// Each bar's name in a box under its slot.
int render_bar_labels(const cell &c, ImageItem **list)
{
    const drawable_list &bars = c.s.bars;
    const float sw = c.w / static_cast<float>(bars.size());
    for (size_t i = 0; i < bars.size(); i++) {
        // A text's background colour is a box behind it: the names stand on
        // the picture as they are.
        item_place at = c.place(-1, -1, chart_order, flat_transforms);
        at.x = c.x0;
        at.y = c.y0;
        at.z = 0;
        at.object_id = -1;
        int r = push_text(list, at, {static_cast<float>(i) * sw, -0.1f, 0}, sw, 0.1f, 0,
                          member_name(bars[i]->name).c_str());
        if (r)
            return r;
    }
    return 0;
}

int render_bars(const cell &c, int ordinal, ImageItem **list)
{
    if (c.s.bars.empty())
        return 0;
    int r = 0;
    if (mode_on(c.g, 1, mode_barflat))
        r = render_flat_bars(c, list);
    if (!r && mode_on(c.g, 1, mode_barvert))
        r = render_box_bars(c, list);
    if (!r && mode_on(c.g, 1, mode_barlab))
        r = render_bar_labels(c, list);
    if (!r && ordinal == 0 && mode_on(c.g, 1, mode_barlab1))
        r = render_bar_labels(c, list);
    return r;
}

// Where the range bar ends: the value's height, or just past the cell's
// edge for values outside it (the lower end tolerates values up to 1.01).
float range_end(const cell &c, float v, float upper)
{
    if (v < 0)
        return c.y0 - 0.01f * c.h;
    if (v > upper)
        return c.y0 + 1.01f * c.h;
    return c.y0 + c.h * v;
}

// Ticks at every value of the range's row (ascending), arrows for values
// outside the cell, the bar from the first value to the last, and labels.
int render_range(const cell &c, const drawable &d, float xs, float sw, ImageItem **list)
{
    const std::vector<float> &values = d.values[0];
    const bool show_values = mode_on(c.g, 3, mode_rngval) && !d.labels.empty();
    for (size_t i = 0; i < values.size(); i++) {
        const float t = values[i], y = c.y0 + c.h * clamped(t);
        int r = 0;
        if (t > 1)
            r = render_arrow(c, xs + sw / 2, c.y0 + c.h, sw / 2, true, d.colour, range_order, list);
        else if (t < 0)
            r = render_arrow(c, xs + sw / 2, c.y0, sw / 2, false, d.colour, range_order, list);
        if (!r)
            r = push_line(list, c.place(d.colour, -1, range_order, flat_transforms), c.offset(xs + 3 * sw / 4, y),
                          c.offset(xs + sw / 4, y));
        if (!r && show_values && i < d.labels.size() && d.labels[i])
            r = push_text(list, c.place(d.colour, -1, range_order, flat_transforms), c.offset(xs, y + 0.005f), 0, 0,
                          1, d.labels[i]->c_str());
        if (r)
            return r;
    }
    const float from = range_end(c, values.front(), 1.01f), to = range_end(c, values.back(), 1.0f);
    int r = push_line(list, c.place(d.colour, -1, range_order, flat_transforms), c.offset(xs + sw / 2, from),
                      c.offset(xs + sw / 2, to));
    if (!r && mode_on(c.g, 3, mode_rnglab))
        r = push_text(list, c.place(d.colour, -1, label_order, flat_transforms), c.offset(xs + sw / 2, c.y0), 0, 0,
                      1, d.name.c_str());
    return r;
}

int render_ranges(const cell &c, ImageItem **list)
{
    const drawable_list &ranges = c.s.ranges;
    const float sw = c.w / static_cast<float>(ranges.size());
    int drawn = 0;
    for (const auto &d : ranges) {
        if (d->values.empty() || d->values[0].empty())
            continue;  // takes no slot
        int r = render_range(c, *d, c.x0 + static_cast<float>(drawn) * sw, sw, list);
        if (r)
            return r;
        drawn++;
    }
    return 0;
}

// One polyline per row across the cell, at depth 0 of the drawing.
int render_line_graphs(const cell &c, ImageItem **list)
{
    std::vector<point3> points;
    for (const auto &d : c.s.line_graphs) {
        if (d->columns < 2 || d->values.empty())
            continue;
        const float step = c.w / static_cast<float>(d->columns - 1);
        for (const std::vector<float> &row : d->values) {
            points.clear();
            for (size_t j = 0; j < row.size(); j++)
                points.push_back({c.x0 + static_cast<float>(j) * step - c.s.x, c.y0 + c.h * clamped(row[j]) - c.s.y,
                                  -c.s.z});
            int r = push_points(list, c.place(d->colour, -1, chart_order, flat_transforms), ITEM_POLYLINE,
                                points.data(), points.size());
            if (r)
                return r;
        }
    }
    return 0;
}

// Bins between the midpoints of neighbouring positions; a position past
// the cell ends the histogram at the cell's right edge.
int render_histogram(const cell &c, const drawable &d, ImageItem **list)
{
    const size_t rows = d.values.size();
    const float bin = c.w / static_cast<float>(rows);
    float left = c.x0;
    for (size_t i = 0; i < rows; i++) {
        const std::vector<float> &row = d.values[i];
        const float p = row.size() > 0 ? row[0] : 0;
        if (p >= 0) {
            float right = left + bin;
            if (i + 1 < rows) {
                const float next = d.values[i + 1].empty() ? 0 : d.values[i + 1][0];
                right = next > 1 ? c.x0 + c.w : c.x0 + c.w * (p + next) / 2;
            }
            const float l = clamped(row.size() > 1 ? row[1] : 0), top = c.y0 + c.h * l;
            const point3 points[] = {c.offset(left, c.y0), c.offset(left, top), c.offset(right, top),
                                     c.offset(right, c.y0)};
            int r = push_points(list, c.place(-1, d.colour, bar_order + l, all_transforms), ITEM_POLYGON, points, 4);
            if (r)
                return r;
            left = right;
        }
        if (p > 1)
            break;
    }
    return 0;
}

int render_histograms(const cell &c, ImageItem **list)
{
    for (const auto &d : c.s.histograms) {
        int r = render_histogram(c, *d, list);
        if (r)
            return r;
    }
    return 0;
}

// A polyline through the curve's points in the cell, and its name near
// the curve's middle point (taken without the cell's scaling).
int render_curves(const cell &c, ImageItem **list)
{
    std::vector<point3> points;
    for (const auto &d : c.s.curves) {
        item_place at = c.place(d->colour, -1, curve_order, all_transforms);
        at.x = 0;
        at.y = 0;
        at.z = 0.5f;
        at.object_id = -1;
        points.clear();
        for (const std::vector<float> &row : d->values)
            points.push_back(row.size() >= 2 ? point3{c.x0 + c.w * row[0], c.y0 + c.h * row[1], 0} : point3{});
        int r = push_points(list, at, ITEM_POLYLINE, points.data(), points.size());
        if (r)
            return r;
        if (d->values.empty())
            continue;
        const std::vector<float> &middle = d->values[(d->values.size() - 1) / 2];
        const float px = middle.size() > 0 ? middle[0] : 0, py = middle.size() > 1 ? middle[1] : 0;
        at.x = (1 - 0.01f * static_cast<float>(d->name.size())) * px;
        at.y = py + 0.05f;
        r = push_text(list, at, {}, 0, 0, 1, d->name.c_str());
        if (r)
            return r;
    }
    return 0;
}

void join_labels(std::string &text, const std::vector<std::string> &labels)
{
    for (const std::string &label : labels) {
        if (!text.empty())
            text += '\n';
        text += label;
    }
}

// Value labels, labels, group names and record labels, one per line, in a
// box the size of the cell.
int render_label_block(const cell &c, ImageItem **list)
{
    std::string text;
    if (mode_on(c.g, 2, mode_fval))
        join_labels(text, c.s.value_labels);
    if (mode_on(c.g, 2, mode_rlab))
        join_labels(text, c.s.labels);
    if (mode_on(c.g, 2, mode_glab))
        join_labels(text, c.s.group_names);
    if (mode_on(c.g, 2, mode_reclab))
        join_labels(text, c.s.record_labels);
    if (text.empty())
        return 0;
    return push_text(list, c.place(-1, label_box, label_order, flat_transforms), c.offset(c.x0, c.y0), c.w, c.h, 0,
                     text.c_str());
}

// The sub-axis spec of that axis for the subgraph's index, else the one
// set for every subgraph (index -1).
primitive_spec *sub_axis_of(const graphic_structure &g, const char *axis, int32_t index)
{
    primitive_spec *spec = nullptr;
    if (find_primitive_spec(PRIM_SAXIS, axis, index, g.specs, nullptr, &spec) == 0 && spec->index == index)
        return spec;
    for (const auto &candidate : g.specs)
        if (candidate->type == PRIM_SAXIS && candidate->name == axis && candidate->index == -1)
            return candidate.get();
    return nullptr;
}

int render_sub_axes(const cell &c, ImageItem **list)
{
    item_place at = c.place(-1, -1, chart_order, all_transforms);
    at.x = at.y = at.z = 0;
    at.object_id = -1;
    const point3 origin = {c.x0, c.y0, 0}, x_end = {c.x0 + c.w, c.y0, 0}, y_end = {c.x0, c.y0 + c.h, 0};
    int r = push_line(list, at, origin, x_end);
    if (!r)
        r = push_line(list, at, origin, y_end);
    const char *axes[] = {"x", "y"};
    const point3 ends[] = {x_end, y_end};
    for (int i = 0; i < 2 && !r; i++) {
        const primitive_spec *spec = sub_axis_of(c.g, axes[i], c.s.index);
        float lo = 0, hi = 0;
        if (spec && c.s.layer >= 0 && get_primitive_scale(*spec, c.s.layer, &lo, &hi) == 0)
            r = render_ticks(spec->number, origin, ends[i], lo, hi, list);
    }
    return r;
}

}  // namespace

int render_subgraph(const graphic_structure &g, const subgraph &s, int ordinal, float x0, float y0, float w, float h,
                    ImageItem **list)
{
    const cell c = {g, s, x0, y0, w, h};
    int r = 0;
    if (mode_on(g, 0, mode_bar))
        r = render_bars(c, ordinal, list);
    if (!r && mode_on(g, 1, mode_pmat))
        r = render_placement_matrix(s, x0, y0, w, h, list);
    if (!r && mode_on(g, 0, mode_rngplt) && !s.ranges.empty())
        r = render_ranges(c, list);
    if (!r && mode_on(g, 0, mode_ldgr))
        r = render_line_graphs(c, list);
    if (!r && mode_on(g, 0, mode_ndatplc))
        r = render_data_points(s.node_points, {x0, y0, w, h}, list);
    if (!r && mode_on(g, 0, mode_hst))
        r = render_histograms(c, list);
    if (!r)
        r = render_curves(c, list);
    if (!r)
        r = render_label_block(c, list);
    if (!r && mode_on(g, 0, mode_saxis))
        r = render_sub_axes(c, list);
    return r;
}

}  // namespace ril
