// Lattice numbering of a tree-structured map: neuron numbers, layers and
// lattice coordinates. Pure integer arithmetic; every function checks its
// arguments, so callers may pass values read from files or typed by users.
//
// Layer L of a map of dimension D is a D-dimensional lattice of side 2^L with
// (2^D)^L neurons. Neurons are numbered layer after layer; inside a layer a
// neuron's offset is the Morton code of its coordinates (bit j of coordinate i
// is bit D*j + i of the offset). The 2^D sons of offset o on layer L are the
// offsets 2^D*o + k on layer L+1.
#pragma once

#include <cstdint>
#include <vector>

namespace ril {

// Valid map dimensions: consumers compute 2^D in 32 bits.
constexpr int lattice_max_dim = 30;

// Number of neurons on layer `layer`, or -1 when the layer is negative, the
// dimension outside 1 .. 30 or the size past 2^31 - 1.
int32_t som_layer_size(int dim, int layer);
// Number of the first neuron of layer `layer` (the sum of the sizes of the
// layers above it), or -1 under the same conditions.
int32_t som_layer_first(int dim, int layer);
// Total neuron count of a map of `layers` layers, or -1 when the layers are
// fewer than 1, the dimension outside 1 .. 30 or D * (layers - 1) >= 31.
int32_t som_neuron_total(int dim, int layers);

// The number of the neuron at `coords` (D values) on `layer`; -1 when an
// argument is out of range (negative layer, D outside 1 .. 30, a coordinate
// outside 0 .. 2^layer - 1, or a number past 2^31 - 1).
int32_t lattice_coords_to_index(int layer, int dim, const int32_t *coords);

// D + 1 values: the neuron's layer, then its D coordinates. Empty ("none")
// for a negative number or D outside 1 .. 30, and when memory runs out (then
// "Error: Lattice index malloc" is printed).
std::vector<int32_t> lattice_index_to_coords(int dim, int32_t number);

// The lateral neighbours of `number` on `layer` (the lattice never wraps).
// With `offsets` (D values): one candidate per dimension i, coordinate i
// shifted by offsets[i]. Without: the -1 neighbour of every dimension in
// dimension order, then the +1 neighbours. Candidates outside the lattice are
// skipped. 0, or -2 when memory runs out, an argument is out of range (the
// number not on that layer included) or a neighbour's number passes 2^31 - 1.
int lattice_neighbours(int32_t number, int layer, int dim, const int32_t *offsets,
                       std::vector<int32_t> &out);

// The 2^D sons of `number` on `layer`, in son order. 0, or -2 when memory
// runs out, an argument is out of range or a son's number passes 2^31 - 1.
int lattice_sons(int32_t number, int layer, int dim, std::vector<int32_t> &out);

// The father of `number` on `layer`: 0; -1 with *father = -1 for the root
// (layer 0); -2 with *father = -1 for arguments out of range.
int lattice_father(int32_t number, int layer, int dim, int32_t *father);

}  // namespace ril
