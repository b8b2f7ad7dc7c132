// Rotation, projection, depth sort, clipping and fitting of low level images.
// Built without fast-math: clipping tests for NaN, and a distance of 0
// relies on the infinities a division by zero gives.
#include "graphics/views/view_3d.h"

#include <cmath>
#include <utility>
#include <vector>

#include "graphics/views/image_items.h"
#include "graphics/structures/memory_guard.h"

#ifdef __FAST_MATH__
#error "clipping tests for NaN and a distance of 0 relies on IEEE infinities: build without fast-math"
#endif

namespace ril {
namespace {

constexpr double centre = 0.5;
constexpr float coordinate_limit = 50000.0f;

// The two angles' sines and cosines.
struct turn {
    double cos_a, sin_a;  // xy
    double cos_b, sin_b;  // yz
};

// Rotates (x, y, z) in place: by a in the xy plane, then by b in the yz
// plane, which also turns the depth axis round.
void rotate(const turn &t, double &x, double &y, double &z)
{
    const double x1 = x * t.cos_a + y * t.sin_a;
    const double s = -x * t.sin_a + y * t.cos_a;
    const double y1 = s * t.cos_b - z * t.sin_b;
    const double z1 = -s * t.sin_b - z * t.cos_b;
    x = x1;
    y = y1;
    z = z1;
}

void rotate_offset(const turn &t, float &x, float &y, float &z)
{
    double a = x, b = y, c = z;
    rotate(t, a, b, c);
    x = static_cast<float>(a);
    y = static_cast<float>(b);
    z = static_cast<float>(c);
}

void project_anchor(const turn &t, const float offsets[3], double distance, ImageItem &item)
{
    double x = item.x - centre, y = item.y - centre, z = item.z - centre;
    rotate(t, x, y, z);
    x = (x + offsets[0]) / distance;
    y = (y + offsets[1]) / distance;
    item.x = static_cast<float>(x + centre);
    item.y = static_cast<float>(y + centre);
    item.z = static_cast<float>(z + centre);
}

float shrink(float value, double distance) { return static_cast<float>(value / distance); }

void turn_points(const turn &t, double distance, bool turned, bool shrunk, PointList &list)
{
    for (int32_t i = 0; i < list.count; i++) {
        ImagePoint &p = *list.points[i];
        if (turned)
            rotate_offset(t, p.x, p.y, p.z);
        if (shrunk) {
            p.x = shrink(p.x, distance);
            p.y = shrink(p.y, distance);
        }
    }
}

// The shape's offsets turn about the anchor (flag 2) and shrink with the
// distance (flag 4); images stay as they are.
void turn_shape(const turn &t, double distance, ImageItem &item)
{
    const bool turned = item.flags & ITEM_ROTATE, shrunk = item.flags & ITEM_SCALE;
    switch (item.kind) {
    case ITEM_ELLIPSE: {
        EllipseShape &e = *static_cast<EllipseShape *>(item.shape);
        if (turned)
            rotate_offset(t, e.dx, e.dy, e.dz);
        if (shrunk)
            e.radius = shrink(e.radius, distance);
        break;
    }
    case ITEM_LINE: {
        LineShape &l = *static_cast<LineShape *>(item.shape);
        if (turned) {
            rotate_offset(t, l.x1, l.y1, l.z1);
            rotate_offset(t, l.x2, l.y2, l.z2);
        }
        if (shrunk) {
            l.x1 = shrink(l.x1, distance);
            l.y1 = shrink(l.y1, distance);
            l.x2 = shrink(l.x2, distance);
            l.y2 = shrink(l.y2, distance);
        }
        break;
    }
    case ITEM_POLYGON:
    case ITEM_POLYLINE:
        turn_points(t, distance, turned, shrunk, *static_cast<PointList *>(item.shape));
        break;
    case ITEM_TEXT: {
        TextShape &s = *static_cast<TextShape *>(item.shape);
        if (turned)
            rotate_offset(t, s.dx, s.dy, s.dz);
        if (shrunk) {
            s.dx = shrink(s.dx, distance);
            s.dy = shrink(s.dy, distance);
            s.dz = shrink(s.dz, distance);
            s.width = shrink(s.width, distance);
            s.height = shrink(s.height, distance);
        }
        break;
    }
    default:
        break;
    }
}

// The sort keys of an item, kept beside it so that the sort compares
// neighbouring memory instead of items spread over the heap.
struct sort_key {
    float z;
    float order;
    ImageItem *item;
};

// Whether a is drawn before b: further back (larger z), then larger order.
bool drawn_before(const sort_key &a, const sort_key &b)
{
    return a.z > b.z || (a.z == b.z && a.order > b.order);
}

// Quicksort with the middle element as pivot and two scans that swap pairs
// standing on the wrong side. The smaller part recurses and the larger one
// loops, so the depth stays logarithmic.
void quicksort(std::vector<sort_key> &keys, ptrdiff_t lo, ptrdiff_t hi)
{
    while (lo < hi) {
        const sort_key pivot = keys[static_cast<size_t>(lo + (hi - lo) / 2)];
        ptrdiff_t i = lo, j = hi;
        do {
            while (drawn_before(keys[static_cast<size_t>(i)], pivot))
                i++;
            while (drawn_before(pivot, keys[static_cast<size_t>(j)]))
                j--;
            if (i <= j) {
                std::swap(keys[static_cast<size_t>(i)], keys[static_cast<size_t>(j)]);
                i++;
                j--;
            }
        } while (i <= j);
        if (j - lo < hi - i) {
            quicksort(keys, lo, j);
            lo = i;
        } else {
            quicksort(keys, i, hi);
            hi = j;
        }
    }
}

bool outside(float value) { return !(value >= -coordinate_limit && value <= coordinate_limit); }

// Anchor x and y, and the absolute x and y of every end, point or text box
// origin; ellipses and images by their anchor; z never.
bool out_of_range(const ImageItem &item)
{
    if (outside(item.x) || outside(item.y))
        return true;
    switch (item.kind) {
    case ITEM_LINE: {
        const LineShape &l = *static_cast<const LineShape *>(item.shape);
        return outside(item.x + l.x1) || outside(item.y + l.y1) || outside(item.x + l.x2) ||
               outside(item.y + l.y2);
    }
    case ITEM_POLYGON:
    case ITEM_POLYLINE: {
        const PointList &list = *static_cast<const PointList *>(item.shape);
        for (int32_t i = 0; i < list.count; i++)
            if (outside(item.x + list.points[i]->x) || outside(item.y + list.points[i]->y))
                return true;
        return false;
    }
    case ITEM_TEXT: {
        const TextShape &s = *static_cast<const TextShape *>(item.shape);
        return outside(item.x + s.dx) || outside(item.y + s.dy);
    }
    default:
        return false;
    }
}

void fit_shape(ImageItem &item, float sx, float sy)
{
    switch (item.kind) {
    case ITEM_ELLIPSE: {
        EllipseShape &e = *static_cast<EllipseShape *>(item.shape);
        e.dx *= sx;
        e.dy *= sy;
        e.radius *= sx < sy ? sx : sy;
        break;
    }
    case ITEM_LINE: {
        LineShape &l = *static_cast<LineShape *>(item.shape);
        l.x1 *= sx;
        l.y1 *= sy;
        l.x2 *= sx;
        l.y2 *= sy;
        break;
    }
    case ITEM_POLYGON:
    case ITEM_POLYLINE: {
        PointList &list = *static_cast<PointList *>(item.shape);
        for (int32_t i = 0; i < list.count; i++) {
            list.points[i]->x *= sx;
            list.points[i]->y *= sy;
        }
        break;
    }
    case ITEM_TEXT: {
        TextShape &s = *static_cast<TextShape *>(item.shape);
        s.dx *= sx;
        s.dy *= sy;
        s.width *= sx;
        s.height *= sx;  // the height follows sx too
        break;
    }
    default:
        break;
    }
}

}  // namespace

int rotate_project_image(float xy, float yz, const float offsets[3], ImageItem *first)
{
    const turn t = {std::cos(static_cast<double>(xy)), std::sin(static_cast<double>(xy)),
                    std::cos(static_cast<double>(yz)), std::sin(static_cast<double>(yz))};
    const double dz = offsets[2];
    const double distance = std::sqrt(dz * dz);
    for (ImageItem *item = first; item; item = item->next) {
        if (item->flags & ITEM_PROJECT)
            project_anchor(t, offsets, distance, *item);
        if (item->shape && (item->flags & (ITEM_PROJECT | ITEM_ROTATE | ITEM_SCALE)))
            turn_shape(t, distance, *item);
    }
    return 0;
}

int sort_image(ImageItem **head)
{
    if (!*head)
        return 0;
    std::vector<sort_key> keys;
    int r = memory_guard([&] {
        keys.reserve(count_image_items(*head));
        return 0;
    });
    if (r)
        return r;
    for (ImageItem *item = *head; item; item = item->next)
        keys.push_back({item->z, item->order, item});
    quicksort(keys, 0, static_cast<ptrdiff_t>(keys.size()) - 1);
    for (size_t i = 0; i + 1 < keys.size(); i++)
        keys[i].item->next = keys[i + 1].item;
    keys.back().item->next = nullptr;
    *head = keys.front().item;
    return 0;
}

int clip_image(ImageItem **head)
{
    ImageItem **link = head;
    while (*link) {
        ImageItem *item = *link;
        if (out_of_range(*item)) {
            *link = item->next;
            free_image_item(item);
        } else {
            link = &item->next;
        }
    }
    return 0;
}

int place_image_items(ImageItem *first, float x0, float y0, float sx, float sy)
{
    for (ImageItem *item = first; item; item = item->next) {
        item->x = item->x * sx + x0;
        item->y = item->y * sy + y0;
        if (item->shape)
            fit_shape(*item, sx, sy);
    }
    return 0;
}

}  // namespace ril
