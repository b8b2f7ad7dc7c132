// "somgrid": every neuron's lattice coordinate on one axis, scaled into a
// range: min on the first row of its layer, max on the last, the middle on a
// layer of side 1 and for an axis the map does not have.
#include <cstdio>
#include <string>
#include <vector>

#include "kernel/namespace/frames.h"
#include "kernel/numbers/numbers.h"
#include "kernel/namespace/scratch.h"
#include "som/map/lattice.h"
#include "som/map/som_record.h"
#include "som/som_word_options.h"
#include "som/som_words.h"

namespace ril {

namespace {

enum grid_option { GR_S, GR_MIN, GR_MAX, GR_DOUT, GR_FOUT, GR_D, GR_DIM, GR_SCA, GR_COUNT };
const som_option_entry grid_options[GR_COUNT] = {
    {"-s", SOM_OPTION_TEXT, SOM_REQUIRED}, {"-min", SOM_OPTION_TEXT, SOM_REQUIRED},
    {"-max", SOM_OPTION_TEXT, SOM_REQUIRED}, {"-dout", SOM_OPTION_TEXT}, {"-fout", SOM_OPTION_TEXT},
    {"-d", SOM_OPTION_TEXT}, {"-dim", SOM_OPTION_INTEGER}, {"-sca", SOM_OPTION_TEXT, SOM_REQUIRED},
};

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

int read_ranges(root_handle root, const som_option_values &v, grid_ranges &ranges)
{
    if (std::string(v.value(GR_SCA)) != "vec") {
        ranges.min.assign(1, static_cast<float>(read_double(v.value(GR_MIN))));
        ranges.max.assign(1, static_cast<float>(read_double(v.value(GR_MAX))));
        return 0;
    }
    int code = range_field(root, v.value(GR_MIN), ranges.min);
    if (code == 0)
        code = range_field(root, v.value(GR_MAX), ranges.max);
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

int somgrid_word(root_handle root, ret_buffer **)
{
    som_option_values v;
    int code = read_som_word_options(grid_options, GR_COUNT, v);
    if (code != 0)
        return code;
    const int axis = v.has(GR_DIM) ? read_long(v.value(GR_DIM)) : 0;
    if (axis < 0)
        return ERR_BAD_PARAMETERS;

    som_record *map = nullptr;
    if ((code = get_som_record(root, v.value(GR_S), &map)) != 0)
        return code;
    grid_ranges ranges;
    if ((code = read_ranges(root, v, ranges)) != 0)
        return code;
    std::vector<std::string> names;
    if (v.has(GR_D)) {
        int usage = USAGE_DATA;
        int count = 0;
        name_entry **fields = nullptr;
        if ((code = get_frame_items(root, v.value(GR_D), &usage, &count, &fields)) != 0)
            return code;
        for (int k = 0; k < count; k++)
            names.emplace_back(fields[k]->name ? fields[k]->name : "");
    } else {
        char name[32];
        std::snprintf(name, sizeof name, "f%d", 0);
        names.emplace_back(v.has(GR_FOUT) ? v.value(GR_FOUT) : name);
    }
    const bool vec = std::string(v.value(GR_SCA)) == "vec";
    // "vec" gives field k the range k: with "-d" exactly one per data field.
    if (vec && (v.has(GR_D) ? names.size() != ranges.min.size() : ranges.min.empty()))
        return ERR_LENGTH_MISMATCH;
    const std::string prefix = v.has(GR_DOUT) ? std::string(v.value(GR_DOUT)) + "." : std::string();
    for (size_t k = 0; k < names.size(); k++) {
        const size_t range = vec ? k : 0;
        if ((code = grid_field_over_neurons(root, *map, ranges.min[range], ranges.max[range], axis,
                                            prefix + names[k])) != 0)
            return code;
    }
    return 0;
}

}  // namespace ril
