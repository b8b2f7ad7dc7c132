// imgfeat and flocfeat: threshold selection, the counting frame, and the
// features of the admitted regions.
#include "image/analysis/counting_frame.h"

#include <stdio.h>

#include <algorithm>
#include <array>
#include <string>

#include "image/core/analysis_entries.h"
#include "image/core/image_entries.h"
#include "image/core/integer_part.h"
#include "kernel/interpreter/messages.h"
#include "kernel/namespace/frames.h"

namespace ril {

namespace {

// Regions smaller than this are admitted but not measured.
constexpr int64_t smallest_measured = 20;

// The product is formed in 64 bits, and a width or height of zero or less gives 0 instead of
// wrapping to a huge count.
uint64_t pixel_total(const image_record &image)
{
    return image.width > 0 && image.height > 0
               ? static_cast<uint64_t>(image.width) * static_cast<uint64_t>(image.height)
               : 0;
}

}  // namespace

// Both edges are inclusive pixel positions: a width of 100 with margin 10 gives xa = 10 and xb =
// 89. With margin 0 the frame is the whole image, yet column 0 and the last row are still
// exclusion lines. With margin 50, xa and xb meet or cross (50 and 49 for width 100), so no region
// can be admitted.
counting_frame make_counting_frame(int32_t width, int32_t height, int32_t margin)
{
    const int64_t m = std::clamp(margin, 0, 50);
    counting_frame f;
    // The multiplication is widened to 64 bits so that width times 50 can't overflow; the division
    // then rounds the margin down.
    f.xa = static_cast<int32_t>(static_cast<int64_t>(width) * m / 100);
    f.xb = width - 1 - f.xa;
    f.ya = static_cast<int32_t>(static_cast<int64_t>(height) * m / 100);
    f.yb = height - 1 - f.ya;
    return f;
}

// One pass over the region's box both builds the mask and tests the frame. There is no early exit
// when an excluded pixel turns up, so the mask is complete whatever the answer. Touching the left
// or bottom line excludes a region, while touching only the right or top edge doesn't, so an
// object cut by two neighbouring frames isn't counted in both.
bool frame_admits(const image_record &image, const region_labels &labels, uint32_t region,
                  const counting_frame &frame, object_mask &mask)
{
    const region_box &box = labels.boxes[region];
    mask.width = box.x_max - box.x_min + 1;
    mask.height = box.y_max - box.y_min + 1;
    // -1 marks cells of the box outside the region. Grey values are 0 to 255, so a black pixel (0)
    // stays distinct from a cell that doesn't belong. assign also wipes what the previous region
    // left in a reused mask.
    mask.cells.assign(static_cast<size_t>(mask.width) * static_cast<size_t>(mask.height), -1);
    bool inside = false, excluded = false;
    int16_t *cell = mask.cells.data();
    for (int32_t y = box.y_min; y <= box.y_max; y++) {
        const unsigned char *grey = image.rows[y];
        for (int32_t x = box.x_min; x <= box.x_max; x++, cell++) {
            if (labels.region_at(x, y) != region)
                continue;
            *cell = grey[x];
            if (x >= frame.xa && x <= frame.xb && y >= frame.ya && y <= frame.yb)
                inside = true;
            // The left line runs over the full image height, and the bottom line reaches only as
            // far as xb, so a pixel to the right of xb never excludes its region.
            if (x <= frame.xa || (x <= frame.xb && y >= frame.yb))
                excluded = true;
        }
    }
    return inside && !excluded;
}

// ---- Threshold selection -------------------------------------------------

namespace {

using grey_histogram = std::array<uint64_t, 256>;

// The grey values of the pixels at x >= 1 and y >= 1.
grey_histogram selection_histogram(const image_record &image)
{
    // An image one pixel wide or high gives an all-zero histogram, which is why some rules in
    // select_threshold test is_empty first.
    grey_histogram counts{};
    for (int32_t y = 1; y < image.height; y++)
        for (int32_t x = 1; x < image.width; x++)
            counts[image.rows[y][x]]++;
    return counts;
}

bool is_empty(const grey_histogram &counts)
{
    for (uint64_t c : counts)
        if (c)
            return false;
    return true;
}

// The first level whose cumulative count reaches `needed`, or -1.
int32_t first_level_reaching(const grey_histogram &counts, uint64_t needed)
{
    // A needed count of 0 is met at level 0 even when the histogram is empty.
    uint64_t cumulative = 0;
    for (int32_t g = 0; g < 256; g++) {
        cumulative += counts[static_cast<size_t>(g)];
        if (cumulative >= needed)
            return g;
    }
    return -1;
}

// The first level whose cumulative count reaches percent/100 of n, or -1.
// Compared in integers, so a share that is exactly reached counts.
int32_t first_level_reaching_percent(const grey_histogram &counts, int64_t percent, uint64_t n)
{
    // No cumulative count could be meant by a share above 100, so the caller keeps its code as the
    // threshold.
    if (percent > 100)
        return -1;
    uint64_t cumulative = 0;
    for (int32_t g = 0; g < 256; g++) {
        cumulative += counts[static_cast<size_t>(g)];
        // n also counts the first row and column, which the histogram leaves out. For a 10 x 10
        // image the counts sum to 81 at most: 81 percent can still be reached (8100 >= 8100),
        // while 82 percent gives -1.
        if (cumulative * 100 >= static_cast<uint64_t>(percent) * n)
            return g;
    }
    return -1;
}

// The strict comparison lets the lowest level win a tie. An empty histogram would give 0, the same
// as a black image, so the caller checks for that beforehand.
int32_t most_frequent_level(const grey_histogram &counts)
{
    int32_t best = 0;
    for (int32_t g = 1; g < 256; g++)
        if (counts[static_cast<size_t>(g)] > counts[static_cast<size_t>(best)])
            best = g;
    return best;
}

// trunc(sum of g * count(g) / N), the sum exact.
int32_t mean_level(const grey_histogram &counts, uint64_t n)
{
    // Guards the division below. Since n covers the whole image, a 3 x 3 image of grey 100 has
    // four counted pixels and yields 400 / 9, truncated to 44.
    if (n == 0)
        return 0;
    uint64_t sum = 0;
    for (size_t g = 0; g < counts.size(); g++)
        sum += g * counts[g];
    return static_cast<int32_t>(integer_part(static_cast<double>(sum) / static_cast<double>(n)));
}

}  // namespace

// The threshold starts as the code itself and is replaced only by a rule that finds a level of 0
// or more. A caller can therefore see a negative threshold come back, and measure_framed_regions
// turns that into minima segmentation for imgfeat.
threshold_choice select_threshold(const image_record &image, int32_t code, frame_command command)
{
    threshold_choice choice{code, 0.0};
    const grey_histogram counts = selection_histogram(image);
    const uint64_t n = pixel_total(image);
    auto keep = [&](int32_t level) {
        if (level >= 0)
            choice.threshold = level;
    };
    switch (code) {
    case -103:
        if (!is_empty(counts))
            keep(most_frequent_level(counts));
        break;
    case -102:
        keep(mean_level(counts, n));
        break;
    case -101:
        // Half of n rounds down: a 3 x 3 image needs 4 and has exactly 4 counted pixels, while a 2
        // x 2 image needs 2, has 1, and keeps -101.
        keep(first_level_reaching(counts, n / 2));
        break;
    case -200: {
        if (is_empty(counts))
            break;
        // The two scans narrow the range to the levels that occur. They have no bounds check of
        // their own and rely on the is_empty test above to stop inside the array.
        int32_t lo = 0, hi = 255;
        while (!counts[static_cast<size_t>(lo)])
            lo++;
        while (!counts[static_cast<size_t>(hi)])
            hi--;
        // The box passed here spans the whole image, first row and column included, although lo
        // and hi come from the histogram without them.
        keep(count_threshold(image, 0, 0, image.width - 1, image.height - 1, smallest_measured, lo, hi));
        if (command == frame_command::imgfeat) {
            uint64_t up_to = 0;
            // If no level was found the threshold is still -200, the loop doesn't run and the
            // quantile stays 0. n can't be 0 here, because a non-empty histogram implies pixels.
            for (int32_t g = 0; g <= choice.threshold; g++)
                up_to += counts[static_cast<size_t>(g)];
            choice.quantile = 100.0 * static_cast<double>(up_to) / static_cast<double>(n);
        }
        break;
    }
    case -300:
        if (command == frame_command::imgfeat) {
            // -1 is the signal that makes measure_framed_regions segment by minima instead of by a
            // level.
            choice.threshold = -1;
            break;
        }
        [[fallthrough]];
    default:
        // The code is negated to a percentage, so -25 asks for the level reached by 25 percent of
        // the pixels. For flocfeat, -300 arrives here as 300 percent, finds no level and stays
        // -300. Widening before the negation keeps the smallest 32-bit code from overflowing.
        keep(first_level_reaching_percent(counts, -static_cast<int64_t>(code), n));
        break;
    }
    return choice;
}

// ---- Measuring ------------------------------------------------------------------

int measure_framed_regions(const image_record &image, int32_t threshold, const counting_frame &frame,
                           frame_command command, std::vector<object_measures> &measured)
{
    // Cleared before anything can fail, so an error never leaves the caller with measures from an
    // earlier run.
    measured.clear();
    msg_fprintf(stdout, "Allocating memory...");
    region_labels labels;
    msg_fprintf(stdout, "Segmentating image...");
    int rc = threshold < 0 && command == frame_command::imgfeat
                 ? segment_by_minima(image, labels)
                 : label_regions(image, threshold, region_bookkeeping::boxes, labels);
    if (rc != 0)
        return rc;
    msg_fprintf(stdout, "Measuring objects...");
    object_mask mask;
    for (uint32_t k = 1; k <= labels.count; k++) {
        // The root test comes first, so frame_admits, the costly scan, runs only for root labels.
        // When it admits a region, the mask holds that region's cells for the area test and the
        // measuring below.
        if (!labels.is_root(k) || !frame_admits(image, labels, k, frame, mask))
            continue;
        if (object_area(mask) >= smallest_measured)
            measured.push_back(measure_object(mask));
    }
    return 0;
}

namespace {

// The steps both commands share up to the measured regions.
int find_framed_regions(root_handle root, const char *in, int32_t value, int32_t margin, frame_command command,
                        threshold_choice &choice, std::vector<object_measures> &measured)
{
    image_record *image = nullptr;
    int rc = fetch_image(root, in, &image);
    if (rc != 0)
        return rc;
    msg_fprintf(stdout, "Using image from (0,0) to (%d,%d)...", image->width - 1, image->height - 1);
    const counting_frame frame = make_counting_frame(image->width, image->height, margin);
    msg_fprintf(stdout, "Using Gundersen frame from (%d,%d) to (%d,%d)...", frame.xa, frame.ya, frame.xb, frame.yb);
    // A value of 0 or more is used as the threshold directly, with quantile 0; only negative
    // values go through the selection rules.
    choice = threshold_choice{value, 0.0};
    if (value < 0) {
        msg_fprintf(stdout, "Selecting threshold...");
        choice = select_threshold(*image, value, command);
        msg_fprintf(stdout, "Using threshold: %d", choice.threshold);
    }
    return measure_framed_regions(*image, choice.threshold, frame, command, measured);
}

// The five moments of one feature's distribution over the measured regions;
// the histogram holds only the values that occur, so a feature of enormous
// range costs no more than its number of regions.
void feature_moments(const std::vector<int64_t> &values, double out[moment_count])
{
    // Works on a sorted copy so that equal values form runs, each becoming one bin with its share
    // of the regions. The values 5, 3, 5, 5 give the bins (3, 0.25) and (5, 0.75). The caller must
    // not pass an empty list, as image_features ensures.
    std::vector<int64_t> sorted(values);
    std::sort(sorted.begin(), sorted.end());
    std::vector<histogram_bin> bins;
    const double total = static_cast<double>(sorted.size());
    for (size_t i = 0; i < sorted.size();) {
        size_t j = i;
        while (j < sorted.size() && sorted[j] == sorted[i])
            j++;
        bins.push_back(histogram_bin{static_cast<double>(sorted[i]), static_cast<double>(j - i) / total});
        i = j;
    }
    hist_moments(bins.data(), bins.size(), out);
}

}  // namespace

// Reduces the regions to one row: the threshold, perhaps the quantile, and every moment of every
// feature. All of this is computed before the output frame is created, so a failed lookup or
// segmentation creates no frame. An insert that fails later returns at once and leaves the fields
// already inserted.
int image_features(root_handle root, const char *in, const char *out, int32_t value, int32_t margin)
{
    threshold_choice choice{};
    std::vector<object_measures> measured;
    int rc = find_framed_regions(root, in, value, margin, frame_command::imgfeat, choice, measured);
    if (rc != 0)
        return rc;

    msg_fprintf(stdout, "Calculating features...");
    std::vector<std::array<int64_t, feature_count>> scaled(measured.size());
    for (size_t r = 0; r < measured.size(); r++)
        scaled_features(measured[r], feature_scaling::imgfeat, scaled[r].data());
    // Zeroed so that an image with no measured regions still gets all its moment fields, each
    // holding 0.
    float moments[feature_count][moment_count] = {};
    std::vector<int64_t> values(measured.size());
    for (int f = 0; f < feature_count; f++) {
        if (measured.empty()) {
            msg_fprintf(stdout, "Busted distribution");
            continue;
        }
        for (size_t r = 0; r < measured.size(); r++)
            values[r] = scaled[r][static_cast<size_t>(f)];
        double m[moment_count];
        feature_moments(values, m);
        for (int k = 0; k < moment_count; k++)
            moments[f][k] = static_cast<float>(m[k]);
    }

    msg_fprintf(stdout, "Inserting data...");
    if ((rc = create_data_frame(root, out)) != 0)
        return rc;
    if ((rc = insert_int_field(root, out, "thres", &choice.threshold, 1)) != 0)
        return rc;
    // The field exists only when rule -200 gave a quantile, so readers of the frame can't count on
    // it.
    if (choice.quantile > 0) {
        const float quantile = static_cast<float>(choice.quantile);
        if ((rc = insert_float_field(root, out, "quant", &quantile, 1)) != 0)
            return rc;
    }
    for (int f = 0; f < feature_count; f++)
        for (int k = 0; k < moment_count; k++) {
            const std::string name = std::string(feature_names[f]) + "_" + moment_names[k];
            if ((rc = insert_float_field(root, out, name.c_str(), &moments[f][k], 1)) != 0)
                return rc;
        }
    msg_fprintf(stdout, "Done!");
    return 0;
}

// Unlike image_features, this stores one row per measured region. Each feature has its own column,
// and all columns are filled in the same loop, so row r describes the same region in each of them.
// With no regions the columns are inserted with length 0.
int floc_features(root_handle root, const char *in, const char *out, int32_t value, int32_t margin)
{
    threshold_choice choice{};
    std::vector<object_measures> measured;
    int rc = find_framed_regions(root, in, value, margin, frame_command::flocfeat, choice, measured);
    if (rc != 0)
        return rc;

    msg_fprintf(stdout, "%d objects measured", static_cast<int>(measured.size()));
    std::vector<float> columns[feature_count];
    for (const object_measures &m : measured) {
        float plain[feature_count];
        plain_features(m, plain);
        for (int f = 0; f < feature_count; f++)
            columns[f].push_back(plain[f]);
    }
    msg_fprintf(stdout, "Inserting data...");
    if ((rc = create_data_frame(root, out)) != 0)
        return rc;
    for (int f = 0; f < feature_count; f++)
        if ((rc = insert_float_field(root, out, feature_names[f], columns[f].data(), columns[f].size())) != 0)
            return rc;
    msg_fprintf(stdout, "Done!");
    return 0;
}

}  // namespace ril
