// The training itself: distances, tree search, layer initialisation,
// accumulation and smoothing, epoch bounds, the missing-data search, stepwise
// training and the threads.
#include "som/tests/som_training_fixture.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <utility>

#include "kernel/numbers/random.h"
#include "som/training/som_options.h"
#include "som/training/som_search_core.h"
#include "testing/seeded_draws.h"

namespace ril {
namespace {

// A training state over row-major data, built as the driver builds it.
std::unique_ptr<som_training_state> make_state(int layers, int dim, int topology, int fields, const floats &rows)
{
    auto state = std::make_unique<som_training_state>();
    state->options = std::make_unique<som_options>();
    set_som_defaults(state.get());
    state->layers = layers;
    state->dim = dim;
    state->topology = topology;
    state->field_count = fields;
    state->record_count = static_cast<int32_t>(rows.size() / static_cast<size_t>(fields));
    state->tree = std::make_unique<som_tree>();
    EXPECT_EQ(0, tssom_build_tree(state.get(), state->tree.get()));
    EXPECT_EQ(0, alloc_training_vectors(state.get(), state->tree.get()));
    state->rows = rows;
    return state;
}

// Epoch counts printed per layer.
ints epochs_printed(const std::vector<std::string> &printed)
{
    ints epochs;
    for (const std::string &text : printed) {
        const size_t at = text.find(" - epochs ");
        if (at != std::string::npos)
            epochs.push_back(std::atoi(text.c_str() + at + 10));
    }
    return epochs;
}

TEST(SomDistance, PartialSquaredDistance)
{
    floats a(20), b(20);
    for (int i = 0; i < 20; i++) {
        a[i] = static_cast<float>(i);
        b[i] = static_cast<float>(i) + 1.0f;  // every difference 1: the sum is 20
    }
    const struct {
        float bound;
        int flag_in;
        float result;
        int flag_out;
    } cases[] = {
        {0.0f, 1, 20.0f, 1},   // flag set: the whole sum, whatever the bound
        {21.0f, 0, 20.0f, 1},  // below the bound
        {20.0f, 0, 20.0f, 0},  // equal is not below: the bound comes back
        {5.0f, 0, 5.0f, 0},    // stopped early at the bound
    };
    for (const auto &c : cases) {
        int flag = c.flag_in;
        EXPECT_EQ(c.result, partial_sq_distance(a.data(), b.data(), 20, c.bound, &flag));
        EXPECT_EQ(c.flag_out, flag);
    }
    // Every width gives the plain sum.
    for (int n = 1; n <= 20; n++) {
        int flag = 1;
        EXPECT_EQ(static_cast<float>(n), partial_sq_distance(a.data(), b.data(), n, 0.0f, &flag)) << n;
    }
}

TEST(SomDistance, MissingAwareDistance)
{
    const floats w{1, 1, 1, 1};
    const struct {
        floats record;
        float bound;
        float result;
        int flag_out;
    } cases[] = {
        {{2, 2, 2, 2}, 100.0f, 4.0f, 1},
        {{2, -1, 2, -1}, 100.0f, 4.0f, 1},  // half missing: the sum of 2 scaled by 4/2
        {{2, -1, 2, -1}, 4.0f, 4.0f, 0},
        {{9, -1, 9, -1}, 10.0f, 10.0f, 0},  // stopped at the bound
        {{-1, -1, -1, -1}, 1.0f, 0.0f, 1},  // nothing to compare: distance 0
    };
    for (const auto &c : cases) {
        int flag = 0;
        EXPECT_EQ(c.result, missing_aware_distance(w.data(), c.record.data(), 4, c.bound, &flag, -1.0f));
        EXPECT_EQ(c.flag_out, flag);
    }
}

TEST(SomSearch, TiesKeepTheEarlierCandidateAndLookupsFollowTheRule)
{
    // Layer 1 of a 3-layer map: neurons 1..4; weights 0, 2, 2, 5.
    auto state = make_state(3, 2, SOM_LATTICE, 1, {1.0f});
    som_tree &tree = *state->tree;
    const float layer1[] = {0, 2, 2, 5};
    for (int n = 1; n <= 4; n++)
        tree.neurons[n].weights[0] = layer1[n - 1];
    for (int n = 5; n < 21; n++)
        tree.neurons[n].weights[0] = static_cast<float>(n);
    const float x = 2.0f;
    const int32_t candidates[] = {1, 2, 3, 4};
    EXPECT_EQ(2, tree_search(state.get(), &tree, 1, candidates, 4, 0, &x));
    EXPECT_EQ(0.0f, tree.neurons[2].score);
    const int32_t reversed[] = {4, 3, 2, 1};
    EXPECT_EQ(3, tree_search(state.get(), &tree, 1, reversed, 4, 0, &x));

    // To layer 2 through neuron 2: the best of its search set, and the lookup
    // entry moves to neuron 2 only when correction_layers is below the target.
    ASSERT_EQ(0, alloc_lookup_table(state.get(), &tree));
    const som_neuron &two = tree.neurons[2];
    const int32_t best = tree_search(state.get(), &tree, 2, candidates, 4, 0, &x);
    float expected = 0;
    const int32_t scanned = best_candidate(tree, two.search_set, two.search_count, &x, 1, &expected);
    EXPECT_EQ(scanned, best);
    EXPECT_EQ(0, tree.lookup[0]);
    state->correction_layers = 1;
    tree_search(state.get(), &tree, 2, candidates, 4, 0, &x);
    EXPECT_EQ(2, tree.lookup[0]);
    state->use_lookup = 0;
    tree.lookup[0] = 0;
    tree_search(state.get(), &tree, 2, candidates, 4, 0, &x);
    EXPECT_EQ(0, tree.lookup[0]);
}

TEST(SomLayers, SonsStartFromTheirFathersSmoothedInNumberOrder)
{
    // D = 1, layer 2: sons 3, 4 of neuron 1 (weight 0) and 5, 6 of neuron 2 (weight 10).
    for (int topology : {SOM_LATTICE, SOM_RING}) {
        SCOPED_TRACE(topology);
        auto state = make_state(3, 1, topology, 1, {0.0f});
        som_tree &tree = *state->tree;
        tree.neurons[1].weights[0] = 0.0f;
        tree.neurons[2].weights[0] = 10.0f;
        ASSERT_EQ(0, init_layer_from_fathers(state.get(), &tree, 2));
        const float *w[] = {tree.neurons[3].weights, tree.neurons[4].weights, tree.neurons[5].weights,
                            tree.neurons[6].weights};
        if (topology == SOM_LATTICE) {
            // 0.9 own + 0.1 mean of the neighbours (own weight for the open border),
            // later sons seeing the new weights of earlier ones.
            EXPECT_FLOAT_EQ(0.0f, *w[0]);
            EXPECT_FLOAT_EQ(0.5f, *w[1]);
            EXPECT_FLOAT_EQ(9.0f + 0.1f * (10.0f + 0.5f) / 2, *w[2]);
            EXPECT_FLOAT_EQ(9.0f + 0.1f * (10.0f + *w[2]) / 2, *w[3]);
        } else {
            // A ring closes on itself and weighs the neighbours half.
            EXPECT_FLOAT_EQ(2.5f, *w[0]);
            EXPECT_FLOAT_EQ(0.5f * (0.0f + 10.0f) / 2 + 0.5f * 0.0f + 0.5f * 2.5f / 2, *w[1]);
        }
    }
}

TEST(SomLayers, LayerOneIsJitteredByTheEngineGenerator)
{
    auto state = make_state(2, 2, SOM_LATTICE, 2, {0.0f, 0.0f});
    som_tree &tree = *state->tree;
    tree.neurons[0].weights[0] = 100.0f;
    tree.neurons[0].weights[1] = 0.0f;
    runtime_srand(5);
    random_state = -1;
    ASSERT_EQ(0, init_layer_from_fathers(state.get(), &tree, 1));
    floats first;
    for (int n = 1; n <= 4; n++) {
        first.push_back(tree.neurons[n].weights[0]);
        first.push_back(tree.neurons[n].weights[1]);
        // Moves of at most 0.05 % of the weight, or 0.0005 below 0.01.
        EXPECT_NEAR(100.0f, tree.neurons[n].weights[0], 0.06f);
        EXPECT_NEAR(0.0f, tree.neurons[n].weights[1], 0.0006f);
    }
    runtime_srand(5);
    random_state = -1;
    ASSERT_EQ(0, init_layer_from_fathers(state.get(), &tree, 1));
    for (int n = 1; n <= 4; n++) {
        EXPECT_EQ(first[2 * (n - 1)], tree.neurons[n].weights[0]);
        EXPECT_EQ(first[2 * (n - 1) + 1], tree.neurons[n].weights[1]);
    }
}

TEST(SomLayers, AccumulatingOneValue)
{
    auto state = make_state(1, 1, SOM_LATTICE, 2, {0.0f, 0.0f});
    som_options &o = *state->options;
    som_neuron &n = state->tree->neurons[0];
    n.weights[0] = n.weights[1] = 1.0f;
    n.spread[0] = n.spread[1] = 2.0f;
    o.robust_factor = {0.5f, 0.5f};  // cut 1.0 for a continuous field (0.5 x spread 2), 0.5 categorical
    o.edit_codes = {EDIT_CONTINUOUS, EDIT_CATEGORIAL};
    const struct {
        const char *name;
        int fstat;
        int robust_h;
        int field;
        int epoch;
        float x;
        double count, mean, spread;  // what the field's sums grow by (weight 2)
    } cases[] = {
        {"first epochs gather the weight", 1, 0, 0, 1, 5.0f, 2, 2, 8},
        {"no status frame", 0, 0, 0, 2, 5.0f, 2, 10, 8},
        {"inside the cut", 1, 0, 0, 2, 1.5f, 2, 3, 1},
        {"outside the cut: left out", 1, 0, 0, 2, 5.0f, 0, 0, 0},
        {"clipped with -H", 1, 1, 0, 2, 5.0f, 2, 4, 2},
        {"clipped below", 1, 1, 0, 2, -3.0f, 2, 0, 2},
        {"categorical before epoch 4", 1, 0, 1, 3, 0.0f, 2, 0, 2},
        {"categorical from epoch 4", 1, 1, 1, 4, 0.0f, 0, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        o.fstat_given = c.fstat;
        o.robust_h = c.robust_h;
        n.count_sum[c.field] = n.mean_sum[c.field] = n.spread_sum[c.field] = 0.0;
        const double d = accumulate_field(&n, c.x, c.field, c.epoch, 2.0, &o);
        EXPECT_EQ(std::fabs(1.0 - c.x), d);
        EXPECT_EQ(c.count, n.count_sum[c.field]);
        EXPECT_EQ(c.mean, n.mean_sum[c.field]);
        EXPECT_EQ(c.spread, n.spread_sum[c.field]);
    }
}

TEST_F(SomTraining, TheRootEndsAtTheFieldMeans)
{
    add_rows("data", 3, clustered(30, 3));
    const floats rows = clustered(30, 3);
    ASSERT_EQ(0, code("som -d data"));
    for (int j = 0; j < 3; j++) {
        double mean = 0;
        for (int r = 0; r < 30; r++)
            mean += rows[static_cast<size_t>(r) * 3 + j];
        EXPECT_NEAR(mean / 30, float_values("som_result_W.f" + std::to_string(j) + "_w")[0], 1e-5);
    }
}

TEST_F(SomTraining, EpochBounds)
{
    // A layer that never moves runs until e > max_epochs.
    add_field("zeros", "x", floats(10, 0.0f));
    ASSERT_EQ(0, code("som -d zeros -l 1 -m 6"));
    EXPECT_EQ((ints{8}), epochs_printed(last_.printed));
    ASSERT_EQ(0, code("som -d zeros -l 1 -sout m"));
    EXPECT_EQ((ints{22}), epochs_printed(last_.printed));

    // Layer 0 runs at least 5 epochs, the others at least 3.
    add_rows("data", 2, clustered(40, 2));
    ASSERT_EQ(0, code("som -d data -m 0 -sout n"));
    EXPECT_EQ((ints{5, 3, 3}), epochs_printed(last_.printed));
    ASSERT_EQ(0, code("som -d data -l 4 -sout o"));
    for (int epochs : epochs_printed(last_.printed)) {
        EXPECT_GE(epochs, 3);
        EXPECT_LE(epochs, 22);
    }

    // Only rules 0 and 1 smooth: the first epoch fails.
    EXPECT_EQ(ERR_SOM_TRAINING, code("som -d data -r 2 -sout r"));
    EXPECT_EQ(0, count_printed("Trained layer"));
}

TEST_F(SomTraining, IncompleteRecordsAreListedOnceByTheOneTest)
{
    // Every fifth record misses a value. For the code 0, 0.5, -0.5 and 1e-9
    // are values; 1e-11 is missing.
    floats rows = clustered(100, 3);
    for (int r = 0; r < 100; r += 5)
        rows[static_cast<size_t>(r) * 3 + static_cast<size_t>(r % 3)] = r % 10 == 0 ? 0.0f : 1e-11f;
    rows[3] = 0.5f;
    rows[4] = -0.5f;
    rows[7 * 3] = 1e-9f;
    add_rows("data", 3, rows);
    ASSERT_EQ(0, code("som -d data -md 0 -stop 3"));
    const som_training_state &state = *map()->training;
    const som_options &o = *state.options;
    ASSERT_EQ(20, o.incomplete_count);
    ASSERT_EQ(20u, o.incomplete_records.size());
    for (int i = 0; i < 20; i++) {
        EXPECT_EQ(5 * i, o.incomplete_records[static_cast<size_t>(i)]);
        EXPECT_EQ(i, o.record_slot[static_cast<size_t>(5 * i)]);
    }
    // The lookup table covers every record; the caches the listed ones, on
    // the layer above the last trained one.
    ASSERT_EQ(100u, state.tree->lookup.size());
    ASSERT_EQ(20u, o.cache_counts.size());
    for (int i = 0; i < 20; i++) {
        const int32_t count = o.cache_counts[static_cast<size_t>(i)];
        ASSERT_GE(count, 1);
        ASSERT_LE(count, 4);
        for (int32_t j = 0; j < count; j++)
            EXPECT_EQ(1, state.tree->neurons[o.cache_neurons[static_cast<size_t>(i) * 4 + j]].layer);
    }
    // The record reader agrees with the list.
    som_training_state &mutable_state = *map()->training;
    for (int32_t r = 0; r < 100; r++) {
        ASSERT_EQ(0, read_training_record(&mutable_state, r, mutable_state.tree->record.data()));
        EXPECT_EQ(r % 5 == 0, o.record_missing == 1) << r;
        EXPECT_EQ(r % 5 == 0 ? 1 : 0, record_missing_status(&mutable_state, r)) << r;
    }
    EXPECT_EQ(ERR_SOM_NO_RECORD, read_training_record(&mutable_state, 100, nullptr));
    EXPECT_EQ(ERR_SOM_NO_RECORD, record_missing_status(&mutable_state, -1));
}

TEST_F(SomTraining, SecondCodeMarksTheRecordNotTheField)
{
    add_field("data", "a", {1, -9999, 3, 4, 5, 6});
    add_field("data", "b", {1, 2, 3, -999, 5, 6});
    ASSERT_EQ(0, code("som -d data -ed -9999 -stop 1"));
    som_training_state &state = *map()->training;
    const som_options &o = *state.options;
    EXPECT_EQ(1, o.missing_mode);
    EXPECT_EQ(-999.0f, o.md_code);
    EXPECT_EQ((ints{1, 3}), o.incomplete_records);
    EXPECT_EQ(2, record_missing_status(&state, 1));
    EXPECT_EQ(1, record_missing_status(&state, 3));
    ASSERT_EQ(0, read_training_record(&state, 1, state.tree->record.data()));
    EXPECT_EQ(1, o.record_missing);
    EXPECT_EQ((ints{0, 0}), o.field_mask);
    EXPECT_EQ(0, o.current_slot);
    ASSERT_EQ(0, read_training_record(&state, 3, state.tree->record.data()));
    EXPECT_EQ((ints{0, 1}), o.field_mask);
    EXPECT_EQ(1, o.current_slot);
}

TEST_F(SomTraining, WithoutIncompleteRecordsTheMissingModeEnds)
{
    add_rows("data", 2, clustered(20, 2));
    ASSERT_EQ(0, code("som -d data -md -999 -stop 1"));
    EXPECT_EQ(0, map()->training->options->missing_mode);
    ASSERT_EQ(0, code("som -d data -md -999 -oimp -stop 1 -sout m"));
    EXPECT_EQ(1, map("m")->training->options->missing_mode);
}

TEST_F(SomTraining, WithoutLookupTheTableStillExists)
{
    floats rows = clustered(40, 2);
    rows[0] = -999.0f;
    add_rows("data", 2, rows);
    ASSERT_EQ(0, code("som -d data -md -999 -L -stop 3"));
    const som_training_state &state = *map()->training;
    EXPECT_EQ(ints(40, 0), state.tree->lookup);
    EXPECT_EQ((ints{1}), state.options->cache_counts);
    EXPECT_EQ(0, state.options->cache_neurons[0]);
}

TEST_F(SomTraining, MissingAwareScoreAndLimit)
{
    add_field("data", "a", {1, -999, 3});
    add_field("data", "b", {2, 5, 6});
    ASSERT_EQ(0, code("som -d data -md -999 -stop 1 -lim 3"));
    som_training_state &state = *map()->training;
    som_tree &tree = *state.tree;
    som_options &o = *state.options;
    ASSERT_EQ(0, read_training_record(&state, 1, tree.record.data()));
    som_neuron &n = tree.neurons[0];
    n.weights[0] = 7.0f;
    n.weights[1] = 4.0f;
    n.spread[0] = 0.0f;
    n.spread[1] = 2.0f;
    update_score_factors(&state, &tree, 0);
    // Only field b counts: Q = (1 + 0.01) / 8.01, S = 4.
    const double expected = std::sqrt(1.01 / 8.01) - std::log(1.0 / std::sqrt(6.283 * 4.0));
    o.lim_active = 0;
    EXPECT_NEAR(expected, missing_aware_score(&state, &tree, 0), 1e-5);
    o.lim_active = 1;
    n.prev_hits = 3;  // fewer than 3 hits: avoided
    EXPECT_NEAR(std::fabs(expected + 1) * 999999.9999, missing_aware_score(&state, &tree, 0), 1.0);
    n.prev_hits = 4;
    EXPECT_NEAR(expected, missing_aware_score(&state, &tree, 0), 1e-5);
}

TEST(SomSearch, ExpansionKeepsTheSmallestScoresInMemberOrder)
{
    // Layer 1 of D = 2 has four neurons with weights 4, 1, 3, 2; K = 2.
    auto state = make_state(2, 2, SOM_LATTICE, 1, {0.0f});
    som_tree &tree = *state->tree;
    som_options &o = *state->options;
    const float weights[] = {4, 1, 3, 2};
    for (int n = 1; n <= 4; n++)
        tree.neurons[n].weights[0] = weights[n - 1];
    o.candidates = 2;
    o.candidate_list.assign(2, 0);
    o.field_mask.assign(1, 0);
    o.candidate_count = 1;
    tree.record[0] = 0.0f;
    state->scratch.clear();
    const int32_t best = expand_candidates(state.get(), &tree);
    EXPECT_EQ(2, best);
    ASSERT_EQ(2, o.candidate_count);
    // Neurons 1 and 2 fill the list, 3 replaces 1 (the largest), then 4 replaces 3.
    EXPECT_EQ(4, o.candidate_list[0]);
    EXPECT_EQ(2, o.candidate_list[1]);
}

TEST_F(SomTraining, TrainingRepeatsAfterTheSameSeed)
{
    floats rows = clustered(200, 4);
    for (int r = 0; r < 200; r += 5)
        rows[static_cast<size_t>(r) * 4 + static_cast<size_t>(r % 4)] = -999.0f;
    add_rows("data", 4, rows);
    ASSERT_EQ(0, code("srand 11"));
    ASSERT_EQ(0, code("som -d data -md -999 -sout a -vout av"));
    ASSERT_EQ(0, code("srand 11"));
    ASSERT_EQ(0, code("som -d data -md -999 -sout b -vout bv"));
    for (int j = 0; j < 4; j++) {
        const std::string f = "f" + std::to_string(j);
        EXPECT_EQ(float_values("a_W." + f + "_w"), float_values("b_W." + f + "_w"));
        EXPECT_EQ(float_values("av." + f + "_var"), float_values("bv." + f + "_var"));
    }
}

// The mean distance of the records of frame D (fields a, b) to their nearest
// neuron of the last layer (16 of 21) of map M; and how many of those
// neurons differ.
struct map_fit {
    double quantisation_error = 0.0;
    size_t distinct = 0;
};
map_fit fit_of_last_layer(const floats &a, const floats &b, const floats &wa, const floats &wb)
{
    map_fit fit;
    const size_t first = wa.size() - 16;
    std::vector<std::pair<float, float>> seen;
    for (size_t n = first; n < wa.size(); n++)
        if (std::find(seen.begin(), seen.end(), std::make_pair(wa[n], wb[n])) == seen.end())
            seen.emplace_back(wa[n], wb[n]);
    fit.distinct = seen.size();
    for (size_t r = 0; r < a.size(); r++) {
        double best = INFINITY;
        for (size_t n = first; n < wa.size(); n++) {
            const double da = static_cast<double>(a[r]) - wa[n], db = static_cast<double>(b[r]) - wb[n];
            best = std::min(best, std::sqrt(da * da + db * db));
        }
        fit.quantisation_error += best / static_cast<double>(a.size());
    }
    return fit;
}

// Two groups of unit spread 6 apart at an offset. The sons of layer 1
// started up to 0.0005 w from the root: at 1e6, 500 from records of spread
// 3, and whichever moved least took every record (with these two seeds);
// at -1e6 the move of 0.0005 was lost in the float. The last layer became
// one point.
TEST_F(SomTraining, MapsFarFromZeroFitAsWellAsAtMeanZero)
{
    floats a0, b0;
    seeded_draws draws(4);
    for (int r = 0; r < 2000; r++) {
        a0.push_back(static_cast<float>(draws.normal() + 6.0 * (r % 2)));
        b0.push_back(static_cast<float>(draws.normal() + 6.0 * (r % 2)));
    }
    // som's start weights are smoothed by the records' weight: 50 each
    // weighs these records as 10^5 of weight 1.
    const char *lines[] = {"som -d D -sw W -l 3 -sout M", "mdsomtr -d D -l 3 -sout M"};
    const int seeds[] = {3, 6};
    for (const char *line : lines) {
        double worst_at_zero = 0.0, mean_at_zero = 0.0;
        for (const double offset : {0.0, 1e4, 1e6, -1e6}) {
            SCOPED_TRACE(std::string(line) + " at " + std::to_string(offset));
            floats a, b;
            for (size_t r = 0; r < a0.size(); r++) {
                a.push_back(static_cast<float>(a0[r] + offset));
                b.push_back(static_cast<float>(b0[r] + offset));
            }
            double mean = 0.0;
            for (const int s : seeds) {
                for (const char *path : {"D", "W", "M", "M_W"})
                    remove_path(sys(), path);
                add_field("D", "a", a);
                add_field("D", "b", b);
                add_field("W", "v", floats(a.size(), 50.0f));
                ASSERT_EQ(0, code("srand " + std::to_string(s)));
                ASSERT_EQ(0, code(line));
                const map_fit fit = fit_of_last_layer(a, b, float_values("M_W.a_w"), float_values("M_W.b_w"));
                mean += fit.quantisation_error / std::size(seeds);
                if (offset == 0.0) {
                    worst_at_zero = std::max(worst_at_zero, fit.quantisation_error);
                    continue;
                }
                EXPECT_GT(fit.distinct, 1u) << "srand " << s;
                EXPECT_LE(fit.quantisation_error, 1.05 * worst_at_zero) << "srand " << s;
            }
            if (offset == 0.0)
                mean_at_zero = mean;
            else
                EXPECT_LE(mean, 1.02 * mean_at_zero);
        }
    }
}

// Trains with the options on data and answers every value written.
class SomThreads : public SomTraining {
protected:
    std::vector<floats> train(const std::string &name, const std::string &options)
    {
        EXPECT_EQ(0, code("srand 2"));
        EXPECT_EQ(0, code("som -d data -tc -l 4 -vout " + name + "_v -sout " + name + options));
        std::vector<floats> values;
        for (int j = 0; j < 5; j++) {
            const std::string f = "f" + std::to_string(j);
            values.push_back(float_values(name + "_W." + f + "_w"));
            values.push_back(float_values(name + "_v." + f + "_var"));
        }
        for (const char *curve : {"error_avg", "error_max", "move_avg", "move_max"})
            values.push_back(float_values(name + "_tinfo." + curve));
        if (options.find("-edata") != std::string::npos) {
            for (const char *stat : {"e_avg", "e_std", "e_prior"})
                values.push_back(float_values("ext_stat." + std::string(stat)));
            remove_path(sys(), "ext_stat");
        }
        return values;
    }
};

// One thread, three and four (the few-neuron layers split by fields, the
// last by ranges of neurons), each with the records in one block and in
// several, and three asked for of which one starts: the same values bit for
// bit, on a wide mix of the training's paths: robust sums with missing
// values, weights and external data; plain sums of complete records; and
// data of repeated records, where many searches tie and most ranges are empty.
TEST_F(SomThreads, ThreadsGiveTheSameTrainingBitForBit)
{
    struct thread_case {
        const char *what;
        bool incomplete;
        bool repeated;
        const char *options;
    };
    const thread_case cases[] = {
        {"robust, incomplete, weighted", true, false, " -md -999 -sw sw -fstat st -H -edata ext"},
        {"plain, complete", false, false, ""},
        {"plain, incomplete", true, false, " -md -999"},
        {"repeated records", false, true, " -sw sw"},
    };
    const int records = 900;
    int run = 0;
    for (const thread_case &c : cases) {
        SCOPED_TRACE(c.what);
        const std::string tag = "_" + std::to_string(run++);
        floats rows = clustered(records, 5, 3);
        floats weights(records), ext(records);
        for (int r = 0; r < records; r++) {
            if (c.repeated)
                for (size_t j = 0; j < 5; j++)
                    rows[static_cast<size_t>(r) * 5 + j] = rows[static_cast<size_t>(r % 7) * 5 + j];
            if (c.incomplete && r % 5 == 0)
                rows[static_cast<size_t>(r) * 5 + static_cast<size_t>(r % 5)] = -999.0f;
            weights[r] = 1.0f + static_cast<float>(r % 3);
            ext[r] = static_cast<float>(r % 7);
        }
        for (const char *old : {"data", "sw", "ext", "st"})
            remove_path(sys(), old);
        add_rows("data", 5, rows);
        add_field("sw", "w", weights);
        add_field("ext", "e", ext);
        for (int j = 0; j < 5; j++)
            add_strings("st", "f" + std::to_string(j), {"IMP_MEAN", j == 4 ? "EDIT_CATEGORIAL" : "EDIT_CONTINUOUS", "0.5", "1.5"});

        set_som_thread_count(1);
        const std::vector<floats> one = train("one" + tag, c.options);
        set_som_min_records_per_thread(1);
        std::vector<std::vector<floats>> others;
        // One block, and blocks of 128 records (the last one short).
        for (int block : {0, 128}) {
            set_som_block_records(block);
            for (int threads : {1, 3, 4}) {
                if (threads == 1 && block == 0)
                    continue;
                set_som_thread_count(threads);
                others.push_back(train("t" + std::to_string(threads) + "b" + std::to_string(block) + tag, c.options));
            }
        }
        set_som_block_records(0);
        // Workers that cannot start leave their share to the threads that did.
        set_som_thread_count(5);
        set_som_worker_start_limit(1);
        others.push_back(train("fallback" + tag, c.options));
        set_som_worker_start_limit(-1);
        set_som_min_records_per_thread(0);
        for (const std::vector<floats> &other : others) {
            ASSERT_EQ(one.size(), other.size());
            for (size_t i = 0; i < one.size(); i++) {
                ASSERT_FALSE(one[i].empty()) << i;
                EXPECT_EQ(one[i], other[i]) << i;
            }
        }
    }
}

TEST_F(SomTraining, StepwiseTrainingKeepsItsOwnCopies)
{
    floats rows = clustered(80, 3);
    rows[0] = -999.0f;
    add_rows("data", 3, rows);
    floats weights(80, 1.0f), ext(80);
    for (int r = 0; r < 80; r++)
        ext[r] = static_cast<float>(r % 4);
    add_field("sw", "w", weights);
    add_field("ext", "e", ext);
    const std::string options = " -md -999 -sw sw -edata ext -tc";

    ASSERT_EQ(0, code("srand 4"));
    ASSERT_EQ(0, code("som -d data -sout whole" + options));
    remove_path(sys(), "ext_stat");
    remove_path(sys(), "whole_tinfo");

    ASSERT_EQ(0, code("srand 4"));
    ASSERT_EQ(0, code("som -d data -sout step -stop 1" + options));
    EXPECT_EQ(1u, epochs_printed(last_.printed).size());
    som_record *record = map("step");
    ASSERT_NE(nullptr, record);
    EXPECT_FALSE(exists("step_W"));
    som_training_state &state = *record->training;
    EXPECT_EQ(1, state.options->layers_done);
    EXPECT_EQ(0, state.options->last_layer);

    // The frames the training read may go; the training keeps its copies.
    remove_path(sys(), "data");
    remove_path(sys(), "sw");
    remove_path(sys(), "ext");
    state.options->stop_layer = 2;
    ASSERT_EQ(0, tssom_train(sys(), &state, state.tree.get(), state.training_info.get()));
    EXPECT_EQ(2, state.options->layers_done);
    state.options->stop_layer = 3;
    ASSERT_EQ(0, tssom_train(sys(), &state, state.tree.get(), state.training_info.get()));
    ASSERT_EQ(0, finish_som_training(sys(), record, "step"));
    for (int j = 0; j < 3; j++) {
        const std::string f = "f" + std::to_string(j) + "_w";
        EXPECT_EQ(float_values("whole_W." + f), float_values("step_W." + f));
    }
}

TEST_F(SomTraining, StepwiseOutputFramesAreLookedUpAgain)
{
    add_rows("data", 2, clustered(40, 2));
    ASSERT_EQ(0, code("som -d data -tc -stop 1"));
    som_training_state &state = *map()->training;
    // A curve frame reshaped between steps is refused, never written past its end.
    ASSERT_EQ(0, remove_frame_member(sys(), "som_result_tinfo", "epoch"));
    state.options->stop_layer = 2;
    EXPECT_EQ(ERR_LENGTH_MISMATCH, tssom_train(sys(), &state, state.tree.get(), state.training_info.get()));
    remove_path(sys(), "som_result_tinfo");
    EXPECT_EQ(ERR_LENGTH_MISMATCH, tssom_train(sys(), &state, state.tree.get(), state.training_info.get()));

    // Deleting a map in training frees everything it holds.
    ASSERT_EQ(0, code("som -d data -edata data -stop 2 -sout m"));
    remove_path(sys(), "data_stat");
    som_training_state &other = *map("m")->training;
    other.options->stop_layer = 3;
    EXPECT_EQ(ERR_LENGTH_MISMATCH, tssom_train(sys(), &other, other.tree.get(), nullptr));
    EXPECT_EQ(0, remove_path(sys(), "m"));
}

}  // namespace
}  // namespace ril
