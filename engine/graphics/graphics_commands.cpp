// The graphics command module.
// Not built yet: the word is left to the next module of the chain.
#include "graphics/graphics_module.h"

namespace ril {

int graphics_commands(const module_call &)
{
    return ERR_UNKNOWN_COMMAND;
}

}  // namespace ril
