// Batch k-means from the first k records: centres as member means, then
// every record to its nearest centre, until a pass moves no record.
#pragma once

#include <stdint.h>

#include <vector>

#include "numeric/float_matrix.h"

namespace ril {

// A pass limit real data never reach; it only bounds a run that cycles.
constexpr int kmeans_pass_limit = 10000;

// centre g = the mean of the records whose cluster is g (summed in double,
// in record order); a cluster without members gets the zero vector.
// cluster_of[i] < 0: record i is in no cluster.
void kmeans_centres(const float_matrix &x, const std::vector<int32_t> &cluster_of, int fields, int k,
                    float_matrix &centres);

// Every record to the centre at the smallest Euclidean distance (the first
// in cluster order among equals). Answers how many records changed cluster.
int kmeans_assign(const float_matrix &x, const float_matrix &centres, int records, int fields, int k,
                  std::vector<int32_t> &cluster_of);

// Starts with cluster g = {record g} and runs passes (centres, assignment)
// until one changes nothing, at most max_passes. centres are those of the
// last pass. Answers the number of passes. A pass evaluates only the records
// whose distance bounds leave their cluster in doubt; labels, centres and
// passes are those of kmeans_assign over every record.
int run_kmeans(const float_matrix &x, int records, int fields, int k, int max_passes,
               std::vector<int32_t> &cluster_of, float_matrix &centres);

}  // namespace ril
