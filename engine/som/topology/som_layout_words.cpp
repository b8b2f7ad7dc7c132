// "somlayer" and "somindex": the layer and the lattice coordinates of every
// neuron of a map, one value per neuron in neuron-number order.
#include <string>
#include <vector>

#include "data/frames/data_frame.h"
#include "kernel/namespace/frames.h"
#include "som/map/lattice.h"
#include "data/frames/scratch_fields.h"
#include "som/map/som_record.h"
#include "som/som_words.h"

namespace ril {

namespace {

// A new int vector of the map's neuron count on the scratch list, or null.
int32_t *neuron_vector(const som_record &map)
{
    void *data = nullptr;
    return alloc_typed_vector(TYPE_INT, map.neuron_count, &data) == 0 ? static_cast<int32_t *>(data) : nullptr;
}

int insert_int_field(root_handle root, const char *frame, const std::string &name, int32_t count, int32_t *values)
{
    return insert_scratch_field(root, frame, name.c_str(), TYPE_INT, count, values);
}

}  // namespace

// somlayer -s map -fout field
int cmd_somlayer(const module_call &call, const command_args &a)
{
    root_handle root = call.root;
    som_record *map = nullptr;
    int code = get_som_record(root, a.text("-s"), &map);
    if (code != 0)
        return code;
    int32_t *layers = neuron_vector(*map);
    if (!layers)
        return ERR_NO_MEMORY;
    for (int32_t n = 0; n < map->neuron_count; n++)
        layers[n] = static_cast<size_t>(n) < map->neuron_layer.size() ? map->neuron_layer[static_cast<size_t>(n)] : 0;
    return insert_int_field(root, nullptr, a.text("-fout"), map->neuron_count, layers);
}

// somindex -s map -dout frame
int cmd_somindex(const module_call &call, const command_args &a)
{
    root_handle root = call.root;
    som_record *map = nullptr;
    int code = get_som_record(root, a.text("-s"), &map);
    if (code != 0)
        return code;
    const char *frame = a.text("-dout");
    if ((code = create_data_frame(root, frame)) != 0)
        return code;

    const int dim = map->map_dim;
    const int32_t count = map->neuron_count;
    std::vector<int32_t *> columns(static_cast<size_t>(dim > 0 ? dim : 0) + 1, nullptr);
    for (int32_t *&column : columns)
        if (!(column = neuron_vector(*map)))
            return ERR_NO_MEMORY;
    for (int32_t n = 0; n < count; n++) {
        columns[0][n] = n;
        const std::vector<int32_t> at = lattice_index_to_coords(dim, n);
        // A neuron whose coordinates cannot be computed keeps zeros.
        for (int i = 0; i < dim && !at.empty(); i++)
            columns[static_cast<size_t>(i) + 1][n] = at[static_cast<size_t>(i) + 1];
    }
    // Insertions that fail leave the frame short, which the count below reports.
    insert_int_field(root, frame, "index", count, columns[0]);
    for (int i = 0; i < dim; i++)
        insert_int_field(root, frame, std::to_string(i), count, columns[static_cast<size_t>(i) + 1]);

    data_frame made;
    if ((code = open_data_frame(root, frame, 0, made)) != 0)
        return code;
    return made.count() == dim + 1 ? 0 : ERR_LENGTH_MISMATCH;
}

}  // namespace ril
