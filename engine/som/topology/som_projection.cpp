// "somproj": places every record between the lattice neighbours of its
// neuron, per layer and lattice axis: the field "<g>_<l>" holds a value in
// [-1, 1] that leans toward the neighbour (lower or upper on axis l) whose
// weights the record is nearer to.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <string>
#include <vector>

#include "data/frames/data_frame.h"
#include "data/distances/record_distance.h"
#include "kernel/namespace/frames.h"
#include "som/apply/classify.h"
#include "som/map/lattice.h"
#include "data/frames/scratch_fields.h"
#include "som/map/som_record.h"
#include "som/som_words.h"

namespace ril {

namespace {

// Result for a record at distance zero from both neighbours, where the ratio in projection_value
// would be 0/0. It lies just outside [-1, 1], so a reader of the field can tell it from a real
// projection.
constexpr float both_zero = -1.01f;

// Per neuron of one layer, its lower and upper neighbour on one axis: one
// step down and up, turned back inward on the border; on a layer of side 1
// both are the neuron itself.
struct axis_neighbours {
    // Map number of the layer's first neuron. Both lists are indexed by neuron number minus this,
    // while their entries are whole-map numbers that index the weight frame directly.
    int32_t first = 0;
    std::vector<int32_t> lower;
    std::vector<int32_t> upper;
};

// Fills out for the size neurons starting at first, overwriting what an earlier axis or layer left
// there, so the caller can reuse one object. The coordinate vector holds the layer at position 0
// and the coordinates after it, hence axis + 1 below.
int neighbours_on_axis(int dim, int layer, int axis, int32_t first, int32_t size, axis_neighbours &out)
{
    try {
        out.first = first;
        out.lower.assign(static_cast<size_t>(size), 0);
        out.upper.assign(static_cast<size_t>(size), 0);
        // Side length is 2 to the power layer, so layer 3 has 8 neurons along an axis. The 64-bit
        // shift keeps layer 31 from overflowing.
        const int64_t side = int64_t(1) << layer;
        for (int32_t i = 0; i < size; i++) {
            const int32_t n = first + i;
            std::vector<int32_t> at = lattice_index_to_coords(dim, n);
            if (at.empty())
                return ERR_NO_MEMORY;
            // With a single neuron per axis, the border rule below would step from 0 to 1, which
            // is outside the layer.
            if (side == 1) {
                out.lower[static_cast<size_t>(i)] = out.upper[static_cast<size_t>(i)] = n;
                continue;
            }
            const int32_t c = at[static_cast<size_t>(axis) + 1];
            // On side 4, coordinate 2 gives 1 and 3, while 0 gives 1 and 1, and 3 gives 2 and 2. A
            // border neuron thus has the same neighbour on both sides, and its records project to
            // 0 unless both distances are zero.
            const int32_t down = c > 0 ? c - 1 : c + 1;
            const int32_t up = c < side - 1 ? c + 1 : c - 1;
            at[static_cast<size_t>(axis) + 1] = down;
            out.lower[static_cast<size_t>(i)] = lattice_coords_to_index(layer, dim, &at[1]);
            at[static_cast<size_t>(axis) + 1] = up;
            out.upper[static_cast<size_t>(i)] = lattice_coords_to_index(layer, dim, &at[1]);
        }
    } catch (const std::bad_alloc &) {
        return ERR_NO_MEMORY;
    }
    return 0;
}

// One minus the ratio of the smaller to the larger distance, signed positive toward the upper
// neighbour. Distances of 4 below and 1 above give 0.75, swapped they give -0.75, and equal ones
// give 0. A zero distance on one side alone gives the full 1 or -1.
float projection_value(float below, float above)
{
    const float b = std::fabs(below);
    const float h = std::fabs(above);
    if (b == 0.0f && h == 0.0f)
        return both_zero;
    const float sign = h <= b ? 1.0f : -1.0f;
    return sign * (1.0f - std::min(b, h) / std::max(b, h));
}

// Borrowed views of the two frames: the pointers belong to the data_frame objects and must be set
// again whenever those are reopened. Both arrays have the same number of fields.
struct projection_input {
    name_entry *const *weights;
    name_entry *const *data;
    int fields;
    int32_t records;
};

// Writes one value per record for a single axis. A record keeps 0 when it has no neuron on this
// layer, when its neuron lies outside the layer's range, or when a neighbour could not be
// numbered; a failed distance ends the run with its code.
int project_axis(const projection_input &in, const axis_neighbours &axis, const int32_t *neuron, float *values)
{
    const int32_t size = static_cast<int32_t>(axis.lower.size());
    for (int32_t r = 0; r < in.records; r++) {
        const int32_t h = neuron[r];
        values[r] = 0.0f;
        if (h < 0)
            continue;
        const int32_t i = h - axis.first;
        if (i < 0 || i >= size)
            continue;
        const int32_t lower = axis.lower[static_cast<size_t>(i)];
        const int32_t upper = axis.upper[static_cast<size_t>(i)];
        if (lower < 0 || upper < 0)
            continue;
        float below = 0.0f;
        float above = 0.0f;
        // The neighbour's neuron number selects the weight record, and r selects the data record
        // compared with it.
        int code = record_difference(in.weights, lower, in.data, r, in.fields, &below, 0);
        if (code == 0)
            code = record_difference(in.weights, upper, in.data, r, in.fields, &above, 0);
        if (code != 0)
            return code;
        values[r] = projection_value(below, above);
    }
    return 0;
}

}  // namespace

// somproj -s map [-w weights] -d data -c cldata -dout out
int cmd_somproj(const module_call &call, const command_args &a)
{
    root_handle root = call.root;
    const char *map_path = a.text("-s");
    const char *weight_path = a.text("-w");
    const char *data_path = a.text("-d");
    const char *cldata_path = a.text("-c");
    const char *out_path = a.text("-dout");
    som_record *map = nullptr;
    int code = get_som_record(root, map_path, &map);
    if (code != 0)
        return code;
    data_frame weights, records_in;
    if ((code = map_weight_frame(root, map_path, weight_path, weights)) != 0)
        return code;
    if ((code = open_data_frame(root, data_path, 0, records_in)) != 0)
        return code;
    // The weight frame is read by neuron number.
    if (weights.count() != records_in.count() || weights.count() < 1 || weights.fields[0]->count < map->neuron_count)
        return ERR_LENGTH_MISMATCH;
    projection_input in{weights.data(), records_in.data(), records_in.count(), records_in.fields[0]->count};
    data_frame classes;
    if ((code = read_frame_members(root, cldata_path, USAGE_CLDATA, classes)) != 0)
        return code;
    // Classes are matched to weight records by position, so the two counts must agree exactly.
    if (classes.count() != weights.fields[0]->count)
        return ERR_LENGTH_MISMATCH;
    // Created after the checks above, so mismatched frames leave no new output frame. A failure
    // further down leaves it with the fields finished so far.
    if ((code = create_data_frame(root, out_path)) != 0)
        return code;

    std::vector<int32_t> records, neuron;
    try {
        records.resize(static_cast<size_t>(in.records));
        neuron.resize(static_cast<size_t>(in.records));
    } catch (const std::bad_alloc &) {
        return ERR_NO_MEMORY;
    }
    // The identity list 0, 1, 2 and so on makes the look-up below cover the whole data frame, with
    // neuron[r] belonging to record r.
    std::iota(records.begin(), records.end(), 0);
    axis_neighbours axis;
    // A record's neuron is looked up once per layer and shared by all axes of that layer; the
    // neighbour lists depend on the axis and are rebuilt for each.
    for (int g = 0; g < map->layer_count; g++) {
        if ((code = layer_neuron_of_records(root, map_path, cldata_path, g, records.data(), in.records,
                                            neuron.data())) != 0)
            return code;
        // Fields were inserted since the last look-up: look the frames up again.
        if ((code = map_weight_frame(root, map_path, weight_path, weights)) != 0 ||
            (code = open_data_frame(root, data_path, 0, records_in)) != 0)
            return code;
        // Just the pointers are refreshed; the field and record counts still come from the check
        // before the loop.
        in.weights = weights.data();
        in.data = records_in.data();
        const int32_t first = som_layer_first(map->map_dim, g);
        const int32_t size = som_layer_size(map->map_dim, g);
        if (first < 0 || size < 0)
            return ERR_LENGTH_MISMATCH;
        for (int l = 0; l < map->map_dim; l++) {
            if ((code = neighbours_on_axis(map->map_dim, g, l, first, size, axis)) != 0)
                return code;
            void *data = nullptr;
            if ((code = alloc_typed_vector(TYPE_FLOAT, in.records, &data)) != 0)
                return code;
            float *values = static_cast<float *>(data);
            if ((code = project_axis(in, axis, neuron.data(), values)) != 0)
                return code;
            char name[32];
            // Layer 2 on axis 0 becomes "2_0". Two ints with sign, the underscore and the
            // terminator need at most 24 bytes.
            std::snprintf(name, sizeof name, "%d_%d", g, l);
            insert_scratch_field(root, out_path, name, TYPE_FLOAT, in.records, values);
        }
    }
    return 0;
}

}  // namespace ril
