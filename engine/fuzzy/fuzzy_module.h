// The fuzzy-set command module (chain slot 5).
#pragma once

#include "ril.h"

namespace ril {

int fuzzy_commands(root_handle root, const char *word, ret_buffer **reply);

}  // namespace ril
