// Blob segmentation; see segmentation.h.
#include "image/segmentation.h"

#include <algorithm>

#include "image/label_lists.h"
#include "ril.h"

namespace ril {
namespace {

// A label's link and the bounding box of the pixels of its blob. A link > 0
// names the representative; a link <= 0 marks one and holds minus the number
// of labels pointing to it.
struct label_entry {
    int64_t link;
    int32_t x_min, x_max, y_min, y_max;
};

struct label_table {
    std::vector<label_entry> entries{label_entry{}};  // label 0: no label
    size_t capacity;                                  // width * height + 1
    uint32_t count = 0;

    uint32_t representative(uint32_t label) const
    {
        const int64_t link = entries[label].link;
        return link > 0 ? static_cast<uint32_t>(link) : label;
    }
    void grow_box(uint32_t label, int32_t x, int32_t y)
    {
        label_entry &e = entries[label];
        e.x_min = std::min(e.x_min, x);
        e.x_max = std::max(e.x_max, x);
        e.y_min = std::min(e.y_min, y);
        e.y_max = std::max(e.y_max, y);
    }
    // g (a representative) joins f (a smaller one); the labels pointing to g
    // lie above it, so the search starts there and stops once all are found.
    void merge(uint32_t f, uint32_t g)
    {
        label_entry &ef = entries[f], &eg = entries[g];
        const int64_t k = eg.link;
        eg.link = f;
        ef.x_min = std::min(ef.x_min, eg.x_min);
        ef.x_max = std::max(ef.x_max, eg.x_max);
        ef.y_min = std::min(ef.y_min, eg.y_min);
        ef.y_max = std::max(ef.y_max, eg.y_max);
        if (k == 0) {
            ef.link -= 1;
            return;
        }
        ef.link += k - 1;
        int64_t left = -k;
        for (uint32_t l = g + 1; l <= count && left > 0; l++) {
            if (entries[l].link == g) {
                entries[l].link = f;
                left--;
            }
        }
    }
};

bool foreground(const im_image *im, int64_t x, int64_t y)
{
    return (im_get_pixel(im, x, y) & 0x80000000u) == 0;
}

}  // namespace

int segment_binary(const im_image *im, blob_records &out)
{
    out = blob_records{};
    const size_t width = static_cast<size_t>(std::max(im->width, 0));
    const size_t height = static_cast<size_t>(std::max(im->height, 0));
    label_table table;
    table.capacity = width * height + 1;
    std::vector<uint32_t> labels(width * height, 0);
    for (size_t y = 0; y < height; y++) {
        uint32_t *row = labels.data() + y * width;
        const uint32_t *above = y ? row - width : nullptr;
        for (size_t x = 0; x < width; x++) {
            const int32_t xi = static_cast<int32_t>(x), yi = static_cast<int32_t>(y);
            if (!foreground(im, xi, yi))
                continue;
            const uint32_t u = above ? above[x] : 0, l = x ? row[x - 1] : 0;
            if (u == 0 && l == 0) {
                if (size_t{table.count} + 1 >= table.capacity || table.count == UINT32_MAX)
                    return ERR_OUT_OF_RANGE;
                table.count++;
                table.entries.push_back(label_entry{0, xi, xi, yi, yi});
                row[x] = table.count;
            } else if (u == 0 || l == 0) {
                const uint32_t given = u ? u : l;
                row[x] = given;
                table.grow_box(table.representative(given), xi, yi);
            } else {
                const uint32_t ra = table.representative(std::min(u, l));
                const uint32_t rb = table.representative(std::max(u, l));
                const uint32_t f = std::min(ra, rb), g = std::max(ra, rb);
                row[x] = f;
                table.grow_box(f, xi, yi);
                if (f != g)
                    table.merge(f, g);
            }
        }
    }
    int32_t blob = 0;
    for (uint32_t e = 1; e <= table.count; e++) {
        if (table.entries[e].link > 0)
            continue;
        const label_entry &box = table.entries[e];
        out.starts.push_back(out.x.size());
        for (int32_t y = box.y_min; y <= box.y_max; y++) {
            const uint32_t *row = labels.data() + static_cast<size_t>(y) * width;
            for (int32_t x = box.x_min; x <= box.x_max; x++) {
                const uint32_t l = row[x];
                if (l != 0 && table.representative(l) == e) {
                    out.blob.push_back(blob);
                    out.x.push_back(x);
                    out.y.push_back(y);
                }
            }
        }
        blob++;
    }
    out.starts.push_back(out.x.size());
    return 0;
}

void flood_segment(const im_image *grey, blob_records &out)
{
    out = blob_records{};
    const size_t width = static_cast<size_t>(std::max(grey->width, 0));
    const size_t height = static_cast<size_t>(std::max(grey->height, 0));
    auto byte_at = [&](size_t x, size_t y) { return grey->rows[y][x]; };
    // Pixels bucketed by grey once, raster order kept within a grey: the
    // same visiting order as 256 passes over the image.
    std::vector<size_t> first(257, 0);
    for (size_t y = 0; y < height; y++)
        for (size_t x = 0; x < width; x++)
            first[size_t{byte_at(x, y)} + 1]++;
    for (size_t v = 1; v <= 256; v++)
        first[v] += first[v - 1];
    std::vector<size_t> order(width * height);
    std::vector<size_t> next(first.begin(), first.end() - 1);
    for (size_t y = 0; y < height; y++)
        for (size_t x = 0; x < width; x++)
            order[next[byte_at(x, y)]++] = y * width + x;

    label_lists state;
    std::vector<label_object *> slot(width, nullptr);
    for (size_t k = 0; k < order.size(); k++) {
        const size_t x = order[k] % width, y = order[k] / width;
        const uint8_t v = byte_at(x, y);
        const bool left = x > 0 && byte_at(x - 1, y) <= v;
        const bool up = y > 0 && byte_at(x, y - 1) <= v;
        const int32_t xi = static_cast<int32_t>(x), yi = static_cast<int32_t>(y), level = 255 - v;
        if (left && up) {
            if (label_list_of(slot[x]) != label_list_of(slot[x - 1]))
                label_lists_merge(state, slot[x], slot[x - 1]);
            label_node_add(state, slot[x], xi, yi, level);
        } else if (left) {
            label_node_add(state, slot[x - 1], xi, yi, level);
            slot[x] = slot[x - 1];
        } else if (up) {
            label_node_add(state, slot[x], xi, yi, level);
        } else {
            slot[x] = label_list_new(state, xi, yi, level);
        }
    }
    out.blob.reserve(order.size());
    out.x.reserve(order.size());
    out.y.reserve(order.size());
    out.z.reserve(order.size());
    int32_t blob = 0;
    for (const label_list *list = state.first_list; list; list = list->next, blob++) {
        out.starts.push_back(out.x.size());
        for (const label_node *n = list->first; n; n = n->next) {
            out.blob.push_back(blob);
            out.x.push_back(n->x);
            out.y.push_back(n->y);
            out.z.push_back(n->level);
        }
    }
    out.starts.push_back(out.x.size());
}

}  // namespace ril
