// The steps of fuzzy c-means: random start memberships, centres weighted by
// the memberships, memberships from the distances to the centres, and the
// hard classification by the largest membership.
//
// Memberships are a clusters x records matrix (row j = cluster j). The
// records are moved to their middle first (subtract_middle), so that
// distances in float keep the digits of the data's spread whatever its
// offset; the centres and the objective are doubles. Sums run in a fixed
// order, so a seeded run repeats.
#pragma once

#include <stdint.h>

#include <vector>

#include "numeric/float_matrix.h"
#include "ril.h"

namespace ril {

// Per record, clusters draws of next_random() / 32768 divided by their sum;
// a zero sum gives every cluster 1 / clusters.
void draw_start_memberships(float_matrix &u, int clusters, int records);

// x less the mean of its records, in place; answers that mean, rounded to
// float so that the values near it lose nothing by the subtraction.
std::vector<float> subtract_middle(float_matrix &x, int records, int fields);

// Centres: clusters x fields, centre j's value f at j * fields + f.
using fcm_centre_table = std::vector<double>;

// centre_j = sum_i u[j][i]^m x_i / sum_i u[j][i]^m, the values summed less
// a shift near the data's middle, a block of records in float at a time
// into double sums, so that values far from zero keep their digits. A
// cluster on which no record weighs keeps its centre.
void fcm_centres(const float_matrix &x, const float_matrix &u, int records, int fields, int clusters, float m,
                 fcm_centre_table &centres);

// Buffers of the membership step, kept from pass to pass.
struct fcm_work {
    float_matrix distance;  // clusters x records: squared distances
    float_matrix power;     // clusters x records: distance^(-e)
    std::vector<float> sum;          // per record: sum over clusters of power
    std::vector<int32_t> coincides;  // per record: first cluster at distance 0, or -1
    std::vector<float> by_field;     // the centres field-major, as floats
    std::vector<float> row;          // one record's distances
};
// 0, or -2 when the buffers cannot be made.
int make_fcm_work(fcm_work &work, int clusters, int records);

// u[j][i] = D(i,j)^(-e) / sum_l D(i,l)^(-e), D the squared distance; a record
// at distance 0 from a centre belongs to the first such cluster alone.
// Answers J = sum over clusters j, then records i, of u[j][i]^m D(i,j),
// summed in double.
double fcm_memberships(const float_matrix &x, const fcm_centre_table &centres, int records, int fields,
                       int clusters, float m, float e, float_matrix &u, fcm_work &work);

// The cluster of each record's largest membership (the first among equals).
std::vector<int32_t> fcm_hard_clusters(const float_matrix &u, int clusters, int records);

}  // namespace ril
