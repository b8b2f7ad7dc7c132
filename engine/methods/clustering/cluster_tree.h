// The binary cluster tree of hclust: its nodes, their numbering above a
// cut, their drawing positions and the frames and class data written for
// them.
//
// Every inner node has two children and its members are its left child's
// followed by its right child's, so each node's members are one range of a
// single ordering of the records. Nothing here recurses: single link on
// points along a line makes a tree as deep as it has records.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

#include "kernel/platform/record_allocator.h"
#include "numeric/float_matrix.h"
#include "ril.h"

namespace ril {

struct tree_node {
    int32_t left = -1, right = -1;  // children; -1 for a leaf
    int32_t first = 0, count = 0;   // members: order[first .. first + count)
    int32_t depth = 0;
    int32_t number = -1;  // -1: at or below the cut
    float x = 0.0f, y = 0.0f;
};

struct cluster_tree {
    std::vector<tree_node> nodes;
    int32_t root = -1;
    std::vector<int32_t> order;  // record numbers; a node's members are a range of it
    int fields = 0;
    std::vector<float> centroids;  // fields per node, in node index order

    float *centroid(int32_t node) { return &centroids[static_cast<size_t>(node) * static_cast<size_t>(fields)]; }
    const float *centroid(int32_t node) const
    {
        return &centroids[static_cast<size_t>(node) * static_cast<size_t>(fields)];
    }
};

// Sets every node's first from the root down (counts must be set) and
// writes each leaf's record at its place in order. For the merging methods,
// whose leaf i is record i.
void place_leaves(cluster_tree &tree);

// The lower triangle of Euclidean distances between the records: d(a, b),
// a > b, at a (a - 1) / 2 + b. Tens of megabytes made anew on every call,
// hence the large blocks of record_allocator.
using distance_table = std::vector<float, record_allocator<float>>;

// Fills the table. 0, or -2 when it does not fit.
int make_distance_table(const float_matrix &x, int records, int fields, distance_table &table);
inline size_t triangle_index(int32_t row, int32_t column)
{
    return static_cast<size_t>(row) * static_cast<size_t>(row - 1) / 2 + static_cast<size_t>(column);
}
inline float table_distance(const distance_table &table, int32_t a, int32_t b)
{
    return a > b ? table[triangle_index(a, b)] : table[triangle_index(b, a)];
}

// Depths from the root, then numbers 0, 1, ... in preorder for the nodes of
// depth below cut. Answers K, the count numbered; the numbered nodes in
// number order go to numbered.
int32_t number_tree(cluster_tree &tree, int32_t cut, std::vector<int32_t> &numbered);

// Root at (0, 0); children at (x -+ a, y - b), (a, b) = (1, 1) below the
// root, then (a / 2, 0.95 b) one level further down. Numbered nodes only.
void lay_out_tree(cluster_tree &tree, const std::vector<int32_t> &numbered);

// Each numbered node's centroid as the mean of its members, summed in
// double.
void member_centroids(cluster_tree &tree, const float_matrix &x, const std::vector<int32_t> &numbered);

struct tree_outputs {
    const char *frame = nullptr;     // -dout: "vx", "vy", "W_<field>"
    const char *members = nullptr;   // -cout: "neuron_<k>"; null: none
    const char *children = nullptr;  // -clvis: "<k>"; null: none
};

// Writes the numbered nodes; field_names are the input's member names. The
// first name-space error is answered (outputs made before it stay).
int write_tree(root_handle root, const cluster_tree &tree, const std::vector<int32_t> &numbered,
               const std::vector<std::string> &field_names, const tree_outputs &out);

}  // namespace ril
