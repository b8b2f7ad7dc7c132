// The command executor: runs one command line through substitution, tokens,
// the chain of command modules and the error report, and owns the
// interpreter state that lasts from one line to the next.
#pragma once

#include "ril.h"

namespace ril {

constexpr int max_command_nesting = 256;

// Runs one command line. argv/argc are the $N arguments of the calling
// command file (none at top level). With a reply pointer, *reply receives the
// reply (always a valid block); a block it already held is freed first, so a
// caller may pass null or an earlier reply, never an uninitialised pointer.
// Without one the reply is discarded. echo_line 0 suppresses the "RIL> "
// echo of this line only.
//
// Answers 0, ERR_HALTED, ERR_RETURN, ERR_REPORTED (an error was printed),
// or, when "/sys" is missing, the lookup's code (put into the reply, nothing
// printed). A module that runs a nested line must have read its own tokens
// first, and passes ERR_REPORTED on so that its caller prints the trace.
int run_command(root_handle root, const char *line, ret_buffer **reply, char **argv, int argc,
                int echo_line);

// run_command with echo_flag turned on before and after.
int execute_command(root_handle root, const char *line, ret_buffer **reply, char **argv, int argc,
                    int echo_line);

// Appends the code (RET_INT) and its error text (RET_STRING). 0 or -2.
int put_error_reply(ret_buffer **reply, int code);

// Prints "RIL> " and the text through the print path.
void echo_line(const char *text);

// How many run_command calls are active right now (0 between commands).
int command_nesting_depth();

// Interpreter state. stop_on_error ends a command file at its first failing
// line; "stop -on/-off" switches it.
extern int stop_on_error;

// The engine's home directory text, where help.txt lives; initially "./",
// kept whole. The host sets it (with its trailing "/").
const char *home_directory();
int set_home_directory(const char *dir);  // 0, -2

// Puts back the start state of everything this module keeps: stop-on-error,
// the token list, the search path, the home directory and the nesting depth.
void reset_interpreter_state();

}  // namespace ril
