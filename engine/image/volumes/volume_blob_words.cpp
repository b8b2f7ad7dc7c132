// The volume blob words: their handlers (rows of the toolbox's word table).
#include "image/volumes/volume_blob_words.h"

#include <limits.h>

#include <algorithm>
#include <vector>

#include "image/blobs/blob_features.h"
#include "image/blobs/blob_points.h"
#include "image/core/im_results.h"
#include "image/blobs/segmentation_words.h"
#include "image/volumes/volume.h"
#include "image/volumes/volume_blobs.h"
#include "kernel/namespace/frames.h"
#include "kernel/platform/invariants.h"
#include "kernel/platform/memory_limit.h"
#include "ril.h"

namespace ril {
namespace {

// The order fixes the axis numbers used below: blobs.axes[0] is x, axes[1] y and axes[2] z.
const char *const volume_axes[] = {"x", "y", "z"};

const char *const mark_flags[] = {"-avgvar", "-eig", "-card", "-mass", "-stdmass", "-border"};
const char *const avgvar_names[] = {"mean1", "var1_1", "var1_2", "var1_3", "mean2", "var2_1",
                                    "var2_2", "var2_3", "mean3", "var3_1", "var3_2", "var3_3"};
const char *const eig_names[] = {"eigvalue1",    "stdeigvalue1", "eigvector1_1", "eigvector1_2", "eigvector1_3",
                                 "eigvalue2",    "stdeigvalue2", "eigvector2_1", "eigvector2_2", "eigvector2_3",
                                 "eigvalue3",    "stdeigvalue3", "eigvector3_1", "eigvector3_2", "eigvector3_3"};
const char *const card_names[] = {"card"};
const char *const mass_names[] = {"mass"};
const char *const stdmass_names[] = {"stdmass"};
const char *const border_names[] = {"border"};
// The groups stand in the order in which volume_blob_features appends their values, and each
// number is how many values that group appends. A group moved, added or resized here must change
// there too, or values would land under the wrong names.
const feature_group volume_feature_groups[] = {
    {feature_avgvar, avgvar_names, 12}, {feature_eig, eig_names, 15},        {feature_card, card_names, 1},
    {feature_mass, mass_names, 1},      {feature_stdmass, stdmass_names, 1}, {feature_border, border_names, 1},
};
// The length of a row with every group asked for: 12 + 15 + 1 + 1 + 1 + 1 = 31.
constexpr int max_volume_features = 31;

// What one blob's record needs beside the blobs themselves.
struct volume_marks {
    // The blobs and both volumes are held by reference and must outlive this struct.
    const blob_input &blobs;
    const im_volume &grey;
    const im_volume &binary;
    int32_t mask;
    coordinate_svd svd;
    // Kept between blobs so that resize can reuse the memory of an earlier, larger blob.
    std::vector<uint32_t> values;  // grey values of the current blob's members
};

// One blob's features in field order into row; *count receives how many.
// 0 or -2 (the decomposition's memory).
int volume_blob_features(volume_marks &ctx, int i, float *row, int *count)
{
    const blob_input &blobs = ctx.blobs;
    const int n = blobs.size(i);
    int c = 0;
    // Each axis gives its mean followed by its row of the covariance matrix, so var1_2 is cov[1]
    // and var2_1 is cov[3].
    if (ctx.mask & feature_avgvar) {
        float means[3], cov[9];
        blob_moments(blobs, i, means, cov);
        for (int a = 0; a < 3; a++) {
            row[c++] = means[a];
            for (int b = 0; b < 3; b++)
                row[c++] = cov[a * 3 + b];
        }
    }
    if (ctx.mask & feature_eig) {
        float s[3], v[9];
        const int rc = blob_eigen(ctx.svd, blobs, i, s, v);
        // An error leaves *count unset, so the row must not be used.
        if (rc != 0)
            return rc;
        // Each eigenvalue is followed by its share of the sum: 6, 3, 1 give 0.6, 0.3, 0.1. When
        // the sum is zero the shares are 0 instead of the NaN a division would give.
        const float total = s[0] + s[1] + s[2];
        for (int k = 0; k < 3; k++) {
            row[c++] = s[k];
            row[c++] = total != 0.0f ? s[k] / total : 0.0f;
            for (int r = 0; r < 3; r++)
                row[c++] = v[k * 3 + r];
        }
    }
    if (ctx.mask & feature_card)
        row[c++] = static_cast<float>(n);
    // Both features come from one darkness_of call, so the grey values are gathered once even when
    // both flags are set.
    if (ctx.mask & (feature_mass | feature_stdmass)) {
        const int32_t *members = blobs.members(i);
        ctx.values.resize(static_cast<size_t>(n));
        for (int j = 0; j < n; j++) {
            const int32_t r = members[j];
            // The slice index is not checked here; cmd_immarks3d has already refused members whose
            // z lies outside either volume.
            const im_image *slice = ctx.grey.slices[static_cast<size_t>(blobs.axes[2][r])];
            ctx.values[static_cast<size_t>(j)] = im_get_pixel(slice, blobs.axes[0][r], blobs.axes[1][r]);
        }
        const blob_darkness d = darkness_of(ctx.values.data(), n);
        if (ctx.mask & feature_mass)
            row[c++] = d.mass;
        if (ctx.mask & feature_stdmass)
            row[c++] = d.spread;
    }
    // The outline is judged on the binary volume, while mass and spread read the grey one.
    if (ctx.mask & feature_border)
        row[c++] = static_cast<float>(volume_border_count(blobs, i, ctx.binary));
    *count = c;
    return 0;
}

// A float field of `count` items for the particles, zeroed on the scratch
// list; `count` fits an entry (checked by the caller).
int particle_field(uint64_t count, float **out)
{
    RIL_ASSERT(count <= static_cast<uint64_t>(INT32_MAX));
    void *data = nullptr;
    const int rc = alloc_typed_vector(TYPE_FLOAT, static_cast<int>(count), &data);
    *out = static_cast<float *>(data);
    return rc;
}

}  // namespace

int cmd_imsegment3d(const module_call &call, const command_args &a)
{
    im_volume volume;
    // The strict read is needed because labelling compares a voxel with the same position in the
    // previous plane, using one width and height for all slices.
    int rc = read_consistent_volume(call.root, a.text("-src"), &volume);
    if (rc != 0)
        return rc;
    // The consistency check covers sizes and layer indexes but not the pixel type, so that is
    // tested here, before any labelling.
    for (const im_image *slice : volume.slices)
        if (slice->pixel_type != IM_BINARY)
            return ERR_BAD_PARAMETERS;
    blob_records records;
    segment_volume(volume, records);
    return write_blob_records(call, a, records, true);
}

int cmd_immasspoints3d(const module_call &call, const command_args &a)
{
    // No volume is read for this word; the axis names and their number are what make it
    // three-dimensional.
    return write_mass_points(call, a, volume_axes, 3);
}

int cmd_imgundersen3d(const module_call &call, const command_args &a)
{
    im_volume volume;
    const int rc = read_volume(call.root, a.text("-i"), &volume);
    if (rc != 0)
        return rc;
    // Only the first slice's width and height are passed on, so the depth has no part in the codes
    // and the plain read is enough.
    return write_frame_codes(call, a, volume.width, volume.height, volume_axes, 3);
}

int cmd_immarks3d(const module_call &call, const command_args &a)
{
    const int32_t mask = feature_mask(a, mark_flags, 6);
    im_volume grey, binary;
    int rc = read_volume(call.root, a.text("-i"), &grey);
    if (rc != 0 || (rc = read_volume(call.root, a.text("-bwi"), &binary)) != 0)
        return rc;
    blob_input blobs;
    // The blobs must be read before their planes can be checked. With depths 5 and 3 the planes 0
    // to 2 are accepted, and a member at z = 3 is refused even if the features asked for read only
    // the deeper volume.
    if ((rc = read_blob_words_input(call.root, a, volume_axes, 3, blobs)) != 0)
        return rc;
    // A member's z picks a slice of both volumes, which may differ in depth.
    if ((rc = check_member_planes(blobs, std::min(grey.depth, binary.depth))) != 0)
        return rc;

    const size_t n = static_cast<size_t>(blobs.classes.count());
    std::vector<std::vector<float>> columns;
    // One context serves all the blobs: each call overwrites values and uses the same svd, so
    // calls must not overlap.
    volume_marks ctx{blobs, grey, binary, mask, coordinate_svd(), {}};
    // The template argument must be at least the longest row volume_blob_features can write, since
    // that function does no bounds check of its own.
    rc = gather_feature_columns<max_volume_features>(
        n, [&ctx](int i, float *row, int *count) { return volume_blob_features(ctx, i, row, count); }, columns);
    if (rc != 0)
        return rc;
    // -dout is first touched here, so a failure in reading, checking or computing creates no
    // output.
    return insert_feature_columns(call.root, a.text("-dout"), volume_feature_groups, 6, mask, columns, n);
}

int cmd_imparticle3d(const module_call &call, const command_args &a)
{
    im_volume volume;
    int rc = read_volume(call.root, a.text("-i"), &volume);
    if (rc != 0)
        return rc;
    const bool intensity = a.has("-intensity");
    // Each factor is widened before multiplying: 2048 x 2048 x 1024 is 2^32, which 32-bit
    // arithmetic could not hold.
    const uint64_t voxels = static_cast<uint64_t>(volume.width) * static_cast<uint64_t>(volume.height) *
                            static_cast<uint64_t>(volume.depth);
    // A voxel whose top byte is 250 has darkness 5. It gives five particles at the same place, or
    // with -intensity a single record whose intensity is 5; a voxel with top byte 255 gives no
    // particle but still gets a record.
    const uint64_t count = intensity ? voxels : particle_count(volume);
    // A field holds at most INT_MAX items; refuse before -dout is made.
    if (count > static_cast<uint64_t>(INT_MAX) || (rc = check_request(static_cast<double>(count), 4.0)) != 0)
        return ERR_NO_MEMORY;
    const char *dout = a.text("-dout");
    if ((rc = create_data_frame(call.root, dout)) != 0)
        return rc;
    // dark stays null without -intensity, and is then neither filled nor inserted.
    float *x = nullptr, *y = nullptr, *z = nullptr, *dark = nullptr;
    if ((rc = particle_field(count, &x)) != 0 || (rc = particle_field(count, &y)) != 0 ||
        (rc = particle_field(count, &z)) != 0 || (intensity && (rc = particle_field(count, &dark)) != 0))
        return rc;
    // The fill functions take no length. They stay within the arrays because they walk the same
    // slices, width and height, and the same darkness, from which count was computed.
    if (intensity)
        place_voxels(volume, x, y, z, dark);
    else
        place_particles(volume, x, y, z);
    // The INT_MAX test above keeps this cast from losing anything.
    const int items = static_cast<int>(count);
    if ((rc = insert_field(call.root, dout, "x", TYPE_FLOAT, USAGE_FIELD, items, x)) != 0 ||
        (rc = insert_field(call.root, dout, "y", TYPE_FLOAT, USAGE_FIELD, items, y)) != 0 ||
        (rc = insert_field(call.root, dout, "z", TYPE_FLOAT, USAGE_FIELD, items, z)) != 0)
        return rc;
    return intensity ? insert_field(call.root, dout, "intensity", TYPE_FLOAT, USAGE_FIELD, items, dark) : 0;
}

}  // namespace ril
