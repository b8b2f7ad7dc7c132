// Free items, the background image, data points, axes and ticks, and the
// last steps of every view.
#include "graphics/views/view_parts.h"

#include <array>

#include "graphics/structures/graphic_settings.h"
#include "graphics/views/view_3d.h"
#include "kernel/numbers/numbers.h"

namespace ril {
namespace {

// The anchor moves with the viewpoint, and the shape's offsets turn about it and shrink with the
// distance.
constexpr int32_t all_transforms = ITEM_PROJECT | ITEM_ROTATE | ITEM_SCALE;
// At equal z the larger order is drawn first, so markers come before axes and ticks, whose order
// is 0, and are covered by them.
constexpr float data_point_order = 60;
constexpr int32_t white = 1001;

item_place place_at(float x, float y, float z, int32_t fg, int32_t bg, float order, int32_t flags)
{
    item_place at;
    at.x = x;
    at.y = y;
    at.z = z;
    at.fg = fg;
    at.bg = bg;
    at.order = order;
    at.flags = flags;
    return at;
}

int render_free_texts(const graphic_structure &g, ImageItem **list)
{
    for (const free_text &t : g.free_texts) {
        // Only the anchor follows the viewpoint; the text's own offsets and size are neither
        // turned nor shrunk.
        const item_place at = place_at(t.position.x, t.position.y, t.position.z, t.fg, t.bg, 0, ITEM_PROJECT);
        int r = push_text(list, at, {}, 0, 0, 1, t.text.c_str());
        if (r)
            return r;
    }
    return 0;
}

int render_free_polygons(const graphic_structure &g, ImageItem **list)
{
    for (const free_polygon &p : g.free_polygons) {
        // The anchor is the origin, so the polygon's points, stored as offsets, are also its
        // absolute coordinates. All three flags are needed: anchor and offsets must turn and
        // shrink together for their sum to land where the point itself would.
        const item_place at = place_at(0, 0, 0, p.fg, p.bg, 0, all_transforms);
        int r = push_points(list, at, ITEM_POLYGON, p.points.data(), p.points.size());
        if (r)
            return r;
    }
    return 0;
}

int render_background(const graphic_structure &g, ImageItem **list)
{
    image_record *image = nullptr;
    // A background that does not resolve is no error; the view is drawn without it.
    if (find_background_image(g, &image) != 0)
        return 0;
    // Without transform flags the image stays put whatever the viewpoint. Its z of 100 sorts it
    // ahead of items with smaller z, so it lies behind them.
    const item_place at = place_at(0, 1.0f, 100, -1, -1, 120, 0);
    return push_image(list, at, image, g.bg_x0, g.bg_y0, g.bg_width, g.bg_height);
}

// Lines from the anchor, each a pair of points.
int push_lines(ImageItem **list, const item_place &at, const point3 (*ends)[2], size_t count)
{
    for (size_t i = 0; i < count; i++) {
        int r = push_line(list, at, ends[i][0], ends[i][1]);
        if (r)
            return r;
    }
    return 0;
}

// Draws one data point as offsets of d.size around the anchor. The anchor's own colours are
// replaced by the drawable's, and an unknown shape code adds nothing and still answers 0.
int render_marker(const drawable &d, const item_place &at, ImageItem **list)
{
    const float s = d.size;
    item_place lines = at;
    lines.fg = d.colour;
    lines.bg = white;
    switch (d.shape) {
    case 0: {
        item_place dot = at;
        dot.fg = -1;
        dot.bg = d.colour;
        return push_ellipse(list, dot, {}, s);
    }
    case 1: {
        // One stroke along each axis, 2s long. The z stroke shrinks to a point while the yz angle
        // is 0 and shows only once the view is tilted.
        const point3 cross[][2] = {{{0, -s, 0}, {0, s, 0}}, {{-s, 0, 0}, {s, 0, 0}}, {{0, 0, -s}, {0, 0, s}}};
        return push_lines(list, lines, cross, std::size(cross));
    }
    case 2: {
        const char text[2] = {static_cast<char>(d.marker), '\0'};
        return push_text(list, lines, {}, 0, 0, 1, text);
    }
    case 3: {
        // The twelve edges of a cube with side 2s centred on the anchor, each listed once.
        const point3 cube[][2] = {
            {{-s, -s, -s}, {-s, s, -s}}, {{-s, s, -s}, {s, s, -s}}, {{s, s, -s}, {s, -s, -s}},
            {{s, -s, -s}, {-s, -s, -s}}, {{-s, -s, -s}, {-s, -s, s}}, {{-s, -s, s}, {-s, s, s}},
            {{-s, s, s}, {-s, s, -s}},   {{-s, s, s}, {s, s, s}},     {{s, s, s}, {s, s, -s}},
            {{s, s, s}, {s, -s, s}},     {{s, -s, s}, {-s, -s, s}},   {{s, -s, s}, {s, -s, -s}}};
        return push_lines(list, lines, cube, std::size(cube));
    }
    case 4: {
        // The base is a square of side 2s at the anchor's height and the apex stands s above it,
        // so the anchor marks the middle of the base, not of the solid.
        const point3 apex = {0, s, 0};
        const point3 pyramid[][2] = {{{-s, 0, -s}, {-s, 0, s}}, {{-s, 0, s}, {s, 0, s}},  {{s, 0, s}, {s, 0, -s}},
                                     {{s, 0, -s}, {-s, 0, -s}}, {{-s, 0, -s}, apex},     {{s, 0, -s}, apex},
                                     {{-s, 0, s}, apex},        {{s, 0, s}, apex}};
        return push_lines(list, lines, pyramid, std::size(pyramid));
    }
    default:
        return 0;
    }
}

}  // namespace

std::string member_name(const std::string &name)
{
    // "a.b.c" gives "c", and a name ending in a dot gives an empty string.
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(dot + 1);
}

std::string fixed_text(double value, int decimals, int width)
{
    // The largest double has 309 digits before the point, so 400 bytes leave room for the sign,
    // the point and the usual decimals.
    char buffer[400];
    if (format_fixed(buffer, sizeof buffer, value, decimals) < 0)
        return std::string();
    std::string text = buffer;
    // Pads on the left only and never shortens: 0.5 with 2 decimals and width 5 becomes " 0.50",
    // while a longer text is kept whole.
    if (text.size() < static_cast<size_t>(width))
        text.insert(0, static_cast<size_t>(width) - text.size(), ' ');
    return text;
}

int render_free_items(const graphic_structure &g, ImageItem **list)
{
    int r = render_free_texts(g, list);
    if (!r)
        r = render_free_polygons(g, list);
    if (!r)
        r = render_background(g, list);
    return r;
}

int render_data_points(const drawable_list &points, const cell_rect &cell, ImageItem **list)
{
    for (const auto &d : points)
        for (const std::vector<float> &row : d->values) {
            // A row needs x, y and z; shorter rows are skipped and values after the third are
            // ignored.
            if (row.size() < 3)
                continue;
            // x and y are fractions of the cell and z is taken as it is. In a cell with x0 0.5 and
            // w 0.5, a row x of 0.5 lands at 0.75.
            const item_place at = place_at(cell.x0 + cell.w * row[0], cell.y0 + cell.h * row[1], row[2], -1, -1,
                                           data_point_order, all_transforms);
            int r = render_marker(*d, at, list);
            if (r)
                return r;
        }
    return 0;
}

int render_ticks(int n, point3 a, point3 b, float lo, float hi, ImageItem **list)
{
    if (n <= 0)
        return 0;
    const point3 span = {b.x - a.x, b.y - a.y, b.z - a.z};
    point3 mark, label_offset;
    // Marks stand across the axis: below it when it runs along x, to its left when it runs along y
    // or z.
    if (n > 1 && span.x > 0) {
        mark = {0, -0.03f, 0};
        label_offset = {0, -0.02f, 0};
    } else if (n > 1 && (span.y > 0 || span.z > 0)) {
        mark = {-0.03f, 0, 0};
        label_offset = {-0.2f, 0, 0};
    }
    for (int k = 0; k < n; k++) {
        // Both ends get a tick, so n ticks make n - 1 steps: n = 5 gives f = 0, 0.25, 0.5, 0.75
        // and 1. A single tick sits at a, which also avoids dividing by zero.
        const double f = n > 1 ? static_cast<double>(k) / (n - 1) : 0.0;
        const item_place at = place_at(static_cast<float>(a.x + span.x * f), static_cast<float>(a.y + span.y * f),
                                       static_cast<float>(a.z + span.z * f), -1, -1, 0, all_transforms);
        int r = push_line(list, at, {}, mark);
        if (r)
            return r;
        // With lo 0, hi 10 and f 0.25 the label is " 2.50".
        const std::string label = fixed_text(lo + (static_cast<double>(hi) - lo) * f, 2, 5);
        r = push_text(list, at, label_offset, 0, 0, 1, label.c_str());
        if (r)
            return r;
    }
    return 0;
}

int render_axes(const graphic_structure &g, const cell_rect &cell, ImageItem **list)
{
    const char *names[] = {"x", "y", "z"};
    const point3 vectors[] = {{cell.w, 0, 0}, {0, cell.h, 0}, {0, 0, 1.0f}};
    const item_place at = place_at(cell.x0, cell.y0, 0, -1, -1, 0, all_transforms);
    for (int i = 0; i < 3; i++) {
        primitive_spec *axis = nullptr;
        // An axis without a spec is left out and the remaining ones are still drawn.
        if (find_primitive_spec(PRIM_AXIS, names[i], -1, g.specs, nullptr, &axis) != 0)
            continue;
        const point3 v = vectors[i];
        int r = push_line(list, at, {}, v);
        // The name stands just past the end of the axis: 1/15 of its length beyond for x, 1/10 for
        // y and z.
        if (!r)
            r = push_text(list, at, {v.x * 16 / 15, v.y * 11 / 10, v.z * 11 / 10}, 0, 0, 1, names[i]);
        if (r)
            return r;
        float lo = 0, hi = 0;
        // An axis whose scale cannot be found keeps its line and name but gets no ticks, and the
        // loop goes on.
        if (axis->number > 0 && get_primitive_scale(*axis, g.last_layer, &lo, &hi) == 0) {
            // render_ticks wants absolute end points, whereas the line above took v as an offset
            // from its anchor, so the cell's corner is added here.
            r = render_ticks(axis->number, {cell.x0, cell.y0, 0}, {cell.x0 + v.x, cell.y0 + v.y, v.z}, lo, hi,
                             list);
            if (r)
                return r;
        }
    }
    return 0;
}

// Clipping keeps the order of what it keeps, so clipping before sorting
// gives the same list; it then walks the items in the order they were made
// (neighbours in memory) and leaves fewer to sort.
int finish_view(const graphic_structure &g, bool rotate, bool sort, ImageItem **list)
{
    // The viewpoint holds the three offsets first and then the xy and yz angles. Clipping has to
    // come after this step, because dividing by a small or zero distance is what can make
    // coordinates huge, infinite or NaN.
    if (rotate)
        rotate_project_image(g.viewpoint[3], g.viewpoint[4], g.viewpoint, *list);
    clip_image(list);
    return sort ? sort_image(list) : 0;
}

}  // namespace ril
