// Threshold segmentation, the automatic threshold, the window extremum test
// and minima segmentation.
#include "image/analysis/region_labels.h"

#include <algorithm>
#include <array>
#include <deque>

namespace ril {
namespace {

// Labels must fit 32 bits and a pixel index too.
constexpr uint64_t max_pixels = 0xFFFFFFFEu;

uint64_t pixel_count(int64_t width, int64_t height)
{
    return width > 0 && height > 0 ? static_cast<uint64_t>(width) * static_cast<uint64_t>(height) : 0;
}

// Empties the tables for a new run, keeping their memory. The label image
// is zeroed only when asked: the raster pass writes every pixel anyway.
void clear_labels(region_labels &out, int32_t width, int32_t height, bool zero_image)
{
    out.width = width;
    out.height = height;
    if (zero_image)
        out.labels.assign(pixel_count(width, height), 0);
    else
        out.labels.resize(pixel_count(width, height));
    out.table.assign(1, 0);
    out.sizes.assign(1, 0);
    out.boxes.assign(1, region_box{0, 0, 0, 0});
    out.members.assign(1, 0);
    out.count = 0;
}

void extend_box(region_box &box, int32_t x, int32_t y)
{
    box.x_min = std::min(box.x_min, x);
    box.x_max = std::max(box.x_max, x);
    box.y_min = std::min(box.y_min, y);
    box.y_max = std::max(box.y_max, y);
}

// Root b joins root a (a < b): b and every label merged into b now point at a.
template <region_bookkeeping Kind>
void merge_roots(region_labels &out, uint32_t a, uint32_t b)
{
    const int32_t old = out.table[b];
    out.table[b] = static_cast<int32_t>(a);
    if constexpr (Kind == region_bookkeeping::sizes) {
        out.sizes[a] += out.sizes[b];
    } else {
        const region_box &from = out.boxes[b];
        region_box &into = out.boxes[a];
        into.x_min = std::min(into.x_min, from.x_min);
        into.x_max = std::max(into.x_max, from.x_max);
        into.y_min = std::min(into.y_min, from.y_min);
        into.y_max = std::max(into.y_max, from.y_max);
    }
    out.table[a] += old - 1;
    uint32_t tail = b;
    for (uint32_t m = out.members[b]; m; m = out.members[m]) {
        out.table[m] = static_cast<int32_t>(a);
        tail = m;
    }
    out.members[tail] = out.members[a];
    out.members[a] = b;
}

template <region_bookkeeping Kind>
uint32_t open_label(region_labels &out, int32_t x, int32_t y)
{
    out.count++;
    out.table.push_back(0);
    out.members.push_back(0);
    if constexpr (Kind == region_bookkeeping::sizes)
        out.sizes.push_back(1);
    else
        out.boxes.push_back(region_box{x, x, y, y});
    return out.count;
}

// A foreground pixel with no labelled neighbour opens a label; one with two
// different labels joins their roots, the smaller kept.
template <region_bookkeeping Kind>
uint32_t open_or_join(region_labels &out, uint32_t up, uint32_t left, int32_t x, int32_t y)
{
    if (up == 0 && left == 0)
        return open_label<Kind>(out, x, y);
    uint32_t a = out.root_of(std::min(up, left));
    uint32_t b = out.root_of(std::max(up, left));
    if (a > b)
        std::swap(a, b);
    uint32_t label;
    if constexpr (Kind == region_bookkeeping::sizes) {
        label = left;
        out.sizes[out.root_of(left)]++;
    } else {
        label = a;
        extend_box(out.boxes[a], x, y);
    }
    if (a != b)
        merge_roots<Kind>(out, a, b);
    return label;
}

// Selections by a mask of all ones (the first value) or zeros (the second).
// Written as bit operations, they stay free of branches, which the compiler
// would otherwise bring back for tests that are coin tosses on noise.
uint32_t pick(uint32_t mask, uint32_t a, uint32_t b)
{
    return (a & mask) | (b & ~mask);
}

int32_t pick_int(uint32_t mask, int32_t a, int32_t b)
{
    return static_cast<int32_t>(pick(mask, static_cast<uint32_t>(a), static_cast<uint32_t>(b)));
}

// root_of without a branch: a positive entry is the root.
uint32_t root_by_mask(const std::vector<int32_t> &table, uint32_t label)
{
    const int32_t entry = table[label];
    const uint32_t merged = static_cast<uint32_t>((0 - entry) >> 31);  // all ones when entry > 0
    return pick(merged, static_cast<uint32_t>(entry), label);
}

// The foreground of one row of the rectangle as 0/1 bytes.
void mark_objects(const image_record &image, int32_t x0, int32_t y, int32_t threshold, std::vector<uint8_t> &objects)
{
    const unsigned char *grey = image.rows[y] + x0;
    for (size_t x = 0; x < objects.size(); x++)
        objects[x] = grey[x] <= threshold;
}

// On noise every test on a pixel is a coin toss, so the common cases take
// no branch: a background pixel, a foreground one with one labelled
// neighbour, or with two neighbours of the same label. Only opening a label
// and meeting two labels branch off.
template <region_bookkeeping Kind>
void label_pass(const image_record &image, int32_t x0, int32_t y0, int32_t threshold, region_labels &out)
{
    const int32_t width = out.width;
    const size_t stride = static_cast<size_t>(width);
    const std::vector<uint32_t> none(stride, 0);  // above the first row
    std::vector<uint8_t> objects(stride);
    for (int32_t y = 0; y < out.height; y++) {
        mark_objects(image, x0, y0 + y, threshold, objects);
        uint32_t *row = out.labels.data() + static_cast<size_t>(y) * stride;
        const uint32_t *above = y > 0 ? row - stride : none.data();
        uint32_t left = 0;
        for (int32_t x = 0; x < width; x++) {
            // Read back from memory, object is one combined test below
            // rather than two branches the compiler would split it into.
            const uint32_t object = objects[static_cast<size_t>(x)];
            const uint32_t up = above[x];
            uint32_t label = up | left;
            const uint32_t fresh = label == 0;
            const uint32_t two = (up != 0) & (left != 0) & (up != left);
            if (object & (fresh | two)) {
                label = open_or_join<Kind>(out, up, left, x, y);
            } else {
                const uint32_t mask = 0u - object;
                // A background pixel adds nothing to the unused entry 0,
                // which stays in cache, rather than to its neighbour's.
                const uint32_t root = root_by_mask(out.table, label);
                const uint32_t counted = root & mask;
                if constexpr (Kind == region_bookkeeping::sizes) {
                    out.sizes[counted] += object;
                } else {
                    // Both neighbours with one label: the pixel takes their root.
                    const uint32_t both = 0u - ((up != 0) & (left != 0));
                    label = pick(both, root, label);
                    // Rows come in order, so the pixel's row is the box's
                    // last and never above its first.
                    region_box &box = out.boxes[counted];
                    box.x_min = std::min(box.x_min, pick_int(mask, x, INT32_MAX));
                    box.x_max = std::max(box.x_max, pick_int(mask, x, INT32_MIN));
                    box.y_max = pick_int(mask, y, box.y_max);
                }
                label &= mask;
            }
            row[x] = label;
            left = label;
        }
    }
}

}  // namespace

int label_rectangle(const image_record &image, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t threshold,
                    region_bookkeeping kind, region_labels &out)
{
    const int32_t width = x1 >= x0 ? x1 - x0 + 1 : 0;
    const int32_t height = y1 >= y0 ? y1 - y0 + 1 : 0;
    if (pixel_count(width, height) > max_pixels)
        return ERR_NO_MEMORY;
    clear_labels(out, width, height, false);
    if (kind == region_bookkeeping::sizes)
        label_pass<region_bookkeeping::sizes>(image, x0, y0, threshold, out);
    else
        label_pass<region_bookkeeping::boxes>(image, x0, y0, threshold, out);
    return 0;
}

int label_regions(const image_record &image, int32_t threshold, region_bookkeeping kind, region_labels &out)
{
    return label_rectangle(image, 0, 0, image.width - 1, image.height - 1, threshold, kind, out);
}

int32_t count_threshold(const image_record &image, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                        uint32_t minimum_size, int32_t lo, int32_t hi)
{
    if (lo > hi)
        return -1;
    region_labels work;
    int32_t best_level = lo;
    int64_t best_count = -1;
    for (int32_t t = lo; t <= hi; t++) {
        if (label_rectangle(image, x0, y0, x1, y1, t, region_bookkeeping::sizes, work) != 0)
            return ERR_NO_MEMORY;
        int64_t regions = 0;
        for (uint32_t label = 1; label <= work.count; label++)
            if (work.is_root(label) && work.sizes[label] >= minimum_size)
                regions++;
        if (regions > best_count) {
            best_count = regions;
            best_level = t;
        }
    }
    return best_level;
}

// ---- The window extremum test ------------------------------------------------

namespace {

// Values as the minima test sees them: maxima become minima of 255 - v.
uint8_t oriented(unsigned char grey, int mode)
{
    return mode == 1 ? static_cast<uint8_t>(255 - grey) : grey;
}

// A repeat count plus `weight` when `hit`, capped at 2; in byte arithmetic
// without a branch, so the loops around it run on vectors.
inline uint8_t count_repeat(uint8_t repeats, bool hit, uint8_t weight)
{
    const uint8_t sum = static_cast<uint8_t>(repeats + static_cast<uint8_t>(hit) * weight);
    return std::min<uint8_t>(sum, 2);
}

// The least value over each window of one line (the values within `radius`
// of each place, clipped at the line's ends) and how often it occurs there,
// counting `weight` per occurrence and capped at 2. Offset by offset over the
// whole line, so the loops carry no branch on the data.
void line_window_extremes(const uint8_t *values, const uint8_t *weights, int32_t length, int32_t radius,
                          uint8_t *best, uint8_t *repeats)
{
    for (int32_t x = 0; x < length; x++) {
        best[x] = 255;
        repeats[x] = 0;
    }
    for (int32_t d = -radius; d <= radius; d++) {
        const int32_t from = std::max(0, -d), to = std::min(length, length - d);
        for (int32_t x = from; x < to; x++)
            best[x] = std::min(best[x], values[x + d]);
    }
    for (int32_t d = -radius; d <= radius; d++) {
        const int32_t from = std::max(0, -d), to = std::min(length, length - d);
        for (int32_t x = from; x < to; x++) {
            repeats[x] = count_repeat(repeats[x], values[x + d] == best[x], weights[x + d]);
        }
    }
}

// The window extremes found separably: each row's windows along the row,
// kept for the 2 * radius + 1 rows a window spans (a ring of rows), then
// combined down each column.
struct row_windows {
    int32_t width, height, radius, mode;
    size_t ring;                  // rows kept
    std::vector<uint8_t> value;   // per kept row: the least value of each row window
    std::vector<uint8_t> repeats; // and how often it occurs there (1, or 2 for more)

    row_windows(int32_t w, int32_t h, int32_t r, int m)
        : width(w), height(h), radius(r), mode(m),
          ring(static_cast<size_t>(std::min<int64_t>(2 * static_cast<int64_t>(r) + 1, h))),
          value(ring * static_cast<size_t>(w)), repeats(ring * static_cast<size_t>(w))
    {
    }
    size_t row_start(int32_t y) const { return static_cast<size_t>(y) % ring * static_cast<size_t>(width); }
    uint8_t *value_row(int32_t y) { return value.data() + row_start(y); }
    uint8_t *repeats_row(int32_t y) { return repeats.data() + row_start(y); }

    void compute_row(const image_record &image, int32_t y, uint8_t *line, const uint8_t *ones)
    {
        const unsigned char *grey = image.rows[y];
        const int32_t w = width;
        const int m = mode;
        for (int32_t x = 0; x < w; x++)
            line[x] = oriented(grey[x], m);
        line_window_extremes(line, ones, w, radius, value_row(y), repeats_row(y));
    }
};

}  // namespace

// A pixel lies at or below every other window value exactly when it equals
// the window's least value counting itself; strictly below them when that
// value also occurs only once.
void mark_extrema(const image_record &image, int32_t radius, bool strict, int mode, std::vector<uint8_t> &marks)
{
    const int32_t w = std::max(image.width, 0), h = std::max(image.height, 0);
    radius = std::clamp(radius, 0, std::max(w, h));
    marks.assign(pixel_count(w, h), 0);
    if (w == 0 || h == 0)
        return;
    row_windows rows(w, h, radius, mode);
    const size_t width = static_cast<size_t>(w);
    // Raw pointers: a byte store could alias a vector's own pointer and stop
    // the compiler from keeping it in a register.
    std::vector<uint8_t> line_store(width), ones_store(width, 1), best_store(width), repeats_store(width);
    uint8_t *line = line_store.data(), *best = best_store.data(), *repeats = repeats_store.data();
    const uint8_t *ones = ones_store.data();
    const uint8_t extremum_mark = mode == 1 ? 255 : 0;
    int32_t computed = 0;  // rows below this have their row windows
    for (int32_t y = 0; y < h; y++) {
        const int32_t from = std::max(0, y - radius), to = std::min(h - 1, y + radius);
        for (; computed <= to; computed++)
            rows.compute_row(image, computed, line, ones);
        // Down the column: the least of the row windows' values, the repeats
        // of every row window that holds it added up.
        std::fill(best, best + width, static_cast<uint8_t>(255));
        std::fill(repeats, repeats + width, static_cast<uint8_t>(0));
        for (int32_t k = from; k <= to; k++) {
            const uint8_t *value = rows.value_row(k);
            for (size_t x = 0; x < width; x++)
                best[x] = std::min(best[x], value[x]);
        }
        for (int32_t k = from; k <= to; k++) {
            const uint8_t *value = rows.value_row(k);
            const uint8_t *weight = rows.repeats_row(k);
            for (size_t x = 0; x < width; x++) {
                repeats[x] = count_repeat(repeats[x], value[x] == best[x], weight[x]);
            }
        }
        const unsigned char *grey = image.rows[y];
        uint8_t *mark = marks.data() + static_cast<size_t>(y) * width;
        for (size_t x = 0; x < width; x++) {
            const bool extremum = oriented(grey[x], mode) == best[x] && (!strict || repeats[x] == 1);
            mark[x] = extremum ? extremum_mark : grey[x];
        }
    }
}

void thin_seeds(std::vector<uint8_t> &marks, const image_record &image, uint8_t value)
{
    const int32_t w = image.width, h = image.height;
    for (int32_t y = 0; y < h; y++) {
        for (int32_t x = 0; x < w; x++) {
            bool beside_value = false;
            for (int32_t dy = -1; dy <= 1 && !beside_value; dy++) {
                for (int32_t dx = -1; dx <= 1; dx++) {
                    const int32_t nx = x + dx, ny = y + dy;
                    if ((dx == 0 && dy == 0) || nx < 0 || ny < 0 || nx >= w || ny >= h)
                        continue;
                    if (marks[static_cast<size_t>(ny) * static_cast<size_t>(w) + static_cast<size_t>(nx)] == value) {
                        beside_value = true;
                        break;
                    }
                }
            }
            if (beside_value)
                marks[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] = image.rows[y][x];
        }
    }
}

int32_t median_level(const image_record &image)
{
    std::array<uint64_t, 256> histogram{};
    for (int32_t y = 0; y < image.height; y++)
        for (int32_t x = 0; x < image.width; x++)
            histogram[image.rows[y][x]]++;
    const uint64_t half = pixel_count(image.width, image.height) / 2;
    uint64_t cumulative = 0;
    for (int32_t g = 0; g < 256; g++) {
        cumulative += histogram[static_cast<size_t>(g)];
        if (cumulative >= half)
            return g;
    }
    return 255;
}

// ---- Minima segmentation --------------------------------------------------------

namespace {

struct seed {
    int32_t x, y;
    uint8_t grey;
};

// The seeds (pixels marked 0) in raster order, then ordered by grey value,
// lowest first (a counting sort: equal values keep their raster order).
std::vector<seed> sorted_seeds(const image_record &image, const std::vector<uint8_t> &marks)
{
    std::array<size_t, 257> start{};
    const int32_t w = image.width, h = image.height;
    size_t total = 0;
    for (int32_t y = 0; y < h; y++)
        for (int32_t x = 0; x < w; x++)
            if (marks[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] == 0) {
                start[static_cast<size_t>(image.rows[y][x]) + 1]++;
                total++;
            }
    for (size_t g = 1; g < start.size(); g++)
        start[g] += start[g - 1];
    std::vector<seed> seeds(total);
    for (int32_t y = 0; y < h; y++)
        for (int32_t x = 0; x < w; x++)
            if (marks[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] == 0) {
                const uint8_t grey = image.rows[y][x];
                seeds[start[grey]++] = seed{x, y, grey};
            }
    return seeds;
}

struct flood_state {
    const image_record &image;
    region_labels &out;
    std::vector<uint8_t> &marks;
    int32_t median;
    std::deque<uint32_t> queue;  // pixel indexes taken but not yet spread from
};

// Takes pixel (x, y) into region k when it may be flooded with lower bound lo.
bool take_pixel(flood_state &s, int32_t x, int32_t y, int32_t lo, uint32_t k)
{
    const size_t at = static_cast<size_t>(y) * static_cast<size_t>(s.out.width) + static_cast<size_t>(x);
    const int32_t v = s.image.rows[y][x];
    if (s.out.labels[at] != 0 || v < lo || v >= 255 || v > s.median)
        return false;
    s.out.labels[at] = k;
    s.marks[at] = static_cast<uint8_t>(v);
    extend_box(s.out.boxes[k], x, y);
    s.queue.push_back(static_cast<uint32_t>(at));
    return true;
}

// Floods from a seed with an explicit queue, never by recursion: a pixel is
// taken when it is queued, so no pixel is queued twice and a large plateau
// costs no call depth. Spreading wave by wave keeps the queue as short as
// the flood's front rather than as long as the flood.
void minima_flood(flood_state &s, int32_t x, int32_t y, int32_t lo, uint32_t k)
{
    const int32_t w = s.out.width, h = s.out.height;
    if (!take_pixel(s, x, y, lo, k))
        return;
    while (!s.queue.empty()) {
        const uint32_t at = s.queue.front();
        s.queue.pop_front();
        const int32_t px = static_cast<int32_t>(at % static_cast<uint32_t>(w));
        const int32_t py = static_cast<int32_t>(at / static_cast<uint32_t>(w));
        const int32_t v = s.image.rows[py][px];
        for (int32_t dy = -1; dy <= 1; dy++) {
            for (int32_t dx = -1; dx <= 1; dx++) {
                const int32_t nx = px + dx, ny = py + dy;
                if ((dx == 0 && dy == 0) || nx < 0 || ny < 0 || nx >= w || ny >= h)
                    continue;
                // Only rising paths: a neighbour below v is left to other seeds.
                if (s.image.rows[ny][nx] >= v)
                    take_pixel(s, nx, ny, lo, k);
            }
        }
    }
}

}  // namespace

int segment_by_minima(const image_record &image, region_labels &out)
{
    const int32_t w = std::max(image.width, 0), h = std::max(image.height, 0);
    if (pixel_count(w, h) > max_pixels)
        return ERR_NO_MEMORY;
    std::vector<uint8_t> marks;
    mark_extrema(image, 4, false, 0, marks);
    thin_seeds(marks, image, 0);
    const int32_t median = median_level(image);
    clear_labels(out, w, h, true);
    const std::vector<seed> seeds = sorted_seeds(image, marks);
    flood_state state{image, out, marks, median, {}};
    for (const seed &s : seeds) {
        if (marks[static_cast<size_t>(s.y) * static_cast<size_t>(w) + static_cast<size_t>(s.x)] != 0)
            continue;
        const uint32_t k = ++out.count;
        out.table.push_back(0);
        out.members.push_back(0);
        out.boxes.push_back(region_box{s.x, s.x, s.y, s.y});
        minima_flood(state, s.x, s.y, s.grey, k);
    }
    return 0;
}

}  // namespace ril
