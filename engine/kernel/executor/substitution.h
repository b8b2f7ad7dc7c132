// "$" references in command lines: the arguments of the calling command file
// and values from the name space.
//
//   $?          the argument count
//   $*          all arguments joined by blanks
//   $~          the engine's home folder, where help.txt lies
//   $1 .. $9    one argument ($12 is argument 1 followed by "2")
//   ${12}       argument 12
//   ${name}     the value text of an entry, ${name[i]} item i, ${name[-1]}
//               all items; the name and the index may hold references
//
// A backslash toggles literal mode and is dropped: text between backslashes
// is copied as it is, so a reference written \${x}\ survives one
// substitution and is expanded by the next.
#pragma once

#include <string>

#include "ril.h"

namespace ril {

constexpr int max_substituted_line = 8192;  // characters, without the NUL
constexpr int max_value_text = 8180;        // value text of one entry

// Substitutes line into out. Answers 0, ERR_BAD_PARAMETERS (bad reference),
// ERR_LINE_TOO_LONG (with a detail), or the error of a name-space lookup;
// out is not to be used after a failure.
int substitute_line(root_handle root, const char *line, std::string &out, char **argv, int argc);

// The value text of the entry at path: with index 0 its first item, with
// index n > 0 item n, with a negative index all items, joined by blanks.
// Fields give ints as "%ld", floats as the shortest text that reads back as
// the same float ("0.1", "1e-07", "3.0"), strings as they are (null as
// ""); classes their record numbers; data frames and class data their member
// names. Other usages: -209. An index at or past the count: -1200. A text
// that would pass 8180 characters: -5 (ERR_LINE_TOO_LONG) with a detail.
int entry_value_text(root_handle root, const char *path, long index, std::string &out);

}  // namespace ril
