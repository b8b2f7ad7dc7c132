// Point and region hit tests over a low level image.
#include "graphics/views/hit_tests.h"

#include <cmath>
#include <iterator>
#include <unordered_set>

#include "graphics/structures/memory_guard.h"

namespace ril {
namespace {

// An edge this flat has no usable slope; a crossing this close is on the edge.
constexpr double flat_edge = 1e-20;
constexpr double on_edge = 2e-20;
constexpr double far_away = 1e20;

// Crossings on each side of the point along one axis. Only whether each count is odd matters to
// point_in_polygon.
struct crossings {
    int right = 0;
    int left = 0;
};

int sign_of(double value) { return value > 0 ? 1 : value < 0 ? -1 : 0; }

// Counts the edges that cross the horizontal line through (px, py), on
// either side of the point. The polygon's coordinates are read with x at
// offset ax of each pair and y at the other, so the same pass serves the
// exchanged axes.
crossings count_crossings(const double *polygon, int count, double px, double py, int ax)
{
    const int ay = 1 - ax;
    crossings c;
    for (int i = 0; i < count; i++) {
        // The last corner connects back to the first, so callers need not repeat the first corner
        // at the end.
        const int j = i + 1 == count ? 0 : i + 1;
        const double xi = polygon[2 * i + ax], yi = polygon[2 * i + ay];
        const double xj = polygon[2 * j + ax], yj = polygon[2 * j + ay];
        // Skips edges that do not span the line, whichever way they run. With py 0.5, an edge from
        // 0 to 1 is counted and one from 1 to 2 is not.
        if (!((py + flat_edge > yj && yi > py) || (py + flat_edge > yi && yj > py)))
            continue;
        double cx;
        if (std::fabs(yi - yj) >= flat_edge) {
            // Solves the edge for its position at height py. From (0, 0) to (2, 4) with py 1, k is
            // 0.5 and cx is 0.5.
            const double k = (xi - xj) / (yi - yj);
            cx = py * k + xi - yi * k;
        } else {
            // Dividing by so small a height would give no usable slope. When the ends lie on
            // different sides of the point, cx becomes px, which the test below takes as on the
            // edge.
            const int si = sign_of(px - xi), sj = sign_of(px - xj);
            cx = si == sj ? si * far_away : px;
        }
        const double d = cx - px;
        if (std::fabs(d) < on_edge) {
            // One on each side makes both counts odd whatever was counted before, so a point on
            // the edge passes this axis.
            c.right = c.left = 1;
            break;
        }
        if (d > 0)
            c.right++;
        else if (d < 0)
            c.left++;
    }
    return c;
}

bool odd(int n) { return n % 2 != 0; }

bool ellipse_holds(const ImageItem &item, double x, double y)
{
    // The cast relies on find_object_at_point having checked the kind first; the polygon and text
    // tests depend on it in the same way.
    const EllipseShape &e = *static_cast<const EllipseShape *>(item.shape);
    const double dx = x - (static_cast<double>(item.x) + e.dx), dy = y - (static_cast<double>(item.y) + e.dy);
    // A point exactly on the rim counts as inside.
    return std::sqrt(dx * dx + dy * dy) <= e.radius;
}

// Node outlines have four corners: those stay on the stack.
bool polygon_holds(const ImageItem &item, double x, double y, std::vector<double> &spill)
{
    const PointList &list = *static_cast<const PointList *>(item.shape);
    const size_t count = list.count > 0 ? static_cast<size_t>(list.count) : 0;
    // Sixteen doubles hold eight corners. From nine on, the caller's spill vector is used, and it
    // is kept between items to save allocations.
    double few[16];
    double *corners = few;
    if (2 * count > std::size(few)) {
        spill.resize(2 * count);
        corners = spill.data();
    }
    for (size_t i = 0; i < count; i++) {
        // The points are offsets from the item's position, so both are added to get places in the
        // drawing.
        corners[2 * i] = static_cast<double>(item.x) + list.points[i]->x;
        corners[2 * i + 1] = static_cast<double>(item.y) + list.points[i]->y;
    }
    return point_in_polygon(corners, static_cast<int>(count), x, y) != 0;
}

// A text without a box is hit only at its corner.
bool text_box_holds(const ImageItem &item, double x, double y)
{
    const TextShape &s = *static_cast<const TextShape *>(item.shape);
    const double left = static_cast<double>(item.x) + s.dx, bottom = static_cast<double>(item.y) + s.dy;
    return left <= x && x <= left + s.width && bottom <= y && y <= bottom + s.height;
}

// The shape test protects the casts in the functions above. An id of -1 marks an item that stands
// for no object, and it is also what find_object_at_point reports when nothing is hit.
bool takes_part(const ImageItem &item) { return item.shape && item.object_id != -1; }

}  // namespace

// Inside means an odd number of crossings in all four directions. For the unit square, (0.5, 0.5)
// has one each way, while (2, 0.5) has two on the left and none on the right. A polygon without
// corners holds nothing, as zero is even.
int point_in_polygon(const double *polygon, int count, double x, double y)
{
    const crossings along_y = count_crossings(polygon, count, x, y, 0);
    // The second pass swaps the point's coordinates along with the axis offset; the two must
    // change together.
    const crossings along_x = count_crossings(polygon, count, y, x, 1);
    return odd(along_y.right) && odd(along_y.left) && odd(along_x.right) && odd(along_x.left);
}

int find_object_at_point(float x, float y, int32_t *id, const ImageItem *first)
{
    return memory_guard([&] {
        *id = -1;
        std::vector<double> spill;
        bool hit = false;
        for (const ImageItem *item = first; item; item = item->next) {
            if (!takes_part(*item))
                continue;
            // Kinds not listed below, polylines for instance, stay false and cannot be hit.
            bool inside = false;
            if (item->kind == ITEM_ELLIPSE)
                inside = ellipse_holds(*item, x, y);
            else if (item->kind == ITEM_POLYGON)
                inside = polygon_holds(*item, x, y, spill);
            else if (item->kind == ITEM_TEXT)
                inside = text_box_holds(*item, x, y);
            if (inside) {
                *id = item->object_id;
                // The search goes on after a hit, so the last matching item in the list wins. That
                // is the one on top when the list is painted in order.
                hit = true;
            }
        }
        return hit ? 0 : static_cast<int>(ERR_NO_OBJECT_AT_POINT);
    });
}

int find_objects_in_region(const float *region, int count, std::vector<int32_t> &ids, const ImageItem *first)
{
    // Results are gathered in a separate vector and swapped in at the end, so ids stays empty on
    // every failure.
    ids.clear();
    return memory_guard([&] {
        std::vector<int32_t> inside;
        // A negative count is treated as no corners, which ends in the no-object code.
        const int corners = count > 0 ? count : 0;
        std::vector<double> polygon(2 * static_cast<size_t>(corners));
        for (size_t i = 0; i < polygon.size(); i++)
            polygon[i] = region[i];
        std::unordered_set<int32_t> found;
        for (const ImageItem *item = first; item; item = item->next) {
            // Several items can share an object id. Once one of them is found the rest are
            // skipped, so each id is reported once, in list order.
            if (!takes_part(*item) || found.count(item->object_id))
                continue;
            // Only the item's own position is tested, not its shape: a large outline that overlaps
            // the region is missed when its position lies outside.
            if (point_in_polygon(polygon.data(), corners, item->x, item->y)) {
                found.insert(item->object_id);
                inside.push_back(item->object_id);
            }
        }
        if (inside.empty())
            return static_cast<int>(ERR_NO_OBJECT_IN_REGION);
        ids.swap(inside);
        return 0;
    });
}

}  // namespace ril
