// The data command module: one table row per command word.
//
// A row names the word's options in the order they are tested, their kinds,
// defaults and which of them are required, an optional check of ranges and
// either-or rules, and the word's handler. The module matches the word, reads
// the options from the token cursor into a data_args record, checks them and
// calls the handler; on a bad option (-3) the handler is not called.
//
// Handlers take (root, args) and read the option values by option name:
//     int run_fldmin(root_handle root, const data_args &a)
//     {
//         return field_statistic(root, a.text("-d"), a.text("-fout"), a.text("-dout"),
//                                "min", a.text("-md"), nullptr);
//     }
// Every handler is declared in data_words.h and defined in its topic's own
// source file.
#pragma once

#include <stdint.h>

#include <vector>

#include "kernel/interpreter/command_modules.h"
#include "ril.h"

namespace ril {

enum data_option_kind : uint8_t {
    OPTION_TEXT,   // takes the next token as it is
    OPTION_INT,    // takes the next token, checked and read as a 32-bit integer
    OPTION_FLOAT,  // takes the next token, checked and read as a 32-bit float
    OPTION_FLAG,   // takes no token; stores its fixed value
};

enum class need : uint8_t { optional, required };

struct data_option {
    const char *name;           // "-d"
    data_option_kind kind;
    need presence;
    const char *default_text;   // text options: the value when absent (normally null)
    int32_t default_int;        // int options and flags: the value when absent
    float default_float;        // float options: the value when absent
    int32_t flag_value;         // flags: the value the flag stores
    const char *shared_with;    // flags: an earlier flag whose value this one sets instead
};

constexpr data_option opt_text(const char *name, need n = need::optional,
                               const char *default_text = nullptr)
{
    return {name, OPTION_TEXT, n, default_text, 0, 0.0f, 0, nullptr};
}

constexpr data_option opt_int(const char *name, int32_t default_value, need n = need::optional)
{
    return {name, OPTION_INT, n, nullptr, default_value, 0.0f, 0, nullptr};
}

constexpr data_option opt_float(const char *name, float default_value, need n = need::optional)
{
    return {name, OPTION_FLOAT, n, nullptr, 0, default_value, 0, nullptr};
}

constexpr data_option opt_flag(const char *name, int32_t value, int32_t default_value = 0)
{
    return {name, OPTION_FLAG, need::optional, nullptr, default_value, 0.0f, value, nullptr};
}

// A flag that sets the value of an earlier flag of the same word, so that of
// several such flags the last one given wins ("-scale", "-scale1", "-limit1").
constexpr data_option opt_flag_into(const char *name, int32_t value, const char *earlier_flag)
{
    return {name, OPTION_FLAG, need::optional, nullptr, 0, 0.0f, value, earlier_flag};
}

struct data_args;
using data_handler = int (*)(root_handle root, const data_args &args);

struct data_word {
    const char *word;
    const data_option *options;
    int option_count;
    int positional_count;    // tokens taken as texts before the options ("gen": 3)
    bool reads_own_options;  // the handler reads the cursor itself; the module only matches
    int operation;           // for words that share a handler: which operation it runs
    int (*check)(const data_args &args);  // ranges and either-or rules: 0 or -3; may be null
    data_handler handler;
};

constexpr int data_max_options = 20;
constexpr int data_max_positional = 3;

// The option values of one command. Texts point into the token list and are
// valid until the next command line is tokenised.
struct data_args {
    const data_word *row = nullptr;
    const char *texts[data_max_options] = {};
    int32_t ints[data_max_options] = {};
    float floats[data_max_options] = {};
    bool given[data_max_options] = {};
    const char *positional_texts[data_max_positional] = {};

    // By option name; a name that is not the word's is a programming error.
    const char *text(const char *option) const;  // null when absent (or at the end of the line)
    int32_t integer(const char *option) const;   // int options and flags
    float real(const char *option) const;
    bool has(const char *option) const;          // given on the line with a value
    const char *positional(int k) const;
    const char *word() const { return row ? row->word : nullptr; }
    int operation() const { return row ? row->operation : 0; }
};

// The command module (chain slot 7): answers -950 for every word not in the table.
int data_commands(const module_call &call);

// The row of a word (compared whole, with case), or null.
const data_word *find_data_word(const char *word);

// The whole table in test order.
const data_word *data_word_table();
int data_word_count();

// Reads a word's options from `tokens` (the tokens after the command word) into
// args: defaults first, then the options, then the required set and the row's
// check. 0, or -3 for an unknown token, a stray value, a missing or malformed
// number, a missing required option or a failed check. Used by the module on
// the token cursor, and by handlers that read their own options.
int parse_data_args(const data_word &row, const char *const *tokens, int count, data_args &args);

// Appends the tokens that follow the cursor (next_token until the end of the
// line). 0, or -2 when they cannot be collected.
int rest_of_line(std::vector<const char *> &tokens);

// parse_data_args over the tokens that follow the cursor (next_token until the
// end of the line); -2 when they cannot be collected.
int read_data_args(const data_word &row, data_args &args);

}  // namespace ril
