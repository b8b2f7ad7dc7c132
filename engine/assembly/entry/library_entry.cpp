// The library entry: runs when libril.so is loaded into a process. Only the
// shared library links this object; programs that link the engine's objects
// themselves link the assembly's entry (assembly_entry.cpp) instead.
#include "assembly/engine_assembly.h"
#include "kernel/host/host.h"
#include "kernel/platform/c_locale.h"
#include "kernel/platform/large_blocks.h"

namespace {

// Loading cannot fail: after a failed start-up global_np stays null and the
// older exports answer -130, while the RIL_ exports work on the host's roots.
__attribute__((constructor)) void ril_library_entry()
{
    ril::c_locale_scope guard;
    ril::keep_freed_heap_mapped();
    ril::assemble_engine();
    ril::library_init();
}

}  // namespace
