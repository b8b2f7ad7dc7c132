/*
 * Runs whole command lines through word tables built at compile time and checks the result code,
 * the error detail and the values a handler received. A table joins rows, each tying a word to its
 * option list or argument count and a handler, with an option policy that may loosen or tighten
 * the reading. The path of a line is run, then run_word_line, then the row's handler, which in
 * nearly all rows is keep_args. What was read lands in the shared last_args, which run clears
 * first, so values must be looked at before the next run. Many tests send the same line to two
 * tables that differ only in policy, so a changed result points at the policy.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kernel/interpreter/command_words.h"
#include "kernel/interpreter/tokens.h"
#include "kernel/platform/error_detail.h"
#include "testing/kernel_host.h"

namespace ril {
namespace {

// Several entries share one value: -D writes to -d, and -scale2 writes 2 where -scale writes 1.
// The tests below rely on these defaults and limits, such as 5 for -n with 1 to 10 allowed, so a
// change here shifts expected values and error texts in many of them.
constexpr option_spec probe_options[] = {
    opt_text("-d", required),
    opt_path("-dout"),
    in_range(opt_int("-n", 5), 1, 10),
    opt_float("-p", 0.5),
    opt_flag("-desc", -1, 1),
    opt_flag("-scale", 1),
    opt_flag_into("-scale2", 2, "-scale"),
    opt_alias("-D", opt_text("-d")),
    opt_text("-md", optional, "-9999.0"),
    opt_stop_flag("-h"),
};

// Row check that sees the options after they are read. Zero accepts the line; the tests expect -77
// back from run unchanged, which shows that a check picks its own result code.
int refuse_desc_with_dout(const command_args &a)
{
    return a.has("-desc") && a.has("-dout") ? -77 : 0;
}

// The handler keeps what it read, so the tests can look at it.
command_args last_args;
// Copies the arguments, since the tests read them after the word has finished. It returns 0, so
// for rows that use it a nonzero code must come from the reading or the row's check.
int keep_args(const module_call &, const command_args &a)
{
    last_args = a;
    return 0;
}

// Declared ahead of its body because of a cycle: read_first_then_options needs a row of
// probe_words, and the last row of probe_words names read_first_then_options.
const command_word &probe_words_row();

// Reads its first word itself, then the rest of the line through the reader.
std::string first_word;
// The rest of the line is read by the probe row, not by the row of "first", so the required -d and
// the refusal of -desc with -dout apply here too. The reader fills last_args directly, and its
// code becomes the result of the word.
int read_first_then_options(const module_call &, const command_args &)
{
    const char *word = next_token();
    // next_token may give null, and building a std::string from a null pointer is undefined, so a
    // missing word is kept as an empty string.
    first_word = word ? word : "";
    option_policy policy;
    return read_line_args(probe_words_row(), policy, last_args);
}

constexpr option_spec listed_options[] = {opt_text("-expr"), opt_text("-d")};
// These two kinds keep their value as text but check it: -md must look like a number, and -dim
// gathers a run of tokens that ends at the next option, such as -x.
constexpr option_spec valued_options[] = {opt_number_text("-md"), opt_values("-dim"), opt_flag("-x")};

// Rows for the different ways of reading a line: options only, positional words before options, a
// fixed or open count of arguments, and words that read their own line. The probe row must stay
// first, because probe_words_row returns index 0.
constexpr command_word probe_words[] = {
    word_row("probe", probe_options, keep_args, refuse_desc_with_dout),
    word_row("listed", listed_options, keep_args),
    word_row("valued", valued_options, keep_args),
    positional_row("pos", 2, probe_options, keep_args),
    arguments_row("two", 2, keep_args),
    own_grammar_row("own", keep_args),
    arguments_range_row("many", 0, any_count, keep_args),
    own_grammar_row("first", read_first_then_options),
};

// No policy is passed, so this table shows the default reading, against which the tables with a
// policy are compared.
constexpr word_table strict_table = make_word_table("strict", probe_words);

const command_word &probe_words_row() { return probe_words[0]; }

// A lambda called on the spot lets the fields be set by name while the policy stays a compile-time
// constant, which the constexpr table built from it requires. The other policies below are built
// the same way.
constexpr option_policy lenient_policy = [] {
    option_policy p;
    p.ignore_unknown = true;
    p.text_at_line_end_is_absent = true;
    return p;
}();
constexpr word_table lenient_table = make_word_table("lenient", probe_words, lenient_policy);

// The path limit is inclusive: "shortone" has 8 characters and passes, while "name_too_long" has
// 13 and is refused with long_path_code. Missing values and missing required options still give
// ERR_BAD_PARAMETERS, as unknown_code covers only options the word does not know.
constexpr option_policy training_policy = [] {
    option_policy p;
    p.unknown_code = ERR_SOM_PARSER;
    p.refuse_empty_line = true;
    p.max_path_length = 8;
    p.long_path_code = ERR_SOM_PARSER;
    return p;
}();
// Wider than text_at_line_end_is_absent: it covers numbers as well, so "probe -d a -n" is read
// without error. It also drops only the last, valueless option and keeps a value given earlier in
// the line.
constexpr option_policy ignoring_policy = [] {
    option_policy p;
    p.value_at_line_end_is_ignored = true;
    return p;
}();
constexpr word_table ignoring_table = make_word_table("ignoring", probe_words, ignoring_policy);

constexpr word_table training_table = make_word_table("training", probe_words, training_policy);

// One table, one row reading under a policy of its own.
constexpr command_word mixed_words[] = {
    word_row("probe", probe_options, keep_args, refuse_desc_with_dout),
    with_policy(word_row("train", probe_options, keep_args), training_policy),
};
// The table itself has the default policy, so the probe row here reads as in strict_table, while
// the train row keeps the policy attached to it.
constexpr word_table mixed_table = make_word_table("mixed", mixed_words);

// Puts off the check of numbers until the line has been read, so a wrong number does no harm when
// a later one replaces it. "-n x -n 3" is accepted as 3, and "-n 3 -n x" is refused.
constexpr option_policy checked_at_end_policy = [] {
    option_policy p;
    p.numbers_checked_at_end = true;
    return p;
}();
constexpr word_table checked_at_end_table = make_word_table("checked at end", probe_words, checked_at_end_policy);



// Fixture that gives the tests one way to run a line against a chosen table, on top of the host
// from KernelHost.
class CommandWords : public KernelHost {
protected:
    int run(const word_table &table, const char *line)
    {
        // A line refused before its handler runs would otherwise leave the values of the line
        // before it in last_args, and a test could pass on old data.
        last_args = command_args();
        return run_word_line(table, sys(), line, nullptr);
    }
};

TEST_F(CommandWords, ReadsTypedValuesAndDefaults)
{
    // -1.25 is taken as the value of -p although it starts with a minus sign, because a digit and
    // not a letter follows the sign.
    ASSERT_EQ(0, run(strict_table, "probe -d data -n 7 -p -1.25 -desc -scale2"));
    EXPECT_STREQ("data", last_args.text("-d"));
    // An option with neither a value on the line nor a default reads as null, not as an empty
    // text.
    EXPECT_EQ(nullptr, last_args.text("-dout"));
    EXPECT_EQ(7, last_args.integer("-n"));
    EXPECT_FLOAT_EQ(-1.25f, last_args.real("-p"));
    // The flag holds -1 when given and 1 when not, as the second line of this test shows, so code
    // must not test it as if it were zero or one.
    EXPECT_EQ(-1, last_args.integer("-desc"));
    EXPECT_EQ(2, last_args.integer("-scale"));  // set through its second flag
    EXPECT_TRUE(last_args.has("-scale2"));
    EXPECT_STREQ("-9999.0", last_args.text("-md"));
    // has tells whether the option stood on the line. A default is returned by text but does not
    // count as given, so the two calls answer different questions.
    EXPECT_FALSE(last_args.has("-md"));

    ASSERT_EQ(0, run(strict_table, "probe -D other"));
    EXPECT_STREQ("other", last_args.text("-d"));  // a second name sets the same value
    EXPECT_EQ(5, last_args.integer("-n"));
    EXPECT_EQ(1, last_args.integer("-desc"));
    EXPECT_DOUBLE_EQ(0.5, last_args.number("-p"));
    EXPECT_EQ(std::string("probe"), last_args.word());
}

TEST_F(CommandWords, ARepeatedOptionKeepsItsLastValue)
{
    // -scale2 first stores 2 and -scale then stores 1 in the same value, so the order on the line
    // decides between flags that share a value, just as it does for a repeated option.
    ASSERT_EQ(0, run(strict_table, "probe -d a -n 2 -d b -n 3 -scale2 -scale"));
    EXPECT_STREQ("b", last_args.text("-d"));
    EXPECT_EQ(3, last_args.integer("-n"));
    EXPECT_EQ(1, last_args.integer("-scale"));
}

TEST_F(CommandWords, RefusalsFollowThePolicy)
{
    const struct {
        const word_table &table;
        const char *line;
        int code;
    } cases[] = {
        {strict_table, "nosuch -d a", ERR_UNKNOWN_COMMAND},
        {strict_table, "probe", ERR_BAD_PARAMETERS},                  // required -d
        {strict_table, "probe -d a -x", ERR_BAD_PARAMETERS},          // unknown option
        {strict_table, "probe -d a stray", ERR_BAD_PARAMETERS},       // a value without option
        {strict_table, "probe -d", ERR_BAD_PARAMETERS},               // text without value
        {strict_table, "probe -d a -n", ERR_BAD_PARAMETERS},          // number without value
        {strict_table, "probe -d a -n 1.5", ERR_BAD_PARAMETERS},      // not an integer
        {strict_table, "probe -d a -n +3", ERR_BAD_PARAMETERS},
        {strict_table, "probe -d a -n 11", ERR_BAD_PARAMETERS},       // out of range
        {strict_table, "probe -d a -n 0", ERR_BAD_PARAMETERS},
        {strict_table, "probe -d a -p 1e3", 0},                       // a real's exponent
        {strict_table, "probe -d a -p 1e", ERR_BAD_PARAMETERS},       // ... needs its digits
        {strict_table, "probe -d a -n 1e0", ERR_BAD_PARAMETERS},      // an integer has none
        {strict_table, "probe -d a -p -.5", ERR_BAD_PARAMETERS},
        {strict_table, "probe -d a -desc -dout x", -77},               // the row's check
        {strict_table, "pos one", ERR_BAD_PARAMETERS},                // too few positional tokens
        {strict_table, "two a", ERR_BAD_PARAMETERS},
        {strict_table, "two a b c", ERR_BAD_PARAMETERS},
        {lenient_table, "probe -d a -x -y", 0},                       // unknown tokens skipped
        {lenient_table, "probe -d a -dout", 0},                       // text at the end: absent
        {lenient_table, "probe -dout x -d", ERR_BAD_PARAMETERS},      // ... so -d is missing
        {lenient_table, "probe -d a -n", ERR_BAD_PARAMETERS},         // numbers still need one
        {ignoring_table, "probe -d a -n", 0},                         // any value at the end: ignored
        {ignoring_table, "probe -d", ERR_BAD_PARAMETERS},             // ... so -d is missing
        {ignoring_table, "probe -d a -x", ERR_BAD_PARAMETERS},        // unknown options still refused
        {training_table, "probe -d a -x", ERR_SOM_PARSER},
        {training_table, "probe", ERR_BAD_PARAMETERS},                // nothing after the word
        {training_table, "probe -d a -dout name_too_long", ERR_SOM_PARSER},
        {training_table, "probe -d a -dout shortone", 0},
    };
    // The tables are held by reference in the cases, and the module name in the message tells
    // which of them failed when the same line is tried under several policies.
    for (const auto &c : cases)
        EXPECT_EQ(c.code, run(c.table, c.line)) << c.table.module << ": " << c.line;
}

// A name or text given as "-" and a letter is the next option: the option
// before it has no value, whatever the policy says of a value at the line's
// end. Numbers written with a sign and the list options (one token whatever
// they hold) are values.
TEST_F(CommandWords, AnOptionWithoutItsValueDoesNotTakeTheNextOption)
{
    const struct {
        const word_table &table;
        const char *line;
        const char *detail;  // null: the line is read
    } cases[] = {
        {strict_table, "probe -d -dout x", "Option -d of probe needs a value"},
        {strict_table, "probe -d a -dout -desc", "Option -dout of probe needs a value"},
        {strict_table, "probe -d a -dout -nosuch", "Option -dout of probe needs a value"},
        {lenient_table, "probe -d a -dout -desc", "Option -dout of probe needs a value"},
        {ignoring_table, "probe -d a -md -h", "Option -md of probe needs a value"},
        {training_table, "probe -d -dout x", "Option -d of probe needs a value"},
        {strict_table, "probe -d -5", nullptr},
        {strict_table, "probe -d a -md -9999.0", nullptr},
        {strict_table, "probe -d - -dout x", nullptr},
        {strict_table, "probe -d a -dout -.5", nullptr},
        {strict_table, "listed -expr -a < 3; -d x", nullptr},
    };
    for (const auto &c : cases) {
        const int code = run(c.table, c.line);
        // The expected code follows from the detail: a case with a text must be refused, and one
        // without must give 0 and leave an empty detail behind.
        EXPECT_EQ(c.detail ? ERR_BAD_PARAMETERS : 0, code) << c.table.module << ": " << c.line;
        EXPECT_EQ(c.detail ? c.detail : "", take_error_detail(code)) << c.table.module << ": " << c.line;
    }
    // Texts are kept exactly as written: -5 stays "-5" and is not turned into a number, since -d
    // and -dout are not numeric options.
    ASSERT_EQ(0, run(strict_table, "probe -d -5 -dout -.5"));
    EXPECT_STREQ("-5", last_args.text("-d"));
    EXPECT_STREQ("-.5", last_args.text("-dout"));
    // The semicolon ends the value of -expr and is not part of it. Everything before it, spaces
    // and the leading -a included, arrives as one text, and reading goes on with -d.
    ASSERT_EQ(0, run(strict_table, "listed -expr -a < 3; -d x"));
    EXPECT_STREQ("-a < 3", last_args.text("-expr"));
}

// A number kept as written is refused when it is no number; a list of values
// runs to the next token written as an option, which is refused when the
// word does not know it.
TEST_F(CommandWords, NumberTextsAndValueListsAreChecked)
{
    // The tokens of -dim are joined by single spaces into one text, and the list stops at -x,
    // which is then read as a flag of its own.
    ASSERT_EQ(0, run(strict_table, "valued -md -9 -dim 2 480 640 -x"));
    EXPECT_STREQ("-9", last_args.text("-md"));
    EXPECT_STREQ("2 480 640", last_args.text("-dim"));
    EXPECT_TRUE(last_args.has("-x"));
    ASSERT_EQ(0, run(strict_table, "valued -md 1e-3 -dim 7"));
    EXPECT_STREQ("1e-3", last_args.text("-md"));
    EXPECT_STREQ("7", last_args.text("-dim"));
    // -1 and -.5 do not end the list, since no letter follows their minus sign.
    ASSERT_EQ(0, run(strict_table, "valued -dim 2 -1 -.5"));
    EXPECT_STREQ("2 -1 -.5", last_args.text("-dim"));

    const struct {
        const char *line;
        const char *detail;
    } refused[] = {
        {"valued -md abc", "Invalid value abc for option -md of valued (a number)"},
        {"valued -md 5x", "Invalid value 5x for option -md of valued (a number)"},
        {"valued -md", "Option -md of valued needs a value"},
        {"valued -dim -x", "Option -dim of valued needs a value"},
        {"valued -dim", "Option -dim of valued needs a value"},
        {"valued -dim 2 2 3 -zz 3", "Unknown option -zz for valued"},
        {"valued -dim -zz 3", "Option -dim of valued needs a value"},
    };
    for (const auto &c : refused) {
        EXPECT_EQ(ERR_BAD_PARAMETERS, run(strict_table, c.line)) << c.line;
        EXPECT_EQ(c.detail, take_error_detail(ERR_BAD_PARAMETERS)) << c.line;
    }
}

// A real reads exponent notation, as floats are shown and substituted, so a
// value moved through ${...} comes back unchanged; an integer in exponent
// notation is refused for its notation, not only for a range it may well be
// within.
TEST_F(CommandWords, ARealTakesAnExponentAnIntegerNamesIt)
{
    const struct {
        const char *line;
        float value;
    } read[] = {
        {"probe -d a -p 1.2345679e-07", 1.2345679e-07f},
        {"probe -d a -p -3.4028235e+38", -3.4028235e+38f},
        {"probe -d a -p 2E3", 2000.0f},
        {"probe -d a -p 3.0", 3.0f},
    };
    for (const auto &c : read) {
        ASSERT_EQ(0, run(strict_table, c.line)) << c.line;
        // Exact equality is intended. EXPECT_FLOAT_EQ allows a few units in the last place, which
        // would hide a value that changes a little when written out and read back.
        EXPECT_EQ(c.value, last_args.real("-p")) << c.line;
    }
    // The bracketed part of the message is built from the option and the token. -n has a range, so
    // it is named; the hint on digits is added only when the token would be a valid real, as 5.0
    // and 5E0 are and 5x is not. -p has no range and gets no brackets.
    const struct {
        const char *line;
        const char *detail;
    } refused[] = {
        {"probe -d a -p 1e+", "Invalid value 1e+ for option -p of probe"},
        {"probe -d a -p 1e5x", "Invalid value 1e5x for option -p of probe"},
        {"probe -d a -p e5", "Invalid value e5 for option -p of probe"},
        {"probe -d a -p +1e5", "Invalid value +1e5 for option -p of probe"},
        {"probe -d a -n 5E0", "Invalid value 5E0 for option -n of probe (from 1 to 10: digits only, no point or exponent)"},
        {"probe -d a -n 5.0", "Invalid value 5.0 for option -n of probe (from 1 to 10: digits only, no point or exponent)"},
        {"probe -d a -n 5x", "Invalid value 5x for option -n of probe (from 1 to 10)"},
    };
    for (const auto &c : refused) {
        EXPECT_EQ(ERR_BAD_PARAMETERS, run(strict_table, c.line)) << c.line;
        EXPECT_EQ(c.detail, take_error_detail(ERR_BAD_PARAMETERS)) << c.line;
    }
}

TEST_F(CommandWords, ARowWithItsOwnPolicyLeavesTheOthersAlone)
{
    // The same text after the word gives a different code per row. "train -d a -h -x" succeeds
    // even under the stricter policy, because -h ends the reading before -x is reached.
    const struct {
        const char *line;
        int code;
    } cases[] = {
        {"probe -d a -x", ERR_BAD_PARAMETERS},
        {"train -d a -x", ERR_SOM_PARSER},
        {"probe -d a -dout name_too_long", 0},
        {"train -d a -dout name_too_long", ERR_SOM_PARSER},
        {"train -d a -n", ERR_BAD_PARAMETERS},
        {"train -d a -h -x", 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.code, run(mixed_table, c.line)) << c.line;
}

TEST_F(CommandWords, ANumberCheckedAtTheEndIsCheckedInItsLastValue)
{
    // The range check is put off along with the check of the form: 11 is outside 1 to 10 but is
    // replaced by 4. A missing value is not put off, so a bare -n at the end is still refused.
    const struct {
        const word_table &table;
        const char *line;
        int code;
    } cases[] = {
        {strict_table, "probe -d a -n x -n 3", ERR_BAD_PARAMETERS},
        {checked_at_end_table, "probe -d a -n x -n 3", 0},
        {checked_at_end_table, "probe -d a -n 11 -p 1e3 -D b -p 2. -n 4", 0},
        {checked_at_end_table, "probe -d a -n 3 -n x", ERR_BAD_PARAMETERS},
        {checked_at_end_table, "probe -d a -n 3 -n 11", ERR_BAD_PARAMETERS},  // range too
        {checked_at_end_table, "probe -d a -p x -n 3", ERR_BAD_PARAMETERS},
        {checked_at_end_table, "probe -d a -n 3 -n", ERR_BAD_PARAMETERS},     // still needs a value
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.code, run(c.table, c.line)) << c.table.module << ": " << c.line;
    ASSERT_EQ(0, run(checked_at_end_table, "probe -d a -n 11 -p 1e3 -p -2.5 -n 4"));
    EXPECT_EQ(4, last_args.integer("-n"));
    EXPECT_FLOAT_EQ(-2.5f, last_args.real("-p"));
    EXPECT_TRUE(last_args.has("-p"));
}

// The defaults matter here: minus_one_is_absent applies to -k and -len, whose default is -1, but
// not to -acc, whose default is 6.
constexpr option_spec count_options[] = {
    opt_int("-k", -1, required), opt_int("-len", -1), opt_int("-acc", 6), opt_float("-r", 1)};
constexpr command_word count_words[] = {word_row("count", count_options, keep_args)};
constexpr option_policy counting_policy = [] {
    option_policy p;
    p.minus_one_is_absent = true;
    p.real_may_lack_digits = true;
    return p;
}();
constexpr word_table counting_table = make_word_table("counting", count_words, counting_policy);
// The same rows without the policy, to show that -1 for -k and a lone point for -r are treated
// specially only because of counting_policy.
constexpr word_table plain_count_table = make_word_table("plain", count_words);

TEST_F(CommandWords, AnIgnoredValueAtTheLineEndLeavesTheEarlierOne)
{
    // The last -n has no value and is dropped, so the 7 from earlier in the line stays. The second
    // -d does have a value and replaces "a".
    ASSERT_EQ(0, run(ignoring_table, "probe -d a -n 7 -dout x -d b -n"));
    EXPECT_STREQ("b", last_args.text("-d"));
    EXPECT_EQ(7, last_args.integer("-n"));
    ASSERT_EQ(0, run(ignoring_table, "probe -d a -dout x -dout"));
    EXPECT_STREQ("x", last_args.text("-dout"));
    EXPECT_TRUE(last_args.has("-dout"));
    // Against the lenient policy, where the last -dout counts as not given.
    ASSERT_EQ(0, run(lenient_table, "probe -d a -dout x -dout"));
    EXPECT_FALSE(last_args.has("-dout"));
}

TEST_F(CommandWords, MinusOneAndDotsOnlyPolicies)
{
    const struct {
        const word_table &table;
        const char *line;
        int code;
    } cases[] = {
        {counting_table, "count -k -1", ERR_BAD_PARAMETERS},        // -1 is "not given"
        {counting_table, "count -k 4 -k -1", ERR_BAD_PARAMETERS},   // ... also as the last value
        {counting_table, "count -k -2", 0},
        {counting_table, "count -k 1 -acc -1", 0},                  // its default is not -1
        {counting_table, "count -k 1 -r .", 0},
        {counting_table, "count -k 1 -r ..", 0},
        {counting_table, "count -k 1 -r -.", ERR_BAD_PARAMETERS},
        {counting_table, "count -k 1 -r -.5", ERR_BAD_PARAMETERS},
        {plain_count_table, "count -k -1", 0},
        {plain_count_table, "count -k 1 -r .", ERR_BAD_PARAMETERS},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.code, run(c.table, c.line)) << c.table.module << ": " << c.line;

    // -len and -acc are both given -1 and both read back as -1, but only -acc counts as given. For
    // -len the number returned cannot be told from its default, so only has shows the difference.
    ASSERT_EQ(0, run(counting_table, "count -k 3 -len -1 -acc -1 -r ."));
    EXPECT_FALSE(last_args.has("-len"));
    EXPECT_EQ(-1, last_args.integer("-len"));
    EXPECT_TRUE(last_args.has("-acc"));
    EXPECT_EQ(-1, last_args.integer("-acc"));
    EXPECT_DOUBLE_EQ(0.0, last_args.number("-r"));
    ASSERT_EQ(0, run(counting_table, "count -k 3 -r 1.2.3"));
    EXPECT_DOUBLE_EQ(1.2, last_args.number("-r"));  // the longest decimal prefix
}

// -name and -co differ at the end of a line: text_at_line_end_is_absent lets a bare -name pass as
// not given, while a bare -co is refused under both tables.
constexpr option_spec strict_number_options[] = {
    opt_int("-n", 0), opt_float("-p", 0), opt_text("-name"), opt_word("-co", "none")};
constexpr command_word strict_number_words[] = {word_row("num", strict_number_options, keep_args)};
// integers_within_int32 refuses what would otherwise be clamped, and real_needs_leading_digit
// refuses .5 and -.5, where the digit must come before the point even after a sign.
constexpr option_policy strict_number_policy = [] {
    option_policy p;
    p.text_at_line_end_is_absent = true;
    p.integers_within_int32 = true;
    p.real_needs_leading_digit = true;
    return p;
}();
constexpr word_table strict_number_table = make_word_table("strict numbers", strict_number_words,
                                                           strict_number_policy);
constexpr word_table loose_number_table = make_word_table("loose numbers", strict_number_words);

TEST_F(CommandWords, NumbersMayBeHeldToTheirWrittenForm)
{
    // The size of an integer is judged by its value, not by its length: the form with leading
    // zeros equals 2147483647 and fits, while 2147483648 is one too many. Twenty nines exceed even
    // 64 bits, so the check cannot rest on a plain conversion to a wider type.
    const struct {
        const word_table &table;
        const char *line;
        int code;
    } cases[] = {
        {strict_number_table, "num -n 2147483647", 0},
        {strict_number_table, "num -n -2147483648", 0},
        {strict_number_table, "num -n 000000000002147483647", 0},  // leading zeros are no digits of size
        {strict_number_table, "num -n 2147483648", ERR_BAD_PARAMETERS},
        {strict_number_table, "num -n -2147483649", ERR_BAD_PARAMETERS},
        {strict_number_table, "num -n 99999999999999999999", ERR_BAD_PARAMETERS},
        {loose_number_table, "num -n 99999999999999999999", 0},  // clamped
        {strict_number_table, "num -p .5", ERR_BAD_PARAMETERS},
        {strict_number_table, "num -p -.5", ERR_BAD_PARAMETERS},
        {strict_number_table, "num -p 0.5.7", 0},
        {loose_number_table, "num -p .5", 0},
        {strict_number_table, "num -name", 0},                    // a text at the end: absent
        {strict_number_table, "num -co", ERR_BAD_PARAMETERS},     // a word needs its value
        {loose_number_table, "num -co", ERR_BAD_PARAMETERS},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.code, run(c.table, c.line)) << c.table.module << ": " << c.line;
    ASSERT_EQ(0, run(strict_number_table, "num -p 2.5.9 -co red"));
    EXPECT_FLOAT_EQ(2.5f, last_args.real("-p"));  // read up to the second point
    EXPECT_STREQ("red", last_args.text("-co"));
    // -0 is a value because a digit follows the sign. The line leaves -co out, so its default
    // "none" is returned while has stays false.
    ASSERT_EQ(0, run(strict_number_table, "num -n -0"));
    EXPECT_STREQ("none", last_args.text("-co"));
    EXPECT_FALSE(last_args.has("-co"));
}

TEST_F(CommandWords, AStopFlagEndsTheLine)
{
    // The required set is still checked: -d comes first here.
    EXPECT_EQ(0, run(strict_table, "probe -d a -h -n 999 garbage"));
    EXPECT_TRUE(last_args.has("-h"));
    EXPECT_EQ(5, last_args.integer("-n"));
}

// -n has no range here, so the limits of a 32-bit integer are the only ones that can act on it,
// and error details for it carry no bracketed range.
constexpr option_spec histogram_options[] = {opt_text("-fout"), opt_int("-n", 0)};
constexpr command_word histogram_words[] = {positional_row("histo", 1, histogram_options, keep_args)};
constexpr option_policy exact_policy = [] {
    option_policy p;
    p.text_at_line_end_is_absent = true;
    p.integers_within_int32 = true;
    return p;
}();
constexpr word_table exact_table = make_word_table("exact", histogram_words, exact_policy);
constexpr word_table clamping_table = make_word_table("clamping", histogram_words);

// The line goes on after an option's value: what follows is read and
// checked as any option is.
TEST_F(CommandWords, TheLineGoesOnAfterAnOptionsValue)
{
    ASSERT_EQ(0, run(exact_table, "histo pic -n 3 -fout h"));
    EXPECT_STREQ("h", last_args.text("-fout"));
    EXPECT_EQ(3, last_args.integer("-n"));
    // The wrong -n comes after a valid one and after -fout, and it is still checked, because this
    // policy does not put off number checks.
    EXPECT_EQ(ERR_BAD_PARAMETERS, run(exact_table, "histo pic -n 3 -fout h -n x"));
    EXPECT_EQ("Invalid value x for option -n of histo", take_error_detail(ERR_BAD_PARAMETERS));
    EXPECT_EQ(ERR_BAD_PARAMETERS, run(exact_table, "histo pic -fout h stray"));
    EXPECT_EQ("Unexpected word stray for histo", take_error_detail(ERR_BAD_PARAMETERS));
    // The row takes one positional word, pic. A second plain word is refused even though it stands
    // before the first option.
    EXPECT_EQ(ERR_BAD_PARAMETERS, run(exact_table, "histo pic stray -fout h"));
    ASSERT_EQ(0, run(exact_table, "histo pic -fout"));  // no value: not given
    EXPECT_FALSE(last_args.has("-fout"));
}

// The 1 is the value -draw takes when it stands alone, and it is read back as the text "1". The
// option has no default, so leaving it out gives null. The alias repeats the full specification
// and stores into -draw.
constexpr option_spec draw_options[] = {opt_text("-d", required), opt_text_or_flag("-draw", 1),
                                        opt_alias("-DRAW", opt_text_or_flag("-draw", 1))};
constexpr command_word draw_words[] = {word_row("draw", draw_options, keep_args)};
constexpr word_table draw_table = make_word_table("draw", draw_words);

TEST_F(CommandWords, AValueMayBeLeftOutWhereTheOptionAllowsIt)
{
    struct draw_case {
        const char *line;
        const char *draw;  // null: not given
        const char *d;
    };
    const draw_case cases[] = {
        {"draw -d a", nullptr, "a"},
        {"draw -d a -draw", "1", "a"},      // alone at the line's end
        {"draw -draw -d a", "1", "a"},      // alone before another option
        {"draw -DRAW -d a", "1", "a"},
        {"draw -d a -draw 0", "0", "a"},    // a value still counts
        {"draw -draw 1 -d a", "1", "a"},
        {"draw -draw x -d a", "x", "a"},
        {"draw -draw 0 -d a -draw", "1", "a"},  // the last one given counts
    };
    for (const draw_case &c : cases) {
        ASSERT_EQ(0, run(draw_table, c.line)) << c.line;
        EXPECT_EQ(c.draw != nullptr, last_args.has("-draw")) << c.line;
        // EXPECT_STREQ accepts null on both sides as equal and treats null and an empty text as
        // different, so the case without -draw needs no branch of its own.
        EXPECT_STREQ(c.draw, last_args.text("-draw")) << c.line;
        EXPECT_STREQ(c.d, last_args.text("-d")) << c.line;
    }
    // A token that is no option of the word is still the value, so a stray
    // word after the value is refused as before.
    EXPECT_EQ(ERR_BAD_PARAMETERS, run(draw_table, "draw -d a -draw 1 stray"));
}

// Compares two answers to a number too wide for 32 bits: exact_table refuses it, and
// clamping_table takes the nearest limit, so 2147483648 becomes 2147483647 and -99999999999
// becomes INT32_MIN.
TEST_F(CommandWords, WideIntegersAreRefusedOrClamped)
{
    const struct {
        const word_table &table;
        const char *line;
        int code;
        int32_t value;
    } cases[] = {
        {exact_table, "histo p -n 2147483647", 0, 2147483647},
        {exact_table, "histo p -n -2147483648", 0, INT32_MIN},
        {exact_table, "histo p -n 0000000000002147483647", 0, 2147483647},
        {exact_table, "histo p -n 07", 0, 7},
        {exact_table, "histo p -n 2147483648", ERR_BAD_PARAMETERS, 0},
        {exact_table, "histo p -n -2147483649", ERR_BAD_PARAMETERS, 0},
        {exact_table, "histo p -n 99999999999999999999", ERR_BAD_PARAMETERS, 0},
        {clamping_table, "histo p -n 2147483648", 0, 2147483647},
        {clamping_table, "histo p -n -99999999999", 0, INT32_MIN},
    };
    for (const auto &c : cases) {
        ASSERT_EQ(c.code, run(c.table, c.line)) << c.table.module << ": " << c.line;
        // The value column means nothing in the refused cases, where the handler did not run and
        // there is no number to compare.
        if (c.code == 0) {
            EXPECT_EQ(c.value, last_args.integer("-n")) << c.line;
        }
    }
}

TEST_F(CommandWords, PositionalTokensComeFirst)
{
    // -x may stand as a positional word because the row has no such option. One of the row's own
    // options in that place is refused instead.
    ASSERT_EQ(0, run(strict_table, "pos -x second -d x -n 2"));
    EXPECT_EQ(2, last_args.positional_count());
    EXPECT_STREQ("-x", last_args.positional(0));  // taken as it is, even when it looks like an option
    EXPECT_STREQ("second", last_args.positional(1));
    // Asking past the last positional word gives null, so a caller may probe an index without
    // comparing it to the count first.
    EXPECT_EQ(nullptr, last_args.positional(2));
    EXPECT_STREQ("x", last_args.text("-d"));
    EXPECT_EQ(ERR_BAD_PARAMETERS, run(strict_table, "pos a b -n 2"));  // -d missing
    ASSERT_EQ(0, run(strict_table, "two old new"));
    EXPECT_STREQ("new", last_args.positional(1));
}

// An option of the word where its argument should stand means the argument
// was left out: "load -n x" names no file.
TEST_F(CommandWords, AnOptionIsNoPositionalToken)
{
    // The detail counts arguments from 1, whereas positional counts from 0. In the second line
    // "first" fills argument 1, so -n is reported as standing where argument 2 belongs.
    EXPECT_EQ(ERR_BAD_PARAMETERS, run(strict_table, "pos -d second -d x"));
    EXPECT_EQ("Missing argument 1 of pos before its option -d", take_error_detail(ERR_BAD_PARAMETERS));
    EXPECT_EQ(ERR_BAD_PARAMETERS, run(strict_table, "pos first -n 2 -d x"));
    EXPECT_EQ("Missing argument 2 of pos before its option -n", take_error_detail(ERR_BAD_PARAMETERS));
}

TEST_F(CommandWords, AnyCountTakesEveryWord)
{
    // The row has no options, so -d is an ordinary word here and stays in its place among the
    // four. The lower limit of 0 makes the bare word valid too.
    ASSERT_EQ(0, run(strict_table, "many a -d b d"));
    ASSERT_EQ(4, last_args.positional_count());
    EXPECT_STREQ("-d", last_args.positional(1));
    EXPECT_STREQ("d", last_args.positional(3));
    ASSERT_EQ(0, run(strict_table, "many"));
    EXPECT_EQ(0, last_args.positional_count());
    // A long line keeps every word in order.
    std::string line = "many";
    // Each word carries its own index, so a lost, repeated or moved word shows up as a mismatch at
    // the positions checked below.
    for (int k = 0; k < 100; k++)
        line += " w" + std::to_string(k);
    ASSERT_EQ(0, run(strict_table, line.c_str()));
    ASSERT_EQ(100, last_args.positional_count());
    EXPECT_STREQ("w31", last_args.positional(31));
    EXPECT_STREQ("w32", last_args.positional(32));
    EXPECT_STREQ("w99", last_args.positional(99));
}

TEST_F(CommandWords, AnOwnGrammarWordMayReadTheRestThroughTheReader)
{
    // The first -n is taken raw by the handler and is not seen as an option. The reader starts
    // after it, so only the later "-n 3" sets the number, and the missing value after the first -n
    // is no error.
    ASSERT_EQ(0, run(strict_table, "first -n -d data -n 3"));
    EXPECT_EQ("-n", first_word);
    EXPECT_STREQ("data", last_args.text("-d"));
    EXPECT_EQ(3, last_args.integer("-n"));
    EXPECT_EQ(ERR_BAD_PARAMETERS, run(strict_table, "first word -n 3"));  // -d missing
    EXPECT_EQ(-77, run(strict_table, "first word -d a -desc -dout b"));  // the row's check
}

TEST_F(CommandWords, TextsOutliveTheTokenList)
{
    ASSERT_EQ(0, run(strict_table, "probe -d kept -dout also"));
    const char *rest = nullptr;
    // Splitting another line replaces the tokens of the first. Had the arguments only pointed into
    // the token list, the two texts checked next could have changed or become invalid.
    ASSERT_EQ(0, tokenize_line("another line entirely", &rest, list_option_words, list_option_ends));
    EXPECT_STREQ("kept", last_args.text("-d"));
    EXPECT_STREQ("also", last_args.text("-dout"));
}

TEST_F(CommandWords, AnOwnGrammarWordReadsTheCursorItself)
{
    // keep_args takes nothing from the line, so the cursor still stands after the word when run
    // returns, and the test reads on from there. Another run or tokenize_line before these calls
    // would move it.
    ASSERT_EQ(0, run(strict_table, "own -anything goes"));
    EXPECT_STREQ("-anything", next_token());
    EXPECT_STREQ("goes", next_token());
}

// The single default of 0 is used for red, green and blue alike when -col is left out.
constexpr option_spec colour_options[] = {opt_text("-in"), opt_colour("-col", 0), opt_int("-n", 1)};
constexpr command_word colour_words[] = {word_row("paint", colour_options, keep_args)};
constexpr word_table colour_table = make_word_table("colour", colour_words);

// A colour takes one or three integers; the tokens after it decide which.
TEST_F(CommandWords, AColourTakesOneOrThreeValues)
{
    // Three values are taken only when both tokens after the first start with digits; otherwise
    // the first fills all channels. "10 20 -in a" gives 10, 10, 10 and skips the 20. With "10 20
    // 30 40" three are taken, and 40 is left as a stray word.
    const struct {
        const char *line;
        int code;
        int red, green, blue;
        const char *in;
    } cases[] = {
        {"paint -col 10 20 30", 0, 10, 20, 30, nullptr},
        {"paint -col 10 20x 3y -in a", 0, 10, 20, 3, "a"},  // leading digits of green and blue
        {"paint -col 10 20 -in a", 0, 10, 10, 10, "a"},      // a lone second value is dropped
        {"paint -col 10 -in a", 0, 10, 10, 10, "a"},
        {"paint -col 10 20", 0, 10, 10, 10, nullptr},
        {"paint -col 7", 0, 7, 7, 7, nullptr},
        {"paint -in a", 0, 0, 0, 0, "a"},                    // the default in every channel
        {"paint -col 1 2 3 -col 4", 0, 4, 4, 4, nullptr},    // the last one given
        {"paint -col -5", ERR_BAD_PARAMETERS, 0, 0, 0, nullptr},  // the first is digits only
        {"paint -col 5x", ERR_BAD_PARAMETERS, 0, 0, 0, nullptr},
        {"paint -col", ERR_BAD_PARAMETERS, 0, 0, 0, nullptr},
        {"paint -col 10 20 30 40", ERR_BAD_PARAMETERS, 0, 0, 0, nullptr},  // 40 is no option
    };
    for (const auto &c : cases) {
        ASSERT_EQ(c.code, run(colour_table, c.line)) << c.line;
        // A refused line has no channels to compare; the zeros in those cases only fill the
        // columns.
        if (c.code != 0)
            continue;
        EXPECT_EQ(c.red, last_args.channel("-col", 0)) << c.line;
        EXPECT_EQ(c.green, last_args.channel("-col", 1)) << c.line;
        EXPECT_EQ(c.blue, last_args.channel("-col", 2)) << c.line;
        // integer on a colour returns its red channel, which for a single value is also the value
        // of the other two.
        EXPECT_EQ(c.red, last_args.integer("-col")) << c.line;
        if (c.in) {
            EXPECT_STREQ(c.in, last_args.text("-in")) << c.line;
        }
    }
}

}  // namespace
}  // namespace ril
