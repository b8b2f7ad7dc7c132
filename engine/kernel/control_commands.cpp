// Control commands: if, while, echo, stop, return, cwd, randomize, srand, opsys.
// Not built yet: the word is left to the next module of the chain.
#include "kernel/command_modules.h"

namespace ril {

int control_commands(root_handle, const char *, ret_buffer **, const char *, char **, int)
{
    return ERR_UNKNOWN_COMMAND;
}

}  // namespace ril
