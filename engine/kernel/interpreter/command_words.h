// Command words and their options: the one table form every command module
// declares its words in, and the one reader that turns a command line's
// tokens into a typed argument record before the word's handler runs.
//
// A module is a word_table: its words in the order they are compared, each
// a command_word row (word, options, handler), and the option_policy the
// module's words share. The module's entry in the executor's chain is one line:
//
//     int data_commands(const module_call &call) { return run_word_table(data_table, call); }
//
// A row's options are option_spec values made with the opt_ helpers below:
//
//     constexpr option_spec sort_options[] = {
//         opt_text("-k", required), opt_text("-d", required), opt_text("-dout", required),
//         opt_flag("-desc", -1, 1)};
//     ... word_row("sort", sort_options, cmd_sort) ...
//
// and the handler reads the values by option name:
//
//     int cmd_sort(const module_call &call, const command_args &a)
//     {
//         return sort_records(call.root, a.text("-k"), a.text("-d"), a.text("-dout"),
//                             a.integer("-desc"));
//     }
//
// Handlers never touch the token cursor: the record owns copies of every
// text, so a handler may run nested command lines (which reuse the token
// list) and still read its options. Words with a grammar of their own (if,
// while, the usage texts of som -h, ...) are rows with grammar_own: the
// reader leaves the cursor on the command word and the handler reads it with
// next_token.
#pragma once

#include <stdint.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "kernel/interpreter/command_modules.h"
#include "ril.h"

namespace ril {

enum class option_kind : uint8_t {
    flag,     // takes no value; stores its flag value
    integer,  // the next token: a decimal integer ("-" and digits), read as a 32-bit int
    real,     // the next token: digits and "." after an optional "-"
    text,     // the next token as it is
    path,     // the next token, naming an entry (policies may cap its length)
    word,     // the next token as it is, needed even where a text at the line's end
              // counts as absent (a colour or scaling word)
    colour,   // one or three integers (red, green, blue); see opt_colour
    text_or_flag,  // the next token as it is; followed by another option of the word or by
                   // the line's end, the option stands alone and reads as its flag value
    number_text,   // the next token, a number (an exponent allowed), kept as it is written
    values,        // the tokens up to the next one written as an option (one at least),
                   // joined by blanks ("-net 2 5 1")
};

enum class need : uint8_t { optional, required };
constexpr need required = need::required;
constexpr need optional = need::optional;

struct option_spec {
    const char *name;            // "-dout"
    option_kind kind;
    need presence;
    const char *default_text;    // text and path options: the value when absent (normally null)
    double default_number;       // numbers and flags: the value when absent
    double flag_value;           // flags: the value stored when given
    const char *same_as;         // an earlier option whose value this one sets (second names, flag groups)
    bool ranged;                 // numbers: a value outside min..max is refused
    double min, max;
    bool ends_options;           // the reader stops after this option (and its value) and ignores the rest of the line
};

constexpr option_spec opt_text(const char *name, need n = optional, const char *default_text = nullptr)
{
    return {name, option_kind::text, n, default_text, 0, 0, nullptr, false, 0, 0, false};
}

constexpr option_spec opt_path(const char *name, need n = optional, const char *default_text = nullptr)
{
    return {name, option_kind::path, n, default_text, 0, 0, nullptr, false, 0, 0, false};
}

constexpr option_spec opt_word(const char *name, const char *default_text = nullptr)
{
    return {name, option_kind::word, optional, default_text, 0, 0, nullptr, false, 0, 0, false};
}

constexpr option_spec opt_int(const char *name, int32_t default_value, need n = optional)
{
    return {name, option_kind::integer, n, nullptr, static_cast<double>(default_value), 0, nullptr, false, 0, 0, false};
}

constexpr option_spec opt_float(const char *name, double default_value, need n = optional)
{
    return {name, option_kind::real, n, nullptr, default_value, 0, nullptr, false, 0, 0, false};
}

// A number its handler takes as written ("-md -9"): refused when it is no
// number, as a number option is.
constexpr option_spec opt_number_text(const char *name, need n = optional, const char *default_text = nullptr)
{
    return {name, option_kind::number_text, n, default_text, 0, 0, nullptr, false, 0, 0, false};
}

// Several values after one option ("-dim 2 480 640"): the tokens up to the
// next one written as an option, the word's or not (looks_like_option).
constexpr option_spec opt_values(const char *name, need n = optional)
{
    return {name, option_kind::values, n, nullptr, 0, 0, nullptr, false, 0, 0, false};
}

// A flag stores `value` when given; `default_value` when absent.
constexpr option_spec opt_flag(const char *name, int32_t value = 1, int32_t default_value = 0)
{
    return {name, option_kind::flag, optional, nullptr, static_cast<double>(default_value), static_cast<double>(value),
            nullptr, false, 0, 0, false};
}

// A flag that sets the value of an earlier flag of the same word, so of
// several such flags the last one given wins ("-scale", "-scale1", "-limit1").
constexpr option_spec opt_flag_into(const char *name, int32_t value, const char *earlier)
{
    return {name, option_kind::flag, optional, nullptr, 0, static_cast<double>(value), earlier, false, 0, 0, false};
}

// An option whose value may be left out: "-stochastic 0" and "-stochastic 1"
// give their value, "-stochastic" alone reads as the text of alone_value.
constexpr option_spec opt_text_or_flag(const char *name, int32_t alone_value = 1)
{
    return {name, option_kind::text_or_flag, optional, nullptr, 0, static_cast<double>(alone_value), nullptr, false,
            0, 0, false};
}

// A second name of an earlier option: both set one value.
constexpr option_spec opt_alias(const char *name, const option_spec &earlier)
{
    option_spec o = earlier;
    o.name = name;
    o.presence = optional;
    o.same_as = earlier.name;
    return o;
}

// A flag after which the rest of the line is not read ("-h" of the training words).
constexpr option_spec opt_stop_flag(const char *name, int32_t value = 1)
{
    return {name, option_kind::flag, optional, nullptr, 0, static_cast<double>(value), nullptr, false, 0, 0, true};
}

// A colour of one or three integers. The first (red) must be digits only.
// When the next two tokens both begin with a digit they are green and blue
// (each read from its leading digits); otherwise all three channels take the
// first value, and a lone second value that begins with a digit is dropped.
// Read the channels with command_args::channel.
constexpr option_spec opt_colour(const char *name, int32_t default_value)
{
    return {name, option_kind::colour, optional, nullptr, static_cast<double>(default_value), 0, nullptr, false, 0, 0,
            false};
}

// A number option whose value must lie in min..max.
constexpr option_spec in_range(option_spec o, double min, double max)
{
    o.ranged = true;
    o.min = min;
    o.max = max;
    return o;
}

class command_args;
struct option_policy;
using command_handler = int (*)(const module_call &call, const command_args &args);

enum class word_grammar : uint8_t {
    options,  // the reader reads the line into the record before the handler runs
    own,      // the handler reads the line itself through the token cursor
};

struct command_word {
    const char *word;
    const option_spec *options;
    int option_count;
    command_handler handler;
    int (*check)(const command_args &args);  // rules across options: 0 or a result code; may be null
    int positional_min;     // tokens taken as texts before the options ("gen": 3)
    int positional_max;     // beyond the minimum, further tokens that are no option of the word
    word_grammar grammar;
    int operation;          // for words that share a handler: which operation it runs
    const option_policy *policy;  // the row's own policy, or null for the table's
};

template <size_t N>
constexpr command_word word_row(const char *word, const option_spec (&options)[N], command_handler handler,
                                int (*check)(const command_args &) = nullptr)
{
    return {word, options, static_cast<int>(N), handler, check, 0, 0, word_grammar::options, 0, nullptr};
}

// A word without options (its line must end after the word).
constexpr command_word bare_row(const char *word, command_handler handler)
{
    return {word, nullptr, 0, handler, nullptr, 0, 0, word_grammar::options, 0, nullptr};
}

// One of several words that share a handler; operation tells them apart.
template <size_t N>
constexpr command_word operation_row(const char *word, int operation, const option_spec (&options)[N],
                                     command_handler handler, int (*check)(const command_args &) = nullptr)
{
    return {word, options, static_cast<int>(N), handler, check, 0, 0, word_grammar::options, operation, nullptr};
}

// `positional` tokens come before the options.
template <size_t N>
constexpr command_word positional_row(const char *word, int positional, const option_spec (&options)[N],
                                      command_handler handler, int (*check)(const command_args &) = nullptr)
{
    return {word, options, static_cast<int>(N), handler, check, positional, positional, word_grammar::options, 0, nullptr};
}

// From `min` to `max` positional tokens come first: after the minimum, a token
// is positional while it is no option of the word ("loadimg file [name]").
template <size_t N>
constexpr command_word positional_range_row(const char *word, int min, int max, const option_spec (&options)[N],
                                            command_handler handler, int (*check)(const command_args &) = nullptr)
{
    return {word, options, static_cast<int>(N), handler, check, min, max, word_grammar::options, 0, nullptr};
}

// A positional maximum that takes every further token ("draw a b c ...").
constexpr int any_count = INT32_MAX;

// From `min` to `max` positional tokens and no options.
constexpr command_word arguments_range_row(const char *word, int min, int max, command_handler handler)
{
    return {word, nullptr, 0, handler, nullptr, min, max, word_grammar::options, 0, nullptr};
}

// Exactly `positional` tokens and no options ("ren old new").
constexpr command_word arguments_row(const char *word, int positional, command_handler handler)
{
    return {word, nullptr, 0, handler, nullptr, positional, positional, word_grammar::options, 0, nullptr};
}

// A word with a grammar of its own: the handler reads the cursor.
constexpr command_word own_grammar_row(const char *word, command_handler handler, int operation = 0)
{
    return {word, nullptr, 0, handler, nullptr, 0, 0, word_grammar::own, operation, nullptr};
}

// A row that reads its line under a policy of its own instead of the table's:
// a word whose grammar refuses tokens with other codes than its module's
// other words (the training words among the map words).
constexpr command_word with_policy(command_word row, const option_policy &policy)
{
    row.policy = &policy;
    return row;
}

// What a module's words share.
struct option_policy {
    bool ignore_unknown = false;      // a token that is no option is skipped (else refused)
    int unknown_code = ERR_BAD_PARAMETERS;   // a token that is no option, a stray value
    int value_code = ERR_BAD_PARAMETERS;     // a malformed or out-of-range number, a missing value
    int required_code = ERR_BAD_PARAMETERS;  // a required option not given
    bool text_at_line_end_is_absent = false; // a text or path option without its value at the
                                             // line's end counts as not given (else refused)
    bool value_at_line_end_is_ignored = false; // an option of any kind without its value at the
                                               // line's end changes nothing: earlier values stay
    bool refuse_empty_line = false;   // a line with nothing after the word is refused (value_code)
    bool numbers_checked_at_end = false;  // a number is checked once the line is read, so only
                                          // its last value is (a bad value given again is no fault)
    int max_path_length = 0;          // paths longer than this are refused with long_path_code (0: no cap)
    int long_path_code = ERR_BAD_PARAMETERS;
    bool minus_one_is_absent = false; // an integer option whose default is -1 counts as not given
                                      // when its value is -1 (a required one is then missing)
    bool real_may_lack_digits = false;  // a real may be "." characters alone ("." reads as 0)
    bool integers_within_int32 = false;  // an integer outside the 32-bit range is refused (else clamped)
    bool real_needs_leading_digit = false;  // a real starts with a digit after its "-" (".5" refused)
};

struct word_table {
    const char *module;
    const command_word *words;
    int count;
    option_policy policy;
};

template <size_t N>
constexpr word_table make_word_table(const char *module, const command_word (&words)[N],
                                     option_policy policy = {})
{
    return {module, words, static_cast<int>(N), policy};
}

// The values of one command line's options, by option name. Texts are
// copies: valid while the record lives, whatever lines run meanwhile.
class command_args {
public:
    command_args() = default;
    explicit command_args(const command_word &row);

    // The option's text (its default when not given; null when it has none).
    const char *text(const char *option) const;
    // Numbers and flags: the value given or the default.
    int32_t integer(const char *option) const;
    float real(const char *option) const;
    double number(const char *option) const;
    // Given on the line (with a value, for options that take one).
    bool has(const char *option) const;
    // A colour option's channel: 0 red, 1 green, 2 blue.
    int32_t channel(const char *option, int k) const;
    // Of the options named, the one given last on the line (null when none
    // was): for option groups where the last one decides ("send -d a -f b").
    const char *last_given(std::initializer_list<const char *> options) const;
    // Positional token k, or null.
    const char *positional(int k) const;
    int positional_count() const { return static_cast<int>(positionals_.size()); }

    const char *word() const { return row_ ? row_->word : nullptr; }
    int operation() const { return row_ ? row_->operation : 0; }
    const command_word *row() const { return row_; }

private:
    friend int read_command_args(const command_word &, const option_policy &, const char *const *, int,
                                 command_args &);
    // The slot of an option (a second name's slot is its first name's).
    int slot_of(const char *option) const;
    int index_of(const char *option) const;

    const command_word *row_ = nullptr;
    std::vector<std::string> texts_;
    std::vector<double> numbers_;
    std::vector<double> green_blue_;  // colour options: two per option slot
    std::vector<uint8_t> has_text_;
    std::vector<uint8_t> given_;
    std::vector<int> given_at_;  // token position where each option last stood
    std::vector<std::string> positionals_;
};

// Reads a row's options from `tokens` (those after the command word): the
// defaults first, then the positional tokens, then each option with its
// value, then the required set and the row's check. 0 or the policy's code.
int read_command_args(const command_word &row, const option_policy &policy, const char *const *tokens,
                      int count, command_args &args);

// Reads the rest of the current line (the tokens after the cursor) as
// read_command_args does: for a word with its own grammar that reads its
// first tokens itself and its options through the row.
int read_line_args(const command_word &row, const option_policy &policy, command_args &args);

// Whether a token is written as an option: "-" and a letter ("-dout"), never
// a negative number ("-3", "-.5"). No value is such a token: words that read
// names, values or coordinates themselves refuse it as an option they do not
// know (refuse_option_token), as the reader does.
bool looks_like_option(const char *token);

// The detail lines the reader notes when it refuses a line, for the words
// that check options of their own (a rule across options, a value read
// later, the method family): each notes its line and answers code.
// "Unknown option -x for word" (or "Unexpected word x for word").
int refuse_option_token(int code, const char *word, const char *token);
// "Invalid value v for option -x of word", with " (allowed)" when given.
int refuse_option_value(int code, const char *word, const char *option, const char *value,
                        const std::string &allowed = std::string());
// What a refused whole number allows, as refuse_option_value shows it:
// `allowed`, and, for a number written with a point or an exponent ("1e3",
// "2.0"), which reads as a number elsewhere, that a whole number is
// written in digits only.
std::string whole_number_allowed(const char *value, const std::string &allowed);
// "Option -x of word needs a value".
int refuse_option_without_value(int code, const char *word, const char *option);
// "Missing required option -x for word".
int refuse_missing_option(int code, const char *word, const char *option);

// The row of a word (compared whole, with case), or null.
const command_word *find_command_word(const word_table &table, const char *word);

// A module's entry: -950 for a word not in the table; else reads the rest
// of the line (the cursor stands on the command word) and runs the handler.
int run_word_table(const word_table &table, const module_call &call);

// Runs `line` through the word table as if the executor had tokenised it:
// for tests and tools that call a module without the executor.
int run_word_line(const word_table &table, root_handle root, const char *line, ret_buffer **reply);

}  // namespace ril
