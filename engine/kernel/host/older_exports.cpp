// The older export family: the message buffer, and commands and items on the
// library's global root instead of a host's root cell.
#include "ril.h"

#include "kernel/namespace/frames.h"
#include "kernel/host/host.h"
#include "kernel/host/host_items.h"
#include "kernel/interpreter/message_buffer.h"
#include "kernel/interpreter/messages.h"
#include "kernel/executor/executor.h"
#include "kernel/platform/c_locale.h"
#include "kernel/interpreter/ret_buffer.h"

namespace ril {
namespace {

using command_runner = int (*)(root_handle, const char *, ret_buffer **, char **, int, int);

// Runs a line on the global root; with out given, formats the reply into it
// and prints that text. Raw replies (mode 2) are bytes, not text: they are
// not printed. The reply is always freed.
int run_on_global_root(command_runner run, const char *line, char *out, int length, int mode)
{
    if (!global_np)
        return ERR_NO_ROOT;
    ret_buffer *reply = nullptr;
    // The runner gets the address of global_np itself, so a root pointer it writes through that
    // cell becomes the global root for later calls.
    int rc = run(&global_np, line, &reply, nullptr, 0, 1);
    // rc is not consulted: the reply of a failed command is formatted too, and reply is still null
    // here if the runner stored none. With a null out or a length of 0 or less, only the return
    // code is left.
    if (out && length > 0) {
        format_ret_buffer(reply, out, length, mode);
        if (mode == 0 || mode == 1)
            msg_print(out);
    }
    ret_buffer_free(&reply);
    return rc;
}

// Runs an item step on the global root in the "C" locale; -130 until a
// root is set.
template <typename Step, typename... Args>
int on_global_root(Step step, Args... args)
{
    // The guard lives until the step has returned, so the item exports below that go through here
    // take none of their own.
    c_locale_scope guard;
    if (!global_np)
        return ERR_NO_ROOT;
    return step(&global_np, args...);
}

}  // namespace
}  // namespace ril

int rilGetMsgBuf(char *out, int length)
{
    ril::c_locale_scope guard;
    return ril::copy_message_buffer(out, length);
}

int rilClearMsgBuf(void)
{
    ril::c_locale_scope guard;
    ril::clear_message_buffer();
    return 0;
}

int set_RIL_message_window(void *window)
{
    ril::c_locale_scope guard;
    ril::set_message_window(window);
    return 0;
}

int rilSetMsgWin(void *window)
{
    return set_RIL_message_window(window);
}

// Uses mode 1, so the reply is printed as well when out is given. The message buffer is not
// renewed first, as it is in rilRunCmd and rilExecCmd.
int run_RIL_command(const char *line, char *out, int length)
{
    ril::c_locale_scope guard;
    return ril::run_on_global_root(ril::run_command, line, out, length, 1);
}

int rilRunCmd(const char *line, char *out, int length, int mode)
{
    ril::c_locale_scope guard;
    // Renewed before the root check: a failure here gives -1 even when no root is set, the line is
    // not run and out stays unwritten.
    if (ril::renew_message_buffer() != 0)
        return -1;
    return ril::run_on_global_root(ril::run_command, line, out, length, mode);
}

int rilExecCmd(const char *line, char *out, int length, int mode)
{
    ril::c_locale_scope guard;
    if (ril::renew_message_buffer() != 0)
        return -1;
    return ril::run_on_global_root(ril::execute_command, line, out, length, mode);
}

// Returns the function just installed, not the one it replaces, so a caller that means to restore
// the old one must have kept it. reset_kernel_state puts append_message back.
ril_print_fn SetPrintFunction(ril_print_fn fn)
{
    ril::c_locale_scope guard;
    return ril::print_function = fn;
}

// Success is 1, not 0. Each call drops the current global root before making a new one, so a host
// that wants its own root has to call set_global_np afterwards.
int Init_RIL_Lib(void)
{
    ril::c_locale_scope guard;
    return ril::library_init();
}

// Copies the pointer held in the cell, not the cell's address: later changes to the host's cell
// are not seen here, so the host must set another root before it deletes this one. A cell holding
// null is accepted and makes later item calls return ERR_NO_ROOT.
int set_global_np(root_handle cell)
{
    ril::c_locale_scope guard;
    if (!cell)
        return ERR_NO_ROOT;
    ril::global_np = *cell;
    return 0;
}

// ---- Items on the global root ------------------------------------------------

int get_nfields(const char *frame_path, int *count)
{
    return ril::on_global_root(ril::host_get_nfields, frame_path, count);
}

int rilGetNItems(const char *frame_path, int *count)
{
    return get_nfields(frame_path, count);
}

// No length is passed, so out needs room for host_text_limit characters and the NUL, 256 bytes.
int get_fname(const char *frame_path, int index, char *out)
{
    return ril::on_global_root(ril::host_get_fname, frame_path, index, out);
}

int rilGetItemName(const char *frame_path, int index, char *out)
{
    return get_fname(frame_path, index, out);
}

// *type is read before it is written: it goes in as the filter and comes out as the entry's type,
// so it must be set before the call. With TYPE_INT in it, a float field gives -118 and *type
// becomes TYPE_FLOAT; TYPE_ANY or a null pointer filters nothing.
int get_ftype(const char *path, int *type)
{
    int filter = type ? *type : TYPE_ANY;
    return ril::on_global_root(ril::host_get_ftype, path, filter, USAGE_ANY, type);
}

int rilGetItemType(const char *path, int *type)
{
    return get_ftype(path, type);
}

int get_flength(const char *path, int *count)
{
    return ril::on_global_root(ril::host_get_flength, path, count);
}

int rilGetItemLen(const char *path, int *count)
{
    return get_flength(path, count);
}

int get_int(const char *path, int index, int *value)
{
    return ril::on_global_root(ril::host_get_int, path, index, value);
}

int rilGetInt(const char *path, int index, int *value)
{
    return get_int(path, index, value);
}

int get_float(const char *path, int index, float *value)
{
    return ril::on_global_root(ril::host_get_float, path, index, value);
}

int rilGetFloat(const char *path, int index, float *value)
{
    return get_float(path, index, value);
}

// Gives a copy, cut at host_text_limit, so out needs 256 bytes as in get_fname. A null string
// arrives as "".
int get_string(const char *path, int index, char *out)
{
    return ril::on_global_root(ril::host_copy_string, path, index, out);
}

int rilGetString(const char *path, int index, char *out)
{
    return get_string(path, index, out);
}

// An index outside the frame gives 1 here, where get_fname gives -104 for it.
int get_field_ptr(const char *frame_path, int index, void **data, int *count)
{
    return ril::on_global_root(ril::host_get_field_ptr, frame_path, index, data, count);
}

int create_new_frame(const char *path)
{
    return ril::on_global_root(ril::host_create_frame, path);
}

int rilCreateFrame(const char *path)
{
    return create_new_frame(path);
}

int create_ivector(const char *frame_path, const char *name, int count)
{
    return ril::on_global_root(ril::host_create_vector, frame_path, name, TYPE_INT, count);
}

int rilCreateIntField(const char *frame_path, const char *name, int count)
{
    return create_ivector(frame_path, name, count);
}

int create_fvector(const char *frame_path, const char *name, int count)
{
    return ril::on_global_root(ril::host_create_vector, frame_path, name, TYPE_FLOAT, count);
}

int rilCreateFloatField(const char *frame_path, const char *name, int count)
{
    return create_fvector(frame_path, name, count);
}

// The strings start as null, which get_string reads back as "".
int create_svector(const char *frame_path, const char *name, int count)
{
    return ril::on_global_root(ril::host_create_vector, frame_path, name, TYPE_STRING, count);
}

int rilCreateStringField(const char *frame_path, const char *name, int count)
{
    return create_svector(frame_path, name, count);
}

// Writes to usage-101 fields only and answers -1200 for an index outside the vector, where get_int
// answers -106.
int set_int(const char *path, int index, int value)
{
    return ril::on_global_root(ril::host_set_int, path, index, value);
}

int rilSetInt(const char *path, int index, int value)
{
    return set_int(path, index, value);
}

int set_float(const char *path, int index, float value)
{
    return ril::on_global_root(ril::host_set_float, path, index, value);
}

int rilSetFloat(const char *path, int index, float value)
{
    return set_float(path, index, value);
}

int set_string(const char *path, int index, const char *text)
{
    return ril::on_global_root(ril::host_set_string, path, index, text);
}

int rilSetString(const char *path, int index, const char *text)
{
    return set_string(path, index, text);
}

// The field gets copies of the values, so the caller keeps its array and may change or free it
// afterwards.
int ril_insert_ifield(const char *frame_path, const char *name, int count, const int *values)
{
    return ril::on_global_root(ril::host_insert_ints, frame_path, name, count, values);
}

int rilInsertIField(const char *frame_path, const char *name, int count, const int *values)
{
    return ril_insert_ifield(frame_path, name, count, values);
}

int ril_insert_ffield(const char *frame_path, const char *name, int count, const float *values)
{
    return ril::on_global_root(ril::host_insert_floats, frame_path, name, count, values);
}

int rilInsertFField(const char *frame_path, const char *name, int count, const float *values)
{
    return ril_insert_ffield(frame_path, name, count, values);
}

int rilInsertSField(const char *frame_path, const char *name, int count, char **texts)
{
    return ril::on_global_root(ril::host_insert_strings, frame_path, name, count, texts);
}

// get_entry_data takes the root cell first, like the host_ steps, so on_global_root can call it
// directly; rilGetFrame and rilGetStruct work the same way.
int rilGetItem(const char *path, int *type, int *usage, int *count, void **data)
{
    return ril::on_global_root(ril::get_entry_data, path, type, usage, count, data);
}

int rilGetFrame(const char *path, int *usage, int *count, name_entry ***members)
{
    return ril::on_global_root(ril::get_frame_items, path, usage, count, members);
}

int rilGetStruct(const char *path, int *usage, void **record)
{
    return ril::on_global_root(ril::get_struct_data, path, usage, record);
}
