// The command modules of the map floor: map words (chain slot 6), sequence and
// map-topology words with the training with missing values (slot 13), and
// linguistic rules (slot 15).
#pragma once

#include "kernel/interpreter/command_modules.h"
#include "ril.h"

namespace ril {

int som_commands(const module_call &call);
int sequence_commands(const module_call &call);
int rule_commands(const module_call &call);

// The modules' word tables, for the checks that walk every command word.
struct word_table;
extern const word_table som_table;
extern const word_table sequence_table;
extern const word_table rule_table;

}  // namespace ril
