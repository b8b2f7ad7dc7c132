// What the special primitives draw of their own: placement matrices inside
// the cells and vector fields across the drawing.
#include "graphics/builders/builder_tools.h"
#include "graphics/views/image_items.h"
#include "graphics/views/renderers.h"

namespace ril {
namespace {

// Turns rows of floats into items pushed at the head of the caller's list. Each matrix value
// becomes a filled quad whose background is the value as a colour code, and each vector field row
// becomes a line with up to two dots. Both stop at the first error code and leave what was already
// pushed in the list.
constexpr int32_t all_transforms = ITEM_PROJECT | ITEM_ROTATE | ITEM_SCALE;
constexpr float matrix_order = 28, arrow_order = 5, dot_order = 4;

// Cell values are data: cut to the int range, NaN giving 0.
int32_t colour_code(float v)
{
    // NaN is the only value unequal to itself, and it has no place in the int range.
    if (v != v)
        return 0;
    return cut_into(v, INT32_MIN, INT32_MAX);
}

int push_dot(ImageItem **list, int32_t colour, point3 at, float radius)
{
    item_place place;
    place.x = at.x;
    place.y = at.y;
    place.z = at.z;
    place.fg = colour;
    place.bg = colour;
    place.order = dot_order;
    place.flags = all_transforms;
    return push_ellipse(list, place, point3{}, radius);
}

// One arrow: its line, then the dots at its ends that have a radius.
int render_arrow(const drawable &d, const std::vector<float> &row, ImageItem **list)
{
    const point3 from{row[0], row[1], row[2]}, to{row[3], row[4], row[5]};
    item_place line;
    line.x = from.x;
    line.y = from.y;
    line.z = from.z;
    line.fg = d.colour;
    line.bg = -1;
    line.order = arrow_order;
    line.flags = all_transforms;
    // Ends are relative to the item's place: an arrow from (1, 1, 0) to (3, 2, 0) is stored as (0,
    // 0, 0) and (2, 1, 0).
    int r = push_line(list, line, point3{}, point3{to.x - from.x, to.y - from.y, to.z - from.z});
    if (r)
        return r;
    // The head is the line just pushed. This must precede push_dot, which puts an ellipse there
    // and would make the cast wrong.
    static_cast<LineShape *>((*list)->shape)->pen_width = colour_code(row[6]);
    if (row[7] != 0 && (r = push_dot(list, d.colour, from, row[7])) != 0)
        return r;
    if (row[8] != 0 && (r = push_dot(list, d.colour, to, row[8])) != 0)
        return r;
    return 0;
}

}  // namespace

// Only the subgraph's first matrix is drawn, rows from the top.
int render_placement_matrix(const subgraph &s, float x0, float y0, float w, float h, ImageItem **list)
{
    if (s.matrices.empty())
        return 0;
    const drawable &d = *s.matrices.front();
    // Also keeps the divisions below from dividing by zero.
    if (d.rows <= 0 || d.columns <= 0)
        return 0;
    const float cw = w / static_cast<float>(d.columns), ch = h / static_cast<float>(d.rows);
    item_place at;
    at.x = s.x;
    at.y = s.y;
    at.z = s.z;
    at.fg = -1;
    at.object_id = s.id;
    at.order = matrix_order;
    at.flags = all_transforms;
    at.colour_mode = static_cast<uint8_t>(d.colour);
    // Surplus rows and values are ignored and missing ones leave gaps; the cell size follows the
    // declared counts either way.
    for (size_t i = 0; i < d.values.size() && i < static_cast<size_t>(d.rows); i++) {
        const std::vector<float> &row = d.values[i];
        // With y0 = 0, h = 1 and 4 rows, row 0 spans 0.75 to 1 and row 3 spans 0 to 0.25.
        const float bottom = y0 + h - ch * static_cast<float>(i + 1), top = bottom + ch;
        for (size_t j = 0; j < row.size() && j < static_cast<size_t>(d.columns); j++) {
            const float left = x0 + cw * static_cast<float>(j), right = left + cw;
            const point3 corners[4] = {{left - s.x, bottom - s.y, 0},
                                       {left - s.x, top - s.y, 0},
                                       {right - s.x, top - s.y, 0},
                                       {right - s.x, bottom - s.y, 0}};
            at.bg = colour_code(row[j]);
            int r = push_points(list, at, ITEM_POLYGON, corners, 4);
            if (r)
                return r;
        }
    }
    return 0;
}

int render_vector_fields(const graphic_structure &g, ImageItem **list)
{
    for (const std::unique_ptr<drawable> &d : g.vector_fields)
        for (const std::vector<float> &row : d->values) {
            // render_arrow indexes up to row[8] unchecked: two points, the pen width and two
            // radii.
            if (row.size() < 9)
                continue;
            int r = render_arrow(*d, row, list);
            if (r)
                return r;
        }
    return 0;
}

}  // namespace ril
