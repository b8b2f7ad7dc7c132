// The one reader of command-word options, and the dispatch of a word table.
#include "kernel/interpreter/command_words.h"

#include <string.h>

#include <charconv>
#include <cstdint>
#include <string>

#include "kernel/interpreter/messages.h"
#include "kernel/interpreter/tokens.h"
#include "kernel/platform/error_detail.h"
#include "kernel/platform/invariants.h"
#include "kernel/numbers/numbers.h"

namespace ril {
namespace {

// Turns the tokens after a command word into a command_args record and runs the word's handler on
// it. run_word_table finds the row, read_line_args collects the tokens from the cursor, and
// read_command_args applies defaults, positionals, options, required options and the row's check
// in that order; a nonzero code from any step keeps the handler from running. The record's vectors
// are indexed by the option's position in the row, and second names are redirected to their first
// name's slot. Refusals pass through refuse, which notes a detail line and hands back the policy's
// code.
bool takes_value(option_kind kind) { return kind != option_kind::flag; }

bool is_number(option_kind kind) { return kind == option_kind::integer || kind == option_kind::real; }

bool starts_with_digit(const char *text) { return *text >= '0' && *text <= '9'; }

bool is_dots_only(const char *text)
{
    // An empty text must fail here, or the loop below would find no dot and still report success.
    if (!*text)
        return false;
    while (*text == '.')
        text++;
    return *text == '\0';
}

// Whether a text of is_integer_text reads within the 32-bit range.
bool fits_int32(const char *text)
{
    // The caller must have checked is_integer_text first, since the loop below treats each
    // character after the sign as a digit.
    bool negative = *text == '-';
    if (negative)
        text++;
    // Leading zeros must not count towards the length, but a last zero stays so that "000" still
    // has a digit: "-0002147483648" becomes 2147483648.
    while (*text == '0' && text[1])
        text++;
    // Ten digits is the length of INT32_MAX, and the largest ten-digit number, 9999999999, fits
    // easily in int64_t, so the sum below cannot overflow.
    if (strlen(text) > 10)
        return false;
    int64_t value = 0;
    for (; *text; text++)
        value = value * 10 + (*text - '0');
    // The negative side reaches one further: "-2147483648" passes while "2147483648" does not.
    return negative ? -value >= INT32_MIN : value <= INT32_MAX;
}

// The value -1 of an integer option whose default is -1 stands for "not given".
bool is_absent_minus_one(const option_spec &option, const option_policy &policy, double value)
{
    // All four conditions are needed: with another default, or under another policy, -1 is an
    // ordinary given value.
    return policy.minus_one_is_absent && option.kind == option_kind::integer && option.default_number == -1.0 &&
           value == -1.0;
}

// A whole text that reads as a number, an exponent allowed ("-9", "1e-6").
bool reads_as_number(const char *text)
{
    const char *end = text + strlen(text);
    double value = 0;
    auto [stop, error] = std::from_chars(text, end, value);
    // Requiring stop to reach the end refuses trailing characters such as "12x", and a number too
    // large for a double fails through error.
    return error == std::errc() && stop == end && end != text;
}


// The list options (-expr, -cmd, ...) arrive as one token whatever they hold.
bool is_list_option(const char *name)
{
    // Blanks around both the list and the name make the search match whole words, so a name that
    // is only part of a listed word is not found.
    const std::string words = std::string(" ") + list_option_words + " ";
    return name[0] == '-' && words.find(std::string(" ") + (name + 1) + " ") != std::string::npos;
}

// A name or text written as "-" and a letter is the next option, not a value:
// the option before it was given none ("-cout -dout c").
bool is_option_not_value(const option_spec &option, const char *value)
{
    // Number kinds are left out because their own check refuses "-x" as an invalid value, while
    // "-3" must still get through.
    const bool names = option.kind == option_kind::text || option.kind == option_kind::path ||
                       option.kind == option_kind::word;
    return names && looks_like_option(value) && !is_list_option(option.name);
}

int option_index(const command_word &row, const char *name)
{
    // Names are compared whole and with case, and the first match wins. A row without options has
    // a count of 0, so its null options pointer is never read.
    for (int k = 0; k < row.option_count; k++)
        if (strcmp(row.options[k].name, name) == 0)
            return k;
    return -1;
}

// A second name's values live in its first name's slot.
int option_slot(const command_word &row, int k)
{
    // Follows same_as through several steps, as for a second name of a second name. The depth
    // limit ends the walk if names refer to each other in a circle, and a same_as that names no
    // option leaves k where it is.
    for (int depth = 0; k >= 0 && row.options[k].same_as && depth < row.option_count; depth++) {
        int first = option_index(row, row.options[k].same_as);
        if (first < 0)
            break;
        k = first;
    }
    return k;
}

// ---- What a refused line names ---------------------------------------------------

std::string number_text(double value)
{
    char buf[32];
    // The shortest form that reads back as the same double fits in 32 characters, and a whole
    // bound shows without a point, 10.0 as "10".
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

// A bound at the 32-bit limit or beyond stands for none.
std::string range_text(const option_spec &option)
{
    // A range of 0 to INT32_MAX has only a low bound by this test and reads "0 or more".
    const bool low = option.min > INT32_MIN, high = option.max < INT32_MAX;
    if (low && high)
        return "from " + number_text(option.min) + " to " + number_text(option.max);
    if (low)
        return number_text(option.min) + " or more";
    if (high)
        return number_text(option.max) + " or less";
    return "a whole number within 32 bits";
}

// Answers code after noting what the reader refused.
int refuse(int code, std::string detail)
{
    note_error_detail(code, std::move(detail));
    return code;
}

int refuse_token(int code, const command_word &row, const char *token)
{
    return refuse_option_token(code, row.word, token);
}

int refuse_value(int code, const command_word &row, const option_spec &option, const char *value)
{
    std::string allowed;
    if (is_number(option.kind) && option.ranged)
        allowed = range_text(option);
    else if (option.kind == option_kind::number_text)
        allowed = "a number";
    // Runs after the range text is built because it may extend it: "1e3" for an option limited to
    // 1..10 gives "from 1 to 10: digits only, no point or exponent".
    if (option.kind == option_kind::integer)
        allowed = whole_number_allowed(value, allowed);
    return refuse_option_value(code, row.word, option.name, value, allowed);
}

int refuse_missing_value(int code, const command_word &row, const option_spec &option)
{
    return refuse_option_without_value(code, row.word, option.name);
}

void warn_value_ignored(const command_word &row, const option_spec &option)
{
    msg_printf("Warning: option %s of %s has no value and is ignored", option.name, row.word);
}

// Checks and stores the value of option k. 0 or the policy's code.
int check_value(const option_spec &option, const option_policy &policy, const char *value, int slot,
                std::vector<std::string> &texts, std::vector<double> &numbers,
                std::vector<uint8_t> &has_text)
{
    // Each case checks the form before it stores, but the range is tested only after the switch,
    // on the stored number. A number out of range therefore stays in the slot, and callers must
    // give up the record when the code is nonzero.
    switch (option.kind) {
    case option_kind::integer:
        if (!is_integer_text(value) || (policy.integers_within_int32 && !fits_int32(value)))
            return policy.value_code;
        numbers[slot] = read_long(value);
        break;
    case option_kind::real:
        if (!is_real_text(value) && !(policy.real_may_lack_digits && is_dots_only(value)))
            return policy.value_code;
        // The sign is stepped over first, so "-.5" is refused just as ".5" is, while "-0.5"
        // passes.
        if (policy.real_needs_leading_digit && *(value[0] == '-' ? value + 1 : value) == '.')
            return policy.value_code;
        numbers[slot] = read_double(value);
        break;
    case option_kind::number_text:
        if (!reads_as_number(value))
            return policy.value_code;
        // Only the text is stored, so the handler must read this option with text(); number()
        // keeps its default.
        texts[slot] = value;
        has_text[slot] = 1;
        break;
    case option_kind::values:
        texts[slot] = value;
        has_text[slot] = 1;
        break;
    case option_kind::path:
        // A path of exactly the maximum length passes; one character more is refused.
        if (policy.max_path_length > 0 && strlen(value) > static_cast<size_t>(policy.max_path_length))
            return policy.long_path_code;
        [[fallthrough]];
    case option_kind::text:
    case option_kind::word:
    case option_kind::text_or_flag:
        texts[slot] = value;
        has_text[slot] = 1;
        break;
    // read_command_args deals with these two kinds itself and does not bring them here.
    case option_kind::flag:
    case option_kind::colour:
        break;
    }
    // Written as a negated "inside" test so that a NaN, which fails both comparisons, is refused
    // too.
    if (is_number(option.kind) && option.ranged && !(numbers[slot] >= option.min && numbers[slot] <= option.max))
        return policy.value_code;
    return 0;
}

// check_value, noting what a refused value was.
int take_value(const command_word &row, const option_spec &option, const option_policy &policy, const char *value,
               int slot, std::vector<std::string> &texts, std::vector<double> &numbers,
               std::vector<uint8_t> &has_text)
{
    int code = check_value(option, policy, value, slot, texts, numbers, has_text);
    if (code == 0)
        return 0;
    // The length is measured again because long_path_code may equal value_code, so the code alone
    // does not tell why the path was refused.
    if (option.kind == option_kind::path && code == policy.long_path_code && policy.max_path_length > 0 &&
        strlen(value) > static_cast<size_t>(policy.max_path_length))
        return refuse(code, std::string("Name too long for option ") + option.name + " of " + row.word +
                                " (at most " + std::to_string(policy.max_path_length) + " characters)");
    return refuse_value(code, row, option, value);
}

// An option of kind text_or_flag given without its value.
void take_alone_value(const option_spec &option, int slot, std::vector<std::string> &texts,
                      std::vector<double> &numbers, std::vector<uint8_t> &has_text)
{
    // Text and number are both set here, while a value written on the line sets only the text.
    // Reading with text() is therefore right in both cases.
    texts[static_cast<size_t>(slot)] = std::to_string(static_cast<long>(option.flag_value));
    numbers[static_cast<size_t>(slot)] = option.flag_value;
    has_text[static_cast<size_t>(slot)] = 1;
}

// Reads a colour from tokens[*at] on (see opt_colour) and moves *at past
// what it took. 0 or the policy's value code.
int take_colour(const option_policy &policy, const char *const *tokens, int count, int *at, double *red,
                double *green_blue)
{
    // On refusal *at has not moved and no channel has been written. The digit test comes on top of
    // is_integer_text to keep out negative values such as "-3".
    if (*at >= count || !starts_with_digit(tokens[*at]) || !is_integer_text(tokens[*at]))
        return policy.value_code;
    *red = read_long(tokens[(*at)++]);
    // Both following tokens must qualify: "10 20 30" gives three channels, while "10 20" followed
    // by an option gives 10, 10, 10 and the 20 is dropped below.
    if (*at + 1 < count && starts_with_digit(tokens[*at]) && starts_with_digit(tokens[*at + 1])) {
        green_blue[0] = read_long(tokens[(*at)++]);
        green_blue[1] = read_long(tokens[(*at)++]);
        return 0;
    }
    green_blue[0] = green_blue[1] = *red;
    if (*at < count && starts_with_digit(tokens[*at]))
        (*at)++;
    return 0;
}

}  // namespace

bool looks_like_option(const char *token)
{
    // For an empty token or a lone "-" c becomes '\0', so neither counts as an option and nothing
    // is read past the terminator.
    const char c = token[0] == '-' ? token[1] : '\0';
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// ---- What a refused line names ---------------------------------------------------

int refuse_option_token(int code, const char *word, const char *token)
{
    if (token[0] == '-')
        return refuse(code, std::string("Unknown option ") + token + " for " + word);
    return refuse(code, std::string("Unexpected word ") + token + " for " + word);
}

int refuse_option_value(int code, const char *word, const char *option, const char *value, const std::string &allowed)
{
    // The word, option and value are joined into a std::string, so none of them may be null.
    std::string text = std::string("Invalid value ") + value + " for option " + option + " of " + word;
    if (!allowed.empty())
        text += " (" + allowed + ")";
    return refuse(code, std::move(text));
}

std::string whole_number_allowed(const char *value, const std::string &allowed)
{
    // The hint is added only where the form is the trouble: "2.0" gets it, while "99" outside its
    // range or "abc" keeps the allowed text unchanged.
    if (!value || is_integer_text(value) || !reads_as_number(value))
        return allowed;
    const char *digits_only = "digits only, no point or exponent";
    return allowed.empty() ? digits_only : allowed + ": " + digits_only;
}

int refuse_option_without_value(int code, const char *word, const char *option)
{
    return refuse(code, std::string("Option ") + option + " of " + word + " needs a value");
}

int refuse_missing_option(int code, const char *word, const char *option)
{
    return refuse(code, std::string("Missing required option ") + option + " for " + word);
}

// ---- command_args -----------------------------------------------------------

command_args::command_args(const command_word &row)
    : row_(&row),
      texts_(static_cast<size_t>(row.option_count)),
      numbers_(static_cast<size_t>(row.option_count), 0.0),
      green_blue_(2 * static_cast<size_t>(row.option_count), 0.0),
      has_text_(static_cast<size_t>(row.option_count), 0),
      given_(static_cast<size_t>(row.option_count), 0),
      given_at_(static_cast<size_t>(row.option_count), -1)
{
    // Slots of second names keep their zeros, as reads are redirected to the first name. A default
    // set on such an option, like the 0 from opt_flag_into, therefore has no effect.
    for (int k = 0; k < row.option_count; k++) {
        const option_spec &option = row.options[k];
        if (option.same_as)
            continue;
        numbers_[static_cast<size_t>(k)] = option.default_number;
        if (option.kind == option_kind::colour)
            green_blue_[2 * static_cast<size_t>(k)] = green_blue_[2 * static_cast<size_t>(k) + 1] = option.default_number;
        if (option.default_text) {
            texts_[static_cast<size_t>(k)] = option.default_text;
            // This makes text() return the default although has() stays false.
            has_text_[static_cast<size_t>(k)] = 1;
        }
    }
}

int command_args::index_of(const char *option) const
{
    // A record made by the default constructor has no row, so each name gives -1 there. Callers
    // handle -1 themselves instead of relying on the assertion.
    int k = row_ ? option_index(*row_, option) : -1;
    RIL_ASSERT(k >= 0 && "not an option of this word");
    return k;
}

int command_args::slot_of(const char *option) const
{
    int k = index_of(option);
    return k >= 0 ? option_slot(*row_, k) : -1;
}

const char *command_args::text(const char *option) const
{
    int k = slot_of(option);
    // The pointer leads into the record's own string, so it must not be kept after the record is
    // destroyed or read into again.
    return k >= 0 && has_text_[static_cast<size_t>(k)] ? texts_[static_cast<size_t>(k)].c_str() : nullptr;
}

double command_args::number(const char *option) const
{
    int k = slot_of(option);
    return k >= 0 ? numbers_[static_cast<size_t>(k)] : 0.0;
}

int32_t command_args::integer(const char *option) const
{
    return static_cast<int32_t>(number(option));
}

float command_args::real(const char *option) const
{
    return static_cast<float>(number(option));
}

bool command_args::has(const char *option) const
{
    // Looks at the name's own entry, not its slot. The reader marks both the name that stood on
    // the line and its slot, so a second name also makes the first one count as given, but not the
    // other way round.
    int k = index_of(option);
    return k >= 0 && given_[static_cast<size_t>(k)];
}

int32_t command_args::channel(const char *option, int k) const
{
    const int slot = slot_of(option);
    if (slot < 0 || k < 0 || k > 2)
        return 0;
    // Red shares numbers_ with the other kinds; green and blue lie in pairs, so slot 3 with k = 2
    // reads green_blue_[7].
    const double value = k == 0 ? numbers_[static_cast<size_t>(slot)]
                                : green_blue_[2 * static_cast<size_t>(slot) + static_cast<size_t>(k - 1)];
    return static_cast<int32_t>(value);
}

const char *command_args::last_given(std::initializer_list<const char *> options) const
{
    const char *last = nullptr;
    int last_at = -1;
    for (const char *option : options) {
        int k = index_of(option);
        // A first name marked as given only through its second name still has position -1, which
        // is not above last_at, so the name really written is returned. The given_ test drops
        // options that were seen but count as absent.
        if (k >= 0 && given_[static_cast<size_t>(k)] && given_at_[static_cast<size_t>(k)] > last_at) {
            last_at = given_at_[static_cast<size_t>(k)];
            last = option;
        }
    }
    return last;
}

const char *command_args::positional(int k) const
{
    return k >= 0 && k < positional_count() ? positionals_[static_cast<size_t>(k)].c_str() : nullptr;
}

// ---- Reading a line -------------------------------------------------------------

int read_command_args(const command_word &row, const option_policy &policy, const char *const *tokens,
                      int count, command_args &args)
{
    // Replaces whatever the record held, so one record can serve several lines without values left
    // over from the last.
    args = command_args(row);
    if (policy.refuse_empty_line && count == 0)
        return refuse(policy.value_code, std::string("No options given to ") + row.word);

    int at = 0;
    for (int p = 0; p < row.positional_min; p++) {
        if (at >= count)
            return refuse(policy.value_code, std::string("Missing argument ") + std::to_string(p + 1) + " of " +
                                                 row.word);
        // Only the word's own options end the positionals; an unknown token such as "-zz" is taken
        // as an argument.
        if (option_index(row, tokens[at]) >= 0)
            return refuse(policy.value_code, std::string("Missing argument ") + std::to_string(p + 1) + " of " +
                                                 row.word + " before its option " + tokens[at]);
        args.positionals_.emplace_back(tokens[at++]);
    }
    for (int p = row.positional_min; p < row.positional_max && at < count; p++) {
        if (option_index(row, tokens[at]) >= 0)
            break;
        args.positionals_.emplace_back(tokens[at++]);
    }

    // Number values waiting for the end of the line (numbers_checked_at_end).
    std::vector<const char *> pending;
    // Indexed by slot, so a second name replaces the value waiting under the first. Under other
    // policies the vector stays empty and the loop after the reading does nothing.
    if (policy.numbers_checked_at_end)
        pending.assign(static_cast<size_t>(row.option_count), nullptr);

    while (at < count) {
        int k = option_index(row, tokens[at]);
        // Recorded under the name as written, not its slot, because last_given has to tell second
        // names apart.
        if (k >= 0)
            args.given_at_[static_cast<size_t>(k)] = at;
        at++;
        if (k < 0) {
            // Just this one token is skipped; a value behind an unknown option comes round as a
            // token of its own and is skipped in the same way, unless it names an option of the
            // word.
            if (policy.ignore_unknown)
                continue;
            return refuse_token(policy.unknown_code, row, tokens[at - 1]);  // no option of this word, or a stray value
        }
        const option_spec &option = row.options[k];
        const int slot = option_slot(row, k);
        // Only an option of this word leaves it standing alone; any other token, even "-zz", is
        // taken as its value.
        if (option.kind == option_kind::text_or_flag && (at >= count || option_index(row, tokens[at]) >= 0)) {
            take_alone_value(option, slot, args.texts_, args.numbers_, args.has_text_);
            args.given_[static_cast<size_t>(k)] = 1;
            args.given_[static_cast<size_t>(slot)] = 1;
            continue;
        }
        if (!takes_value(option.kind)) {
            // Flags made with opt_flag_into write to the same slot, which is how the last one on
            // the line wins.
            args.numbers_[static_cast<size_t>(slot)] = option.flag_value;
            args.given_[static_cast<size_t>(k)] = 1;
            args.given_[static_cast<size_t>(slot)] = 1;
            if (option.ends_options)
                break;
            continue;
        }
        if (option.kind == option_kind::colour) {
            const size_t s = static_cast<size_t>(slot);
            // Tells a refused token from a line that ended right after the option, so the message
            // can name the value or say that one is missing.
            const int value_at = at;
            int code = take_colour(policy, tokens, count, &at, &args.numbers_[s], &args.green_blue_[2 * s]);
            if (code != 0)
                return value_at < count ? refuse_value(code, row, option, tokens[value_at])
                                        : refuse_missing_value(code, row, option);
            args.given_[static_cast<size_t>(k)] = 1;
            args.given_[s] = 1;
            continue;
        }
        if (option.kind == option_kind::values) {
            std::string joined;
            // Negative numbers do not end the list: "2 -3 5 -dout" joins to "2 -3 5".
            for (; at < count && option_index(row, tokens[at]) < 0 && !looks_like_option(tokens[at]); at++)
                joined += (joined.empty() ? "" : " ") + std::string(tokens[at]);
            if (joined.empty())
                return refuse_missing_value(policy.value_code, row, option);
            // The code can be ignored because check_value has no refusal for this kind.
            take_value(row, option, policy, joined.c_str(), slot, args.texts_, args.numbers_, args.has_text_);
            args.given_[static_cast<size_t>(k)] = 1;
            args.given_[static_cast<size_t>(slot)] = 1;
            continue;
        }
        if (at >= count) {
            // Tested before the next policy, so when both are set an earlier value of the option
            // stays.
            if (policy.value_at_line_end_is_ignored) {
                warn_value_ignored(row, option);
                break;
            }
            if (policy.text_at_line_end_is_absent &&
                (option.kind == option_kind::text || option.kind == option_kind::path ||
                 option.kind == option_kind::number_text)) {
                // Wipes an earlier value and also the default, so text() returns null. Clearing
                // given_ makes a required option count as missing further down.
                args.has_text_[static_cast<size_t>(slot)] = 0;
                args.texts_[static_cast<size_t>(slot)].clear();
                args.given_[static_cast<size_t>(k)] = 0;
                args.given_[static_cast<size_t>(slot)] = 0;
                warn_value_ignored(row, option);
                break;
            }
            return refuse_missing_value(policy.value_code, row, option);
        }
        if (is_option_not_value(option, tokens[at]))
            return refuse_missing_value(policy.value_code, row, option);
        if (policy.numbers_checked_at_end && is_number(option.kind)) {
            // Only the token is kept, so for "-n x -n 3" the bad "x" is overwritten and never
            // checked.
            pending[static_cast<size_t>(slot)] = tokens[at];
            args.given_[static_cast<size_t>(k)] = 1;
            args.given_[static_cast<size_t>(slot)] = 1;
        } else {
            int code = take_value(row, option, policy, tokens[at], slot, args.texts_, args.numbers_, args.has_text_);
            if (code != 0)
                return code;
            // Assigned rather than only set, so "-n 5 -n -1" ends as not given when -1 means
            // absent.
            const uint8_t given = is_absent_minus_one(option, policy, args.numbers_[static_cast<size_t>(slot)]) ? 0 : 1;
            args.given_[static_cast<size_t>(k)] = given;
            args.given_[static_cast<size_t>(slot)] = given;
        }
        at++;
        if (option.ends_options)
            break;
    }

    // Goes by slot, not by place on the line: of two bad numbers, the one whose option is declared
    // first in the row is named.
    for (size_t slot = 0; slot < pending.size(); slot++) {
        if (!pending[slot])
            continue;
        int code = take_value(row, row.options[slot], policy, pending[slot], static_cast<int>(slot), args.texts_,
                              args.numbers_, args.has_text_);
        if (code != 0)
            return code;
    }

    for (int k = 0; k < row.option_count; k++) {
        // Asks the slot, so a required option is also satisfied by its second name.
        if (row.options[k].presence == need::required && !args.given_[static_cast<size_t>(option_slot(row, k))])
            return refuse_missing_option(policy.required_code, row.word, row.options[k].name);
    }
    // Runs last so that the check sees every value and default in place; its result is returned as
    // it is.
    return row.check ? row.check(args) : 0;
}

// ---- Word tables ---------------------------------------------------------------

const command_word *find_command_word(const word_table &table, const char *word)
{
    if (!word)
        return nullptr;
    for (int i = 0; i < table.count; i++)
        if (strcmp(table.words[i].word, word) == 0)
            return &table.words[i];
    return nullptr;
}

int read_line_args(const command_word &row, const option_policy &policy, command_args &args)
{
    // Most lines have few tokens: those need no list on the heap.
    constexpr int few = 32;
    const char *few_tokens[few];
    std::vector<const char *> many;
    int count = 0;
    // This uses up the cursor: after the call no token of the line is left for next_token.
    for (const char *t = next_token(); t; t = next_token()) {
        if (count < few) {
            few_tokens[count++] = t;
            continue;
        }
        // True only at the 33rd token, when the first 32 are copied over; from then on the vector
        // holds the whole list.
        if (many.empty())
            many.assign(few_tokens, few_tokens + few);
        many.push_back(t);
        count++;
    }
    // The record copies the texts it keeps, so these local lists may end with the function.
    return read_command_args(row, policy, many.empty() ? few_tokens : many.data(), count, args);
}

int run_word_table(const word_table &table, const module_call &call)
{
    const command_word *row = find_command_word(table, call.word);
    if (!row)
        return ERR_UNKNOWN_COMMAND;
    if (row->grammar == word_grammar::own) {
        // The cursor has not been moved, and the record holds only the row and its defaults, which
        // still lets the handler ask for operation().
        command_args defaults(*row);
        return row->handler(call, defaults);
    }
    command_args args;  // read_command_args fills it from the row once
    // A row's own policy replaces the table's as a whole; the two are not merged.
    const option_policy &policy = row->policy ? *row->policy : table.policy;
    int code = read_line_args(*row, policy, args);
    if (code != 0)
        return code;
    return row->handler(call, args);
}

int run_word_line(const word_table &table, root_handle root, const char *line, ret_buffer **reply)
{
    const char *rest = nullptr;
    int code = tokenize_line(line, &rest, list_option_words, list_option_ends);
    if (code != 0)
        return code;
    // Puts the cursor on the command word, where run_word_table needs it, and gives null for a
    // line without tokens.
    const char *word = first_token();
    if (!word)
        return ERR_UNKNOWN_COMMAND;
    module_call call{root, word, reply, rest, nullptr, 0};
    return run_word_table(table, call);
}

}  // namespace ril
