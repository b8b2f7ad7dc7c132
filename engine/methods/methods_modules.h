// The command modules of the analysis methods: the method family (chain slot 9,
// which also reads the raw argument text) and matrix and statistics words (slot 18).
#pragma once

#include "ril.h"

namespace ril {

int method_commands(root_handle root, const char *word, ret_buffer **reply, const char *args);
int matrix_commands(root_handle root, const char *word, ret_buffer **reply);

}  // namespace ril
