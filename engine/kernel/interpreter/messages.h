// The print path: every text the engine prints goes to print_function,
// subject to the echo flag and the command log.
#pragma once

#include <cstdio>
#include <limits.h>
#include <string>
#include <vector>

#include "ril.h"

namespace ril {

// The host's print function; null prints nothing.
extern ril_print_fn print_function;
// Echo of messages (1 at start).
extern int echo_flag;
// 1 while "cmdlog -o" tees messages into cmdlog_file_name.
extern int cmdlog_active;
constexpr int cmdlog_file_name_size = PATH_MAX;
extern char cmdlog_file_name[cmdlog_file_name_size];
// The print function in force before the command log started.
extern ril_print_fn saved_print_function;

// Sizes of the message writers' buffers (texts are cut one short of them).
constexpr int msg_buffer_size = 1000;
constexpr int msg_long_buffer_size = 4096;

// Hands text to print_function while echo is on or the log is the print
// function; its result, else 0.
int msg_print(const char *text);
// Formats (cut at 999 characters), LF -> blank, CR stays; msg_print's result.
int msg_printf(const char *format, ...) __attribute__((format(printf, 1, 2)));
// Formats (cut at 4095 characters), CR and LF -> blank, msg_print; 0.
int msg_printf_long(const char *format, ...) __attribute__((format(printf, 1, 2)));
// As msg_printf; the stream is not used.
int msg_fprintf(std::FILE *stream, const char *format, ...) __attribute__((format(printf, 2, 3)));
// The print function while the log is on: appends text (and a missing LF) to
// the log file, forwards to saved_print_function while echo is on, also
// when the file cannot be opened. 0, or -306 for a file it could not open.
int cmdlog_print(const char *text);
// Appends text (and a missing LF) to the log file while the log is on. 0, or
// -306 for a file it could not open.
int append_to_command_log(const std::string &text);

// While a line runs under "cmdlog -fout", every message printed (echo on or
// off) is also kept here, one a text; null when no such line runs.
extern std::vector<std::string> *message_capture;

}  // namespace ril
