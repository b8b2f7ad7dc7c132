// uasd's area distribution.
#include "image/analysis/region_areas.h"

#include <limits.h>

#include <algorithm>
#include <vector>

#include "image/core/analysis_entries.h"
#include "image/core/image_entries.h"
#include "image/analysis/region_labels.h"

namespace ril {

// Labels the 4-connected regions at or below the threshold, sorts their pixel counts and stores
// the length of each run of equal counts at the index of that area.
int region_area_counts(root_handle root, const char *in, const char *out, int32_t threshold)
{
    image_record *image = nullptr;
    int rc = fetch_image(root, in, &image);
    if (rc != 0)
        return rc;
    const uint64_t pixels = image->width > 0 && image->height > 0
                                ? static_cast<uint64_t>(image->width) * static_cast<uint64_t>(image->height)
                                : 0;
    // One region may cover the whole image, so index w*h must exist: a 2x2 image needs 5 elements.
    const uint64_t count = pixels + 1;
    if (count > static_cast<uint64_t>(INT_MAX))
        return ERR_NO_MEMORY;
    region_labels labels;
    if ((rc = label_regions(*image, threshold, region_bookkeeping::sizes, labels)) != 0)
        return rc;
    float *areas = nullptr;
    if ((rc = new_float_vector(count, &areas)) != 0)
        return rc;
    // Counted in integers and stored once: a float count would stop growing at 2^24.
    std::vector<uint32_t> sizes;
    // Merged labels are skipped because their pixels were already added to their root's size.
    for (uint32_t k = 1; k <= labels.count; k++)
        if (labels.is_root(k))
            sizes.push_back(labels.sizes[k]);
    std::sort(sizes.begin(), sizes.end());
    // Sorted sizes 1, 1, 4 give areas[1] = 2 and areas[4] = 1.
    for (size_t i = 0; i < sizes.size();) {
        size_t j = i;
        while (j < sizes.size() && sizes[j] == sizes[i])
            j++;
        areas[sizes[i]] = static_cast<float>(j - i);
        i = j;
    }
    return insert_float_vector(root, out, areas, count);
}

}  // namespace ril
