// The one reset of engine-wide kernel state.
#include "kernel/kernel_state.h"

#include "kernel/executor.h"
#include "kernel/host.h"
#include "kernel/message_buffer.h"
#include "kernel/messages.h"
#include "kernel/random.h"
#include "kernel/scratch.h"
#include "som/rules.h"

namespace ril {

// Puts the output function, echo flag and command log fields back to fixed start values here, and
// leaves the random, interpreter, host and rule state to their own reset functions.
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
    reset_host_state();
    reset_rule_state();
}

}  // namespace ril
