// The RIL_ exports that run command lines and hand replies to the host.
#include "ril.h"

#include "kernel/platform/c_locale.h"

// Answers ERR_NOT_IMPLEMENTED from each export here that returns a code, whatever its arguments.
// The two command runners first set the caller's reply pointer, when one is given, to null, so no
// stale buffer is taken for a reply.
void RIL_set_prog_path(const char *) {}
int RIL_set_include_path(const char *) { return ERR_NOT_IMPLEMENTED; }

int RIL_execute_command(root_handle, const char *, ret_buffer **reply, char **, int, int)
{
    if (reply)
        *reply = nullptr;
    return ERR_NOT_IMPLEMENTED;
}

int RIL_run_command(root_handle, const char *, ret_buffer **reply, char **, int, int)
{
    if (reply)
        *reply = nullptr;
    return ERR_NOT_IMPLEMENTED;
}

int RIL_print_ret_buffer(ret_buffer **, ril_reply_print_fn) { return ERR_NOT_IMPLEMENTED; }
int RIL_print_buffer_to_string(const ret_buffer *, char *, int, int) { return ERR_NOT_IMPLEMENTED; }
