// From records to the neurons of one layer through a classification: one
// pass over the layer's classes builds a record -> neuron index, so a call
// costs O(records + class sizes) instead of a scan of every class per record.
#include <algorithm>
#include <new>
#include <unordered_map>
#include <vector>

#include "data/frames/data_frame.h"
#include "kernel/namespace/frames.h"
#include "som/apply/classify.h"
#include "som/map/som_record.h"

namespace ril {

namespace {

constexpr int32_t not_requested = -2;

// The class of neuron n, or null when there is none to read.
const name_entry *class_of(name_entry *const *classes, int count, int32_t number)
{
    if (number < 0 || number >= count)
        return nullptr;
    const name_entry *c = classes[number];
    if (!c || c->type != TYPE_INT || c->count < 1 || !c->data)
        return nullptr;
    return c;
}

// Calls visit(record, neuron) for every member of every class of the layer,
// neurons in number order, members in class order.
template <typename Visit>
void walk_layer_classes(const som_record &map, name_entry *const *classes, int count, int layer, Visit visit)
{
    const size_t neurons = std::min({static_cast<size_t>(map.neuron_count), map.neuron_layer.size(),
                                     map.neuron_index.size()});
    for (size_t n = 0; n < neurons; n++) {
        if (map.neuron_layer[n] != layer)
            continue;
        const int32_t number = map.neuron_index[n];
        const name_entry *c = class_of(classes, count, number);
        if (!c)
            continue;
        const int32_t *members = static_cast<const int32_t *>(c->data);
        for (int32_t i = 0; i < c->count; i++)
            visit(members[i], number);
    }
}

// Requested indexes spread far beyond their count: a hash map instead of a
// table over the whole index range.
int sparse_lookup(const som_record &map, name_entry *const *classes, int count, int layer, const int32_t *records,
                  int32_t requested, int32_t *out)
{
    try {
        std::unordered_map<int32_t, int32_t> neuron_of;
        neuron_of.reserve(static_cast<size_t>(requested));
        for (int32_t i = 0; i < requested; i++)
            if (records[i] >= 0)
                neuron_of.emplace(records[i], -1);
        walk_layer_classes(map, classes, count, layer, [&neuron_of](int32_t record, int32_t number) {
            auto at = neuron_of.find(record);
            if (at != neuron_of.end() && at->second == -1)
                at->second = number;
        });
        for (int32_t i = 0; i < requested; i++)
            out[i] = records[i] >= 0 ? neuron_of[records[i]] : -1;
    } catch (const std::bad_alloc &) {
        return ERR_NO_MEMORY;
    }
    return 0;
}

}  // namespace

int layer_neuron_of_records(root_handle root, const char *map_path, const char *cldata_path, int layer,
                            const int32_t *records, int32_t count, int32_t *out)
{
    som_record *map = nullptr;
    int code = get_som_record(root, map_path, &map);
    if (code != 0)
        return code;
    data_frame frame;
    code = read_frame_members(root, cldata_path, USAGE_CLDATA, frame);
    if (code != 0)
        return code;
    if (frame.count() != map->neuron_count)
        return ERR_GENERAL;
    if (count <= 0)
        return 0;

    int32_t highest = -1;
    for (int32_t i = 0; i < count; i++)
        highest = std::max(highest, records[i]);
    // A table over 0 .. highest when that range is not much wider than the request.
    const int64_t range = static_cast<int64_t>(highest) + 1;
    if (range > 4 * static_cast<int64_t>(count) + 65536)
        return sparse_lookup(*map, frame.fields.data(), frame.count(), layer, records, count, out);

    std::vector<int32_t> neuron_of;
    try {
        neuron_of.assign(static_cast<size_t>(range), not_requested);
    } catch (const std::bad_alloc &) {
        return ERR_NO_MEMORY;
    }
    for (int32_t i = 0; i < count; i++)
        if (records[i] >= 0)
            neuron_of[static_cast<size_t>(records[i])] = -1;
    walk_layer_classes(*map, frame.fields.data(), frame.count(), layer, [&neuron_of, highest](int32_t record, int32_t number) {
        if (record >= 0 && record <= highest && neuron_of[static_cast<size_t>(record)] == -1)
            neuron_of[static_cast<size_t>(record)] = number;
    });
    for (int32_t i = 0; i < count; i++)
        out[i] = records[i] >= 0 ? neuron_of[static_cast<size_t>(records[i])] : -1;
    return 0;
}

}  // namespace ril
