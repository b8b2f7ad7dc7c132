// Agglomerative clustering: the closest pair of clusters merged until one
// is left, with six rules for the distance to a merged cluster.
#pragma once

#include <vector>

#include "methods/clustering/cluster_tree.h"
#include "numeric/float_matrix.h"

namespace ril {

enum class merge_rule { single_link, average_link, complete_link, centroid, median, minimum_variance };

// The distance from cluster k to the union of l and r, from the distances
// and sizes before the merge (Lance-Williams); centroid, median and minimum
// variance take and give squared Euclidean distances.
float merged_distance(merge_rule rule, float dkl, float dkr, float dlr, int nk, int nl, int nr);

// Merges the records' leaves (node i = record i) into a tree, taking the
// distance table of make_distance_table (consumed; squared first for
// centroid, median and minimum variance). The closest pair is the
// first strictly smallest distance scanning rows, then columns, in position
// order; the merged node takes l's position, children l then r, centroid
// the plain mean of the two. Each row's first minimum is kept and only rows
// a merge touched are scanned again.
void merge_tree(const float_matrix &x, int records, int fields, merge_rule rule, distance_table &table,
                cluster_tree &tree);

}  // namespace ril
