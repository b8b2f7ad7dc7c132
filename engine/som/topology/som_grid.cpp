// "somgrid": every neuron's lattice coordinate on one axis, scaled into a
// range: min on the first row of its layer, max on the last, the middle on a
// layer of side 1 and for an axis the map does not have.
#include <cstdio>
#include <string>
#include <vector>

#include "data/frames/data_frame.h"
#include "kernel/namespace/frames.h"
#include "kernel/numbers/numbers.h"
#include "kernel/namespace/scratch.h"
#include "som/map/lattice.h"
#include "som/map/som_record.h"
#include "som/som_words.h"

namespace ril {

namespace {

// The ranges: element k of two numeric fields ("-sca vec"), else two numbers.
struct grid_ranges {
    std::vector<float> min;
    std::vector<float> max;
};

int range_field(root_handle root, const char *path, std::vector<float> &out)
{
    int type = TYPE_ANY;
    int usage = USAGE_FIELD;
    int count = 0;
    void *data = nullptr;
    const int code = get_entry_data(root, path, &type, &usage, &count, &data);
    if (code != 0)
        return code;
    if (type != TYPE_INT && type != TYPE_FLOAT)
        return ERR_DATA_TYPES;
    try {
        out.resize(static_cast<size_t>(count));
    } catch (const std::bad_alloc &) {
        return ERR_NO_MEMORY;
    }
    for (int i = 0; i < count; i++)
        out[static_cast<size_t>(i)] = type == TYPE_INT ? static_cast<float>(static_cast<const int32_t *>(data)[i])
                                                       : static_cast<const float *>(data)[i];
    return 0;
}

int read_ranges(root_handle root, const command_args &a, grid_ranges &ranges)
{
    if (std::string(a.text("-sca")) != "vec") {
        ranges.min.assign(1, static_cast<float>(read_double(a.text("-min"))));
        ranges.max.assign(1, static_cast<float>(read_double(a.text("-max"))));
        return 0;
    }
    int code = range_field(root, a.text("-min"), ranges.min);
    if (code == 0)
        code = range_field(root, a.text("-max"), ranges.max);
    if (code != 0)
        return code;
    return ranges.min.size() == ranges.max.size() ? 0 : ERR_LENGTH_MISMATCH;
}

int grid_field_over_neurons(root_handle root, const som_record &map, float min, float max, int axis,
                            const std::string &path)
{
    void *data = nullptr;
    int code = alloc_typed_vector(TYPE_FLOAT, map.neuron_count, &data);
    if (code != 0)
        return code;
    float *values = static_cast<float *>(data);
    const float mid = (min + max) / 2.0f;
    for (int32_t n = 0; n < map.neuron_count; n++) {
        values[n] = mid;
        if (axis >= map.map_dim)
            continue;
        const std::vector<int32_t> at = lattice_index_to_coords(map.map_dim, n);
        if (at.empty() || at[0] >= 31)
            continue;
        const int64_t side = int64_t(1) << at[0];
        if (side == 1)
            continue;
        values[n] = min + static_cast<float>(at[static_cast<size_t>(axis) + 1]) / static_cast<float>(side - 1) *
                              (max - min);
    }
    if ((code = create_parent_frames(root, path.c_str(), USAGE_DATA)) == 0)
        code = insert_field(root, nullptr, path.c_str(), TYPE_FLOAT, USAGE_FIELD, map.neuron_count, values);
    if (code != 0)
        scratch_free_all(&command_scratch, values);
    return code;
}

}  // namespace

// somgrid -s map -min a -max b -sca vec|... [-dim axis] [-d frame | -fout name] [-dout frame]
int cmd_somgrid(const module_call &call, const command_args &a)
{
    root_handle root = call.root;
    const int axis = a.integer("-dim");
    som_record *map = nullptr;
    int code = get_som_record(root, a.text("-s"), &map);
    if (code != 0)
        return code;
    grid_ranges ranges;
    if ((code = read_ranges(root, a, ranges)) != 0)
        return code;
    std::vector<std::string> names;
    if (a.has("-d")) {
        data_frame frame;
        if ((code = open_data_frame(root, a.text("-d"), 0, frame)) != 0)
            return code;
        for (int k = 0; k < frame.count(); k++)
            names.emplace_back(frame.fields[k]->name ? frame.fields[k]->name : "");
    } else {
        char name[32];
        std::snprintf(name, sizeof name, "f%d", 0);
        names.emplace_back(a.has("-fout") ? a.text("-fout") : name);
    }
    const bool vec = std::string(a.text("-sca")) == "vec";
    // "vec" gives field k the range k: with "-d" exactly one per data field.
    if (vec && (a.has("-d") ? names.size() != ranges.min.size() : ranges.min.empty()))
        return ERR_LENGTH_MISMATCH;
    const std::string prefix = a.has("-dout") ? std::string(a.text("-dout")) + "." : std::string();
    for (size_t k = 0; k < names.size(); k++) {
        const size_t range = vec ? k : 0;
        if ((code = grid_field_over_neurons(root, *map, ranges.min[range], ranges.max[range], axis,
                                            prefix + names[k])) != 0)
            return code;
    }
    return 0;
}

}  // namespace ril
