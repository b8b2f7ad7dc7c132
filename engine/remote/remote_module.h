// Peer exchange of name-space items (chain slot 19).
#pragma once

#include "kernel/interpreter/command_modules.h"
#include "kernel/interpreter/command_words.h"
#include "ril.h"

namespace ril {

extern const word_table remote_table;

int remote_commands(const module_call &call);

}  // namespace ril
