// "smhsom": smooths per-neuron values over the lattice. A neuron with hits
// keeps its value; every other neuron takes the mean of its own value and
// those of its in-range lattice neighbours, all from the previous iteration.
#include <cstring>
#include <string>
#include <vector>

#include "data/frames/data_frame.h"
#include "kernel/namespace/frames.h"
#include "kernel/interpreter/messages.h"
#include "kernel/namespace/namespace_commands.h"
#include "kernel/namespace/scratch.h"
#include "som/map/lattice.h"
#include "som/map/som_record.h"
#include "som/som_words.h"

namespace ril {

namespace {

// Every neuron's lattice neighbours, flattened: those of n are
// list[first[n] .. first[n + 1]).
struct neighbour_table {
    // Has one entry more than there are neurons. If neuron 0 has 2 neighbours and neuron 1 has 3,
    // it begins 0, 2, 5.
    std::vector<int32_t> first;
    std::vector<int32_t> list;
};

// Flattens the neighbour lists once, so that the iterations need no lattice arithmetic. It reads
// neuron_layer for every neuron number without a bounds check, so the caller must have made sure
// that vector is long enough.
int build_neighbour_table(const som_record &map, neighbour_table &table)
{
    const int32_t count = map.neuron_count;
    try {
        table.first.assign(static_cast<size_t>(count) + 1, 0);
        table.list.clear();
        std::vector<int32_t> around;
        for (int32_t n = 0; n < count; n++) {
            table.first[static_cast<size_t>(n)] = static_cast<int32_t>(table.list.size());
            const int layer = map.neuron_layer[static_cast<size_t>(n)];
            if (lattice_neighbours(n, layer, map.map_dim, nullptr, around) != 0)
                return ERR_NO_MEMORY;
            table.list.insert(table.list.end(), around.begin(), around.end());
        }
        // The closing entry gives the last neuron an end for its range, so smooth_neuron_value
        // needs no special case.
        table.first[static_cast<size_t>(count)] = static_cast<int32_t>(table.list.size());
    } catch (const std::bad_alloc &) {
        return ERR_NO_MEMORY;
    }
    return 0;
}

// The neuron counts as one term of its own mean: value 1 with neighbours 2 and 6 gives 9 / 3 = 3.
// The divisor is therefore at least 1, and a neuron without neighbours keeps its value. Null hits
// means no neuron is held fixed.
float smooth_neuron_value(const float *old_values, int32_t n, const neighbour_table &table, const int32_t *hits)
{
    if (hits && hits[n] != 0)
        return old_values[n];
    const int32_t from = table.first[static_cast<size_t>(n)];
    const int32_t to = table.first[static_cast<size_t>(n) + 1];
    float sum = old_values[n];
    for (int32_t i = from; i < to; i++)
        sum += old_values[table.list[static_cast<size_t>(i)]];
    return sum / static_cast<float>(to - from + 1);
}

// Int fields of the frame become float fields of the same values.
int convert_int_fields(root_handle root, const std::string &frame)
{
    // These entries describe the frame before any replacement, so the caller has to open it again
    // before using the fields.
    data_frame members;
    int code = open_data_frame(root, frame.c_str(), 0, members);
    if (code != 0)
        return code;
    for (name_entry *f : members.fields) {
        if (f->type != TYPE_INT)
            continue;
        void *data = nullptr;
        if ((code = alloc_typed_vector(TYPE_FLOAT, f->count, &data)) != 0)
            return code;
        float *values = static_cast<float *>(data);
        // Float holds whole numbers exactly up to 16777216; larger ones may be rounded.
        for (int32_t i = 0; i < f->count; i++)
            values[i] = static_cast<float>(static_cast<const int32_t *>(f->data)[i]);
        const std::string path = frame + "." + f->name;
        if ((code = replace_field_data(root, path.c_str(), TYPE_FLOAT, f->count, data)) != 0) {
            // The block is released here because the field did not take it over; after a
            // successful replacement it is the field's data and must stay.
            scratch_free_all(&command_scratch, data);
            return code;
        }
    }
    return 0;
}

// Smooths the fields in place, independently of one another, through one shared buffer. With zero
// or negative iterations the values stay as they are.
int smooth_fields_over_lattice(const som_record &map, name_entry *const *fields, int field_count, const int32_t *hits,
                               int iterations)
{
    neighbour_table table;
    int code = build_neighbour_table(map, table);
    if (code != 0)
        return code;
    const int32_t count = map.neuron_count;
    std::vector<float> old_values;
    try {
        old_values.resize(static_cast<size_t>(count));
    } catch (const std::bad_alloc &) {
        return ERR_NO_MEMORY;
    }
    // Counted from 0, so -max 2147483647 ends instead of overflowing k.
    for (int k = 0; k < iterations; k++) {
        msg_printf(" smooth: Iteration %d", k + 1);
        for (int f = 0; f < field_count; f++) {
            // Fields of other types, or too short to hold a value per neuron, are passed over
            // without an error.
            if (fields[f]->type != TYPE_FLOAT || fields[f]->count < count)
                continue;
            float *values = static_cast<float *>(fields[f]->data);
            // The snapshot keeps an iteration independent of neuron order. Averaging straight from
            // values would mix neighbours already smoothed in this pass with ones still waiting.
            std::memcpy(old_values.data(), values, static_cast<size_t>(count) * sizeof(float));
            for (int32_t n = 0; n < count; n++)
                values[n] = smooth_neuron_value(old_values.data(), n, table, hits);
        }
    }
    return 0;
}

}  // namespace

// smhsom -s map -d data -dout out [-hits field] [-max iterations]
int cmd_smhsom(const module_call &call, const command_args &a)
{
    root_handle root = call.root;
    const char *data_path = a.text("-d");
    const char *out_path = a.text("-dout");
    const char *hits_path = a.text("-hits");
    som_record *map = nullptr;
    int code = get_som_record(root, a.text("-s"), &map);
    if (code != 0)
        return code;
    // build_neighbour_table indexes the layer list by neuron number and relies on this check.
    if (map->neuron_layer.size() < static_cast<size_t>(map->neuron_count))
        return ERR_LENGTH_MISMATCH;
    // A copy: the hits field may be a member of the frame whose int fields become floats.
    std::vector<int32_t> hits;
    if (hits_path) {
        // Asks for an int field, since the data is read as int32_t below.
        int type = TYPE_INT;
        int usage = USAGE_FIELD;
        int hits_count = 0;
        void *data = nullptr;
        if ((code = get_entry_data(root, hits_path, &type, &usage, &hits_count, &data)) != 0)
            return code;
        // Hits are looked up by neuron number, so there must be exactly one per neuron.
        if (hits_count != map->neuron_count)
            return ERR_LENGTH_MISMATCH;
        const int32_t *values = static_cast<const int32_t *>(data);
        try {
            hits.assign(values, values + hits_count);
        } catch (const std::bad_alloc &) {
            return ERR_NO_MEMORY;
        }
    }
    // When both paths are the same text, the data frame itself is smoothed and its old values are
    // lost; otherwise the work is done on a copy.
    if (std::strcmp(data_path, out_path) != 0 && (code = copy_data_frame(root, data_path, out_path)) != 0)
        return code;

    data_frame smoothed;
    if ((code = open_data_frame(root, out_path, 0, smoothed)) != 0)
        return code;
    // Just the first field's length is tested here; a later field that is too short is skipped
    // during smoothing.
    if (smoothed.count() < 1 || smoothed.fields[0]->count != map->neuron_count)
        return ERR_LENGTH_MISMATCH;
    // Must come before the smoothing, which passes over any field that is not float and would
    // leave int fields unsmoothed.
    if ((code = convert_int_fields(root, out_path)) != 0)
        return code;
    // The int fields were replaced: look the frame up again.
    if ((code = open_data_frame(root, out_path, 0, smoothed)) != 0)
        return code;
    // An empty vector here means that no hits field was given, or that the map has no neurons. It
    // is passed as null, which lets every neuron be averaged.
    return smooth_fields_over_lattice(*map, smoothed.data(), smoothed.count(), hits.empty() ? nullptr : hits.data(),
                                      a.integer("-max"));
}

}  // namespace ril
