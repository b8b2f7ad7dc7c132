// "somtcmp": for records of neuron numbers, the shortest path along the
// lattice links of a map's working tree from a start neuron to each target,
// against the direct distance, both measured in a per-neuron frame.
//
// The path search grows all paths one step at a time (a path never visits a
// neuron twice), keeps in each neuron's mark the shortest length known to
// reach it, and cuts paths that are longer than that mark or than the best
// path to the target found so far. The paths of one generation are held in
// a list in the order of a depth-first walk, never on the native stack, so a
// path may be as long as the layer.
#include <vector>

#include "data/frames/data_frame.h"
#include "data/frames/class_ops.h"
#include "data/distances/record_distance.h"
#include "kernel/namespace/frames.h"
#include "kernel/host/host_items.h"
#include "som/topology/topology_words.h"
#include "som/map/som_record.h"
#include "som/training/som_training.h"

namespace ril {

namespace {

struct path_node {
    int32_t neuron;
    float length;
    int32_t parent;  // index of the node one step back, -1 at the start
};

float neuron_distance(const data_frame &w, int32_t a, int32_t b)
{
    float d = 0.0f;
    return record_difference(w.data(), a, w.data(), b, w.count(), &d, 1) == 0 ? d : 0.0f;
}

bool on_path(const std::vector<path_node> &nodes, int32_t node, int32_t neuron)
{
    for (; node >= 0; node = nodes[static_cast<size_t>(node)].parent)
        if (nodes[static_cast<size_t>(node)].neuron == neuron)
            return true;
    return false;
}

// Length of the shortest lattice path from `start` to `target`, or -1 when
// the target is never reached (the start itself, or another layer).
float shortest_path(som_tree &tree, const data_frame &w, int32_t start, int32_t target,
                    std::vector<path_node> &nodes, std::vector<int32_t> &leaves, std::vector<int32_t> &grown)
{
    for (som_neuron &n : tree.neurons)
        n.mark = -1.0f;
    float best = -1.0f;
    nodes.assign(1, path_node{start, 0.0f, -1});
    leaves.assign(1, 0);
    for (;;) {
        grown.clear();
        for (const int32_t leaf : leaves) {
            const int32_t q = nodes[static_cast<size_t>(leaf)].neuron;
            const float length = nodes[static_cast<size_t>(leaf)].length;
            const som_neuron &from = tree.neurons[q];
            for (int slot = 0; slot < from.neighbour_count; slot++) {
                const int32_t m = from.neighbours[slot];
                if (m < 0 || on_path(nodes, leaf, m))
                    continue;
                som_neuron &to = tree.neurons[m];
                const float reach = length + neuron_distance(w, q, m);
                if (to.mark >= 0.0f && reach > to.mark)
                    continue;
                grown.push_back(static_cast<int32_t>(nodes.size()));
                nodes.push_back(path_node{m, reach, leaf});
                if (to.mark < 0.0f || to.mark > reach)
                    to.mark = reach;
                if (m == target && (best < 0.0f || to.mark < best))
                    best = to.mark;
            }
        }
        if (grown.empty())
            return best;
        // Cut the paths that something shorter has overtaken.
        leaves.clear();
        for (const int32_t node : grown) {
            const path_node &p = nodes[static_cast<size_t>(node)];
            if (p.length > tree.neurons[p.neuron].mark || (best >= 0.0f && p.length > best))
                continue;
            leaves.push_back(node);
        }
    }
}

int insert_float_field(root_handle root, const char *frame, const char *name, const std::vector<float> &values)
{
    return host_insert_floats(root, frame, name, static_cast<int32_t>(values.size()), values.data());
}

}  // namespace

// somtcmp -s map -w weights -d data -dout out [-sort]
int cmd_somtcmp(const module_call &call, const command_args &a)
{
    root_handle root = call.root;
    const char *map = a.text("-s");
    const char *weights = a.text("-w");
    const char *data = a.text("-d");
    const char *dout = a.text("-dout");
    som_record *record = nullptr;
    int code = get_som_record(root, map, &record);
    if (code != 0)
        return code;
    data_frame w, paths;
    if ((code = open_data_frame(root, weights, 0, w)) != 0 || (code = open_data_frame(root, data, 0, paths)) != 0)
        return code;
    // The lattice links live only while the map's tree is built and not released.
    som_tree *tree = record->training ? record->training->tree.get() : nullptr;
    if (!tree || tree->neighbour_slots.empty() || tree->neurons.empty())
        return ERR_SOM_NO_RECORD;
    const int32_t total = tree->total;
    for (const name_entry *field : w.fields)
        if (field->count < total)
            return ERR_LENGTH_MISMATCH;

    const int32_t records = paths.records;
    for (int j = 0; j < paths.count(); j++) {
        if (paths.fields[j]->type != TYPE_INT)
            return ERR_DATA_TYPES;
        if (paths.fields[j]->count < records)
            return ERR_LENGTH_MISMATCH;
        const int32_t *numbers = static_cast<const int32_t *>(paths.fields[j]->data);
        for (int32_t g = 0; g < records; g++) {
            // Negative targets are skipped; a negative start is no neuron.
            if (numbers[g] >= total || (numbers[g] < 0 && j == 0))
                return ERR_CLASS_INDEX;
        }
    }

    std::vector<float> topo(static_cast<size_t>(records), 0.0f);
    std::vector<float> dis(static_cast<size_t>(records), 0.0f);
    std::vector<path_node> nodes;
    std::vector<int32_t> leaves;
    std::vector<int32_t> grown;
    for (int32_t g = 0; g < records; g++) {
        const int32_t start = static_cast<const int32_t *>(paths.fields[0]->data)[g];
        for (int j = 1; j < paths.count(); j++) {
            const int32_t target = static_cast<const int32_t *>(paths.fields[j]->data)[g];
            if (target < 0)
                continue;
            const float best = shortest_path(*tree, w, start, target, nodes, leaves, grown);
            if (best >= 0.0f)
                topo[static_cast<size_t>(g)] += best;
            dis[static_cast<size_t>(g)] += neuron_distance(w, start, target);
        }
    }
    if ((code = create_data_frame(root, dout)) != 0)
        return code;
    if ((code = insert_float_field(root, dout, "topo", topo)) != 0)
        return code;
    return insert_float_field(root, dout, "dis", dis);
}

}  // namespace ril
