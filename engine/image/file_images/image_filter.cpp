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
// to find the value of that rank.
#include <stdint.h>
#include <string.h>

#include <algorithm>
#include <vector>

#include "image/core/image_entries.h"
#include "image/file_images/image_operations.h"
#include "image/file_images/pixels.h"

namespace ril {
namespace {

// The window's geometry for one image: where every window column and row
// lands after the reflection (and the clamp for windows wider than the image).
struct window_plan {
    int32_t radius;
    int32_t side;       // 2r + 1
    int64_t positions;  // side x side
    std::vector<int32_t> column_at;  // column of window column c - r, for c in 0 .. width + 2r
    std::vector<int32_t> row_at;     // likewise for rows
};

void plan_window(const image_record *image, int32_t radius, window_plan &plan)
{
    plan.radius = radius;
    plan.side = 2 * radius + 1;
    plan.positions = int64_t{plan.side} * plan.side;
    plan.column_at.resize(static_cast<size_t>(image->width) + 2 * static_cast<size_t>(radius) + 1);
    plan.row_at.resize(static_cast<size_t>(image->height) + 2 * static_cast<size_t>(radius) + 1);
    for (size_t c = 0; c < plan.column_at.size(); c++)
        plan.column_at[c] = window_coordinate(static_cast<int64_t>(c) - radius, image->width);
    for (size_t r = 0; r < plan.row_at.size(); r++)
        plan.row_at[r] = window_coordinate(static_cast<int64_t>(r) - radius, image->height);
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

// The average, channels 0 (bits 0-7), 1 (bits 8-15) and 2 (bits 16 and up):
// column sums over the window's rows slide down the image, and each row's
// window sum slides along the column sums.
template <int Channels, class Value, class Store>
void average_filter(const image_record *image, const window_plan &plan, Value value, Store store)
{
    const size_t width = static_cast<size_t>(image->width);
    const uint64_t positions = static_cast<uint64_t>(plan.positions);
    const size_t side = static_cast<size_t>(plan.side);
    std::vector<uint64_t> columns(width * Channels, 0);

    auto add_row = [&](int32_t y, bool add) {
        for (size_t x = 0; x < width; x++) {
            const uint32_t v = value(static_cast<int32_t>(x), y);
            for (int k = 0; k < Channels; k++) {
                if (add)
                    columns[x * Channels + static_cast<size_t>(k)] += channel(v, k);
                else
                    columns[x * Channels + static_cast<size_t>(k)] -= channel(v, k);
            }
        }
    };

    for (size_t r = 0; r < side; r++)
        add_row(plan.row_at[r], true);
    for (int32_t y = 0; y < image->height; y++) {
        if (y > 0) {
            add_row(plan.row_at[static_cast<size_t>(y) - 1], false);
            add_row(plan.row_at[static_cast<size_t>(y) + side - 1], true);
        }
        uint64_t sum[Channels] = {};
        for (size_t c = 0; c < side; c++)
            for (int k = 0; k < Channels; k++)
                sum[k] += columns[static_cast<size_t>(plan.column_at[c]) * Channels + static_cast<size_t>(k)];
        for (size_t x = 0; x < width; x++) {
            uint32_t packed = 0;
            for (int k = 0; k < Channels; k++)
                packed |= static_cast<uint32_t>(sum[k] / positions) << (8 * k);
            store(static_cast<int32_t>(x), y, packed);
            if (x + 1 == width)
                break;
            const size_t leaving = static_cast<size_t>(plan.column_at[x]);
            const size_t entering = static_cast<size_t>(plan.column_at[x + side]);
            for (int k = 0; k < Channels; k++)
                sum[k] += columns[entering * Channels + static_cast<size_t>(k)] -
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

// One axis of the window plan as runs of equal places. A window wider than
// the image repeats the places it clamps, so it spans at most about three
// runs per pixel of the axis whatever the radius.
struct axis_runs {
    std::vector<int32_t> place;  // the image column (or row) of each run
    std::vector<int64_t> start;  // each run's first plan index, and one past the last run
    std::vector<size_t> run_of;  // the run holding each plan index
};

void plan_runs(const std::vector<int32_t> &at, axis_runs &runs)
{
    runs.run_of.resize(at.size());
    for (size_t i = 0; i < at.size(); i++) {
        if (i == 0 || at[i] != at[i - 1]) {
            runs.place.push_back(at[i]);
            runs.start.push_back(static_cast<int64_t>(i));
        }
        runs.run_of[i] = runs.place.size() - 1;
    }
    runs.start.push_back(static_cast<int64_t>(at.size()));
}

// How many plan indexes of run k lie in the window [from, from + side).
int64_t run_share(const axis_runs &runs, size_t k, int64_t from, int64_t side)
{
    return std::min(runs.start[k + 1], from + side) - std::max(runs.start[k], from);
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
    const size_t side = static_cast<size_t>(plan.side);
    const int64_t middle = (plan.positions + 1) / 2 - 1;
    std::vector<int64_t> row_weight(static_cast<size_t>(height));
    std::vector<int64_t> column_weight(static_cast<size_t>(width));
    std::vector<const uint16_t *> rows;
    std::vector<int64_t> weights;
    std::vector<int64_t> histogram(key_levels);
    for (int32_t y = 0; y < height; y++) {
        // The window's distinct rows with their counts (the counts are reset as they are taken).
        rows.clear();
        weights.clear();
        for (size_t r = 0; r < side; r++)
            row_weight[static_cast<size_t>(plan.row_at[static_cast<size_t>(y) + r])]++;
        for (size_t r = 0; r < side; r++) {
            const size_t row = static_cast<size_t>(plan.row_at[static_cast<size_t>(y) + r]);
            if (row_weight[row] > 0) {
                rows.push_back(keys.data() + row * static_cast<size_t>(width));
                weights.push_back(row_weight[row]);
                row_weight[row] = 0;
            }
        }

        std::fill(histogram.begin(), histogram.end(), 0);
        for (size_t c = 0; c < side; c++)
            column_weight[static_cast<size_t>(plan.column_at[c])]++;
        for (size_t c = 0; c < side; c++) {
            const size_t column = static_cast<size_t>(plan.column_at[c]);
            if (column_weight[column] == 0)
                continue;
            for (size_t r = 0; r < rows.size(); r++)
                histogram[rows[r][column]] += weights[r] * column_weight[column];
            column_weight[column] = 0;
        }

        int32_t level = 0;
        int64_t below = 0;
        for (int32_t x = 0;; x++) {
            while (below > middle)
                below -= histogram[static_cast<size_t>(--level)];
            while (below + histogram[static_cast<size_t>(level)] <= middle)
                below += histogram[static_cast<size_t>(level++)];
            emit(x, y, static_cast<uint16_t>(level), middle - below);
            if (x + 1 == width)
                break;
            const int32_t leaving = plan.column_at[static_cast<size_t>(x)];
            const int32_t entering = plan.column_at[static_cast<size_t>(x) + side];
            for (size_t r = 0; r < rows.size(); r++) {
                const uint16_t gone = rows[r][leaving], come = rows[r][entering];
                histogram[gone] -= weights[r];
                histogram[come] += weights[r];
                below += weights[r] * ((come < level) - (gone < level));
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
    axis_runs columns, rows;

    uint32_t value_of_rank(int32_t x, int32_t y, uint16_t key, int64_t rank) const
    {
        const size_t first_row = rows.run_of[static_cast<size_t>(y)];
        for (size_t c = columns.run_of[static_cast<size_t>(x)]; columns.start[c] < x + side; c++) {
            const size_t column = static_cast<size_t>(columns.place[c]);
            auto at = [&](size_t r) { return static_cast<size_t>(rows.place[r]) * width + column; };
            int64_t in_column = 0;
            for (size_t r = first_row; rows.start[r] < y + side; r++)
                if (keys[at(r)] == key)
                    in_column += run_share(rows, r, y, side);
            const int64_t in_run = in_column * run_share(columns, c, x, side);
            if (rank >= in_run) {
                rank -= in_run;
                continue;
            }
            // Every repeat of the column holds the same values: the rank falls in the first.
            rank %= in_column;
            for (size_t r = first_row;; r++) {
                if (keys[at(r)] != key)
                    continue;
                const int64_t n = run_share(rows, r, y, side);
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
    key_median(keys, source->width, source->height, plan, [&](int32_t x, int32_t y, uint16_t key, int64_t) {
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
    window_walk walk{values, keys, static_cast<size_t>(source->width), plan.side, {}, {}};
    plan_runs(plan.column_at, walk.columns);
    plan_runs(plan.row_at, walk.rows);
    key_median(keys, source->width, source->height, plan, [&](int32_t x, int32_t y, uint16_t key, int64_t rank) {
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
    // side * side in double: a radius near 2^31 squares past 64 bits.
    const double side = 2.0 * radius + 1;
    if (side * side > INT32_MAX)
        return ERR_NO_MEMORY;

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
