// Text coding and model evaluation.
// Not built yet: the word is left to the next module of the chain.
#include "kernel/command_modules.h"

namespace ril {

int text_commands(root_handle, const char *, ret_buffer **)
{
    return ERR_UNKNOWN_COMMAND;
}

}  // namespace ril
