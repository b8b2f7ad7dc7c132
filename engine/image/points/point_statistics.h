// Second-order statistics of a point pattern as functions of a radius r:
// K and L (pair counts), g (pair correlation), k (mark correlation), z
// (third points in a mask between two points), and Lx, gx about one fixed
// point, each with its reference curve for complete spatial randomness.
// The pass is plain: every radius visits every ordered pair (and, for z,
// every third point of a pair within the bandwidth); nothing is stored
// between radii. A third axis (z coordinates, window depth) makes the same
// pass serve volume patterns.
#pragma once

#include <stdint.h>

#include <vector>

namespace ril {

// Statistic selection bits, in the order their fields are written.
enum point_stat_bit : int32_t {
    pstat_r = 1,
    pstat_K = 2,
    pstat_L = 4,
    pstat_g = 8,
    pstat_Lx = 16,
    pstat_gx = 32,
    pstat_k = 64,
    pstat_z = 128,
    pstat_all = 0xffff,
};

struct point_pattern {
    const float *x = nullptr;
    const float *y = nullptr;
    const float *z = nullptr;      // null: a planar pattern
    const float *marks = nullptr;  // needed for k only
    int64_t count = 0;
};

// The observation window: width, height and (for volumes) depth.
struct stat_window {
    float width = 0, height = 0;
    float depth = 0;  // 0: a planar window
};

struct point_stat_settings {
    int32_t select = pstat_all;
    int32_t radii = 100;
    float radius_step = 1;
    float px = 0, py = 0;  // the fixed point of Lx and gx
    float pz = 0;          // its third coordinate, read for volume patterns only
    int32_t test = 1;      // mark_test kind
    int32_t mask = 1;      // mask_test kind
    float asize = 0.5f, bsize = 0.25f;
};

// One value per radius for each statistic and reference curve; a curve that
// was not computed is left empty.
struct point_stat_curves {
    float lambda = 0;     // N / window volume
    float bandwidth = 0;  // 0.15 / sqrt(lambda); 0 for an empty pattern
    std::vector<float> r;
    std::vector<float> K, ref_K, L, ref_L, g, ref_g, Lx, ref_Lx, gx, ref_gx, k, ref_k, z, ref_z;
};

float epanechnikov_weight(float b, float u);
// 1: the product of the marks; 2: the difference of two axial angles; else 0.
float mark_test(int32_t test, float a, float b);
// Whether (x, y), rotated by theta, lies in the mask placed on a pair at
// distance d: 1 a rectangle, 3 a disc; any other mask holds nothing.
float mask_test(int32_t mask, float d, float theta, float asize, float bsize, float x, float y);

// The whole pass. The pattern's arrays hold count values each (marks only
// when k is selected).
point_stat_curves point_statistics(const point_pattern &pattern, const stat_window &window,
                                   const point_stat_settings &settings);

}  // namespace ril
