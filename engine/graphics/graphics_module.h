// The graphics command module (chain slot 4).
#pragma once

#include "kernel/interpreter/command_modules.h"
#include "ril.h"

namespace ril {

int graphics_commands(const module_call &call);

// The module's word table, for the checks that walk every command word.
struct word_table;
extern const word_table graphics_table;

}  // namespace ril
