// Kernels of the density words: a weight of a scaled offset and the volume
// (integral) that turns a kernel width into a bandwidth. An unknown kernel
// number is no error: it prints what it is and weighs 0, so a script runs on.
#pragma once

#include <stdint.h>

namespace ril {

// One dimension, u >= 0: 1 box, 2 triangle, 3 half circle, 4 Gauss.
float kernel_weight_1d(int32_t k, float u);
float kernel_volume_1d(int32_t k);

// Two dimensions: 1 square, 2 pyramid on min(u, v), 3 disc, 4 cone,
// 5 half sphere, 6 Gauss of the radius.
float kernel_weight_2d(int32_t k, float u, float v);
float kernel_volume_2d(int32_t k);

}  // namespace ril
