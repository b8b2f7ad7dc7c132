#include "image/file_images/grey_components.h"

#include "image/file_images/feature_fields.h"
#include "kernel/namespace/frames.h"

namespace ril {
namespace {

// A label's root, halving the path on the way.
int32_t root_of(std::vector<int32_t> &parent, int32_t label)
{
    while (parent[static_cast<size_t>(label)] > 0) {
        const int32_t up = parent[static_cast<size_t>(label)];
        const int32_t grand = parent[static_cast<size_t>(up)];
        if (grand > 0)
            parent[static_cast<size_t>(label)] = grand;
        label = up;
    }
    return label;
}

}  // namespace

// Labels that start a region can never touch one another in 4-connectivity,
// so at most ceil(w * h / 2) of them are handed out.
component_tables::component_tables(int32_t width, int32_t height)
    : above(static_cast<size_t>(width > 0 ? width : 0) + 1, 0),
      current(static_cast<size_t>(width > 0 ? width : 0) + 1, 0),
      parent(static_cast<size_t>((static_cast<int64_t>(width) * height + 1) / 2) + 1, 0)
{
}

int64_t count_components(unsigned char *const *rows, int32_t width, int32_t height, int32_t level,
                         component_tables &t)
{
    if (width <= 0 || height <= 0)
        return 0;
    // Column 0 of both label rows stays 0: the left of the first column.
    int32_t *above = t.above.data() + 1, *current = t.current.data() + 1;
    for (int32_t x = 0; x < width; x++)
        above[x] = 0;
    int32_t labels = 0;
    int64_t merges = 0;
    std::vector<int32_t> &parent = t.parent;
    for (int32_t y = 0; y < height; y++) {
        const unsigned char *row = rows[y];
        for (int32_t x = 0; x < width; x++) {
            if (row[x] > level) {
                current[x] = 0;
                continue;
            }
            const int32_t up = above[x], left = current[x - 1];
            if (up == 0 && left == 0) {
                current[x] = ++labels;
                parent[static_cast<size_t>(labels)] = 0;  // the table is cleared as labels are handed out
            } else if (up == 0 || left == 0 || up == left) {
                current[x] = up | left;
            } else {
                int32_t a = root_of(parent, left), b = root_of(parent, up);
                if (a != b) {
                    if (a < b)
                        parent[static_cast<size_t>(b)] = a;
                    else {
                        parent[static_cast<size_t>(a)] = b;
                        a = b;
                    }
                    merges++;
                }
                current[x] = a;
            }
        }
        int32_t *swap = above;
        above = current;
        current = swap;
    }
    return labels - merges;
}

int grey_region_histogram(root_handle root, const char *in, const char *out)
{
    int usage = USAGE_IMAGE;
    void *record = nullptr;
    int rc = get_struct_data(root, in, &usage, &record);
    if (rc != 0)
        return rc;
    const image_record *image = static_cast<const image_record *>(record);
    component_tables tables(image->width, image->height);
    float bins[256];
    for (int32_t g = 0; g < 255; g++)
        bins[g] = static_cast<float>(count_components(image->rows, image->width, image->height, g, tables));
    bins[255] = 1;
    return enter_float_field(root, out, bins, 256);
}

}  // namespace ril
