// Commands that call the host back: show, showfz and draw.
//
// A callback may run command lines itself (the shell's do), and every command
// line resets the token arena, so each command copies all its names and
// values before the first callback.
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "kernel/interpreter/command_modules.h"
#include "kernel/host/host.h"
#include "kernel/namespace/namespace.h"
#include "kernel/numbers/numbers.h"
#include "kernel/interpreter/tokens.h"

namespace ril {
namespace {

struct show_request {
    std::string path;
    int x = 0, y = 0, width = 0, height = 0;
    std::optional<std::string> macro;
    std::optional<std::string> params;
    int hidden = 0;
};

bool all_digits(const char *text)
{
    if (!text || !*text)
        return false;
    for (const char *p = text; *p; p++)
        if (*p < '0' || *p > '9')
            return false;
    return true;
}

// The value of a numeric option: decimal digits only.
int read_position(int *out)
{
    const char *value = next_token();
    if (!all_digits(value))
        return ERR_BAD_PARAMETERS;
    *out = read_long(value);
    return 0;
}

// The value of a text option, copied out of the token arena.
int read_text(std::optional<std::string> *out)
{
    const char *value = next_token();
    if (!value)
        return ERR_BAD_PARAMETERS;
    *out = value;
    return 0;
}

int read_show_options(show_request &request)
{
    for (const char *option = next_token(); option; option = next_token()) {
        int rc = 0;
        std::optional<std::string> ignored;
        if (!std::strcmp(option, "-x"))
            rc = read_position(&request.x);
        else if (!std::strcmp(option, "-y"))
            rc = read_position(&request.y);
        else if (!std::strcmp(option, "-w"))
            rc = read_position(&request.width);
        else if (!std::strcmp(option, "-h"))
            rc = read_position(&request.height);
        else if (!std::strcmp(option, "-mac"))
            rc = read_text(&request.macro);
        else if (!std::strcmp(option, "-params"))
            rc = read_text(&request.params);
        else if (!std::strcmp(option, "-hide"))
            request.hidden = 1;
        else if (!std::strcmp(option, "-t") || !std::strcmp(option, "-display"))
            rc = read_text(&ignored);
        else
            rc = ERR_BAD_PARAMETERS;
        if (rc != 0)
            return rc;
    }
    return 0;
}

// A name without "/" is taken as relative to the current directory.
int absolute_path(root_handle root, const std::string &name, std::string &path)
{
    if (name.find('/') != std::string::npos) {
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

const char *text_or_null(const std::optional<std::string> &text)
{
    return text ? text->c_str() : nullptr;
}

int cmd_show(root_handle root)
{
    const char *name_token = next_token();
    if (!name_token)
        return ERR_BAD_PARAMETERS;
    if (!callbacks.show)
        return ERR_NO_CALLBACK;
    std::string name = name_token;
    show_request request;
    int rc = read_show_options(request);
    if (rc == 0)
        rc = absolute_path(root, name, request.path);
    if (rc != 0)
        return rc;
    return callbacks.show(root, request.path.c_str(), request.x, request.y, request.width,
                          request.height, text_or_null(request.macro), text_or_null(request.params),
                          request.hidden);
}

int cmd_showfz(root_handle root)
{
    if (!callbacks.showfz)
        return ERR_NO_CALLBACK;
    const char *name_token = next_token();
    if (!name_token)
        return ERR_BAD_PARAMETERS;
    std::string name = name_token;
    return callbacks.showfz(root, name.c_str());
}

int cmd_draw(root_handle root)
{
    if (!callbacks.update)
        return ERR_NO_CALLBACK;
    std::vector<std::string> names;
    for (const char *name = next_token(); name; name = next_token())
        names.emplace_back(name);
    // The callback is looked up again each time: one that runs a command may
    // change the registered functions.
    if (names.empty()) {
        callbacks.update(root, nullptr);
        return 0;
    }
    for (const std::string &name : names)
        if (callbacks.update)
            callbacks.update(root, name.c_str());
    return 0;
}

struct host_command {
    const char *word;
    int (*run)(root_handle root);
};

const host_command host_command_table[] = {
    {"show", cmd_show},
    {"showfz", cmd_showfz},
    {"draw", cmd_draw},
};

}  // namespace

int host_commands(const module_call &call)
{
    root_handle root = call.root;
    const char *word = call.word;
    for (const host_command &command : host_command_table)
        if (std::strcmp(word, command.word) == 0)
            return command.run(root);
    return ERR_UNKNOWN_COMMAND;
}

}  // namespace ril
