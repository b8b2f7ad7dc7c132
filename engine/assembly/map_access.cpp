// The map-layer words of the methods read maps through these hooks, filled
// with the map floor's record, weight frame and lattice numbering.
#include "methods/map_access.h"
#include "som/map/lattice.h"
#include "som/map/som_record.h"

namespace ril {
namespace {

int read_map(root_handle root, const char *path, map_view &out)
{
    som_record *record = nullptr;
    int code = get_som_record(root, path, &record);
    if (code != 0)
        return code;
    out.neuron_count = record->neuron_count;
    out.map_dim = record->map_dim;
    out.layer = record->neuron_layer;
    out.lattice_index = record->neuron_index;
    // The per-neuron arrays are what the layer words walk: never more
    // neurons than both hold.
    const size_t held = out.layer.size() < out.lattice_index.size() ? out.layer.size() : out.lattice_index.size();
    if (out.neuron_count < 0 || static_cast<size_t>(out.neuron_count) > held)
        out.neuron_count = static_cast<int32_t>(held);
    return 0;
}

}  // namespace

const map_hooks map_access = {
    read_map,
    som_weight_fields,
    lattice_index_to_coords,
};

}  // namespace ril
