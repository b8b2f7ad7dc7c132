// Density estimates. In one dimension, weighted samples (neighbour angles,
// say) become a density on an axis, with a fixed kernel width or with a
// width chosen per axis point so that the kernel holds a given mass. In two
// dimensions, every pair of a target point and a pattern point is listed
// with its direction, distance and a kernel weight of its offset.
#pragma once

#include <stdint.h>

#include <vector>

#include "kernel/interpreter/command_words.h"

namespace ril {

// Weighted samples: positions v and weights p, count each.
struct density_samples {
    const float *v = nullptr;
    const float *p = nullptr;
    int64_t count = 0;
};

// pins points from a to b, ends included (pins >= 2).
std::vector<float> density_axis(float a, float b, int32_t pins);

// The sum over samples nearer than cutoff to x of p * kernel_weight_1d(k, e / h).
float kernel_sum_1d(const density_samples &s, int32_t k, float x, float h, float cutoff);

// The width at which the kernel around x holds `mass`: 64 halving steps
// from 1000 by 500, down while the sum reaches the mass, else up.
float knn_width_1d(const density_samples &s, int32_t k, float x, float mass, float cutoff);

// Values on the axis, normalised so that their step-weighted sum is 1
// (unless that sum is 1e-6 or less, when they stay as they are).
std::vector<float> kernel_density_1d(const density_samples &s, const std::vector<float> &axis, int32_t k,
                                     float width, float cutoff);
std::vector<float> knn_density_1d(const density_samples &s, const std::vector<float> &axis, int32_t k,
                                  float mass, float cutoff);

// imkernel1d -v field -p field -dout frame [-pins 100] [-a 0] [-b 3.1415927] [-k 4] [-V 1] [-c 1e11]
int cmd_imkernel1d(const module_call &call, const command_args &a);
// imknn1d: as imkernel1d with [-K 1] in place of -V.
int cmd_imknn1d(const module_call &call, const command_args &a);

// The 2-D words: imkernel2d [-k 6] [-V 50], imknn2d [-k 6] [-K 50], impnn2d [-s 50],
// each -p pattern -t targets -dout frame [-c 1e11]; the row's operation
// says which weight.
enum pair_weighting : int {
    pairs_kernel = 1,
    pairs_knn = 2,
    pairs_pnn = 3,
};
int cmd_density_pairs(const module_call &call, const command_args &a);

}  // namespace ril
