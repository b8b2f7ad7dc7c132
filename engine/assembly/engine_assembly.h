// The engine's assembly: every command module in its chain slot and the
// kernel's hooks filled with the functions of the floors above it.
#pragma once

#include "kernel/interpreter/engine_hooks.h"

namespace ril {

// Installs the chain and the hooks into the kernel (install_engine). The
// library's entry runs it when libril.so is loaded, the assembly's own entry
// when a test, fuzz or benchmark program that links the engine starts.
void assemble_engine();

// The hooks the assembly installs (engine_hooks.cpp).
extern const kernel_hooks assembled_hooks;

}  // namespace ril
