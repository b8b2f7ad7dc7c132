// Text coding and model evaluation.
// Not built yet: the word is left to the next module of the chain.
#include "text/text_module.h"

namespace ril {

int text_commands(const module_call &)
{
    return ERR_UNKNOWN_COMMAND;
}

}  // namespace ril
