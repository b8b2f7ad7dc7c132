// Name-space commands: md, cd, ls, rm, copy, setdata, getdata, ...
// Not built yet: the word is left to the next module of the chain.
#include "kernel/command_modules.h"

namespace ril {

int namespace_commands(root_handle, const char *, ret_buffer **)
{
    return ERR_UNKNOWN_COMMAND;
}

}  // namespace ril
