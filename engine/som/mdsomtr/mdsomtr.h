// Map training with missing values ("mdsomtr"): the same map, tree and
// weight frame as "somtr", trained layer by layer on a working copy of the
// data whose missing values are filled with the field means first and then
// imputed again from the map in every epoch after the first of each layer
// below the root.
//
// A value is missing when |code - v| < 1e-10 (default code 0.0); every other
// value is present. Each record has a mask, 1 for present and 0 for missing,
// read against two thresholds: a value counts as present for imputation when
// its mask is greater than the mask threshold m ("-mmin"); a field takes part
// in a masked distance when its mask is at least the distance's threshold
// (m in the imputation steps, 0 in the best-match search, where every field
// counts, imputed values included).
//
// Everything here lives for one command: the map keeps no training state
// once the training has ended, and imputed values reach the name space only
// through "-dout".
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "kernel/interpreter/command_words.h"
#include "kernel/platform/block_size.h"
#include "ril.h"
#include "som/training/som_options.h"

namespace ril {

struct som_training_state;
struct som_tree;
class som_worker_pool;

// The imputation methods of "-estep"; any other value imputes nothing.
constexpr int ESTEP_MEANS = 0;
constexpr int ESTEP_OWN_NEURON = 1;
constexpr int ESTEP_FATHER = 2;
constexpr int ESTEP_NEIGHBOURHOOD = 3;
constexpr int ESTEP_SAMPLED = 4;
constexpr int ESTEP_SAMPLED_NOISE = 5;

// The state of one "mdsomtr" run beside the map's training state.
struct mdsomtr_state {
    float missing_code = 0.0f;      // "-md"
    uint8_t estep = 0;              // "-estep": the method is the value's low 8 bits
    uint8_t donor = 0;              // "-donor": donors impute on the last layer
    float mask_threshold = 0.5f;    // "-mmin"
    std::string eout_name;          // "-eout", when eout_given
    bool eout_given = false;
    std::string dout_name;          // "-dout", when dout_given
    bool dout_given = false;

    // Per record (record_count x field_count, row-major): the working data,
    // present values as read and missing ones as last imputed, and the masks.
    std::vector<float> vectors;
    std::vector<uint8_t> masks;        // 1 present, 0 missing
    std::vector<uint8_t> any_present;  // per record: at least one present value
    std::vector<uint8_t> fillable;     // per record: a value not present for imputation
    std::vector<int32_t> best_match;   // per record: its neuron in the current epoch

    // Per neuron, in number order. A record assigned to a neuron counts in
    // every field, so one count per neuron stands for its per-field counts.
    std::vector<int32_t> counts;        // records assigned in the current epoch
    std::vector<int32_t> member_count;  // records assigned in the last finished epoch
    std::vector<float> variances;       // per neuron and field (estep 4 and 5)
    // Members of the neurons of member_layer: the records of its neuron i
    // (counted from the layer's first) are members[member_first[i] ..
    // member_first[i + 1]), ascending.
    int32_t member_layer = -1;
    std::vector<int32_t> member_first;
    std::vector<int32_t> members;

    // The table of weight changes: layers x max_epochs slots, zero-filled on
    // allocation (pages are touched only where epochs write).
    int32_t table_length = 0;
    std::unique_ptr<float[], free_deleter> table_mean;
    std::unique_ptr<float[], free_deleter> table_max;

    // Work vectors of the weight update (one value per field).
    std::vector<double> update_totals;
    std::vector<double> update_sums;

    // Threads of the per-record searches; none for small data.
    std::unique_ptr<som_worker_pool> pool;

    mdsomtr_state();
    ~mdsomtr_state();
    mdsomtr_state(const mdsomtr_state &) = delete;
    mdsomtr_state &operator=(const mdsomtr_state &) = delete;

    // Row r of the working data and its mask.
    float *vector_of(int32_t record, int width) { return vectors.data() + static_cast<size_t>(record) * width; }
    const uint8_t *mask_of(int32_t record, int width) const
    {
        return masks.data() + static_cast<size_t>(record) * width;
    }
    // A mask value read against the imputation threshold m.
    bool present_for_imputation(uint8_t mask) const { return (mask ? 1.0f : 0.0f) > mask_threshold; }
    // A record the imputation steps fill: it has a present value to go by
    // and a value that is not present.
    bool to_impute(int32_t record) const
    {
        return any_present[static_cast<size_t>(record)] && fillable[static_cast<size_t>(record)];
    }
};

// ---- Driver and options (md_driver.cpp, md_options.cpp) ----------------------

// The options of "mdsomtr" beside those every training word reads (read
// under training_policy). Its "-L" keeps the look-up on, unlike that of "somtr".
inline constexpr option_spec mdsomtr_own_options[] = {
    opt_flag("-L"),       opt_path("-dout"),       opt_path("-eout"), opt_float("-md", 0),
    opt_int("-estep", 0), opt_flag("-donor"),      opt_float("-mmin", 0),
};

inline constexpr auto mdsomtr_training_options = training_options_with(shared_training_options, mdsomtr_own_options);

// The handler of "mdsomtr": the usage text with "-h"; else trains. 0 or an
// error code.
int cmd_mdsomtr(const module_call &call, const command_args &a);

// The options of "mdsomtr" given on the line into the training state and the
// run's state; "-sout" into map_name.
void set_mdsomtr_options(const command_args &a, som_training_state &state, mdsomtr_state &md,
                         std::string &map_name);

// The usage text of "mdsomtr -h" into the reply. 0 or -2.
int put_mdsomtr_usage(ret_buffer **reply);

// Masks, any_present and fillable from the state's data (which becomes the
// working data); the per-neuron statistics start cleared. 0, -2.
int build_present_masks(som_training_state *state, som_tree *tree, mdsomtr_state *md);

// Writes "-eout": slot 0 cleared, float fields "mean" and "max" of
// table_length values. Nothing without "-eout".
int write_error_table(root_handle root, mdsomtr_state *md);

// ---- Search and epochs (md_epochs.cpp) ---------------------------------------

// Squared distance over the fields whose mask is at least `threshold`, with
// the early stop of partial_sq_distance (*below and `bound` alike).
float masked_partial_distance(const float *weights, const float *vector, int count, const uint8_t *mask,
                              float threshold, float bound, int *below);
// Best neuron of `target_layer` for record r, descending from the
// candidates with masked_partial_distance: the first in full, each further
// one against the best so far, ties keep the earlier. *score gets the best's
// distance (the tree is shared between threads, so no neuron is written).
int32_t masked_tree_search(const som_training_state *state, const som_tree *tree,
                           const mdsomtr_state *md, float threshold, int target_layer,
                           const int32_t *candidates, int32_t count, int32_t record, float *score);

// Every layer: layer initialisation, its epochs, " Trained layer %d - epochs
// %d"; then " Training time: %.1f s". 0 or the first error.
int train_md_layers(som_training_state *state, som_tree *tree, mdsomtr_state *md);
// The epochs of one layer until the stop test; *epochs gets their number.
int train_md_layer(som_training_state *state, som_tree *tree, int layer, mdsomtr_state *md,
                   int *epochs);
// The imputation step (from epoch 1 of a layer below the root), then every
// record's best neuron and the neurons' means and members.
int assign_records_md(som_training_state *state, som_tree *tree, int layer, mdsomtr_state *md,
                      int epoch);
// New weights of layer L from the means, smoothed with the neighbours. 0, or
// -907 for a rule other than 0 and 1.
int update_md_weights(som_training_state *state, som_tree *tree, mdsomtr_state *md, int layer);

// ---- Imputation (md_imputation.cpp, md_sampling.cpp, md_donors.cpp) -----------

// Dispatches to the method of the layer: donors on the last layer with
// "-donor", else by estep. 0 or -2.
int run_imputation_step(som_training_state *state, som_tree *tree, int layer, mdsomtr_state *md);
// Field means of the present values (0 without any) into every value that is
// not present, in every record.
void fill_with_field_means(const som_training_state *state, mdsomtr_state *md);
// estep 1 and 2: the weights of the record's neuron, or of its father.
void impute_from_neurons(const som_training_state *state, const som_tree *tree, int layer,
                         mdsomtr_state *md, bool father);
// estep 3: the neighbourhood mean.
void impute_neighbourhood_mean(const som_training_state *state, const som_tree *tree, mdsomtr_state *md);
// estep 4 and 5: a neuron drawn with probabilities from the layer's
// per-neuron normal densities; with noise a normal draw around its weight.
int impute_sampled_neuron(const som_training_state *state, const som_tree *tree, int layer,
                          mdsomtr_state *md, bool noise);
// Donors: the nearest other members of the same neuron.
int impute_from_donors(const som_training_state *state, const som_tree *tree, int layer,
                       mdsomtr_state *md);

}  // namespace ril
