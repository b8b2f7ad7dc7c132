// Rule trees: groups of boxes (a lower and an upper bound per variable, such
// as the units of a trained map) described by a few merged boxes each.
//
// "grp2rt" starts every group with one leaf per box and merges boxes of one
// group greedily while the mean misclassification of the data records over
// all groups stays within a tolerance of its starting value; the tree stays
// in the name space as a structure entry of usage 800 freed by
// free_rule_tree. "rt2text" writes the rules as interval texts.
//
// A node's top node is reached by parent links; a group's current rules are
// the distinct top nodes of its leaves that hold data records. Leaves of
// boxes without data records take part in nothing.
#pragma once

#include <stdint.h>

#include <memory>
#include <string>
#include <vector>

#include "ril.h"

namespace ril {

// Node marks used while collecting distinct top nodes.
constexpr uint8_t MARK_SEEN = 1;
constexpr uint8_t MARK_PAIRED = 2;

struct rule_node {
    std::vector<float> lower;      // n bounds
    std::vector<float> upper;
    std::vector<float> agreement;  // percent of records whose interval test agrees with membership
    int32_t box = -1;              // leaves: the box frame record
    float error = 0.0f;            // percent of records the whole box test gets wrong
    int32_t records = 0;           // data records in the node's boxes
    int32_t clusters = 1;          // leaves under the node
    float size = 0.0f;             // sum of (upper - lower)^2
    uint8_t marks = 0;
    rule_node *parent = nullptr;
    rule_node *first_child = nullptr;
    rule_node *second_child = nullptr;
};

struct rule_group {
    std::string name;
    std::vector<std::unique_ptr<rule_node>> nodes;  // creation order; leaves first
    std::vector<rule_node *> leaves;                // one per member of the group's class
    float error = 0.0f;                             // percent of records misclassified
    std::vector<uint8_t> mask;                      // per data record: in a box of the group
    std::vector<std::string> variable_names;
    std::vector<rule_node *> rules;                 // top nodes, collected when finished
};

struct rule_tree {
    std::vector<std::unique_ptr<rule_group>> groups;  // class order of the groups
};

// The delete function of the structure entry. 0.
int free_rule_tree(void *tree);

// The data records as float columns (ints converted, strings 0.0).
struct rule_data {
    int records = 0;
    int variables = 0;
    std::vector<float> values;  // variable l of record r at l * records + r

    const float *column(int l) const { return values.data() + static_cast<size_t>(l) * records; }
};

// Working rows reused by the evaluations.
struct rule_work {
    std::vector<rule_node *> tops;
    std::vector<uint8_t> inside;
    std::vector<uint8_t> satisfied;
};

// One candidate merge of a group: two top nodes and their distance.
struct merge_slot {
    rule_node *a = nullptr;
    rule_node *b = nullptr;
    float distance = 0.0f;
};

// ---- Building -----------------------------------------------------------------

// A node of n variables appended to the group's node list.
rule_node *new_rule_node(rule_group &group, int n);
// Leaf sizes: sum of (upper - lower)^2.
void set_leaf_sizes(rule_group &group);
rule_node *top_node(rule_node *node);
// The distinct top nodes of the leaves with records, in leaf order.
void distinct_top_nodes(rule_group &group, std::vector<rule_node *> &tops);
void clear_node_marks(rule_group &group, uint8_t marks);

// ---- Evaluation ---------------------------------------------------------------

// Agreements and error of every top node against the membership mask.
void evaluate_rule_nodes(rule_group &group, const rule_data &data, rule_work &work);
// The group's misclassification with significance s: a record satisfies a
// top node when every variable whose agreement is not below s holds it.
float group_rule_error(rule_group &group, const rule_data &data, float significance,
                       rule_work &work);
// The mean of the groups' stored errors.
float mean_group_error(const rule_tree &tree);

// ---- Merging ------------------------------------------------------------------

// Up to `slots` candidate pairs: first top nodes of which one lies
// strictly inside the other, then the nearest pairs. Answers the slots filled.
int find_merge_candidates(rule_group &group, int slots, std::vector<merge_slot> &out);
// A new top node over a and b.
rule_node *merge_rule_nodes(rule_group &group, rule_node *a, rule_node *b);
// Takes the last merge back. -1 when the node has a parent.
int undo_merge(rule_group &group, rule_node *node);

// ---- Commands -------------------------------------------------------------------

// grp2rt: the rule tree of the groups at output.
int build_rule_tree(root_handle root, const char *data_frame, const char *box_frame,
                    const char *groups, const char *box_members, float tolerance,
                    float significance, int candidates, const char *output);

}  // namespace ril
