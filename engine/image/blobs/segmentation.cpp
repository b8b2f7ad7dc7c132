// Blob segmentation; see segmentation.h.
#include "image/blobs/segmentation.h"

#include <algorithm>
#include <array>
#include <bit>
#include <new>
#include <utility>

#include "image/core/list_places.h"
#include "image/morphology/morphology.h"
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

// Unsigned views of record arrays used as working storage.
uint32_t *as_unsigned(record_array &a)
{
    return reinterpret_cast<uint32_t *>(a.data());
}

// The flood's visiting order: every pixel once, grey 0 first, raster order
// within a grey. The top bit of x and of y tells whether the left and the
// upper neighbour are flooded before the pixel (lie inside the image with a
// grey at most its own), so the flood itself never reads the image.
constexpr uint32_t flood_coordinate = 0x7fffffffu;

void bucket_by_grey(const im_image *grey, size_t width, size_t height, uint32_t *xs, uint32_t *ys)
{
    std::array<size_t, 256> next{};
    for (size_t y = 0; y < height; y++)
        for (size_t x = 0; x < width; x++)
            next[grey->rows[y][x]]++;
    size_t sum = 0;
    for (size_t &n : next)
        sum += std::exchange(n, sum);
    for (size_t y = 0; y < height; y++) {
        const uint8_t *row = grey->rows[y];
        const uint8_t *above = y > 0 ? grey->rows[y - 1] : nullptr;
        for (size_t x = 0; x < width; x++) {
            const uint8_t v = row[x];
            const uint32_t left = x > 0 && row[x - 1] <= v;
            const uint32_t up = above && above[x] <= v;
            const size_t k = next[v]++;
            xs[k] = static_cast<uint32_t>(x) | left << 31;
            ys[k] = static_cast<uint32_t>(y) | up << 31;
        }
    }
}

// Turns the pixels' lists and places into records: the live lists in the
// order they were made, numbered as blobs, each list's records where the
// sums of places put them.
void place_records(const im_image *grey, place_lists &lists, blob_records &out)
{
    lists.place(out.starts);

    const size_t pixels = out.x.size();
    uint32_t *const at = as_unsigned(out.blob);
    const uint32_t *const list = as_unsigned(out.z);
    for (size_t k = 0; k < pixels; k++)
        at[k] += lists.entry[list[k]].count;
    // With the places known, the arrays are freed one by one: z takes the
    // placed x, then x the placed y; the grey is read back from the image.
    uint32_t *const xs = as_unsigned(out.x), *const ys = as_unsigned(out.y), *const zs = as_unsigned(out.z);
    for (size_t k = 0; k < pixels; k++)
        zs[at[k]] = xs[k] & flood_coordinate;
    for (size_t k = 0; k < pixels; k++)
        xs[at[k]] = ys[k] & flood_coordinate;
    out.x.swap(out.z);
    out.y.swap(out.z);
    const int32_t *const px = out.x.data(), *const py = out.y.data();
    int32_t *const pz = out.z.data();
    for (size_t k = 0; k < pixels; k++)
        pz[k] = 255 - grey->rows[py[k]][px[k]];
    for (size_t b = 0; b + 1 < out.starts.size(); b++)
        std::fill(out.blob.begin() + static_cast<ptrdiff_t>(out.starts[b]),
                  out.blob.begin() + static_cast<ptrdiff_t>(out.starts[b + 1]), static_cast<int32_t>(b));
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
    const size_t pixels = width * height;
    // Lists and places are numbered in 32 bits; an image of 2^32 pixels
    // would need some 64 GB of records and cannot be served anyway.
    if (pixels >= UINT32_MAX)
        throw std::bad_alloc();
    // The record arrays serve as the run's working storage, so a run
    // touches little fresh memory: x and y first hold the visiting order,
    // z and blob each pixel's list and place in it.
    out.x.resize(pixels);
    out.y.resize(pixels);
    out.z.resize(pixels);
    out.blob.resize(pixels);
    const uint32_t *const order_x = as_unsigned(out.x), *const order_y = as_unsigned(out.y);
    uint32_t *const node_list = as_unsigned(out.z), *const node_place = as_unsigned(out.blob);
    bucket_by_grey(grey, width, height, as_unsigned(out.x), as_unsigned(out.y));

    place_lists lists(pixels);
    // slot[x]: a list of the set that the object last given to column x
    // belongs to; any list of that set serves, so the set's live list is
    // kept there.
    std::vector<uint32_t> slot(width, 0);
    for (size_t k = 0; k < pixels; k++) {
        const uint32_t x = order_x[k] & flood_coordinate;
        const bool left = order_x[k] >> 31, up = order_y[k] >> 31;
        uint32_t list;
        if (left && up) {
            list = lists.live(slot[x]);
            const uint32_t other = lists.live(slot[x - 1]);
            if (other != list)
                lists.append(list, other);
            slot[x - 1] = list;
        } else if (left) {
            list = lists.live(slot[x - 1]);
            slot[x - 1] = list;
        } else if (up) {
            list = lists.live(slot[x]);
        } else {
            list = lists.add();
        }
        slot[x] = list;
        node_list[k] = list;
        node_place[k] = lists.entry[list].count++;
    }
    place_records(grey, lists, out);
}

}  // namespace ril
