// imfilter, imconvolution and imedge.
#include "image/toolbox/im_filters.h"

#include <math.h>
#include <string.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "image/core/im_results.h"
#include "image/core/mirrored_edges.h"
#include "kernel/platform/memory_limit.h"

namespace ril {
namespace {

// Whether the rows of `im` hold its pixels as plain 32-bit words of this
// type (no view, no complement), so that inside the image they may be read
// directly instead of pixel by pixel.
inline bool direct_words(const im_image *im, uint32_t pixel_type)
{
    return im->rows && im_plain_view(im) && im->complement == 0 && im->pixel_type == pixel_type &&
           im->depth == 32;
}

// How reads beyond the image's edges land: as im_get_pixel reads them (the
// edge pixel repeated at the high side only: imedge), or mirrored about every
// edge without repeating it (window_coordinate: the mean and median
// filters, as filter reads), so that a flipped image filters to the flipped
// result.
enum class edge_reads { pixel_rule, mirrored };

// Row yy read from x = from to to into out, beyond the edges as `edges` says.
void read_span(const im_image *im, int64_t yy, int64_t from, int64_t to, bool direct, uint32_t *out,
               edge_reads edges = edge_reads::pixel_rule)
{
    const int64_t width = im->width;
    const bool mirrored = edges == edge_reads::mirrored;
    if (mirrored && (yy < 0 || yy >= im->height))
        yy = window_coordinate(yy, im->height);
    auto outside = [&](int64_t x) { return im_get_pixel(im, mirrored ? window_coordinate(x, im->width) : x, yy); };
    if (!direct || yy < 0 || yy >= im->height) {
        for (int64_t x = from; x <= to; x++)
            *out++ = x >= 0 && x < width ? im_get_pixel(im, x, yy) : outside(x);
        return;
    }
    int64_t x = from;
    for (; x < 0 && x <= to; x++)
        *out++ = outside(x);
    if (x <= to && x < width) {
        const int64_t last = std::min(to, width - 1);
        memcpy(out, im->rows[yy] + 4 * static_cast<size_t>(x), 4 * static_cast<size_t>(last - x + 1));
        out += last - x + 1;
        x = last + 1;
    }
    for (; x <= to; x++)
        *out++ = outside(x);
}

// Row yy read from x = -b to width - 1 + b.
void read_wide_row(const im_image *im, int64_t yy, int64_t b, bool direct, uint32_t *out,
                   edge_reads edges = edge_reads::pixel_rule)
{
    read_span(im, yy, -b, im->width - 1 + b, direct, out, edges);
}

// What one axis of a window of half size b reads, mirrored: positions from
// `first` to `last` are read one by one, and every position of -b .. n - 1 + b
// before them reads like first - 1 (pixel n - 1), every one after them like
// last + 1 (pixel 0): the work stays within the image's size whatever b.
struct axis_reach {
    int64_t b, first, last;

    axis_reach(int64_t half, int32_t n)
        : b(half), first(std::max(-half, 1 - int64_t{n})), last(std::min(n - 1 + half, 2 * int64_t{n} - 2))
    {
    }
    // How many positions of from .. to lie before first and after last.
    int64_t before(int64_t from, int64_t to) const { return std::max<int64_t>(0, std::min(to, first - 1) - from + 1); }
    int64_t after(int64_t from, int64_t to) const { return std::max<int64_t>(0, to - std::max(from, last + 1) + 1); }
};

// floor(sum / n) without a 64-bit division per pixel. The quotient is below
// 2^32 (n values of 32 bits sum to less than n 2^32, and a sum that wrapped
// needs n above 2^32), so the double estimate is off by at most one and is
// corrected; sums past int64_t take the division.
struct exact_divider {
    uint64_t n;
    double inverse;

    explicit exact_divider(uint64_t divisor) : n(divisor), inverse(1.0 / static_cast<double>(divisor)) {}

    uint64_t operator()(uint64_t sum) const
    {
        if (sum >> 63)
            return sum / n;
        const double estimate = static_cast<double>(static_cast<int64_t>(sum)) * inverse;
        uint64_t q = static_cast<uint64_t>(static_cast<int64_t>(estimate));
        const uint64_t product = q * n;
        if (product > sum)
            q--;
        else if (sum - product >= n)
            q++;
        return q;
    }
};

// Running window sums: column sums over the 2b + 1 rows of the window, slid
// along the row. Unsigned 64-bit sums wrap alike in any order, so the result
// equals the window's direct sum. The columns cover the reach of the window
// (axis_reach) and one far column on each side: a far position reads its
// side's far column, and the far rows are added at once with their count.
int mean_filter(const im_image *work, int64_t b, im_image *result)
{
    const int64_t width = work->width, height = work->height, side = 2 * b + 1;
    const axis_reach across(b, work->width), down(b, work->height);
    const int64_t from = across.first - 1, to = across.last + 1, wide = to - from + 1;
    if (!request_fits(static_cast<double>(wide), sizeof(uint64_t) + 2 * sizeof(uint32_t)))
        return ERR_NO_MEMORY;
    const bool direct = direct_words(work, IM_PACKED);
    const exact_divider divide(static_cast<uint64_t>(side) * static_cast<uint64_t>(side));
    std::vector<uint64_t> columns(static_cast<size_t>(wide), 0);
    std::vector<uint32_t> leaving(static_cast<size_t>(wide)), entering(static_cast<size_t>(wide));
    auto add_rows = [&](int64_t yy, uint64_t times) {
        read_span(work, yy, from, to, direct, entering.data(), edge_reads::mirrored);
        for (size_t i = 0; i < entering.size(); i++)
            columns[i] += times * entering[i];
    };
    for (int64_t dy = std::max(-b, down.first); dy <= std::min(b, down.last); dy++)
        add_rows(dy, 1);
    if (const int64_t far_rows = down.before(-b, b))
        add_rows(down.first - 1, static_cast<uint64_t>(far_rows));
    if (const int64_t far_rows = down.after(-b, b))
        add_rows(down.last + 1, static_cast<uint64_t>(far_rows));

    const uint64_t *c = columns.data();
    auto at = [&](int64_t x) { return c[std::clamp(x, from, to) - from]; };
    for (int64_t y = 0; y < height; y++) {
        unsigned char *out = result->rows[y];
        uint64_t sum = static_cast<uint64_t>(across.before(-b, b)) * c[0] +
                       static_cast<uint64_t>(across.after(-b, b)) * c[wide - 1];
        for (int64_t x = std::max(-b, across.first); x <= std::min(b, across.last); x++)
            sum += c[x - from];
        im_store_word(out, static_cast<uint32_t>(divide(sum)));
        for (int64_t x = 1; x < width; x++) {
            sum += at(x + b) - at(x - 1 - b);
            im_store_word(out + 4 * static_cast<size_t>(x), static_cast<uint32_t>(divide(sum)));
        }
        if (y + 1 == height)
            break;
        read_span(work, y - b, from, to, direct, leaving.data(), edge_reads::mirrored);
        read_span(work, y + b + 1, from, to, direct, entering.data(), edge_reads::mirrored);
        for (size_t i = 0; i < columns.size(); i++)
            columns[i] += uint64_t{entering[i]} - leaving[i];
    }
    return 0;
}

// Where `key` goes in the first m keys of a descending run: the count of
// keys above it. The loop runs a fixed number of steps for m, so it does not
// depend on the data and several searches overlap.
inline size_t rank_in_descending(const uint64_t *keys, size_t m, uint64_t key)
{
    if (m == 0)
        return 0;
    const uint64_t *base = keys;
    size_t len = m;
    while (len > 1) {
        const size_t half = len / 2;
        // A mask, not a branch: which way the search goes is the data's.
        base += half & (0 - static_cast<size_t>(base[half - 1] > key));
        len -= half;
    }
    return static_cast<size_t>(base - keys) + (*base > key);
}

// The window in descending unsigned order, slid along the row. Each value is
// kept as a key value << 32 | tag, the tag naming its column (column index
// mod side), so the column that leaves is told by its tag alone. Each key
// that stays moves by the entering keys ranked above it less the leaving
// keys before it; each entering key (its column already sorted) goes to its
// rank among the old keys less the leaving keys above it. One pass without
// data-dependent branches. Levels of 128 and up have the top bit set: a
// signed order would rank them lowest.
struct sorted_window {
    int64_t side, n;
    std::vector<uint64_t> keys, next;   // n keys and a spare slot for leaving ones
    std::vector<uint32_t> bumps;        // entering keys ranked at each old place
    std::vector<size_t> places;

    explicit sorted_window(int64_t s)
        : side(s), n(s * s), keys(static_cast<size_t>(n + 1)), next(static_cast<size_t>(n + 1)),
          bumps(static_cast<size_t>(n + 1), 0), places(static_cast<size_t>(s))
    {
    }

    // The first window of a row: columns 0 .. side - 1, each of side keys.
    void fill(const uint64_t *columns)
    {
        memcpy(keys.data(), columns, 8 * static_cast<size_t>(n));
        std::sort(keys.begin(), keys.begin() + n, std::greater<uint64_t>());
    }

    void slide(const uint64_t *leaving, uint64_t leaving_tag, const uint64_t *entering)
    {
        const size_t count = static_cast<size_t>(n), s = static_cast<size_t>(side);
        for (size_t j = 0; j < s; j++) {
            places[j] = rank_in_descending(keys.data(), count, entering[j]);
            bumps[places[j]]++;
        }
        size_t dropped = 0, raised = 0;
        for (size_t i = 0; i < count; i++) {
            const uint64_t key = keys[i];
            const bool drop = (key & 0xffffffffu) == leaving_tag;
            raised += bumps[i];
            dropped += drop;
            // A leaving key goes to the spare slot; a mask, not a branch.
            const size_t spare = 0 - static_cast<size_t>(drop);
            next[((i - dropped + raised) & ~spare) | (count & spare)] = key;
        }
        for (size_t j = 0; j < s; j++) {
            next[places[j] - rank_in_descending(leaving, s, entering[j]) + j] = entering[j];
            bumps[places[j]] = 0;
        }
        keys.swap(next);
    }

    uint32_t middle() const { return static_cast<uint32_t>(keys[static_cast<size_t>(n / 2)] >> 32); }
};

// A sorted column of side keys, one row further down: the key of the row
// that leaves is replaced by the key of the row that enters, and the keys
// between their places move by one.
inline void replace_in_column(uint64_t *column, int64_t side, uint64_t leaving, uint64_t entering)
{
    const size_t n = static_cast<size_t>(side);
    size_t at = rank_in_descending(column, n, leaving);  // column[at] == leaving
    if (entering > leaving) {
        for (; at > 0 && column[at - 1] < entering; at--)
            column[at] = column[at - 1];
    } else {
        for (; at + 1 < n && column[at + 1] > entering; at++)
            column[at] = column[at + 1];
    }
    column[at] = entering;
}

// The median of a window that holds more values than the image: every
// pixel of the image counts as often as the window reads it (the product of
// its column's and its row's counts), and the image's values, sorted once in
// descending unsigned order, are walked until the count passes the middle.
// The work per result pixel is the image's size, whatever b.
int counted_median_filter(const im_image *work, int64_t b, im_image *result)
{
    const int64_t width = work->width, height = work->height, side = 2 * b + 1;
    if (!request_fits(static_cast<double>(width) * static_cast<double>(height), 2 * sizeof(uint64_t)))
        return ERR_NO_MEMORY;
    const axis_reach across(b, work->width), down(b, work->height);
    // The stored column and row every position reads.
    auto column_of = [&](int64_t x) { return int64_t{window_coordinate(x, work->width)}; };
    auto row_of = [&](int64_t y) { return int64_t{window_coordinate(y, work->height)}; };
    // Every stored pixel some position reaches.
    std::vector<uint8_t> column_reached(static_cast<size_t>(width), 0), row_reached(static_cast<size_t>(height), 0);
    for (int64_t x = across.first - 1; x <= across.last + 1; x++)
        column_reached[static_cast<size_t>(column_of(x))] = 1;
    for (int64_t y = down.first - 1; y <= down.last + 1; y++)
        row_reached[static_cast<size_t>(row_of(y))] = 1;
    struct pixel {
        uint32_t value, column, row;
    };
    std::vector<pixel> pixels;
    for (int64_t sy = 0; sy < height; sy++)
        for (int64_t sx = 0; sx < width; sx++)
            if (column_reached[static_cast<size_t>(sx)] && row_reached[static_cast<size_t>(sy)])
                pixels.push_back({im_get_pixel(work, sx, sy), static_cast<uint32_t>(sx), static_cast<uint32_t>(sy)});
    std::sort(pixels.begin(), pixels.end(), [](const pixel &p, const pixel &q) { return p.value > q.value; });

    // How often the window at c reads each stored column (or row).
    auto count_reads = [](const axis_reach &axis, int64_t c, const auto &stored_of, std::vector<uint64_t> &counts) {
        std::fill(counts.begin(), counts.end(), 0);
        for (int64_t p = std::max(c - axis.b, axis.first); p <= std::min(c + axis.b, axis.last); p++)
            counts[static_cast<size_t>(stored_of(p))]++;
        counts[static_cast<size_t>(stored_of(axis.first - 1))] += static_cast<uint64_t>(axis.before(c - axis.b, c + axis.b));
        counts[static_cast<size_t>(stored_of(axis.last + 1))] += static_cast<uint64_t>(axis.after(c - axis.b, c + axis.b));
    };
    const uint64_t middle = static_cast<uint64_t>(side) * static_cast<uint64_t>(side) / 2;
    std::vector<uint64_t> column_reads(static_cast<size_t>(width)), row_reads(static_cast<size_t>(height));
    for (int64_t y = 0; y < height; y++) {
        count_reads(down, y, row_of, row_reads);
        unsigned char *out = result->rows[y];
        for (int64_t x = 0; x < width; x++) {
            count_reads(across, x, column_of, column_reads);
            uint64_t seen = 0;
            for (const pixel &p : pixels) {
                seen += column_reads[p.column] * row_reads[p.row];
                if (seen > middle) {
                    im_store_word(out + 4 * static_cast<size_t>(x), p.value);
                    break;
                }
            }
        }
    }
    return 0;
}

int median_filter(const im_image *work, int64_t b, im_image *result)
{
    const int64_t width = work->width, height = work->height, side = 2 * b + 1, wide = width + 2 * b;
    const double n = static_cast<double>(side) * static_cast<double>(side);
    if (n > static_cast<double>(width) * static_cast<double>(height))
        return counted_median_filter(work, b, result);
    if (!request_fits(2 * n, sizeof(uint64_t)) ||
        !request_fits(static_cast<double>(wide) * static_cast<double>(side + 1), sizeof(uint64_t)))
        return ERR_NO_MEMORY;
    const bool direct = direct_words(work, IM_PACKED);
    sorted_window window(side);
    std::vector<uint32_t> leaving(static_cast<size_t>(wide)), entering(static_cast<size_t>(wide));
    auto key = [side](const std::vector<uint32_t> &row, int64_t i) {
        return uint64_t{row[static_cast<size_t>(i)]} << 32 | static_cast<uint64_t>(i % side);
    };
    // Column i of the wide row: the keys of rows y - b .. y + b, sorted.
    std::vector<uint64_t> columns(static_cast<size_t>(wide * side));
    for (int64_t dy = 0; dy < side; dy++) {
        read_wide_row(work, dy - b, b, direct, entering.data(), edge_reads::mirrored);
        for (int64_t i = 0; i < wide; i++)
            columns[static_cast<size_t>(i * side + dy)] = key(entering, i);
    }
    for (int64_t i = 0; i < wide; i++) {
        auto first = columns.begin() + i * side;
        std::sort(first, first + side, std::greater<uint64_t>());
    }
    for (int64_t y = 0; y < height; y++) {
        if (y > 0) {
            read_wide_row(work, y - b - 1, b, direct, leaving.data(), edge_reads::mirrored);
            read_wide_row(work, y + b, b, direct, entering.data(), edge_reads::mirrored);
            for (int64_t i = 0; i < wide; i++)
                replace_in_column(columns.data() + i * side, side, key(leaving, i), key(entering, i));
        }
        unsigned char *out = result->rows[y];
        window.fill(columns.data());
        im_store_word(out, window.middle());
        for (int64_t x = 1; x < width; x++) {
            window.slide(columns.data() + (x - 1) * side, static_cast<uint64_t>((x - 1) % side),
                         columns.data() + (x + 2 * b) * side);
            im_store_word(out + 4 * static_cast<size_t>(x), window.middle());
        }
    }
    return 0;
}

// Sums for `lanes` neighbouring pixels of one row at once: each pixel keeps
// its own sum in the mask's order, so the result is the per-pixel one.
template <int lanes>
void correlate_interior(const im_image *source, const std::vector<float> &mask, int64_t mw, int64_t mh,
                        int64_t x0, int64_t y0, float *out)
{
    float acc[lanes] = {};
    for (int64_t i = 0; i < mh; i++) {
        const unsigned char *row = source->rows[y0 + i] + 4 * static_cast<size_t>(x0);
        const float *m = mask.data() + i * mw;
        for (int64_t j = 0; j < mw; j++) {
            float s[lanes];
            memcpy(s, row + 4 * static_cast<size_t>(j), sizeof s);
            const float mj = m[j];
            for (int k = 0; k < lanes; k++)
                acc[k] += s[k] * mj;
        }
    }
    for (int k = 0; k < lanes; k++)
        out[k] = acc[k];
}

float correlate_at(const im_image *source, const std::vector<float> &mask, int64_t mw, int64_t mh, int64_t x,
                   int64_t y)
{
    float sum = 0.0f;
    for (int64_t i = 0; i < mh; i++)
        for (int64_t j = 0; j < mw; j++)
            sum += im_float_of(im_get_pixel(source, x + j, y + i)) * mask[static_cast<size_t>(i * mw + j)];
    return sum;
}

// The 3 x 3 neighbourhood of (x, y): n[dy + 1][dx + 1].
struct neighbourhood {
    float v[3][3];
};

float edge_value(const neighbourhood &n, edge_operator op)
{
    const float nw = n.v[0][0], north = n.v[0][1], ne = n.v[0][2];
    const float w = n.v[1][0], m = n.v[1][1], e = n.v[1][2];
    const float sw = n.v[2][0], south = n.v[2][1], se = n.v[2][2];
    switch (op) {
    case edge_operator::g1:
        return north + south + e + w - 4.0f * m;
    case edge_operator::g2:
        return north + south + e + w + ne + nw + se + sw - 8.0f * m;
    case edge_operator::g3:
        return 2.0f * (north + south + e + w) - (ne + nw + se + sw) - 4.0f * m;
    case edge_operator::roberts: {
        const float a = m - se, b = e - south;
        return sqrtf(a * a + b * b);
    }
    default: {
        // Prewitt, Sobel and the isotropic gradient differ in the weight of
        // the direct neighbours.
        const float k = op == edge_operator::sobel ? 2.0f : op == edge_operator::isotropic ? sqrtf(2.0f) : 1.0f;
        const float gx = (ne + k * e + se) - (nw + k * w + sw);
        const float gy = (nw + k * north + ne) - (sw + k * south + se);
        return sqrtf(gx * gx + gy * gy);
    }
    }
}

// One result row from the rows above, at and below it, each read from
// x = -1 to width (so the neighbours of the edge columns are there).
template <edge_operator op>
void edge_row(const uint32_t *above, const uint32_t *at, const uint32_t *below, int64_t width, float *out)
{
    neighbourhood n;
    for (int64_t x = 0; x < width; x++) {
        for (int dx = 0; dx < 3; dx++) {
            n.v[0][dx] = im_float_of(above[x + dx]);
            n.v[1][dx] = im_float_of(at[x + dx]);
            n.v[2][dx] = im_float_of(below[x + dx]);
        }
        out[x] = edge_value(n, op);
    }
}

using edge_row_function = void (*)(const uint32_t *, const uint32_t *, const uint32_t *, int64_t, float *);

edge_row_function edge_row_for(edge_operator op)
{
    switch (op) {
    case edge_operator::g1:
        return edge_row<edge_operator::g1>;
    case edge_operator::g2:
        return edge_row<edge_operator::g2>;
    case edge_operator::g3:
        return edge_row<edge_operator::g3>;
    case edge_operator::roberts:
        return edge_row<edge_operator::roberts>;
    case edge_operator::prewitt:
        return edge_row<edge_operator::prewitt>;
    case edge_operator::sobel:
        return edge_row<edge_operator::sobel>;
    default:
        return edge_row<edge_operator::isotropic>;
    }
}

}  // namespace

int im_filter(const im_image *work, int32_t kind, int32_t b, im_image **out)
{
    *out = nullptr;
    if (b < 0)
        return ERR_BAD_PARAMETERS;
    working_image result(im_create(static_cast<int32_t>(IM_PACKED), 32, work->width, work->height,
                                   work->time_index, work->colour_index, work->layer_index));
    if (!result)
        return ERR_NO_MEMORY;
    int rc = 0;
    if (work->width > 0 && work->height > 0) {
        if (kind == im_filter_mean)
            rc = mean_filter(work, b, result.get());
        else if (kind == im_filter_median)
            rc = median_filter(work, b, result.get());
    }
    if (rc != 0)
        return rc;
    *out = result.release();
    return 0;
}

im_image *im_correlate(const im_image *source, const im_image *mask, int32_t px, int32_t py)
{
    working_image result(im_create(static_cast<int32_t>(IM_FLOAT), 32, source->width, source->height,
                                   source->time_index, source->colour_index, source->layer_index));
    if (!result)
        return nullptr;
    const int64_t mw = mask->width, mh = mask->height;
    std::vector<float> weights(static_cast<size_t>(mw * mh));
    for (int64_t i = 0; i < mh; i++)
        for (int64_t j = 0; j < mw; j++)
            weights[static_cast<size_t>(i * mw + j)] = im_float_of(im_get_pixel(mask, j, i));
    constexpr int lanes = 8;
    const bool direct = direct_words(source, IM_FLOAT) || direct_words(source, IM_COMPLEX);
    const int64_t width = source->width, height = source->height;
    for (int64_t y = 0; y < height; y++) {
        float *out = reinterpret_cast<float *>(result->rows[y]);
        const int64_t y0 = y - py;
        const bool rows_inside = y0 >= 0 && y0 + mh <= height && direct;
        int64_t x = 0;
        while (x < width) {
            const int64_t x0 = x - px;
            if (rows_inside && x0 >= 0 && x + lanes <= width && x0 + lanes - 1 + mw <= width) {
                correlate_interior<lanes>(source, weights, mw, mh, x0, y0, out + x);
                x += lanes;
            } else {
                out[x] = correlate_at(source, weights, mw, mh, x0, y0);
                x++;
            }
        }
    }
    return result.release();
}

edge_operator edge_operator_of(const char *word)
{
    static const struct {
        const char *word;
        edge_operator op;
    } operators[] = {{"g1", edge_operator::g1},     {"g2", edge_operator::g2},     {"g3", edge_operator::g3},
                     {"r", edge_operator::roberts}, {"p", edge_operator::prewitt}, {"s", edge_operator::sobel},
                     {"i", edge_operator::isotropic}};
    for (const auto &o : operators)
        if (word && strcmp(word, o.word) == 0)
            return o.op;
    return edge_operator::unknown;
}

im_image *im_edges(const im_image *source, edge_operator op)
{
    working_image result(im_create(static_cast<int32_t>(IM_FLOAT), 32, source->width, source->height,
                                   source->time_index, source->colour_index, source->layer_index));
    if (!result)
        return nullptr;
    const int64_t width = source->width, height = source->height;
    if (width <= 0 || height <= 0)
        return result.release();
    const bool direct = direct_words(source, IM_FLOAT) || direct_words(source, IM_COMPLEX);
    const edge_row_function row_of = edge_row_for(op);
    // Three rows in turn: each row of the source is read once.
    std::vector<uint32_t> buffers[3];
    for (auto &b : buffers)
        b.resize(static_cast<size_t>(width + 2));
    uint32_t *above = buffers[0].data(), *at = buffers[1].data(), *below = buffers[2].data();
    read_wide_row(source, -1, 1, direct, above);
    read_wide_row(source, 0, 1, direct, at);
    for (int64_t y = 0; y < height; y++) {
        read_wide_row(source, y + 1, 1, direct, below);
        row_of(above, at, below, width, reinterpret_cast<float *>(result->rows[y]));
        uint32_t *spare = above;
        above = at;
        at = below;
        below = spare;
    }
    return result.release();
}

int cmd_imfilter(const module_call &call, const command_args &a)
{
    const int32_t b = a.integer("-s");
    if (b < 0)
        return ERR_BAD_PARAMETERS;
    im_image *source = nullptr;
    int rc = im_lookup(call.root, a.text("-src"), &source);
    if (rc != 0)
        return rc;
    working_image work;
    rc = fetch_working(call.root, a.text("-src"), IM_PACKED, 32, work);
    if (rc != 0)
        return rc;
    im_image *filtered = nullptr;
    rc = im_filter(work.get(), a.integer("-o"), b, &filtered);
    if (rc != 0)
        return rc;
    working_image result(filtered);
    return register_like_source(call.root, source, result.get(), a.text("-dest"));
}

int cmd_imconvolution(const module_call &call, const command_args &a)
{
    im_image *source = nullptr;
    int rc = im_lookup(call.root, a.text("-src"), &source);
    if (rc != 0)
        return rc;
    working_image work, mask;
    rc = fetch_working(call.root, a.text("-src"), IM_FLOAT, 32, work);
    if (rc != 0)
        return rc;
    rc = fetch_working(call.root, a.text("-mask"), IM_FLOAT, 32, mask);
    if (rc != 0)
        return rc;
    working_image result(im_correlate(work.get(), mask.get(), a.integer("-px"), a.integer("-py")));
    if (!result)
        return ERR_NO_MEMORY;
    return register_like_source(call.root, source, result.get(), a.text("-dest"));
}

int cmd_imedge(const module_call &call, const command_args &a)
{
    im_image *source = nullptr;
    int rc = im_lookup(call.root, a.text("-src"), &source);
    if (rc != 0)
        return rc;
    const edge_operator op = edge_operator_of(a.text("-o"));
    if (op == edge_operator::unknown)
        return ERR_BAD_PARAMETERS;
    working_image work;
    rc = fetch_working(call.root, a.text("-src"), IM_FLOAT, 32, work);
    if (rc != 0)
        return rc;
    working_image result(im_edges(work.get(), op));
    if (!result)
        return ERR_NO_MEMORY;
    return register_like_source(call.root, source, result.get(), a.text("-dest"));
}

}  // namespace ril
