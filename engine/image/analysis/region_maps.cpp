// uad and tsipix.
#include "image/analysis/region_maps.h"

#include <algorithm>

#include "image/core/analysis_entries.h"
#include "image/core/image_entries.h"
#include "image/core/integer_part.h"
#include "image/analysis/region_measures.h"
#include "kernel/interpreter/messages.h"
#include "kernel/namespace/frames.h"
#include "kernel/namespace/namespace.h"
#include "kernel/platform/memory_limit.h"

namespace ril {

// Measures the regions of a thresholded image and carries the numbers either into a histogram or
// back to the pixels. Both routes segment with label_regions, let measure_regions fill arrays
// indexed by root label, and count only regions of least_counted_area pixels or more.
// feature_distribution_vector stores the histogram as a float vector. pixel_map_frame reads pairs
// of value and threshold, gets hit counts from pixel_hits and writes one row per hit pixel,
// coloured by hit_colour. Labels and region values must come from the same segmentation, because a
// root label indexes both.
int measure_regions(const image_record &image, const region_labels &labels, int32_t feature, region_values &out)
{
    // One slot more than there are labels, so a label is its own index and slot 0 stays 0.
    out.area.assign(static_cast<size_t>(labels.count) + 1, 0);
    out.value.assign(static_cast<size_t>(labels.count) + 1, 0);
    object_mask mask;
    for (uint32_t k = 1; k <= labels.count; k++) {
        if (!labels.is_root(k))
            continue;
        // Has to come before scaled[feature - 1] is read: feature 0 would index -1, and feature 9
        // one past the eight values.
        if (feature < 1 || feature > feature_count)
            return ERR_BAD_PARAMETERS;
        fill_object_mask(image, labels, k, labels.boxes[k], mask);
        const object_measures m = measure_object(mask);
        int64_t scaled[feature_count];
        scaled_features(m, feature_scaling::uad, scaled);
        out.area[k] = m.area;
        out.value[k] = scaled[feature - 1];
    }
    return 0;
}

// Goes over the roots twice. The range comes from all regions, small ones included, while the
// counts take only the large enough ones, so a region of 12 pixels can lengthen the vector without
// adding to it.
int feature_distribution(const image_record &image, int32_t threshold, int32_t feature, std::vector<float> &counts,
                         int64_t *lo_out)
{
    region_labels labels;
    int rc = label_regions(image, threshold, region_bookkeeping::boxes, labels);
    if (rc != 0)
        return rc;
    region_values regions;
    if ((rc = measure_regions(image, labels, feature, regions)) != 0)
        return rc;
    // Starting at 0 keeps the value 0 in range: values 5 and 9 give ten elements, for 0 to 9.
    // Without regions a single 0 remains.
    int64_t lo = 0, hi = 0;
    for (uint32_t k = 1; k <= labels.count; k++)
        if (labels.is_root(k)) {
            lo = std::min(lo, regions.value[k]);
            hi = std::max(hi, regions.value[k]);
        }
    // Only the upper end is capped. A region of value 2500 is left out by the test against hi
    // below, not added to the last element. Since lo is at most 0 and hi at least 0, the length is
    // at least 1.
    hi = std::min<int64_t>(hi, 2000);
    // lo can lie far below 0 (eccentricity is unbounded): the length is
    // taken in 64 bits and refused beyond what an entry can hold or a
    // request may take (the counts and their field).
    const int64_t length = hi + 1 - lo;
    if (length > INT32_MAX || !request_fits(static_cast<double>(length), 2 * sizeof(float)))
        return ERR_NO_MEMORY;
    counts.assign(static_cast<size_t>(length), 0.0f);
    // The index is the distance from lo: with lo = -3, a region of value 4 goes to element 7. The
    // test against hi keeps the index inside the vector.
    for (uint32_t k = 1; k <= labels.count; k++)
        if (labels.is_root(k) && regions.area[k] >= least_counted_area && regions.value[k] <= hi)
            counts[static_cast<size_t>(regions.value[k] - lo)] += 1.0f;
    *lo_out = lo;
    return 0;
}

// Labels and region values stay in use from pair to pair while the threshold repeats, so pairs
// grouped by threshold cost fewer segmentations. The order of the pairs does not alter the counts,
// which are plain sums.
int pixel_hits(const image_record &image, const int32_t *values, const int32_t *thresholds, size_t pairs,
               int32_t feature, std::vector<uint32_t> &hits, uint32_t *largest)
{
    // A negative size is taken as 0, since the cast to size_t would turn it into a huge number.
    const size_t w = static_cast<size_t>(std::max(image.width, 0)), h = static_cast<size_t>(std::max(image.height, 0));
    hits.assign(w * h, 0);
    *largest = 0;
    region_labels labels;
    region_values regions;
    int32_t previous = -1;
    for (size_t i = 0; i < pairs; i++) {
        if (thresholds[i] != previous) {
            int rc = label_regions(image, thresholds[i], region_bookkeeping::boxes, labels);
            if (rc == 0)
                rc = measure_regions(image, labels, feature, regions);
            if (rc != 0)
                return rc;
            previous = thresholds[i];
        }
        // Which roots this pair hits; none means nothing to scan.
        std::vector<uint8_t> chosen(static_cast<size_t>(labels.count) + 1, 0);
        bool any = false;
        for (uint32_t k = 1; k <= labels.count; k++)
            if (labels.is_root(k) && regions.area[k] >= least_counted_area && regions.value[k] == values[i]) {
                chosen[k] = 1;
                any = true;
            }
        if (!any)
            continue;
        // p indexes both arrays, so the labels must lie row by row like hits, one per pixel.
        for (size_t p = 0; p < labels.labels.size(); p++) {
            // Label 0 means no region and is not looked up. Other labels may have been merged into
            // another, so chosen is asked for the root and not for the label itself.
            const uint32_t label = labels.labels[p];
            if (label && chosen[labels.root_of(label)])
                *largest = std::max(*largest, ++hits[p]);
        }
    }
    return 0;
}

// Blends each channel linearly, from least at one hit to most at the largest count. With least 0,
// most 200 and largest 5 the step is 50, so three hits give 100. Count must be at least 1.
rgb hit_colour(uint32_t count, uint32_t largest, rgb most, rgb least)
{
    rgb out{};
    for (int c = 0; c < 3; c++) {
        // Only the low eight bits of a channel count: 256 reads as 0 and -1 as 255.
        const int32_t m = most.c[c] & 0xff, l = least.c[c] & 0xff;
        // The step would divide by largest - 1, which is 0 here, so a single hit takes the colour
        // most.
        if (largest == 1) {
            out.c[c] = m;
            continue;
        }
        const float step = static_cast<float>(m - l) / static_cast<float>(largest - 1);
        out.c[c] = static_cast<int32_t>(integer_part(static_cast<float>(l) + step * static_cast<float>(count - 1)));
    }
    return out;
}

int feature_distribution_vector(root_handle root, const char *in, const char *out, int32_t threshold,
                                int32_t feature)
{
    image_record *image = nullptr;
    int rc = fetch_image(root, in, &image);
    if (rc != 0)
        return rc;
    std::vector<float> counts;
    // lo is not stored with the vector: element 0 stands for the value lo, which is 0 unless some
    // region has a negative value.
    int64_t lo = 0;
    if ((rc = feature_distribution(*image, threshold, feature, counts, &lo)) != 0)
        return rc;
    float *vector = nullptr;
    if ((rc = new_float_vector(counts.size(), &vector)) != 0)
        return rc;
    std::copy(counts.begin(), counts.end(), vector);
    return insert_float_vector(root, out, vector, counts.size());
}

namespace {

// The first two members of the pairs frame, both integer fields, the
// second at least as long as the first.
int read_pairs(root_handle root, const char *path, const int32_t **values, const int32_t **thresholds,
               size_t *count)
{
    name_entry *frame = nullptr;
    int rc = find_entry(root, path, &frame);
    if (rc != 0)
        return rc;
    // The type must be known before the data is read as an array of entries, and the count before
    // members 0 and 1 are touched.
    if (frame->type != TYPE_FRAME || frame->count < 2)
        return ERR_TYPE_OR_USAGE;
    name_entry *const *members = static_cast<name_entry *const *>(frame->data);
    // The pointers handed out lead straight into the data of these members, so they are good only
    // as long as the members are.
    const name_entry *first = members[0], *second = members[1];
    if (first->type != TYPE_INT || second->type != TYPE_INT)
        return ERR_DATA_TYPES;
    if (second->count < first->count)
        return ERR_LENGTH_MISMATCH;
    *values = static_cast<const int32_t *>(first->data);
    *thresholds = static_cast<const int32_t *>(second->data);
    *count = static_cast<size_t>(std::max(first->count, 0));
    return 0;
}

}  // namespace

int pixel_map_frame(root_handle root, const pixel_map_options &o)
{
    image_record *image = nullptr;
    int rc = fetch_image(root, o.in, &image);
    if (rc != 0)
        return rc;
    const int32_t *values = nullptr, *thresholds = nullptr;
    size_t pairs = 0;
    if ((rc = read_pairs(root, o.pairs, &values, &thresholds, &pairs)) != 0)
        return rc;
    std::vector<uint32_t> hits;
    uint32_t largest = 0;
    if ((rc = pixel_hits(*image, values, thresholds, pairs, o.feature, hits, &largest)) != 0)
        return rc;
    msg_fprintf(stdout, "Max hits %u per pixel.", largest);
    // When both end colours have three equal channels, every blend has too, and one field can
    // stand for all three.
    const bool grey = o.most.c[0] == o.most.c[1] && o.most.c[1] == o.most.c[2] && o.least.c[0] == o.least.c[1] &&
                      o.least.c[1] == o.least.c[2];
    std::vector<int32_t> x, y, channel[3];
    const int32_t w = std::max(image->width, 0);
    for (size_t p = 0; p < hits.size(); p++) {
        if (hits[p] == 0)
            continue;
        // A width of 0 gives no hits, so the loop never divides by 0. In a width of 10, pixel 23
        // is column 3 of row 2.
        x.push_back(static_cast<int32_t>(p % static_cast<size_t>(w)));
        y.push_back(static_cast<int32_t>(p / static_cast<size_t>(w)));
        const rgb colour = hit_colour(hits[p], largest, o.most, o.least);
        for (int c = 0; c < 3; c++)
            channel[c].push_back(colour.c[c]);
    }
    // Created only once the hits are known, so a bad pair list or feature leaves dout alone.
    // Neither the image nor the pairs are read after this point.
    if ((rc = create_data_frame(root, o.dout)) != 0)
        return rc;
    if ((rc = insert_int_field(root, o.dout, "x", x.data(), x.size())) != 0 ||
        (rc = insert_int_field(root, o.dout, "y", y.data(), y.size())) != 0)
        return rc;
    if (grey)
        return insert_int_field(root, o.dout, "gray", channel[0].data(), channel[0].size());
    static const char *const names[3] = {"r", "g", "b"};
    for (int c = 0; c < 3; c++)
        if ((rc = insert_int_field(root, o.dout, names[c], channel[c].data(), channel[c].size())) != 0)
            return rc;
    return 0;
}

}  // namespace ril
