// What the map-layer words (psl, ssl) read of a tree-structured map. Maps
// live on a floor above the methods, so the methods reach them through these
// hooks, which the engine's assembly fills with the map floor's own
// functions. Nothing read through them is kept across commands.
#pragma once

#include <stdint.h>

#include <vector>

#include "ril.h"

namespace ril {

// A map as the layer words see it.
struct map_view {
    int32_t neuron_count = 0;
    int32_t map_dim = 0;                 // D
    std::vector<int32_t> layer;          // per neuron, in the map's neuron order
    std::vector<int32_t> lattice_index;  // per neuron: its number in the lattice numbering
};

struct map_hooks {
    // The map at path (a structure of usage 400). 0, or the lookup's code
    // (-104 missing, -118 another kind of entry).
    int (*read_map)(root_handle root, const char *path, map_view &out);
    // The float fields of the map's weight frame "<path>_W", one per data
    // field, each at least neuron_count values long. 0; the map's lookup
    // code; -104 when the frame is gone; -203 when it no longer has that
    // shape.
    int (*weight_fields)(root_handle root, const char *path, name_entry ***fields, int *count);
    // D + 1 values: the neuron's layer, then its D lattice coordinates; empty
    // for a number or dimension out of range.
    std::vector<int32_t> (*lattice_coords)(int dim, int32_t number);
};

extern const map_hooks map_access;

}  // namespace ril
