// Peer exchange of name-space items.
// Not built yet: the word is left to the next module of the chain.
#include "remote/remote_module.h"

namespace ril {

int remote_commands(const module_call &)
{
    return ERR_UNKNOWN_COMMAND;
}

}  // namespace ril
