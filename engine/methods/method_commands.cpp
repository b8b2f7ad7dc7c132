// The analysis-method dispatcher.
// Not built yet: the word is left to the next module of the chain.
#include "methods/methods_modules.h"

namespace ril {

int method_commands(const module_call &)
{
    return ERR_UNKNOWN_COMMAND;
}

}  // namespace ril
