// Drawables, link sets and the free-text and free-polygon tables: the blocks
// the builders fill and the renderers read.
#include <algorithm>
#include <climits>
#include <cstring>

#include "data/frames/data_frame.h"
#include "graphics/structures/graphic_structure.h"
#include "graphics/structures/memory_guard.h"
#include "kernel/namespace/frames.h"
#include "kernel/platform/memory_limit.h"

namespace ril {
namespace {

// A null name is compared as the empty string, so null and "" find the same drawable.
bool named(const drawable &d, const char *name) { return d.name == (name ? name : ""); }

drawable_list::iterator first_named(drawable_list &list, const char *name)
{
    return std::find_if(list.begin(), list.end(),
                        [name](const std::unique_ptr<drawable> &d) { return named(*d, name); });
}

}  // namespace

int find_or_add_drawable(drawable_list &list, const char *name, drawable **out)
{
    *out = nullptr;
    return memory_guard([&] {
        auto place = first_named(list, name);
        if (place != list.end()) {
            *out = place->get();
            return 0;
        }
        auto added = std::make_unique<drawable>();
        added->name = text_or_empty(name);
        // The list holds owning pointers, so the address handed out stays good when the list grows
        // or is sorted; it ends when the drawable is removed.
        list.push_back(std::move(added));
        *out = list.back().get();
        return 0;
    });
}

int find_drawable(const drawable_list &list, const char *name, drawable **out)
{
    *out = nullptr;
    for (const std::unique_ptr<drawable> &d : list) {
        if (named(*d, name)) {
            *out = d.get();
            return 0;
        }
    }
    return ERR_GENERAL;
}

int remove_drawable(drawable_list &list, const char *name)
{
    auto place = first_named(list, name);
    if (place == list.end())
        return ERR_GENERAL;
    // Destroys the drawable too, so pointers to it from the find functions must not be used
    // afterwards.
    list.erase(place);
    return 0;
}

void clear_drawable(drawable &d)
{
    release(d.values);
    release(d.labels);
    // The counts must fall with the values: set_drawable_value never shrinks below them, so a
    // leftover count of 5 rows would bring five rows back on the next write. Name and order stay.
    d.columns = 0;
    d.rows = 0;
}

int set_drawable_value(drawable &d, int row, int column, float value)
{
    if (row < 0 || column < 0)
        return ERR_GENERAL;
    // Refused before row + 1 and column + 1 are formed, which would overflow an int.
    if (row == INT_MAX || column == INT_MAX)
        return ERR_NO_MEMORY;
    // The column is a typed index (ldgrc -inx): the table grows to hold it.
    const double rows_after = std::max(d.rows, row + 1), columns_after = std::max(d.columns, column + 1);
    // The product is taken in double because it can pass the int range: 100000 rows by 100000
    // columns are 1e10 cells.
    if (!request_fits(rows_after * columns_after, sizeof(float)))
        return ERR_NO_MEMORY;
    return memory_guard([&] {
        // Everything is allocated before the table changes, so running out of
        // memory leaves it as it was.
        size_t rows = std::max(static_cast<size_t>(d.rows), static_cast<size_t>(row) + 1);
        size_t columns = std::max(static_cast<size_t>(d.columns), static_cast<size_t>(column) + 1);
        // Holds only the missing rows, already at full width. Writing row 4, column 1 of a table
        // of 2 rows by 3 columns gives 5 rows, still 3 columns, and 3 added rows of zeros.
        std::vector<std::vector<float>> added;
        added.reserve(rows - d.values.size());
        for (size_t r = d.values.size(); r < rows; r++)
            added.emplace_back(columns, 0.0f);
        // With room reserved in the outer list and in each old row, the resizing and appending
        // below need no further memory and cannot fail halfway.
        d.values.reserve(rows);
        for (std::vector<float> &cells : d.values)
            cells.reserve(columns);
        // Old rows are widened with zeros so that every row keeps the same width, columns.
        for (std::vector<float> &cells : d.values)
            cells.resize(columns, 0.0f);
        for (std::vector<float> &cells : added)
            d.values.push_back(std::move(cells));
        d.rows = static_cast<int32_t>(rows);
        d.columns = static_cast<int32_t>(columns);
        d.values[static_cast<size_t>(row)][static_cast<size_t>(column)] = value;
        return 0;
    });
}

int set_drawable_label(drawable &d, int entry, const char *text)
{
    if (entry < 0)
        return ERR_GENERAL;
    return memory_guard([&] {
        // A null text stores "no label", which stays distinct from an empty label. The text is
        // copied before the list grows, so a failed copy changes nothing.
        std::optional<std::string> label;
        if (text)
            label = text;
        // Entries skipped over have no label: setting entry 3 of an empty list makes four entries,
        // with 0 to 2 unset.
        if (d.labels.size() <= static_cast<size_t>(entry))
            d.labels.resize(static_cast<size_t>(entry) + 1);
        d.labels[static_cast<size_t>(entry)] = std::move(label);
        return 0;
    });
}

void set_drawable_order(drawable_list &list, const char *name, int order)
{
    auto place = first_named(list, name);
    if (place != list.end())
        (*place)->order = order;
    // Sorts even when the name was not found. Being stable, it keeps drawables of equal order in
    // their present sequence: a, b, c all at 0 become b, c, a once a is given 1.
    std::stable_sort(list.begin(), list.end(),
                     [](const std::unique_ptr<drawable> &a, const std::unique_ptr<drawable> &b) {
                         return a->order < b->order;
                     });
}

int new_link_set(const char *name, std::optional<link_set> &out)
{
    return memory_guard([&] {
        link_set made;
        made.name = text_or_empty(name);
        // out is replaced only after the name has been copied, so on failure it keeps what it
        // held.
        out = std::move(made);
        return 0;
    });
}

void clear_link_set(link_set &links) { release(links.pairs); }

int add_free_text(graphic_structure &g, float x, float y, float z, int fg, int bg, const char *text)
{
    return memory_guard([&] {
        free_text added;
        added.position = {x, y, z};
        added.fg = fg;
        added.bg = bg;
        added.text = text_or_empty(text);
        // Appended only when complete, so a failed copy of the text leaves no half-filled entry.
        g.free_texts.push_back(std::move(added));
        return 0;
    });
}

void clear_free_texts(graphic_structure &g) { release(g.free_texts); }

int add_free_polygon(root_handle root, graphic_structure &g, const char *name,
                     const char *frame_name, int fg, int bg)
{
    return memory_guard([&] {
        data_frame frame;
        int r = open_data_frame(root, frame_name, 0, frame);
        if (r)
            return r;
        if (frame.count() != 3)
            return ERR_BAD_PARAMETERS;
        // Must come before the casts below, which read the untyped field data as floats.
        for (int f = 0; f < 3; f++)
            if (frame.fields[f]->type != TYPE_FLOAT)
                return ERR_BAD_PARAMETERS;
        int points = frame.fields[0]->count;
        // An empty first field adds nothing and is no error. It is tested before the lengths are
        // compared, so counts of 0, 5 and 5 answer 0 and not ERR_LENGTH_MISMATCH.
        if (points <= 0)
            return 0;
        if (frame.fields[1]->count != points || frame.fields[2]->count != points)
            return ERR_LENGTH_MISMATCH;
        const float *xs = static_cast<const float *>(frame.fields[0]->data);
        const float *ys = static_cast<const float *>(frame.fields[1]->data);
        const float *zs = static_cast<const float *>(frame.fields[2]->data);
        free_polygon added;
        added.name = text_or_empty(name);
        added.points.reserve(static_cast<size_t>(points));
        // The coordinates are copied, so later changes to the frame do not reach the polygon.
        for (int i = 0; i < points; i++)
            added.points.push_back({xs[i], ys[i], zs[i]});
        added.fg = fg;
        added.bg = bg;
        g.free_polygons.push_back(std::move(added));
        return 0;
    });
}

void remove_free_polygons(graphic_structure &g, const char *name)
{
    if (!name || !*name) {
        release(g.free_polygons);
        return;
    }
    // Adding does not look for an existing name, so several polygons can share one; all of them
    // go.
    std::erase_if(g.free_polygons, [name](const free_polygon &p) { return p.name == name; });
    if (g.free_polygons.empty())
        release(g.free_polygons);
}

}  // namespace ril
