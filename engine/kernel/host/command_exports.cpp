// The RIL_ exports that set the engine's paths, run command lines and hand
// replies to the host.
#include "ril.h"

#include <new>

#include "kernel/executor/command_files.h"
#include "kernel/executor/executor.h"
#include "kernel/platform/c_locale.h"
#include "kernel/interpreter/messages.h"
#include "kernel/interpreter/ret_buffer.h"
#include "kernel/platform/error_detail.h"
#include "kernel/platform/interruption.h"

void RIL_set_prog_path(const char *dir)
{
    ril::c_locale_scope guard;
    // A null directory leaves the current home directory as it is.
    if (dir)
        ril::set_home_directory(dir);
}

int RIL_set_include_path(const char *path_list)
{
    ril::c_locale_scope guard;
    // Unlike the program path, a null list is not ignored: it is stored as an empty one.
    return ril::store_include_path(path_list ? path_list : "");
}

int RIL_run_command(root_handle root, const char *line, ret_buffer **reply, char **argv, int argc,
                    int echo_line)
{
    ril::c_locale_scope guard;
    ril::clear_interrupt();  // a request made before this line is not for it
    return ril::run_command(root, line, reply, argv, argc, echo_line);
}

int RIL_execute_command(root_handle root, const char *line, ret_buffer **reply, char **argv,
                        int argc, int echo_line)
{
    ril::c_locale_scope guard;
    ril::clear_interrupt();
    return ril::execute_command(root, line, reply, argv, argc, echo_line);
}

void RIL_interrupt(void)
{
    // Only the request is made here. Both command exports clear it as they start, so it counts
    // only when it arrives while a line is running.
    ril::request_interrupt();
}

int RIL_print_ret_buffer(ret_buffer **reply, ril_reply_print_fn fn)
{
    ril::c_locale_scope guard;
    // The reply is freed without a print function too, so the host gives it up on either path.
    if (!fn) {
        ril::ret_buffer_free(reply);
        return 0;
    }
    return ril::print_and_free_ret_buffer(reply, fn);
}

int RIL_print_buffer_to_string(const ret_buffer *reply, char *out, int length, int mode)
{
    ril::c_locale_scope guard;
    // A missing output buffer answers a plain -1, not ERR_BAD_PARAMETERS as the exports below do.
    if (!out)
        return -1;
    return ril::format_ret_buffer(reply, out, length, mode);
}

int RIL_note_error_detail(int code, const char *text)
{
    if (!text)
        return ERR_BAD_PARAMETERS;
    // An exception must not leave through the C interface, so it ends here as an error code.
    try {
        ril::note_error_detail(code, text);
    } catch (const std::bad_alloc &) {
        return ERR_NO_MEMORY;
    }
    return 0;
}

int RIL_print_message(const char *text)
{
    ril::c_locale_scope guard;
    if (!text)
        return ERR_BAD_PARAMETERS;
    ril::msg_print(text);
    return 0;
}
