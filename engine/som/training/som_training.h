// The training state of a map in training, with its options record and its
// training-curve block, and the training itself: tree search, batch epochs,
// the missing-data search and the external statistics.
//
// The state hangs on the map record and is freed with it, so every block it
// owns is an owning member (vector, string, unique_ptr): whatever the training
// adds here is released by destruction. A stepwise training lives across
// commands, so the state never points into name-space entries: the data, the
// sampling weights and the external data are copied in when a training
// starts, and output frames are looked up again whenever they are written.
//
// Missing values: one test everywhere. A value v of the data copy is missing
// when the options' missing_mode is on and |v - md_code| < 1e-10 (taken in
// double); a record is incomplete when a value is missing or, with
// second_code_mode, when a value lies as close to ed_code. The list of
// incomplete records, the record reader, the lookup table and the candidate
// caches all use that one test, so they always pick the same records.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "som/map/som_record.h"

namespace ril {

// Per-field kinds of the "-fstat" frame.
constexpr int IMP_NONE = 1;          // also "IMP_NEIB", "IMP_DONOR"
constexpr int IMP_MEAN = 2;
constexpr int IMP_URAND = 3;
constexpr int IMP_NRAND = 4;
constexpr int IMP_AVG = 8;           // the candidates' weights averaged, no draw
constexpr int EDIT_CATEGORIAL = 5;
constexpr int EDIT_CONTINUOUS = 6;
constexpr int EDIT_NONE = 7;

constexpr int training_curve_capacity = 300;  // epochs recorded by "-tc"

// Search scratch of one thread: what the neurons' score and mark fields are
// for a single-threaded search. Indexed by neuron number.
struct som_search_scratch {
    std::vector<float> score;
    std::vector<float> mark;
    std::vector<int32_t> list;     // the candidate list (K neurons)
    int32_t count = 0;
    std::vector<int32_t> start;    // the list an expansion started from
    int32_t start_count = 0;
    std::vector<int32_t> mask;     // per field: 1 where the current record's value is missing
    std::vector<float> keep;       // per field: 0.0 where missing, else 1.0
    std::vector<float> clean;      // the record with its missing values set to 0
    std::vector<int32_t> missing;  // the fields marked in mask
    int32_t missing_count = 0;
    std::vector<int32_t> seen;     // per neuron: the last expansion that listed it
    std::vector<int32_t> members;  // the distinct members of an expansion, in visit order
    int32_t expansion = 0;
};

// Options and work lists of training, editing and imputation. Everything
// starts zero, empty or null; set_som_defaults writes the defaults.
struct som_options {
    int32_t impute = 0;
    int32_t missing_mode = 0;
    int32_t second_code_mode = 0;
    int32_t edit = 0;
    int32_t candidates = 0;             // K
    float md_code = 0;
    float ed_code = 0;
    int32_t record_missing = 0;
    int32_t want_vout = 0;
    int32_t want_edout = 0;
    int32_t want_eiout = 0;
    int32_t want_eref = 0;
    int32_t use_oimp = 0;
    int32_t do_vout = 0;
    int32_t do_impute = 0;
    int32_t do_edit = 0;
    int32_t classify = 0;
    int32_t node_ids = 0;
    int32_t want_cliout = 0;
    int32_t record_curves = 0;
    int32_t stepwise = 0;
    int32_t stepwise_pending = 0;
    int32_t stop_layer = 0;
    int32_t layers_done = 0;
    int32_t last_layer = 0;
    std::string icout_name;
    std::string eiout_name;
    std::string edout_name;
    std::string vout_name;
    std::string eref_name;
    std::string fstat_name;
    std::string cliout_name;
    int32_t fstat_given = 0;
    std::vector<int32_t> imp_codes;     // per field
    std::vector<int32_t> edit_codes;    // per field
    std::vector<float> edit_cut;        // per field
    std::vector<float> robust_factor;   // per field
    std::vector<float> imp_factor;      // per field
    float cut = 0;
    int32_t varq = 0;
    int32_t incomplete_count = 0;
    float s1 = 0;
    float s2 = 0;
    std::vector<int32_t> field_mask;    // per field, for the current record
    std::string sw_name;
    int32_t use_sw = 0;
    int32_t lim_active = 0;
    int32_t lim = 0;
    int32_t edata_given = 0;
    std::string edata_name;
    std::string stat_name;
    float smooth = 0;
    float conv_threshold = 0;
    int32_t conv_max_iter = 0;
    float s3 = 0;
    int32_t robust_h = 0;

    // Work lists (record numbers and neuron numbers are 32-bit).
    int32_t md_given = 0;                     // "-md" or "-ed" was read (missing_mode may be reset later)
    std::vector<float> imputed_values;        // per field, -1.0 until imputed
    std::vector<int32_t> incomplete_records;  // the incomplete records, ascending
    std::vector<int32_t> record_slot;         // per record: position in incomplete_records, or -1
    std::vector<int32_t> cache_neurons;       // K per incomplete record: start of its next search
    std::vector<int32_t> cache_counts;        // per incomplete record
    std::vector<int32_t> candidate_list;      // K: candidates of the current missing-aware search
    int32_t candidate_count = 0;
    int32_t current_slot = -1;                // position of the current record in incomplete_records
};

// Training curves ("-tc"): up to 300 recorded epochs over the whole training.
// The vectors are the training's own; after each epoch they are copied into
// the fields of "<map>_tinfo".
struct som_training_info {
    int32_t epochs = 0;
    double largest_error_avg = 0;
    double largest_error_max = 0;
    double largest_move_avg = 0;
    double largest_move_max = 0;
    std::vector<float> error_avg;
    std::vector<float> error_max;
    std::vector<float> move_avg;
    std::vector<float> move_max;
    std::vector<int32_t> epoch;
};

// Per-neuron statistics of the external fields ("-edata"): external_count
// values per neuron, neuron-major (neuron n, field f at n * external_count + f).
struct som_external_stats {
    std::vector<float> mean;
    std::vector<float> deviation;
    std::vector<float> weight;
    std::vector<float> prev_mean;
    std::vector<float> prev_deviation;
};

// Attached to the map record as `training`.
struct som_training_state {
    int32_t layers = 0;
    int32_t dim = 0;
    int32_t topology = SOM_LATTICE;
    int32_t record_count = 0;
    int32_t field_count = 0;
    std::string data_name;
    int32_t use_lookup = 0;
    int32_t correction_layers = 0;
    int32_t rule = 0;
    int32_t max_epochs = 0;
    float stop_criterion = 0;
    float weighting = 0;
    int32_t full_search = 0;
    std::unique_ptr<som_tree> tree;                     // the working tree, or none
    std::unique_ptr<som_options> options;               // none for classification and mdsomtr
    std::unique_ptr<som_training_info> training_info;   // "-tc" only

    // Copies made when a training starts (never pointers into entries).
    std::vector<float> rows;                  // record_count x field_count, row-major
    std::vector<int32_t> column_types;        // TYPE_INT or TYPE_FLOAT per data field
    std::vector<std::string> field_names;     // the data fields' names
    std::vector<float> sample_weights;        // "-sw": one per record; empty: every weight 1.0
    int32_t external_count = 0;               // "-edata" fields
    std::vector<std::string> external_names;
    std::vector<float> external_rows;         // record_count x external_count, row-major
    som_external_stats external;

    // Output frames written during the training, as absolute paths.
    std::string map_path;                     // the map entry
    std::string tinfo_path;                   // "<map>_tinfo" ("-tc")
    std::string stat_path;                    // the statistics frame ("-edata")

    // Search scratch, one per thread; [0] serves single-threaded callers.
    std::vector<som_search_scratch> scratch;
    // Per neuron and field 1 / (2 s^2 + 0.01) of the neuron's spread s, the
    // divisor of the missing-aware score; kept in step with the spreads by
    // smooth_layer (total x field_count, neuron-major). score_totals holds
    // per neuron the sums of these factors and of s^2 over all fields, so a
    // score subtracts the few missing fields instead of summing the rest.
    std::vector<float> score_factor;
    std::vector<double> score_totals;  // 2 per neuron
};

// ---- Data, record reading and work lists ----------------------------------

// Allocates the data copy, the column types, the per-field tables with their
// defaults (with an options record), the neuron vectors and the tree's work
// vectors. -906 or -903 when memory runs out.
int alloc_training_vectors(som_training_state *state, som_tree *tree);
// Copies the data fields (int or float, record_count values each) into the
// state's row block and notes their names and types. -203 for a field of
// another length, -913 for a field neither int nor float, -914 (with a
// detail line) for a nan or an infinity.
int copy_training_data(som_training_state *state, name_entry *const *fields, int count);

// The one missing-value test (see the top of this header).
bool som_value_missing(const som_options *options, float value);
// 0 complete; 1 when a value is missing; plus 2 with second_code_mode when a
// value matches ed_code. -909 past the last record.
int record_missing_status(const som_training_state *state, int32_t record);
// Counts and lists the incomplete records (missing-data mode only): fills
// incomplete_records, record_slot and incomplete_count. -99901 when the two
// passes disagree, -906 when memory runs out.
int list_incomplete_records(som_training_state *state);

// Allocates the lookup table (every record at the root) and, with an options
// record, the candidate caches (the root, count 1, per incomplete record).
// Both always exist, also with "-L". -911 when memory runs out; -99912 when
// the recount of incomplete records disagrees with the list.
int alloc_lookup_table(som_training_state *state, som_tree *tree);

// Copies record r into x (when given; callers pass tree->record, the current
// record of the searches) and, with an options record, sets field_mask
// (missing values), record_missing (any missing value, or an ed_code value
// with second_code_mode) and current_slot. 0, or -909.
int read_training_record(som_training_state *state, int32_t record, float *x);
// Record r as floats without any missing-value test. 0, or -909.
int read_record_plain(const som_training_state *state, int32_t record, float *x);
// External record r: its values and weight; `missing` (external_count
// values) marks the values of the "-md" code (with "-md" or "-ed" given, even
// when the training data turned out complete). 0, or -909.
int read_external_record(const som_training_state *state, int32_t record, float *values,
                         int32_t *missing, float *weight);
// The record's weight: its "-sw" value, else 1.0.
float record_weight(const som_training_state *state, int32_t record);

// Frees the copies, the work lists and the search scratch of a training that
// has ended; the options and the bare tree stay.
void release_training_copies(som_training_state *state);
// free_training_state(state), declared with the map record that holds the
// state (som_record.h), frees a state made with new and everything it owns.

// build_som_tree for the training state's layers, dim and topology.
int tssom_build_tree(const som_training_state *state, som_tree *tree);
// Gives `neuron` and every neuron below it the five vectors of the state's
// field_count values, all zero; -903 when memory runs out.
int alloc_neuron_vectors(const som_training_state *state, som_tree *tree, int32_t neuron);

// ---- Search ---------------------------------------------------------------

// Squared Euclidean distance. With *below set on entry the whole sum is
// returned and *below stays set. Otherwise summing stops once the partial sum
// reaches `bound` (then the bound is returned, *below clear); a final sum
// below the bound sets *below and is returned. The summation order is fixed:
// eight lanes (field k to lane k mod 8) combined pairwise, the bound checked
// after every 16 fields; partial sums never decrease, so stopping early never
// changes the outcome.
float partial_sq_distance(const float *a, const float *b, int count, float bound, int *below);

// Distance that skips record values within 1e-10 of `code`, scaled by
// count / (count - missing); flag and bound as partial_sq_distance. A record
// whose values are all missing has distance 0 with the flag set.
float missing_aware_distance(const float *weights, const float *record, int count, float bound,
                             int *below, float code);

// Best-matching neuron of `target_layer`, descending from the candidates
// (neuron numbers). The best's score is set. When the best lies above the
// target layer, correction_layers is below the target and use_lookup is 1,
// the record's lookup entry becomes that best (record < 0: none).
int32_t tree_search(som_training_state *state, som_tree *tree, int target_layer,
                    const int32_t *candidates, int32_t count, int32_t record, const float *x);
// Best-matching neuron of a layer by scanning it in number order.
int32_t full_layer_search(som_training_state *state, som_tree *tree, int layer, const float *x);

// Score of a neuron for the current record (tree->record, field_mask).
// Reads the neuron's spread through score_factor.
float missing_aware_score(const som_training_state *state, const som_tree *tree, int32_t neuron);
// One layer down from the options' candidate list; the new list replaces it.
// The best neuron, or -1 when the list has no sons to expand to.
int32_t expand_candidates(som_training_state *state, som_tree *tree);
// Best neuron of layer `target_layer` (>= 1) for the current incomplete
// record: from its cache (current_slot) when use_cache is set, else from the
// candidate list, which the caller has set to the root alone.
int32_t missing_aware_search(som_training_state *state, som_tree *tree, int target_layer,
                             int use_cache);

// ---- Training -------------------------------------------------------------

// Trains layers layers_done .. stop_layer - 1 (stepwise) or all layers.
// Prints " Trained layer %d - epochs %d" per layer and the training time.
// `info` is the state's training-curve block or null. 0 or the first error.
int tssom_train(root_handle root, som_training_state *state, som_tree *tree,
                som_training_info *info);
// Exact start neurons (and caches) on layer P before layer P + 1 is trained.
int correct_lookup(som_training_state *state, som_tree *tree, int layer);
// Initial weights of layer L from the fathers (layer 1 jittered by
// next_random, by no more than a share of the spread of the records in the
// root's cell: cell_spread, one value per field, or else the root's own
// spread). 0 or -908.
int init_layer_from_fathers(som_training_state *state, som_tree *tree, int layer,
                            const float *cell_spread = nullptr);
// Batch epochs of layer L until the stop test. 0 or an error.
int train_layer_epochs(root_handle root, som_training_state *state, som_tree *tree, int layer,
                       som_training_info *info, int *epochs);
// Clears the accumulators of layer L (prev_hits := truncated hits + 1).
void reset_layer_accumulators(som_training_state *state, som_tree *tree, int layer);
// Adds value x of field k with weight v in epoch e; answers the field's
// deviation |weights[k] - x|.
double accumulate_field(som_neuron *neuron, float x, int k, int epoch, double v,
                        const som_options *options);
// New weights and spreads of layer L from the accumulated means (and the
// layer's score factors). 0 or -907.
int smooth_layer(som_training_state *state, som_tree *tree, int layer);
// Recomputes score_factor of layer L from its spreads.
void update_score_factors(som_training_state *state, const som_tree *tree, int layer);
// Per-neuron statistics of the external fields after layer L ("-edata").
int layer_external_statistics(root_handle root, som_training_state *state, som_tree *tree,
                              int layer);

// ---- Editing and imputation (bodies elsewhere) ----------------------------

// Editing on layer L after a training (and "edit"). A name the run needs
// but that is empty gives -3.
int edit_with_map(root_handle root, som_training_state *state, som_tree *tree, int layer,
                  const char *eref_name, const char *eiout_name, const char *edout_name);
// Imputation on layer L after a training (and "impute"). A name the run
// needs but that is empty gives -3.
int impute_with_map(root_handle root, som_training_state *state, som_tree *tree, int layer,
                    const char *icout_name, const char *eiout_name, const char *eref_name,
                    const char *cliout_name);
// 1 when item index_a of a equals item index_b of b (ints and floats by
// value, strings by text, two null strings equal), 0 when not or when either
// field is not of that type or lacks the item, -913 for another type.
int values_equal(const name_entry *a, const name_entry *b, int32_t index_a, int32_t index_b, int type);

}  // namespace ril
