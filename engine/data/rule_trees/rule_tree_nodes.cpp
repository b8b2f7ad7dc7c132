// Rule-tree nodes: evaluation against the data records, candidate pairs and
// merges.
#include <math.h>

#include <algorithm>

#include "data/rule_trees/rule_tree.h"

namespace ril {

// Implements the node operations behind rule-tree building: creating nodes, finding the top node
// above a leaf, measuring errors against the data records, proposing pairs and merging or
// unmerging them. A group owns its nodes, while parent and child links are plain pointers between
// them. Evaluation works on the distinct top nodes of leaves that hold records and has to compute
// agreements before the group error. The mark bits are shared by several functions, and each
// clears the bits it set before it returns.
int free_rule_tree(void *tree)
{
    delete static_cast<rule_tree *>(tree);
    return 0;
}

// The group owns the node through a unique_ptr, so the returned address stays valid when the list
// grows and until the node is erased.
rule_node *new_rule_node(rule_group &group, int n)
{
    auto node = std::make_unique<rule_node>();
    node->lower.assign(static_cast<size_t>(n), 0.0f);
    node->upper.assign(static_cast<size_t>(n), 0.0f);
    node->agreement.assign(static_cast<size_t>(n), 0.0f);
    group.nodes.push_back(std::move(node));
    return group.nodes.back().get();
}

namespace {

// A box with sides 3 and 4 has size 9 + 16 = 25; no square root is taken, as sizes are just
// compared with each other.
float box_size(const rule_node &node)
{
    float size = 0.0f;
    for (size_t l = 0; l < node.lower.size(); l++) {
        float d = node.upper[l] - node.lower[l];
        size += d * d;
    }
    return size;
}

}  // namespace

void set_leaf_sizes(rule_group &group)
{
    for (rule_node *leaf : group.leaves)
        leaf->size = box_size(*leaf);
}

// A node that was never merged is its own top. The walk shortens no links, so undo_merge has to
// reset just the two direct children.
rule_node *top_node(rule_node *node)
{
    while (node->parent)
        node = node->parent;
    return node;
}

void clear_node_marks(rule_group &group, uint8_t marks)
{
    // Clears the given bits and keeps the others.
    for (auto &node : group.nodes)
        node->marks &= static_cast<uint8_t>(~marks);
}

// Needs MARK_SEEN to be clear on entry, because a top node still marked would be left out.
void distinct_top_nodes(rule_group &group, std::vector<rule_node *> &tops)
{
    tops.clear();
    for (rule_node *leaf : group.leaves) {
        if (leaf->records <= 0)
            continue;
        rule_node *top = top_node(leaf);
        if (top->marks & MARK_SEEN)
            continue;
        top->marks |= MARK_SEEN;
        tops.push_back(top);
    }
    // Marks are removed through the list, which holds exactly the nodes marked above.
    for (rule_node *top : tops)
        top->marks &= static_cast<uint8_t>(~MARK_SEEN);
}

// ---- Evaluation ---------------------------------------------------------------

namespace {

// inside[r] &= lower <= x_r <= upper over one column; answers the records
// whose test agrees with their membership.
int32_t test_interval(const float *column, int records, float lower, float upper,
                      const uint8_t *mask, uint8_t *inside)
{
    int32_t agree = 0;
    for (int r = 0; r < records; r++) {
        // A NaN fails both comparisons and so counts as outside.
        uint8_t in = static_cast<uint8_t>((lower <= column[r]) & (column[r] <= upper));
        agree += in == mask[r];
        inside[r] &= in;
    }
    return agree;
}

// The record count must not be 0, which get_rule_inputs ensures; 3 of 8 gives 37.5.
float percent_of(int32_t count, int records)
{
    return static_cast<float>(count) / static_cast<float>(records) * 100.0f;
}

}  // namespace

void evaluate_rule_nodes(rule_group &group, const rule_data &data, rule_work &work)
{
    // Nodes that are no longer on top are reset too, so they keep no figures from an earlier tree.
    for (auto &node : group.nodes) {
        node->error = 0.0f;
        std::fill(node->agreement.begin(), node->agreement.end(), 0.0f);
    }
    int records = data.records;
    const uint8_t *mask = group.mask.data();
    distinct_top_nodes(group, work.tops);
    work.inside.resize(static_cast<size_t>(records));
    for (rule_node *top : work.tops) {
        // Starts with all records inside; each variable can then only take records out.
        std::fill(work.inside.begin(), work.inside.end(), uint8_t{1});
        for (int l = 0; l < data.variables; l++) {
            int32_t agree = test_interval(data.column(l), records, top->lower[static_cast<size_t>(l)],
                                          top->upper[static_cast<size_t>(l)], mask, work.inside.data());
            top->agreement[static_cast<size_t>(l)] = percent_of(agree, records);
        }
        // A record is right when it is inside the whole box and a member, or outside and not a
        // member. With 6 right out of 8, the error is 25.
        int32_t right = 0;
        for (int r = 0; r < records; r++)
            right += work.inside[static_cast<size_t>(r)] == mask[r];
        top->error = percent_of(records - right, records);
    }
}

// Reads the agreements left by evaluate_rule_nodes, so that has to run first on the same tree.
float group_rule_error(rule_group &group, const rule_data &data, float significance,
                       rule_work &work)
{
    int records = data.records;
    const uint8_t *mask = group.mask.data();
    distinct_top_nodes(group, work.tops);
    work.inside.resize(static_cast<size_t>(records));
    work.satisfied.assign(static_cast<size_t>(records), 0);
    for (rule_node *top : work.tops) {
        std::fill(work.inside.begin(), work.inside.end(), uint8_t{1});
        for (int l = 0; l < data.variables; l++) {
            // A variable below the significance does not restrict the rule. If all variables are
            // skipped, each record satisfies this top node.
            if (top->agreement[static_cast<size_t>(l)] < significance)
                continue;
            test_interval(data.column(l), records, top->lower[static_cast<size_t>(l)],
                          top->upper[static_cast<size_t>(l)], mask, work.inside.data());
        }
        // The rules of a group are alternatives: one satisfied top node is enough.
        for (int r = 0; r < records; r++)
            work.satisfied[static_cast<size_t>(r)] |= work.inside[static_cast<size_t>(r)];
    }
    int32_t wrong = 0;
    for (int r = 0; r < records; r++)
        wrong += work.satisfied[static_cast<size_t>(r)] != mask[r];
    // Stored in the group because mean_group_error reads it from there.
    group.error = percent_of(wrong, records);
    return group.error;
}

float mean_group_error(const rule_tree &tree)
{
    if (tree.groups.empty())
        return 0.0f;
    float sum = 0.0f;
    for (const auto &group : tree.groups)
        sum += group->error;
    // Groups weigh the same whatever their size: errors of 2 and 6 give 4.
    return sum / static_cast<float>(tree.groups.size());
}

// ---- Candidates ---------------------------------------------------------------

namespace {

// Touching bounds do not count: 1 .. 2 is not strictly inside 0 .. 2. One failing variable decides
// against the pair.
bool strictly_inside(const rule_node &a, const rule_node &b)
{
    for (size_t l = 0; l < a.lower.size(); l++) {
        if (!(a.lower[l] > b.lower[l] && a.upper[l] < b.upper[l]))
            return false;
    }
    return true;
}

// Adds up how far the bounds lie apart; 0 .. 2 and 1 .. 5 give 1 + 3 = 4.
float box_distance(const rule_node &p, const rule_node &q)
{
    float d = 0.0f;
    for (size_t l = 0; l < p.lower.size(); l++)
        d += fabsf(p.lower[l] - q.lower[l]) + fabsf(p.upper[l] - q.upper[l]);
    return d;
}

// Pairs of top nodes of which one lies strictly inside the other, in leaf
// order, into the first empty slots. True when they fill every slot.
bool find_containment_pairs(rule_group &group, int slots, std::vector<merge_slot> &out)
{
    const std::vector<rule_node *> &leaves = group.leaves;
    for (size_t i = 0; i < leaves.size(); i++) {
        if (leaves[i]->records <= 0)
            continue;
        rule_node *a = top_node(leaves[i]);
        for (size_t j = i + 1; j < leaves.size(); j++) {
            if (leaves[j]->records <= 0)
                continue;
            rule_node *b = top_node(leaves[j]);
            if (a == b || !(strictly_inside(*a, *b) || strictly_inside(*b, *a)))
                continue;
            // Distance 0 places these pairs ahead of any pair with a positive distance that
            // rank_pair adds later.
            out.push_back({a, b, 0.0f});
            if (static_cast<int>(out.size()) == slots)
                return true;
        }
    }
    return false;
}

// Ranks (p, q) among the slots by distance: it goes before the first slot
// whose distance is >= d (or into the first empty one), the last falling out.
void rank_pair(std::vector<merge_slot> &out, int slots, rule_node *p, rule_node *q, float d)
{
    size_t at = 0;
    while (at < out.size() && out[at].distance < d)
        at++;
    // With 2 slots at distances 1 and 4, a pair at 3 goes in between and pushes out the 4, while a
    // pair at 5 is dropped here.
    if (at >= static_cast<size_t>(slots))
        return;
    out.insert(out.begin() + static_cast<std::ptrdiff_t>(at), merge_slot{p, q, d});
    if (out.size() > static_cast<size_t>(slots))
        out.pop_back();
}

void find_nearest_pairs(rule_group &group, int slots, std::vector<merge_slot> &out)
{
    const std::vector<rule_node *> &leaves = group.leaves;
    std::vector<rule_node *> paired;
    for (size_t i = 0; i < leaves.size(); i++) {
        if (leaves[i]->records <= 0)
            continue;
        rule_node *p = top_node(leaves[i]);
        // A top node takes the role of p once, at its first leaf with records, even if many leaves
        // lie under it.
        if (p->marks & MARK_SEEN)
            continue;
        p->marks |= MARK_SEEN;
        paired.clear();
        for (size_t j = i + 1; j < leaves.size(); j++) {
            if (leaves[j]->records <= 0)
                continue;
            rule_node *q = top_node(leaves[j]);
            // MARK_PAIRED keeps the same q from being ranked twice against this p when several of
            // its leaves follow.
            if (q == p || (q->marks & MARK_PAIRED))
                continue;
            q->marks |= MARK_PAIRED;
            paired.push_back(q);
            rank_pair(out, slots, p, q, box_distance(*p, *q));
        }
        // The next p has to be able to meet these nodes again.
        for (rule_node *q : paired)
            q->marks &= static_cast<uint8_t>(~MARK_PAIRED);
    }
    // distinct_top_nodes uses the same bit and would skip any node left marked.
    clear_node_marks(group, MARK_SEEN);
}

}  // namespace

int find_merge_candidates(rule_group &group, int slots, std::vector<merge_slot> &out)
{
    out.clear();
    // The containment search stops when the list size equals slots after adding a pair, which
    // could not happen for 0 or less.
    if (slots <= 0)
        return 0;
    if (!find_containment_pairs(group, slots, out))
        find_nearest_pairs(group, slots, out);
    return static_cast<int>(out.size());
}

// ---- Merges -------------------------------------------------------------------

rule_node *merge_rule_nodes(rule_group &group, rule_node *a, rule_node *b)
{
    int n = static_cast<int>(a->lower.size());
    rule_node *node = new_rule_node(group, n);
    // The new box is the smallest that encloses both: 0 .. 2 and 1 .. 5 become 0 .. 5.
    for (size_t l = 0; l < static_cast<size_t>(n); l++) {
        node->lower[l] = std::min(a->lower[l], b->lower[l]);
        node->upper[l] = std::max(a->upper[l], b->upper[l]);
    }
    node->size = box_size(*node);
    // A plain sum, so a data record listed in two boxes counts twice.
    node->records = a->records + b->records;
    node->clusters = a->clusters + b->clusters;
    // From here on top_node leads from all leaves under a and b to the new node. Both must be
    // different top nodes, since an existing parent link would be overwritten.
    a->parent = node;
    b->parent = node;
    node->first_child = a;
    node->second_child = b;
    return node;
}

int undo_merge(rule_group &group, rule_node *node)
{
    // A node that has been merged further cannot go, as its parent still points to it.
    if (node->parent)
        return ERR_GENERAL;
    if (node->first_child)
        node->first_child->parent = nullptr;
    if (node->second_child)
        node->second_child->parent = nullptr;
    // A trial's node is the newest one.
    for (size_t k = group.nodes.size(); k-- > 0;) {
        if (group.nodes[k].get() == node) {
            // Erasing destroys the node, so the caller's pointer is invalid afterwards. The
            // children belong to the group's list and live on as top nodes.
            group.nodes.erase(group.nodes.begin() + static_cast<std::ptrdiff_t>(k));
            break;
        }
    }
    return 0;
}

}  // namespace ril
