// The bodies of the control commands (if, while, opsys) and the help reader.
#pragma once

#include "ril.h"

namespace ril {

// if: the condition is a name (exists; negated: does not), a file (a
// readable regular file; negated: a path that does not exist in an existing
// directory) or an expression (substituted again, evaluated over one record,
// int or boolean). When true runs cmd and then cmd2, else else_cmd. Answers 0
// or the first negative result; -203 for an expression over more than one
// record or of another type.
int run_if(root_handle root, const char *expr, const char *name, const char *file, bool negate,
           const char *cmd, const char *cmd2, const char *else_cmd, char **argv, int argc);

// while: substitutes and evaluates expr before every pass; runs cmd and then
// loop while it is true. 0 or the first negative result.
int run_while(root_handle root, const char *expr, const char *cmd, const char *loop,
              char **argv, int argc);

// A string field of one string, the operating system's name, at name
// (missing parent frames made as data frames). 0, -100, or insert errors.
int store_opsys_name(root_handle root, const char *name);

// Puts the lines of a help.txt section into the reply: the "#topic:<topic>"
// section, or with no topic the one without a name. Answers 0 ("No help for
// ..." in the reply when there is no such section) or -1 when help.txt
// cannot be opened in the home directory.
int show_help(const char *topic, ret_buffer **reply);

}  // namespace ril
