// edgefr and findtb.
#include "image/analysis/extreme_points.h"

#include <stdlib.h>

#include <algorithm>

#include "image/core/analysis_entries.h"
#include "image/core/image_entries.h"
#include "image/analysis/region_labels.h"
#include "kernel/namespace/frames.h"

namespace ril {

// Reduces a grey image to one texture number, or to a list of its local high and low points. The
// point search copies the grey values into a 16-bit plane, writes 255 or 0 over the extrema, thins
// markers that touch, and reads the survivors back in raster order. That plane is the state its
// steps share, so marking has to come before thinning and thinning before collecting. The two
// command functions fetch the image, compute the whole result, and then store it under the
// caller's name.
int edge_frequency(const image_record &image, int32_t d, float *out)
{
    *out = 0.0f;
    const int64_t w = image.width, h = image.height;
    // The 64-bit products keep a large d from wrapping, as 2 * 2^30 no longer fits an int32_t.
    // Past this test the window holds at least one pixel, so rows y - d and y + d exist and the
    // mean has a nonzero divisor.
    if (d < 0 || w - 2 * static_cast<int64_t>(d) <= 0 || h - 2 * static_cast<int64_t>(d) <= 0)
        return ERR_BAD_PARAMETERS;
    int64_t sum = 0;
    for (int32_t y = d; y < h - d; y++) {
        const unsigned char *row = image.rows[y], *up = image.rows[y - d], *down = image.rows[y + d];
        for (int32_t x = d; x < w - d; x++) {
            const int32_t p = row[x];
            sum += abs(p - down[x]) + abs(p - up[x]) + abs(p - row[x + d]) + abs(p - row[x - d]);
        }
    }
    *out = static_cast<float>(static_cast<double>(sum) / static_cast<double>((w - 2 * d) * (h - 2 * d)));
    return 0;
}

// A pixel marked by mark_extrema without being an extremum holds its own
// grey value 255 (maxima) or 0 (minima). Where the plane is still the grey
// copy that writes what is there; after the maxima, a grey 0 pixel that is
// a maximum is a minimum too (its window holds nothing below 0), so the
// minima pass writes 0 there as well.
void mark_extrema16(const image_record &image, int32_t radius, bool strict, int mode, std::vector<int16_t> &plane)
{
    std::vector<uint8_t> marks;
    mark_extrema(image, radius, strict, mode, marks);
    const uint8_t marker = mode == 1 ? 255 : 0;
    // Marks and plane share one raster index, so the plane must hold at least marks.size()
    // entries. Unmarked entries are left alone, which lets a second call add the other kind.
    for (size_t i = 0; i < marks.size(); i++)
        if (marks[i] == marker)
            plane[i] = marker;
}

void thin_markers(const image_record &image, std::vector<int16_t> &plane, int16_t marker)
{
    const int32_t w = image.width, h = image.height;
    const size_t width = static_cast<size_t>(w);
    for (int32_t y = 0; y < h; y++)
        for (int32_t x = 0; x < w; x++) {
            // A reference, so a restored grey value is seen by the pixels that follow. In a row of
            // three touching markers over grey 200, the first two are restored and the third, now
            // without a marked neighbour, survives.
            int16_t &entry = plane[static_cast<size_t>(y) * width + static_cast<size_t>(x)];
            if (entry != marker)
                continue;
            bool beside = false;
            for (int32_t ny = std::max(0, y - 1); ny <= std::min(h - 1, y + 1) && !beside; ny++)
                for (int32_t nx = std::max(0, x - 1); nx <= std::min(w - 1, x + 1); nx++)
                    if ((nx != x || ny != y) && plane[static_cast<size_t>(ny) * width + static_cast<size_t>(nx)] == marker) {
                        beside = true;
                        break;
                    }
            // Where the pixel's own grey equals the marker, this changes nothing and the entry
            // still counts as marked.
            if (beside)
                entry = image.rows[y][x];
        }
}

void find_extreme_points(const image_record &image, int32_t radius, bool strict, extreme_kinds kinds,
                         extreme_points &out)
{
    out = {};
    // Negative sizes become 0, so the plane is empty and the loops do not run.
    const int32_t w = std::max(image.width, 0), h = std::max(image.height, 0);
    if (!kinds.top && !kinds.bottom)
        kinds = {true, true};
    std::vector<int16_t> plane(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int32_t y = 0; y < h; y++)
        for (int32_t x = 0; x < w; x++)
            plane[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] = image.rows[y][x];
    if (kinds.top)
        mark_extrema16(image, radius, strict, 1, plane);
    // Minima are written second, so a pixel marked by both passes ends as 0. Both passes finish
    // before any thinning, so the maxima are thinned without the entries that minima took over.
    if (kinds.bottom)
        mark_extrema16(image, radius, strict, 0, plane);
    if (kinds.top)
        thin_markers(image, plane, 255);
    if (kinds.bottom)
        thin_markers(image, plane, 0);
    for (int32_t y = 0; y < h; y++)
        for (int32_t x = 0; x < w; x++) {
            const int16_t v = plane[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
            if ((v == 255 && kinds.top) || (v == 0 && kinds.bottom)) {
                out.x.push_back(x);
                out.y.push_back(y);
                out.grey.push_back(v);
            }
        }
}

int edge_frequency_vector(root_handle root, const char *in, const char *fout, int32_t d)
{
    image_record *image = nullptr;
    int rc = fetch_image(root, in, &image);
    if (rc != 0)
        return rc;
    float value = 0.0f;
    // Computed before the vector is allocated, so a refused distance leaves nothing to release.
    if ((rc = edge_frequency(*image, d, &value)) != 0)
        return rc;
    float *vector = nullptr;
    if ((rc = new_float_vector(1, &vector)) != 0)
        return rc;
    vector[0] = value;
    return insert_float_vector(root, fout, vector, 1);
}

int extreme_point_frame(root_handle root, const char *in, const char *dout, int32_t radius, bool strict,
                        extreme_kinds kinds)
{
    image_record *image = nullptr;
    int rc = fetch_image(root, in, &image);
    if (rc != 0)
        return rc;
    extreme_points points;
    find_extreme_points(*image, radius, strict, kinds, points);
    if ((rc = create_data_frame(root, dout)) != 0)
        return rc;
    if ((rc = insert_int_field(root, dout, "x", points.x.data(), points.x.size())) != 0)
        return rc;
    if ((rc = insert_int_field(root, dout, "y", points.y.data(), points.y.size())) != 0)
        return rc;
    return insert_int_field(root, dout, "gray", points.grey.data(), points.grey.size());
}

}  // namespace ril
