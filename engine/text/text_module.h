// Text coding and model evaluation (chain slot 12).
#pragma once

#include "kernel/interpreter/command_modules.h"
#include "ril.h"

namespace ril {

int text_commands(const module_call &call);

// The module's word table, for the checks that walk every command word.
struct word_table;
extern const word_table text_table;

}  // namespace ril
