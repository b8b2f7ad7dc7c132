// Text coding and model evaluation (chain slot 12).
#pragma once

#include "kernel/interpreter/command_modules.h"
#include "ril.h"

namespace ril {

int text_commands(const module_call &call);

}  // namespace ril
