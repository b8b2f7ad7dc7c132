// The one reset of engine-wide kernel state.
#include "kernel/host/kernel_state.h"

#include "kernel/interpreter/engine_hooks.h"
#include "kernel/executor/executor.h"
#include "kernel/host/host.h"
#include "kernel/interpreter/message_buffer.h"
#include "kernel/interpreter/messages.h"
#include "kernel/numbers/random.h"
#include "kernel/namespace/scratch.h"
#include "kernel/platform/invariants.h"
#include "kernel/platform/large_blocks.h"

namespace ril {

void reset_kernel_state()
{
    scratch_free_all(&command_scratch, nullptr);
    print_function = append_message;
    echo_flag = 1;
    cmdlog_active = 0;
    cmdlog_file_name[0] = '\0';
    saved_print_function = nullptr;
    reset_random_state();
    reset_interpreter_state();
    // Also deletes the library's own root and clears global_np, so the exports on the global root
    // answer ERR_NO_ROOT until a root is set or made again.
    reset_host_state();
    RIL_ASSERT(engine_hooks != nullptr);
    engine_hooks->reset_module_state();
    // Kept last so that any large blocks the earlier steps give back to the cache are released as
    // well.
    release_cached_large_blocks();
}

}  // namespace ril
