// The average and median filters over a (2r+1) x (2r+1) window.
//
// Both work on packed pixel values read once per pixel, never per window
// position. The average keeps running sums per channel (the sums are exact
// integers, so sliding them gives the same quotients as summing every
// window). The median is what a stable sort of each window by key (the sum
// of the channels) in window order would give, column by column from the
// left, top to bottom within a column: a running histogram of keys finds
// the median key and its rank among the window's values of that key; only
// where the image holds several colours of that key is the window walked
// to find the value of that rank. A window wider than the image repeats the
// places it clamps: each axis of the window is planned as runs of equal
// places, so the work stays within the image's size whatever the radius.
#include <stdint.h>
#include <stddef.h>
#include <string.h>

#include <algorithm>
#include <vector>

#include "image/core/image_entries.h"
#include "image/file_images/image_operations.h"
#include "image/file_images/pixels.h"

namespace ril {
namespace {

// One axis of the window plan as runs of equal places: plan index i stands
// for the image column (or row) window_coordinate(i - r, n), for i from 0 to
// n + 2r (the window of pixel x covers indexes x .. x + 2r).
struct axis_runs {
    std::vector<int32_t> place;  // the image column (or row) of each run
    std::vector<int64_t> start;  // each run's first plan index, and one past the last run
    std::vector<size_t> run_of;  // the run holding each plan index below n
};

// The runs of an axis of n pixels: the plan indexes that clamp to the edges
// (beyond one reflection) are one run each, every other index at most one.
void plan_runs(int32_t n, int64_t radius, axis_runs &runs)
{
    const int64_t total = int64_t{n} + 2 * radius + 1;
    for (int64_t i = 0; i < total;) {
        const int64_t p = i - radius;
        const int64_t next = p <= -int64_t{n} ? radius - n + 1 : p >= 2 * int64_t{n} - 1 ? total : i + 1;
        const int32_t place = window_coordinate(p, n);
        if (runs.place.empty() || runs.place.back() != place) {
            runs.place.push_back(place);
            runs.start.push_back(i);
        }
        i = next;
    }
    runs.start.push_back(total);
    runs.run_of.resize(static_cast<size_t>(n));
    for (size_t k = 0, i = 0; i < runs.run_of.size(); i++) {
        while (runs.start[k + 1] <= static_cast<int64_t>(i))
            k++;
        runs.run_of[i] = k;
    }
}

// How many plan indexes of run k lie in the window [from, from + side).
uint64_t run_share(const axis_runs &runs, size_t k, int64_t from, int64_t side)
{
    return static_cast<uint64_t>(std::min(runs.start[k + 1], from + side) - std::max(runs.start[k], from));
}

// The window's geometry for one image: where every window column and row
// lands after the reflection (and the clamp for windows wider than the image).
struct window_plan {
    int64_t radius;
    int64_t side;        // 2r + 1, below 2^32
    uint64_t positions;  // side x side, below 2^64
    int32_t width, height;
    axis_runs columns, rows;

    int32_t column_at(int64_t c) const { return window_coordinate(c - radius, width); }
    int32_t row_at(int64_t r) const { return window_coordinate(r - radius, height); }
};

void plan_window(const image_record *image, int32_t radius, window_plan &plan)
{
    plan.radius = radius;
    plan.side = 2 * int64_t{radius} + 1;
    plan.positions = static_cast<uint64_t>(plan.side) * static_cast<uint64_t>(plan.side);
    plan.width = image->width;
    plan.height = image->height;
    plan_runs(image->width, radius, plan.columns);
    plan_runs(image->height, radius, plan.rows);
}

bool is_byte_grey(const image_record *image)
{
    return image->kind == IMAGE_GREY && image->bytes_per_pixel == 1;
}

// Every pixel's packed value, row after row.
void read_packed(const image_record *image, std::vector<uint32_t> &values)
{
    const size_t width = static_cast<size_t>(image->width);
    values.resize(width * static_cast<size_t>(image->height));
    for (int32_t y = 0; y < image->height; y++)
        for (int32_t x = 0; x < image->width; x++)
            values[static_cast<size_t>(y) * width + static_cast<size_t>(x)] = get_pixel(x, y, image);
}

uint32_t channel(uint32_t value, int k)
{
    return k == 0 ? value & 0xFFu : k == 1 ? (value >> 8) & 0xFFu : value >> 16;
}

// A window's sum of one channel: up to 255 x side x side, which passes 64
// bits for radii near 2^31.
__extension__ typedef unsigned __int128 window_sum;

// The average, channels 0 (bits 0-7), 1 (bits 8-15) and 2 (bits 16 and up):
// column sums over the window's rows slide down the image, and each row's
// window sum slides along the column sums.
template <int Channels, class Value, class Store>
void average_filter(const image_record *image, const window_plan &plan, Value value, Store store)
{
    const size_t width = static_cast<size_t>(image->width);
    const int64_t side = plan.side;
    std::vector<uint64_t> columns(width * Channels, 0);

    // Adds (count > 0) or takes away one image row `count` times.
    auto add_row = [&](int32_t y, uint64_t count, bool add) {
        for (size_t x = 0; x < width; x++) {
            const uint32_t v = value(static_cast<int32_t>(x), y);
            for (int k = 0; k < Channels; k++) {
                uint64_t &column = columns[x * Channels + static_cast<size_t>(k)];
                column = add ? column + count * channel(v, k) : column - count * channel(v, k);
            }
        }
    };

    for (size_t k = 0; plan.rows.start[k] < side; k++)
        add_row(plan.rows.place[k], run_share(plan.rows, k, 0, side), true);
    for (int32_t y = 0; y < image->height; y++) {
        if (y > 0) {
            add_row(plan.row_at(y - 1), 1, false);
            add_row(plan.row_at(y + side - 1), 1, true);
        }
        window_sum sum[Channels] = {};
        for (size_t c = 0; plan.columns.start[c] < side; c++) {
            const uint64_t share = run_share(plan.columns, c, 0, side);
            for (int k = 0; k < Channels; k++)
                sum[k] += window_sum{share} *
                          columns[static_cast<size_t>(plan.columns.place[c]) * Channels + static_cast<size_t>(k)];
        }
        for (size_t x = 0; x < width; x++) {
            uint32_t packed = 0;
            for (int k = 0; k < Channels; k++)
                packed |= static_cast<uint32_t>(sum[k] / plan.positions) << (8 * k);
            store(static_cast<int32_t>(x), y, packed);
            if (x + 1 == width)
                break;
            const size_t leaving = static_cast<size_t>(plan.column_at(static_cast<int64_t>(x)));
            const size_t entering = static_cast<size_t>(plan.column_at(static_cast<int64_t>(x) + side));
            for (int k = 0; k < Channels; k++)
                sum[k] = sum[k] + columns[entering * Channels + static_cast<size_t>(k)] -
                         columns[leaving * Channels + static_cast<size_t>(k)];
        }
    }
}

// ---- The median -------------------------------------------------------------

// A value's key is the sum of its channels: at most 3 x 255 for what
// get_pixel gives. A grey byte is its own key (the same order as three times it).
constexpr int32_t key_levels = 3 * 255 + 1;

uint16_t key_of(uint32_t value)
{
    return static_cast<uint16_t>(channel(value, 0) + channel(value, 1) + channel(value, 2));
}

// The sliding histogram of keys: `level` is the median key and `below` the
// number of window values under it. Each row's window holds its distinct
// image rows with their counts, and its histogram counts each distinct
// column once with its multiplicity, so a row's work stays within the
// image's size whatever the radius. emit(x, y, key, rank) gets the median
// key and the median's rank among the window's values of that key.
template <class Emit>
void key_median(const std::vector<uint16_t> &keys, int32_t width, int32_t height, const window_plan &plan, Emit emit)
{
    const int64_t side = plan.side;
    const uint64_t middle = (plan.positions + 1) / 2 - 1;
    std::vector<const uint16_t *> rows;
    std::vector<uint64_t> weights;
    std::vector<uint64_t> histogram(key_levels);
    std::vector<size_t> slot_of_row(static_cast<size_t>(height), SIZE_MAX);
    for (int32_t y = 0; y < height; y++) {
        // The window's distinct rows with their counts (a row the window
        // reflects comes twice).
        rows.clear();
        weights.clear();
        for (size_t k = plan.rows.run_of[static_cast<size_t>(y)]; plan.rows.start[k] < y + side; k++) {
            const size_t row = static_cast<size_t>(plan.rows.place[k]);
            const uint64_t count = run_share(plan.rows, k, y, side);
            if (slot_of_row[row] == SIZE_MAX) {
                slot_of_row[row] = rows.size();
                rows.push_back(keys.data() + row * static_cast<size_t>(width));
                weights.push_back(count);
            } else {
                weights[slot_of_row[row]] += count;
            }
        }
        for (size_t k = plan.rows.run_of[static_cast<size_t>(y)]; plan.rows.start[k] < y + side; k++)
            slot_of_row[static_cast<size_t>(plan.rows.place[k])] = SIZE_MAX;

        std::fill(histogram.begin(), histogram.end(), 0);
        for (size_t c = 0; plan.columns.start[c] < side; c++) {
            const size_t column = static_cast<size_t>(plan.columns.place[c]);
            const uint64_t share = run_share(plan.columns, c, 0, side);
            for (size_t r = 0; r < rows.size(); r++)
                histogram[rows[r][column]] += weights[r] * share;
        }

        int32_t level = 0;
        uint64_t below = 0;
        for (int32_t x = 0;; x++) {
            while (below > middle)
                below -= histogram[static_cast<size_t>(--level)];
            while (below + histogram[static_cast<size_t>(level)] <= middle)
                below += histogram[static_cast<size_t>(level++)];
            emit(x, y, static_cast<uint16_t>(level), middle - below);
            if (x + 1 == width)
                break;
            const int32_t leaving = plan.column_at(x);
            const int32_t entering = plan.column_at(int64_t{x} + side);
            for (size_t r = 0; r < rows.size(); r++) {
                const uint16_t gone = rows[r][leaving], come = rows[r][entering];
                histogram[gone] -= weights[r];
                histogram[come] += weights[r];
                if (gone < level)
                    below -= weights[r];
                if (come < level)
                    below += weights[r];
            }
        }
    }
}

// The value a stable sort of the window by key puts at the median: among
// the window's values of that key, in window order (columns from the left,
// top to bottom within a column), the one of that rank. Walked by runs, so
// a window larger than the image costs what the image holds.
struct window_walk {
    const std::vector<uint32_t> &values;
    const std::vector<uint16_t> &keys;
    size_t width;
    int64_t side;
    const axis_runs &columns, &rows;

    uint32_t value_of_rank(int32_t x, int32_t y, uint16_t key, uint64_t rank) const
    {
        const size_t first_row = rows.run_of[static_cast<size_t>(y)];
        for (size_t c = columns.run_of[static_cast<size_t>(x)]; columns.start[c] < x + side; c++) {
            const size_t column = static_cast<size_t>(columns.place[c]);
            auto at = [&](size_t r) { return static_cast<size_t>(rows.place[r]) * width + column; };
            uint64_t in_column = 0;
            for (size_t r = first_row; rows.start[r] < y + side; r++)
                if (keys[at(r)] == key)
                    in_column += run_share(rows, r, y, side);
            const uint64_t in_run = in_column * run_share(columns, c, x, side);
            if (rank >= in_run) {
                rank -= in_run;
                continue;
            }
            // Every repeat of the column holds the same values: the rank falls in the first.
            rank %= in_column;
            for (size_t r = first_row;; r++) {
                if (keys[at(r)] != key)
                    continue;
                const uint64_t n = run_share(rows, r, y, side);
                if (rank < n)
                    return values[at(r)];
                rank -= n;
            }
        }
        return 0;  // not reached: the rank lies in the window
    }
};

// The median of a grey image of one byte per pixel: its bytes are the keys.
void grey_median_filter(const image_record *source, const window_plan &plan, image_record *target)
{
    const size_t width = static_cast<size_t>(source->width);
    std::vector<uint16_t> keys;
    keys.reserve(width * static_cast<size_t>(source->height));
    for (int32_t y = 0; y < source->height; y++)
        keys.insert(keys.end(), source->rows[y], source->rows[y] + width);
    key_median(keys, source->width, source->height, plan, [&](int32_t x, int32_t y, uint16_t key, uint64_t) {
        target->rows[y][x] = static_cast<unsigned char>(key);
    });
}

// The median of any other image, as a stable sort of each window by key
// would give it. A key that only one colour of the image has gives that
// colour at once; a key shared by several colours is resolved by the
// window's order.
void colour_median_filter(const image_record *source, const std::vector<uint32_t> &values, const window_plan &plan,
                          const pixel_writer &writer)
{
    std::vector<uint16_t> keys(values.size());
    std::vector<uint32_t> colour_of_key(key_levels);
    std::vector<uint8_t> seen(key_levels), mixed(key_levels);
    for (size_t i = 0; i < values.size(); i++) {
        const uint16_t key = keys[i] = key_of(values[i]);
        if (!seen[key]) {
            seen[key] = 1;
            colour_of_key[key] = values[i];
        } else if (colour_of_key[key] != values[i]) {
            mixed[key] = 1;
        }
    }
    const window_walk walk{values, keys, static_cast<size_t>(source->width), plan.side, plan.columns, plan.rows};
    key_median(keys, source->width, source->height, plan, [&](int32_t x, int32_t y, uint16_t key, uint64_t rank) {
        writer.put(x, y, mixed[key] ? walk.value_of_rank(x, y, key, rank) : colour_of_key[key]);
    });
}

}  // namespace

int filter_image(root_handle root, const char *in, const char *out, int32_t radius, int method)
{
    image_record *source;
    int rc = fetch_image(root, in, &source);
    if (rc != 0)
        return rc;
    if (source->bytes_per_pixel < 1)
        return ERR_IMAGE_NO_BYTES;
    if (radius < 0)
        return ERR_BAD_PARAMETERS;
    if (method != filter_average && method != filter_median)
        return ERR_UNKNOWN_FEATURE;

    // Everything the filter needs is had before the output is entered.
    window_plan plan;
    plan_window(source, radius, plan);
    const bool grey = is_byte_grey(source);
    std::vector<uint32_t> values;
    if (!grey)
        read_packed(source, values);

    image_record *target;
    if ((rc = enter_derived_image(root, source, out, &target)) != 0)
        return rc;
    if (source->width == 0 || source->height == 0)
        return 0;

    const size_t width = static_cast<size_t>(source->width);
    if (grey && method == filter_median) {
        grey_median_filter(source, plan, target);
    } else if (grey) {
        average_filter<1>(
            source, plan, [&](int32_t x, int32_t y) -> uint32_t { return source->rows[y][x]; },
            [&](int32_t x, int32_t y, uint32_t v) { target->rows[y][x] = static_cast<unsigned char>(v); });
    } else {
        const pixel_writer writer(target);
        if (method == filter_median)
            colour_median_filter(source, values, plan, writer);
        else
            average_filter<3>(
                source, plan,
                [&](int32_t x, int32_t y) { return values[static_cast<size_t>(y) * width + static_cast<size_t>(x)]; },
                [&](int32_t x, int32_t y, uint32_t v) { writer.put(x, y, v); });
    }
    return 0;
}

}  // namespace ril
