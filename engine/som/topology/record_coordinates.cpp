// "somcoord": continuous lattice coordinates of records. A record on neuron h
// at coordinate c of an axis lies between c and the neighbour it is nearer
// to, at c + 0.5 + rd / nd, where rd is its city-block distance to that
// neighbour and nd the signed weight difference of h and the neighbour.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "data/frames/data_frame.h"
#include "data/frames/numeric_text.h"
#include "data/distances/record_distance.h"
#include "kernel/namespace/frames.h"
#include "som/apply/classify.h"
#include "som/map/lattice.h"
#include "data/frames/scratch_fields.h"
#include "som/topology/topology_words.h"
#include "som/map/som_record.h"

namespace ril {

namespace {

struct side {
    bool exists = false;
    float nd = 1.0f;   // sum of (weight of h - weight of the neighbour)
    float rd = 1e10f;  // city-block distance of the neighbour to the record
};

// The neighbour of `coords` (layer, then D coordinates) moved by `step` on
// axis i, with its distances; a missing neighbour keeps nd 1 and rd 1e10.
int measure_side(name_entry *const *weights, name_entry *const *data, int width, int dim, int32_t h, int32_t g,
                 const int32_t *at, int axis, int step, side &out)
{
    out = side{};
    const int layer = at[0];
    const int64_t moved = static_cast<int64_t>(at[axis + 1]) + step;
    if (moved < 0 || moved >= (int64_t{1} << layer))
        return 0;
    std::vector<int32_t> coords(at + 1, at + 1 + dim);
    coords[static_cast<size_t>(axis)] = static_cast<int32_t>(moved);
    const int32_t neighbour = lattice_coords_to_index(layer, dim, coords.data());
    if (neighbour < 0)
        return 0;
    out.exists = true;
    int code = record_difference(weights, h, weights, neighbour, width, &out.nd, 0);
    if (code == 0)
        code = record_difference(weights, neighbour, data, g, width, &out.rd, 1);
    return code;
}

}  // namespace

// somcoord -s map [-w weights] -d data -c cldata [-l layer] -dout out
int cmd_somcoord(const module_call &call, const command_args &a)
{
    root_handle root = call.root;
    const char *map = a.text("-s");
    const char *weights = a.text("-w");
    const char *data = a.text("-d");
    const char *cldata = a.text("-c");
    const int32_t layer = a.integer("-l");
    const char *dout = a.text("-dout");
    som_record *record = nullptr;
    int code = get_som_record(root, map, &record);
    if (code != 0)
        return code;
    const std::string weight_path = weights ? std::string(weights) : std::string(map) + "_W";
    data_frame weight_frame, data_frame_in;
    if ((code = open_data_frame(root, weight_path.c_str(), 0, weight_frame)) != 0 ||
        (code = open_data_frame(root, data, 0, data_frame_in)) != 0)
        return code;
    if (data_frame_in.count() != weight_frame.count() || data_frame_in.count() < 1)
        return ERR_LENGTH_MISMATCH;
    const int32_t records = data_frame_in.records;
    data_frame classes;  // read as it stands: only its class count matters
    if ((code = read_frame_members(root, cldata, USAGE_CLDATA, classes)) != 0)
        return code;
    const int32_t neurons = weight_frame.fields[0]->count;
    if (classes.count() != neurons)
        return ERR_LENGTH_MISMATCH;
    // Every field is read by neuron number or by record.
    for (int j = 0; j < data_frame_in.count(); j++)
        if (weight_frame.fields[j]->count < neurons || data_frame_in.fields[j]->count < records)
            return ERR_LENGTH_MISMATCH;
    if ((code = create_data_frame(root, dout)) != 0)
        return code;

    std::vector<int32_t> indexes(static_cast<size_t>(records));
    std::vector<int32_t> neuron_of(static_cast<size_t>(records), -1);
    for (int32_t g = 0; g < records; g++)
        indexes[static_cast<size_t>(g)] = g;
    code = layer_neuron_of_records(root, map, cldata, layer, indexes.data(), records, neuron_of.data());
    if (code != 0)
        return code;

    // Per record its neuron's layer and coordinates; an empty layer (-1)
    // for a record without a neuron on the layer.
    const int dim = record->map_dim;
    const size_t stride = static_cast<size_t>(dim > 0 ? dim : 0) + 1;
    std::vector<int32_t> coords(static_cast<size_t>(records) * stride, -1);
    for (int32_t g = 0; g < records; g++) {
        const int32_t h = neuron_of[static_cast<size_t>(g)];
        if (h < 0 || h >= neurons)
            continue;
        const std::vector<int32_t> at = lattice_index_to_coords(dim, h);
        if (at.size() == stride)
            std::copy(at.begin(), at.end(), coords.begin() + static_cast<ptrdiff_t>(g * stride));
    }
    for (int axis = 0; axis < dim; axis++) {
        void *block = nullptr;
        if ((code = alloc_typed_vector(TYPE_FLOAT, records, &block)) != 0)
            return code;
        float *values = static_cast<float *>(block);
        for (int32_t g = 0; g < records; g++) {
            const int32_t *at = coords.data() + static_cast<size_t>(g) * stride;
            if (at[0] < 0)
                continue;  // no neuron on the layer: 0
            const int32_t h = neuron_of[static_cast<size_t>(g)];
            side minus;
            side plus;
            if ((code = measure_side(weight_frame.data(), data_frame_in.data(), data_frame_in.count(), dim, h, g, at, axis, -1, minus)) != 0 ||
                (code = measure_side(weight_frame.data(), data_frame_in.data(), data_frame_in.count(), dim, h, g, at, axis, 1, plus)) != 0)
                return code;
            const bool take_plus = plus.exists == minus.exists ? std::fabs(plus.rd) <= std::fabs(minus.rd)
                                                               : plus.exists;
            const side &chosen = take_plus ? plus : minus;
            const float c = static_cast<float>(at[axis + 1]);
            // Equal weight sums give no direction: the middle of the neuron's cell.
            values[g] = chosen.nd != 0.0f ? c + 0.5f + chosen.rd / chosen.nd : c + 0.5f;
        }
        const std::string name = c_format("%ld", static_cast<long>(axis));
        code = insert_scratch_field(root, dout, name.c_str(), TYPE_FLOAT, records, values);
        if (code != 0)
            return code;
    }
    return 0;
}

}  // namespace ril
