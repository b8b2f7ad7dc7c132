// The density kernels as tables of cases: weights are 0 outside their range.
#include "image/points/density_kernels.h"

#include <algorithm>
#include <cmath>

#include "kernel/interpreter/messages.h"

namespace ril {
namespace {

constexpr float pi_f = 3.14159265358979323846f;

}  // namespace

// The triangle and half circle test only the upper edge, so u must be an unsigned offset: a
// triangle at -0.5 would weigh 1.5.
float kernel_weight_1d(int32_t k, float u)
{
    switch (k) {
    case 1:
        return box_weight(u);
    case 2:
        return triangle_weight(u);
    case 3:
        return half_circle_weight(u);
    case 4:
        return gauss_weight(u);
    default:
        msg_printf_long("Unknown 1D-kernel weight.");
        return 0;
    }
}

// Integrals over both signs of u, although the weights take u >= 0: the box spans -1 to 1, hence
// 2, and the triangle has two halves of 1/2.
float kernel_volume_1d(int32_t k)
{
    switch (k) {
    case 1:
        return 2;
    case 2:
        return 1;
    case 3:
        return pi_f / 2;
    case 4:
        return 1;
    default:
        msg_printf_long("Unknown 1D-kernel volume.");
        // Not 0 like the unknown weight, so a division by the volume stays finite.
        return 1;
    }
}

float kernel_weight_2d(int32_t k, float u, float v)
{
    // Open edges: an offset of exactly 1, or a NaN, weighs 0.
    const bool in_square = -1 < u && u < 1 && -1 < v && v < 1;
    // The round kernels cut on r, so u = v = 0.8 (r about 1.13) is inside the square but outside
    // the disc.
    const float r = std::sqrt(u * u + v * v);
    switch (k) {
    case 1:
        return in_square ? 1.0f : 0.0f;
    case 2:
        return in_square ? 1 - std::min(u, v) : 0.0f;
    case 3:
        return r < 1 ? 1.0f : 0.0f;
    case 4:
        return r < 1 ? 1 - r : 0.0f;
    case 5:
        // The r < 1 test also keeps the root's argument positive.
        return r < 1 ? std::sqrt(1 - r * r) : 0.0f;
    case 6:
        return gauss_weight(r);
    default:
        msg_printf_long("Unknown 2D-kernel weight.");
        return 0;
    }
}

float kernel_volume_2d(int32_t k)
{
    switch (k) {
    case 1:
        return 4;
    case 2:
        return 4.0f / 3;
    case 3:
        return pi_f;
    case 4:
        return pi_f / 3;
    case 5:
        // Half of the unit sphere's 4 pi / 3.
        return 2 * pi_f / 3;
    case 6:
        return 1;
    default:
        msg_printf_long("Unknown 2D-kernel volume.");
        return 1;
    }
}

}  // namespace ril
