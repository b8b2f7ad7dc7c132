// The peer exchange command module (chain slot 19): starting and stopping the
// rendezvous service, the peer table, and one item sent or received per
// command. Status, peer id, item name and kind go to entries the caller
// names; the reply buffer is never written.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "kernel/interpreter/command_words.h"
#include "kernel/namespace/frames.h"
#include "kernel/namespace/namespace.h"
#include "kernel/namespace/typed_vectors.h"
#include "kernel/platform/error_detail.h"
#include "remote/peer_table.h"
#include "remote/remote_module.h"
#include "remote/transfer_drivers.h"
#include "remote/wire_format.h"

namespace ril {
namespace {

// ---- Option values -------------------------------------------------------------

bool digits_only(const char *text)
{
    if (!text || !*text)
        return false;
    for (const char *c = text; *c; c++)
        if (*c < '0' || *c > '9')
            return false;
    return true;
}

// A digits-only option below the limit: its value, the default when absent,
// -1 when malformed.
long digits_value(const command_args &a, const char *option, long absent, long limit)
{
    if (!a.has(option))
        return absent;
    const char *text = a.text(option);
    if (!digits_only(text) || std::strlen(text) > 9)
        return -1;
    long value = std::strtol(text, nullptr, 10);
    return value > limit ? -1 : value;
}

constexpr long max_peer_id = 999999999;

int check_id_and_port(const command_args &a)
{
    if (a.has("-id") && digits_value(a, "-id", -1, max_peer_id) < 0)
        return ERR_BAD_PARAMETERS;
    if (a.has("-p") && digits_value(a, "-p", 0, 65535) < 0)
        return ERR_BAD_PARAMETERS;
    return 0;
}

int check_transfer(const command_args &a)
{
    return a.has("-id") && digits_value(a, "-id", -1, max_peer_id) < 0 ? ERR_BAD_PARAMETERS : 0;
}

// ---- Outputs: each replaces whatever stands at its path -------------------------

// Takes away whatever stands at the path; nothing there is no error, and
// notes nothing in place of the command's own detail.
void clear_output_path(root_handle root, const char *path)
{
    error_detail_scope keep;
    remove_path(root, path);
}

int write_int_output(root_handle root, const char *path, int32_t value)
{
    if (!path)
        return 0;
    void *data = nullptr;
    int rc = alloc_typed_vector(TYPE_INT, 1, &data);
    if (rc)
        return rc;
    static_cast<int32_t *>(data)[0] = value;
    clear_output_path(root, path);
    rc = insert_field(root, nullptr, path, TYPE_INT, USAGE_FIELD, 1, data);
    if (rc)
        free_typed_vector(TYPE_INT, 1, data);
    return rc;
}

int write_text_output(root_handle root, const char *path, const std::string &text)
{
    if (!path)
        return 0;
    void *data = nullptr;
    int rc = alloc_typed_vector(TYPE_STRING, 1, &data);
    if (rc)
        return rc;
    char *copy = copy_text(text.c_str(), text.size());
    if (!copy) {
        free_typed_vector(TYPE_STRING, 1, data);
        return ERR_NO_MEMORY;
    }
    static_cast<char **>(data)[0] = copy;
    clear_output_path(root, path);
    rc = insert_field(root, nullptr, path, TYPE_STRING, USAGE_FIELD, 1, data);
    if (rc)
        free_typed_vector(TYPE_STRING, 1, data);
    return rc;
}

// The result, or the first output's failure when the command itself succeeded.
int with_output(int result, int output)
{
    return result ? result : output;
}

// ---- remoteinit, remoteend, idlist ---------------------------------------------

constexpr option_spec remote_options[] = {opt_text("-p"), opt_text("-d"), opt_text("-sout"),
                                          opt_text("-id")};

int remote_init(root_handle root, const command_args &a)
{
    const long port = digits_value(a, "-p", 0, 65535);
    if (port > 0 && start_remote_service(static_cast<uint16_t>(port)) != 0)
        return ERR_PEER_THREAD_CREATE;
    if (a.has("-d") && load_peer_table(root, a.text("-d")) == 0)
        return ERR_PEER_INIT_NO_FRAME;
    return 0;
}

// remoteinit [-p port] [-d frame] [-sout st] [-id n]
int cmd_remoteinit(const module_call &call, const command_args &a)
{
    int rc = a.has("-p") || a.has("-d") ? remote_init(call.root, a) : ERR_BAD_PARAMETERS;
    return with_output(rc, write_int_output(call.root, a.text("-sout"), rc == 0 ? 1 : 0));
}

// remoteend [-sout st]
int cmd_remoteend(const module_call &call, const command_args &a)
{
    int rc = stop_remote_service() == 0 ? 0 : ERR_PEER_THREAD_EXIT;
    return with_output(rc, write_int_output(call.root, a.text("-sout"), rc == 0 ? 1 : 0));
}

constexpr option_spec idlist_options[] = {opt_text("-d", required)};

// idlist -d frame
int cmd_idlist(const module_call &call, const command_args &a)
{
    return write_peer_frame(call.root, a.text("-d"));
}

// ---- send, sendb, receive, receiveb ----------------------------------------------

enum transfer_operation { op_send, op_sendb, op_receive, op_receiveb };

constexpr option_spec transfer_options[] = {
    opt_text("-d"),    opt_text("-c"),     opt_text("-f"),    opt_text("-m"),
    opt_text("-i"),    opt_text("-x"),     opt_text("-a"),    opt_text("-id"),
    opt_text("-sout"), opt_text("-idout"), opt_text("-nout"), opt_text("-tout")};

struct kind_option {
    const char *option;
    int kind;  // -1: the name only, the kind stays
};

constexpr kind_option kind_options[] = {
    {"-d", KIND_DATA_FRAME}, {"-c", KIND_CLASS_DATA}, {"-f", KIND_FIELD}, {"-m", KIND_MACRO},
    {"-i", KIND_IMAGE},      {"-x", KIND_MATRIX},     {"-a", -1}};

// The item's kind and name: the last kind option given sets the name, and
// its kind unless it is -a; an -a before it leaves the kind of the kind
// options before it. "*" is no name.
void item_of(const command_args &a, int *kind, const char **name)
{
    *kind = KIND_ANY;
    *name = nullptr;
    const char *last = a.last_given({"-d", "-c", "-f", "-m", "-i", "-x", "-a"});
    if (!last)
        return;
    // The kind: of the last option other than -a.
    const char *last_kind = a.last_given({"-d", "-c", "-f", "-m", "-i", "-x"});
    for (const kind_option &k : kind_options)
        if (last_kind && std::strcmp(k.option, last_kind) == 0)
            *kind = k.kind;
    const char *text = a.text(last);
    *name = text && std::strcmp(text, "*") != 0 ? text : nullptr;
}

int cmd_transfer(const module_call &call, const command_args &a)
{
    const bool sending = a.operation() == op_send || a.operation() == op_sendb;
    const bool blocking = a.operation() == op_sendb || a.operation() == op_receiveb;
    int kind = KIND_ANY;
    const char *name = nullptr;
    item_of(a, &kind, &name);
    if (sending && !name)
        return ERR_BAD_PARAMETERS;
    int id = static_cast<int>(digits_value(a, "-id", -1, max_peer_id));

    int status = 0;
    std::string received;
    int rc = sending ? send_command(call.root, name, &id, &kind, &status, blocking)
                     : receive_command(call.root, name, &received, &id, &kind, &status, blocking);
    int out = write_int_output(call.root, a.text("-sout"), status);
    if (rc != 0 || status != 1) {
        // A receive that took nothing leaves no earlier item's name behind.
        if (!sending && !out)
            out = write_text_output(call.root, a.text("-nout"), "");
        return with_output(rc, out);
    }
    out = out ? out : write_int_output(call.root, a.text("-idout"), id);
    const std::string item_name = name ? name : received;
    if (!out && !item_name.empty())
        out = write_text_output(call.root, a.text("-nout"), item_name);
    out = out ? out : write_int_output(call.root, a.text("-tout"), kind);
    return out;
}

constexpr command_word remote_words[] = {
    word_row("remoteinit", remote_options, cmd_remoteinit, check_id_and_port),
    word_row("remoteend", remote_options, cmd_remoteend, check_id_and_port),
    word_row("idlist", idlist_options, cmd_idlist),
    operation_row("send", op_send, transfer_options, cmd_transfer, check_transfer),
    operation_row("sendb", op_sendb, transfer_options, cmd_transfer, check_transfer),
    operation_row("receive", op_receive, transfer_options, cmd_transfer, check_transfer),
    operation_row("receiveb", op_receiveb, transfer_options, cmd_transfer, check_transfer),
};

}  // namespace

const word_table remote_table = make_word_table("remote", remote_words);

int remote_commands(const module_call &call)
{
    return run_word_table(remote_table, call);
}

}  // namespace ril
