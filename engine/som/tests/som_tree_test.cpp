/*
 * Builds neuron trees of small, known shapes and compares them with expected values written out by
 * hand or computed from lattice coordinates. Neurons are numbered layer by layer from the root,
 * and each one above the last layer has 2 to the power of dim sons, so three layers in 2D hold 1 +
 * 4 + 16 = 21. The first tests cover this numbering, the neighbour slots and the search sets that
 * are put together from both. The later ones follow the vectors attached to a built tree:
 * allocation, loading, copying out and release. No name space is needed, as the trees and fields
 * are local to each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "som/map/lattice.h"
#include "som/map/som_record.h"
#include "som/training/som_training.h"

namespace ril {
namespace {

using ints = std::vector<int32_t>;

// These helpers copy a pointer and its count into a vector, so that gtest can compare whole lists
// and print them. A count of 0 gives an empty list.
ints slots_of(const som_neuron &n) { return ints(n.neighbours, n.neighbours + n.neighbour_count); }
ints sons_of(const som_neuron &n) { return ints(n.sons, n.sons + n.son_count); }
ints search_of(const som_neuron &n) { return ints(n.search_set, n.search_set + n.search_count); }

// The number of the neuron at the coordinates of `n` with coordinate i moved
// by `step`, wrapping or not; -1 when outside a lattice.
int32_t shifted(int dim, int32_t n, int i, int step, bool wrap)
{
    // c[0] holds the layer and c[1] onwards the coordinates. A layer has 2 to the power of its
    // number positions along each dimension, so layer 2 has a side of 4.
    ints c = lattice_index_to_coords(dim, n);
    const int32_t side = int32_t(1) << c[0];
    int32_t moved = c[1 + i] + step;
    // The side is added first because % keeps the sign in C++: from coordinate 0 a step of -1
    // gives (-1 + 4) % 4 = 3 on a side of 4.
    if (wrap)
        moved = (moved + side) % side;
    else if (moved < 0 || moved >= side)
        return -1;
    c[1 + i] = moved;
    return lattice_coords_to_index(c[0], dim, &c[1]);
}

TEST(SomTree, NumberingAndLayersOfALattice)
{
    som_tree tree;
    ASSERT_EQ(0, build_som_tree(&tree, 3, 2, SOM_LATTICE));
    EXPECT_EQ(21, tree.total);
    EXPECT_EQ(21, tree.appended);
    EXPECT_EQ((ints{0, 1, 5}), tree.layer_first);
    EXPECT_EQ((ints{1, 4, 16}), tree.layer_size);
    // The root is a pointer into the neuron array, not a separate object.
    EXPECT_EQ(&tree.neurons[0], tree.root);
    for (int32_t n = 0; n < 21; n++) {
        EXPECT_EQ(n, tree.neurons[n].number);
        EXPECT_EQ(n == 0 ? 0 : n < 5 ? 1 : 2, tree.neurons[n].layer);
    }
    EXPECT_EQ((ints{1, 2, 3, 4}), sons_of(tree.neurons[0]));
    // Sons follow the order of their parents: neuron 2 is the second of layer 1, so it owns the
    // second block of four in layer 2, which starts at 5 + 4 = 9.
    EXPECT_EQ((ints{9, 10, 11, 12}), sons_of(tree.neurons[2]));

    // Leaves: no sons, no search set, but 2D neighbour slots.
    for (int32_t n = 5; n < 21; n++) {
        EXPECT_EQ(0, tree.neurons[n].son_count);
        EXPECT_EQ(0, tree.neurons[n].search_count);
        EXPECT_EQ(4, tree.neurons[n].neighbour_count);
    }
}

TEST(SomTree, NeighbourSlotsFollowTheLatticeOrTheRing)
{
    for (int topology : {SOM_LATTICE, SOM_RING, SOM_TSVQ})
        for (int dim : {1, 2, 3}) {
            som_tree tree;
            ASSERT_EQ(0, build_som_tree(&tree, 4, dim, topology));
            // Only the ring wraps. The TS-VQ topology must get the same neighbour slots as the
            // lattice.
            const bool ring = topology == SOM_RING;
            for (int32_t n = 1; n < tree.total; n++)
                for (int i = 0; i < dim; i++) {
                    const som_neuron &neuron = tree.neurons[n];
                    // Slot 2i holds the neighbour one step up in dimension i, and slot 2i + 1 the
                    // one a step down.
                    EXPECT_EQ(shifted(dim, n, i, +1, ring), neuron.neighbours[2 * i])
                        << "topology " << topology << " D " << dim << " n " << n << " dim " << i;
                    EXPECT_EQ(shifted(dim, n, i, -1, ring), neuron.neighbours[2 * i + 1])
                        << "topology " << topology << " D " << dim << " n " << n << " dim " << i;
                }
            // The root layer has a side of 1. Wrapping therefore leads back to neuron 0 in every
            // slot, while without wrapping every slot is -1. The parentheses matter: they make 2 *
            // dim equal items, where braces would make a list of two.
            EXPECT_EQ(ring ? ints(2 * dim, 0) : ints(2 * dim, -1), slots_of(*tree.root));
        }
}

TEST(SomTree, CornerSlotsOfLayerOne)
{
    som_tree lattice, ring;
    ASSERT_EQ(0, build_som_tree(&lattice, 3, 2, SOM_LATTICE));
    ASSERT_EQ(0, build_som_tree(&ring, 3, 2, SOM_RING));
    // Neuron 1 is the corner (0, 0): +1 neighbours only on a lattice; on a
    // ring both slots of a dimension hold the same sibling.
    EXPECT_EQ((ints{2, -1, 3, -1}), slots_of(lattice.neurons[1]));
    EXPECT_EQ((ints{2, 2, 3, 3}), slots_of(ring.neurons[1]));
    // Neuron 2 is at (1, 0). With a side of 2, both steps in the first dimension reach neuron 1
    // and both in the second reach neuron 4 at (1, 1).
    EXPECT_EQ((ints{1, 1, 4, 4}), slots_of(ring.neurons[2]));
}

TEST(SomTree, SearchSetsListSonsThenNeighboursSons)
{
    som_tree lattice, ring, tsvq;
    ASSERT_EQ(0, build_som_tree(&lattice, 3, 2, SOM_LATTICE));
    ASSERT_EQ(0, build_som_tree(&ring, 3, 2, SOM_RING));
    ASSERT_EQ(0, build_som_tree(&tsvq, 3, 2, SOM_TSVQ));

    EXPECT_EQ((ints{1, 2, 3, 4}), search_of(*lattice.root));
    // Neuron 1: own sons, then slot 0 (neuron 2) and slot 2 (neuron 3).
    EXPECT_EQ((ints{5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}), search_of(lattice.neurons[1]));

    // A ring root lists its own sons 2D + 1 times.
    ints five_times;
    // All four slots of the ring root name the root itself, and repeated neighbours are not
    // merged. That gives its own sons once plus four more times.
    for (int k = 0; k < 5; k++)
        five_times.insert(five_times.end(), {1, 2, 3, 4});
    EXPECT_EQ(five_times, search_of(*ring.root));
    // Neuron 2 of a ring: own sons, then slots 1, 1, 4, 4.
    EXPECT_EQ((ints{9, 10, 11, 12, 5, 6, 7, 8, 5, 6, 7, 8, 17, 18, 19, 20, 17, 18, 19, 20}),
              search_of(ring.neurons[2]));

    // TS-VQ searches only its own sons but keeps its neighbours.
    for (int32_t n = 0; n < 5; n++)
        EXPECT_EQ(sons_of(tsvq.neurons[n]), search_of(tsvq.neurons[n]));
    EXPECT_EQ((ints{2, -1, 3, -1}), slots_of(tsvq.neurons[1]));
}

TEST(SomTree, ShapesBeyondThe32BitNumberingAreRefused)
{
    struct shape {
        int layers, dim;
    };
    // Besides counts below 1, the list has shapes too large for int32_t. Seventeen layers in 2D
    // would need 5726623061 neurons, and 2 layers in 31 dimensions already put 2 to the 31st in
    // the last layer.
    for (const shape s : {shape{0, 2}, shape{-1, 2}, shape{3, 0}, shape{3, 31}, shape{17, 2}, shape{32, 1},
                          shape{2, 31}}) {
        som_tree tree;
        EXPECT_EQ(-905, build_som_tree(&tree, s.layers, s.dim, SOM_LATTICE)) << s.layers << " " << s.dim;
        // A refused build must leave the tree empty, with no partial arrays and no root.
        EXPECT_EQ(0, tree.total);
        EXPECT_TRUE(tree.neurons.empty());
        EXPECT_EQ(nullptr, tree.root);
    }
    som_training_state state;
    state.layers = 0;
    state.dim = 2;
    som_tree tree;
    // The builder that takes its shape from a training state must pass on the same error.
    EXPECT_EQ(-905, tssom_build_tree(&state, &tree));

    // One layer: the root alone, a leaf.
    ASSERT_EQ(0, build_som_tree(&tree, 1, 2, SOM_RING));
    EXPECT_EQ(1, tree.total);
    EXPECT_EQ(0, tree.root->son_count);
    EXPECT_EQ(0, tree.root->search_count);
    EXPECT_EQ((ints{0, 0, 0, 0}), slots_of(*tree.root));
}

TEST(SomTree, NeuronVectorsAreZeroAndContiguousPerLayer)
{
    som_training_state state;
    state.layers = 3;
    state.dim = 2;
    state.field_count = 3;
    som_tree tree;
    ASSERT_EQ(0, tssom_build_tree(&state, &tree));
    // The last argument is the neuron to start from; 0 is the root and so covers the whole tree.
    ASSERT_EQ(0, alloc_neuron_vectors(&state, &tree, 0));
    EXPECT_EQ(3, tree.vector_width);
    for (int32_t n = 0; n < tree.total; n++) {
        const som_neuron &neuron = tree.neurons[n];
        ASSERT_NE(nullptr, neuron.weights);
        for (int k = 0; k < 3; k++) {
            EXPECT_EQ(0.0f, neuron.weights[k]);
            EXPECT_EQ(0.0f, neuron.spread[k]);
            EXPECT_EQ(0.0, neuron.mean_sum[k]);
            EXPECT_EQ(0.0, neuron.count_sum[k]);
            EXPECT_EQ(0.0, neuron.spread_sum[k]);
        }
        // Within a layer the weights of the next neuron start exactly one vector width further on,
        // here 3 floats. The check stops at the end of each layer, so nothing is expected across
        // that border.
        if (n + 1 < tree.total && tree.neurons[n + 1].layer == neuron.layer) {
            EXPECT_EQ(neuron.weights + 3, tree.neurons[n + 1].weights);
        }
    }

    // Called on a subtree, only that subtree is cleared.
    for (int32_t n = 0; n < tree.total; n++)
        tree.neurons[n].weights[0] = 1.0f;
    ASSERT_EQ(0, alloc_neuron_vectors(&state, &tree, 2));
    for (int32_t n = 0; n < tree.total; n++) {
        // The subtree of neuron 2 is the neuron itself and its sons 9 to 12; all the others must
        // keep their 1.
        const bool below_2 = n == 2 || (n >= 9 && n <= 12);
        EXPECT_EQ(below_2 ? 0.0f : 1.0f, tree.neurons[n].weights[0]) << n;
    }
    state.field_count = 0;
    EXPECT_EQ(-903, alloc_neuron_vectors(&state, &tree, 0));
}

TEST(SomTree, WeightsLoadFromFieldsAndCopyBack)
{
    som_tree tree;
    ASSERT_EQ(0, build_som_tree(&tree, 3, 2, SOM_LATTICE));
    std::vector<float> a(21), b(21);
    for (int n = 0; n < 21; n++) {
        // The position in a column is the neuron number, and the two columns differ in scale and
        // sign, so a mix-up of fields or neurons would show. Neuron 20 must get 20 * 0.5 = 10 from
        // the first and neuron 7 must get -7 from the second.
        a[n] = static_cast<float>(n) * 0.5f;
        b[n] = static_cast<float>(-n);
    }
    name_entry fa{}, fb{};
    fa.type = fb.type = TYPE_FLOAT;
    fa.count = fb.count = 21;
    // The entries only point at the vectors a and b, which must therefore outlive the load.
    fa.data = a.data();
    fb.data = b.data();
    name_entry *fields[] = {&fa, &fb};
    ASSERT_EQ(0, load_tree_weights(fields, 2, &tree));
    EXPECT_EQ(10.0f, tree.neurons[20].weights[0]);
    EXPECT_EQ(-7.0f, tree.neurons[7].weights[1]);

    std::vector<float> column(21);
    copy_weight_column(&tree, column.data(), 1);
    // Exact equality is right here, since the values are only copied in and out again.
    EXPECT_EQ(b, column);

    ints numbers(21), layers(21);
    copy_neuron_positions(&tree, numbers.data(), layers.data());
    EXPECT_EQ(5, numbers[5]);
    EXPECT_EQ(2, layers[5]);

    // Fields that do not cover every neuron are refused.
    fb.count = 20;
    EXPECT_EQ(-203, load_tree_weights(fields, 2, &tree));
    // The count is put back first, so that the wrong type alone is the reason for the second
    // refusal.
    fb.count = 21;
    fb.type = TYPE_INT;
    EXPECT_EQ(-203, load_tree_weights(fields, 2, &tree));
}

TEST(SomTree, ReleasingTheWorkKeepsNeuronRecords)
{
    som_tree tree;
    ASSERT_EQ(0, build_som_tree(&tree, 3, 2, SOM_RING));
    ASSERT_EQ(0, alloc_tree_vectors(&tree, 0, 4));
    tree.lookup.assign(10, 0);
    tree.record.assign(4, 1.0f);
    // Nonzero values are set so that the reset by release_tree_work() below can be seen.
    tree.neurons[3].hits = 5;
    tree.neurons[3].mark = -1;

    // The mean sums can be freed alone; the weights must survive this and go only with the release
    // that follows.
    free_mean_sums(&tree);
    EXPECT_EQ(nullptr, tree.neurons[7].mean_sum);
    EXPECT_NE(nullptr, tree.neurons[7].weights);

    release_tree_work(&tree);
    EXPECT_TRUE(tree.lookup.empty());
    EXPECT_TRUE(tree.record.empty());
    for (const som_neuron &n : tree.neurons) {
        EXPECT_EQ(nullptr, n.weights);
        EXPECT_EQ(nullptr, n.sons);
        EXPECT_EQ(nullptr, n.neighbours);
        EXPECT_EQ(nullptr, n.search_set);
        // The counts must go to 0 along with the pointers, or a loop over the sons or slots would
        // run through a null pointer.
        EXPECT_EQ(0, n.son_count + n.neighbour_count + n.search_count);
        EXPECT_EQ(0.0, n.hits);
        EXPECT_EQ(0.0f, n.mark);
    }
    // Releasing the work keeps the shape of the tree: the total, the neuron numbers and the layer
    // starts stay readable until free_som_tree() empties them.
    EXPECT_EQ(21, tree.total);
    EXPECT_EQ(20, tree.neurons[20].number);
    EXPECT_EQ((ints{0, 1, 5}), tree.layer_first);

    free_som_tree(&tree);
    EXPECT_EQ(0, tree.total);
    EXPECT_TRUE(tree.neurons.empty());
    EXPECT_TRUE(tree.layer_first.empty());
}

}  // namespace
}  // namespace ril
