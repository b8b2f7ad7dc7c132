// "somcln": for every record, the nn nearest neurons of one layer that the
// record has not taken yet, each found by a descent of the map's tree from
// the root that prefers free neurons and backtracks through the other
// candidates when a subtree holds none.
//
// A descent that fails changes no mark, so within one descent a subtree that
// failed once fails again (it is not searched twice), and once a record's
// descent fails every later one fails too.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "data/frames/data_frame.h"
#include "data/frames/numeric_text.h"
#include "data/distances/record_distance.h"
#include "kernel/namespace/frames.h"
#include "kernel/platform/memory_limit.h"
#include "som/apply/classify.h"
#include "data/frames/scratch_fields.h"
#include "som/topology/topology_words.h"
#include "som/map/som_record.h"
#include "som/training/som_search_core.h"
#include "som/training/som_training.h"

namespace ril {

namespace {

struct descent {
    som_tree &tree;
    const float *x;
    int width;
    int target;
    std::vector<uint64_t> failed;  // per neuron: stamp of a descent below it that failed
    uint64_t stamp = 0;

    bool taken(int32_t n) const { return tree.neurons[n].mark > 0.0f; }
    float full_distance(int32_t n) const
    {
        int full = 1;
        return sq_distance(tree.neurons[n].weights, x, width, 0.0f, &full);
    }

    // The candidate the descent follows: free ones before taken ones, the
    // nearer of two free ones (ties keep the earlier).
    int32_t choose(const int32_t *candidates, int32_t count) const
    {
        int32_t best = candidates[0];
        float best_distance = full_distance(best);
        for (int32_t i = 1; i < count; i++) {
            const int32_t c = candidates[i];
            if (taken(c))
                continue;
            if (taken(best)) {
                best = c;
                best_distance = full_distance(c);
                continue;
            }
            int below = 0;
            const float d = sq_distance(tree.neurons[c].weights, x, width, best_distance, &below);
            if (below) {
                best = c;
                best_distance = d;
            }
        }
        return best;
    }

    // The free neuron of the target layer reached below `from`, or -1.
    int32_t below(int32_t from)
    {
        if (failed[static_cast<size_t>(from)] == stamp)
            return -1;
        const som_neuron &n = tree.neurons[from];
        const int32_t found = n.search_count > 0 ? find(n.search_set, n.search_count) : -1;
        if (found < 0)
            failed[static_cast<size_t>(from)] = stamp;
        return found;
    }

    int32_t find(const int32_t *candidates, int32_t count)
    {
        const int32_t chosen = choose(candidates, count);
        if (tree.neurons[chosen].layer >= target) {
            if (taken(chosen))
                return -1;
            tree.neurons[chosen].mark = 1.0f;
            return chosen;
        }
        int32_t found = below(chosen);
        for (int32_t i = 0; found < 0 && i < count; i++)
            if (candidates[i] != chosen)
                found = below(candidates[i]);
        return found;
    }
};

// Fields of a per-neuron frame must hold every neuron.
int check_neuron_fields(name_entry *const *fields, int count, int32_t neurons)
{
    for (int j = 0; j < count; j++)
        if (fields[j]->count < neurons)
            return ERR_LENGTH_MISMATCH;
    return 0;
}

int insert_vector(root_handle root, const char *frame, int64_t k, int type, const void *values, int32_t count)
{
    void *data = nullptr;
    int code = alloc_typed_vector(type, count, &data);
    if (code != 0)
        return code;
    for (int32_t i = 0; i < count; i++) {
        if (type == TYPE_INT)
            static_cast<int32_t *>(data)[i] = static_cast<const int32_t *>(values)[i];
        else
            static_cast<float *>(data)[i] = static_cast<const float *>(values)[i];
    }
    const std::string name = c_format("%ld", static_cast<long>(k));
    return insert_scratch_field(root, frame, name.c_str(), type, count, data);
}

}  // namespace

// somcln -s map [-w weights] -d data -dout out [-d2out out] -l layer -nn count
int cmd_somcln(const module_call &call, const command_args &a)
{
    root_handle root = call.root;
    const char *map = a.text("-s");
    const char *weights = a.text("-w");
    const char *data = a.text("-d");
    const char *dout = a.text("-dout");
    const char *d2out = a.text("-d2out");
    const int32_t layer = a.integer("-l");
    const int32_t nn = a.integer("-nn");
    som_record *record = nullptr;
    int code = get_som_record(root, map, &record);
    if (code != 0)
        return code;
    data_frame frame;
    if ((code = open_data_frame(root, data, 0, frame)) != 0)
        return code;
    data_frame weight_frame;
    if ((code = map_weight_frame(root, map, weights, weight_frame)) != 0)
        return code;
    name_entry *const *weight_fields = weight_frame.data();
    if (frame.count() != weight_frame.count() || frame.count() == 0)
        return ERR_KEY_COUNT;
    // Layers past the leaves have no neurons to find.
    if (layer < 1 || layer > record->layer_count - 1)
        return ERR_BAD_PARAMETERS;
    const int32_t records = frame.fields[0]->count;
    if (records == 0)
        return 0;
    // A typed -nn sets how many fields of one value per record are made
    // (as many again with -d2out).
    if (!request_fits(nn > 0 ? (d2out ? 2.0 : 1.0) * nn : 0.0, field_entry_bytes + 4.0 * records))
        return ERR_NO_MEMORY;
    if (record->neuron_count <= 0)
        return ERR_GENERAL;
    for (int j = 0; j < frame.count(); j++) {
        if (frame.fields[j]->type != TYPE_INT && frame.fields[j]->type != TYPE_FLOAT)
            return ERR_SOM_DATA_TYPE;
        if (frame.fields[j]->count < records)
            return ERR_LENGTH_MISMATCH;
    }
    if ((code = check_neuron_fields(weight_fields, weight_frame.count(), record->neuron_count)) != 0)
        return code;

    som_tree tree;
    code = build_som_tree(&tree, record->layer_count, record->map_dim, record->topology);
    if (code == 0 && tree.total != record->neuron_count)
        code = ERR_LENGTH_MISMATCH;
    if (code == 0)
        code = load_tree_weights(weight_fields, weight_frame.count(), &tree);
    if (code != 0)
        return code;

    const int width = frame.count();
    const size_t count = nn > 0 ? static_cast<size_t>(nn) : 0;
    // No record finds more neurons than its layer holds: later fields are all -1.
    const size_t kept = std::min(count, static_cast<size_t>(tree.layer_size[static_cast<size_t>(layer)]));
    std::vector<int32_t> found(kept * static_cast<size_t>(records), -1);  // field k, then record
    std::vector<float> x(static_cast<size_t>(width));
    descent d{tree, x.data(), width, layer, std::vector<uint64_t>(static_cast<size_t>(tree.total), 0)};
    const som_neuron &root_neuron = tree.neurons[0];
    for (int32_t r = 0; r < records; r++) {
        for (int j = 0; j < width; j++)
            x[static_cast<size_t>(j)] = frame.fields[j]->type == TYPE_INT
                                            ? static_cast<float>(static_cast<const int32_t *>(frame.fields[j]->data)[r])
                                            : static_cast<const float *>(frame.fields[j]->data)[r];
        for (som_neuron &n : tree.neurons)
            n.mark = -1.0f;
        for (size_t k = 0; k < kept; k++) {
            d.stamp++;
            const int32_t neuron = root_neuron.search_count > 0
                                       ? d.find(root_neuron.search_set, root_neuron.search_count) : -1;
            if (neuron < 0)
                break;
            found[k * static_cast<size_t>(records) + static_cast<size_t>(r)] = neuron;
        }
    }

    if ((code = create_data_frame(root, dout)) != 0)
        return code;
    const std::vector<int32_t> none(static_cast<size_t>(records), -1);
    for (size_t k = 0; k < count; k++) {
        const int32_t *column = k < kept ? found.data() + k * static_cast<size_t>(records) : none.data();
        if ((code = insert_vector(root, dout, static_cast<int64_t>(k), TYPE_INT, column, records)) != 0)
            return code;
    }
    if (!d2out)
        return 0;
    if ((code = create_data_frame(root, d2out)) != 0)
        return code;
    std::vector<float> distances(static_cast<size_t>(records));
    for (size_t k = 0; k < count; k++) {
        for (int32_t r = 0; r < records; r++) {
            const int32_t neuron = k < kept ? found[k * static_cast<size_t>(records) + static_cast<size_t>(r)] : -1;
            float distance = 0.0f;
            if (neuron >= 0 && record_difference(weight_fields, neuron, frame.fields.data(), r, width, &distance, 1) != 0)
                distance = 0.0f;
            distances[static_cast<size_t>(r)] = distance;
        }
        if ((code = insert_vector(root, d2out, static_cast<int64_t>(k), TYPE_FLOAT, distances.data(), records)) != 0)
            return code;
    }
    return 0;
}

}  // namespace ril
