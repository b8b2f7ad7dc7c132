// imhistogram3d and imfindthreshold3d.
#include "image/volumes/volume_thresholds.h"

#include "image/core/im_image.h"
#include "image/core/im_thresholds.h"
#include "kernel/namespace/frames.h"

namespace ril {
namespace {

// Every slice packed and of the first slice's size: the bins are counted
// over the first slice's width and height, which a slice of another size
// would read mirrored or cut.
int check_histogram_slices(const im_volume &volume)
{
    for (const im_image *slice : volume.slices)
        if (slice->pixel_type != IM_PACKED || slice->width != volume.width || slice->height != volume.height)
            return ERR_BAD_PARAMETERS;
    return 0;
}

// Calls count(value) for every voxel, plane by plane in raster order.
template <typename Count>
void for_each_voxel(const im_volume &volume, Count count)
{
    for (const im_image *slice : volume.slices)
        for (int64_t y = 0; y < volume.height; y++)
            for (int64_t x = 0; x < volume.width; x++)
                count(im_get_pixel(slice, x, y));
}

int read_volume_histogram(root_handle root, const char *src, int64_t h[threshold_levels], int64_t *n)
{
    im_volume volume;
    const int rc = read_consistent_volume(root, src, &volume);
    if (rc == 0)
        *n = volume_level_histogram(volume, h);
    return rc;
}

}  // namespace

void count_volume_bins(const im_volume &volume, int32_t bits, int32_t *bins)
{
    const unsigned shift = static_cast<unsigned>(32 - bits);
    for_each_voxel(volume, [&](uint32_t value) { bins[value >> shift]++; });
}

int64_t volume_level_histogram(const im_volume &volume, int64_t h[threshold_levels])
{
    for (int j = 0; j < threshold_levels; j++)
        h[j] = 0;
    for_each_voxel(volume, [&](uint32_t value) { h[value >> 24]++; });
    return static_cast<int64_t>(volume.width) * volume.height * volume.depth;
}

int cmd_imhistogram3d(const module_call &call, const command_args &a)
{
    const int32_t bits = a.integer("-bits");
    // The bound of imhistogram: 0 or 32 make the shift meaningless.
    if (bits < 1 || bits > 24)
        return ERR_BAD_PARAMETERS;
    im_volume volume;
    int rc = read_volume(call.root, a.text("-src"), &volume);
    if (rc != 0)
        return rc;
    if ((rc = check_histogram_slices(volume)) != 0)
        return rc;
    const int32_t bins = int_power(2, bits);
    void *data = nullptr;
    if ((rc = alloc_typed_vector(TYPE_INT, bins, &data)) != 0)
        return rc;
    count_volume_bins(volume, bits, static_cast<int32_t *>(data));
    return insert_field(call.root, nullptr, a.text("-fout"), TYPE_INT, USAGE_FIELD, bins, data);
}

int cmd_imfindthreshold3d(const module_call &call, const command_args &a)
{
    return find_threshold(call, a, read_volume_histogram, threshold_methods::without_entropy2_and_moment);
}

}  // namespace ril
