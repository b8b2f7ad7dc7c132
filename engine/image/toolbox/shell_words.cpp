#include "image/toolbox/shell_words.h"

#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <limits.h>
#include <string>
#include <vector>

#include "image/platform/file_tree.h"
#include "kernel/namespace/frames.h"

namespace ril {
namespace {

bool is_blank(char c)
{
    return c == ' ';
}

// A string field of the texts at path (no frame): 0, -2 or the insertion's
// error (or insertion_code in its place, when not 0).
int insert_strings(root_handle root, const char *path, const std::vector<std::string> &texts,
                   int insertion_code = 0)
{
    const int rc = insert_string_field(root, path, texts);
    return rc != 0 && rc != ERR_NO_MEMORY && insertion_code != 0 ? insertion_code : rc;
}

int linked_or_failed(bool ok)
{
    return ok ? 0 : ERR_LINKING;
}

bool wanted(const directory_entry &e, int kind)
{
    const bool dot = e.name == "." || e.name == "..";
    switch (kind) {
    case list_directories:
        return e.kind == entry_kind::directory && !dot;
    case list_files:
        return e.kind != entry_kind::directory;
    default:
        return true;
    }
}

}  // namespace

std::string function_name(const char *text)
{
    const char *end = text;
    while (*end && !is_blank(*end) && *end != '(')
        end++;
    return std::string(text, end);
}

bool function_argument(const char *text, int index, std::string &out)
{
    const char *p = strchr(text, '(');
    if (!p)
        return false;
    p++;
    for (int k = 0; k < index; k++) {
        p = strchr(p, ',');
        if (!p)
            return false;
        p++;
    }
    while (is_blank(*p))
        p++;
    const char *end = p;
    while (*end && *end != ',' && *end != ')')
        end++;
    if (!*end)
        return false;
    while (end > p && is_blank(end[-1]))
        end--;
    out.assign(p, end);
    return true;
}

int unchecked_integer(const char *text)
{
    const long long v = strtoll(text, nullptr, 10);
    return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

int cmd_funcname(const module_call &call, const command_args &a)
{
    return insert_strings(call.root, a.text("-fout"), {function_name(a.text("-s"))});
}

int cmd_funcparam(const module_call &call, const command_args &a)
{
    std::string argument;
    if (!function_argument(a.text("-s"), unchecked_integer(a.text("-i")), argument))
        return ERR_BAD_PARAMETERS;
    return insert_strings(call.root, a.text("-fout"), {argument});
}

int cmd_shellgetcwd(const module_call &call, const command_args &a)
{
    std::string cwd;
    if (!working_directory(cwd))
        return ERR_LINKING;
    if (!a.text("-fout"))
        return 0;
    return insert_strings(call.root, a.text("-fout"), {cwd}, ERR_ENTRY_EXISTS);
}

int cmd_shellsetcwd(const module_call &, const command_args &a)
{
    return linked_or_failed(change_working_directory(a.text("-path")));
}

int cmd_shellmkdir(const module_call &, const command_args &a)
{
    std::string path;
    return linked_or_failed(join_path(a.text("-path"), a.text("-dir"), path) && make_directory(path));
}

int cmd_shellrmdir(const module_call &, const command_args &a)
{
    std::string path;
    return linked_or_failed(join_path(a.text("-path"), a.text("-dir"), path) && remove_directory(path));
}

int cmd_shellcp(const module_call &, const command_args &a)
{
    std::string src, dest;
    return linked_or_failed(join_path(a.text("-srcpath"), a.text("-file"), src) &&
                            join_path(a.text("-destpath"), a.text("-file"), dest) && copy_file(src, dest));
}

int cmd_shellcpall(const module_call &, const command_args &a)
{
    return linked_or_failed(copy_tree(a.text("-srcpath"), a.text("-destpath"), a.integer("-r") != 0));
}

int cmd_shellrm(const module_call &, const command_args &a)
{
    std::string path;
    return linked_or_failed(join_path(a.text("-path"), a.text("-file"), path) && remove_file(path));
}

int cmd_shellrmall(const module_call &, const command_args &a)
{
    return linked_or_failed(empty_directory(a.text("-path"), a.integer("-r") != 0));
}

int cmd_shellls(const module_call &call, const command_args &a)
{
    std::vector<directory_entry> entries;
    if (!read_directory(a.text("-path"), entries))
        return ERR_LINKING;
    std::vector<std::string> names;
    for (directory_entry &e : entries)
        if (wanted(e, a.operation()))
            names.push_back(std::move(e.name));
    if (names.empty() || !a.text("-fout"))
        return 0;
    if (a.integer("-sort") != 0)
        std::sort(names.begin(), names.end());  // std::string compares bytes as unsigned
    return insert_strings(call.root, a.text("-fout"), names, ERR_ENTRY_EXISTS);
}

}  // namespace ril
