// "grpumat": U-matrix distances across the borders of groups of neurons (or
// inside them): for every member of every class of neuron numbers, the
// distances to its lattice neighbours outside (inside) the class.
#include <algorithm>
#include <vector>

#include "data/frames/data_frame.h"
#include "data/frames/class_ops.h"
#include "data/distances/record_distance.h"
#include "kernel/namespace/frames.h"
#include "kernel/host/host_items.h"
#include "som/map/lattice.h"
#include "som/topology/topology_words.h"
#include "som/map/som_record.h"

namespace ril {

// grpumat -s map -w weights -c cldata -fout field [-in]
int cmd_grpumat(const module_call &call, const command_args &a)
{
    root_handle root = call.root;
    const char *map = a.text("-s");
    const char *weights = a.text("-w");
    const char *cldata = a.text("-c");
    const char *fout = a.text("-fout");
    const int inside = a.has("-in");
    som_record *record = nullptr;
    int code = get_som_record(root, map, &record);
    if (code != 0)
        return code;
    data_frame weight_frame;
    if ((code = open_data_frame(root, weights, 0, weight_frame)) != 0)
        return code;
    data_frame classes;  // read as it stands: its members are checked below
    if ((code = read_frame_members(root, cldata, USAGE_CLDATA, classes)) != 0)
        return code;

    // Checked first because member numbers index neuron_layer below, and a negative count cast to
    // size_t would ask for a huge in_class.
    const int32_t neurons = record->neuron_count;
    if (neurons < 0 || record->neuron_layer.size() < static_cast<size_t>(neurons))
        return ERR_LENGTH_MISMATCH;
    // Weights are read by neuron number, so a longer field is fine but a shorter one would be read
    // past its end.
    for (const name_entry *field : weight_frame.fields)
        if (field->count < neurons)
            return ERR_LENGTH_MISMATCH;
    // All classes are checked before any distance is taken, since members later index in_class,
    // neuron_layer and the weights unchecked. With 5 neurons, 0 to 4 pass and 5 or -1 ends the
    // command. An empty class passes and adds nothing.
    for (int c = 0; c < classes.count(); c++) {
        if (classes.fields[c]->type != TYPE_INT)
            return ERR_TYPE_OR_USAGE;
        const int32_t *members = static_cast<const int32_t *>(classes.fields[c]->data);
        for (int32_t i = 0; i < classes.fields[c]->count; i++)
            if (members[i] < 0 || members[i] >= neurons)
                return ERR_CLASS_INDEX;
    }

    // Membership of the class in hand: the class's number plus 1.
    std::vector<int32_t> in_class(static_cast<size_t>(neurons), 0);
    std::vector<float> result;
    // Holds at least one element, so data() points at real storage even when map_dim is 0.
    std::vector<int32_t> offsets(static_cast<size_t>(record->map_dim > 0 ? record->map_dim : 1));
    std::vector<int32_t> neighbours;
    for (int c = 0; c < classes.count(); c++) {
        const int32_t *members = static_cast<const int32_t *>(classes.fields[c]->data);
        const int32_t size = classes.fields[c]->count;
        // The whole class is stamped before any member is measured, as a neighbour may stand later
        // in the list. Stamps of earlier classes never equal c + 1, so nothing is cleared in
        // between, and 0 means no class so far.
        for (int32_t i = 0; i < size; i++)
            in_class[static_cast<size_t>(members[i])] = c + 1;
        // A number listed twice in a class contributes its distances twice.
        for (int32_t i = 0; i < size; i++) {
            const int32_t n = members[i];
            for (const int32_t offset : {-1, 1}) {
                std::fill(offsets.begin(), offsets.end(), offset);
                code = lattice_neighbours(n, record->neuron_layer[static_cast<size_t>(n)], record->map_dim,
                                          offsets.data(), neighbours);
                if (code != 0)
                    return code;
                for (const int32_t m : neighbours) {
                    // Skips a neighbour whose membership differs from what is asked: for class 0,
                    // a neighbour stamped 1 is kept only with -in, one stamped 0 only without it.
                    if (m < 0 || m >= neurons || (in_class[static_cast<size_t>(m)] == c + 1) != (inside != 0))
                        continue;
                    float distance = 0.0f;
                    // A failed measurement still adds an entry, as 0.
                    if (record_difference(weight_frame.data(), m, weight_frame.data(), n, weight_frame.count(), &distance, 1) != 0)
                        distance = 0.0f;
                    result.push_back(distance);
                }
            }
        }
    }

    // Values run by class, then member, then offset -1 before 1. Nothing is inserted if an earlier
    // step fails.
    return host_insert_floats(root, nullptr, fout, static_cast<int32_t>(result.size()), result.data());
}

}  // namespace ril
