// Blob segmentation; see segmentation.h.
#include "image/segmentation.h"

#include <algorithm>

#include "image/label_lists.h"
#include "image/morphology.h"
#include "ril.h"

namespace ril {
namespace {

// Label equivalences as a forest whose roots are the smallest label of each
// component: a joined label points to a smaller one, so one pass in
// increasing order resolves every label. This gives each label the
// representative the link-and-re-point table would give it, without scans
// over the labels on a merge.
struct label_forest {
    std::vector<uint32_t> parent{0};  // label 0: no label

    uint32_t count() const { return static_cast<uint32_t>(parent.size() - 1); }
    uint32_t add()
    {
        const uint32_t label = static_cast<uint32_t>(parent.size());
        parent.push_back(label);
        return label;
    }
    uint32_t root(uint32_t label)
    {
        while (parent[label] != label) {
            parent[label] = parent[parent[label]];  // halve the path
            label = parent[label];
        }
        return label;
    }
    // The larger root joins the smaller; returns the smaller.
    uint32_t join(uint32_t a, uint32_t b)
    {
        const uint32_t ra = root(a), rb = root(b);
        const uint32_t f = std::min(ra, rb), g = std::max(ra, rb);
        parent[g] = f;
        return f;
    }
};

}  // namespace

int segment_binary(const im_image *im, blob_records &out)
{
    out = blob_records{};
    const size_t width = static_cast<size_t>(std::max(im->width, 0));
    const size_t height = static_cast<size_t>(std::max(im->height, 0));
    const size_t capacity = width * height + 1;
    label_forest forest;
    std::vector<uint32_t> labels(width * height, 0);
    std::vector<uint8_t> fg(width);
    for (size_t y = 0; y < height; y++) {
        read_object_row(im, static_cast<int64_t>(y), 0, width, fg.data());
        uint32_t *row = labels.data() + y * width;
        const uint32_t *above = y ? row - width : nullptr;
        for (size_t x = 0; x < width; x++) {
            if (!fg[x])
                continue;
            const uint32_t u = above ? above[x] : 0, l = x ? row[x - 1] : 0;
            if (u == 0 && l == 0) {
                if (size_t{forest.count()} + 1 >= capacity || forest.count() == UINT32_MAX)
                    return ERR_OUT_OF_RANGE;
                row[x] = forest.add();
            } else if (u == 0 || l == 0) {
                row[x] = u ? u : l;
            } else {
                row[x] = u == l ? u : forest.join(u, l);
            }
        }
    }
    // Blob numbers in increasing order of the representatives, which is the
    // raster order of each blob's first pixel.
    const uint32_t count = forest.count();
    std::vector<uint32_t> blob_of(size_t{count} + 1, 0);
    uint32_t blobs = 0;
    for (uint32_t l = 1; l <= count; l++) {
        const uint32_t p = forest.parent[l];
        blob_of[l] = p == l ? blobs++ : blob_of[p];
    }
    // A blob's records follow its box row by row, that is the raster order
    // of its pixels: count them, then place every pixel in one raster pass.
    out.starts.assign(size_t{blobs} + 1, 0);
    for (const uint32_t l : labels)
        if (l)
            out.starts[blob_of[l] + 1]++;
    for (size_t b = 1; b <= blobs; b++)
        out.starts[b] += out.starts[b - 1];
    const size_t records = out.starts.back();
    out.blob.resize(records);
    out.x.resize(records);
    out.y.resize(records);
    std::vector<size_t> next(out.starts.begin(), out.starts.end() - 1);
    for (size_t y = 0; y < height; y++) {
        const uint32_t *row = labels.data() + y * width;
        for (size_t x = 0; x < width; x++) {
            if (!row[x])
                continue;
            const uint32_t b = blob_of[row[x]];
            const size_t m = next[b]++;
            out.blob[m] = static_cast<int32_t>(b);
            out.x[m] = static_cast<int32_t>(x);
            out.y[m] = static_cast<int32_t>(y);
        }
    }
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
