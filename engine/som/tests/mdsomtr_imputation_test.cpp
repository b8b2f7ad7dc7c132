// The imputation steps of the training with missing values on a hand-made
// two-layer map of D = 1: the root 0 and the neurons 1 and 2, with 2 the
// +1 neighbour of 1.
#include <gtest/gtest.h>

#include <vector>

#include "data/sorting/sorting.h"
#include "som/mdsomtr/mdsomtr.h"
#include "som/training/som_options.h"
#include "som/map/som_record.h"
#include "som/training/som_training.h"

namespace ril {
namespace {

constexpr float missing = -1.0f;

class MdImputation : public ::testing::Test {
protected:
    som_training_state state;
    som_tree tree;
    mdsomtr_state md;

    // Records of two fields (x, y); a value of -1 is missing.
    void SetUp() override
    {
        set_som_defaults(&state);
        state.layers = 2;
        state.dim = 1;
        state.field_count = 2;
        ASSERT_EQ(0, build_som_tree(&tree, 2, 1, SOM_LATTICE));
        ASSERT_EQ(0, alloc_tree_vectors(&tree, 0, 2));
        set_weights(0, 0.5f, 7.0f);
        set_weights(1, 2.0f, 10.0f);
        set_weights(2, 5.0f, 20.0f);
        md.missing_code = missing;
    }

    void set_weights(int32_t n, float x, float y)
    {
        tree.neurons[n].weights[0] = x;
        tree.neurons[n].weights[1] = y;
    }

    // The records, each on its neuron; the members of layer 1 from them.
    void records(const std::vector<std::vector<float>> &rows, const std::vector<int32_t> &neurons)
    {
        state.record_count = static_cast<int32_t>(rows.size());
        for (const auto &row : rows)
            md.vectors.insert(md.vectors.end(), row.begin(), row.end());
        state.rows = md.vectors;
        ASSERT_EQ(0, build_present_masks(&state, &tree, &md));
        md.best_match = neurons;
        md.member_layer = 1;
        md.member_first = {0};
        md.members.clear();
        for (int32_t n = 1; n <= 2; n++) {
            for (int32_t r = 0; r < state.record_count; r++)
                if (neurons[static_cast<size_t>(r)] == n)
                    md.members.push_back(r);
            md.member_first.push_back(static_cast<int32_t>(md.members.size()));
            md.member_count[static_cast<size_t>(n)] = md.member_first.back() - md.member_first[md.member_first.size() - 2];
        }
    }

    float value(int32_t r, int k) { return md.vectors[static_cast<size_t>(r) * 2 + static_cast<size_t>(k)]; }
};

TEST_F(MdImputation, NeuronFatherAndNeighbourhood)
{
    records({{1.0f, missing}, {missing, missing}, {4.0f, 30.0f}}, {1, 1, 2});
    md.estep = ESTEP_OWN_NEURON;
    ASSERT_EQ(0, run_imputation_step(&state, &tree, 1, &md));
    EXPECT_EQ(10.0f, value(0, 1));
    EXPECT_EQ(missing, value(1, 0));  // nothing present: never imputed here
    EXPECT_EQ(30.0f, value(2, 1));

    md.estep = ESTEP_FATHER;
    ASSERT_EQ(0, run_imputation_step(&state, &tree, 1, &md));
    EXPECT_EQ(7.0f, value(0, 1));

    // Neuron 1 weighs |2 - 1| = 1, its nearer neighbour 2 weighs |5 - 1| = 4.
    md.estep = ESTEP_NEIGHBOURHOOD;
    ASSERT_EQ(0, run_imputation_step(&state, &tree, 1, &md));
    EXPECT_FLOAT_EQ((1.0f * 10.0f + 4.0f * 20.0f) / 5.0f, value(0, 1));

    md.estep = 6;  // no imputation
    md.vectors[1] = 99.0f;
    ASSERT_EQ(0, run_imputation_step(&state, &tree, 1, &md));
    EXPECT_EQ(99.0f, value(0, 1));
}

TEST_F(MdImputation, MeansOfThePresentValues)
{
    records({{1.0f, missing}, {missing, missing}, {4.0f, 30.0f}, {7.0f, 40.0f}}, {1, 1, 2, 2});
    md.estep = ESTEP_MEANS;
    ASSERT_EQ(0, run_imputation_step(&state, &tree, 1, &md));
    EXPECT_EQ(35.0f, value(0, 1));
    EXPECT_EQ(4.0f, value(1, 0));
    EXPECT_EQ(35.0f, value(1, 1));
    EXPECT_EQ(7.0f, value(3, 0));
}

TEST_F(MdImputation, DonorsByOverlapDistanceThenSortOrderOnTies)
{
    // Record 0 lacks y: record 1 is nearest in x but lacks y too, so record
    // 2 gives it. Record 3 lacks y with records 4 and 5 at the same distance:
    // the sort's order decides between them.
    records({{1.0f, missing}, {1.1f, missing}, {1.5f, 12.0f}, {5.0f, missing}, {4.0f, 100.0f},
             {6.0f, 200.0f}},
            {1, 1, 1, 2, 2, 2});
    md.donor = 1;
    ASSERT_EQ(0, run_imputation_step(&state, &tree, 1, &md));
    EXPECT_EQ(12.0f, value(0, 1));
    EXPECT_EQ(12.0f, value(1, 1));
    EXPECT_EQ(12.0f, value(2, 1));

    std::vector<float> distances{2.0f, 2.0f};  // both scaled by 2 / 1
    std::vector<int32_t> order{4, 5};
    ASSERT_EQ(0, sort_floats_with_items(distances.data(), order.data(), 0, 1));
    EXPECT_EQ(order[0] == 4 ? 100.0f : 200.0f, value(3, 1));
}

TEST_F(MdImputation, ALoneMemberKeepsItsValues)
{
    records({{1.0f, missing}, {4.0f, 30.0f}}, {1, 2});
    md.vectors[1] = 55.0f;  // its first fill
    md.donor = 1;
    ASSERT_EQ(0, run_imputation_step(&state, &tree, 1, &md));
    EXPECT_EQ(55.0f, value(0, 1));
}

}  // namespace
}  // namespace ril
