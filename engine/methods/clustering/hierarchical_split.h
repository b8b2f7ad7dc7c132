// Divisive clustering: the root holds every record and each node of two or
// more members is split in two, by Macnaughton-Smith's splinter group or by
// two means.
#pragma once

#include <stdint.h>

#include <vector>

#include "methods/clustering/cluster_tree.h"
#include "numeric/float_matrix.h"

namespace ril {

enum class split_rule { macnaughton_smith, two_means };

// Two-means passes after which the groups are taken as they stand.
constexpr int two_means_pass_limit = 10000;

// Group of each member (true: left), both groups keeping the members' order.
// Macnaughton-Smith: the member of largest average distance (sum over the
// others divided by n) and every member closer to it than that average go
// left. table: make_distance_table's.
void splinter_split(const distance_table &table, const int32_t *members, int32_t n, std::vector<char> &left);
// Two means: the first n / 2 members start left; a member goes right when
// its distance to the left mean is at least its distance to the right one,
// until nothing moves. When a pass would leave a group empty, the passes
// start again in double from the two members farthest apart (the one
// farthest from the mean, and the one farthest from it) and stop before a
// group empties. false when no two members differ.
bool two_means_split(const float_matrix &x, int fields, const int32_t *members, int32_t n,
                     std::vector<char> &left);
// Every member holds the same values as the first (NaN equals nothing).
bool all_members_equal(const float_matrix &x, int fields, const int32_t *members, int32_t n);

// Splits from the root down, left subtree first (an explicit stack); with
// two means a node whose members are all equal is a leaf. -800 after
// "Error in algorithm: report to RIL group." when a split leaves a group
// empty; else 0. table is used by Macnaughton-Smith only.
int split_tree(const float_matrix &x, int records, int fields, split_rule rule, const distance_table &table,
               cluster_tree &tree);

}  // namespace ril
