// Corners of the nodes: rectangles around each position, distorted by the
// u-matrix distances, or polygons through the means of neighbouring lattice
// cells.
#include <array>

#include "graphics/builders/builder_tools.h"
#include "graphics/builders/primitive_builders.h"
#include "som/map/lattice.h"
#include "som/map/som_record.h"

namespace ril {
namespace {

void rectangle_corners(graphic_structure &g)
{
    for (subgraph &s : g.subgraphs) {
        const float h = s.size / 2;
        s.corners.assign({{s.x - h, s.y - h, s.z}, {s.x + h, s.y - h, s.z}, {s.x - h, s.y + h, s.z},
                          {s.x + h, s.y + h, s.z}});
    }
}

// Shifts the sides of every rectangle by its u-matrix distances: left and
// right by the first two, bottom and top by the next two on a map of two
// dimensions.
void umatrix_distortion(graphic_structure &g, int dim)
{
    for (subgraph &s : g.subgraphs) {
        const std::vector<float> &d = s.shape_data;
        if (d.size() < 2 || s.corners.size() < 4)
            continue;
        const float h = s.size / 2;
        s.corners[0].x += d[0] * h;
        s.corners[1].x -= d[1] * h;
        s.corners[2].x += d[0] * h;
        s.corners[3].x -= d[1] * h;
        if (dim == 2 && d.size() >= 4) {
            s.corners[0].y += d[2] * h;
            s.corners[1].y += d[2] * h;
            s.corners[2].y -= d[3] * h;
            s.corners[3].y -= d[3] * h;
        }
    }
}

// The position of a lattice cell on a layer, when it is a subgraph.
bool cell_position(const graphic_structure &g, int layer, int dim, const std::vector<int32_t> &cell, point3 *out)
{
    const int32_t number = lattice_coords_to_index(layer, dim, cell.data());
    if (number < 0 || static_cast<size_t>(number) >= g.subgraphs.size())
        return false;
    const subgraph &s = g.subgraphs[static_cast<size_t>(number)];
    *out = {s.x, s.y, s.z};
    return true;
}

// The point of the cell `from + step`: the cell's position inside the
// lattice; outside it, the reflection of the cell two steps back through
// the border cell between (2 border - reflected).
bool stepped_point(const graphic_structure &g, int layer, int dim, const std::vector<int32_t> &from,
                   const std::vector<int32_t> &to, point3 *out)
{
    const int64_t side = int64_t{1} << layer;
    std::vector<int32_t> border = to, reflected = to;
    bool outside = false;
    for (size_t j = 0; j < to.size(); j++) {
        if (to[j] >= 0 && to[j] < side)
            continue;
        outside = true;
        border[j] = from[j];
        reflected[j] = to[j] < 0 ? to[j] + 2 : to[j] - 2;
    }
    if (!outside)
        return cell_position(g, layer, dim, to, out);
    point3 b, r;
    if (!cell_position(g, layer, dim, border, &b) || !cell_position(g, layer, dim, reflected, &r))
        return false;
    *out = {2 * b.x - r.x, 2 * b.y - r.y, 2 * b.z - r.z};
    return true;
}

// Corner e of a polygon is the mean of the cells reached by stepping, in
// the dimensions whose bit is set in k, one cell in the direction bit j of
// e gives (set: -1, clear: +1); cells that are no subgraph count as
// nothing, the sum is divided by 2^D all the same.
void polygon_corners(graphic_structure &g, int dim)
{
    const int steps = dim >= 2 ? 4 : 1 << dim;
    const int stepping = dim < 2 ? dim : 2;
    std::vector<int32_t> to;
    for (subgraph &s : g.subgraphs) {
        const std::vector<int32_t> coords = lattice_index_to_coords(dim, s.id);
        if (coords.empty() || s.layer < 0 || s.layer > 30)
            continue;
        const std::vector<int32_t> cell(coords.begin() + 1, coords.end());
        std::array<point3, 4> corners{};
        for (int e = 0; e < 4; e++) {
            point3 sum;
            for (int k = 0; k < steps; k++) {
                to = cell;
                for (int j = 0; j < stepping; j++)
                    if (k >> j & 1)
                        to[static_cast<size_t>(j)] += e >> j & 1 ? -1 : 1;
                point3 p;
                if (stepped_point(g, s.layer, dim, cell, to, &p)) {
                    sum.x += p.x;
                    sum.y += p.y;
                    sum.z += p.z;
                }
            }
            corners[static_cast<size_t>(e)] = {per_side(sum.x, dim), per_side(sum.y, dim), per_side(sum.z, dim)};
        }
        s.corners.assign(corners.begin(), corners.end());
    }
}

}  // namespace

int apply_node_shapes(root_handle root, graphic_structure &g)
{
    primitive_spec *shape = nullptr;
    if (find_primitive_spec(PRIM_NSHAPE, "*", -1, g.specs, nullptr, &shape) != 0)
        return 0;
    int dim = 0;
    const bool has_lattice = get_som_dimension(root, g.header.som_name, &dim) == 0;
    if (shape->field == "rectangle") {
        rectangle_corners(g);
        umatrix_distortion(g, has_lattice ? dim : 0);
    } else if (shape->field == "polygon" && has_lattice) {
        polygon_corners(g, dim);
    }
    return 0;
}

}  // namespace ril
