// Blob segmentation; see segmentation.h.
#include "image/segmentation.h"

#include <algorithm>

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

}  // namespace ril
