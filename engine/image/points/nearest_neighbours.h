// imnearestneighbour: the k nearest neighbours of every point of a planar
// pattern, their axial directions, and running means and sums along the
// ranks and along a chain that walks from neighbour to nearest neighbour.
// Points on the exclusion side of a counting frame (frame >= 2) are never
// anyone's neighbour.
#pragma once

#include <stdint.h>

#include <vector>

#include "kernel/interpreter/command_words.h"

namespace ril {

enum neighbour_family : int32_t {
    nn_index = 1,
    nn_angle = 2,
    nn_cumangle = 4,
    nn_contangle = 8,
    nn_dist = 16,
    nn_cumdist = 32,
    nn_contdist = 64,
};

// Distance given to the centre itself and to excluded points, so that they
// rank after every real neighbour.
constexpr float excluded_distance = 1e26f;

// Ranks 1..k of every centre, centre after centre: entry c * k + (t - 1).
struct neighbour_table {
    int64_t count = 0;  // points
    int32_t k = 0;
    std::vector<int32_t> index;
    std::vector<float> angle, dist;

    size_t at(int64_t c, int32_t t) const { return static_cast<size_t>(c * k + (t - 1)); }
};

// The k nearest candidates of each point. Equal distances rank by point
// number. Ranks beyond the points name the centre itself, at angle 0 and
// excluded_distance.
neighbour_table nearest_neighbours(const float *x, const float *y, const int32_t *frame, int64_t count, int32_t k);

// The chain point numbers p_0 .. p_(length-1) of centre c: p_0 = c, then
// index1 of the current point, or index2 when index1 would turn back.
std::vector<int32_t> neighbour_chain(const neighbour_table &table, int32_t c, int32_t length);

// The families switched on by the flags given (all without any flag),
// with the index, angle and dist families the derived ones need.
int32_t neighbour_families(int32_t flags);

// imnearestneighbour -d frame -dout frame [-k 1] [-index] [-angle] [-cumangle]
//   [-contangle] [-dist] [-cumdist] [-contdist]
int cmd_imnearestneighbour(const module_call &call, const command_args &a);

}  // namespace ril
