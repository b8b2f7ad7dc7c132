// Command files and macros.
//
// A macro is a string field "/macros/<name>": element 0 holds the decimal
// modification time of the file it was read from (0 for a block macro),
// elements 1.. its lines. Running a word that no module claims (or
// "runcmd name") loads the command file of that name from the search path
// into its macro, again whenever the file's time changes, and runs the lines.
// In a command file, "BeginMacro m" ... "EndMacro" defines m without running
// it; "Begin m args" ... "EndBegin" defines m and runs it there with args.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "ril.h"

namespace ril {

// The search path: entries separated by ";". Replaced by a copy; 0 or -2.
int store_include_path(const char *path_list);
const char *include_path();

// Resolves a command-file name in place. A name beginning with "/" (or a
// drive letter and ":") is used as it is; otherwise each entry of the search
// path is tried in order, the name appended after a "/". The first regular
// file that can be read wins. *mtime (when given) receives its modification
// time. Answers 0, ERR_LINE_TOO_LONG, or -320 (no such file).
int find_command_file(std::string &name, long *mtime = nullptr);

// The macro name of a file name: the text after its last "/", every "."
// turned into "_" ("sub/tools.cmd" is "tools_cmd").
std::string macro_name_of(const char *name);

// What finding the end of a block needs of one logical line.
struct line_marks {
    std::size_t start;           // where the line begins in the text
    int line;                    // text lines before it
    bool end_begin;              // holds "EndBegin"
    bool begin_after_end_begin;  // holds "Begin " after its first "EndBegin"
    bool begin;                  // holds "Begin "
    bool begin_macro;            // holds "BeginMacro "
    bool end_macro;              // holds "EndMacro"
};

// A command file read into memory (binary: a line ends at CR LF, LF or a CR
// alone), with a read position (always at the start of a logical line),
// the number of text lines before it, the number of its blocks being read
// one inside the other, and the marks of its logical lines, noted once when
// a block is first looked for: each nested block looks for its end over the
// lines that follow, and reading those lines again for every level would
// cost the square of the depth.
struct script_file {
    std::string name;
    std::string text;
    std::size_t pos = 0;
    int line = 0;
    int block_depth = 0;
    std::vector<line_marks> marks;
    // ERR_LINE_TOO_LONG once a logical line passed max_substituted_line
    // characters; reading then stops as at the end of the file.
    int failure = 0;
};

// Reads the whole file, less a leading UTF-8 byte-order mark, and keeps its
// name. 0, or -320 when it cannot be opened or read.
int open_script_file(const char *path, script_file &file);

// The next logical line: cut at the first "#" (also inside quotes); a
// backslash before the line end joins the next line in its place; trailing
// blanks, tabs, CR and LF removed. False at the end, and at a line longer
// than max_substituted_line (no command line can run it), which sets
// file.failure.
bool read_script_line(script_file &file, std::string &line);

// Reads lines from the file's position into the macro at macro_path (an
// existing entry there is replaced): element 0 is time as "%ld". With an end
// word ("EndBegin" or "EndMacro") the block stops before the line holding it,
// which is left to be read again. begin_depth and macro_depth are the
// Begin/BeginMacro depths of the block. Nested blocks define their macros.
// Answers 0, -2, -5 (a line too long), -2002, -2003, -2004, -2005 or the
// error of insert_field.
int read_command_block(root_handle root, const char *macro_path, script_file &file,
                       const char *end_word, int begin_depth, int macro_depth, long time);

// Handles a line that opens a block at position at: "Begin " (begin_block)
// or "BeginMacro ". Defines the macro named by the word after the keyword
// ("." turned into "_"; none: -2002) unless it exists (then its block is
// skipped). For a Begin block the line becomes the call of the new macro
// with the rest of the line as its arguments. The block's closing line is
// left to be read again. A block opened inside max_command_nesting others
// prints why and answers ERR_GENERAL, as a run nested that deep does.
int define_block_macro(root_handle root, bool begin_block, std::string &line, std::size_t at,
                       script_file &file, const char *end_word);

// Makes "/macros/<macro name of name>" current: loads the command file when
// there is no macro yet, when the file's time differs from element 0, or
// when the macro is not one this engine read from a command file (a macro
// received from a peer never stands in for a file, whatever its element 0
// says); an existing macro whose file is not found is used as it is.
// macro_path receives the macro's path. Answers 0, -5, -118, -320 or a load
// error.
int load_macro(root_handle root, const char *name, std::string &macro_path);

// Whether "runcmd name" finds something to run: the macro of that name or a
// command file along the search path. Notes nothing.
bool script_exists(root_handle root, const char *name);

// The detail of -320 for a name that is neither a macro nor a command file.
std::string missing_script_text(const char *name);

// Runs a macro or command file: the word no module claimed (script_commands,
// the chain's last slot), or the file of "runcmd file args". args is the
// text after the word; its words become $1, $2, ... A line that fails is
// named after the executor's report, once, by the innermost run:
// " In FILE, line N: LINE" with the line's place in the file it was read
// from, or " In macro NAME, line N: LINE" for a macro made otherwise.
int run_script(root_handle root, const char *word, ret_buffer **reply, const char *args);

// A new error was reported: the next run that sees it names its failing line.
void forget_named_line();

// Forgets where the macros' lines came from (the engine's reset).
void reset_macro_origins();
// Forgets where the macro at macro_path came from: one made anew there
// otherwise than from a command file (a peer's) is then never taken for the
// text of the file it was once read from.
void forget_macro_origin(const std::string &macro_path);

}  // namespace ril
