// Matrix and statistics commands.
// Not built yet: the word is left to the next module of the chain.
#include "methods/methods_modules.h"

namespace ril {

int matrix_commands(root_handle, const char *, ret_buffer **)
{
    return ERR_UNKNOWN_COMMAND;
}

}  // namespace ril
