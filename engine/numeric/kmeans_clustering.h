// Batch k-means from the first k distinct records: centres as member
// means, then every record to its nearest centre, until a pass moves no
// record.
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

// The start: cluster g = {the g-th record that differs from every record
// before it} (equal first records would start equal centres, one of which
// keeps no member); when fewer records differ than there are clusters,
// the rest start from the first records not taken. Every other record is
// in no cluster (-1).
void kmeans_start(const float_matrix &x, int records, int fields, int k, std::vector<int32_t> &cluster_of);

// Starts as kmeans_start and runs passes (centres, assignment)
// until one changes nothing, at most max_passes. centres are those of the
// last pass. Answers the number of passes. A pass evaluates only the records
// whose distance bounds leave their cluster in doubt; labels, centres and
// passes are those of kmeans_assign over every record. Values so far apart
// that their squared distances would overflow a float (fields' ranges of
// about 1e18 and more) have every distance taken in double instead.
int run_kmeans(const float_matrix &x, int records, int fields, int k, int max_passes,
               std::vector<int32_t> &cluster_of, float_matrix &centres);

}  // namespace ril
