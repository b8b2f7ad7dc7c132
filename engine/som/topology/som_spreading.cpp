// "somsprd": grows classes of neurons over the lattice. Starting from a copy
// of the class data, each step appends to its class the unmarked lattice
// neighbour nearest to any class member (distances between the neurons'
// records of the "-w" frame), until no unmarked neighbour is left.
//
// Scanning every member's neighbours on every step costs O(N^2); instead
// every (member, neighbour) pair is put on a heap once, ordered by distance
// and then by the scan order (class, position in the class, neighbour slot),
// so the pair taken is the one the scan would take: the first of the
// smallest distance. Pairs whose neighbour got marked meanwhile are dropped
// as they come up.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <queue>
#include <string>
#include <vector>

#include "data/frames/data_frame.h"
#include "data/frames/class_ops.h"
#include "data/distances/record_distance.h"
#include "kernel/namespace/frames.h"
#include "som/map/som_record.h"
#include "som/training/som_training.h"
#include "som/som_words.h"

namespace ril {

namespace {

struct spread_pair {
    float distance;
    int32_t class_number;
    int32_t position;  // of the member in its class
    int32_t slot;
    int32_t neighbour;
};

// Heap order: the pair the scan would keep comes out first.
struct later_pair {
    bool operator()(const spread_pair &a, const spread_pair &b) const
    {
        if (a.distance != b.distance)
            return a.distance > b.distance;
        if (a.class_number != b.class_number)
            return a.class_number > b.class_number;
        if (a.position != b.position)
            return a.position > b.position;
        return a.slot > b.slot;
    }
};

using pair_heap = std::priority_queue<spread_pair, std::vector<spread_pair>, later_pair>;

struct spread_run {
    som_tree &tree;
    data_frame weights;  // "-w"
    std::vector<std::vector<int32_t>> classes;
    pair_heap heap;
};

// The classes' members as neuron numbers; -206 for a member that is not an
// int vector, -208 for a number outside the map.
int read_classes(name_entry *const *members, int count, int32_t neurons, std::vector<std::vector<int32_t>> &out)
{
    out.assign(static_cast<size_t>(count), {});
    for (int c = 0; c < count; c++) {
        const name_entry *e = members[c];
        if (e->count == 0)
            continue;
        if (e->type != TYPE_INT || !e->data)
            return ERR_CLASS_TYPE;
        const int32_t *values = static_cast<const int32_t *>(e->data);
        for (int32_t i = 0; i < e->count; i++)
            if (values[i] < 0 || values[i] >= neurons)
                return ERR_CLASS_INDEX;
        out[static_cast<size_t>(c)].assign(values, values + e->count);
    }
    return 0;
}

// Puts the pairs of member t (class c, position p) with its unmarked neighbours on the heap.
int push_pairs(spread_run &run, int32_t c, int32_t p, int32_t t)
{
    const som_neuron &from = run.tree.neurons[static_cast<size_t>(t)];
    for (int32_t s = 0; s < from.neighbour_count; s++) {
        const int32_t m = from.neighbours[s];
        if (m < 0 || run.tree.neurons[static_cast<size_t>(m)].mark > 0.0f)
            continue;
        float d = 0.0f;
        const int code = record_difference(run.weights.data(), t, run.weights.data(), m, run.weights.count(), &d, 1);
        if (code != 0)
            return code;
        if (std::isnan(d))
            d = std::numeric_limits<float>::infinity();
        run.heap.push(spread_pair{d, c, p, s, m});
    }
    return 0;
}

int spread_classes(spread_run &run)
{
    for (som_neuron &n : run.tree.neurons)
        n.mark = 0.0f;
    for (const std::vector<int32_t> &members : run.classes)
        for (int32_t t : members)
            run.tree.neurons[static_cast<size_t>(t)].mark = 1.0f;
    for (size_t c = 0; c < run.classes.size(); c++)
        for (size_t p = 0; p < run.classes[c].size(); p++) {
            const int code = push_pairs(run, static_cast<int32_t>(c), static_cast<int32_t>(p), run.classes[c][p]);
            if (code != 0)
                return code;
        }
    while (!run.heap.empty()) {
        const spread_pair best = run.heap.top();
        run.heap.pop();
        som_neuron &m = run.tree.neurons[static_cast<size_t>(best.neighbour)];
        if (m.mark > 0.0f)
            continue;
        m.mark = 1.0f;
        std::vector<int32_t> &members = run.classes[static_cast<size_t>(best.class_number)];
        members.push_back(best.neighbour);
        const int code = push_pairs(run, best.class_number, static_cast<int32_t>(members.size()) - 1, best.neighbour);
        if (code != 0)
            return code;
    }
    return 0;
}

// Gives every class of the copy that grew its new list.
int store_classes(name_entry *const *members, const std::vector<std::vector<int32_t>> &classes)
{
    for (size_t c = 0; c < classes.size(); c++) {
        name_entry *e = members[c];
        const std::vector<int32_t> &list = classes[c];
        if (static_cast<size_t>(e->count) == list.size())
            continue;
        int *block = static_cast<int *>(std::malloc(list.size() * sizeof(int)));
        if (!block)
            return ERR_NO_MEMORY;
        std::memcpy(block, list.data(), list.size() * sizeof(int));
        std::free(e->data);
        e->data = block;
        e->count = static_cast<int32_t>(list.size());
    }
    return 0;
}

}  // namespace

// somsprd -s map -w weights -c seeds -cout out
int cmd_somsprd(const module_call &call, const command_args &a)
{
    root_handle root = call.root;
    const char *map_path = a.text("-s");
    const char *weight_path = a.text("-w");
    const char *cldata_path = a.text("-c");
    const char *out_path = a.text("-cout");
    som_record *map = nullptr;
    int code = get_som_record(root, map_path, &map);
    if (code != 0)
        return code;
    som_tree *tree = map->training ? map->training->tree.get() : nullptr;
    // The neighbour links live only while the map is built but not yet trained to the end.
    if (!tree || tree->neighbour_slots.empty() || tree->neurons.empty())
        return ERR_SOM_NO_RECORD;
    spread_run run{*tree, {}, {}, {}};
    if ((code = open_data_frame(root, weight_path, 0, run.weights)) != 0)
        return code;
    data_frame members;  // read as it stands: read_classes checks the members
    if ((code = read_frame_members(root, cldata_path, USAGE_CLDATA, members)) != 0)
        return code;
    // The "-w" frame is read by neuron number.
    if (run.weights.count() > 0 && run.weights.fields[0]->count < tree->total)
        return ERR_LENGTH_MISMATCH;
    try {
        if ((code = read_classes(members.data(), members.count(), tree->total, run.classes)) != 0)
            return code;
    } catch (const std::bad_alloc &) {
        return ERR_NO_MEMORY;
    }

    if ((code = copy_cldata(root, cldata_path, out_path)) != 0)
        return code;
    if ((code = read_frame_members(root, out_path, USAGE_CLDATA, members)) != 0)
        return code;
    if (static_cast<size_t>(members.count()) != run.classes.size())
        return ERR_LENGTH_MISMATCH;
    if ((code = open_data_frame(root, weight_path, 0, run.weights)) != 0)
        return code;
    try {
        if ((code = spread_classes(run)) != 0)
            return code;
    } catch (const std::bad_alloc &) {
        return ERR_NO_MEMORY;
    }
    return store_classes(members.data(), run.classes);
}

}  // namespace ril
