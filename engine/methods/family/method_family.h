// The analysis-method family: one slot of the executor's chain that joins the
// command word and its argument text back into one line and offers that line
// to ten method modules in a fixed order.
//
// Unlike the kernel's word tables, the family's words are compared without
// regard to case against the first word of the joined line, and each word's
// handler reads its options itself from the raw line (method_options.h). A
// module is a method_table of {word, handler} rows; its entry is one line:
//
//     int kmeans_commands(const method_call &call) { return run_method_table(kmeans_table, call); }
#pragma once

#include <stddef.h>

#include "kernel/interpreter/command_words.h"
#include "ril.h"

namespace ril {

// One command line as the method modules see it.
struct method_call {
    root_handle root;
    const char *line;  // the joined line: word, one blank, argument text
    ret_buffer **reply;
};

using method_handler = int (*)(const method_call &call);

struct method_word {
    const char *word;  // lower case
    method_handler handler;
    // What the line may hold, checked before the handler reads it: the
    // operands first, then the options (option_spec of the command words).
    // A token that is no option, an option without its value and a value
    // that is no number of its kind are refused with the detail lines of
    // the command words' reader.
    const option_spec *options;
    int option_count;
    int operands;
    bool options_without_case;  // "-DOUT" is "-dout" (classical, sammon)
};

template <size_t N>
constexpr method_word method_row(const char *word, const option_spec (&options)[N], method_handler handler)
{
    return {word, handler, options, static_cast<int>(N), 0, false};
}

// A word of options compared without regard to case.
template <size_t N>
constexpr method_word method_row_without_case(const char *word, const option_spec (&options)[N],
                                              method_handler handler)
{
    return {word, handler, options, static_cast<int>(N), 0, true};
}

// Most of the family read numbers as digits (and one "."): a value with a
// sign is refused by the check, where the handler would pass it over.
constexpr option_spec digits_option(const char *name, need n = optional)
{
    return in_range(opt_int(name, 0, n), 0, INT32_MAX);
}

constexpr option_spec decimal_option(const char *name)
{
    return in_range(opt_float(name, 0), 0, 3.4e38);
}

// A word of `operands` words and no options ("plus a b c").
constexpr method_word operands_row(const char *word, int operands, method_handler handler)
{
    return {word, handler, nullptr, 0, operands, false};
}

struct method_table {
    const char *module;
    const method_word *words;
    int count;
};

template <size_t N>
constexpr method_table make_method_table(const char *module, const method_word (&words)[N])
{
    return {module, words, static_cast<int>(N)};
}

// Longest word plus argument text the family joins; beyond it -1000. The
// chain's entry, method_commands, is declared in methods_modules.h.
constexpr size_t max_joined_length = 8190;

// 0 when the line's first word equals word without regard to case; else -1
// or 1 as a byte-wise comparison of the lower-cased texts. Leading blanks of
// the line are skipped and only the blank character ends the first word.
int match_command_word(const char *line, const char *word);

// Runs the handler of the first row whose word the line's first word matches,
// once its line passed the row's check; -950 when none does.
int run_method_table(const method_table &table, const method_call &call);


// The ten modules, in the order the dispatcher tries them.
int mlp_commands(const method_call &call);
int sammon_commands(const method_call &call);
int classical_commands(const method_call &call);
int fcm_commands(const method_call &call);
int projection_commands(const method_call &call);
int hclust_commands(const method_call &call);
int field_arithmetic_commands(const method_call &call);
int conversion_commands(const method_call &call);
int kmeans_commands(const method_call &call);
int bp2t_commands(const method_call &call);

// Their tables, in the same order, for the checks that walk every command word.
extern const method_table mlp_table;
extern const method_table sammon_table;
extern const method_table classical_table;
extern const method_table fcm_table;
extern const method_table projection_table;
extern const method_table hclust_table;
extern const method_table field_arithmetic_table;
extern const method_table conversion_table;
extern const method_table kmeans_table;
extern const method_table bp2t_table;

}  // namespace ril
