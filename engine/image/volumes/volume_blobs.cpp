// Blobs of volumes; see volume_blobs.h.
#include "image/volumes/volume_blobs.h"

#include <stddef.h>

#include <algorithm>
#include <bit>
#include <new>
#include <vector>

#include "image/core/list_places.h"
#include "image/morphology/morphology.h"
#include "ril.h"

namespace ril {

namespace {

uint32_t *as_unsigned(record_array &a)
{
    return reinterpret_cast<uint32_t *>(a.data());
}

// The foreground of plane z, one byte per position.
void read_plane(const im_volume &volume, size_t z, size_t width, size_t height, uint8_t *plane)
{
    for (size_t y = 0; y < height; y++)
        read_object_row(volume.slices[z], static_cast<int64_t>(y), 0, width, plane + y * width);
}

// Bit i set when position x0 + i of the row is foreground.
uint64_t foreground_mask(const uint8_t *row, size_t x0, size_t width)
{
    const size_t n = std::min<size_t>(64, width - x0);
    uint64_t mask = 0;
    for (size_t i = 0; i < n; i++)
        mask |= uint64_t{row[x0 + i]} << i;
    return mask;
}

// Gives every foreground voxel, in scan order, its list and its place in
// that list (see list_places.h).
void label_voxels(const im_volume &volume, size_t width, size_t height, place_lists &lists, uint32_t *voxel_list,
                  uint32_t *voxel_place)
{
    const size_t area = width * height;
    std::vector<uint8_t> here(area), before(area, 0);
    // col[x]: a list of the set of the latest foreground voxel of column x
    // (in this row when the voxel above is foreground); pix[p]: that of
    // position p in the latest plane where it was foreground. Any list of
    // the set serves, so the set's live list is kept there.
    std::vector<uint32_t> col(width, 0), pix(area, 0);
    size_t k = 0;
    // A into B: the live list of A keeps its place, B's follows it.
    auto merge = [&lists](uint32_t into, uint32_t from) {
        const uint32_t keep = lists.live(into), gone = lists.live(from);
        if (gone != keep)
            lists.append(keep, gone);
        return keep;
    };
    for (size_t z = 0; z < volume.slices.size(); z++) {
        read_plane(volume, z, width, height, here.data());
        for (size_t y = 0; y < height; y++) {
            const uint8_t *const row = here.data() + y * width;
            const uint8_t *const up_row = y > 0 ? row - width : nullptr;
            const uint8_t *const prior_row = before.data() + y * width;
            uint32_t *const pix_row = pix.data() + y * width;
            // Foreground taken 64 positions at a time as a bit mask and
            // visited set bit by set bit: noise makes a test per voxel a
            // coin toss.
            for (size_t x0 = 0; x0 < width; x0 += 64) {
                for (uint64_t mask = foreground_mask(row, x0, width); mask; mask &= mask - 1) {
                    const size_t x = x0 + static_cast<size_t>(std::countr_zero(mask));
                    const bool left = x > 0 && row[x - 1];
                    const bool up = up_row && up_row[x];
                    const bool prior = prior_row[x] != 0;
                    uint32_t list;
                    if (left && up && prior)
                        list = merge(pix_row[x], merge(col[x], col[x - 1]));
                    else if (left && up)
                        list = merge(col[x], col[x - 1]);
                    else if (left && prior)
                        list = merge(pix_row[x], col[x - 1]);
                    else if (up && prior)
                        list = merge(pix_row[x], col[x]);
                    else if (left)
                        list = lists.live(col[x - 1]);
                    else if (up)
                        list = lists.live(col[x]);
                    else if (prior)
                        list = lists.live(pix_row[x]);
                    else
                        list = lists.add();
                    col[x] = pix_row[x] = list;
                    voxel_list[k] = list;
                    voxel_place[k++] = lists.entry[list].count++;
                }
            }
        }
        here.swap(before);
    }
}

}  // namespace

void segment_volume(const im_volume &volume, blob_records &out)
{
    out.blob.clear();
    out.x.clear();
    out.y.clear();
    out.z.clear();
    out.starts.clear();
    const size_t width = static_cast<size_t>(std::max(volume.width, 0));
    const size_t height = static_cast<size_t>(std::max(volume.height, 0));
    const size_t area = width * height, depth = volume.slices.size();
    const size_t voxels = area * depth;
    // Lists and places are numbered in 32 bits; a volume of 2^32 voxels
    // would need some 64 GB of records and cannot be served anyway.
    if (depth != 0 && (area >= UINT32_MAX || voxels / depth != area || voxels >= UINT32_MAX))
        throw std::bad_alloc();
    // The record arrays serve as the run's working storage, so a run
    // touches little fresh memory: z and blob first hold each voxel's list
    // and place in it. A voxel starts a list only where neither its left nor
    // its upper neighbour is foreground, so at most half a plane's voxels do.
    out.z.resize(voxels);
    out.blob.resize(voxels);
    place_lists lists((area + 1) / 2 * depth);
    label_voxels(volume, width, height, lists, as_unsigned(out.z), as_unsigned(out.blob));
    lists.place(out.starts);
    const size_t records = out.starts.back();

    // Each voxel's record number, then its coordinates written there from a
    // second scan in the same order.
    uint32_t *const at = as_unsigned(out.blob);
    const uint32_t *const voxel_list = as_unsigned(out.z);
    for (size_t k = 0; k < records; k++)
        at[k] += lists.entry[voxel_list[k]].count;
    out.x.resize(records);
    out.y.resize(records);
    int32_t *const xs = out.x.data(), *const ys = out.y.data(), *const zs = out.z.data();
    std::vector<uint8_t> plane(area);
    size_t k = 0;
    for (size_t z = 0; z < depth; z++) {
        read_plane(volume, z, width, height, plane.data());
        for (size_t y = 0; y < height; y++)
            for (size_t x0 = 0; x0 < width; x0 += 64)
                for (uint64_t mask = foreground_mask(plane.data() + y * width, x0, width); mask; mask &= mask - 1) {
                    const uint32_t m = at[k++];
                    xs[m] = static_cast<int32_t>(x0 + static_cast<size_t>(std::countr_zero(mask)));
                    ys[m] = static_cast<int32_t>(y);
                    zs[m] = static_cast<int32_t>(z);
                }
    }
    out.z.resize(records);
    out.blob.resize(records);
    for (size_t b = 0; b + 1 < out.starts.size(); b++)
        std::fill(out.blob.begin() + static_cast<ptrdiff_t>(out.starts[b]),
                  out.blob.begin() + static_cast<ptrdiff_t>(out.starts[b + 1]), static_cast<int32_t>(b));
}

uint64_t particle_count(const im_volume &volume)
{
    uint64_t count = 0;
    for (const im_image *slice : volume.slices)
        for (int64_t y = 0; y < volume.height; y++)
            for (int64_t x = 0; x < volume.width; x++)
                count += voxel_darkness(slice, x, y);
    return count;
}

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

int check_member_planes(const blob_input &blobs, int32_t depth)
{
    const int32_t *z = blobs.axes[2];
    for (int i = 0; i < blobs.classes.count(); i++) {
        const int32_t *members = blobs.members(i);
        for (int j = 0; j < blobs.size(i); j++)
            if (z[members[j]] < 0 || z[members[j]] >= depth)
                return ERR_OUT_OF_RANGE;
    }
    return 0;
}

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
