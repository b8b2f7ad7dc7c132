// Class data built from other class data, from trees and from missing
// values: attchcldat joins two class data class by class, pickhl picks the
// nodes of a tree at a depth below the root's first two children, and
// build_svcld lists the records that hold a missing value.
#include <string.h>

#include <algorithm>
#include <vector>

#include "kernel/namespace/frames.h"
#include "survey/missing_data_module.h"
#include "survey/missing_data_words.h"

namespace ril {
namespace {

int insert_list(root_handle root, const char *cout, int k, const std::vector<int32_t> &list)
{
    md_vector members;
    int code = members.alloc(TYPE_INT, static_cast<int>(list.size()));
    if (code)
        return code;
    if (!list.empty())
        memcpy(members.ints(), list.data(), list.size() * sizeof(int32_t));
    return md_insert_numbered_class(root, cout, k, members);
}

// ---- pickhl ----

// A negative depth means "as deep as the tree goes".
constexpr int32_t unlimited_depth = 1000000;

struct tree_input {
    class_data members;   // -c: class k = the records of node k
    class_data children;  // -clvis: class k = the child nodes of node k
    data_frame values;     // -d: record k = the values of node k (with -dout)
    bool with_values = false;
};

// A node is a class number of -c or -clvis; which of the two it must be is
// checked where it is used.
bool node_in_range(const tree_input &t, int32_t node)
{
    return node >= 0 && node < std::max(t.members.count(), t.children.count());
}

// A node of a pass's result: it has a class in -c and, with -dout, a record in -d.
int check_result_node(const tree_input &t, int32_t node)
{
    if (node >= t.members.count())
        return ERR_CLASS_INDEX;
    if (t.with_values && node >= t.values.records)
        return ERR_CLASS_INDEX;
    return 0;
}

// The nodes depth levels below start (fewer where the tree ends first). A
// node met twice in one pass answers -3: its child lists lead back, and the
// sets would grow without end.
int run_pass(const tree_input &t, int32_t start, int32_t depth, std::vector<int32_t> &result)
{
    std::vector<char> met(static_cast<size_t>(std::max(t.members.count(), t.children.count())), 0);
    if (!node_in_range(t, start))
        return ERR_CLASS_INDEX;
    met[static_cast<size_t>(start)] = 1;
    std::vector<int32_t> set{start};
    std::vector<int32_t> next;
    for (int32_t level = 0; level + 1 < depth; level++) {
        next.clear();
        for (int32_t node : set) {
            if (node >= t.children.count())
                return ERR_CLASS_INDEX;
            const int32_t *kids = t.children.items(node);
            for (int m = 0; m < t.children.size(node); m++) {
                int32_t kid = kids[m];
                if (!node_in_range(t, kid))
                    return ERR_CLASS_INDEX;
                if (met[static_cast<size_t>(kid)])
                    return ERR_BAD_PARAMETERS;
                met[static_cast<size_t>(kid)] = 1;
                next.push_back(kid);
            }
        }
        if (next.empty())
            break;
        set.swap(next);
    }
    for (int32_t node : set) {
        int code = check_result_node(t, node);
        if (code)
            return code;
    }
    result = set;
    return 0;
}

// -dout: one float field per field of -d, holding the values of the nodes.
int insert_node_values(root_handle root, const char *dout, const data_frame &values,
                       const std::vector<int32_t> &nodes)
{
    int code = create_data_frame(root, dout);
    if (code)
        return code;
    for (int f = 0; f < values.count(); f++) {
        const name_entry *field = values.fields[f];
        md_vector out;
        code = out.alloc(TYPE_FLOAT, static_cast<int>(nodes.size()));
        if (code)
            return code;
        for (size_t k = 0; k < nodes.size(); k++)
            out.floats()[k] = item_float(field, nodes[k]);
        code = md_insert_field(root, dout, field->name, out);
        if (code)
            return code;
    }
    return 0;
}

std::vector<int32_t> class_copy(const class_data &c, int32_t k)
{
    const int32_t *items = c.items(k);
    return std::vector<int32_t>(items, items + c.size(k));
}

}  // namespace

int cmd_attchcldat(const module_call &call, const command_args &args)
{
    root_handle root = call.root;
    const char *c1 = args.text("-c1");
    const char *c2 = args.text("-c2");
    const char *cout = args.text("-cout");
    const char *offset = args.text("-offset");
    class_data first, second;
    int code = open_class_data(root, c1, first);
    if (code)
        return code;
    code = open_class_data(root, c2, second);
    if (code)
        return code;
    name_entry *map = nullptr;
    if (offset) {
        code = md_lookup_field(root, offset, TYPE_INT, &map);
        if (code)
            return code;
    }
    if (first.count() != second.count())
        return ERR_LENGTH_MISMATCH;
    std::vector<std::vector<int32_t>> joined(static_cast<size_t>(first.count()));
    for (int k = 0; k < first.count(); k++) {
        std::vector<int32_t> &list = joined[static_cast<size_t>(k)];
        list = class_copy(first, k);
        const int32_t *items = second.items(k);
        for (int m = 0; m < second.size(k); m++) {
            int32_t x = items[m];
            if (map) {
                if (x < 0 || x >= map->count)
                    return ERR_CLASS_INDEX;
                x = static_cast<const int32_t *>(map->data)[x];
            }
            list.push_back(x);
        }
    }
    code = create_cldata(root, cout);
    if (code)
        return code;
    for (int k = 0; k < first.count(); k++) {
        code = insert_list(root, cout, k, joined[static_cast<size_t>(k)]);
        if (code)
            return code;
    }
    return 0;
}

int cmd_pickhl(const module_call &call, const command_args &args)
{
    root_handle root = call.root;
    const char *d = args.text("-d");
    const char *dout = args.text("-dout");
    const char *c = args.text("-c");
    const char *clvis = args.text("-clvis");
    const char *cout = args.text("-cout");
    const char *depth = args.text("-l");
    int32_t levels = md_integer(depth);
    if (levels < 0)
        levels = unlimited_depth;
    tree_input t;
    int code = open_class_data(root, c, t.members);
    if (code)
        return code;
    code = open_class_data(root, clvis, t.children);
    if (code)
        return code;
    if (dout) {
        code = open_data_frame(root, d, frame_equal, t.values);
        if (code)
            return code;
        t.with_values = true;
        // The node values are written as floats; a text has no float.
        for (int f = 0; f < t.values.count(); f++) {
            int type = t.values.fields[f]->type;
            if (type != TYPE_INT && type != TYPE_FLOAT)
                return ERR_BAD_PARAMETERS;
        }
    }
    if (t.children.count() == 0)
        return ERR_CLASS_INDEX;
    if (t.children.size(0) == 0)
        return 0;

    if (levels == 0) {
        code = check_result_node(t, 0);
        if (code)
            return code;
        if (dout) {
            code = insert_node_values(root, dout, t.values, {0});
            if (code)
                return code;
        }
        code = create_cldata(root, cout);
        if (code)
            return code;
        return insert_list(root, cout, 0, class_copy(t.members, 0));
    }

    const int32_t *root_children = t.children.items(0);
    int passes = std::min(t.children.size(0), 2);
    std::vector<int32_t> picked[2];
    for (int p = 0; p < passes; p++) {
        code = run_pass(t, root_children[p], levels, picked[p]);
        if (code)
            return code;
    }
    code = create_cldata(root, cout);
    if (code)
        return code;
    int k = 0;
    for (int p = 0; p < passes; p++) {
        for (int32_t node : picked[p]) {
            code = insert_list(root, cout, k++, class_copy(t.members, node));
            if (code)
                return code;
        }
    }
    if (!dout)
        return 0;
    std::vector<int32_t> nodes = picked[0];
    nodes.insert(nodes.end(), picked[1].begin(), picked[1].end());
    return insert_node_values(root, dout, t.values, nodes);
}

int cmd_build_svcld(const module_call &call, const command_args &args)
{
    root_handle root = call.root;
    const char *d = args.text("-d");
    const char *cout = args.text("-cout");
    const char *clout = args.text("-clout");
    const char *md = args.text("-md");
    missing_code mc = md_code(md);
    data_frame in;
    int code = open_data_frame(root, d, frame_equal, in);
    if (code)
        return code;
    std::vector<char> incomplete(static_cast<size_t>(in.records), 0);
    for (int f = 0; f < in.count(); f++) {
        const name_entry *field = in.fields[f];
        for (int k = 0; k < in.records; k++)
            if (!incomplete[static_cast<size_t>(k)] && md_item_missing(mc, field, k))
                incomplete[static_cast<size_t>(k)] = 1;
    }
    std::vector<int32_t> list;
    for (int k = 0; k < in.records; k++)
        if (incomplete[static_cast<size_t>(k)])
            list.push_back(k);
    code = create_cldata(root, cout);
    if (code)
        return code;
    md_vector members;
    code = members.alloc(TYPE_INT, static_cast<int>(list.size()));
    if (code)
        return code;
    if (!list.empty())
        memcpy(members.ints(), list.data(), list.size() * sizeof(int32_t));
    return md_insert_class(root, cout, clout, members);
}

}  // namespace ril
