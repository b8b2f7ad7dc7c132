// The fuzzy-set command module (chain slot 5).
#pragma once

#include "kernel/interpreter/command_modules.h"
#include "ril.h"

namespace ril {

int fuzzy_commands(const module_call &call);

}  // namespace ril
