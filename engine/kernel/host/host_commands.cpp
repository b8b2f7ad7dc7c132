// Commands that call the host back: show, showfz and draw.
//
// A callback may run command lines itself (the shell's do), which reset the
// token arena; the reader's record keeps its own copies of every name and
// value, so they outlive the callback's lines.
#include <string>

#include "kernel/interpreter/command_modules.h"
#include "kernel/interpreter/command_words.h"
#include "kernel/host/host.h"
#include "kernel/namespace/namespace.h"
#include "kernel/interpreter/tokens.h"

namespace ril {
namespace {

// A name without "/" is taken as relative to the current directory.
int absolute_path(root_handle root, const char *name, std::string &path)
{
    if (std::string(name).find('/') != std::string::npos) {
        path = name;
        return 0;
    }
    std::string dir;
    int rc = print_working_directory(*root, dir);
    if (rc != 0)
        return rc;
    path = dir;
    if (path.empty() || path.back() != '/')
        path += '/';
    path += name;
    return 0;
}

// show's options: positions and sizes are digits; -t and -display are read
// and change nothing.
constexpr int32_t no_limit = INT32_MAX;
constexpr option_spec show_options[] = {
    in_range(opt_int("-x", 0), 0, no_limit),
    in_range(opt_int("-y", 0), 0, no_limit),
    in_range(opt_int("-w", 0), 0, no_limit),
    in_range(opt_int("-h", 0), 0, no_limit),
    opt_text("-mac"),
    opt_text("-params"),
    opt_flag("-hide"),
    opt_text("-t"),
    opt_text("-display"),
};

int cmd_show(const module_call &call, const command_args &);
constexpr command_word show_option_row = word_row("show", show_options, cmd_show);
constexpr option_policy host_policy{};

// show name [options]: the name is needed first, then a host that shows;
// only then are the options read, so a host without a show callback
// answers -1000 whatever options follow.
int cmd_show(const module_call &call, const command_args &)
{
    const char *name = next_token();
    if (!name)
        return ERR_BAD_PARAMETERS;
    if (!callbacks.show)
        return ERR_NO_CALLBACK;
    const std::string graphic = name;
    command_args a;
    int rc = read_line_args(show_option_row, host_policy, a);
    if (rc != 0)
        return rc;
    std::string path;
    rc = absolute_path(call.root, graphic.c_str(), path);
    if (rc != 0)
        return rc;
    return callbacks.show(call.root, path.c_str(), a.integer("-x"), a.integer("-y"), a.integer("-w"),
                          a.integer("-h"), a.text("-mac"), a.text("-params"), a.integer("-hide"));
}

// A name written as an option ("-x") is one the word does not know.
int refuse_option_names(const command_args &a)
{
    for (int k = 0; k < a.positional_count(); k++)
        if (looks_like_option(a.positional(k)))
            return refuse_option_token(ERR_BAD_PARAMETERS, a.word(), a.positional(k));
    return 0;
}

// showfz name: the host is asked for first.
int cmd_showfz(const module_call &call, const command_args &a)
{
    if (!callbacks.showfz)
        return ERR_NO_CALLBACK;
    if (a.positional_count() == 0)
        return ERR_BAD_PARAMETERS;
    if (int rc = refuse_option_names(a))
        return rc;
    return callbacks.showfz(call.root, a.positional(0));
}

// draw [name ...]: one update per name, or one without a name; the first
// update that fails ends the word with its code, as show answers its own.
// The callback is looked up again each time: one that runs a command may
// change the registered functions.
int cmd_draw(const module_call &call, const command_args &a)
{
    if (!callbacks.update)
        return ERR_NO_CALLBACK;
    if (int rc = refuse_option_names(a))
        return rc;
    if (a.positional_count() == 0)
        return callbacks.update(call.root, nullptr);
    for (int k = 0; k < a.positional_count(); k++) {
        const int rc = callbacks.update ? callbacks.update(call.root, a.positional(k)) : 0;
        if (rc != 0)
            return rc;
    }
    return 0;
}

constexpr command_word host_words[] = {
    own_grammar_row("show", cmd_show),
    arguments_range_row("showfz", 0, 1, cmd_showfz),
    arguments_range_row("draw", 0, any_count, cmd_draw),
};

}  // namespace

constexpr word_table host_table = make_word_table("host", host_words, host_policy);

int host_commands(const module_call &call)
{
    return run_word_table(host_table, call);
}

}  // namespace ril
