/*
 * Turns a linked list of image items into text that tests can compare, and checks the list's order
 * and coordinates. An item's line joins its common fields with a part chosen by its kind, and
 * numbers go through one formatter so that equal values read alike. The whole-list dump sorts
 * lines only inside runs of equal z and order, so the order between runs still counts. The order
 * check reuses the item line in its failure messages. The functions share no state and leave the
 * items unchanged.
 */
#include "image_dump.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "kernel/numbers/numbers.h"

namespace ril {
namespace {

std::string number(double value)
{
    // The longest finite double needs 309 digits before the point; with sign, point, four decimals
    // and the closing zero that makes 316 characters, so 400 is enough.
    char text[400];
    // A negative result means that the value could not be formatted. It becomes "?" so that the
    // dump stays readable and the comparison fails visibly.
    if (format_fixed(text, sizeof text, value, 4) < 0)
        return "?";
    std::string s = text;
    // A tiny negative value such as -0.00001 would print as "-0.0000". Dropping the sign keeps
    // rounding noise around zero from changing a golden line.
    return s == "-0.0000" ? "0.0000" : s;
}

std::string triple(float x, float y, float z) { return number(x) + " " + number(y) + " " + number(z); }

const char *kind_name(int32_t kind)
{
    switch (kind) {
    case ITEM_ELLIPSE: return "ellipse";
    case ITEM_LINE: return "line";
    case ITEM_POLYGON: return "polygon";
    case ITEM_TEXT: return "text";
    case ITEM_POLYLINE: return "polyline";
    case ITEM_IMAGE: return "image";
    default: return "none";
    }
}

// A null text reads as an empty one. A line feed is written as backslash and n, because an item
// must stay on one line for the sorting and the line-by-line comparison; other characters, quotes
// included, pass unchanged.
std::string quoted(const char *text)
{
    std::string q = "\"";
    for (const char *c = text; c && *c; c++)
        q += *c == '\n' ? std::string("\\n") : std::string(1, *c);
    return q + "\"";
}

// The kind alone decides which struct the untyped shape pointer is read as, so kind and shape have
// to be set together.
std::string shape_text(const ImageItem &item)
{
    // An item without a shape gives an empty part, so its line ends right after the separator and
    // its space.
    if (!item.shape)
        return "";
    switch (item.kind) {
    case ITEM_ELLIPSE: {
        const EllipseShape &e = *static_cast<const EllipseShape *>(item.shape);
        return "centre " + triple(e.dx, e.dy, e.dz) + " radius " + number(e.radius);
    }
    case ITEM_LINE: {
        const LineShape &l = *static_cast<const LineShape *>(item.shape);
        return "from " + triple(l.x1, l.y1, l.z1) + " to " + triple(l.x2, l.y2, l.z2) + " pen " +
               std::to_string(l.pen_width);
    }
    case ITEM_POLYGON:
    case ITEM_POLYLINE: {
        const PointList &list = *static_cast<const PointList *>(item.shape);
        std::string text = "points " + std::to_string(list.count);
        for (int32_t i = 0; i < list.count; i++)
            text += " (" + triple(list.points[i]->x, list.points[i]->y, list.points[i]->z) + ")";
        return text;
    }
    case ITEM_TEXT: {
        const TextShape &t = *static_cast<const TextShape *>(item.shape);
        return "box " + triple(t.dx, t.dy, t.dz) + " size " + number(t.width) + " " + number(t.height) +
               " noclip " + std::to_string(t.no_clip) + " " + quoted(t.text);
    }
    case ITEM_IMAGE: {
        const ImageShape &m = *static_cast<const ImageShape *>(item.shape);
        return "image " + std::to_string(m.image->width) + "x" + std::to_string(m.image->height) + " part " +
               std::to_string(m.x0) + " " + std::to_string(m.y0) + " " + std::to_string(m.width) + " " +
               std::to_string(m.height);
    }
    default:
        return "";
    }
}

// Written as a negated range test so that NaN, for which both comparisons are false, counts as
// outside. The limits themselves are inside.
bool outside(double v) { return !(v >= -50000 && v <= 50000); }

}  // namespace

std::string dump_item(const ImageItem &item)
{
    return std::string(kind_name(item.kind)) + " id " + std::to_string(item.object_id) + " order " +
           number(item.order) + " flags " + std::to_string(item.flags) + " fg " + std::to_string(item.fg) + " bg " +
           std::to_string(item.bg) + " mode " + std::to_string(item.colour_mode) + " at " +
           triple(item.x, item.y, item.z) + " | " + shape_text(item);
}

// Collects lines while z and order stay the same and writes them sorted when either changes. With
// orders 30, 30, 0 at one z, the first two lines may swap and the third stays last. An empty list
// gives an empty text.
std::string dump_image(const ImageItem *first)
{
    std::string text;
    std::vector<std::string> run;
    const ImageItem *run_head = nullptr;
    auto flush = [&] {
        std::sort(run.begin(), run.end());
        for (const std::string &line : run)
            text += line + "\n";
        run.clear();
    };
    for (const ImageItem *item = first; item; item = item->next) {
        // Compares the stored values, not their printed form: two orders that differ in the sixth
        // decimal look the same in the dump but still split the run.
        if (run_head && !(item->z == run_head->z && item->order == run_head->order))
            flush();
        // The run is empty at the first item and just after a flush, which are the two moments
        // when a new item becomes the one to compare with.
        if (run.empty())
            run_head = item;
        run.push_back(dump_item(*item));
    }
    // The last run has no following item to end it, so it is written here.
    flush();
    return text;
}

std::string kind_counts(const ImageItem *first)
{
    // The map sorts by the number of the kind, so the text does not depend on the order of the
    // list. Kinds without a name are counted apart by number, though each is shown as "none".
    std::map<int32_t, int> counts;
    for (const ImageItem *item = first; item; item = item->next)
        counts[item->kind]++;
    std::string text;
    for (const auto &[kind, count] : counts)
        text += (text.empty() ? "" : " ") + std::string(kind_name(kind)) + " " + std::to_string(count);
    return text;
}

::testing::AssertionResult drawing_order_and_range(const ImageItem *first)
{
    int index = 0;
    for (const ImageItem *item = first; item; item = item->next, index++) {
        const ImageItem *next = item->next;
        // Checking neighbours is enough, because the order carries along the list. Equal pairs
        // pass; at one z, order 30 followed by order 120 fails, while z 100 before z 0 passes
        // whatever the orders are.
        if (next && (next->z > item->z || (next->z == item->z && next->order > item->order)))
            return ::testing::AssertionFailure() << "item " << index + 1 << " should come before item " << index
                                                 << ": " << dump_item(*next);
        // The anchor is tested for each kind; for ellipses and images it is the sole point tested.
        std::vector<double> tested = {item->x, item->y};
        if (item->kind == ITEM_LINE) {
            const LineShape &l = *static_cast<const LineShape *>(item->shape);
            // Shape coordinates are offsets from the anchor, so the sums are tested: an anchor at
            // 49999 with a line end at 2 is out of range though each number alone is not.
            tested.insert(tested.end(), {item->x + l.x1, item->y + l.y1, item->x + l.x2, item->y + l.y2});
        } else if (item->kind == ITEM_POLYGON || item->kind == ITEM_POLYLINE) {
            const PointList &list = *static_cast<const PointList *>(item->shape);
            for (int32_t i = 0; i < list.count; i++)
                tested.insert(tested.end(), {item->x + list.points[i]->x, item->y + list.points[i]->y});
        } else if (item->kind == ITEM_TEXT) {
            const TextShape &t = *static_cast<const TextShape *>(item->shape);
            tested.insert(tested.end(), {item->x + t.dx, item->y + t.dy});
        }
        for (double v : tested)
            if (outside(v))
                return ::testing::AssertionFailure() << "item " << index << " out of range: " << dump_item(*item);
    }
    return ::testing::AssertionSuccess();
}

// The vector borrows the items, so its pointers hold only as long as the list is neither freed nor
// given new shapes in place of those read through them.
std::vector<const ImageItem *> items_of(const ImageItem *first)
{
    std::vector<const ImageItem *> items;
    for (; first; first = first->next)
        items.push_back(first);
    return items;
}

}  // namespace ril
