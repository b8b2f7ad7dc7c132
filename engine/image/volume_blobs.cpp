// Blobs of volumes; see volume_blobs.h.
#include "image/volume_blobs.h"

#include <stddef.h>

#include <algorithm>
#include <vector>

#include "image/label_lists.h"
#include "image/morphology.h"
#include "ril.h"

namespace ril {

// Labels the foreground in one scan, joining each voxel to its left, upper and previous-plane
// neighbours. Voxels that touch only at an edge or corner stay in separate blobs unless a path
// through shared faces links them. A volume without foreground gives no records and a single 0 in
// out.starts.
void segment_volume(const im_volume &volume, blob_records &out)
{
    out = blob_records{};
    // Negative sizes become 0 before the cast, which would otherwise turn them into huge lengths.
    const size_t width = static_cast<size_t>(std::max(volume.width, 0));
    const size_t height = static_cast<size_t>(std::max(volume.height, 0));
    const size_t area = width * height;
    // Foreground of this plane and the one before, one byte per position.
    std::vector<uint8_t> here(area), before(area, 0);
    // col[x]: the object of the latest foreground voxel of column x (in this
    // row when the voxel above is foreground); pix[p]: that of position p in
    // the latest plane where it was foreground.
    std::vector<label_object *> col(width, nullptr), pix(area, nullptr);
    label_lists state;
    // A into B: label_lists_merge(B, A), which leaves lists already shared.
    for (size_t z = 0; z < volume.slices.size(); z++) {
        const im_image *slice = volume.slices[z];
        for (size_t y = 0; y < height; y++)
            read_object_row(slice, static_cast<int64_t>(y), 0, width, here.data() + y * width);
        const int32_t zi = static_cast<int32_t>(z);
        for (size_t y = 0; y < height; y++) {
            const int32_t yi = static_cast<int32_t>(y);
            for (size_t x = 0; x < width; x++) {
                const size_t p = y * width + x;
                if (!here[p])
                    continue;
                // These flags guard the pointers: col still holds entries from earlier rows and
                // planes, and pix from earlier planes, so an entry is read only when the matching
                // neighbour is foreground.
                const bool left = x > 0 && here[p - 1];
                const bool up = y > 0 && here[p - width];
                const bool prior = before[p] != 0;
                const int32_t xi = static_cast<int32_t>(x);
                // Left is merged into up, then up into prior, so pix[p] stands for all three
                // before the voxel is added. With two neighbours one merge is enough: for rows 101
                // and 111 in one plane, the last voxel joins the left arm's object to the right
                // arm's, giving one blob of 5 voxels.
                if (left && up && prior) {
                    label_lists_merge(state, col[x], col[x - 1]);
                    label_lists_merge(state, pix[p], col[x]);
                    label_node_add(state, pix[p], xi, yi, zi);
                    // Both entries must name the voxel's object: col[x] serves the voxels to the
                    // right and below, pix[p] the next plane. Entries elsewhere keep their
                    // pointers after a merge, so these must stay usable until the scan ends.
                    col[x] = pix[p];
                } else if (left && up) {
                    label_lists_merge(state, col[x], col[x - 1]);
                    label_node_add(state, col[x], xi, yi, zi);
                    pix[p] = col[x];
                } else if (left && prior) {
                    label_lists_merge(state, pix[p], col[x - 1]);
                    label_node_add(state, pix[p], xi, yi, zi);
                    col[x] = pix[p];
                } else if (up && prior) {
                    label_lists_merge(state, pix[p], col[x]);
                    label_node_add(state, pix[p], xi, yi, zi);
                    col[x] = pix[p];
                } else if (left) {
                    label_node_add(state, col[x - 1], xi, yi, zi);
                    col[x] = pix[p] = col[x - 1];
                } else if (up) {
                    label_node_add(state, col[x], xi, yi, zi);
                    pix[p] = col[x];
                } else if (prior) {
                    label_node_add(state, pix[p], xi, yi, zi);
                    col[x] = pix[p];
                } else {
                    col[x] = pix[p] = label_list_new(state, xi, yi, zi);
                }
            }
        }
        // This plane becomes the prior one, and the older buffer takes the next plane's rows.
        here.swap(before);
    }

    // Every foreground voxel is one node: one walk of the lists fills the records.
    const size_t records = state.nodes.size();
    out.blob.resize(records);
    out.x.resize(records);
    out.y.resize(records);
    out.z.resize(records);
    size_t m = 0;
    int32_t blob = 0;
    for (const label_list *list = state.first_list; list; list = list->next, blob++) {
        out.starts.push_back(m);
        for (const label_node *n = list->first; n; n = n->next, m++) {
            out.blob[m] = blob;
            out.x[m] = n->x;
            out.y[m] = n->y;
            out.z[m] = n->level;
        }
    }
    // The closing entry lets blob i span starts[i] up to starts[i + 1]: sizes 3 and 2 give 0, 3,
    // 5.
    out.starts.push_back(m);
}

// Sums the darkness of the voxels, which is the length that each array passed to place_particles
// needs.
uint64_t particle_count(const im_volume &volume)
{
    uint64_t count = 0;
    for (const im_image *slice : volume.slices)
        for (int64_t y = 0; y < volume.height; y++)
            for (int64_t x = 0; x < volume.width; x++)
                count += voxel_darkness(slice, x, y);
    return count;
}

// Writes one point per unit of darkness, without a bound check: a row with darkness 0, 2, 1 gives
// x = 1, 1, 2.
void place_particles(const im_volume &volume, float *x, float *y, float *z)
{
    size_t m = 0;
    for (size_t k = 0; k < volume.slices.size(); k++)
        for (int64_t v = 0; v < volume.height; v++)
            for (int64_t u = 0; u < volume.width; u++)
                for (uint32_t n = voxel_darkness(volume.slices[k], u, v); n > 0; n--, m++) {
                    x[m] = static_cast<float>(u);
                    y[m] = static_cast<float>(v);
                    z[m] = static_cast<float>(k);
                }
}

// Keeps voxels of darkness 0 too, so each array needs width * height * slices entries. Voxel (u,
// v, k) lands at (k * height + v) * width + u: with width 4 and height 3, (1, 2, 1) goes to 21.
void place_voxels(const im_volume &volume, float *x, float *y, float *z, float *darkness)
{
    size_t m = 0;
    for (size_t k = 0; k < volume.slices.size(); k++)
        for (int64_t v = 0; v < volume.height; v++)
            for (int64_t u = 0; u < volume.width; u++, m++) {
                x[m] = static_cast<float>(u);
                y[m] = static_cast<float>(v);
                z[m] = static_cast<float>(k);
                darkness[m] = static_cast<float>(voxel_darkness(volume.slices[k], u, v));
            }
}

// Stops at the first member whose plane lies outside 0 to depth - 1. Classes without members pass.
int check_member_planes(const blob_input &blobs, int32_t depth)
{
    const int32_t *z = blobs.axes[2];
    for (int i = 0; i < blobs.classes.count; i++) {
        const int32_t *members = blobs.members(i);
        for (int j = 0; j < blobs.size(i); j++)
            if (z[members[j]] < 0 || z[members[j]] >= depth)
                return ERR_OUT_OF_RANGE;
    }
    return 0;
}

// Counts the members of class i that have a pixel above 0x80000000 among their 26 neighbours,
// diagonals included. A 3x3x3 block with such pixels all around it counts 26; if it fills the
// volume's only three planes, it counts 24, as its middle column sees no such pixel.
int32_t volume_border_count(const blob_input &blobs, int i, const im_volume &binary)
{
    const int32_t *members = blobs.members(i);
    const int64_t last = static_cast<int64_t>(binary.slices.size()) - 1;
    int32_t count = 0;
    for (int j = 0; j < blobs.size(i); j++) {
        const int32_t r = members[j];
        const int64_t x = blobs.axes[0][r], y = blobs.axes[1][r], z = blobs.axes[2][r];
        bool outline = false;
        for (int64_t dz = -1; dz <= 1 && !outline; dz++) {
            // Planes beyond the volume are skipped, so lying in the first or last plane does not
            // by itself make a voxel outline.
            if (z + dz < 0 || z + dz > last)
                continue;
            const im_image *plane = binary.slices[static_cast<size_t>(z + dz)];
            for (int64_t dy = -1; dy <= 1 && !outline; dy++)
                for (int64_t dx = -1; dx <= 1 && !outline; dx++)
                    outline = (dx != 0 || dy != 0 || dz != 0) && im_get_pixel(plane, x + dx, y + dy) > 0x80000000u;
        }
        count += outline;
    }
    return count;
}

}  // namespace ril
