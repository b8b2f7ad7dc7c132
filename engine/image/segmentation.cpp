// Blob segmentation; see segmentation.h.
#include "image/segmentation.h"

#include <algorithm>
#include <bit>

#include "image/label_lists.h"
#include "image/morphology.h"
#include "ril.h"

namespace ril {
namespace {

// Label equivalences as a forest whose roots are the smallest label of each
// component: a joined label points to a smaller one, so one pass in
// increasing order resolves every label. This gives each label the
// representative the link-and-re-point table would give it, without scans
// over the labels on a merge. The table is sized for the most labels an
// image can have and never zero-filled: pages no label reaches stay
// untouched.
struct label_forest {
    std::vector<uint32_t, record_allocator<uint32_t>> parent;
    uint32_t count = 0;  // labels 1..count; 0 is no label

    explicit label_forest(size_t capacity) { parent.resize(capacity); }

    uint32_t add()
    {
        const uint32_t label = ++count;
        parent[label] = label;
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
    // Turns every label's entry into its blob number, blobs numbered by
    // increasing representative (the raster order of each blob's first
    // pixel); a label's parent is smaller, so it is already numbered.
    uint32_t number_blobs()
    {
        uint32_t blobs = 0;
        for (uint32_t l = 1; l <= count; l++) {
            const uint32_t p = parent[l];
            parent[l] = p == l ? blobs++ : parent[p];
        }
        return blobs;
    }
};

// Empties the records but keeps their memory for the next run.
void clear_records(blob_records &out)
{
    out.blob.clear();
    out.x.clear();
    out.y.clear();
    out.z.clear();
    out.starts.clear();
}

}  // namespace

int segment_binary(const im_image *im, blob_records &out)
{
    clear_records(out);
    const size_t width = static_cast<size_t>(std::max(im->width, 0));
    const size_t height = static_cast<size_t>(std::max(im->height, 0));
    const size_t capacity = width * height + 1;
    label_forest forest(capacity);
    // Only two rows of labels are kept. The label of every object pixel is
    // listed in raster order in the blob field, which is the one array of
    // that size the run needs anyway; the field gets its final contents last.
    record_array &pixel_blob = out.blob;
    pixel_blob.resize(width * height);
    int32_t *const labels = pixel_blob.data();
    size_t objects = 0;
    std::vector<uint32_t> above(width, 0), here(width);
    std::vector<uint8_t> fg(width);
    for (size_t y = 0; y < height; y++) {
        read_object_row(im, static_cast<int64_t>(y), 0, width, fg.data());
        uint32_t left = 0;
        // Noise makes every test on a pixel a coin toss: the common cases
        // (background, one neighbour, two equal ones) take no branch; u | left
        // is the label whenever at most one neighbour is labelled or both
        // carry the same label.
        for (size_t x = 0; x < width; x++) {
            const uint32_t object = fg[x];
            const uint32_t u = above[x];
            uint32_t label = u | left;
            const uint32_t fresh = label == 0, two = (u != 0) & (left != 0) & (u != left);
            if (object & (fresh | two)) {
                if (fresh) {
                    if (size_t{forest.count} + 1 >= capacity || forest.count == UINT32_MAX)
                        return ERR_OUT_OF_RANGE;
                    label = forest.add();
                } else {
                    label = forest.join(u, left);
                }
            }
            label &= 0u - object;
            here[x] = left = label;
            labels[objects] = static_cast<int32_t>(label);  // kept only for an object
            objects += object;
        }
        above.swap(here);
    }
    pixel_blob.resize(objects);
    const uint32_t blobs = forest.number_blobs();
    // A blob's records follow its box row by row, that is the raster order
    // of its pixels: count them, then place every pixel in one raster pass.
    // Blob b is counted at starts[b + 2], so after the sums starts[b + 1] is
    // where b begins; placing moves it on to where b ends, which is where
    // b + 1 begins, and the surplus last entry goes.
    std::vector<size_t> &starts = out.starts;
    starts.assign(size_t{blobs} + 2, 0);
    for (size_t k = 0; k < objects; k++) {
        const uint32_t b = forest.parent[static_cast<uint32_t>(labels[k])];
        labels[k] = static_cast<int32_t>(b);
        starts[size_t{b} + 2]++;
    }
    for (size_t b = 2; b < starts.size(); b++)
        starts[b] += starts[b - 1];
    out.x.resize(objects);
    out.y.resize(objects);
    int32_t *const xs = out.x.data(), *const ys = out.y.data();
    size_t k = 0;
    for (size_t y = 0; y < height; y++) {
        read_object_row(im, static_cast<int64_t>(y), 0, width, fg.data());
        // Object pixels taken 64 at a time as a bit mask, visited set bit by
        // set bit.
        for (size_t x0 = 0; x0 < width; x0 += 64) {
            const size_t n = std::min<size_t>(64, width - x0);
            uint64_t mask = 0;
            for (size_t i = 0; i < n; i++)
                mask |= uint64_t{fg[x0 + i]} << i;
            for (; mask; mask &= mask - 1) {
                const size_t x = x0 + static_cast<size_t>(std::countr_zero(mask));
                const size_t m = starts[static_cast<size_t>(labels[k++]) + 1]++;
                xs[m] = static_cast<int32_t>(x);
                ys[m] = static_cast<int32_t>(y);
            }
        }
    }
    starts.pop_back();
    for (uint32_t b = 0; b < blobs; b++)
        std::fill(out.blob.begin() + static_cast<ptrdiff_t>(out.starts[b]),
                  out.blob.begin() + static_cast<ptrdiff_t>(out.starts[b + 1]), static_cast<int32_t>(b));
    return 0;
}

void flood_segment(const im_image *grey, blob_records &out)
{
    clear_records(out);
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
