// Binary morphology on byte maps; see morphology.h.
#include "image/morphology/morphology.h"

#include <string.h>

#include <algorithm>

namespace ril {
namespace {

// The window an element reads around a W x H image: (W + bw - 1) x (H + bh - 1)
// pixels from (-xo, -yo), so image (x + bx - xo) is window (x + bx).
struct window_shape {
    size_t width, height;
};

window_shape window_of(size_t width, size_t height, const structuring_element &b)
{
    return {width + b.width - 1, height + b.height - 1};
}

bool element_is_empty(const structuring_element &b)
{
    return b.width == 0 || b.height == 0;
}

// Folds window(x + bx, y + by) into out(x, y) over the element's object
// offsets, starting from start: OR for dilation, AND for erosion.
template <class Fold>
void fold_window(const std::vector<uint8_t> &window, size_t window_width, const structuring_element &b,
                 uint8_t start, Fold fold, binary_map &out)
{
    std::fill(out.bits.begin(), out.bits.end(), start);
    for (size_t k = 0; k < b.object_x.size(); k++) {
        const size_t bx = b.object_x[k], by = b.object_y[k];
        for (size_t y = 0; y < out.height; y++) {
            const uint8_t *in = window.data() + (y + by) * window_width + bx;
            uint8_t *o = out.bits.data() + y * out.width;
            for (size_t x = 0; x < out.width; x++)
                o[x] = fold(o[x], in[x]);
        }
    }
}

// out(x, y) = OR over the element's object offsets of window(x + bx, y + by).
void dilate_window(const std::vector<uint8_t> &window, size_t window_width, const structuring_element &b,
                   binary_map &out)
{
    fold_window(window, window_width, b, uint8_t{0},
                [](uint8_t o, uint8_t in) { return static_cast<uint8_t>(o | in); }, out);
}

// out(x, y) = AND over every offset of the element's rectangle; the caller
// has handled elements holding background.
void erode_window(const std::vector<uint8_t> &window, size_t window_width, const structuring_element &b,
                  binary_map &out)
{
    fold_window(window, window_width, b, uint8_t{1},
                [](uint8_t o, uint8_t in) { return static_cast<uint8_t>(o & in); }, out);
}

binary_map blank_map(size_t width, size_t height, uint8_t value)
{
    binary_map m;
    m.width = width;
    m.height = height;
    m.bits.assign(width * height, value);
    return m;
}

// Where each window column (row) reads in a zero-view image of the map's
// size: the pixel functions' own mirroring and clamping.
struct map_gather {
    std::vector<size_t> column, row;
};

map_gather gather_for(size_t width, size_t height, const structuring_element &b)
{
    const window_shape w = window_of(width, height, b);
    im_image shape{};
    shape.width = static_cast<int32_t>(width);
    shape.height = static_cast<int32_t>(height);
    map_gather g;
    g.column.resize(w.width);
    g.row.resize(w.height);
    int64_t sx = 0, sy = 0;
    for (size_t u = 0; u < w.width; u++) {
        im_read_position(&shape, static_cast<int64_t>(u) - b.x_origin, 0, &sx, &sy);
        g.column[u] = static_cast<size_t>(sx);
    }
    for (size_t v = 0; v < w.height; v++) {
        im_read_position(&shape, 0, static_cast<int64_t>(v) - b.y_origin, &sx, &sy);
        g.row[v] = static_cast<size_t>(sy);
    }
    return g;
}

void gather_window(const binary_map &s, const map_gather &g, std::vector<uint8_t> &window)
{
    const size_t ww = g.column.size();
    window.resize(ww * g.row.size());
    for (size_t v = 0; v < g.row.size(); v++) {
        const uint8_t *in = s.bits.data() + g.row[v] * s.width;
        uint8_t *o = window.data() + v * ww;
        for (size_t u = 0; u < ww; u++)
            o[u] = in[g.column[u]];
    }
}

binary_map image_window(const im_image *s, const structuring_element &b)
{
    const window_shape w = window_of(static_cast<size_t>(s->width), static_cast<size_t>(s->height), b);
    return read_binary_window(s, -b.x_origin, -b.y_origin, w.width, w.height);
}

}  // namespace

void read_object_row(const im_image *im, int64_t y, int64_t x0, size_t width, uint8_t *out)
{
    const int64_t w = im->width, end = x0 + static_cast<int64_t>(width);
    int64_t from = end, to = end;  // the word-wise part [from, to)
    if (im_plain_view(im) && im->depth == 1 && im->rows && y >= 0 && y < im->height) {
        from = std::clamp<int64_t>(x0, 0, w);
        to = std::clamp<int64_t>(end, from, w);
    }
    for (int64_t x = x0; x < from; x++)
        out[x - x0] = im_object_value(im_get_pixel(im, x, y)) ? 1 : 0;
    if (from < to) {
        const unsigned char *row = im->rows[y];
        // A set bit is background; the complement word swaps the two.
        const uint32_t flip = im->complement ? 0u : 0xFFFFFFFFu;
        int64_t x = from;
        while (x < to) {
            const uint32_t word = im_load_word(row + 4 * static_cast<size_t>(x / 32)) ^ flip;
            const int64_t stop = std::min(to, (x / 32 + 1) * 32);
            for (; x < stop; x++)
                out[x - x0] = static_cast<uint8_t>((word >> (x % 32)) & 1u);
        }
    }
    for (int64_t x = to; x < end; x++)
        out[x - x0] = im_object_value(im_get_pixel(im, x, y)) ? 1 : 0;
}

binary_map read_binary_window(const im_image *im, int64_t x0, int64_t y0, size_t width, size_t height)
{
    binary_map m = blank_map(width, height, 0);
    for (size_t v = 0; v < height; v++)
        read_object_row(im, y0 + static_cast<int64_t>(v), x0, width, m.bits.data() + v * width);
    return m;
}

binary_map read_binary(const im_image *im)
{
    return read_binary_window(im, 0, 0, static_cast<size_t>(std::max(im->width, 0)),
                              static_cast<size_t>(std::max(im->height, 0)));
}

void write_binary(const binary_map &map, im_image *out)
{
    const bool words = im_plain_view(out) && out->depth == 1 && out->rows && !out->complement &&
                       map.width == static_cast<size_t>(out->width) && map.height == static_cast<size_t>(out->height);
    for (size_t y = 0; y < map.height; y++) {
        const uint8_t *in = map.bits.data() + y * map.width;
        size_t x = 0;
        // Whole words of 32 pixels, a set bit for background.
        for (; words && x + 32 <= map.width; x += 32) {
            uint32_t word = 0;
            for (unsigned k = 0; k < 32; k++)
                word |= static_cast<uint32_t>(in[x + k] == 0) << k;
            im_store_word(out->rows[y] + 4 * (x / 32), word);
        }
        for (; x < map.width; x++)
            im_put_pixel(out, static_cast<int64_t>(x), static_cast<int64_t>(y), in[x] ? 0u : 0xFFFFFFFFu);
    }
}

structuring_element read_element(const im_image *b, int64_t dx, int64_t dy)
{
    structuring_element e;
    e.width = static_cast<size_t>(std::max(b->width, 0));
    e.height = static_cast<size_t>(std::max(b->height, 0));
    e.x_origin = b->x_offset;
    e.y_origin = b->y_offset;
    for (size_t by = 0; by < e.height; by++) {
        for (size_t bx = 0; bx < e.width; bx++) {
            if (im_object_value(im_get_pixel(b, static_cast<int64_t>(bx) - dx, static_cast<int64_t>(by) - dy))) {
                e.object_x.push_back(bx);
                e.object_y.push_back(by);
            } else {
                e.holds_background = true;
            }
        }
    }
    return e;
}

binary_map dilate_image(const im_image *s, const structuring_element &b)
{
    binary_map out = blank_map(static_cast<size_t>(std::max(s->width, 0)),
                               static_cast<size_t>(std::max(s->height, 0)), 0);
    if (element_is_empty(b) || out.bits.empty())
        return out;
    const binary_map window = image_window(s, b);
    dilate_window(window.bits, window.width, b, out);
    return out;
}

binary_map erode_image(const im_image *s, const structuring_element &b)
{
    const size_t width = static_cast<size_t>(std::max(s->width, 0));
    const size_t height = static_cast<size_t>(std::max(s->height, 0));
    if (b.holds_background)
        return blank_map(width, height, 0);
    binary_map out = blank_map(width, height, 1);
    if (element_is_empty(b) || out.bits.empty())
        return out;
    const binary_map window = image_window(s, b);
    erode_window(window.bits, window.width, b, out);
    return out;
}

binary_map dilate_map(const binary_map &s, const structuring_element &b)
{
    binary_map out = blank_map(s.width, s.height, 0);
    if (element_is_empty(b) || out.bits.empty())
        return out;
    std::vector<uint8_t> window;
    const map_gather g = gather_for(s.width, s.height, b);
    gather_window(s, g, window);
    dilate_window(window, g.column.size(), b, out);
    return out;
}

binary_map erode_map(const binary_map &s, const structuring_element &b)
{
    if (b.holds_background)
        return blank_map(s.width, s.height, 0);
    binary_map out = blank_map(s.width, s.height, 1);
    if (element_is_empty(b) || out.bits.empty())
        return out;
    std::vector<uint8_t> window;
    const map_gather g = gather_for(s.width, s.height, b);
    gather_window(s, g, window);
    erode_window(window, g.column.size(), b, out);
    return out;
}

namespace {

// Marks the pixels one thinning sub-pass removes, and lists them in raster
// order; true when it marked any.
bool mark_sub_pass(const binary_map &map, std::vector<uint8_t> &marks, std::vector<size_t> &marked, bool first)
{
    const int64_t w = static_cast<int64_t>(map.width), h = static_cast<int64_t>(map.height);
    auto at = [&](int64_t x, int64_t y) -> int {
        if (x < 0 || y < 0 || x >= w || y >= h)
            return 0;
        return map.bits[static_cast<size_t>(y * w + x)] ? 1 : 0;
    };
    marked.clear();
    std::fill(marks.begin(), marks.end(), uint8_t{0});
    for (int64_t y = 0; y < h; y++) {
        for (int64_t x = 0; x < w; x++) {
            if (!at(x, y))
                continue;
            const int p[8] = {at(x, y - 1),     at(x + 1, y - 1), at(x + 1, y), at(x + 1, y + 1),
                              at(x, y + 1),     at(x - 1, y + 1), at(x - 1, y), at(x - 1, y - 1)};
            int n = 0, t = 0;
            for (int k = 0; k < 8; k++) {
                n += p[k];
                if (p[k] == 0 && p[(k + 1) % 8] == 1)
                    t++;
            }
            const int p2 = p[0], p4 = p[2], p6 = p[4], p8 = p[6];
            if (n == 8 || n < 2 || n > 6 || t != 1)
                continue;
            const bool open = first ? (p2 * p4 * p6 == 0 && p4 * p6 * p8 == 0)
                                    : (p2 * p4 * p8 == 0 && p2 * p6 * p8 == 0);
            if (open) {
                marks[static_cast<size_t>(y * w + x)] = 1;
                marked.push_back(static_cast<size_t>(y * w + x));
            }
        }
    }
    return !marked.empty();
}

// The object pixels around pixel i (8-connected) as visit(k) sees them.
template <class Visit>
void object_neighbours(const binary_map &map, size_t i, Visit visit)
{
    const int64_t w = static_cast<int64_t>(map.width), h = static_cast<int64_t>(map.height);
    const int64_t x = static_cast<int64_t>(i) % w, y = static_cast<int64_t>(i) / w;
    for (int64_t ny = std::max<int64_t>(y - 1, 0); ny <= std::min(y + 1, h - 1); ny++)
        for (int64_t nx = std::max<int64_t>(x - 1, 0); nx <= std::min(x + 1, w - 1); nx++) {
            const size_t k = static_cast<size_t>(ny * w + nx);
            if (k != i && map.bits[k])
                visit(k);
        }
}

// A sub-pass may mark every pixel of an object (a 2 x 2 square, and what
// thinning leaves of some small shapes): of each 8-connected group of marked
// pixels that touches no unmarked object pixel, the first in raster order
// stays, so that no object vanishes. Only a group whose first pixel is
// marked all round is followed (its pixels' marks become 2); a pixel next to
// an unmarked object pixel shows its group stays.
void keep_one_of_each_object(const binary_map &map, std::vector<uint8_t> &marks, const std::vector<size_t> &marked)
{
    std::vector<size_t> stack;
    for (const size_t first : marked) {
        if (marks[first] != 1)
            continue;
        bool touches_rest = false;
        object_neighbours(map, first, [&](size_t k) { touches_rest = touches_rest || marks[k] == 0; });
        if (touches_rest)
            continue;
        marks[first] = 2;
        stack.assign(1, first);
        while (!stack.empty()) {
            const size_t at = stack.back();
            stack.pop_back();
            object_neighbours(map, at, [&](size_t k) {
                if (marks[k] == 0)
                    touches_rest = true;
                else if (marks[k] == 1) {
                    marks[k] = 2;
                    stack.push_back(k);
                }
            });
        }
        if (!touches_rest)
            marks[first] = 0;
    }
}

void clear_marked(binary_map &map, const std::vector<uint8_t> &marks, const std::vector<size_t> &marked)
{
    for (const size_t i : marked)
        if (marks[i])
            map.bits[i] = 0;
}

}  // namespace

void thin_map(binary_map &map)
{
    std::vector<uint8_t> marks(map.bits.size(), 0);
    std::vector<size_t> marked;
    std::vector<uint8_t> before;
    do {
        before = map.bits;
        for (const bool first : {true, false}) {
            if (!mark_sub_pass(map, marks, marked, first))
                continue;
            keep_one_of_each_object(map, marks, marked);
            clear_marked(map, marks, marked);
        }
    } while (map.bits != before);
}

}  // namespace ril
