// The method family's own messages: a table of error and warning texts by
// code, the reporter that prints them, and the two engine-wide switches the
// family reads.
#pragma once

#include <stdint.h>

namespace ril {

struct method_error_row {
    int32_t code;
    int warning;          // 1: printed only while warnings_flag is set
    const char *message;  // "%s" stands for the option text or the caller's text
    const char *option;   // null: the caller's text fills "%s"
};

// The rows, ended by a row of code 0.
extern const method_error_row method_error_table[];

// Warnings of the family are printed while set (0 at load).
extern int warnings_flag;
// Progress messages of the methods that have them are printed while set (0 at load).
extern int verbose_flag;
// Both switches off again (part of the engine-wide reset).
void reset_method_switches();

// Prints the row of code (unless it is a warning and warnings are off) with
// its option text, else text, else nothing in place of "%s". Mode 0 answers
// 0 (a warning: the command goes on with its default), any other mode -10000
// (reported). A code without a row prints "Unknown error code in methods"
// and answers -10000.
int report_method_error(int code, int mode, const char *text = nullptr);

}  // namespace ril
