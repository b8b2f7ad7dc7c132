// The chain and the hooks the engine's assembly installs.
#include "kernel/interpreter/engine_hooks.h"

#include "kernel/interpreter/command_modules.h"

namespace ril {

const kernel_hooks *engine_hooks = nullptr;
std::span<const chain_slot> command_chain;

void install_engine(const chain_slot *chain, const kernel_hooks *hooks)
{
    command_chain = std::span<const chain_slot>(chain, command_chain_length);
    engine_hooks = hooks;
}

}  // namespace ril
