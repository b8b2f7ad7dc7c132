// Grey values of a volume (volume.h): imhistogram3d counts its voxels into
// 2^bits bins, imfindthreshold3d chooses a threshold from the 256-level
// histogram of every voxel with imfindthreshold's methods.
#pragma once

#include <stdint.h>

#include "image/core/threshold_levels.h"
#include "image/volumes/volume.h"
#include "kernel/interpreter/command_words.h"

namespace ril {

// Counts every voxel of the volume into bins[value >> (32 - bits)]; bits in
// 1..24, bins holding 2^bits zeroed counts. Voxels are the slices' pixels
// read in place, each slice over the first slice's width and height.
void count_volume_bins(const im_volume &volume, int32_t bits, int32_t *bins);

// The 256-level histogram of the voxels' top 8 bits; answers the voxel count.
int64_t volume_level_histogram(const im_volume &volume, int64_t h[threshold_levels]);

// imhistogram3d -src volume -fout field [-bits 8]
constexpr option_spec imhistogram3d_options[] = {opt_text("-src", required), opt_text("-fout", required),
                                                 opt_int("-bits", 8)};
// imfindthreshold3d [-src volume] -m method [-p n] -fout field
constexpr option_spec imfindthreshold3d_options[] = {opt_text("-src"), opt_text("-m", required), opt_text("-p"),
                                                     opt_text("-fout", required)};

int cmd_imhistogram3d(const module_call &call, const command_args &a);
int cmd_imfindthreshold3d(const module_call &call, const command_args &a);

}  // namespace ril
