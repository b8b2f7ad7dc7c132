// rt2text: the rules of a rule tree as interval texts, the bounds written as
// numbers or as the names of levels.
#include <stdio.h>

#include <string>
#include <vector>

#include "data/data_words.h"
#include "data/frames/data_frame.h"
#include "data/frames/numeric_text.h"
#include "data/rule_trees/rule_tree.h"
#include "kernel/namespace/frames.h"
#include "kernel/numbers/value_text.h"
#include "kernel/platform/error_detail.h"

namespace ril {
namespace {

// The name of the level a value lies in for variable v. The levels frame
// holds one field per level in ascending order, record v of field i the
// lower bound of level i for variable v; the last field only closes the
// level before it.
std::string level_label(const data_frame &levels, float x, int v)
{
    if (v >= levels.records)
        return "No info for this dimension";
    int count = levels.count();
    auto bound = [&](int i) { return static_cast<float>(item_double(levels.fields[static_cast<size_t>(i)], v)); };
    if (x < bound(0))
        return c_format("UNDER %s", levels.fields[0]->name);
    for (int i = 0; i + 1 < count; i++) {
        if (bound(i) <= x && x <= bound(i + 1))
            return levels.fields[static_cast<size_t>(i)]->name;
    }
    return "OVER known names";
}

// The first variable of the largest agreement below `ceiling` (or of all,
// without one); -1 when there is none.
int largest_agreement(const std::vector<float> &agreement, const float *ceiling)
{
    int best = -1;
    for (size_t l = 0; l < agreement.size(); l++) {
        if (ceiling && !(agreement[l] < *ceiling))
            continue;
        if (best < 0 || agreement[l] > agreement[static_cast<size_t>(best)])
            best = static_cast<int>(l);
    }
    return best;
}

// Variables by falling agreement, equal ones in index order.
std::vector<int> sorted_variables(const std::vector<float> &agreement)
{
    std::vector<int> order;
    int d = largest_agreement(agreement, nullptr);
    while (d >= 0) {
        order.push_back(d);
        float current = agreement[static_cast<size_t>(d)];
        int next = -1;
        for (size_t e = static_cast<size_t>(d) + 1; e < agreement.size() && next < 0; e++) {
            double gap = static_cast<double>(agreement[e]) - current;
            if (gap < 1e-10 && gap > -1e-10)
                next = static_cast<int>(e);
        }
        d = next >= 0 ? next : largest_agreement(agreement, &current);
    }
    return order;
}

std::vector<int> variable_order(const rule_node &rule, int sort)
{
    if (sort)
        return sorted_variables(rule.agreement);
    std::vector<int> order(rule.agreement.size());
    for (size_t l = 0; l < order.size(); l++)
        order[l] = static_cast<int>(l);
    return order;
}

// A bound as the shortest text that reads back as the same float: three
// decimals would write the bounds of small values as 0.000. Agreements and
// errors are percentages of records, kept at their fixed decimals.
std::string bound_text(float value)
{
    std::string text;
    append_shortest_float(text, value);
    return text;
}

std::string variable_text(const rule_group &group, const rule_node &rule, int l,
                          const data_frame *levels)
{
    size_t k = static_cast<size_t>(l);
    const char *name = group.variable_names[k].c_str();
    const std::string lower = bound_text(rule.lower[k]);
    const std::string upper = bound_text(rule.upper[k]);
    double agreement = rule.agreement[k];
    if (!levels) {
        if (rule.lower[k] != rule.upper[k])
            return c_format("   %-15s IN [%-8s,%-8s] (%-6.3f)", name, lower.c_str(), upper.c_str(), agreement);
        return c_format("   %-15s =  %-16s    (%-6.3f)", name, lower.c_str(), agreement);
    }
    std::string low = level_label(*levels, rule.lower[k], l);
    std::string high = level_label(*levels, rule.upper[k], l);
    std::string label = low == high ? low : low + " - " + high;
    return c_format("   %-15s", name) + c_format(" = %-20s (%-6.3f)", label.c_str(), agreement);
}

std::string rule_text(const rule_group &group, const rule_node &rule, float significance,
                      const data_frame *levels, int sort)
{
    std::string text;
    bool first = true;
    for (int l : variable_order(rule, sort)) {
        if (!(rule.agreement[static_cast<size_t>(l)] > significance))
            continue;
        if (!first)
            text += "    AND\n";
        first = false;
        text += variable_text(group, rule, l, levels);
    }
    text += c_format("\n   - ( N=%d, clusters=%d )\n", rule.records, rule.clusters);
    return text;
}

std::string group_text(const rule_group &group, float significance, const data_frame *levels,
                       int sort)
{
    std::string text = c_format("------------------------------\n group %s : error %f\n",
                                group.name.c_str(), static_cast<double>(group.error));
    for (size_t k = 0; k < group.rules.size(); k++) {
        if (k > 0)
            text += " OR ... \n";
        text += rule_text(group, *group.rules[k], significance, levels, sort);
    }
    return text;
}

int get_levels(root_handle root, const char *path, data_frame &levels)
{
    int code = open_data_frame(root, path, frame_has_fields | frame_covers, levels);
    if (code != 0)
        return code;
    for (const name_entry *field : levels.fields) {
        if (field->type != TYPE_INT && field->type != TYPE_FLOAT)
            return ERR_DATA_TYPES;
    }
    return 0;
}

int rt2text_body(root_handle root, const char *tree_path, float significance,
                 const char *levels_path, int sort, const char *file_name)
{
    data_frame levels;
    if (levels_path) {
        int code = get_levels(root, levels_path, levels);
        if (code != 0)
            return code;
    }
    int usage = USAGE_RULE_TREE;
    void *record = nullptr;
    int code = get_struct_data(root, tree_path, &usage, &record);
    if (code != 0)
        return code;
    const rule_tree *tree = static_cast<const rule_tree *>(record);
    FILE *file = open_file(file_name, "w");
    if (!file)
        return ERR_GENERAL;
    bool written = true;
    for (const auto &group : tree->groups) {
        std::string text = group_text(*group, significance, levels_path ? &levels : nullptr, sort);
        written = written && fwrite(text.data(), 1, text.size(), file) == text.size();
    }
    if (fclose(file) != 0 || !written)
        return ERR_GENERAL;
    return 0;
}

}  // namespace

int cmd_rt2text(const module_call &call, const command_args &a)
{
    return rt2text_body(call.root, a.text("-rt"), a.real("-sig"), a.text("-d"), a.integer("-sort"),
                        a.text("-o"));
}

}  // namespace ril
