// Matrix and statistics commands.
// Not built yet: the word is left to the next module of the chain.
#include "methods/methods_modules.h"

namespace ril {

int matrix_commands(const module_call &)
{
    return ERR_UNKNOWN_COMMAND;
}

}  // namespace ril
