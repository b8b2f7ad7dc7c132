// Blob input, extreme points, centres of mass and counting frames.
#include "image/blobs/blob_points.h"

#include <math.h>
#include <string.h>

#include <algorithm>
#include <memory>
#include <string>

#include "image/core/analysis_entries.h"
#include "kernel/namespace/frames.h"

namespace ril {

// ---- Blob input -----------------------------------------------------------------

int read_point_axes(root_handle root, const char *frame, const char *const *axis_names, int count, blob_input &out)
{
    out.axes.assign(static_cast<size_t>(count), nullptr);
    std::vector<int> lengths(static_cast<size_t>(count), 0);
    for (int k = 0; k < count; k++) {
        int type = TYPE_INT, usage = USAGE_FIELD;
        void *data = nullptr;
        const std::string path = member_path(frame, axis_names[k]);
        const int rc = get_entry_data(root, path.c_str(), &type, &usage, &lengths[static_cast<size_t>(k)], &data);
        if (rc != 0)
            return rc;
        out.axes[static_cast<size_t>(k)] = static_cast<const int32_t *>(data);
    }
    for (int k = 1; k < count; k++)
        if (lengths[static_cast<size_t>(k)] != lengths[0])
            return ERR_LENGTH_MISMATCH;
    out.records = count > 0 ? lengths[0] : 0;
    return 0;
}

int read_blob_classes(root_handle root, const char *path, blob_input &out)
{
    if (open_class_data(root, path, out.classes) != 0)
        return ERR_BAD_PARAMETERS;
    // Record numbers come from another command and may name records the
    // point frame no longer has: refuse before anything is read by them.
    return check_class_elements(out.classes, out.records);
}

int use_or_make_frame(root_handle root, const char *path)
{
    int usage = USAGE_DATA;
    if (get_entry_data(root, path, nullptr, &usage, nullptr, nullptr) == 0)
        return 0;
    return create_data_frame(root, path);
}

// ---- Extreme points ----------------------------------------------------------------

float_plane plane_of(const im_image *float_copy)
{
    float_plane plane;
    plane.width = float_copy->width;
    plane.height = float_copy->height;
    const size_t w = static_cast<size_t>(plane.width);
    plane.values.resize(w * static_cast<size_t>(plane.height));
    if (w == 0)
        return plane;
    for (int32_t y = 0; y < plane.height; y++)
        memcpy(&plane.values[static_cast<size_t>(y) * w], float_copy->rows[y], w * sizeof(float));
    return plane;
}

namespace {

// The mark of pixel (x, y): its window is the rows max(y-s,0) ..
// min(h-1,y+s)-1 and the columns likewise, without the pixel's own row and
// column. One scan decides both kinds (a bottom point wins over a top
// point) and stops as soon as neither can hold.
template <bool AllowEqual>
uint8_t window_mark(const float_plane &plane, int64_t x, int64_t y, int64_t s, bool want_top, bool want_bottom)
{
    const int64_t w = plane.width;
    const int64_t k0 = std::max<int64_t>(y - s, 0), k1 = std::min<int64_t>(plane.height - 1, y + s);
    const int64_t l0 = std::max<int64_t>(x - s, 0), l1 = std::min<int64_t>(w - 1, x + s);
    const float v = plane.at(x, y);
    const int64_t left_end = std::min(x, l1);
    const int64_t right_start = std::max(x + 1, l0);
    bool top = want_top, bottom = want_bottom;
    auto compare = [&](float q) {
        if constexpr (AllowEqual) {
            top &= v >= q;
            bottom &= v <= q;
        } else {
            top &= v > q;
            bottom &= v < q;
        }
        return top || bottom;
    };
    for (int64_t k = k0; k < k1; k++) {
        if (k == y)
            continue;
        const float *row = plane.values.data() + k * w;
        for (int64_t l = l0; l < left_end; l++)
            if (!compare(row[l]))
                return mark_none;
        for (int64_t l = right_start; l < l1; l++)
            if (!compare(row[l]))
                return mark_none;
    }
    return bottom ? mark_bottom : top ? mark_top : mark_none;
}

template <bool AllowEqual>
void mark_extremes_one_by_one(const float_plane &plane, const extreme_search &search, std::vector<uint8_t> &marks)
{
    for (int64_t y = 0; y < plane.height; y++)
        for (int64_t x = 0; x < plane.width; x++)
            marks[static_cast<size_t>(y * plane.width + x)] =
                window_mark<AllowEqual>(plane, x, y, search.half_size, search.top, search.bottom);
}

// Entries of a line in a pixel's window: the s before it (within the line)
// and those after it short of the line's last entry, as in window_mark.
int64_t window_span(int64_t at, int64_t length, int64_t s)
{
    return std::min(s, at) + std::max<int64_t>(0, std::min(length - 1, at + s) - (at + 1));
}

// Folds line `from`, shifted by d, into the running extremes: entry i
// takes from[i + d] for every i with first <= i + d < end.
void fold_shifted(const float *from, int64_t d, int64_t first, int64_t end, int64_t length, float *hi, float *lo)
{
    const int64_t i0 = std::max<int64_t>(0, first - d), i1 = std::min(length, end - d);
    for (int64_t i = i0; i < i1; i++) {
        hi[i] = std::max(hi[i], from[i + d]);
        lo[i] = std::min(lo[i], from[i + d]);
    }
}

// The greatest and least value of row `row` over each pixel's window
// columns.
void row_extremes(const float *row, int64_t w, int64_t s, float *hi, float *lo)
{
    std::fill(hi, hi + w, -INFINITY);
    std::fill(lo, lo + w, INFINITY);
    for (int64_t d = 1; d <= s && d < w; d++)
        fold_shifted(row, -d, 0, w, w, hi, lo);
    for (int64_t d = 1; d < s && d < w; d++)
        fold_shifted(row, d, 0, w - 1, w, hi, lo);
}

// The whole window of every pixel at once: each row's extremes over the
// window columns, then their extremes over the window rows, in plain
// loops over lines that the compiler turns into vector code. The marks are
// those of window_mark, whose comparisons against the window's greatest and
// least value decide the same; a pixel with an empty window keeps both
// kinds, as its scan would. NaN would make the extremes depend on the
// order, so a plane holding one is scanned pixel by pixel.
template <bool AllowEqual>
void mark_extremes(const float_plane &plane, const extreme_search &search, std::vector<uint8_t> &marks)
{
    const int64_t w = plane.width, h = plane.height, s = search.half_size;
    bool has_nan = false;
    for (float v : plane.values)
        has_nan |= v != v;
    if (has_nan || s <= 0 || w <= 0 || h <= 0) {
        mark_extremes_one_by_one<AllowEqual>(plane, search, marks);
        return;
    }
    // Row extremes of rows y - s .. y + s - 1, kept in a ring.
    const int64_t ring = std::min(h, 2 * s);
    std::vector<float> row_hi(static_cast<size_t>(ring * w)), row_lo(static_cast<size_t>(ring * w));
    auto ring_row = [&](std::vector<float> &rows, int64_t k) { return rows.data() + (k % ring) * w; };
    int64_t ready = 0;  // rows whose extremes are in the ring
    std::vector<uint8_t> column_empty(static_cast<size_t>(w));
    for (int64_t x = 0; x < w; x++)
        column_empty[static_cast<size_t>(x)] = window_span(x, w, s) == 0;
    std::vector<float> window_hi(static_cast<size_t>(w)), window_lo(static_cast<size_t>(w));
    float *const hi = window_hi.data(), *const lo = window_lo.data();
    for (int64_t y = 0; y < h; y++) {
        const int64_t last = std::min(h - 2, y + s - 1);
        for (; ready <= last; ready++)
            row_extremes(plane.values.data() + ready * w, w, s, ring_row(row_hi, ready), ring_row(row_lo, ready));
        std::fill(hi, hi + w, -INFINITY);
        std::fill(lo, lo + w, INFINITY);
        for (int64_t k = std::max<int64_t>(0, y - s); k <= last; k++) {
            if (k == y)
                continue;
            const float *rh = ring_row(row_hi, k), *rl = ring_row(row_lo, k);
            for (int64_t x = 0; x < w; x++) {
                hi[x] = std::max(hi[x], rh[x]);
                lo[x] = std::min(lo[x], rl[x]);
            }
        }
        const bool rows_empty = window_span(y, h, s) == 0;
        const float *values = plane.values.data() + y * w;
        uint8_t *out = marks.data() + y * w;
        for (int64_t x = 0; x < w; x++) {
            const float v = values[x];
            const bool empty = rows_empty || column_empty[static_cast<size_t>(x)];
            const bool top = search.top && (empty || (AllowEqual ? v >= hi[x] : v > hi[x]));
            const bool bottom = search.bottom && (empty || (AllowEqual ? v <= lo[x] : v < lo[x]));
            out[x] = bottom ? mark_bottom : top ? mark_top : mark_none;
        }
    }
}

bool has_neighbour_marked(const std::vector<uint8_t> &marks, int64_t w, int64_t h, int64_t x, int64_t y,
                          uint8_t mark)
{
    for (int64_t k = std::max<int64_t>(y - 1, 0); k <= std::min(h - 1, y + 1); k++)
        for (int64_t l = std::max<int64_t>(x - 1, 0); l <= std::min(w - 1, x + 1); l++)
            if ((k != y || l != x) && marks[static_cast<size_t>(k * w + l)] == mark)
                return true;
    return false;
}

// In raster order, a mark with a neighbour still holding the same mark goes:
// of every group of touching marks at least the one visited last survives.
void thin_marks(std::vector<uint8_t> &marks, int64_t w, int64_t h, uint8_t mark)
{
    for (int64_t y = 0; y < h; y++)
        for (int64_t x = 0; x < w; x++) {
            uint8_t &m = marks[static_cast<size_t>(y * w + x)];
            if (m == mark && has_neighbour_marked(marks, w, h, x, y, mark))
                m = mark_none;
        }
}

}  // namespace

std::vector<uint8_t> extreme_marks(const float_plane &plane, const extreme_search &search)
{
    std::vector<uint8_t> marks(plane.values.size(), mark_none);
    if (search.top || search.bottom) {
        if (search.allow_equal)
            mark_extremes<true>(plane, search, marks);
        else
            mark_extremes<false>(plane, search, marks);
    }
    if (search.top)
        thin_marks(marks, plane.width, plane.height, mark_top);
    if (search.bottom)
        thin_marks(marks, plane.width, plane.height, mark_bottom);
    return marks;
}

point_list extreme_points(const std::vector<uint8_t> &marks, int32_t width, const extreme_search &search)
{
    point_list points;
    if (width <= 0)
        return points;
    const size_t w = static_cast<size_t>(width);
    for (size_t p = 0; p < marks.size(); p++) {
        int32_t kind;
        if (marks[p] == mark_top && search.top)
            kind = 1;
        else if (marks[p] == mark_bottom && search.bottom)
            kind = 0;
        else
            continue;
        points.x.push_back(static_cast<float>(p % w));
        points.y.push_back(static_cast<float>(p / w));
        points.kind.push_back(kind);
    }
    return points;
}

// ---- Centres and counting frames ---------------------------------------------------

void blob_centre(const blob_input &blobs, int i, float *centre)
{
    const int32_t *members = blobs.members(i);
    const int n = blobs.size(i);
    for (size_t k = 0; k < blobs.axes.size(); k++) {
        const int32_t *axis = blobs.axes[k];
        int64_t sum = 0;
        for (int j = 0; j < n; j++)
            sum += axis[members[j]];
        centre[k] = n > 0 ? static_cast<float>(static_cast<double>(sum) / n) : 0.0f;
    }
}

bool counting_frame_of(int32_t mode, int32_t value, int64_t width, int64_t height, blob_counting_frame &frame)
{
    int64_t dx, dy;
    if (mode == 0) {
        const int64_t v = std::clamp<int64_t>(value, 0, 50);
        dx = width * v / 100;
        dy = height * v / 100;
    } else if (mode == 1) {
        dx = dy = value;
    } else {
        return false;
    }
    frame = blob_counting_frame{dx, dy, width - dx, height - dy};
    return true;
}

int32_t frame_side(const blob_counting_frame &frame, int64_t x, int64_t y)
{
    if (x >= frame.right || (x >= frame.left && y <= frame.top))
        return 1;
    if (x <= frame.left || (x <= frame.right && y >= frame.bottom))
        return 2;
    return 0;
}

int32_t blob_frame_side(const blob_input &blobs, const blob_counting_frame &frame, int i)
{
    const int n = blobs.size(i);
    if (n == 0)
        return 2;
    const int32_t last = blobs.members(i)[n - 1];
    return frame_side(frame, blobs.axes[0][last], blobs.axes[1][last]);
}

// ---- Words -------------------------------------------------------------------------

int read_blob_words_input(root_handle root, const command_args &a, const char *const *axis_names, int count,
                          blob_input &blobs)
{
    int rc = read_point_axes(root, a.text("-d"), axis_names, count, blobs);
    if (rc == 0)
        rc = use_or_make_frame(root, a.text("-dout"));
    if (rc == 0)
        rc = read_blob_classes(root, a.text("-c"), blobs);
    return rc;
}

int write_mass_points(const module_call &call, const command_args &a, const char *const *axis_names, int count)
{
    blob_input blobs;
    int rc = read_blob_words_input(call.root, a, axis_names, count, blobs);
    if (rc != 0)
        return rc;
    const size_t n = static_cast<size_t>(blobs.classes.count());
    const size_t k = static_cast<size_t>(count);
    std::vector<int32_t> blob(n);
    std::vector<float> centres(n * k);  // blob after blob
    for (size_t i = 0; i < n; i++) {
        blob[i] = static_cast<int32_t>(i);
        blob_centre(blobs, static_cast<int>(i), &centres[i * k]);
    }
    const char *dout = a.text("-dout");
    if ((rc = insert_int_field(call.root, dout, "blob", blob.data(), n)) != 0)
        return rc;
    std::vector<float> axis(n);
    for (size_t c = 0; c < k; c++) {
        for (size_t i = 0; i < n; i++)
            axis[i] = centres[i * k + c];
        if ((rc = insert_float_field(call.root, dout, axis_names[c], axis.data(), n)) != 0)
            return rc;
    }
    return 0;
}

int write_frame_codes(const module_call &call, const command_args &a, int64_t width, int64_t height,
                      const char *const *axis_names, int count)
{
    blob_counting_frame frame{};
    if (!counting_frame_of(a.integer("-m"), a.integer("-v"), width, height, frame))
        return ERR_BAD_PARAMETERS;
    blob_input blobs;
    int rc = read_blob_words_input(call.root, a, axis_names, count, blobs);
    if (rc != 0)
        return rc;
    const size_t n = static_cast<size_t>(blobs.classes.count());
    std::vector<int32_t> codes(n);
    for (size_t i = 0; i < n; i++)
        codes[i] = blob_frame_side(blobs, frame, static_cast<int>(i));
    return insert_int_field(call.root, a.text("-dout"), "frame", codes.data(), n);
}

namespace {

const char *const plane_axes[] = {"x", "y"};

}  // namespace

int cmd_imtopbottompoints(const module_call &call, const command_args &a)
{
    im_image *fetched = nullptr;
    int rc = im_fetch(call.root, a.text("-i"), IM_FLOAT, 32, &fetched);
    if (rc != 0)
        return rc;
    const std::unique_ptr<im_image, int (*)(im_image *)> copy(fetched, im_free);
    const float_plane plane = plane_of(copy.get());

    extreme_search search;
    search.half_size = a.integer("-s");
    search.allow_equal = a.has("-neq");
    if (a.has("-t") != a.has("-b")) {
        search.top = a.has("-t");
        search.bottom = a.has("-b");
    }
    const point_list points = extreme_points(extreme_marks(plane, search), plane.width, search);

    const char *dout = a.text("-dout");
    if ((rc = use_or_make_frame(call.root, dout)) != 0 ||
        (rc = insert_float_field(call.root, dout, "x", points.x.data(), points.x.size())) != 0 ||
        (rc = insert_float_field(call.root, dout, "y", points.y.data(), points.y.size())) != 0)
        return rc;
    return insert_int_field(call.root, dout, "c", points.kind.data(), points.kind.size());
}

int cmd_immasspoints(const module_call &call, const command_args &a)
{
    return write_mass_points(call, a, plane_axes, 2);
}

int cmd_imgundersen(const module_call &call, const command_args &a)
{
    im_image *im = nullptr;
    const int rc = im_lookup(call.root, a.text("-i"), &im);
    if (rc != 0)
        return rc;
    return write_frame_codes(call, a, im->width, im->height, plane_axes, 2);
}

}  // namespace ril
