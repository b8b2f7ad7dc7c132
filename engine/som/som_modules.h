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

}  // namespace ril
