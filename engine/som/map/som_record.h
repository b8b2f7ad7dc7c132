// The map record (a structure entry of usage 400), its weight frame and the
// working tree of a map in training.
//
// Neuron numbers are the lattice numbering of lattice.h: a neuron's number is
// its position in the tree's neuron array, in the record's arrays and in every
// field of the weight frame.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "data/frames/data_frame.h"
#include "ril.h"

namespace ril {

struct som_training_state;

// Frees a training state: defined by the training (som/training), which
// makes the states; the record only holds one by name.
void free_training_state(som_training_state *state);

// How the record frees the training state it holds. It takes over a state
// made with make_unique as well.
struct training_state_deleter {
    training_state_deleter() = default;
    training_state_deleter(std::default_delete<som_training_state>) {}
    void operator()(som_training_state *state) const { free_training_state(state); }
};

constexpr int SOM_LATTICE = 0;
constexpr int SOM_RING = 1;   // every layer closes on itself in each dimension
constexpr int SOM_TSVQ = 2;   // no lateral search

// One neuron of the working tree. The five vectors point into the tree's
// per-layer blocks (one value per data field); sons, neighbour slots and
// search sets are neuron numbers, -1 marking an empty neighbour slot.
struct som_neuron {
    int32_t layer = 0;
    int32_t number = 0;
    double *spread_sum = nullptr;   // accumulated absolute deviations
    float *spread = nullptr;        // smoothed mean absolute deviation per field
    float *weights = nullptr;       // the prototype
    double *mean_sum = nullptr;     // accumulated weighted values
    double *count_sum = nullptr;    // accumulated weights per field
    double hits = 0;                // record weight mapped here this epoch
    int32_t prev_hits = 0;          // truncated hits of the previous epoch plus 1
    float score = 0;                // distance or score of the last search
    float mark = 0;                 // candidate mark of a search (-1 = not yet taken)
    int32_t son_count = 0;          // 2^D, 0 on the last layer
    int32_t *sons = nullptr;
    int32_t neighbour_count = 0;    // 2D
    int32_t *neighbours = nullptr;  // slot 2i: +1 in dimension i; slot 2i+1: -1
    int32_t search_count = 0;
    int32_t *search_set = nullptr;  // candidates on the next layer
};

// Per-neuron vectors of one layer, neuron-major: neuron n of layer L owns
// [(n - layer_first[L]) * width, ... + width) of each block.
struct som_layer_vectors {
    std::vector<double> spread_sum;
    std::vector<float> spread;
    std::vector<float> weights;
    std::vector<double> mean_sum;
    std::vector<double> count_sum;
};

// The working form of a map in training.
struct som_tree {
    som_neuron *root = nullptr;        // neurons[0] once built
    std::vector<som_neuron> neurons;   // all neurons in number order
    std::vector<int32_t> layer_first;  // number of the first neuron of each layer
    std::vector<int32_t> layer_size;   // (2^D)^L
    int32_t appended = 0;              // neurons made so far while building
    int32_t total = 0;                 // total neuron count
    std::vector<int32_t> lookup;       // per record: start neuron of its next search (empty: none)
    std::vector<float> saved_weights;  // scratch copy of one neuron's weights
    std::vector<float> record;         // the current record
    double error_avg = 0;              // epoch statistics
    double error_max = 0;
    double move_avg = 0;
    double move_max = 0;

    // Storage behind the neurons' pointers.
    int32_t vector_width = 0;                      // values per neuron vector
    std::vector<som_layer_vectors> layer_vectors;  // one per layer
    std::vector<int32_t> son_slots;
    std::vector<int32_t> neighbour_slots;
    std::vector<int32_t> search_slots;
};

// The data of a map structure entry (usage 400).
//
// The weight frame is never held here: a user may remove, rename or reshape
// it between commands. Resolve it with som_weight_fields on every use.
struct som_record {
    std::vector<int32_t> neuron_index;  // per neuron: its number (equal to its position)
    std::vector<int32_t> neuron_layer;  // per neuron: its layer
    int32_t neuron_count = 0;
    int32_t layer_count = 0;
    int32_t data_dim = 0;               // weights per neuron
    int32_t map_dim = 0;                // D
    int32_t topology = SOM_LATTICE;
    std::unique_ptr<som_training_state, training_state_deleter> training;  // none on a map read from a file

    som_record();
    ~som_record();
    som_record(const som_record &) = delete;
    som_record &operator=(const som_record &) = delete;
};

// ---- Record and weight frame ----------------------------------------------

// A new record with every field cleared, or null when memory runs out.
som_record *new_som_record();
// Clears every field of a record (frees what it owns); 0.
int init_som_record(som_record *record);
// Delete function of map structure entries: frees the record with its
// training state, tree and options. Blocks handed to frames are not touched.
int free_som_record(void *record);

// The map's D; 0, or the lookup code of the map (-104, -118).
int get_som_dimension(root_handle root, const char *map_path, int *dim);

// Looks up the map at `map_path` (usage 400); 0 or the lookup code.
int get_som_record(root_handle root, const char *map_path, som_record **record);

// The weight fields of the map at `map_path`: the members of the data frame
// "<map path>_W". Never keep them across commands. 0; the map's lookup code;
// -104 when the frame is gone; -203 when it no longer holds data_dim float
// fields of at least neuron_count values.
int som_weight_fields(root_handle root, const char *map_path, data_frame &out);

// The weights a map word reads: the data frame at weight_path as it stands
// when one is given, else the map's own (som_weight_fields).
int map_weight_frame(root_handle root, const char *map_path, const char *weight_path, data_frame &out);

// ---- Tree -----------------------------------------------------------------

// Clears every field of a tree (frees what it owns); 0.
int init_som_tree(som_tree *tree);
// Clears every field of a neuron; 0.
int init_som_neuron(som_neuron *neuron);

// Builds the whole tree for `layers`, `dim` and `topology`: neurons in number
// order, sons, neighbour slots and search sets. 0, or -2 (more than a
// request may take, nothing built), -905 (bad shape, or the
// neuron and layer arrays), -901 (sons), -902 (neighbour slots), -904
// (search sets). A failed build leaves a partial tree that frees cleanly.
int build_som_tree(som_tree *tree, int layers, int dim, int topology);
// Bytes a tree of this shape takes, with `width` values in each of the five
// vectors of every neuron (0 for the tree alone); computed in double, so no
// shape wraps it. Negative for a shape no tree has.
double som_tree_bytes(int layers, int dim, int topology, int width);

// Gives `neuron` and every neuron below it the five vectors of `width`
// values, all zero; -903 when memory runs out.
int alloc_tree_vectors(som_tree *tree, int32_t neuron, int width);

// Gives every neuron of a built tree a weight vector of `data_dim` values
// taken from the weight fields at the neuron's number. 0; -2 when memory runs
// out; -203 when a field is not a float field of at least `total` values.
int load_tree_weights(name_entry *const *fields, int data_dim, som_tree *tree);

// Fills `numbers` and `layers` (tree->total values each) in number order.
void copy_neuron_positions(const som_tree *tree, int32_t *numbers, int32_t *layers);
// Copies weights[k] of every neuron, in number order, into `values`
// (tree->total values).
void copy_weight_column(const som_tree *tree, float *values, int k);

// Frees the work vectors, the lookup table and every neuron's vectors, sons,
// neighbour slots and search set; neuron records and layer arrays stay. The
// tree can no longer be searched afterwards.
void release_tree_work(som_tree *tree);
// Frees mean_sum of every neuron.
void free_mean_sums(som_tree *tree);
// release_tree_work, then frees the neurons and the layer arrays.
void free_som_tree(som_tree *tree);

}  // namespace ril
