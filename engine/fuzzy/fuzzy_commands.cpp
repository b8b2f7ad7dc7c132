// Fuzzy sets and their command module.
// Not built yet: the word is left to the next module of the chain.
#include "fuzzy/fuzzy_module.h"

namespace ril {

int fuzzy_commands(const module_call &)
{
    return ERR_UNKNOWN_COMMAND;
}

}  // namespace ril
