// Peer exchange of name-space items (chain slot 19).
#pragma once

#include "ril.h"

namespace ril {

int remote_commands(root_handle root, const char *word, ret_buffer **reply);

}  // namespace ril
