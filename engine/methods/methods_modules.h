// The command modules of the analysis methods: the method family (chain slot 9,
// which also reads the raw argument text) and matrix and statistics words (slot 18).
#pragma once

#include "kernel/interpreter/command_modules.h"
#include "ril.h"

namespace ril {

int method_commands(const module_call &call);
int matrix_commands(const module_call &call);

// The word table of slot 18, for the checks that walk every command word.
struct word_table;
extern const word_table matrix_table;

}  // namespace ril
