// Command files: the bytes read as a command file into a macro, as a run or
// runcmd reads one before running it, with its BeginMacro/EndMacro and
// Begin/EndBegin blocks (nested to any depth), continuation lines and
// comments. Nothing runs. Every macro made must hold element 0 "0" and
// lines as the line reader promises them: no "#" outside double quotes, no
// line feed, no blank, tab or line end at their end.
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz_host.h"
#include "kernel/executor/command_files.h"
#include "kernel/namespace/namespace.h"

namespace {

// Whether the line holds a "#" outside double quotes: a comment the reader
// should have cut ("#" inside quotes is text).
bool comment_left(const char *line)
{
    bool quoted = false;
    for (const char *c = line; *c; c++) {
        if (*c == '"')
            quoted = !quoted;
        else if (*c == '#' && !quoted)
            return true;
    }
    return false;
}

// A line holds no "#" outside quotes and no line feed and, when the file
// held no zero byte (which ends a stored line early), nothing blank at its
// end.
bool well_formed_line(const char *line, bool whole)
{
    if (!line || comment_left(line) || std::strchr(line, '\n'))
        return false;
    const size_t n = std::strlen(line);
    return !whole || n == 0 || std::strchr(" \t\r", line[n - 1]) == nullptr;
}

void check_macro(const name_entry *macro, bool whole)
{
    if (macro->type != TYPE_STRING || macro->count < 1 || !macro->data)
        std::abort();
    char *const *lines = static_cast<char *const *>(macro->data);
    if (!lines[0] || std::strcmp(lines[0], "0") != 0)
        std::abort();
    for (int i = 1; i < macro->count; i++)
        if (!well_formed_line(lines[i], whole))
            std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace ril;
    using namespace ril::fuzz;
    enter_scratch_folder();
    engine_session engine;
    script_file file;
    file.text.assign(reinterpret_cast<const char *>(data), size);
    const int rc = read_command_block(engine.host(), "/macros/input_cmd", file, nullptr, 0, 0, 0);
    name_entry *macros = nullptr;
    if (find_entry(engine.host(), "/macros", &macros) != 0)
        std::abort();
    const bool whole = size == 0 || std::memchr(data, 0, size) == nullptr;
    bool file_macro = false;
    for (const name_entry *e = static_cast<const name_entry *>(macros->data); e; e = e->next) {
        if (e->type == TYPE_DIR)
            continue;  // "." and ".."
        check_macro(e, whole);
        file_macro = file_macro || std::strcmp(e->name, "input_cmd") == 0;
    }
    // A file read without an error is a macro.
    if (rc == 0 && !file_macro)
        std::abort();
    return 0;
}
