// The average and median filters over a (2r+1) x (2r+1) window.
//
// Both work on packed pixel values read once per pixel, never per window
// position. The average keeps running sums per channel (the sums are exact
// integers, so sliding them gives the same quotients as summing every
// window). The median of a grey image of one byte per pixel keeps a running
// histogram (a grey value is its own key, so equal keys are equal values and
// the window order cannot matter); other images sort each window by key with
// a stable insertion sort in window order, column by column from the left,
// top to bottom within a column, so among equal keys the first one wins.
#include <stdint.h>
#include <string.h>

#include <vector>

#include "image/image_entries.h"
#include "image/image_operations.h"
#include "image/pixels.h"
#include "kernel/platform/memory_limit.h"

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

// The median of a grey image of one byte per pixel: a histogram of the
// window slides along each row; `level` is the median and `below` the number
// of window values under it. A window wider than the image holds a row or
// column many times over, so each source row and column is counted once with
// its multiplicity: a row's work stays within the image's size whatever the
// radius.
void grey_median_filter(const image_record *source, const window_plan &plan, image_record *target)
{
    const size_t side = static_cast<size_t>(plan.side);
    const int64_t middle = (plan.positions + 1) / 2 - 1;
    std::vector<int64_t> row_weight(static_cast<size_t>(source->height));
    std::vector<int64_t> column_weight(static_cast<size_t>(source->width));
    std::vector<const unsigned char *> rows;
    std::vector<int64_t> weights;
    for (int32_t y = 0; y < source->height; y++) {
        // The window's distinct rows with their counts (the counts are reset as they are taken).
        rows.clear();
        weights.clear();
        for (size_t r = 0; r < side; r++)
            row_weight[static_cast<size_t>(plan.row_at[static_cast<size_t>(y) + r])]++;
        for (size_t r = 0; r < side; r++) {
            const int32_t row = plan.row_at[static_cast<size_t>(y) + r];
            if (row_weight[static_cast<size_t>(row)] > 0) {
                rows.push_back(source->rows[row]);
                weights.push_back(row_weight[static_cast<size_t>(row)]);
                row_weight[static_cast<size_t>(row)] = 0;
            }
        }

        int64_t histogram[256] = {};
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
        unsigned char *out = target->rows[y];
        for (int32_t x = 0;; x++) {
            while (below > middle)
                below -= histogram[--level];
            while (below + histogram[level] <= middle)
                below += histogram[level++];
            out[x] = static_cast<unsigned char>(level);
            if (x + 1 == source->width)
                break;
            const int32_t leaving = plan.column_at[static_cast<size_t>(x)];
            const int32_t entering = plan.column_at[static_cast<size_t>(x) + side];
            for (size_t r = 0; r < rows.size(); r++) {
                const unsigned char gone = rows[r][leaving], come = rows[r][entering];
                histogram[gone] -= weights[r];
                histogram[come] += weights[r];
                below += weights[r] * ((come < level) - (gone < level));
            }
        }
    }
}

// The median of any image: each window sorted by key (the sum of the three
// channels) with a stable insertion sort in window order.
void sorted_median_filter(const image_record *source, const std::vector<uint32_t> &values,
                          const window_plan &plan, const pixel_writer &writer)
{
    const size_t width = static_cast<size_t>(source->width);
    const size_t side = static_cast<size_t>(plan.side);
    const size_t positions = static_cast<size_t>(plan.positions);
    const size_t middle = (positions + 1) / 2 - 1;
    std::vector<uint32_t> keys(positions), window(positions);
    for (int32_t y = 0; y < source->height; y++) {
        for (size_t x = 0; x < width; x++) {
            size_t n = 0;
            for (size_t c = 0; c < side; c++) {
                const size_t column = static_cast<size_t>(plan.column_at[x + c]);
                for (size_t r = 0; r < side; r++) {
                    const size_t row = static_cast<size_t>(plan.row_at[static_cast<size_t>(y) + r]);
                    const uint32_t v = values[row * width + column];
                    const uint32_t key = channel(v, 0) + channel(v, 1) + channel(v, 2);
                    size_t at = n++;
                    for (; at > 0 && keys[at - 1] > key; at--) {  // moves only past strictly larger keys
                        keys[at] = keys[at - 1];
                        window[at] = window[at - 1];
                    }
                    keys[at] = key;
                    window[at] = v;
                }
            }
            writer.put(static_cast<int32_t>(x), y, window[middle]);
        }
    }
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
    // The median of colours sorts each window in two arrays of its size.
    if (!grey && method == filter_median && !request_fits(static_cast<double>(plan.positions), 2 * sizeof(uint32_t)))
        return ERR_NO_MEMORY;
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
            sorted_median_filter(source, values, plan, writer);
        else
            average_filter<3>(
                source, plan,
                [&](int32_t x, int32_t y) { return values[static_cast<size_t>(y) * width + static_cast<size_t>(x)]; },
                [&](int32_t x, int32_t y, uint32_t v) { writer.put(x, y, v); });
    }
    return 0;
}

}  // namespace ril
