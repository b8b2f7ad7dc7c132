// "calcumat": U-matrix distances between lattice neighbours. For every
// lattice axis a and direction c (0: step +1, 1: step -1) the float field
// "d_<a>_<c>" of "<u>.data" holds per neuron the city-block distance between
// its record of the per-neuron frame and its neighbour's (0 across the
// border); "<u>.dminmax" holds per layer the smallest and largest distance.
// Graphics and the shell read these names.
#include <cstdio>
#include <string>
#include <vector>

#include "data/frames/data_frame.h"
#include "data/distances/record_distance.h"
#include "data/statistics/value_range.h"
#include "kernel/namespace/frames.h"
#include "kernel/namespace/namespace.h"
#include "som/map/lattice.h"
#include "data/frames/scratch_fields.h"
#include "som/map/som_record.h"
#include "som/som_words.h"

namespace ril {

namespace {

constexpr float no_minimum = 1e12f;
constexpr float no_maximum = -1e12f;

float *new_floats(int32_t count)
{
    void *data = nullptr;
    return alloc_typed_vector(TYPE_FLOAT, count, &data) == 0 ? static_cast<float *>(data) : nullptr;
}

// Replaces the frame "<u>.<part>" by a new, empty data frame.
int fresh_frame(root_handle root, const std::string &path)
{
    remove_entry_with_references(root, path.c_str());  // absent is fine
    return create_data_frame(root, path.c_str());
}

}  // namespace

// calcumat -s map -d per-neuron data -umat out
int cmd_calcumat(const module_call &call, const command_args &args)
{
    root_handle root = call.root;
    const char *map_path = args.text("-s");
    const char *data_path = args.text("-d");
    const std::string umat = args.text("-umat");
    som_record *map = nullptr;
    int code = get_som_record(root, map_path, &map);
    if (code != 0)
        return code;
    data_frame records;
    if ((code = open_data_frame(root, data_path, 0, records)) != 0)
        return code;
    const int32_t count = map->neuron_count;
    const int dim = map->map_dim;
    const int layers = map->layer_count;
    // Records are read by neuron number.
    if (records.count() < 1 || records.fields[0]->count < count)
        return ERR_LENGTH_MISMATCH;

    std::vector<std::vector<int32_t>> coords;
    // Per layer the range of its distances, from the first on: the start
    // bounds stand only for a layer without one.
    std::vector<value_range> ranges;
    try {
        coords.resize(static_cast<size_t>(count));
        for (int32_t n = 0; n < count; n++)
            coords[static_cast<size_t>(n)] = lattice_index_to_coords(dim, n);
        ranges.assign(static_cast<size_t>(layers > 0 ? layers : 0), value_range(no_minimum, no_maximum));
    } catch (const std::bad_alloc &) {
        return ERR_NO_MEMORY;
    }

    const std::string data_name = umat + ".data";
    if ((code = fresh_frame(root, data_name)) != 0)
        return code;
    // Looked up again: "-d" may have been the frame just replaced.
    if ((code = open_data_frame(root, data_path, 0, records)) != 0)
        return code;
    if (records.count() < 1 || records.fields[0]->count < count)
        return ERR_LENGTH_MISMATCH;
    std::vector<int32_t> at(static_cast<size_t>(dim > 0 ? dim : 1));
    for (int a = 0; a < dim; a++)
        for (int c = 0; c < 2; c++) {
            float *values = new_floats(count);
            if (!values)
                return ERR_NO_MEMORY;
            for (int32_t n = 0; n < count; n++) {
                const std::vector<int32_t> &own = coords[static_cast<size_t>(n)];
                values[n] = 0.0f;
                if (own.empty())
                    continue;
                const int layer = own[0];
                const int64_t side = int64_t(1) << layer;
                const int64_t moved = static_cast<int64_t>(own[static_cast<size_t>(a) + 1]) + 1 - 2 * c;
                if (moved < 0 || moved >= side)
                    continue;
                for (int i = 0; i < dim; i++)
                    at[static_cast<size_t>(i)] = own[static_cast<size_t>(i) + 1];
                at[static_cast<size_t>(a)] = static_cast<int32_t>(moved);
                const int32_t other = lattice_coords_to_index(layer, dim, at.data());
                if (other < 0 || other >= count)
                    continue;
                float distance = 0.0f;
                if ((code = record_difference(records.data(), n, records.data(), other, records.count(), &distance, 1)) != 0)
                    return code;
                values[n] = distance;
                if (layer < layers)
                    ranges[static_cast<size_t>(layer)].take(distance);
            }
            char name[32];
            std::snprintf(name, sizeof name, "d_%d_%d", a, c);
            // A field that cannot be placed is left out; the others still are.
            insert_scratch_field(root, data_name.c_str(), name, TYPE_FLOAT, count, values);
        }

    const std::string minmax = umat + ".dminmax";
    if ((code = fresh_frame(root, minmax)) != 0)
        return code;
    const char *names[2] = {"min", "max"};
    for (int i = 0; i < 2; i++) {
        float *values = new_floats(layers);
        if (!values)
            return ERR_NO_MEMORY;
        for (int g = 0; g < layers; g++) {
            const value_range &range = ranges[static_cast<size_t>(g)];
            values[g] = static_cast<float>(i == 0 ? range.lo : range.hi);
        }
        if ((code = insert_scratch_field(root, minmax.c_str(), names[i], TYPE_FLOAT, layers, values)) != 0)
            return code;
    }
    return 0;
}

}  // namespace ril
