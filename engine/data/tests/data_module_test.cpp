/*
 * Checks how the data module reads its command lines, at two levels. The DataOptions tests give
 * token lists to parse, which looks a word up and runs the option reader alone; no handler runs,
 * so names such as "d" need not exist. The DataWordTable tests also send whole lines through the
 * module in a test name space, where the frames and classes have to be made first. Some tests walk
 * data_table itself, so a word added to the table comes under their rules at once.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/data_module.h"
#include "data/tests/data_host.h"

namespace ril {
namespace {

// Reads the options of `word` from tokens as the module does.
struct parsed {
    // 0 when the reader accepted the line. For an unknown word it is ERR_UNKNOWN_COMMAND and args
    // stays as it was initialised.
    int code;
    command_args args;
};

// Pass string literals or other text that outlives the result: the token vector itself is gone
// when this returns.
parsed parse(const char *word, std::vector<const char *> tokens)
{
    parsed p{};
    const command_word *row = find_command_word(data_table, word);
    EXPECT_NE(nullptr, row) << word;
    // EXPECT_NE records the failure and goes on, so a null row has to leave here before its policy
    // is read.
    if (!row) {
        p.code = ERR_UNKNOWN_COMMAND;
        return p;
    }
    // A policy of the word's own goes before the one of the table. Reading every word under the
    // table's policy would test such a word by the wrong rules.
    const option_policy &policy = row->policy ? *row->policy : data_table.policy;
    p.code = read_command_args(*row, policy, tokens.data(), static_cast<int>(tokens.size()), p.args);
    return p;
}

class DataWordTable : public DataHost {};

// Every word of the module refuses an empty line before anything runs, and
// every option it reads is written with its dash.
TEST_F(DataWordTable, EveryWordRefusesAnEmptyLine)
{
    // The line is the bare word, so a word that could run without any option would fail here.
    for (int k = 0; k < data_table.count; k++) {
        const command_word &row = data_table.words[k];
        EXPECT_EQ(ERR_BAD_PARAMETERS, run(row.word)) << row.word;
        // An empty option name fails too, since its first character is the terminating zero.
        for (int o = 0; o < row.option_count; o++)
            EXPECT_EQ('-', row.options[o].name[0]) << row.word;
    }
}

// The lookup compares the whole word: another case, a word cut short, a word with a letter added
// and the empty string each find no row.
TEST_F(DataWordTable, OnlyTheWordsThemselvesWithCase)
{
    EXPECT_EQ(nullptr, find_command_word(data_table, "CLMIN"));
    EXPECT_EQ(nullptr, find_command_word(data_table, "clmi"));
    EXPECT_EQ(nullptr, find_command_word(data_table, "clminx"));
    EXPECT_EQ(nullptr, find_command_word(data_table, ""));
    // Apart from the word these calls carry null pointers and empty text, so an unknown word has
    // to be refused before any of them is used.
    EXPECT_EQ(ERR_UNKNOWN_COMMAND, data_commands(module_call{nullptr, "CLMIN", nullptr, "", nullptr, 0}));
    EXPECT_EQ(ERR_UNKNOWN_COMMAND, data_commands(module_call{nullptr, "ls", nullptr, "", nullptr, 0}));
}

// clstat and fldstat read their flags like every other word (a name at the
// line's end counts as not given); prepro alone refuses a name or code
// option without its value.
TEST_F(DataWordTable, StatisticFlagsAndPreproLines)
{
    add_floats("d", "x", {1.0f, 3.0f});
    add_class("c", "a", {0, 1});
    // The closing -md has no value and drops out, so the line still runs and only -min and -avg
    // make a field.
    ASSERT_EQ(0, run("fldstat -d d -dout f -min -avg -md"));
    EXPECT_EQ((std::vector<std::string>{"min", "avg"}), members_of("f"));
    ASSERT_EQ(0, run("clstat -d d -c c -dout s -hits -max -sw"));
    // clstat puts the source field before the statistic, so -max on x gives x_max; hits belongs to
    // no field and stands alone.
    EXPECT_EQ((std::vector<std::string>{"hits", "x_max"}), members_of("s"));
    EXPECT_EQ(ERR_BAD_PARAMETERS, run("fldstat -d d -dout g -min -mean"));
    EXPECT_EQ(ERR_BAD_PARAMETERS, run("clstat -d d -c c -dout t -all 1"));
    EXPECT_EQ(ERR_BAD_PARAMETERS, run("prepro -d d -dout p -n -md"));
    EXPECT_FALSE(exists("p"));
    // The same line runs once -md has its value, and -1 is taken as that value in spite of its
    // dash.
    ASSERT_EQ(0, run("prepro -d d -dout p -n -md -1"));
    EXPECT_TRUE(exists("p"));
}

// An option takes the token after it without looking at it. If a leading dash ended the search for
// a value, a negative missing code such as -9999 could not be given.
TEST(DataOptions, TakeTheNextTokenWhateverItsText)
{
    parsed p = parse("msd", {"-d", "d", "-dout", "o", "-md", "-9999"});
    ASSERT_EQ(0, p.code);
    EXPECT_STREQ("-9999", p.args.text("-md"));
    EXPECT_STREQ("d", p.args.text("-d"));
    EXPECT_STREQ("o", p.args.text("-dout"));
}

// A repeated option is no error; the later value replaces the earlier one.
TEST(DataOptions, AnOptionGivenTwiceKeepsItsLastValue)
{
    parsed p = parse("fldmin", {"-d", "a", "-d", "b", "-fout", "m"});
    ASSERT_EQ(0, p.code);
    EXPECT_STREQ("b", p.args.text("-d"));
}

TEST(DataOptions, UnknownTokensAndStrayValuesAreBad)
{
    EXPECT_EQ(ERR_BAD_PARAMETERS, parse("fldmin", {"-d", "a", "-x", "-fout", "m"}).code);
    // -d has already taken a, so b stands where an option name is expected.
    EXPECT_EQ(ERR_BAD_PARAMETERS, parse("fldmin", {"-d", "a", "b", "-fout", "m"}).code);
    // Option names are compared with their case, so -D is not -d.
    EXPECT_EQ(ERR_BAD_PARAMETERS, parse("fldmin", {"-D", "a", "-fout", "m"}).code);
    // -desc is a flag and takes no value, which leaves the 1 as a stray token.
    EXPECT_EQ(ERR_BAD_PARAMETERS, parse("sort", {"-k", "k", "-d", "d", "-dout", "o", "-desc", "1"}).code);
}

TEST(DataOptions, ATextOptionAtTheEndOfTheLineIsAbsent)
{
    parsed p = parse("fldmin", {"-d", "d", "-fout", "m", "-md"});
    ASSERT_EQ(0, p.code);
    EXPECT_EQ(nullptr, p.args.text("-md"));
    // Both ways of asking have to agree: text gives null and has gives false for an option that
    // was dropped.
    EXPECT_FALSE(p.args.has("-md"));
    p = parse("clmin", {"-d", "d", "-c", "c", "-dout", "o", "-md"});
    EXPECT_EQ(0, p.code);
    // A required one at the end is missing.
    EXPECT_EQ(ERR_BAD_PARAMETERS, parse("fldmin", {"-d", "d", "-fout"}).code);
    // And a value given before is dropped.
    p = parse("fldmin", {"-d", "d", "-fout", "m", "-md", "1", "-md"});
    ASSERT_EQ(0, p.code);
    EXPECT_EQ(nullptr, p.args.text("-md"));
    // prepro alone refuses it.
    EXPECT_EQ(ERR_BAD_PARAMETERS, parse("prepro", {"-d", "d", "-dout", "o", "-n", "-md"}).code);
    // With a value the line is accepted, so the refusal above comes from the bare -md and not from
    // -n.
    EXPECT_EQ(0, parse("prepro", {"-d", "d", "-dout", "o", "-n", "-md", "1"}).code);
}

// A number option does not drop out as a text option does. Even -v, which has a default when it is
// left out, is refused when it is named without a number; -max shows the same for an integer.
TEST(DataOptions, ANumberOptionAtTheEndOfTheLineIsBad)
{
    EXPECT_EQ(ERR_BAD_PARAMETERS, parse("clquar", {"-d", "d", "-c", "c", "-dout", "o", "-v"}).code);
    EXPECT_EQ(ERR_BAD_PARAMETERS, parse("fldhisto", {"-dout", "o", "-f", "f", "-max"}).code);
}

TEST(DataOptions, RequiredOptionsMustBeThere)
{
    // With no tokens the reader gets a count of 0 and possibly a null pointer, and must still
    // report the missing options.
    EXPECT_EQ(ERR_BAD_PARAMETERS, parse("clmin", {}).code);
    EXPECT_EQ(ERR_BAD_PARAMETERS, parse("clmin", {"-d", "d", "-c", "c"}).code);
    EXPECT_EQ(ERR_BAD_PARAMETERS, parse("updcl", {"-cl", "c.a"}).code);
    // Being given is what counts, not the value: an -id of 0 satisfies the requirement.
    EXPECT_EQ(0, parse("updcl", {"-cl", "c.a", "-id", "0"}).code);
}

TEST(DataOptions, NumberTexts)
{
    struct number_case {
        const char *text;
        int code;
        float value;
    };
    // A second point ends the number, so 50.5.1 gives 50.5, and points without digits give 0.
    // After a minus sign a digit must follow, so -.5 is refused although .5 is read. An exponent
    // needs digits, and a plus sign, a blank or a comma is refused.
    const number_case floats[] = {
        {"-5", 0, -5.0f}, {"50.5.1", 0, 50.5f}, {"", ERR_BAD_PARAMETERS, 0}, {"7", 0, 7.0f},
        {".5", 0, 0.5f}, {".", 0, 0.0f}, {"..", 0, 0.0f},
        {"-0.25", 0, -0.25f}, {"-.5", ERR_BAD_PARAMETERS, 0}, {"5e1", 0, 50.0f},
        {"5e", ERR_BAD_PARAMETERS, 0}, {"-2.5E-1", 0, -0.25f},
        {"+5", ERR_BAD_PARAMETERS, 0}, {"-", ERR_BAD_PARAMETERS, 0}, {"--5", ERR_BAD_PARAMETERS, 0},
        {"5,5", ERR_BAD_PARAMETERS, 0}, {" 5", ERR_BAD_PARAMETERS, 0},
    };
    // -v of clquar carries the float texts because it is read as a real number and accepts
    // negative values, so a refusal comes from the text alone.
    for (const number_case &c : floats) {
        parsed p = parse("clquar", {"-d", "d", "-c", "c", "-dout", "o", "-v", c.text});
        EXPECT_EQ(c.code, p.code) << "-v '" << c.text << "'";
        if (c.code == 0) {
            EXPECT_FLOAT_EQ(c.value, p.args.real("-v")) << "-v '" << c.text << "'";
        }
    }

    struct int_case {
        const char *text;
        int code;
        int32_t value;
    };
    // Whole numbers beyond 32 bits are held at the nearest end of the range, so 99999999999 gives
    // 2147483647. A point or an exponent is refused, not cut off. The lowest value is written as a
    // difference because 2147483648 does not fit an int.
    const int_case ints[] = {
        {"07", 0, 7}, {"-3", 0, -3}, {"", ERR_BAD_PARAMETERS, 0}, {"99999999999", 0, 2147483647},
        {"-99999999999", 0, -2147483647 - 1}, {"1.5", ERR_BAD_PARAMETERS, 0},
        {"+1", ERR_BAD_PARAMETERS, 0}, {"1e3", ERR_BAD_PARAMETERS, 0},
    };
    for (const int_case &c : ints) {
        parsed p = parse("fldhisto", {"-dout", "o", "-f", "f", "-max", c.text});
        EXPECT_EQ(c.code, p.code) << "-max '" << c.text << "'";
        if (c.code == 0) {
            EXPECT_EQ(c.value, p.args.integer("-max")) << "-max '" << c.text << "'";
        }
    }
}

TEST(DataOptions, DefaultsOfNumbersAndFlags)
{
    parsed p = parse("clquar", {"-d", "d", "-c", "c", "-dout", "o"});
    ASSERT_EQ(0, p.code);
    EXPECT_FLOAT_EQ(50.0f, p.args.real("-v"));
    p = parse("msd", {"-d", "d", "-dout", "o"});
    ASSERT_EQ(0, p.code);
    EXPECT_EQ(1073741824, p.args.integer("-num"));
    EXPECT_EQ(0, p.args.integer("-ver"));
    p = parse("sort", {"-k", "k", "-d", "d", "-dout", "o"});
    // A flag that is not given need not read as 0: -desc holds 1 when absent and -1 when given.
    EXPECT_EQ(1, p.args.integer("-desc"));
    p = parse("sort", {"-desc", "-k", "k", "-d", "d", "-dout", "o"});
    EXPECT_EQ(-1, p.args.integer("-desc"));
    p = parse("clname", {"-c", "c", "-fout", "f", "-dout", "o"});
    // This flag works the other way round from a usual one: absent it reads 1, and giving it sets
    // 0.
    EXPECT_EQ(1, p.args.integer("-id"));
    p = parse("clname", {"-c", "c", "-fout", "f", "-dout", "o", "-id"});
    EXPECT_EQ(0, p.args.integer("-id"));
}

TEST(DataOptions, OnlyMsdAndMsdbycenDefaultTheMissingCode)
{
    EXPECT_STREQ("-9999.0", parse("msd", {"-d", "d", "-dout", "o"}).args.text("-md"));
    EXPECT_STREQ("-9999.0", parse("msdbycen", {"-d", "d", "-dout", "o"}).args.text("-md"));
    EXPECT_STREQ("1", parse("msd", {"-d", "d", "-dout", "o", "-md", "1"}).args.text("-md"));
    // Only the -md of the two words is passed over; their other options are checked as well.
    // Number defaults, such as the 50 of clquar -v, must therefore be kept somewhere other than
    // default_text.
    for (int k = 0; k < data_table.count; k++) {
        const command_word &row = data_table.words[k];
        bool defaulted = std::strcmp(row.word, "msd") == 0 || std::strcmp(row.word, "msdbycen") == 0;
        for (int o = 0; o < row.option_count; o++) {
            if (defaulted && std::strcmp(row.options[o].name, "-md") == 0)
                continue;
            EXPECT_EQ(nullptr, row.options[o].default_text) << row.word << " " << row.options[o].name;
        }
    }
}

TEST(DataOptions, RangeChecks)
{
    struct range_case {
        const char *word;
        std::vector<const char *> tokens;
        int code;
    };
    // Both ends of 0 to 100 belong to noise -p, which must be given. The grpms limits may be left
    // out but must be above 0 when given. clcomb needs at least one of -cout and -dout, and serie
    // needs -len or -d. A negative -len is refused even when -d is there.
    const range_case cases[] = {
        {"noise", {"-d", "d", "-dout", "o"}, ERR_BAD_PARAMETERS},
        {"noise", {"-d", "d", "-dout", "o", "-p", "101"}, ERR_BAD_PARAMETERS},
        {"noise", {"-d", "d", "-dout", "o", "-p", "100"}, 0},
        {"noise", {"-d", "d", "-dout", "o", "-p", "0"}, 0},
        {"grpms", {"-d", "d", "-dout", "o"}, 0},
        {"grpms", {"-d", "d", "-dout", "o", "-npow", "0"}, ERR_BAD_PARAMETERS},
        {"grpms", {"-d", "d", "-dout", "o", "-npow", "-1"}, ERR_BAD_PARAMETERS},
        {"grpms", {"-d", "d", "-dout", "o", "-maxdist", "0"}, ERR_BAD_PARAMETERS},
        {"grpms", {"-d", "d", "-dout", "o", "-maxdist", "2.5"}, 0},
        {"loccode", {"-f", "f", "-fout", "p", "-l", "0"}, ERR_BAD_PARAMETERS},
        {"loccode", {"-f", "f", "-fout", "p"}, ERR_BAD_PARAMETERS},
        {"loccode", {"-f", "f", "-fout", "p", "-l", "07"}, 0},
        {"lcode2bin", {"-f", "p", "-dout", "o", "-bits", "0"}, ERR_BAD_PARAMETERS},
        {"lcode2bin", {"-f", "p", "-dout", "o", "-bits", "4"}, 0},
        {"selseq", {"-d", "d", "-cout", "c", "-len", "-1"}, ERR_BAD_PARAMETERS},
        {"selseq", {"-d", "d", "-cout", "c", "-len", "3"}, 0},
        {"concseq", {"-d", "d", "-dout", "o", "-len", "-1"}, ERR_BAD_PARAMETERS},
        {"concseq", {"-d", "d", "-dout", "o", "-len", "2"}, 0},
        {"clcomb", {"-d", "d", "-c1", "a", "-c2", "b"}, ERR_BAD_PARAMETERS},
        {"clcomb", {"-d", "d", "-c1", "a", "-c2", "b", "-cout", "c"}, 0},
        {"clcomb", {"-d", "d", "-c1", "a", "-c2", "b", "-dout", "o"}, 0},
        {"serie", {"-fout", "s"}, ERR_BAD_PARAMETERS},
        {"serie", {"-fout", "s", "-len", "-1"}, ERR_BAD_PARAMETERS},
        {"serie", {"-fout", "s", "-len", "5"}, 0},
        {"serie", {"-fout", "s", "-d", "d"}, 0},
        {"serie", {"-fout", "s", "-d", "d", "-len", "-2"}, ERR_BAD_PARAMETERS},
        {"gen", {"-U", "0", "1", "-dout", "g", "-s", "-1"}, ERR_BAD_PARAMETERS},
        {"gen", {"-U", "0", "1", "-dout", "g", "-s", "0"}, 0},
        {"fnoise", {"-d", "d", "-f", "x", "-dout", "o", "-fout", "s", "-max", "0"},
         ERR_BAD_PARAMETERS},
        {"fnoise", {"-d", "d", "-f", "x", "-dout", "o", "-fout", "s", "-max", "1"}, 0},
        // A value out of range is refused where it stands, whatever follows it.
        {"noise", {"-d", "d", "-dout", "o", "-p", "101", "-p", "50"}, ERR_BAD_PARAMETERS},
    };
    for (const range_case &c : cases) {
        // The joined line only serves the failure message; parse gets the tokens themselves.
        std::string line = c.word;
        for (const char *t : c.tokens)
            line += std::string(" ") + t;
        EXPECT_EQ(c.code, parse(c.word, c.tokens).code) << line;
    }
}

TEST(DataOptions, SharedBlocksPassTheirOperation)
{
    // The place in each array is the operation number expected: 0 for the intersection, 1 for the
    // union, 2 for the difference. Both arrays must keep this order.
    const char *class_words[] = {"clinsec", "clunion", "cldiff"};
    const char *cldata_words[] = {"cldinsec", "cldunion", "clddiff"};
    for (int op = 0; op < 3; op++) {
        parsed p = parse(class_words[op], {"-clout", "o", "-cl1", "a", "-cl2", "b"});
        ASSERT_EQ(0, p.code);
        EXPECT_EQ(op, p.args.operation()) << class_words[op];
        p = parse(cldata_words[op], {"-c1", "a", "-c2", "b", "-cout", "o"});
        ASSERT_EQ(0, p.code);
        EXPECT_EQ(op, p.args.operation()) << cldata_words[op];
        // The three words of a family share one handler, so the operation number alone tells it
        // which result to build.
        EXPECT_EQ(find_command_word(data_table, class_words[0])->handler,
                  find_command_word(data_table, class_words[op])->handler);
        EXPECT_EQ(find_command_word(data_table, cldata_words[0])->handler,
                  find_command_word(data_table, cldata_words[op])->handler);
    }
}

TEST(DataOptions, FlagsThatShareOneValueAndFlagBits)
{
    // -scale, -scale1 and -limit1 all write one value, read under the name -scale. The last flag
    // on the line wins: -scale1 followed by -scale gives 1, where joining the bits 2 and 1 would
    // give 3.
    EXPECT_EQ(0, parse("grpms", {"-d", "d", "-dout", "o"}).args.integer("-scale"));
    EXPECT_EQ(2, parse("grpms", {"-d", "d", "-dout", "o", "-scale1"}).args.integer("-scale"));
    EXPECT_EQ(1, parse("grpms", {"-scale1", "-d", "d", "-dout", "o", "-scale"}).args.integer("-scale"));
    EXPECT_EQ(3, parse("grpms", {"-scale", "-d", "d", "-limit1", "-dout", "o"}).args.integer("-scale"));
    parsed p = parse("uniq", {"-d", "d", "-cout", "c", "-nofld", "-auto"});
    // Only the two values joined are checked, so the test does not say which flag holds which bit.
    EXPECT_EQ(3, p.args.integer("-auto") | p.args.integer("-nofld"));
}

// The first three tokens are taken by position, so -U is not looked up as an option in spite of
// its dash. Option reading starts at the fourth token, and fewer than three tokens are refused.
TEST(DataOptions, GenTakesThreeTokensBeforeItsOptions)
{
    parsed p = parse("gen", {"-U", "0", "1", "-dout", "g", "-s", "5"});
    ASSERT_EQ(0, p.code);
    EXPECT_STREQ("-U", p.args.positional(0));
    EXPECT_STREQ("0", p.args.positional(1));
    EXPECT_STREQ("1", p.args.positional(2));
    EXPECT_EQ(5, p.args.integer("-s"));
    EXPECT_EQ(1, p.args.integer("-dim"));
    EXPECT_EQ(ERR_BAD_PARAMETERS, parse("gen", {"-U", "0"}).code);
    EXPECT_EQ(ERR_BAD_PARAMETERS, parse("gen", {"-U", "0", "1"}).code);  // -dout is required
}

}  // namespace
}  // namespace ril
