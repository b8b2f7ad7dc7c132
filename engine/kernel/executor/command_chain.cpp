// Walking the executor's chain of command modules.
#include "kernel/interpreter/command_modules.h"

#include <new>

namespace ril {

int offer_to_chain(const module_call &call)
{
    int result = ERR_UNKNOWN_COMMAND;
    for (size_t i = 0; i < command_chain.size() && result == ERR_UNKNOWN_COMMAND; i++) {
        try {
            result = command_chain[i].call(call);
        } catch (const std::bad_alloc &) {
            result = ERR_NO_MEMORY;
        }
    }
    return result;
}

}  // namespace ril
