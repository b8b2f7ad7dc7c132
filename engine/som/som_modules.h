// The command modules of the map floor: map words (chain slot 6), sequence and
// map-topology words with the training with missing values (slot 13), and
// linguistic rules (slot 15).
#pragma once

#include "ril.h"

namespace ril {

int som_commands(root_handle root, const char *word, ret_buffer **reply);
int sequence_commands(root_handle root, const char *word, ret_buffer **reply);
int rule_commands(root_handle root, const char *word, ret_buffer **reply);

}  // namespace ril
