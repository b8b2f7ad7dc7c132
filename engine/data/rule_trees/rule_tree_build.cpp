// grp2rt: rule groups built from boxes and merged greedily within a
// tolerance of the starting error.
#include <stdio.h>

#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "data/frames/class_access.h"
#include "data/frames/class_ops.h"
#include "data/data_words.h"
#include "data/frames/data_frame.h"
#include "data/frames/numeric_text.h"
#include "data/rule_trees/rule_tree.h"
#include "kernel/namespace/frames.h"
#include "kernel/interpreter/messages.h"
#include "kernel/namespace/namespace.h"

namespace ril {
namespace {

// Builds a rule tree from a data frame, a box frame and two classes, then simplifies it by greedy
// merging. The inputs are checked first, the data is copied into float columns, and each group
// gets its leaves and membership mask. All groups must be evaluated before merging starts, because
// the passes compare means of the errors stored in the groups. Each pass tries candidate merges in
// all groups, undoes them and applies the best one for good while the tolerance allows it. The
// finished tree is printed and handed to the name space, which then owns it.
constexpr int max_candidate_slots = 5;

// The inputs of grp2rt, looked up and checked.
struct rule_inputs {
    data_frame data;
    data_frame boxes;
    class_data groups;
    class_data members;
    int variables = 0;
};

// Lookups and checks run from the box frame to the groups, and the first failure is returned.
// Later code indexes without bounds tests and relies on what is established here.
int get_rule_inputs(root_handle root, const char *data_frame, const char *box_frame,
                    const char *groups, const char *box_members, rule_inputs &in)
{
    int code = open_data_frame(root, box_frame, frame_covers, in.boxes);
    if (code != 0)
        return code;
    if (in.boxes.count() < 2)
        return ERR_NO_FIELDS;
    code = open_data_frame(root, data_frame, frame_covers, in.data);
    if (code != 0)
        return code;
    in.variables = in.data.count();
    // The box frame holds the lower bounds of all variables followed by all upper bounds, so 3
    // variables need 6 fields.
    if (in.variables < 1 || 2 * in.variables != in.boxes.count())
        return ERR_NO_FIELDS;
    code = open_class_data(root, box_members, in.members);
    if (code != 0)
        return code;
    // Class number b of the members lists the data records that lie in box b, hence one class per
    // box record.
    if (in.members.count() != in.boxes.records)
        return ERR_LENGTH_MISMATCH;
    code = open_class_data(root, groups, in.groups);
    if (code != 0)
        return code;
    if (in.groups.count() == 0)
        return ERR_LENGTH_MISMATCH;
    // Every error is a share of the data records.
    if (in.data.records == 0)
        return ERR_LENGTH_MISMATCH;
    // Box numbers index the box frame and the box-member classes; record
    // numbers index the membership masks.
    code = check_class_elements(in.groups, in.boxes.records);
    if (code == 0)
        code = check_class_elements(in.members, in.data.records);
    return code;
}

// Stores the values column after column, the layout rule_data::column expects: with 100 records,
// variable 2 starts at index 200.
void read_columns(const data_frame &data, rule_data &out)
{
    out.records = data.records;
    out.variables = data.count();
    out.values.resize(static_cast<size_t>(out.records) * static_cast<size_t>(out.variables));
    for (int l = 0; l < out.variables; l++) {
        float *column = out.values.data() + static_cast<size_t>(l) * static_cast<size_t>(out.records);
        for (int r = 0; r < out.records; r++)
            column[r] = static_cast<float>(item_double(data.fields[static_cast<size_t>(l)], r));
    }
}

// One leaf per box of the group's class, the membership mask and the
// variable names.
void build_rule_group(const rule_inputs &in, int g, rule_group &group)
{
    int n = in.variables;
    group.name = in.groups.name(g) ? in.groups.name(g) : "";
    group.mask.assign(static_cast<size_t>(in.data.records), 0);
    const int32_t *boxes = in.groups.items(g);
    for (int k = 0; k < in.groups.size(g); k++) {
        int32_t b = boxes[k];
        rule_node *leaf = new_rule_node(group, n);
        for (int l = 0; l < n; l++) {
            leaf->lower[static_cast<size_t>(l)] =
                static_cast<float>(item_double(in.boxes.fields[static_cast<size_t>(l)], b));
            // Upper bounds start n fields after the lower ones.
            leaf->upper[static_cast<size_t>(l)] =
                static_cast<float>(item_double(in.boxes.fields[static_cast<size_t>(n + l)], b));
        }
        leaf->box = b;
        // A box without records still gets a leaf, but the count of 0 keeps it out of top nodes
        // and candidates.
        leaf->records = in.members.size(b);
        group.leaves.push_back(leaf);
        const int32_t *records = in.members.items(b);
        // A record that lies in several boxes of the group is simply set to 1 again.
        for (int r = 0; r < in.members.size(b); r++)
            group.mask[static_cast<size_t>(records[r])] = 1;
    }
    // Sizes are computed from the bounds, so the leaves have to be filled by now.
    set_leaf_sizes(group);
    for (const name_entry *field : in.data.fields)
        group.variable_names.emplace_back(field->name ? field->name : "");
}

// The best trial merge of one pass.
struct best_merge {
    // Null until a first candidate has been tried, which merge_passes reads as nothing left to
    // merge.
    rule_group *group = nullptr;
    rule_node *a = nullptr;
    rule_node *b = nullptr;
    float total = 0.0f;
    float size = 0.0f;
};

// Holds references to the tree and the data, so both must outlive the search; work is scratch
// space shared by all evaluations.
struct merge_search {
    rule_tree &tree;
    const rule_data &data;
    float significance;
    int slots;
    rule_work work;
};

// The order matters: the group error leaves out variables by the agreements that
// evaluate_rule_nodes has just computed. The result is kept in group.error, so the return value is
// not needed.
void evaluate_group(merge_search &s, rule_group &group)
{
    evaluate_rule_nodes(group, s.data, s.work);
    group_rule_error(group, s.data, s.significance, s.work);
}

// Every candidate merge of every group tried and taken back; the trial
// group's error goes back to what it was, so each total is the mean of the
// real errors with one trial merge applied.
int try_candidates(merge_search &s, best_merge &best)
{
    std::vector<merge_slot> slots;
    for (auto &g : s.tree.groups) {
        rule_group &group = *g;
        // The pairs stay valid throughout the trials, since each undo makes both partners top
        // nodes again.
        find_merge_candidates(group, s.slots, slots);
        for (const merge_slot &slot : slots) {
            float error_before = group.error;
            rule_node *node = merge_rule_nodes(group, slot.a, slot.b);
            evaluate_group(s, group);
            float total = mean_group_error(s.tree);
            // Equal totals are decided by the smaller merged box. The partners are remembered
            // rather than the node, because undo_merge destroys the trial node.
            if (!best.group || total < best.total || (total == best.total && node->size < best.size))
                best = {&group, slot.a, slot.b, total, node->size};
            int code = undo_merge(group, node);
            if (code != 0)
                return code;
            group.error = error_before;
        }
    }
    return 0;
}

void write_console(FILE *stream, const std::string &text)
{
    fputs(text.c_str(), stream);
    fflush(stream);
}

int merge_passes(merge_search &s, float tolerance)
{
    // The starting error stays the reference for all passes, so small increases cannot add up
    // beyond the tolerance: from 4.0 with tolerance 1.0, merging goes on while the best total is
    // at most 5.0.
    float total0 = mean_group_error(s.tree);
    for (;;) {
        best_merge best;
        int code = try_candidates(s, best);
        if (code != 0)
            return code;
        // No pair was found, for instance when each group is down to one top node or no slots were
        // asked for. Each merge joins two top nodes, so the loop is bound to end.
        if (!best.group)
            return 0;
        write_console(stdout, c_format("%f - %f\n", static_cast<double>(best.total),
                                       static_cast<double>(total0)));
        // Written as a negated test so that a NaN also ends the loop.
        if (!(best.total - total0 <= tolerance))
            return 0;
        float total = mean_group_error(s.tree);
        msg_printf_long("%s : tot. err=%f \t sub. err=%f \n", best.group->name.c_str(),
                        static_cast<double>(total), static_cast<double>(best.total));
        // Repeats the winning trial, this time without undoing it.
        merge_rule_nodes(*best.group, best.a, best.b);
        // The stored error follows the group's new tree.
        evaluate_group(s, *best.group);
    }
}

// The box numbers of the leaves under a node that hold records, first child
// before second.
void append_node_leaves(const rule_node *node, std::string &out)
{
    // An explicit stack replaces recursion, so a deep chain of merges does not use up the call
    // stack.
    std::vector<const rule_node *> stack{node};
    while (!stack.empty()) {
        const rule_node *n = stack.back();
        stack.pop_back();
        if (!n->first_child && !n->second_child) {
            if (n->records > 0)
                out += c_format(" %d", n->box);
            continue;
        }
        // The second child is pushed first because the last one pushed is visited first; a node
        // over leaves of boxes 4 and 7 gives " 4 7".
        if (n->second_child)
            stack.push_back(n->second_child);
        if (n->first_child)
            stack.push_back(n->first_child);
    }
}

// The group's final evaluation, its rules, and its leaves on the console.
void finish_group(merge_search &s, rule_group &group)
{
    // Trials reset the agreements of all nodes in a group and fill in just those of the trial's
    // top nodes, so they are computed afresh for the final tree.
    evaluate_group(s, group);
    distinct_top_nodes(group, group.rules);
    std::string text = group.name + " : \n";
    for (const rule_node *rule : group.rules) {
        append_node_leaves(rule, text);
        text += "\n --- \n";
    }
    text += "\n ==================== \n";
    write_console(stderr, text);
}

int grp2rt_body(root_handle root, const char *data_frame, const char *box_frame, const char *groups,
                const char *box_members, float tolerance, float significance, int candidates,
                const char *output)
{
    rule_inputs in;
    int code = get_rule_inputs(root, data_frame, box_frame, groups, box_members, in);
    if (code != 0)
        return code;
    rule_data data;
    read_columns(in.data, data);
    auto tree = std::make_unique<rule_tree>();
    for (int g = 0; g < in.groups.count(); g++) {
        tree->groups.push_back(std::make_unique<rule_group>());
        build_rule_group(in, g, *tree->groups.back());
    }
    // More than 5 candidates are cut to 5 and negative numbers become 0; with 0 nothing is merged,
    // yet the tree is still stored.
    merge_search s{*tree, data, significance, std::clamp(candidates, 0, max_candidate_slots), {}};
    for (auto &group : tree->groups)
        evaluate_group(s, *group);
    code = merge_passes(s, tolerance);
    if (code != 0)
        return code;
    for (auto &group : tree->groups)
        finish_group(s, *group);
    // Ownership passes to the entry only on success. On failure tree still holds the structure and
    // frees it on return, which is why release comes after the check.
    code = insert_struct(root, output, USAGE_RULE_TREE, tree.get(), free_rule_tree);
    if (code != 0)
        return code;
    tree.release();
    return 0;
}

}  // namespace

int build_rule_tree(root_handle root, const char *data_frame, const char *box_frame,
                    const char *groups, const char *box_members, float tolerance,
                    float significance, int candidates, const char *output)
{
    return grp2rt_body(root, data_frame, box_frame, groups, box_members, tolerance, significance,
                       candidates, output);
}

int cmd_grp2rt(const module_call &call, const command_args &a)
{
    return build_rule_tree(call.root, a.text("-d1"), a.text("-d2"), a.text("-c1"), a.text("-c2"),
                           a.real("-error"), a.real("-sig"), a.integer("-imax"), a.text("-rtout"));
}

}  // namespace ril
