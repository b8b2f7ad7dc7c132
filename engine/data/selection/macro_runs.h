// Work handed to user macros: a macro per record (evalrecs), per class
// (evalcld), and a random search for a grouping scored by macros (gagrps).
//
// Every call is a nested line "runcmd <macro> <arguments>" run through the
// executor without its echo and with its reply discarded. Each nested run
// resets the token list and frees the scratch list, so the texts passed in
// must not be token texts (the handlers pass their command_args record's
// copies), and the runs keep their working data in their own vectors and
// look every name-space entry up again after each run.
#pragma once

#include <stdint.h>

#include <initializer_list>
#include <string>

#include "ril.h"

namespace ril {

// Creates the data frame new_frame holding record `record` of the data frame
// at frame_path: one field of one item per field, same member name, type
// and usage (strings copied). -100 when new_frame exists, -119 for a field
// of another type, -203 for a record outside the frame, lookup codes.
int copy_record_to_frame(root_handle root, const char *frame_path, int record,
                         const char *new_frame);

// Runs the macro once per record of d with a one-record copy named dout as
// its argument, removing the copy after each run. A failing macro ends the
// loop (the executor has reported it) and the answer is still 0. -100 when
// dout exists before the command (it is left alone), -203 for a frame
// without fields.
int run_macro_per_record(root_handle root, const char *d, const char *dout, const char *macro);

// Runs the macro once per class of c with a copy of the class at the plain
// path clout. The first failure ends the loop and is the answer; -100 when
// clout exists before the command, -203 for class data without classes.
int run_macro_per_class(root_handle root, const char *c, const char *clout, const char *macro);

// Random search over core values in [lo, hi): for group counts 2 .. gmax-1,
// core_macro builds the grouping cout from the core classes "_core_cls",
// eval_macro scores it into "_res_fld" (lower is better); the best grouping
// ends in cout. Leaves "evaldat", "best_groups" and "_res_fld" behind.
int search_macro_groupings(root_handle root, const char *lo_text, const char *hi_text,
                           const char *core_macro, const char *eval_macro, int32_t imax,
                           int32_t gmax, const char *cout);

// "runcmd" and the words joined by blanks; -5 when the line is longer than
// the executor takes.
int build_macro_line(std::initializer_list<const char *> words, std::string &line);

// Runs a nested line with its echo off and its reply discarded.
int run_nested_line(root_handle root, const std::string &line);

}  // namespace ril
