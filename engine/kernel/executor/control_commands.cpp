// Control commands: if, while, echo, stop, return, cwd, randomize, srand,
// opsys; and the help reader behind the executor's word help.
#include "kernel/executor/control.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>

#include "kernel/interpreter/command_modules.h"
#include "kernel/interpreter/command_words.h"
#include "kernel/executor/executor.h"
#include "kernel/expression/expression.h"
#include "kernel/namespace/frames.h"
#include "kernel/interpreter/messages.h"
#include "kernel/namespace/namespace.h"
#include "kernel/numbers/numbers.h"
#include "kernel/platform/file_status.h"
#include "kernel/numbers/random.h"
#include "kernel/platform/error_detail.h"
#include "kernel/interpreter/ret_buffer.h"
#include "kernel/namespace/scratch.h"
#include "kernel/executor/substitution.h"
#include "kernel/interpreter/tokens.h"

namespace ril {
namespace {

// Carries out the words that steer a command file or change interpreter-wide settings, and reads
// sections of help.txt into a reply. A word arrives through control_table with its tokens read; if
// and while instead pull their own options from the token cursor and copy them first, because the
// lines they run reuse that token storage. Those lines go back into run_command, so conditions and
// bodies are substituted once with the outer line and again when they run. Results travel up as
// codes: a negative one ends the surrounding if or while. The echo flag, stop-on-error switch,
// working directory and random state are shared by the whole process and outlast the line.
constexpr const char *opsys_name = "Linux";

// The most of help.txt that is read: many times its size, and read at once
// (a help file replaced by a device or a huge file must not hold the engine).
constexpr size_t help_most_bytes = size_t{4} << 20;

// Runs a nested line with the caller's $N arguments; its reply is discarded. The nested
// run_command frees command_scratch before it answers, so a handler must not hold scratch blocks
// across this call.
int run_line(root_handle root, const std::string &line, char **argv, int argc)
{
    return run_command(root, line.c_str(), nullptr, argv, argc, 1);
}

// Substitutes the condition again and evaluates it over one record.
int eval_condition(root_handle root, const char *text, char **argv, int argc, bool *holds)
{
    // The outer line was already substituted, so a reference meant for this second pass has to be
    // kept literal with backslashes. Written as \${n}\<3 it arrives here as ${n}<3, and with n
    // holding 4 becomes 4<3.
    std::string substituted;
    int rc = substitute_line(root, text, substituted, argv, argc);
    if (rc != 0)
        return rc;
    expression expr{};
    if ((rc = expr_parse(substituted.c_str(), &expr)) != 0)
        return rc;
    expr.record_count = 1;
    rc = expr_bind(root, &expr, expr.root);
    // A condition must be a single int or boolean value: an empty expression, a float or string
    // result, or a bind that leaves another record count is refused before anything is evaluated.
    if (rc == 0 && (!expr.root || expr.record_count != 1 ||
                    (expr.root->value_type != EXPR_INT && expr.root->value_type != EXPR_BOOLEAN)))
        rc = ERR_LENGTH_MISMATCH;
    if (rc == 0) {
        expr.record_index = 0;
        rc = expr_eval(root, &expr, expr.root);
    }
    // The result is written only on success, so a caller must look at the code before it reads
    // *holds.
    if (rc == 0)
        *holds = expr.root->int_value != 0;
    // Bind and evaluation failures are carried in rc instead of returned at once, so that they
    // also reach this release.
    expr_free(&expr);
    return rc;
}

// The directory of a path for -create: the text before its last "/", else
// before its last "\", else ".".
std::string directory_of(const char *path)
{
    // A "\" counts only when the path holds no "/" at all: "a\b/c.txt" gives "a\b", while
    // "a\c.txt" gives "a".
    const char *slash = std::strrchr(path, '/');
    if (!slash)
        slash = std::strrchr(path, '\\');
    if (!slash)
        return ".";
    // For "/c.txt" the text before the slash is empty, so the root directory has to be named
    // explicitly.
    if (slash == path)
        return "/";
    return std::string(path, slash);
}

// ---- if / while ------------------------------------------------------------

struct if_options {
    // An unset optional means the option was not given, which differs from an option given with an
    // empty value.
    std::optional<std::string> name, file, expr, cmd, cmd2, else_cmd;
    bool negate = false;
};

// Reads every option of if, copying the values: the lines it runs reset the
// token arena.
int read_if_options(if_options &o)
{
    for (const char *opt = next_token(); opt; opt = next_token()) {
        std::optional<std::string> *target;
        if (!std::strcmp(opt, "-exist")) {
            target = &o.name;
        } else if (!std::strcmp(opt, "-notexist")) {
            o.negate = true;
            target = &o.name;
        } else if (!std::strcmp(opt, "-file")) {
            target = &o.file;
        } else if (!std::strcmp(opt, "-create")) {
            o.negate = true;
            target = &o.file;
        } else if (!std::strcmp(opt, "-expr")) {
            target = &o.expr;
        } else if (!std::strcmp(opt, "-cmd")) {
            target = &o.cmd;
        } else if (!std::strcmp(opt, "-cmd2")) {
            target = &o.cmd2;
        } else if (!std::strcmp(opt, "-else")) {
            target = &o.else_cmd;
        } else {
            return refuse_option_token(ERR_BAD_PARAMETERS, "if", opt);
        }
        // The next token is taken as the value whatever it looks like, even if it begins with "-".
        // A repeated option replaces the earlier value.
        const char *value = next_token();
        if (!value)
            return refuse_option_without_value(ERR_BAD_PARAMETERS, "if", opt);
        *target = value;
    }
    if (!o.cmd)
        return refuse_missing_option(ERR_BAD_PARAMETERS, "if", "-cmd");
    // Exactly one of name, file and expr may be set. Since -exist and -notexist share name, and
    // -file and -create share file, one negate flag serves both pairs.
    if ((o.name && (o.expr || o.file)) || (o.expr && o.file) || (!o.name && !o.expr && !o.file)) {
        note_error_detail(ERR_BAD_PARAMETERS,
                          "if needs one condition: -exist, -notexist, -file, -create or -expr");
        return ERR_BAD_PARAMETERS;
    }
    return 0;
}

// The pointer belongs to the optional, which must outlive its use. Null stands for an option not
// given, and run_if and run_while rely on that to skip a line.
const char *text_or_null(const std::optional<std::string> &text)
{
    return text ? text->c_str() : nullptr;
}

int cmd_if(const module_call &call, const command_args &)
{
    if_options o;
    int rc = read_if_options(o);
    if (rc != 0)
        return rc;
    return run_if(call.root, text_or_null(o.expr), text_or_null(o.name), text_or_null(o.file), o.negate,
                  o.cmd->c_str(), text_or_null(o.cmd2), text_or_null(o.else_cmd), call.argv, call.argc);
}

int cmd_while(const module_call &call, const command_args &)
{
    std::optional<std::string> expr, cmd, loop;
    for (const char *opt = next_token(); opt; opt = next_token()) {
        std::optional<std::string> *target;
        if (!std::strcmp(opt, "-expr"))
            target = &expr;
        else if (!std::strcmp(opt, "-cmd"))
            target = &cmd;
        else if (!std::strcmp(opt, "-loop"))
            target = &loop;
        else
            return refuse_option_token(ERR_BAD_PARAMETERS, "while", opt);
        const char *value = next_token();
        if (!value)
            return refuse_option_without_value(ERR_BAD_PARAMETERS, "while", opt);
        *target = value;
    }
    // With both options missing, -expr is the one reported.
    if (!expr || !cmd)
        return refuse_missing_option(ERR_BAD_PARAMETERS, "while", expr ? "-cmd" : "-expr");
    return run_while(call.root, expr->c_str(), cmd->c_str(), text_or_null(loop), call.argv, call.argc);
}

// ---- echo, stop, return, cwd ---------------------------------------------

// echo [-on | -off | text]: the text is the line after the word as it
// stands, quotes and blanks kept.
int cmd_echo(const module_call &call, const command_args &a)
{
    const char *word = a.positional(0);
    if (!word) {
        msg_print("");
    } else if (!std::strcmp(word, "-off")) {
        echo_flag = 0;
    } else if (!std::strcmp(word, "-on")) {
        echo_flag = 1;
    } else {
        // Text is printed even while echo is off; the saved flag is put back so that the lines
        // after it stay as quiet as before.
        int saved = echo_flag;
        echo_flag = 1;
        msg_print(call.args ? call.args : "");
        echo_flag = saved;
    }
    return 0;
}

// stop [-on | -off]
int cmd_stop(const module_call &, const command_args &a)
{
    const char *word = a.positional(0);
    // A bare stop answers a code that report_result passes up without printing an error.
    if (!word)
        return ERR_HALTED;
    if (!std::strcmp(word, "-on"))
        stop_on_error = 1;
    else if (!std::strcmp(word, "-off"))
        stop_on_error = 0;
    else
        return refuse_option_token(ERR_BAD_PARAMETERS, "stop", word);
    return 0;
}

int cmd_return(const module_call &, const command_args &)
{
    return ERR_RETURN;
}

// cwd [directory]: prints the process's working directory, or changes it.
int cmd_cwd(const module_call &, const command_args &a)
{
    const char *dir = a.positional(0);
    if (!dir) {
        std::string cwd;
        if (!current_directory(cwd))
            return ERR_NO_DIRECTORY;
        msg_print(cwd.c_str());
        return 0;
    }
    return change_directory(dir) ? 0 : ERR_NO_DIRECTORY;
}

// ---- randomize, srand, opsys -----------------------------------------------

int cmd_randomize(const module_call &, const command_args &)
{
    random_state = -1;
    // The clock counts whole seconds, so two calls within the same second start the same sequence.
    runtime_srand(static_cast<uint32_t>(std::time(nullptr)));
    return 0;
}

// srand [seed]: the seed is read as atol reads it; 1 when absent.
int cmd_srand(const module_call &, const command_args &a)
{
    const char *seed = a.positional(0);
    random_state = -1;
    // A negative seed wraps to 32 bits: -1 becomes 4294967295.
    runtime_srand(static_cast<uint32_t>(seed ? read_long(seed) : 1));
    return 0;
}

constexpr option_spec opsys_options[] = {opt_path("-fout", required)};

int cmd_opsys(const module_call &call, const command_args &a)
{
    return store_opsys_name(call.root, a.text("-fout"));
}

// if, while: options of their own (list options, a pair of exclusive
// conditions) read through the cursor.
constexpr command_word control_words[] = {
    own_grammar_row("if", cmd_if),
    own_grammar_row("while", cmd_while),
    arguments_range_row("echo", 0, any_count, cmd_echo),
    arguments_range_row("stop", 0, 1, cmd_stop),
    bare_row("return", cmd_return),
    arguments_range_row("cwd", 0, 1, cmd_cwd),
    bare_row("randomize", cmd_randomize),
    arguments_range_row("srand", 0, 1, cmd_srand),
    word_row("opsys", opsys_options, cmd_opsys),
};

}  // namespace

constexpr word_table control_table = make_word_table("control", control_words);

// The first non-null of name, file and expr decides. With none of them the condition is false and
// only else_cmd can run.
int run_if(root_handle root, const char *expr, const char *name, const char *file, bool negate,
           const char *cmd, const char *cmd2, const char *else_cmd, char **argv, int argc)
{
    // Copies: every line run resets the token arena these texts may live in.
    std::string lines[3] = {cmd ? cmd : "", cmd2 ? cmd2 : "", else_cmd ? else_cmd : ""};
    bool holds = false;
    if (name) {
        // A nonzero answer means the name is taken. Taken with negate false gives true, free with
        // negate true gives true, and the other two pairings give false.
        holds = (check_name_free(root, name) != 0) != negate;
    } else if (file) {
        // The negated test is not the plain opposite of -file: the file must be absent and its
        // directory must exist. A file that exists but cannot be read fails both tests.
        holds = negate ? is_absent(file) && is_directory(directory_of(file).c_str())
                       : is_readable_file(file);
    } else if (expr) {
        // A condition that cannot be evaluated ends the command with its code; neither branch
        // runs.
        int rc = eval_condition(root, expr, argv, argc, &holds);
        if (rc != 0)
            return rc;
    }
    int rc = 0;
    if (holds) {
        if ((rc = run_line(root, lines[0], argv, argc)) < 0)
            return rc;
        // The second line runs only if the first gave no negative code. The pointer is tested, not
        // the copy, because the copy is empty for an absent option too.
        if (cmd2 && (rc = run_line(root, lines[1], argv, argc)) < 0)
            return rc;
    } else if (else_cmd && (rc = run_line(root, lines[2], argv, argc)) < 0) {
        return rc;
    }
    return 0;
}

int run_while(root_handle root, const char *expr, const char *cmd, const char *loop, char **argv,
              int argc)
{
    const std::string condition = expr ? expr : "";
    const std::string body = cmd ? cmd : "";
    const std::string step = loop ? loop : "";
    for (;;) {
        bool holds = false;
        // The condition is substituted anew on each pass, which is how it sees values changed by
        // the body or step. No limit is set on the number of passes.
        int rc = eval_condition(root, condition.c_str(), argv, argc, &holds);
        if (rc != 0)
            return rc;
        if (!holds)
            return 0;
        if ((rc = run_line(root, body, argv, argc)) < 0)
            return rc;
        // The step runs after the body, and a body that fails skips it.
        if (loop && (rc = run_line(root, step, argv, argc)) < 0)
            return rc;
    }
}

int store_opsys_name(root_handle root, const char *name)
{
    int rc = create_parent_frames(root, name, USAGE_DATA);
    if (rc != 0)
        return rc;
    // Both blocks go on the scratch list: the name space takes them, or the
    // executor frees them when the line ends.
    auto **vector = static_cast<char **>(scratch_alloc(&command_scratch, nullptr, sizeof(char *)));
    auto *text = static_cast<char *>(scratch_alloc(&command_scratch, nullptr, std::strlen(opsys_name) + 1));
    // If only one allocation worked, that block is already on the scratch list, so returning here
    // does not lose it.
    if (!vector || !text)
        return ERR_NO_MEMORY;
    std::strcpy(text, opsys_name);
    vector[0] = text;
    // A string field holds an array of char pointers, hence the one-element vector around the
    // text.
    return insert_field(root, nullptr, name, TYPE_STRING, USAGE_FIELD, 1, vector);
}

int show_help(const char *topic, ret_buffer **reply)
{
    // No separator is added, so the home directory text must end in "/".
    std::string path = std::string(home_directory()) + "help.txt";
    std::string text;
    bool cut = false;
    if (!read_file_bytes(path.c_str(), text, help_most_bytes, &cut)) {
        ret_buffer_put_string(reply, ("Cannot find help file: " + path).c_str());
        return -1;
    }
    if (cut)
        msg_printf("Warning: the help file %s is longer than %d MB; only its first %d MB are read", path.c_str(),
                   static_cast<int>(help_most_bytes >> 20), static_cast<int>(help_most_bytes >> 20));
    bool found = false;
    size_t pos = 0;
    std::string line;
    while (pos < text.size()) {
        // The last line may lack a line feed; next then becomes the text size and the loop ends
        // after it.
        size_t lf = text.find('\n', pos);
        size_t next = lf == std::string::npos ? text.size() : lf + 1;
        line.assign(text, pos, next - pos);
        pos = next;
        // Cuts at the first CR or LF, so "abc\r\n" and "abc\n" both give "abc". When one is
        // missing, find answers npos, the largest size_t, and min picks the other.
        size_t end = std::min(line.find('\n'), line.find('\r'));
        if (end != std::string::npos)
            line.erase(end);
        if (line == "##")
            continue;
        if (line == "#end") {
            if (found)
                break;
            continue;
        }
        // Once a section is found, further #topic lines are skipped without ending it; only #end
        // does. Two headers in a row, "#topic:a" and "#topic:b", therefore share the text below
        // them.
        if (line.compare(0, 6, "#topic") == 0) {
            if (!found) {
                size_t colon = line.find(':');
                std::string name = colon == std::string::npos ? "" : line.substr(colon + 1);
                // The name is everything after the first colon and must match exactly, blanks and
                // case included. A null topic picks the first header with nothing after its colon,
                // or with no colon.
                found = topic ? name == topic : name.empty();
            }
            continue;
        }
        if (found && ret_buffer_put_string(reply, line.c_str()) != 0)
            return ERR_NO_MEMORY;
    }
    // An unknown topic is answered with a text and still returns 0, so help with several topics
    // goes on to the next one.
    if (!found && ret_buffer_put_string(reply, (std::string("No help for ") + (topic ? topic : "")).c_str()) != 0)
        return ERR_NO_MEMORY;
    return 0;
}

int control_commands(const module_call &call)
{
    return run_word_table(control_table, call);
}

}  // namespace ril
