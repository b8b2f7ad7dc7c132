// Name-space commands: the module's word table, and the directory words
// (md, rd, cd, pwd, rm, ren) that are thin fronts to the name space.
#include "kernel/namespace/namespace_commands.h"

#include <cstring>
#include <string>

#include "kernel/interpreter/command_modules.h"
#include "kernel/interpreter/command_words.h"
#include "kernel/namespace/namespace.h"
#include "kernel/namespace/namespace_words.h"
#include "kernel/interpreter/ret_buffer.h"

namespace ril {
namespace {

int cmd_md(const module_call &call, const command_args &a)
{
    return make_directory(call.root, a.positional(0));
}

int cmd_rd(const module_call &call, const command_args &a)
{
    return remove_directory(call.root, a.positional(0));
}

// The current directory lives in the "/sys" record, which is what root
// points into: changing *root changes it for every later command.
int cmd_cd(const module_call &call, const command_args &a)
{
    name_entry *list = nullptr;
    int rc = resolve_directory(call.root, a.positional(0), &list);
    if (rc != 0)
        return rc;
    if (!list)
        return ERR_NO_DIRECTORY;
    *call.root = list;
    return 0;
}

int cmd_pwd(const module_call &call, const command_args &)
{
    std::string path;
    int rc = print_working_directory(*call.root, path);
    return rc != 0 ? rc : ret_buffer_put_string(call.reply, path.c_str());
}

// rm path | rm -r path | rm -ref path | rm -fr frame member: the first word
// sets how many follow. "rm *" names an entry "*"; only "rm -r *" clears a
// directory.
int cmd_rm(const module_call &call, const command_args &a)
{
    const char *first = a.positional(0);
    const int count = a.positional_count();
    if (std::strcmp(first, "-r") == 0)
        return count == 2 ? remove_path(call.root, a.positional(1)) : ERR_BAD_PARAMETERS;
    if (std::strcmp(first, "-ref") == 0)
        return count == 2 ? remove_entry_with_references(call.root, a.positional(1)) : ERR_BAD_PARAMETERS;
    if (std::strcmp(first, "-fr") == 0)
        return count == 3 ? remove_frame_member(call.root, a.positional(1), a.positional(2))
                          : ERR_BAD_PARAMETERS;
    return count == 1 ? remove_entry(call.root, first) : ERR_BAD_PARAMETERS;
}

int cmd_ren(const module_call &call, const command_args &a)
{
    return rename_entry(call.root, a.positional(0), a.positional(1));
}

constexpr option_spec transpose_options[] = {
    opt_path("-d", required), opt_path("-dout", required), opt_text("-pre", optional, "f")};

constexpr option_spec setdata_options[] = {
    opt_path("-f", required), opt_text("-vals", required), opt_number_text("-len"), opt_text("-t")};

constexpr option_spec len_options[] = {
    opt_path("-n", required), opt_path("-fout", required), opt_path("-dout")};

constexpr option_spec flds2str_options[] = {
    opt_path("-d", required), opt_path("-fout", required), opt_text("-sep", optional, "")};

constexpr option_spec insmacro_options[] = {opt_path("-f", required), opt_text("-n")};

// Compared in this order. ls reads its own line: its directory may stand
// anywhere among the options, and -stn and -fr take their value only when
// one follows.
constexpr command_word namespace_words[] = {
    arguments_row("md", 1, cmd_md),
    arguments_row("mkdir", 1, cmd_md),
    arguments_row("rd", 1, cmd_rd),
    arguments_row("rmdir", 1, cmd_rd),
    arguments_row("cd", 1, cmd_cd),
    bare_row("pwd", cmd_pwd),
    own_grammar_row("ls", cmd_ls),
    arguments_range_row("rm", 1, 3, cmd_rm),
    arguments_row("ren", 2, cmd_ren),
    arguments_range_row("copy", 2, 3, cmd_copy),
    word_row("transpose", transpose_options, cmd_transpose),
    arguments_range_row("select", 2, any_count, cmd_select),
    arguments_row("getdata", 1, cmd_getdata),
    arguments_row("viewdata", 1, cmd_viewdata),
    word_row("setdata", setdata_options, cmd_setdata),
    word_row("len", len_options, cmd_len),
    word_row("flds2str", flds2str_options, cmd_flds2str),
    word_row("insmacro", insmacro_options, cmd_insmacro),
};

}  // namespace

constexpr word_table namespace_table = make_word_table("namespace", namespace_words);

int namespace_commands(const module_call &call)
{
    return run_word_table(namespace_table, call);
}

}  // namespace ril
