// Name-space commands: the module's word table, and the directory words
// (md, rd, cd, pwd, rm, ren) that are thin fronts to the name space.
#include "kernel/namespace/namespace_commands.h"

#include <cstring>
#include <string>

#include "kernel/interpreter/command_modules.h"
#include "kernel/namespace/namespace.h"
#include "kernel/namespace/namespace_words.h"
#include "kernel/interpreter/ret_buffer.h"
#include "kernel/interpreter/tokens.h"

namespace ril {

int read_exact_arguments(const char **args, int n)
{
    for (int i = 0; i < n; i++)
        if (!(args[i] = next_token()))
            return ERR_BAD_PARAMETERS;
    return next_token() ? ERR_BAD_PARAMETERS : 0;
}

namespace {

int cmd_md(root_handle root, ret_buffer **)
{
    const char *path;
    int rc = read_exact_arguments(&path, 1);
    return rc != 0 ? rc : make_directory(root, path);
}

int cmd_rd(root_handle root, ret_buffer **)
{
    const char *path;
    int rc = read_exact_arguments(&path, 1);
    return rc != 0 ? rc : remove_directory(root, path);
}

// The current directory lives in the "/sys" record, which is what root
// points into: changing *root changes it for every later command.
int cmd_cd(root_handle root, ret_buffer **)
{
    const char *path;
    int rc = read_exact_arguments(&path, 1);
    if (rc != 0)
        return rc;
    name_entry *list = nullptr;
    rc = resolve_directory(root, path, &list);
    if (rc != 0)
        return rc;
    if (!list)
        return ERR_NO_DIRECTORY;
    *root = list;
    return 0;
}

int cmd_pwd(root_handle root, ret_buffer **reply)
{
    int rc = read_exact_arguments(nullptr, 0);
    if (rc != 0)
        return rc;
    std::string path;
    rc = print_working_directory(*root, path);
    return rc != 0 ? rc : ret_buffer_put_string(reply, path.c_str());
}

int cmd_rm(root_handle root, ret_buffer **)
{
    const char *first = next_token();
    if (!first)
        return ERR_BAD_PARAMETERS;
    const char *args[2];
    int rc;
    if (std::strcmp(first, "-r") == 0) {
        rc = read_exact_arguments(args, 1);
        return rc != 0 ? rc : remove_path(root, args[0]);
    }
    if (std::strcmp(first, "-ref") == 0) {
        rc = read_exact_arguments(args, 1);
        return rc != 0 ? rc : remove_entry_with_references(root, args[0]);
    }
    if (std::strcmp(first, "-fr") == 0) {
        rc = read_exact_arguments(args, 2);
        return rc != 0 ? rc : remove_frame_member(root, args[0], args[1]);
    }
    // "rm *" names an entry "*"; only "rm -r *" clears a directory.
    rc = read_exact_arguments(args, 0);
    return rc != 0 ? rc : remove_entry(root, first);
}

int cmd_ren(root_handle root, ret_buffer **)
{
    const char *args[2];
    int rc = read_exact_arguments(args, 2);
    return rc != 0 ? rc : rename_entry(root, args[0], args[1]);
}

struct namespace_word {
    const char *word;
    int (*run)(root_handle root, ret_buffer **reply);
};

// Compared in this order.
constexpr namespace_word namespace_words[] = {
    {"md", cmd_md},           {"mkdir", cmd_md},         {"rd", cmd_rd},
    {"rmdir", cmd_rd},        {"cd", cmd_cd},            {"pwd", cmd_pwd},
    {"ls", cmd_ls},           {"rm", cmd_rm},            {"ren", cmd_ren},
    {"copy", cmd_copy},       {"transpose", cmd_transpose}, {"select", cmd_select},
    {"getdata", cmd_getdata}, {"viewdata", cmd_viewdata}, {"setdata", cmd_setdata},
    {"len", cmd_len},         {"flds2str", cmd_flds2str}, {"insmacro", cmd_insmacro},
};

}  // namespace

int namespace_commands(const module_call &call)
{
    root_handle root = call.root;
    const char *word = call.word;
    ret_buffer **reply = call.reply;
    for (const namespace_word &w : namespace_words)
        if (std::strcmp(word, w.word) == 0)
            return w.run(root, reply);
    return ERR_UNKNOWN_COMMAND;
}

}  // namespace ril
