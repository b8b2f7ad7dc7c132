// The training state of a map in training, with its options record and its
// training-curve block. The state hangs on the map record and is freed with
// it, so every block it owns is an owning member (vector, string, unique_ptr):
// whatever the training adds here is released by destruction.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "som/som_record.h"

namespace ril {

// Options and work lists of training, editing and imputation. Everything
// starts zero, empty or null; the defaults are written by the training.
struct som_options {
    int32_t impute = 0;
    int32_t missing_mode = 0;
    int32_t second_code_mode = 0;
    int32_t edit = 0;
    int32_t candidates = 0;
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
};

// Training curves ("-tc"): up to 300 recorded epochs over the whole training.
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

// Attached to the map record as `training`. The training adds its copies of
// the data here as owning members.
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
};

}  // namespace ril
