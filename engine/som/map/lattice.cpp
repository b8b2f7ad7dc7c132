// Lattice numbering: layers, Morton offsets, neighbours, sons and fathers.
// Sizes are computed in 64 bits so that no argument can overflow them.
#include "som/map/lattice.h"

#include <climits>
#include <cstddef>
#include <new>

#include "kernel/interpreter/messages.h"
#include "ril.h"

namespace ril {

namespace {

// The lattice functions answer the memory code for bad arguments as well:
// callers treat both as "no such neuron".
constexpr int ERR_LATTICE_ARGUMENT = ERR_NO_MEMORY;

// Where a neuron number lies: its layer's first number and size, its offset.
struct lattice_place {
    // At most 2^31 - 1 once lattice_locate has filled it, since it never exceeds the neuron
    // number.
    int64_t first;
    int64_t size;
    // Zero-based position inside the layer, from 0 to size - 1; this is the neuron's Morton code.
    int64_t offset;
};

void report_lattice_memory() { msg_print("Error: Lattice index malloc"); }

// Tested before any size is computed: a dimension of 0 would give every layer one neuron, so the
// layer search in lattice_index_to_coords would run once per number.
bool valid_dim(int dim) { return dim >= 1 && dim <= lattice_max_dim; }

// Size of a layer in 64 bits, saturating far beyond any 32-bit number.
int64_t wide_layer_size(int dim, int layer)
{
    // Widened before multiplying, as a large layer would overflow the product in 32 bits.
    const int64_t bits = static_cast<int64_t>(dim) * layer;
    return bits > 62 ? INT64_MAX : int64_t(1) << bits;
}

// First number of a layer in 64 bits; -1 when it passes 2^31 - 1.
int64_t wide_layer_first(int dim, int layer)
{
    // For dimension 2 the layers start at 0, 1, 5, 21. Sizes at least double per layer, so even a
    // huge layer argument leaves the loop within 32 rounds, before a saturated size could overflow
    // the sum.
    int64_t first = 0;
    for (int i = 0; i < layer; i++) {
        first += wide_layer_size(dim, i);
        if (first > INT32_MAX)
            return -1;
    }
    return first;
}

// The Morton offset of D coordinates on a layer of side 2^layer.
uint64_t morton_encode(int dim, int layer, const int64_t *coords)
{
    // Dimension 2, layer 2, coordinates (2, 1): bit 1 of coordinate 0 goes to bit 2 and bit 0 of
    // coordinate 1 to bit 1, giving offset 6. Coordinates must already lie inside the layer, as
    // bits from `layer` upwards are dropped.
    uint64_t offset = 0;
    for (int i = 0; i < dim; i++)
        for (int j = 0; j < layer; j++)
            if ((coords[i] >> j) & 1)
                offset |= uint64_t(1) << (dim * j + i);
    return offset;
}

void morton_decode(int dim, uint64_t offset, int64_t *coords)
{
    for (int i = 0; i < dim; i++)
        coords[i] = 0;
    // Each round peels off one bit of every coordinate, lowest first. It needs no layer: once the
    // offset is 0 the remaining bits are the zeros set above. Offset 6 in dimension 2 gives (2, 1)
    // again.
    for (int j = 0; offset != 0; j++) {
        for (int i = 0; i < dim; i++)
            coords[i] |= static_cast<int64_t>(offset >> i & 1) << j;
        offset >>= dim;
    }
}

bool lattice_locate(int32_t number, int layer, int dim, lattice_place *place)
{
    if (!valid_dim(dim) || layer < 0 || number < 0)
        return false;
    const int64_t first = wide_layer_first(dim, layer);
    // The -1 of a layer starting past 32 bits must be caught here, or the subtraction below would
    // yield a plausible offset.
    if (first < 0 || number < first)
        return false;
    const int64_t size = wide_layer_size(dim, layer);
    const int64_t offset = number - first;
    if (offset >= size)
        return false;
    place->first = first;
    place->size = size;
    place->offset = offset;
    return true;
}

}  // namespace

int32_t som_layer_size(int dim, int layer)
{
    if (!valid_dim(dim) || layer < 0)
        return -1;
    const int64_t size = wide_layer_size(dim, layer);
    return size > INT32_MAX ? -1 : static_cast<int32_t>(size);
}

int32_t som_layer_first(int dim, int layer)
{
    if (!valid_dim(dim) || layer < 0)
        return -1;
    return static_cast<int32_t>(wide_layer_first(dim, layer));
}

int32_t som_neuron_total(int dim, int layers)
{
    // The deepest layer is layers - 1; with 31 bits or more it alone would hold at least 2^31
    // neurons.
    if (!valid_dim(dim) || layers < 1 || static_cast<int64_t>(dim) * (layers - 1) >= 31)
        return -1;
    // The first number of the layer after the last equals the count of all before it: dimension 2
    // with 3 layers gives 1 + 4 + 16 = 21.
    const int64_t total = wide_layer_first(dim, layers);
    return total < 0 ? -1 : static_cast<int32_t>(total);
}

int32_t lattice_coords_to_index(int layer, int dim, const int32_t *coords)
{
    if (!valid_dim(dim) || layer < 0 || coords == nullptr)
        return -1;
    const int64_t first = wide_layer_first(dim, layer);
    if (first < 0 || static_cast<int64_t>(dim) * layer > 31)
        return -1;
    // The check above holds layer to 31 or less, so the shift is in range.
    const int64_t side = int64_t(1) << layer;
    int64_t wide[lattice_max_dim];
    for (int i = 0; i < dim; i++) {
        if (coords[i] < 0 || coords[i] >= side)
            return -1;
        wide[i] = coords[i];
    }
    const int64_t number = first + static_cast<int64_t>(morton_encode(dim, layer, wide));
    return number > INT32_MAX ? -1 : static_cast<int32_t>(number);
}

std::vector<int32_t> lattice_index_to_coords(int dim, int32_t number)
{
    std::vector<int32_t> result;
    if (!valid_dim(dim) || number < 0)
        return result;
    int layer = 0;
    // Takes whole layers off the number until the rest fits in one. Number 11 in dimension 2: 11 -
    // 1 - 4 = 6, below 16, so layer 2 and offset 6, and the result is {2, 2, 1}.
    int64_t rest = number;
    while (rest >= wide_layer_size(dim, layer)) {
        rest -= wide_layer_size(dim, layer);
        layer++;
    }
    int64_t coords[lattice_max_dim];
    morton_decode(dim, static_cast<uint64_t>(rest), coords);
    try {
        result.resize(static_cast<std::size_t>(dim) + 1);
    } catch (const std::bad_alloc &) {
        // The failed resize leaves the vector empty, which callers read as "none".
        report_lattice_memory();
        return result;
    }
    result[0] = layer;
    for (int i = 0; i < dim; i++)
        result[i + 1] = static_cast<int32_t>(coords[i]);
    return result;
}

int lattice_neighbours(int32_t number, int layer, int dim, const int32_t *offsets,
                       std::vector<int32_t> &out)
{
    out.clear();
    lattice_place place;
    if (!lattice_locate(number, layer, dim, &place))
        return ERR_LATTICE_ARGUMENT;
    const int64_t side = int64_t(1) << layer;
    int64_t coords[lattice_max_dim];
    morton_decode(dim, static_cast<uint64_t>(place.offset), coords);

    // One candidate: coordinate i moved by `step`, kept when inside the
    // lattice; false when its number does not fit in 32 bits.
    auto add_candidate = [&](int i, int64_t step) {
        // Added in 64 bits, so an extreme caller offset cannot wrap back into the lattice. A zero
        // offset yields the neuron itself.
        const int64_t moved = coords[i] + step;
        if (moved < 0 || moved >= side)
            return true;
        const int64_t saved = coords[i];
        coords[i] = moved;
        const int64_t candidate = place.first + static_cast<int64_t>(morton_encode(dim, layer, coords));
        // Restored before either return, because the next candidate starts from the same
        // coordinates.
        coords[i] = saved;
        if (candidate > INT32_MAX)
            return false;
        out.push_back(static_cast<int32_t>(candidate));
        return true;
    };
    bool fits = true;
    try {
        if (offsets != nullptr) {
            for (int i = 0; i < dim && fits; i++)
                fits = add_candidate(i, offsets[i]);
        } else {
            // Neuron 11 on layer 2 of dimension 2, at (2, 1), gives 8 and 9 here, then 12 and 17
            // from the +1 pass.
            for (int i = 0; i < dim && fits; i++)
                fits = add_candidate(i, -1);
            for (int i = 0; i < dim && fits; i++)
                fits = add_candidate(i, +1);
        }
    } catch (const std::bad_alloc &) {
        fits = false;
    }
    if (!fits) {
        // Drops the candidates found so far, so a failure never hands out a partial list.
        out.clear();
        return ERR_LATTICE_ARGUMENT;
    }
    return 0;
}

int lattice_sons(int32_t number, int layer, int dim, std::vector<int32_t> &out)
{
    out.clear();
    lattice_place place;
    if (!lattice_locate(number, layer, dim, &place))
        return ERR_LATTICE_ARGUMENT;
    // A located neuron has a layer of at most 31, so layer + 1 cannot overflow.
    const int64_t next_first = wide_layer_first(dim, layer + 1);
    const int64_t son_count = int64_t(1) << dim;
    if (next_first < 0)
        return ERR_LATTICE_ARGUMENT;
    // Sons are consecutive because the father's offset supplies their high bits: neuron 11 (offset
    // 6, dimension 2) has sons from 21 + 4 * 6 = 45 to 48.
    const int64_t first_son = next_first + son_count * place.offset;
    if (first_son + son_count - 1 > INT32_MAX)
        return ERR_LATTICE_ARGUMENT;
    try {
        // Up to 2^30 numbers for dimension 30, so running out of memory is a real outcome here.
        out.reserve(static_cast<std::size_t>(son_count));
        for (int64_t k = 0; k < son_count; k++)
            out.push_back(static_cast<int32_t>(first_son + k));
    } catch (const std::bad_alloc &) {
        out.clear();
        return ERR_LATTICE_ARGUMENT;
    }
    return 0;
}

int lattice_father(int32_t number, int layer, int dim, int32_t *father)
{
    *father = -1;
    lattice_place place;
    if (!lattice_locate(number, layer, dim, &place))
        return ERR_LATTICE_ARGUMENT;
    // Tested after the lookup, so only the real root gets -1; a wrong number on layer 0 gets the
    // argument code.
    if (layer == 0)
        return -1;
    // Shifting by the dimension drops the son's own bits: neuron 45 has offset 24 on layer 3, 24
    // >> 2 = 6, and 5 + 6 = 11.
    const int64_t above = wide_layer_first(dim, layer - 1);
    *father = static_cast<int32_t>(above + (place.offset >> dim));
    return 0;
}

}  // namespace ril
