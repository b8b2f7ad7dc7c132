// Sequence and map-topology tools, map training with missing values.
// Not built yet: the word is left to the next module of the chain.
#include "kernel/command_modules.h"

namespace ril {

int sequence_commands(root_handle, const char *, ret_buffer **)
{
    return ERR_UNKNOWN_COMMAND;
}

}  // namespace ril
