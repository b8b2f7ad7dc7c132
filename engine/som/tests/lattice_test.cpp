/*
 * Checks the arithmetic that numbers the neurons of a layered map, where layer k of dimension D is
 * a grid with 2^k positions on each axis. Numbers run on from layer to layer, so a layer's first
 * number is the total of the layers before it, and the offset within a layer interleaves the bits
 * of the coordinates. The tests take sizes first, then the two conversions and their round trip,
 * then neighbours, sons and fathers. Numbers must fit int32_t; refusals show as -1, -2 or an empty
 * vector.
 */
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "som/map/lattice.h"

namespace ril {
namespace {

using ints = std::vector<int32_t>;

TEST(Lattice, LayerSizesAndFirstNumbers)
{
    EXPECT_EQ(1, som_layer_size(2, 0));
    EXPECT_EQ(16, som_layer_size(2, 2));
    EXPECT_EQ(0, som_layer_first(2, 0));
    EXPECT_EQ(1, som_layer_first(2, 1));
    EXPECT_EQ(5, som_layer_first(2, 2));
    EXPECT_EQ(21, som_neuron_total(2, 3));
    EXPECT_EQ(21845, som_neuron_total(2, 8));
    // Layer 16 of D = 2 begins at (4^16 - 1) / 3 = 1431655765, which still fits, although the
    // layer's own size of 2^32 does not.
    EXPECT_EQ(1431655765, som_layer_first(2, 16));
    EXPECT_EQ(INT32_MAX, som_neuron_total(1, 31));
    EXPECT_EQ((int32_t(1) << 30) + 1, som_neuron_total(30, 2));

    // Out of range: no overflow, no wrap.
    EXPECT_EQ(-1, som_layer_size(2, 16));      // 2^32
    EXPECT_EQ(-1, som_layer_size(1, 31));      // 2^31
    EXPECT_EQ(-1, som_layer_first(2, 17));
    EXPECT_EQ(-1, som_layer_first(1, 1000000));
    EXPECT_EQ(-1, som_layer_size(0, 1));
    EXPECT_EQ(-1, som_layer_size(31, 1));
    EXPECT_EQ(-1, som_layer_size(2, -1));
    EXPECT_EQ(-1, som_neuron_total(2, 0));
    EXPECT_EQ(-1, som_neuron_total(2, 17));    // D * (layers - 1) = 32
    EXPECT_EQ(-1, som_neuron_total(31, 2));
}

TEST(Lattice, NumbersAndCoordinatesOfASmallMap)
{
    EXPECT_EQ((ints{0, 0, 0}), lattice_index_to_coords(2, 0));
    EXPECT_EQ((ints{1, 1, 1}), lattice_index_to_coords(2, 4));
    EXPECT_EQ((ints{2, 1, 0}), lattice_index_to_coords(2, 6));
    EXPECT_EQ((ints{2, 0, 1}), lattice_index_to_coords(2, 7));
    EXPECT_EQ((ints{2, 3, 3}), lattice_index_to_coords(2, 20));
    EXPECT_EQ((ints{3, 0, 0}), lattice_index_to_coords(2, 21));

    const int32_t one_one[] = {1, 1};
    // The layer comes before D here, the reverse of the size functions; (1, 1) has offset 3, so
    // the number is 5 + 3 = 8.
    EXPECT_EQ(8, lattice_coords_to_index(2, 2, one_one));
    const int32_t origin[] = {0, 0, 0};
    EXPECT_EQ(0, lattice_coords_to_index(0, 3, origin));
    // Bit j of coordinate i goes to bit D*j + i: with D = 3, (2, 1, 3) sets
    // bits 3 (x), 1 (y), 2 and 5 (z) of the offset on layer 2.
    const int32_t c3[] = {2, 1, 3};
    const int32_t n3 = lattice_coords_to_index(2, 3, c3);
    EXPECT_EQ(9 + 0b101110, n3);
    EXPECT_EQ((ints{2, 2, 1, 3}), lattice_index_to_coords(3, n3));
}

TEST(Lattice, CoordinatesRoundTripOverWholeMaps)
{
    for (int dim = 1; dim <= 4; dim++) {
        const int32_t total = som_neuron_total(dim, 4);
        for (int32_t n = 0; n < total; n++) {
            const ints c = lattice_index_to_coords(dim, n);
            // Element 0 is the layer and the coordinates start at element 1, so the size is
            // asserted first to keep &c[1] inside the vector.
            ASSERT_EQ(static_cast<size_t>(dim) + 1, c.size());
            EXPECT_EQ(n, lattice_coords_to_index(c[0], dim, &c[1])) << "D " << dim << " n " << n;
        }
    }
    // The largest number still decodes (and terminates).
    const ints top = lattice_index_to_coords(1, INT32_MAX);
    ASSERT_EQ(2u, top.size());
    // Layer 31 of D = 1 starts at 2^31 - 1, so this number has offset 0 there.
    EXPECT_EQ(31, top[0]);
    EXPECT_EQ(0, top[1]);
}

TEST(Lattice, BadArgumentsAnswerNone)
{
    EXPECT_TRUE(lattice_index_to_coords(2, -1).empty());
    EXPECT_TRUE(lattice_index_to_coords(2, INT32_MIN).empty());
    EXPECT_TRUE(lattice_index_to_coords(0, 3).empty());
    EXPECT_TRUE(lattice_index_to_coords(31, 3).empty());

    const int32_t ok[] = {0, 0};
    const int32_t outside[] = {4, 0};
    const int32_t negative[] = {0, -1};
    EXPECT_EQ(-1, lattice_coords_to_index(-1, 2, ok));
    EXPECT_EQ(-1, lattice_coords_to_index(2, 0, ok));
    EXPECT_EQ(-1, lattice_coords_to_index(2, 31, ok));
    EXPECT_EQ(-1, lattice_coords_to_index(2, 2, outside));
    EXPECT_EQ(-1, lattice_coords_to_index(2, 2, negative));
    EXPECT_EQ(-1, lattice_coords_to_index(16, 2, ok));  // layer starts past 2^31 - 1
    const int32_t last15[] = {(1 << 15) - 1, (1 << 15) - 1};
    // The last neuron of layer 15 is 357913941 + 2^30 - 1, one below the first number of layer 16.
    EXPECT_EQ(1431655764, lattice_coords_to_index(15, 2, last15));
}

TEST(Lattice, NeighboursInOrderWithoutWrap)
{
    ints out;
    EXPECT_EQ(0, lattice_neighbours(8, 2, 2, nullptr, out));
    // Neuron 8 is (1, 1): the -1 steps on axes 0 and 1 come first (7, 6), then the +1 steps (11,
    // 14); steps off the grid are left out.
    EXPECT_EQ((ints{7, 6, 11, 14}), out);
    EXPECT_EQ(0, lattice_neighbours(5, 2, 2, nullptr, out));
    EXPECT_EQ((ints{6, 7}), out);
    EXPECT_EQ(0, lattice_neighbours(20, 2, 2, nullptr, out));  // corner (3, 3)
    EXPECT_EQ((ints{19, 18}), out);
    EXPECT_EQ(0, lattice_neighbours(0, 0, 2, nullptr, out));
    EXPECT_TRUE(out.empty());

    const int32_t right[] = {1, 0};
    // Entry i of the offsets moves along axis i alone, so two entries give at most two numbers,
    // here those of (2, 1) and (1, 1).
    EXPECT_EQ(0, lattice_neighbours(8, 2, 2, right, out));
    EXPECT_EQ((ints{11, 8}), out);  // offset 0 keeps the neuron itself
    const int32_t far[] = {-2, 5};
    EXPECT_EQ(0, lattice_neighbours(8, 2, 2, far, out));
    EXPECT_TRUE(out.empty());
}

TEST(Lattice, SonsAndFathers)
{
    ints out;
    EXPECT_EQ(0, lattice_sons(2, 1, 2, out));
    EXPECT_EQ((ints{9, 10, 11, 12}), out);
    EXPECT_EQ(0, lattice_sons(0, 0, 3, out));
    EXPECT_EQ((ints{1, 2, 3, 4, 5, 6, 7, 8}), out);

    int32_t father = 99;
    EXPECT_EQ(0, lattice_father(9, 2, 2, &father));
    EXPECT_EQ(2, father);
    EXPECT_EQ(0, lattice_father(20, 2, 2, &father));
    EXPECT_EQ(4, father);
    // The root is a legal neuron without a father: -1 answers that, while -2 marks bad arguments.
    EXPECT_EQ(-1, lattice_father(0, 0, 2, &father));
    EXPECT_EQ(-1, father);

    // Every son's father is the neuron itself.
    for (int32_t n = 0; n < 21; n++) {
        const int layer = lattice_index_to_coords(2, n)[0];
        ASSERT_EQ(0, lattice_sons(n, layer, 2, out));
        for (int32_t son : out) {
            ASSERT_EQ(0, lattice_father(son, layer + 1, 2, &father));
            EXPECT_EQ(n, father);
        }
    }
}

TEST(Lattice, NeighboursSonsAndFatherRefuseBadArguments)
{
    ints out{1, 2};
    int32_t father = 7;
    struct bad {
        int32_t number;
        int layer;
        int dim;
    };
    const bad cases[] = {
        {-1, 0, 2},   // negative number
        {5, -1, 2},   // negative layer
        {5, 2, 0},    // D too small
        {5, 2, 31},   // D too large
        {4, 2, 2},    // number on layer 1, not 2
        {21, 2, 2},   // past layer 2
        {1, 0, 2},    // not the root
    };
    for (const bad &c : cases) {
        EXPECT_EQ(-2, lattice_neighbours(c.number, c.layer, c.dim, nullptr, out)) << c.number;
        EXPECT_TRUE(out.empty());
        EXPECT_EQ(-2, lattice_sons(c.number, c.layer, c.dim, out)) << c.number;
        EXPECT_EQ(-2, lattice_father(c.number, c.layer, c.dim, &father)) << c.number;
        EXPECT_EQ(-1, father);
    }
    // Layer 16 of D = 2 starts below 2^31 - 1 but ends past it: numbers that
    // fit are neurons, results that do not are refused.
    EXPECT_EQ(0, lattice_father(INT32_MAX, 16, 2, &father));
    // INT32_MAX is (0, 32767) on layer 16; its +1 step on axis 0 would be number 2^31, so the
    // whole call is refused though the -1 step on axis 1 would fit.
    EXPECT_EQ(-2, lattice_neighbours(INT32_MAX, 16, 2, nullptr, out));
    // The sons of n are 4n + 1 to 4n + 4: those of the last neuron of layer 15 would pass 2^31 -
    // 1, those of the first land on the start of layer 16.
    EXPECT_EQ(-2, lattice_sons(1431655764, 15, 2, out));
    EXPECT_EQ(0, lattice_sons(357913941, 15, 2, out));
    EXPECT_EQ((ints{1431655765, 1431655766, 1431655767, 1431655768}), out);
}

}  // namespace
}  // namespace ril
