// Text coding and model evaluation (chain slot 12).
#pragma once

#include "ril.h"

namespace ril {

int text_commands(root_handle root, const char *word, ret_buffer **reply);

}  // namespace ril
