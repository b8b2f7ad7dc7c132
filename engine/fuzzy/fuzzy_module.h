// The fuzzy-set command module (chain slot 5).
#pragma once

#include "kernel/interpreter/command_modules.h"
#include "ril.h"

namespace ril {

int fuzzy_commands(const module_call &call);

// The module's word table, for the checks that walk every command word.
struct word_table;
extern const word_table fuzzy_table;

}  // namespace ril
