// A command word that no module claims runs the macro or command file of that name.
// Not built yet: the word is left to the next module of the chain.
#include "kernel/command_modules.h"

namespace ril {

int run_script(root_handle, const char *, ret_buffer **, const char *)
{
    return ERR_UNKNOWN_COMMAND;
}

}  // namespace ril
