// The assembly's entry for programs that link the engine's objects directly
// (unit tests, fuzz targets, benchmarks): the chain and the hooks are
// installed when the program starts. Such programs set the rest of the engine
// up themselves; libril.so runs library_entry.cpp instead.
#include "assembly/engine_assembly.h"

namespace {

__attribute__((constructor)) void ril_assembly_entry() { ril::assemble_engine(); }

}  // namespace
