// The cluster tree's numbering, layout and output.
#include "methods/clustering/cluster_tree.h"

#include <stdio.h>

#include <algorithm>
#include <vector>

#include "data/frames/class_access.h"
#include "kernel/namespace/frames.h"
#include "kernel/platform/invariants.h"
#include "kernel/platform/memory_limit.h"
#include "methods/family/frame_records.h"

namespace ril {

namespace {

// An inner node's two children lie inside the tree.
[[maybe_unused]] bool children_inside(const cluster_tree &tree, const tree_node &node)
{
    // A leaf has a negative left and fails this test, so callers handle leaves first.
    const auto n = static_cast<int32_t>(tree.nodes.size());
    return node.left >= 0 && node.left < n && node.right >= 0 && node.right < n;
}

}  // namespace

// Gives every node under the root a run of tree.order, from first over count entries, that holds
// the leaves below it. The left child's run starts where the parent's does and the right child's
// follows: with a root of 5 leaves and a left child of 3, the left run starts at 0 and the right
// at 3. The counts must be set before, and an inner node's count must be the sum of its
// children's.
void place_leaves(cluster_tree &tree)
{
    if (tree.root < 0)
        return;
    tree.order.assign(static_cast<size_t>(tree.nodes[static_cast<size_t>(tree.root)].count), 0);
    tree.nodes[static_cast<size_t>(tree.root)].first = 0;
    // An explicit stack, because a tree that joins one leaf at a time is nearly as deep as it has
    // leaves, too deep for recursion on large data.
    std::vector<int32_t> stack{tree.root};
    while (!stack.empty()) {
        const tree_node node = tree.nodes[static_cast<size_t>(stack.back())];
        const int32_t index = stack.back();
        stack.pop_back();
        if (node.left < 0) {
            tree.order[static_cast<size_t>(node.first)] = index;
            continue;
        }
        RIL_ASSERT(children_inside(tree, node));
        tree.nodes[static_cast<size_t>(node.left)].first = node.first;
        tree.nodes[static_cast<size_t>(node.right)].first =
            node.first + tree.nodes[static_cast<size_t>(node.left)].count;
        stack.push_back(node.right);
        stack.push_back(node.left);
    }
}

// Fills the lower triangle without its diagonal: row a holds the distances to records 0 to a - 1,
// so 100 records give 4950 entries. With fewer than two records the table ends up empty.
int make_distance_table(const float_matrix &x, int records, int fields, distance_table &table)
{
    // Computed in double, since the product would overflow a 32-bit int from 46342 records on.
    const double pairs = static_cast<double>(records) * (static_cast<double>(records) - 1.0) / 2.0;
    // The memory check comes before the resize, so a refused request returns its code and leaves
    // the table as it was.
    int code = check_request(pairs, sizeof(float));
    if (code != 0)
        return code;
    table.resize(static_cast<size_t>(pairs));
    for (int a = 1; a < records; a++) {
        float *row = &table[triangle_index(a, 0)];
        for (int b = 0; b < a; b++)
            row[b] = euclidean_distance(x[a], x[b], fields);
    }
    return 0;
}

// Numbers the nodes above the cut from 0 in preorder, so that numbered[k] is the index of the node
// with number k. Cut 1 takes the root alone, cut 2 also its children as 1 and 2, and cut 0
// nothing. The functions below depend on this order.
int32_t number_tree(cluster_tree &tree, int32_t cut, std::vector<int32_t> &numbered)
{
    numbered.clear();
    // Clears an earlier numbering, which may have had a deeper cut; nodes not reached now must
    // read -1.
    for (tree_node &node : tree.nodes)
        node.number = -1;
    if (tree.root < 0)
        return 0;
    tree.nodes[static_cast<size_t>(tree.root)].depth = 0;
    // Preorder: node, then its left subtree, then its right subtree.
    std::vector<int32_t> stack{tree.root};
    while (!stack.empty()) {
        const int32_t index = stack.back();
        stack.pop_back();
        tree_node &node = tree.nodes[static_cast<size_t>(index)];
        if (node.depth >= cut)
            continue;  // its subtree lies deeper still
        node.number = static_cast<int32_t>(numbered.size());
        numbered.push_back(index);
        if (node.left < 0)
            continue;
        RIL_ASSERT(children_inside(tree, node));
        // Both children get the same depth, so either both are numbered or neither is.
        // write_child_classes relies on this.
        tree.nodes[static_cast<size_t>(node.left)].depth = node.depth + 1;
        tree.nodes[static_cast<size_t>(node.right)].depth = node.depth + 1;
        // The right child goes in first so that the left one, and its whole subtree, comes out and
        // is numbered before it.
        stack.push_back(node.right);
        stack.push_back(node.left);
    }
    return static_cast<int32_t>(numbered.size());
}

// Places the root at (0, 0) and each child relative to its parent, so parents must come first in
// numbered. The step sideways halves with each level and the step down shrinks by 5 percent: the
// root's children lie at (-1, -1) and (1, -1), and those of the left one at (-1.5, -1.95) and
// (-0.5, -1.95).
void lay_out_tree(cluster_tree &tree, const std::vector<int32_t> &numbered)
{
    // Offsets of a child at depth d from its parent, d >= 1.
    std::vector<float> across{0.0f, 1.0f}, down{0.0f, 1.0f};
    for (int32_t index : numbered) {
        tree_node &node = tree.nodes[static_cast<size_t>(index)];
        if (index == tree.root) {
            node.x = 0.0f;
            node.y = 0.0f;
        }
        if (node.left < 0)
            continue;
        // The depth of the children, not of the node; entry 0 of both tables is never read.
        const size_t d = static_cast<size_t>(node.depth) + 1;
        while (across.size() <= d) {
            across.push_back(across.back() / 2.0f);
            down.push_back(static_cast<float>(down.back() * 0.95));
        }
        // Children above the cut come after their parent in preorder.
        tree_node &left = tree.nodes[static_cast<size_t>(node.left)];
        tree_node &right = tree.nodes[static_cast<size_t>(node.right)];
        // Children at the cut get a position too, although they have no number and so no row in
        // the output.
        left.x = node.x - across[d];
        left.y = node.y - down[d];
        right.x = node.x + across[d];
        right.y = node.y - down[d];
    }
}

// Averages the records in each numbered node's run of tree.order, so place_leaves must have run
// before. A record is added once for every numbered node above it, so the work grows with the
// depth of the cut.
void member_centroids(cluster_tree &tree, const float_matrix &x, const std::vector<int32_t> &numbered)
{
    const size_t fields = static_cast<size_t>(tree.fields);
    // There is room for every node, found by node index and not by number; nodes below the cut
    // keep zeros.
    tree.centroids.assign(tree.nodes.size() * fields, 0.0f);
    // Sums in double: a float sum of many values far from zero loses their digits.
    std::vector<double> sum(fields);
    for (int32_t index : numbered) {
        const tree_node &node = tree.nodes[static_cast<size_t>(index)];
        std::fill(sum.begin(), sum.end(), 0.0);
        for (int32_t k = 0; k < node.count; k++) {
            const float *record = x[tree.order[static_cast<size_t>(node.first + k)]];
            for (size_t f = 0; f < fields; f++)
                sum[f] += record[f];
        }
        float *c = tree.centroid(index);
        // The test of count avoids a division by zero; a node without members keeps its zeros.
        for (size_t f = 0; f < fields && node.count > 0; f++)
            c[f] = static_cast<float>(sum[f] / node.count);
    }
}

namespace {

// Row j of the frame is the node with number j, the same number by which the two class outputs
// name it. A failed insert ends the function with its code, and what was written before is not
// taken back.
int write_node_frame(root_handle root, const cluster_tree &tree, const std::vector<int32_t> &numbered,
                     const std::vector<std::string> &field_names, const char *path)
{
    int code = create_data_frame(root, path);
    if (code != 0)
        return code;
    const size_t k = numbered.size();
    std::vector<float> values(k);
    for (size_t j = 0; j < k; j++)
        values[j] = tree.nodes[static_cast<size_t>(numbered[j])].x;
    if ((code = insert_float_copy(root, path, "vx", values.data(), static_cast<int>(k))) != 0)
        return code;
    for (size_t j = 0; j < k; j++)
        values[j] = tree.nodes[static_cast<size_t>(numbered[j])].y;
    if ((code = insert_float_copy(root, path, "vy", values.data(), static_cast<int>(k))) != 0)
        return code;
    // Name f goes with value f of the centroid, so there may be no more names than tree.fields;
    // beyond that the read would run into the next node's values.
    for (size_t f = 0; f < field_names.size(); f++) {
        for (size_t j = 0; j < k; j++)
            values[j] = tree.centroid(numbered[j])[f];
        const std::string name = "W_" + field_names[f];
        if ((code = insert_float_copy(root, path, name.c_str(), values.data(), static_cast<int>(k))) != 0)
            return code;
    }
    return 0;
}

// Writes one class per numbered node with all the leaves below it, so a leaf appears again in each
// of its ancestors' classes.
int write_member_classes(root_handle root, const cluster_tree &tree, const std::vector<int32_t> &numbered,
                         const char *path)
{
    // This repetition makes the total larger than the leaf count: a full tree of 4 leaves gives 4
    // + 2 + 2 + 4 * 1 = 12. It is summed in double against overflow and checked before the class
    // data is created.
    double total = 0.0;
    for (int32_t index : numbered)
        total += tree.nodes[static_cast<size_t>(index)].count;
    int code = check_request(total, sizeof(int32_t));
    if (code != 0)
        return code;
    if ((code = create_cldata(root, path)) != 0)
        return code;
    char name[32];
    for (size_t j = 0; j < numbered.size(); j++) {
        const tree_node &node = tree.nodes[static_cast<size_t>(numbered[j])];
        snprintf(name, sizeof name, "neuron_%ld", static_cast<long>(j));
        // place_leaves put a node's leaves side by side, so the class is simply a stretch of
        // tree.order.
        code = insert_class_copy(root, path, name, &tree.order[static_cast<size_t>(node.first)], node.count);
        if (code != 0)
            return code;
    }
    return 0;
}

// Writes one class per numbered node, named by its number, with the numbers of its two children.
// With cut 2, class "0" holds 1 and 2, and classes "1" and "2" are empty.
int write_child_classes(root_handle root, const cluster_tree &tree, const std::vector<int32_t> &numbered,
                        const char *path)
{
    int code = create_cldata(root, path);
    if (code != 0)
        return code;
    char name[32];
    for (size_t j = 0; j < numbered.size(); j++) {
        const tree_node &node = tree.nodes[static_cast<size_t>(numbered[j])];
        int32_t children[2];
        int count = 0;
        // A leaf, or a node whose children lie at the cut, gets an empty class, so the classes
        // still match the frame row for row. Testing the left child is enough, as both share one
        // depth.
        if (node.left >= 0 && tree.nodes[static_cast<size_t>(node.left)].number >= 0) {
            children[0] = tree.nodes[static_cast<size_t>(node.left)].number;
            children[1] = tree.nodes[static_cast<size_t>(node.right)].number;
            count = 2;
        }
        snprintf(name, sizeof name, "%ld", static_cast<long>(j));
        if ((code = insert_class_copy(root, path, name, children, count)) != 0)
            return code;
    }
    return 0;
}

}  // namespace

// Needs the positions from lay_out_tree, the centroids from member_centroids and, for the members,
// the order from place_leaves, all made with the same numbered list. The frame is always written,
// the two class outputs only if their path is not null. The first error stops the rest and is
// returned.
int write_tree(root_handle root, const cluster_tree &tree, const std::vector<int32_t> &numbered,
               const std::vector<std::string> &field_names, const tree_outputs &out)
{
    int code = write_node_frame(root, tree, numbered, field_names, out.frame);
    if (code == 0 && out.members)
        code = write_member_classes(root, tree, numbered, out.members);
    if (code == 0 && out.children)
        code = write_child_classes(root, tree, numbered, out.children);
    return code;
}

}  // namespace ril
