// Frames a training writes: the weight frame, the spreads, the training
// curves ("-tc") and the statistics of external fields ("-edata"). Frames
// written during a stepwise training are looked up again every time, by the
// absolute path noted when the training started.
#pragma once

#include <string>

#include "ril.h"

namespace ril {

struct som_training_state;

// `name` as an absolute path, seen from the current directory of `root`.
int absolute_path(root_handle root, const std::string &name, std::string &out);

// Checks that "<frame>.<field><suffix>" stays below the 50-character limit
// for every data field. 0 or -211.
int check_output_field_names(const som_training_state *state, const std::string &frame,
                             const char *suffix);
// The weight frame "<map>_W": one float field "<field>_w" per data field,
// one value per neuron.
int write_weight_frame(root_handle root, const som_training_state *state, const std::string &map_path);
// The frame `vout_name`: one float field "<field>_var" per data field with
// every neuron's spread.
int write_spread_frame(root_handle root, const som_training_state *state, const std::string &vout_name);

// Makes "<map>_tinfo" with its five fields of 300 values. 0, -203, or the
// name space's code.
int make_curve_frame(root_handle root, som_training_state *state, const std::string &map_name);
// Copies the recorded epochs into "<map>_tinfo" (the fields' length becomes
// the count). -203 when the frame is gone or reshaped.
int update_curve_frame(root_handle root, const som_training_state *state);

// Makes the statistics frame with "<field>_avg", "<field>_std" and
// "<field>_prior" per external field, one value per neuron.
int make_stat_frame(root_handle root, som_training_state *state);
// Copies the external statistics into the statistics frame. -203 when the
// frame is gone or reshaped.
int update_stat_frame(root_handle root, const som_training_state *state);

}  // namespace ril
