// The command executor and its own words: runcmd, cmdlog and help.
#include "kernel/executor/executor.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "kernel/executor/command_files.h"
#include "kernel/interpreter/command_modules.h"
#include "kernel/interpreter/command_words.h"
#include "kernel/executor/control.h"
#include "kernel/interpreter/error_table.h"
#include "kernel/namespace/frames.h"
#include "kernel/interpreter/messages.h"
#include "kernel/namespace/namespace.h"
#include "kernel/numbers/numbers.h"
#include "kernel/platform/error_detail.h"
#include "kernel/platform/profile.h"
#include "kernel/interpreter/ret_buffer.h"
#include "kernel/namespace/scratch.h"
#include "kernel/executor/substitution.h"
#include "kernel/interpreter/tokens.h"

namespace ril {

int stop_on_error = 1;

namespace {

int nesting_depth = 0;

std::string &home_text()
{
    static std::string text = "./";
    return text;
}

// Counts the active run_command calls for as long as one runs.
struct nesting_level {
    nesting_level() { nesting_depth++; }
    ~nesting_level() { nesting_depth--; }
    nesting_level(const nesting_level &) = delete;
    nesting_level &operator=(const nesting_level &) = delete;
};

void print_text(const std::string &text) { msg_print(text.c_str()); }

std::string code_text(int code)
{
    char buf[16];
    auto r = std::to_chars(buf, buf + sizeof buf, code);
    return std::string(buf, r.ptr);
}

// Prints the report of a nonzero result and answers what the line answers:
// 0, ERR_HALTED and ERR_RETURN pass silently; ERR_REPORTED adds this line to
// the trace; any other code is reported once, with the detail noted for it
// on a line of its own, and becomes ERR_REPORTED.
int report_result(int result, const std::string &line, const char *failing_line, bool too_deep)
{
    if (result == 0 || result == ERR_HALTED || result == ERR_RETURN)
        return result;
    if (result == ERR_REPORTED) {
        print_text(" Called from: " + line);
        return result;
    }
    if (!echo_flag) {
        echo_flag = 1;
        echo_line(failing_line);
    }
    if (too_deep)
        print_text(" Command nesting deeper than " + code_text(max_command_nesting) + " levels");
    const char *text = nullptr;
    error_text(result, &text);
    print_text(" Returned error " + code_text(result) + ": " + (text ? text : ""));
    const std::string detail = take_error_detail(result);
    if (!detail.empty())
        print_text(detail_line_prefix + detail);
    forget_named_line();
    return ERR_REPORTED;
}

// A profile refused or cut when the engine read it (at start-up, before any
// host listens) is told with the next line.
void print_profile_warning()
{
    const std::string warning = take_profile_warning();
    if (!warning.empty())
        print_text(warning);
}

void hand_over(ret_buffer *reply, ret_buffer **reply_out)
{
    if (reply_out)
        *reply_out = reply;
    else
        ret_buffer_free(&reply);
}

}  // namespace

int command_nesting_depth() { return nesting_depth; }

const char *home_directory() { return home_text().c_str(); }

int set_home_directory(const char *dir)
{
    home_text() = dir ? dir : "";
    return 0;
}

void reset_interpreter_state()
{
    stop_on_error = 1;
    nesting_depth = 0;
    home_text() = "./";
    store_include_path("");
    reset_macro_origins();
    reset_tokens();
}

void echo_line(const char *text)
{
    std::string line = "RIL> ";
    line += text ? text : "";
    print_text(line);
}

int put_error_reply(ret_buffer **reply, int code)
{
    const char *text = nullptr;
    error_text(code, &text);
    if (ret_buffer_put_int(reply, code) != 0 || ret_buffer_put_string(reply, text) != 0)
        return ERR_NO_MEMORY;
    return 0;
}

int run_command(root_handle root, const char *line, ret_buffer **reply_out, char **argv, int argc,
                int echo_line_flag)
{
    // A caller handing its own reply gets a new one in its place.
    if (reply_out)
        ret_buffer_free(reply_out);
    nesting_level level;
    error_detail_scope detail;
    print_profile_warning();

    std::string cut = line ? std::string(line, std::strcspn(line, "\r\n")) : std::string();

    ret_buffer *reply = nullptr;
    if (ret_buffer_init(&reply) != 0)
        return ERR_NO_MEMORY;

    int usage = USAGE_SYS;
    void *record = nullptr;
    int rc = get_struct_data(root, "/sys", &usage, &record);
    if (rc == 0 && !record)
        rc = ERR_NOT_FOUND;
    if (rc != 0) {
        put_error_reply(&reply, rc);
        hand_over(reply, reply_out);
        return rc;
    }
    root_handle current = &static_cast<sys_record *>(record)->current;

    std::string substituted;
    const char *failing_line = cut.c_str();
    bool too_deep = false;
    int result = substitute_line(current, cut.c_str(), substituted, argv, argc);
    if (result != 0) {
        echo_line(cut.c_str());
    } else {
        const char *args = nullptr;
        failing_line = substituted.c_str();
        result = tokenize_line(substituted.c_str(), &args, list_option_words, list_option_ends);
        const char *word = result == 0 ? first_token() : nullptr;
        if (result != 0) {
            echo_line(failing_line);
        } else if (!word) {
            hand_over(reply, reply_out);
            return 0;
        } else {
            if (cut[0] != '@' && echo_line_flag)
                echo_line(failing_line);
            if (nesting_depth > max_command_nesting) {
                too_deep = true;
                result = -1;
            } else {
                result = offer_to_chain(module_call{current, word, &reply, args, argv, argc});
            }
        }
    }

    result = report_result(result, cut, failing_line, too_deep);
    scratch_free_all(&command_scratch, nullptr);
    hand_over(reply, reply_out);
    return result;
}

int execute_command(root_handle root, const char *line, ret_buffer **reply, char **argv, int argc,
                    int echo_line)
{
    echo_flag = 1;
    int rc = run_command(root, line, reply, argv, argc, echo_line);
    echo_flag = 1;
    return rc;
}

// ---- runcmd, cmdlog, help -------------------------------------------------

namespace {

// The argument text from its second word on (quotes kept whole), or null.
const char *after_first_word(const char *args)
{
    if (!args)
        return nullptr;
    const char *p = args;
    while (is_c_space(*p))
        p++;
    bool quoted = false;
    while (*p && (quoted || !is_c_space(*p))) {
        if (*p == '"')
            quoted = !quoted;
        p++;
    }
    while (is_c_space(*p))
        p++;
    return *p ? p : nullptr;
}

// runcmd file [arguments]: the arguments are the line's text after the
// file name, quotes kept, so the word reads the cursor itself.
int cmd_runcmd(const module_call &call, const command_args &)
{
    const char *file = next_token();
    if (!file)
        return ERR_BAD_PARAMETERS;
    std::string name = file;  // the token arena is reset by the lines the file runs
    return run_script(call.root, name.c_str(), call.reply, after_first_word(call.args));
}

// Whether the file can be opened for appending (it is made when missing).
bool can_append_to(const char *name)
{
    std::FILE *log = *name ? open_file(name, "ae") : nullptr;
    if (!log)
        return false;
    std::fclose(log);
    return true;
}

void start_command_log()
{
    if (!cmdlog_active) {
        // Never save the log writer itself: it would forward to itself.
        if (print_function != cmdlog_print)
            saved_print_function = print_function;
        print_function = cmdlog_print;
    }
    cmdlog_active = 1;
}

void stop_command_log()
{
    cmdlog_active = 0;
    if (saved_print_function) {
        print_function = saved_print_function;
        saved_print_function = nullptr;
    }
}

// Keeps the messages printed while it lives in its list, and hands them to
// the capture around it, if any, when it ends.
struct message_capture_scope {
    explicit message_capture_scope(std::vector<std::string> &list) : outer(message_capture), own(list)
    {
        message_capture = &own;
    }
    ~message_capture_scope()
    {
        message_capture = outer;
        if (outer)
            outer->insert(outer->end(), own.begin(), own.end());
    }
    message_capture_scope(const message_capture_scope &) = delete;
    message_capture_scope &operator=(const message_capture_scope &) = delete;
    std::vector<std::string> *outer;
    std::vector<std::string> &own;
};

// cmdlog -fout field -cmd line: runs the line and keeps what it printed, as
// a program shows the warnings of a step that runs with echo off. A capture
// inside another leaves its lines to the outer one too.
int capture_messages(const module_call &call, const char *field, const char *line)
{
    int rc = check_name_free(call.root, field);
    if (rc != 0)
        return rc;
    const std::string copy = line;  // the token arena is reset by the line
    const std::string name = field;
    std::vector<std::string> messages;
    int result;
    {
        message_capture_scope capture(messages);
        result = run_command(call.root, copy.c_str(), nullptr, call.argv, call.argc, 1);
    }
    rc = insert_string_field(call.root, name.c_str(), messages);
    return result != 0 ? result : rc;
}

// cmdlog -o [file] | cmdlog -off | cmdlog -fout field -cmd line:
int cmd_cmdlog(const module_call &call, const command_args &a)
{
    const char *mode = a.positional(0);
    const char *second = a.positional(1);
    if (std::strcmp(mode, "-fout") == 0) {
        if (!second || looks_like_option(second))
            return refuse_option_without_value(ERR_BAD_PARAMETERS, "cmdlog", "-fout");
        const char *cmd = a.positional(2);
        if (!cmd || std::strcmp(cmd, "-cmd") != 0)
            return cmd ? refuse_option_token(ERR_BAD_PARAMETERS, "cmdlog", cmd)
                       : refuse_missing_option(ERR_BAD_PARAMETERS, "cmdlog", "-cmd");
        if (!a.positional(3))
            return refuse_option_without_value(ERR_BAD_PARAMETERS, "cmdlog", "-cmd");
        return capture_messages(call, second, a.positional(3));
    }
    if (a.positional(2))
        return refuse_option_token(ERR_BAD_PARAMETERS, "cmdlog", a.positional(2));
    const bool log = std::strcmp(mode, "-o") == 0;
    if (!log && std::strcmp(mode, "-off") != 0)
        return refuse_option_token(ERR_BAD_PARAMETERS, "cmdlog", mode);
    if (second && (!log || looks_like_option(second)))
        return refuse_option_token(ERR_BAD_PARAMETERS, "cmdlog", second);
    if (log) {
        const char *name = a.positional(1) ? a.positional(1) : cmdlog_file_name;
        if (std::strlen(name) >= static_cast<size_t>(cmdlog_file_name_size))
            return ERR_PATH_TOO_LONG;
        // A log that cannot be written is refused here; started, it would
        // swallow every message.
        if (!can_append_to(name))
            return ERR_FILE_OPEN;
        std::memmove(cmdlog_file_name, name, std::strlen(name) + 1);
        start_command_log();
        return 0;
    }
    stop_command_log();
    return 0;
}

// help [topic ...]: the general section, or each topic's in turn.
int cmd_help(const module_call &call, const command_args &a)
{
    if (a.positional_count() == 0)
        return show_help(nullptr, call.reply);
    for (int k = 0; k < a.positional_count(); k++) {
        int rc = show_help(a.positional(k), call.reply);
        if (rc != 0)
            return rc;
    }
    return 0;
}

constexpr command_word executor_words[] = {
    own_grammar_row("runcmd", cmd_runcmd),
    arguments_range_row("cmdlog", 1, 4, cmd_cmdlog),
    arguments_range_row("help", 0, any_count, cmd_help),
};

}  // namespace

constexpr word_table executor_table = make_word_table("executor", executor_words);

int executor_commands(const module_call &call)
{
    return run_word_table(executor_table, call);
}

}  // namespace ril
