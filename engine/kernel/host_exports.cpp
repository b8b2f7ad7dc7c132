// The RIL_ exports a host calls. Placeholders until the host interface is
// built: setters store and return their argument, everything else fails
// cleanly with ERR_NOT_IMPLEMENTED.
#include "ril.h"

namespace {

// As statics these start out null, and passing null to a setter empties its callback again.
ril_show_fn show_callback;
ril_showfz_fn showfz_callback;
ril_update_fn update_callback;
ril_mac_fn mac_callback;
ril_print_fn print_callback;

}  // namespace

void RIL_MachinesWay(void) {}

// Like the four setters below, this returns the new callback and not the one replaced, so a host
// that wants the old one back must keep it.
ril_show_fn RIL_set_show_function(ril_show_fn fn) { return show_callback = fn; }
ril_showfz_fn RIL_set_showfz_function(ril_showfz_fn fn) { return showfz_callback = fn; }
ril_update_fn RIL_set_update_function(ril_update_fn fn) { return update_callback = fn; }
ril_mac_fn RIL_set_mac_function(ril_mac_fn fn) { return mac_callback = fn; }
ril_print_fn RIL_set_print_gui_message(ril_print_fn fn) { return print_callback = fn; }

void RIL_set_prog_path(const char *) {}
int RIL_set_include_path(const char *) { return ERR_NOT_IMPLEMENTED; }

int RIL_create_rootdir(root_handle root)
{
    // Cleared although the call fails, so a host that tests the cell instead of the code finds
    // null and not an uninitialised pointer.
    if (root)
        *root = nullptr;
    return ERR_NOT_IMPLEMENTED;
}

int RIL_init_sys_entry(root_handle) { return ERR_NOT_IMPLEMENTED; }
int RIL_delete_sys_entry(root_handle) { return ERR_NOT_IMPLEMENTED; }
int RIL_delete_rootdir(root_handle) { return ERR_NOT_IMPLEMENTED; }

int RIL_execute_command(root_handle, const char *, ret_buffer **reply, char **, int, int)
{
    // Cleared so that a host which looks at the reply whatever the code does not follow a stale
    // pointer.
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
// The output text is left unwritten, without even a NUL.
int RIL_print_buffer_to_string(const ret_buffer *, char *, int, int) { return ERR_NOT_IMPLEMENTED; }
