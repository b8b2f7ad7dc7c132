#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/data_module.h"
#include "data/data_module.h"

namespace ril {
namespace {

// Parses the options of `word` from tokens.
struct parsed {
    int code;
    data_args args;
};

parsed parse(const char *word, std::vector<const char *> tokens)
{
    parsed p{};
    const data_word *row = find_data_word(word);
    EXPECT_NE(nullptr, row) << word;
    if (!row) {
        p.code = ERR_UNKNOWN_COMMAND;
        return p;
    }
    p.code = parse_data_args(*row, tokens.data(), static_cast<int>(tokens.size()), p.args);
    return p;
}

TEST(DataWordTable, HoldsTheSeventyNineWordsInTestOrder)
{
    const char *expected =
        "sort expr clstat clname clmin clmax clsum clavg clvar cladev clkey clhits clhisto clquar "
        "cldist dist clinsec clunion cldiff cldinsec cldunion clddiff cldind fldstat fldmin fldmax "
        "fldsum fldavg fldvar flddev fldquar cmpquar fldhisto prepro equ norm noise grpms loccode "
        "lcode2bin sums2prob clcomb ijoin join joinind uniq selrec serie gen attchdat selcl evalrecs "
        "addcld addcl updcl shftcld mergecld findcl uniqcl cpcld cpcl selcld pickrec bin evalcld "
        "bmucl gagrps time2sec sec2time selseq concseq equrec mixseq compact fnoise msd msdbycen "
        "grp2rt rt2text";
    std::string words;
    for (int k = 0; k < data_word_count(); k++) {
        const data_word &row = data_word_table()[k];
        if (k > 0)
            words += ' ';
        words += row.word;
        EXPECT_EQ(&row, find_data_word(row.word));
        EXPECT_LE(row.option_count, data_max_options) << row.word;
        EXPECT_NE(nullptr, row.handler) << row.word;
        for (int o = 0; o < row.option_count; o++)
            EXPECT_EQ('-', row.options[o].name[0]) << row.word;
    }
    EXPECT_EQ(expected, words);
    EXPECT_EQ(79, data_word_count());
}

TEST(DataWordTable, OnlyTheWordsThemselvesWithCase)
{
    EXPECT_EQ(nullptr, find_data_word("CLMIN"));
    EXPECT_EQ(nullptr, find_data_word("clmi"));
    EXPECT_EQ(nullptr, find_data_word("clminx"));
    EXPECT_EQ(nullptr, find_data_word(""));
    EXPECT_EQ(ERR_UNKNOWN_COMMAND, data_commands(module_call{nullptr, "CLMIN", nullptr, "", nullptr, 0}));
    EXPECT_EQ(ERR_UNKNOWN_COMMAND, data_commands(module_call{nullptr, "ls", nullptr, "", nullptr, 0}));
}

TEST(DataWordTable, OwnReadersOnlyMatchTheWord)
{
    for (const char *word : {"clstat", "fldstat", "prepro"}) {
        const data_word *row = find_data_word(word);
        ASSERT_NE(nullptr, row);
        EXPECT_TRUE(row->reads_own_options) << word;
    }
    EXPECT_EQ(3, find_data_word("gen")->positional_count);
}

TEST(DataOptions, TakeTheNextTokenWhateverItsText)
{
    parsed p = parse("msd", {"-d", "d", "-dout", "o", "-md", "-9999"});
    ASSERT_EQ(0, p.code);
    EXPECT_STREQ("-9999", p.args.text("-md"));
    EXPECT_STREQ("d", p.args.text("-d"));
    EXPECT_STREQ("o", p.args.text("-dout"));
}

TEST(DataOptions, AnOptionGivenTwiceKeepsItsLastValue)
{
    parsed p = parse("fldmin", {"-d", "a", "-d", "b", "-fout", "m"});
    ASSERT_EQ(0, p.code);
    EXPECT_STREQ("b", p.args.text("-d"));
}

TEST(DataOptions, UnknownTokensAndStrayValuesAreBad)
{
    EXPECT_EQ(ERR_BAD_PARAMETERS, parse("fldmin", {"-d", "a", "-x", "-fout", "m"}).code);
    EXPECT_EQ(ERR_BAD_PARAMETERS, parse("fldmin", {"-d", "a", "b", "-fout", "m"}).code);
    EXPECT_EQ(ERR_BAD_PARAMETERS, parse("fldmin", {"-D", "a", "-fout", "m"}).code);
    EXPECT_EQ(ERR_BAD_PARAMETERS, parse("sort", {"-k", "k", "-d", "d", "-dout", "o", "-desc", "1"}).code);
}

TEST(DataOptions, ATextOptionAtTheEndOfTheLineIsAbsent)
{
    parsed p = parse("fldmin", {"-d", "d", "-fout", "m", "-md"});
    ASSERT_EQ(0, p.code);
    EXPECT_EQ(nullptr, p.args.text("-md"));
    EXPECT_FALSE(p.args.has("-md"));
    p = parse("clmin", {"-d", "d", "-c", "c", "-dout", "o", "-md"});
    EXPECT_EQ(0, p.code);
    // A required one at the end is missing.
    EXPECT_EQ(ERR_BAD_PARAMETERS, parse("fldmin", {"-d", "d", "-fout"}).code);
    // And a value given before is dropped.
    p = parse("fldmin", {"-d", "d", "-fout", "m", "-md", "1", "-md"});
    ASSERT_EQ(0, p.code);
    EXPECT_EQ(nullptr, p.args.text("-md"));
}

TEST(DataOptions, ANumberOptionAtTheEndOfTheLineIsBad)
{
    EXPECT_EQ(ERR_BAD_PARAMETERS, parse("clquar", {"-d", "d", "-c", "c", "-dout", "o", "-v"}).code);
    EXPECT_EQ(ERR_BAD_PARAMETERS, parse("fldhisto", {"-dout", "o", "-f", "f", "-max"}).code);
}

TEST(DataOptions, RequiredOptionsMustBeThere)
{
    EXPECT_EQ(ERR_BAD_PARAMETERS, parse("clmin", {}).code);
    EXPECT_EQ(ERR_BAD_PARAMETERS, parse("clmin", {"-d", "d", "-c", "c"}).code);
    EXPECT_EQ(ERR_BAD_PARAMETERS, parse("updcl", {"-cl", "c.a"}).code);
    EXPECT_EQ(0, parse("updcl", {"-cl", "c.a", "-id", "0"}).code);
}

TEST(DataOptions, NumberTexts)
{
    struct number_case {
        const char *text;
        int code;
        float value;
    };
    const number_case floats[] = {
        {"-5", 0, -5.0f}, {"50.5.1", 0, 50.5f}, {"", 0, 0.0f}, {"7", 0, 7.0f}, {".5", 0, 0.5f},
        {"-0.25", 0, -0.25f}, {"-.5", ERR_BAD_PARAMETERS, 0}, {"5e1", ERR_BAD_PARAMETERS, 0},
        {"+5", ERR_BAD_PARAMETERS, 0}, {"-", ERR_BAD_PARAMETERS, 0}, {"--5", ERR_BAD_PARAMETERS, 0},
        {"5,5", ERR_BAD_PARAMETERS, 0}, {" 5", ERR_BAD_PARAMETERS, 0},
    };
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
    const int_case ints[] = {
        {"07", 0, 7}, {"-3", 0, -3}, {"", 0, 0}, {"99999999999", 0, 2147483647},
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
    EXPECT_EQ(1, p.args.integer("-desc"));
    p = parse("sort", {"-desc", "-k", "k", "-d", "d", "-dout", "o"});
    EXPECT_EQ(-1, p.args.integer("-desc"));
    p = parse("clname", {"-c", "c", "-fout", "f", "-dout", "o"});
    EXPECT_EQ(1, p.args.integer("-id"));
    p = parse("clname", {"-c", "c", "-fout", "f", "-dout", "o", "-id"});
    EXPECT_EQ(0, p.args.integer("-id"));
}

TEST(DataOptions, OnlyMsdAndMsdbycenDefaultTheMissingCode)
{
    EXPECT_STREQ("-9999.0", parse("msd", {"-d", "d", "-dout", "o"}).args.text("-md"));
    EXPECT_STREQ("-9999.0", parse("msdbycen", {"-d", "d", "-dout", "o"}).args.text("-md"));
    EXPECT_STREQ("1", parse("msd", {"-d", "d", "-dout", "o", "-md", "1"}).args.text("-md"));
    for (int k = 0; k < data_word_count(); k++) {
        const data_word &row = data_word_table()[k];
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
    };
    for (const range_case &c : cases) {
        std::string line = c.word;
        for (const char *t : c.tokens)
            line += std::string(" ") + t;
        EXPECT_EQ(c.code, parse(c.word, c.tokens).code) << line;
    }
}

TEST(DataOptions, SharedBlocksPassTheirOperation)
{
    const char *class_words[] = {"clinsec", "clunion", "cldiff"};
    const char *cldata_words[] = {"cldinsec", "cldunion", "clddiff"};
    for (int op = 0; op < 3; op++) {
        parsed p = parse(class_words[op], {"-clout", "o", "-cl1", "a", "-cl2", "b"});
        ASSERT_EQ(0, p.code);
        EXPECT_EQ(op, p.args.operation()) << class_words[op];
        p = parse(cldata_words[op], {"-c1", "a", "-c2", "b", "-cout", "o"});
        ASSERT_EQ(0, p.code);
        EXPECT_EQ(op, p.args.operation()) << cldata_words[op];
        EXPECT_EQ(find_data_word(class_words[0])->handler, find_data_word(class_words[op])->handler);
        EXPECT_EQ(find_data_word(cldata_words[0])->handler, find_data_word(cldata_words[op])->handler);
    }
}

TEST(DataOptions, FlagsThatShareOneValueAndFlagBits)
{
    EXPECT_EQ(0, parse("grpms", {"-d", "d", "-dout", "o"}).args.integer("-scale"));
    EXPECT_EQ(2, parse("grpms", {"-d", "d", "-dout", "o", "-scale1"}).args.integer("-scale"));
    EXPECT_EQ(1, parse("grpms", {"-scale1", "-d", "d", "-dout", "o", "-scale"}).args.integer("-scale"));
    EXPECT_EQ(3, parse("grpms", {"-scale", "-d", "d", "-limit1", "-dout", "o"}).args.integer("-scale"));
    parsed p = parse("uniq", {"-d", "d", "-cout", "c", "-nofld", "-auto"});
    EXPECT_EQ(3, p.args.integer("-auto") | p.args.integer("-nofld"));
}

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
