// The print path and the message writers.
#include "kernel/interpreter/messages.h"

#include <cstdarg>
#include <cstring>

#include "kernel/interpreter/message_buffer.h"
#include "kernel/platform/c_locale.h"
#include "kernel/platform/file_status.h"

namespace ril {

// Until a host sets its own, messages collect in the message buffer.
ril_print_fn print_function = append_message;
int echo_flag = 1;
int cmdlog_active = 0;
char cmdlog_file_name[cmdlog_file_name_size] = "";
ril_print_fn saved_print_function = nullptr;
std::vector<std::string> *message_capture = nullptr;

namespace {

// Formats into buffer (cut to fit) with numbers in the "C" locale.
void format_message(char *buffer, size_t size, const char *format, va_list args)
{
    if (!format) {
        buffer[0] = '\0';
        return;
    }
    c_locale_scope c_numbers;
    if (vsnprintf(buffer, size, format, args) < 0)
        buffer[0] = '\0';
}

void blank_out(char *text, bool carriage_returns_too)
{
    for (char *c = text; *c; c++)
        if (*c == '\n' || (carriage_returns_too && *c == '\r'))
            *c = ' ';
}

// A message of one line: formatted, cut to the buffer, line feeds blanked.
int print_one_line(const char *format, va_list args)
{
    char buffer[msg_buffer_size];
    format_message(buffer, sizeof buffer, format, args);
    blank_out(buffer, false);
    return msg_print(buffer);
}

}  // namespace

// A captured message is kept without its line end.
void capture_message(const char *text)
{
    size_t length = strlen(text);
    while (length > 0 && (text[length - 1] == '\n' || text[length - 1] == '\r'))
        length--;
    message_capture->emplace_back(text, length);
}

int msg_print(const char *text)
{
    if (text && message_capture)
        capture_message(text);
    ril_print_fn fn = print_function;
    if (!fn || !text)
        return 0;
    if (echo_flag || fn == cmdlog_print)
        return fn(text);
    return 0;
}

int msg_printf(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    int rc = print_one_line(format, args);
    va_end(args);
    return rc;
}

int msg_printf_long(const char *format, ...)
{
    char buffer[msg_long_buffer_size];
    va_list args;
    va_start(args, format);
    format_message(buffer, sizeof buffer, format, args);
    va_end(args);
    blank_out(buffer, true);
    msg_print(buffer);
    return 0;
}

int msg_fprintf(std::FILE *, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    int rc = print_one_line(format, args);
    va_end(args);
    return rc;
}

int append_to_command_log(const std::string &text)
{
    if (!cmdlog_active)
        return 0;
    // A log file that went away (or was replaced by a FIFO or a device)
    // loses its lines, never the console's.
    int error = 0;
    std::FILE *log = open_regular_file(cmdlog_file_name, "ae", &error);
    if (!log)
        return ERR_FILE_OPEN;
    std::fwrite(text.data(), 1, text.size(), log);
    if (text.empty() || text.back() != '\n')
        std::fputc('\n', log);
    std::fclose(log);
    return 0;
}

int cmdlog_print(const char *text)
{
    if (!cmdlog_active)
        return 0;
    if (!text)
        text = "";
    const int rc = append_to_command_log(text);
    if (saved_print_function && echo_flag)
        saved_print_function(text);
    return rc;
}

}  // namespace ril
