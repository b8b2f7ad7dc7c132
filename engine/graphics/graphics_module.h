// The graphics command module (chain slot 4).
#pragma once

#include "kernel/interpreter/command_modules.h"
#include "ril.h"

namespace ril {

int graphics_commands(const module_call &call);

}  // namespace ril
