// The handlers of the map words in the module's table (som_commands.cpp):
// each gets its options read and typed by the kernel's reader.
#pragma once

#include "kernel/interpreter/command_words.h"
#include "ril.h"

namespace ril {

// The operations of the training handler: "somtr" trains and classifies with
// "-cout"; "som" only trains.
constexpr int SOM_TRAIN_AND_CLASSIFY = 0;
constexpr int SOM_TRAIN_ONLY = 1;

int cmd_somtr(const module_call &call, const command_args &a);     // training, then "-cout"
int cmd_somcl(const module_call &call, const command_args &a);     // classification
int cmd_smhsom(const module_call &call, const command_args &a);    // smoothing over the lattice
int cmd_somproj(const module_call &call, const command_args &a);   // projection between neighbours
int cmd_calcumat(const module_call &call, const command_args &a);  // U-matrix
int cmd_somlayer(const module_call &call, const command_args &a);  // layer of every neuron
int cmd_somindex(const module_call &call, const command_args &a);  // lattice coordinates of every neuron
int cmd_somgrid(const module_call &call, const command_args &a);   // scaled lattice coordinates
int cmd_somsprd(const module_call &call, const command_args &a);   // growing classes over the lattice
int cmd_somstep(const module_call &call, const command_args &a);   // one more layer of a stepwise training
int cmd_somcont(const module_call &call, const command_args &a);   // the rest of a stepwise training
int cmd_impute(const module_call &call, const command_args &a);    // imputation with a map in training
int cmd_edit(const module_call &call, const command_args &a);      // editing with a map in training

}  // namespace ril
