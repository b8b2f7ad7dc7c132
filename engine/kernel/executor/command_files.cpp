// Command files and macros: the search path, reading command files into
// macros (with their BeginMacro and Begin blocks), and running a macro.
#include "kernel/executor/command_files.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

#include "kernel/interpreter/command_modules.h"
#include "kernel/executor/executor.h"
#include "kernel/executor/substitution.h"
#include "kernel/namespace/frames.h"
#include "kernel/interpreter/messages.h"
#include "kernel/namespace/namespace.h"
#include "kernel/numbers/numbers.h"
#include "kernel/platform/error_detail.h"
#include "kernel/platform/file_status.h"
#include "kernel/namespace/typed_vectors.h"

namespace ril {

namespace {

std::string &search_path()
{
    static std::string text;
    return text;
}

bool is_absolute(const std::string &name)
{
    if (!name.empty() && name[0] == '/')
        return true;
    char c = name.size() >= 2 ? name[0] : '\0';
    return ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) && name[1] == ':';
}

}  // namespace

int store_include_path(const char *path_list)
{
    search_path() = path_list ? path_list : "";
    return 0;
}

const char *include_path() { return search_path().c_str(); }

int find_command_file(std::string &name, long *mtime)
{
    if (is_absolute(name))
        return is_readable_file(name.c_str(), mtime) ? 0 : ERR_NO_SCRIPT;
    const std::string &path = search_path();
    std::string candidate;
    size_t start = 0;
    while (start < path.size()) {
        size_t end = path.find(';', start);
        if (end == std::string::npos)
            end = path.size();
        size_t length = end - start;
        if (length > 0) {
            if (length >= 2048 || length + name.size() > 2046)
                return ERR_LINE_TOO_LONG;
            candidate.assign(path, start, length);
            if (candidate.back() != '/')
                candidate += '/';
            candidate += name;
            if (is_readable_file(candidate.c_str(), mtime)) {
                name = candidate;
                return 0;
            }
        }
        start = end + 1;
    }
    return ERR_NO_SCRIPT;
}

std::string macro_name_of(const char *name)
{
    const char *slash = name ? std::strrchr(name, '/') : nullptr;
    std::string macro = slash ? slash + 1 : (name ? name : "");
    for (char &c : macro)
        if (c == '.')
            c = '_';
    return macro;
}

// ---- Reading lines -----------------------------------------------------------

int open_script_file(const char *path, script_file &file)
{
    file.name = path;
    file.pos = 0;
    file.line = 0;
    if (!read_file_bytes(path, file.text))
        return ERR_NO_SCRIPT;
    // Editors that save UTF-8 may put a byte-order mark first: it is no
    // part of the first line's word.
    if (file.text.compare(0, 3, "\xEF\xBB\xBF") == 0)
        file.text.erase(0, 3);
    return 0;
}

namespace {

// One text line of the file, its line end included: CR LF, LF or CR alone,
// as editors on any system save them.
bool read_text_line(script_file &file, std::string &out)
{
    if (file.pos >= file.text.size())
        return false;
    size_t at = file.text.find_first_of("\r\n", file.pos);
    size_t end = file.text.size();
    if (at != std::string::npos)
        end = file.text[at] == '\r' && at + 1 < file.text.size() && file.text[at + 1] == '\n' ? at + 2 : at + 1;
    out.assign(file.text, file.pos, end - file.pos);
    file.pos = end;
    file.line++;
    return true;
}

}  // namespace

namespace {

// Ends the reading of a file at a line no command line can hold.
bool refuse_long_line(script_file &file, int first_line)
{
    file.failure = ERR_LINE_TOO_LONG;
    note_error_detail(ERR_LINE_TOO_LONG, "In " + file.name + ", the line from line " + std::to_string(first_line) +
                                             " is longer than " + std::to_string(max_substituted_line) +
                                             " characters");
    return false;
}

// Where the comment of a line's piece begins: its first "#" outside double
// quotes, else npos. `quoted` says whether a quote is open where the piece
// begins, and is left saying so for where its text before the comment ends.
size_t comment_start(const std::string &piece, bool &quoted)
{
    for (size_t i = 0; i < piece.size(); i++) {
        if (piece[i] == '"')
            quoted = !quoted;
        else if (piece[i] == '#' && !quoted)
            return i;
    }
    return std::string::npos;
}

}  // namespace

bool read_script_line(script_file &file, std::string &line)
{
    line.clear();
    if (file.failure)
        return false;
    const int first_line = file.line + 1;
    std::string piece;
    if (!read_text_line(file, piece))
        return false;
    // Each text line is looked at once, so a long run of continuations
    // costs what its text holds: the quote state is carried from piece to
    // piece (what a piece adds to the line is its text before the comment,
    // less a backslash and the line end).
    bool quoted = false;
    for (;;) {
        size_t hash = comment_start(piece, quoted);
        if (hash != std::string::npos)
            piece.erase(hash);
        size_t end = piece.find('\r');
        if (end == std::string::npos)
            end = piece.find('\n');
        if (end == std::string::npos)
            end = piece.size();
        // The character before the line end; an empty piece looks back into the line.
        const char before = end > 0 ? piece[end - 1] : line.empty() ? '\0' : line.back();
        if (before != '\\') {
            line += piece;
            break;
        }
        // The next line takes the place of the backslash and the line end.
        if (end > 0)
            line.append(piece, 0, end - 1);
        else
            line.pop_back();
        if (line.size() > static_cast<size_t>(max_substituted_line))
            return refuse_long_line(file, first_line);
        if (!read_text_line(file, piece))
            break;
    }
    size_t keep = line.find_last_not_of(" \t\r\n");
    line.erase(keep == std::string::npos ? 0 : keep + 1);
    if (line.size() > static_cast<size_t>(max_substituted_line))
        return refuse_long_line(file, first_line);
    return true;
}

// ---- Blocks ------------------------------------------------------------------

namespace {

// A read position to come back to.
struct file_mark {
    size_t pos;
    int line;
};

file_mark mark_of(const script_file &file) { return {file.pos, file.line}; }

void go_back(script_file &file, file_mark mark)
{
    file.pos = mark.pos;
    file.line = mark.line;
}

// Where the lines of each macro read from a file stand in it, by macro path.
// The macro's data pointer tells whether the entry is still the one read.
struct macro_origin {
    const void *data = nullptr;
    std::string file;
    std::vector<int> line_numbers;  // of elements 1, 2, ...
};

std::map<std::string, macro_origin> &macro_origins()
{
    static std::map<std::string, macro_origin> origins;
    return origins;
}

// Whether the macro at macro_path is the text the engine read from a
// command file: the entry is still the one read. A macro made otherwise (a
// peer's, one set or loaded by hand) is never taken for a file's text.
bool read_from_file(const std::string &macro_path, const name_entry *macro)
{
    auto found = macro_origins().find(macro_path);
    return found != macro_origins().end() && found->second.data == macro->data && !found->second.file.empty();
}

bool contains(const std::string &line, const char *word, size_t from = 0)
{
    return line.find(word, from) != std::string::npos;
}

bool same_word(const char *a, const char *b) { return a && std::strcmp(a, b) == 0; }

line_marks mark_line(const std::string &line, size_t start, int line_number)
{
    const size_t end_begin = line.find("EndBegin");
    return {start,
            line_number,
            end_begin != std::string::npos,
            end_begin != std::string::npos && contains(line, "Begin ", end_begin + 8),
            contains(line, "Begin "),
            contains(line, "BeginMacro "),
            contains(line, "EndMacro")};
}

// The index of the mark of the line at the file's position (the number of
// lines at the end), noting the marks of every line first when needed.
size_t line_at_position(script_file &file)
{
    if (file.marks.empty()) {
        const file_mark here = mark_of(file);
        go_back(file, {0, 0});
        std::string line;
        for (;;) {
            const file_mark start = mark_of(file);
            if (!read_script_line(file, line))
                break;
            file.marks.push_back(mark_line(line, start.pos, start.line));
        }
        go_back(file, here);
    }
    auto at = std::lower_bound(file.marks.begin(), file.marks.end(), file.pos,
                               [](const line_marks &m, size_t pos) { return m.start < pos; });
    return static_cast<size_t>(at - file.marks.begin());
}

// Follows the Begin/EndBegin and BeginMacro/EndMacro depths of a block line
// by line. The lines counted are those of the block's own level, so nested
// blocks count as the one line they leave behind (a Begin block) or as none
// (a BeginMacro block).
struct block_scan {
    int begin_depth;  // a: the block's own depths
    int macro_depth;  // m
    const char *end_word;
    int n;
    int d;
    long count;

    block_scan(int a, int m, const char *end)
        : begin_depth(a), macro_depth(m), end_word(end), n(a), d(m), count(1) {}

    bool at_own_level() const { return n == begin_depth && d == macro_depth; }

    // 1 when the line closes the block, 0 to go on, or -2004.
    int step(const line_marks &line)
    {
        if (line.end_begin) {
            if (n == 1 && d == 0 && same_word(end_word, "EndBegin")) {
                n = 0;
                return 1;
            }
            if (!line.begin_after_end_begin)
                n--;
            if (at_own_level())
                count--;
        } else if (line.begin) {
            if (at_own_level())
                count++;
            n++;
        }
        if (line.begin_macro)
            d++;
        if (line.end_macro) {
            if (d == 1 && n == 0 && same_word(end_word, "EndMacro")) {
                d = 0;
                return 1;
            }
            if (n == begin_depth && d - 1 == macro_depth)
                count--;
            d--;
        }
        if (n < 0 || d < 0)
            return ERR_BLOCK_EXTRA_END;
        if (at_own_level())
            count++;
        return 0;
    }

    // At the end of the file: a block still open is -2003.
    int finish() const { return n > 0 || d > 0 ? ERR_BLOCK_NOT_CLOSED : 0; }
};

// Scans the lines from the file's position (which it leaves as it was): 1
// with *closing (when given) the index of the line that closes the block, 0
// when the file ends first, -2004, or -5 for a line too long to run.
int scan_block(script_file &file, block_scan &scan, size_t *closing)
{
    const size_t first = line_at_position(file);
    if (file.failure)
        return file.failure;
    for (size_t k = first; k < file.marks.size(); k++) {
        const int rc = scan.step(file.marks[k]);
        if (rc == 1 && closing)
            *closing = k;
        if (rc != 0)
            return rc;
    }
    return 0;
}

// Reads on to the line that closes the block, which is left to be read
// again. A block that never closes is -2003.
int skip_block(script_file &file, bool begin_block)
{
    block_scan scan(begin_block ? 1 : 0, begin_block ? 0 : 1, begin_block ? "EndBegin" : "EndMacro");
    size_t closing = 0;
    const int rc = scan_block(file, scan, &closing);
    if (rc != 1)
        return rc != 0 ? rc : ERR_BLOCK_NOT_CLOSED;
    file.pos = file.marks[closing].start;
    file.line = file.marks[closing].line;
    return 0;
}

// The string vector of a macro, owned here until the name space takes it.
struct macro_lines {
    char **lines = nullptr;
    int count = 0;
    int stored = 0;

    macro_lines() = default;
    macro_lines(const macro_lines &) = delete;
    macro_lines &operator=(const macro_lines &) = delete;
    ~macro_lines()
    {
        for (int i = 0; i < stored; i++)
            std::free(lines[i]);
        std::free(lines);
    }

    bool make(int n)
    {
        lines = static_cast<char **>(std::calloc(static_cast<size_t>(n), sizeof(char *)));
        count = n;
        return lines != nullptr;
    }

    bool add(const std::string &text)
    {
        char *copy = copy_text(text.data(), text.size());
        if (!copy)
            return false;
        lines[stored++] = copy;
        return true;
    }

    void release()
    {
        lines = nullptr;
        stored = 0;
    }
};

std::string time_text(long time)
{
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, time);
    return std::string(buf, r.ptr);
}

// Element 0 of a macro as a time: a null, missing or non-numeric element is 0.
long macro_time(const name_entry *macro)
{
    if (!macro || macro->count < 1 || !macro->data)
        return 0;
    const char *text = static_cast<char *const *>(macro->data)[0];
    if (!text)
        return 0;
    while (is_c_space(*text))
        text++;
    bool negative = *text == '-';
    if (*text == '-' || *text == '+')
        text++;
    long value = 0;
    std::from_chars(text, text + std::strlen(text), value);
    return negative ? -value : value;
}

// The "Begin " that opens a block in line (not one inside an "EndBegin"), or npos.
size_t block_begin_at(const std::string &line)
{
    size_t begin = line.find("Begin ");
    size_t end_begin = line.find("EndBegin");
    if (begin == std::string::npos || (end_begin != std::string::npos && end_begin <= begin))
        return std::string::npos;
    return begin;
}

}  // namespace

int read_command_block(root_handle root, const char *macro_path, script_file &file,
                       const char *end_word, int begin_depth, int macro_depth, long time)
{
    block_scan scan(begin_depth, macro_depth, end_word);
    int rc = scan_block(file, scan, nullptr);
    if (rc < 0)
        return rc;
    if (rc == 0 && (rc = scan.finish()) != 0)
        return rc;
    if (scan.count > INT32_MAX)
        return ERR_NO_MEMORY;
    if (scan.count < 1)
        scan.count = 1;  // element 0, the time, is always there

    std::string line;
    macro_lines macro;
    if (!macro.make(static_cast<int>(scan.count)) || !macro.add(time_text(time)))
        return ERR_NO_MEMORY;
    macro_origin origin;
    origin.file = file.name.starts_with("./") ? file.name.substr(2) : file.name;
    std::string closing;
    for (;;) {
        file_mark line_start = mark_of(file);
        if (!read_script_line(file, line))
            break;
        // A Begin block defines its macro; the line then calls it, followed
        // by whatever stood after the block's EndBegin.
        for (size_t at = block_begin_at(line); at != std::string::npos; at = block_begin_at(line)) {
            if ((rc = define_block_macro(root, true, line, at, file, "EndBegin")) != 0)
                return rc;
            size_t end_begin;
            if (!read_script_line(file, closing) ||
                (end_begin = closing.find("EndBegin")) == std::string::npos)
                return ERR_NO_CLOSING_ENDBEGIN;
            line.append(closing, end_begin + 8);
        }
        size_t macro_at = line.find("BeginMacro ");
        if (macro_at != std::string::npos) {
            if ((rc = define_block_macro(root, false, line, macro_at, file, "EndMacro")) != 0)
                return rc;
            read_script_line(file, closing);  // its EndMacro
            continue;
        }
        if (end_word && contains(line, end_word)) {
            go_back(file, line_start);
            break;
        }
        if (macro.stored >= macro.count) {
            msg_printf("Command file reader encountered too many lines\n");
            break;
        }
        if (!macro.add(line))
            return ERR_NO_MEMORY;
        origin.line_numbers.push_back(line_start.line + 1);
    }
    if (file.failure)
        return file.failure;
    if (macro.stored < macro.count)
        msg_printf("Command file reader encountered too few lines\n");

    remove_entry(root, macro_path);
    rc = insert_field(root, nullptr, macro_path, TYPE_STRING, USAGE_FIELD, macro.stored, macro.lines);
    if (rc == 0) {
        origin.data = macro.lines;
        macro_origins()[macro_path] = std::move(origin);
        macro.release();
    }
    return rc;
}

void reset_macro_origins() { macro_origins().clear(); }

void forget_macro_origin(const std::string &macro_path) { macro_origins().erase(macro_path); }

int define_block_macro(root_handle root, bool begin_block, std::string &line, size_t at,
                       script_file &file, const char *end_word)
{
    size_t keyword_end = line.find_first_of(" \t", at);
    size_t name_start = keyword_end == std::string::npos ? std::string::npos
                                                         : line.find_first_not_of(" \t", keyword_end);
    if (name_start == std::string::npos)
        return ERR_MACRO_NO_NAME;
    size_t name_end = line.find_first_of(" \t", name_start);
    if (name_end == std::string::npos)
        name_end = line.size();
    std::string name = line.substr(name_start, name_end - name_start);
    for (char &c : name)
        if (c == '.')
            c = '_';
    std::string path = "/macros/" + name;
    if (begin_block)
        line.erase(at, name_start - at);

    if (check_name_free(root, path.c_str()) != 0)
        return skip_block(file, begin_block);
    // Each nested block is read by a call of its own: bound the depth
    // before the stack runs out.
    if (file.block_depth >= max_command_nesting) {
        msg_printf(" Command file blocks nested deeper than %d levels", max_command_nesting);
        return ERR_GENERAL;
    }
    file.block_depth++;
    int rc = read_command_block(root, path.c_str(), file, end_word, begin_block ? 1 : 0,
                                begin_block ? 0 : 1, 0);
    file.block_depth--;
    return rc;
}

// ---- Loading and running -----------------------------------------------------

int load_macro(root_handle root, const char *name, std::string &macro_path)
{
    macro_path = "/macros/" + macro_name_of(name);
    name_entry *macro = nullptr;
    int rc = find_entry(root, macro_path.c_str(), &macro);
    if (rc != 0 && rc != ERR_NOT_FOUND)
        return rc;
    if (macro && (macro->type != TYPE_STRING || macro->usage != USAGE_FIELD))
        return ERR_TYPE_OR_USAGE;

    std::string file_name = name ? name : "";
    long mtime = 0;
    rc = find_command_file(file_name, &mtime);
    if (macro && (rc != 0 || (mtime == macro_time(macro) && read_from_file(macro_path, macro))))
        return 0;
    if (rc == ERR_NO_SCRIPT)
        note_error_detail(rc, missing_script_text(name));
    if (rc != 0)
        return rc;
    script_file file;
    if ((rc = open_script_file(file_name.c_str(), file)) != 0)
        return rc;
    return read_command_block(root, macro_path.c_str(), file, nullptr, 0, 0, mtime);
}

namespace {

// Splits an argument text at white space outside double quotes; the quotes
// stay part of the argument.
std::vector<std::string> split_arguments(const char *args)
{
    std::vector<std::string> out;
    const char *p = args ? args : "";
    for (;;) {
        while (is_c_space(*p))
            p++;
        if (!*p)
            return out;
        const char *start = p;
        bool quoted = false;
        while (*p && (quoted || !is_c_space(*p))) {
            if (*p == '"')
                quoted = !quoted;
            p++;
        }
        out.emplace_back(start, p);
    }
}

// Set once a failing line has been named, so that the runs around it add
// only the executor's "Called from" lines; a new error report clears it.
bool error_located = false;

// What names the lines of a run: the file they were read from and their
// numbers there, or "macro NAME" and their places in the macro.
struct line_places {
    std::string source;
    std::vector<int> numbers;
};

// The places of the macro at macro_path holding data with count lines: its
// origin while the entry is still the one read from the file.
line_places places_of(const std::string &macro_path, const void *data, size_t count)
{
    auto found = macro_origins().find(macro_path);
    if (found != macro_origins().end() && found->second.data == data &&
        found->second.line_numbers.size() == count)
        return {found->second.file, found->second.line_numbers};
    return {"macro " + macro_path.substr(macro_path.rfind('/') + 1), {}};
}

// " In FILE, line N: LINE" for line index of the run.
void print_location(const line_places &places, size_t index, const std::string &line)
{
    int number = index < places.numbers.size() ? places.numbers[index] : static_cast<int>(index) + 1;
    std::string text = " In " + places.source + ", line " + std::to_string(number) + ": " + line;
    msg_print(text.c_str());
}

}  // namespace

void forget_named_line() { error_located = false; }

int run_script(root_handle root, const char *word, ret_buffer **, const char *args)
{
    if (args) {
        size_t length = std::strlen(args);
        if (length >= 2048)
            return ERR_LINE_TOO_LONG;
        size_t quotes = 0;
        for (size_t i = 0; i < length; i++)
            quotes += args[i] == '"';
        if (quotes % 2 != 0)
            return ERR_BAD_PARAMETERS;
    }
    std::string path;
    int rc = load_macro(root, word, path);
    if (rc != 0)
        return rc;

    // Run a private copy: a line may reload, redefine or remove this macro.
    int type = TYPE_STRING, usage = USAGE_FIELD, count = 0;
    void *data = nullptr;
    if ((rc = get_entry_data(root, path.c_str(), &type, &usage, &count, &data)) != 0)
        return rc;
    std::vector<std::string> lines;
    for (int i = 1; i < count && data; i++) {
        const char *text = static_cast<char **>(data)[i];
        lines.emplace_back(text ? text : "");
    }
    line_places places = places_of(path, data, lines.size());

    std::vector<std::string> arguments = split_arguments(args);
    std::vector<char *> argv;
    for (std::string &a : arguments)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    int argc = static_cast<int>(arguments.size());

    int saved_echo = echo_flag;
    int result = 0;
    for (size_t i = 0; i < lines.size(); i++) {
        error_located = false;
        result = run_command(root, lines[i].c_str(), nullptr, argv.data(), argc, 1);
        if (result == ERR_REPORTED && !error_located) {
            print_location(places, i, lines[i]);
            error_located = true;
        }
        if (result == ERR_HALTED || result == ERR_RETURN || (result < 0 && stop_on_error))
            break;
    }
    echo_flag = saved_echo;
    return result == ERR_RETURN ? 0 : result;
}

bool script_exists(root_handle root, const char *name)
{
    if (!name || !*name)
        return false;
    error_detail_scope keep;  // a look-up that fails here is no error of the line
    name_entry *macro = nullptr;
    const std::string macro_path = "/macros/" + macro_name_of(name);
    if (find_entry(root, macro_path.c_str(), &macro) == 0 && macro->type == TYPE_STRING &&
        macro->usage == USAGE_FIELD)
        return true;
    std::string file_name = name;
    return find_command_file(file_name) == 0;
}

std::string missing_script_text(const char *name)
{
    return std::string("No macro or command file named ") + (name ? name : "");
}

// The chain's last step: a word no module knows, when no macro or command
// file has its name either, is named as an unknown word; a module that knew
// the word but declined the line (-950 with a detail) says why instead.
int script_commands(const module_call &call)
{
    const std::string declined = take_error_detail(ERR_UNKNOWN_COMMAND);
    int rc = run_script(call.root, call.word, call.reply, call.args);
    if (rc == ERR_NO_SCRIPT) {
        std::string detail = take_error_detail(rc);
        if (detail == missing_script_text(call.word))
            detail = !declined.empty() ? declined
                                       : std::string("No command word, macro or command file named ") + call.word;
        note_error_detail(rc, std::move(detail));
    }
    return rc;
}

}  // namespace ril
