// Blobs of volumes (volume.h): 6-connected labelling of a binary volume's
// foreground voxels, particles drawn from a grey volume's darkness, and the
// volume-only parts of the blob features (member planes, outlines across
// planes). A blob of a volume is a class of record numbers into the int
// fields "x", "y", "z" of a point frame, so the plane blob functions
// (blob_points.h, blob_features.h) serve it with a third axis.
#pragma once

#include <stdint.h>

#include "image/blobs/blob_points.h"
#include "image/blobs/segmentation.h"
#include "image/volumes/volume.h"

namespace ril {

// Labels the 6-connected components of the voxels whose value has its top
// bit clear (as imsegment's foreground), on a consistent volume, plane by
// plane and each plane in raster order, through label lists: one object
// slot per column and one per pixel position. Records follow the chain of
// label lists, each list's nodes in order, with z the plane.
void segment_volume(const im_volume &volume, blob_records &out);

// How dark a voxel is on the particle scale: 255 minus its top byte.
inline uint32_t voxel_darkness(const im_image *slice, int64_t x, int64_t y)
{
    return 255u - (im_get_pixel(slice, x, y) >> 24);
}

// The particles of a volume: the sum of every voxel's darkness over the
// first slice's width and height, in 64 bits (up to 255 per voxel).
uint64_t particle_count(const im_volume &volume);

// Writes the particles in the volume's order (plane by plane, raster order),
// each voxel giving as many (x, y, z) as its darkness. The arrays hold
// particle_count items.
void place_particles(const im_volume &volume, float *x, float *y, float *z);

// One record per voxel in the same order, with the voxel's darkness.
void place_voxels(const im_volume &volume, float *x, float *y, float *z, float *darkness);

// -504 when a member of any blob has a "z" (the third axis) outside
// 0 .. depth - 1, else 0.
int check_member_planes(const blob_input &blobs, int32_t depth);

// Members of blob i with one of their 26 neighbours reading above 2^31 (a
// set voxel) in `binary`: the 8 in their own plane, and the 9 of the planes
// above and below where the volume has them. In-plane reads go through
// im_get_pixel (mirrored and clamped at the edges). Every member's plane
// lies within the volume (check_member_planes).
int32_t volume_border_count(const blob_input &blobs, int i, const im_volume &binary);

}  // namespace ril
