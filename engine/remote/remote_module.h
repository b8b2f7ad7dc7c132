// Peer exchange of name-space items (chain slot 19).
#pragma once

#include "kernel/interpreter/command_modules.h"
#include "ril.h"

namespace ril {

int remote_commands(const module_call &call);

}  // namespace ril
