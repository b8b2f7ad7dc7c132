// Kernels of the density words: a weight of a scaled offset and the volume
// (integral) that turns a kernel width into a bandwidth. An unknown kernel
// number is no error: it prints what it is and weighs 0, so a script runs on.
#pragma once

#include <stdint.h>

#include <cmath>

namespace ril {

// One dimension, u >= 0: 1 box, 2 triangle, 3 half circle, 4 Gauss.
float kernel_weight_1d(int32_t k, float u);
float kernel_volume_1d(int32_t k);

// Two dimensions: 1 square, 2 pyramid on min(u, v), 3 disc, 4 cone,
// 5 half sphere, 6 Gauss of the radius.
float kernel_weight_2d(int32_t k, float u, float v);
float kernel_volume_2d(int32_t k);

// The known 1-D kernels one by one, for loops that pick the kernel once
// and sum it over many samples.
inline float box_weight(float u)
{
    return -1 < u && u < 1 ? 1.0f : 0.0f;
}

inline float triangle_weight(float u)
{
    return u < 1 ? 1 - u : 0.0f;
}

inline float half_circle_weight(float u)
{
    return u < 1 ? std::sqrt(1 - u * u) : 0.0f;
}

inline float gauss_weight(float u)
{
    const float norm = 0.398942280401432678f;  // 1 / sqrt(2 pi)
    const float a = -u * u / 2;
    // Below -104 the float exponential is 0; the library would get there
    // through its slow underflow path, which far samples take all the time.
    if (a < -104.0f)
        return 0;
    return std::exp(a) * norm;
}

}  // namespace ril
