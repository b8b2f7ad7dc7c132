// The graphics command module (chain slot 4).
#pragma once

#include "ril.h"

namespace ril {

int graphics_commands(root_handle root, const char *word, ret_buffer **reply);

}  // namespace ril
