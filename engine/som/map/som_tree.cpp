// Building and releasing the working tree of a map.
//
// Neurons are made in number order (layer after layer, each father's sons
// consecutive), so a neuron's number is its position in the neuron array and
// every per-neuron table is a flat block indexed by number.
#include <cstddef>

#include "kernel/platform/memory_limit.h"
#include "som/map/lattice.h"
#include "som/map/som_allocation.h"
#include "som/map/som_record.h"

namespace ril {

namespace {

// Builds a map's layered tree as flat blocks in number order and hands each neuron pointers into
// them. build_som_tree runs the steps in a fixed order, neurons, sons, neighbours, then search
// sets, since each reads what the earlier ones wrote. Weights and sums come later, from
// alloc_tree_vectors or load_tree_weights, in one set of blocks per layer. The blocks belong to
// the tree, so whoever resizes or frees one must also reset the neuron pointers into it.
// release_tree_work drops the links and vectors but keeps the neurons; free_som_tree drops
// everything.
int32_t layer_offset(const som_tree *tree, const som_neuron &neuron)
{
    return neuron.number - tree->layer_first[neuron.layer];
}

// total must equal the sum of the layer sizes: the push_back calls run outside allocation_step and
// rely on the reservation to need no memory of their own.
int make_neurons(som_tree *tree, int layers, int dim, int32_t total)
{
    int code = allocation_step(ERR_SOM_NEURON_LIST, [&] {
        tree->layer_first.resize(layers);
        tree->layer_size.resize(layers);
        tree->neurons.reserve(total);
    });
    if (code != 0)
        return code;
    tree->total = total;
    for (int layer = 0; layer < layers; layer++) {
        tree->layer_first[layer] = som_layer_first(dim, layer);
        tree->layer_size[layer] = som_layer_size(dim, layer);
        for (int32_t k = 0; k < tree->layer_size[layer]; k++) {
            som_neuron neuron;
            neuron.layer = layer;
            // The running count doubles as the next number, so number and array position agree
            // only if the tree was reset before this call.
            neuron.number = tree->appended;
            tree->neurons.push_back(neuron);  // capacity reserved above
            tree->appended++;
        }
    }
    // Points into the neuron array, so the array must not grow or move once the tree is built.
    tree->root = &tree->neurons[0];
    return 0;
}

int link_sons(som_tree *tree, int layers, int dim)
{
    const int32_t son_count = int32_t(1) << dim;
    // Layers are numbered from the top, so the first number of the last layer is also the count of
    // fathers. With a single layer it is 0 and no son slots are made.
    const int32_t fathers = tree->layer_first[layers - 1];  // every neuron above the last layer
    int code = allocation_step(ERR_SOM_NEURON, [&] {
        tree->son_slots.resize(static_cast<size_t>(fathers) * son_count);
    });
    if (code != 0)
        return code;
    for (int32_t n = 0; n < fathers; n++) {
        som_neuron &father = tree->neurons[n];
        // Skips the sons of the fathers that come earlier on the same layer. With dim 2, neuron 3
        // is on layer 1 at offset 2 and layer 2 starts at 5, so its sons are 5 + 4 * 2 = 13 to 16.
        const int32_t first_son = tree->layer_first[father.layer + 1] + son_count * layer_offset(tree, father);
        father.son_count = son_count;
        father.sons = &tree->son_slots[static_cast<size_t>(n) * son_count];
        for (int32_t k = 0; k < son_count; k++)
            father.sons[k] = first_son + k;
    }
    return 0;
}

// Son t of the neuron numbered `neighbour`, or -1 when there is no neighbour.
int32_t son_of(const som_tree *tree, int32_t neighbour, int32_t t)
{
    // The neighbour's sons are read without a check because it lies on the father's own layer and
    // therefore has sons too.
    return neighbour < 0 ? -1 : tree->neurons[neighbour].sons[t];
}

// A son's slot toward a sibling lies inside the father; its other slot in
// that dimension is the matching son of the father's neighbour on that side.
// A ring root is its own neighbour, so every ring layer closes on itself.
int link_neighbours(som_tree *tree, int dim, int topology)
{
    // Slot 2i leads to the side where bit i of the son index goes up, slot 2i + 1 to the side
    // where it goes down.
    const int slots = 2 * dim;
    int code = allocation_step(ERR_SOM_NEIGHBOURS, [&] {
        tree->neighbour_slots.resize(static_cast<size_t>(tree->total) * slots);
    });
    if (code != 0)
        return code;
    // Every neuron gets its slots before any link is made, because the pass below writes through
    // the pointers of the sons, not of the neuron it visits.
    for (int32_t n = 0; n < tree->total; n++) {
        tree->neurons[n].neighbour_count = slots;
        tree->neurons[n].neighbours = &tree->neighbour_slots[static_cast<size_t>(n) * slots];
    }
    for (int s = 0; s < slots; s++)
        tree->root->neighbours[s] = topology == SOM_RING ? 0 : -1;

    // Ascending order matters: a father's own neighbours must be final before its sons derive
    // theirs from them. In a ring with dim 1 and three layers, neuron 1 has neighbour 2 on both
    // sides, so its first son 3 gets 4 (sibling) and 6 (second son of 2), closing the ring
    // 3-4-5-6. Last-layer neurons have no sons and fall through.
    for (int32_t f = 0; f < tree->total; f++) {
        const som_neuron &father = tree->neurons[f];
        for (int32_t s = 0; s < father.son_count; s++) {
            int32_t *slot = tree->neurons[father.sons[s]].neighbours;
            for (int i = 0; i < dim; i++) {
                // Flipping bit i gives the son on the other side of dimension i: for s = 1 and i =
                // 1 it is 3.
                const int32_t t = s ^ (int32_t(1) << i);
                if (((s >> i) & 1) == 0) {
                    slot[2 * i] = father.sons[t];
                    slot[2 * i + 1] = son_of(tree, father.neighbours[2 * i + 1], t);
                } else {
                    slot[2 * i + 1] = father.sons[t];
                    slot[2 * i] = son_of(tree, father.neighbours[2 * i], t);
                }
            }
        }
    }
    return 0;
}

// The candidates of the next layer when a neuron is the best match: its own
// sons, then (unless TS-VQ) the sons of every neighbour in slot order.
// Duplicates stay: a ring root lists its own sons 2D + 1 times.
int build_search_sets(som_tree *tree, int topology)
{
    // The first pass only counts, so that the block is allocated once and the pointers taken in
    // the second pass stay valid. Both passes must skip and include the same neurons, or the
    // second would write past the end.
    size_t length = 0;
    for (const som_neuron &neuron : tree->neurons) {
        if (neuron.son_count == 0)
            continue;
        size_t sets = 1;
        if (topology != SOM_TSVQ)
            for (int s = 0; s < neuron.neighbour_count; s++)
                sets += neuron.neighbours[s] >= 0;
        // One son count serves for all sets because neighbours share the neuron's layer. In a ring
        // with dim 2 the root gets 5 sets of 4, 20 candidates.
        length += sets * static_cast<size_t>(neuron.son_count);
    }
    int code = allocation_step(ERR_SOM_SEARCH_SET, [&] { tree->search_slots.resize(length); });
    if (code != 0)
        return code;

    int32_t *next = tree->search_slots.data();
    for (som_neuron &neuron : tree->neurons) {
        if (neuron.son_count == 0)
            continue;
        neuron.search_set = next;
        for (int32_t k = 0; k < neuron.son_count; k++)
            *next++ = neuron.sons[k];
        if (topology != SOM_TSVQ)
            for (int s = 0; s < neuron.neighbour_count; s++) {
                const int32_t neighbour = neuron.neighbours[s];
                if (neighbour < 0)
                    continue;
                const som_neuron &other = tree->neurons[neighbour];
                for (int32_t k = 0; k < other.son_count; k++)
                    *next++ = other.sons[k];
            }
        neuron.search_count = static_cast<int32_t>(next - neuron.search_set);
    }
    return 0;
}

// Points the neurons of one layer at their slices of the layer's blocks.
void point_layer_vectors(som_tree *tree, int layer)
{
    som_layer_vectors &block = tree->layer_vectors[layer];
    const size_t width = static_cast<size_t>(tree->vector_width);
    const int32_t first = tree->layer_first[layer];
    for (int32_t k = 0; k < tree->layer_size[layer]; k++) {
        som_neuron &neuron = tree->neurons[first + k];
        const size_t at = static_cast<size_t>(k) * width;
        // A block may be absent while others exist, as after load_tree_weights or free_mean_sums;
        // its pointers are then null. Row k starts at k * width, so with width 3 the third neuron
        // of a layer starts at value 6.
        neuron.spread_sum = block.spread_sum.empty() ? nullptr : &block.spread_sum[at];
        neuron.spread = block.spread.empty() ? nullptr : &block.spread[at];
        neuron.weights = block.weights.empty() ? nullptr : &block.weights[at];
        neuron.mean_sum = block.mean_sum.empty() ? nullptr : &block.mean_sum[at];
        neuron.count_sum = block.count_sum.empty() ? nullptr : &block.count_sum[at];
    }
}

// Clears the pointers together with the blocks so that none is left dangling. Width 0 matches no
// width that callers accept, so the next allocation starts afresh.
void drop_neuron_vectors(som_tree *tree)
{
    free_block(tree->layer_vectors);
    tree->vector_width = 0;
    for (som_neuron &neuron : tree->neurons) {
        neuron.spread_sum = nullptr;
        neuron.spread = nullptr;
        neuron.weights = nullptr;
        neuron.mean_sum = nullptr;
        neuron.count_sum = nullptr;
    }
}

// Makes the per-layer blocks of `width` values exist (dropping blocks of
// another width). Throws std::bad_alloc.
void ensure_layer_blocks(som_tree *tree, int width)
{
    // Rows are laid out by width, so blocks of another width cannot be reused. With the same width
    // the resize below leaves existing blocks and their values alone.
    if (tree->vector_width != width)
        drop_neuron_vectors(tree);
    tree->vector_width = width;
    tree->layer_vectors.resize(tree->layer_first.size());
}

template <typename T>
void zero_range(std::vector<T> &block, size_t from, size_t count)
{
    for (size_t i = from; i < from + count; i++)
        block[i] = T(0);
}

}  // namespace

int init_som_tree(som_tree *tree)
{
    *tree = som_tree{};
    return 0;
}

int init_som_neuron(som_neuron *neuron)
{
    *neuron = som_neuron{};
    return 0;
}

// Estimated bytes of a tree with vectors of the given width, or -1 when the map has no valid total
// or the width is negative. Works in double so that large maps do not overflow. Absent neighbours
// are counted as if present, so outside a ring the search sets come out too high rather than too
// low.
double som_tree_bytes(int layers, int dim, int topology, int width)
{
    const int32_t total = som_neuron_total(dim, layers);
    if (total < 0 || width < 0)
        return -1;
    const double neurons = total;
    const double fathers = neurons - som_layer_size(dim, layers - 1);
    const double sons = fathers * static_cast<double>(int64_t(1) << dim);
    // Search sets: a father's sons and those of each of its 2D neighbours.
    const double searched = topology == SOM_TSVQ ? sons : sons * (1 + 2 * dim);
    // The last term covers the five vectors of a neuron, three of double and two of float: 32
    // bytes per field with the usual sizes.
    const double per_neuron = sizeof(som_neuron) + sizeof(int32_t) * 2.0 * dim  // neighbour slots
                              + 2 * sizeof(int32_t)                              // the map's index and layer
                              + width * (3.0 * sizeof(double) + 2.0 * sizeof(float));
    return neurons * per_neuron + (sons + searched) * sizeof(int32_t);
}

// Discards whatever the tree held. A failing step ends the build and its code is returned; what
// the earlier steps made stays in the tree until it is freed or built again.
int build_som_tree(som_tree *tree, int layers, int dim, int topology)
{
    init_som_tree(tree);
    const int32_t total = som_neuron_total(dim, layers);
    if (total < 0)
        return ERR_SOM_NEURON_LIST;
    // Asked before the first allocation, with width 0 because the vectors are allocated
    // separately.
    if (!request_fits(som_tree_bytes(layers, dim, topology, 0), 1))
        return ERR_NO_MEMORY;
    int code = make_neurons(tree, layers, dim, total);
    if (code == 0)
        code = link_sons(tree, layers, dim);
    if (code == 0)
        code = link_neighbours(tree, dim, topology);
    if (code == 0)
        code = build_search_sets(tree, topology);
    return code;
}

// Gives zeroed vectors to a neuron and all its descendants. Neurons outside that subtree keep
// their values where the layer's blocks already exist with this width.
int alloc_tree_vectors(som_tree *tree, int32_t neuron, int width)
{
    if (width < 1 || neuron < 0 || neuron >= tree->total)
        return ERR_SOM_WEIGHTS;
    const int top = tree->neurons[neuron].layer;
    const int layers = static_cast<int>(tree->layer_first.size());
    return allocation_step(ERR_SOM_WEIGHTS, [&] {
        ensure_layer_blocks(tree, width);
        // The neurons below `neuron` on layer L + depth form one range of
        // offsets: [o * S^depth, (o + 1) * S^depth).
        size_t from = static_cast<size_t>(layer_offset(tree, tree->neurons[neuron]));
        size_t count = 1;
        // Layer 0 holds only the root, so the size of layer 1 is the number of sons per father. A
        // single layer never uses the factor.
        const size_t son_count = layers > 1 ? static_cast<size_t>(tree->layer_size[1]) : 1;
        for (int layer = top; layer < layers; layer++) {
            som_layer_vectors &block = tree->layer_vectors[layer];
            const size_t values = static_cast<size_t>(tree->layer_size[layer]) * width;
            // The size of the weights decides whether the layer has blocks at all. If so, the
            // other four may still be missing and are made at full layer size, since every neuron
            // of the layer is pointed into them.
            if (block.weights.size() != values) {
                block.spread_sum.assign(values, 0.0);
                block.spread.assign(values, 0.0f);
                block.weights.assign(values, 0.0f);
                block.mean_sum.assign(values, 0.0);
                block.count_sum.assign(values, 0.0);
            } else {
                if (block.spread_sum.empty())
                    block.spread_sum.assign(values, 0.0);
                if (block.spread.empty())
                    block.spread.assign(values, 0.0f);
                if (block.mean_sum.empty())
                    block.mean_sum.assign(values, 0.0);
                if (block.count_sum.empty())
                    block.count_sum.assign(values, 0.0);
                zero_range(block.spread_sum, from * width, count * width);
                zero_range(block.spread, from * width, count * width);
                zero_range(block.weights, from * width, count * width);
                zero_range(block.mean_sum, from * width, count * width);
                zero_range(block.count_sum, from * width, count * width);
            }
            // Repoints the whole layer, not just the subtree, because assign may have moved the
            // storage.
            point_layer_vectors(tree, layer);
            // With four sons, offset 2 on layer 1 becomes offsets 8 to 11 on layer 2.
            from *= son_count;
            count *= son_count;
        }
    });
}

// Takes one float field per dimension, with neuron n's value at index n. All fields are checked
// before the tree is touched, so a mismatch leaves it unchanged; values beyond the tree's total
// are ignored.
int load_tree_weights(name_entry *const *fields, int data_dim, som_tree *tree)
{
    if (data_dim < 1)
        return ERR_LENGTH_MISMATCH;
    for (int j = 0; j < data_dim; j++)
        if (fields[j] == nullptr || fields[j]->type != TYPE_FLOAT || fields[j]->count < tree->total)
            return ERR_LENGTH_MISMATCH;
    const int layers = static_cast<int>(tree->layer_first.size());
    int code = allocation_step(ERR_NO_MEMORY, [&] {
        ensure_layer_blocks(tree, data_dim);
        for (int layer = 0; layer < layers; layer++) {
            std::vector<float> &weights = tree->layer_vectors[layer].weights;
            weights.assign(static_cast<size_t>(tree->layer_size[layer]) * data_dim, 0.0f);
            point_layer_vectors(tree, layer);
        }
    });
    if (code != 0)
        return code;
    for (som_neuron &neuron : tree->neurons)
        for (int j = 0; j < data_dim; j++)
            neuron.weights[j] = static_cast<const float *>(fields[j]->data)[neuron.number];
    return 0;
}

void copy_neuron_positions(const som_tree *tree, int32_t *numbers, int32_t *layers)
{
    for (int32_t n = 0; n < tree->total; n++) {
        numbers[n] = tree->neurons[n].number;
        layers[n] = tree->neurons[n].layer;
    }
}

// Writes total values in any case: a neuron without weights, or a k outside the vector width,
// gives 0.
void copy_weight_column(const som_tree *tree, float *values, int k)
{
    for (int32_t n = 0; n < tree->total; n++) {
        const float *weights = tree->neurons[n].weights;
        values[n] = weights != nullptr && k >= 0 && k < tree->vector_width ? weights[k] : 0.0f;
    }
}

// Keeps numbers, layers, root and layer tables, so copy_neuron_positions still works afterwards.
// Counts are zeroed with their pointers so that loops over sons, neighbours or candidates run zero
// times.
void release_tree_work(som_tree *tree)
{
    free_block(tree->saved_weights);
    free_block(tree->record);
    free_block(tree->lookup);
    drop_neuron_vectors(tree);
    free_block(tree->son_slots);
    free_block(tree->neighbour_slots);
    free_block(tree->search_slots);
    for (som_neuron &neuron : tree->neurons) {
        neuron.son_count = 0;
        neuron.sons = nullptr;
        neuron.neighbour_count = 0;
        neuron.neighbours = nullptr;
        neuron.search_count = 0;
        neuron.search_set = nullptr;
        neuron.hits = 0;
        neuron.prev_hits = 0;
        neuron.score = 0;
        neuron.mark = 0;
    }
}

// Leaves the other vectors in place; alloc_tree_vectors makes the block again when it is needed.
void free_mean_sums(som_tree *tree)
{
    for (som_layer_vectors &block : tree->layer_vectors)
        free_block(block.mean_sum);
    for (som_neuron &neuron : tree->neurons)
        neuron.mean_sum = nullptr;
}

// The tree object itself stays with the caller and can be built again.
void free_som_tree(som_tree *tree)
{
    release_tree_work(tree);
    init_som_tree(tree);
}

}  // namespace ril
