// The text module's words and their option reading.
#include <gtest/gtest.h>

#include <string>

#include "testing/field_host.h"
#include "text/text_module.h"

namespace ril {
namespace {

// Runs the text module's command words as whole lines and checks the codes that come back, mainly
// to pin how options are read. The tests pass lines to run() and compare its result, and some then
// look at the fields left in the host. A line with bad options gives ERR_BAD_PARAMETERS, while one
// whose options pass goes on to fail with ERR_NOT_FOUND, and the two option tables are built on
// that difference. The last test gives codetext a real input and reads its output to see which
// mode was used.
class TextCommands : public FieldHost {
protected:
    TextCommands() : FieldHost(text_commands, USAGE_FIELD) {}
};

// Run without options, a known word and an unknown one fail with different codes, so the code
// alone tells whether the word is registered. A word with no required option would not fit this
// list, because its bare run need not give ERR_BAD_PARAMETERS.
TEST_F(TextCommands, EveryWordIsKnownOnlyAsWritten)
{
    const char *words[] = {
        "codetext", "weight2str", "instext",  "loadtext", "codeprob",   "textprob", "text3dprob", "condprob",
        "condent",  "probent",    "prob2str", "3d2str",   "pd2cld",     "complexity", "difference", "modelcomp",
        "nclosest", "nlargest",   "codesent", "viewpd",   "optacc",     "kernel",   "evalkern",   "descand",
        "tolower",  "fihyph",     "cldoc2www", "scalecod", "idf",       "matchrec"};
    for (const char *word : words)
        EXPECT_EQ(ERR_BAD_PARAMETERS, run(word)) << word;  // each has a required option
    // Matching is exact: a capital letter, an extra letter at the end and a mere beginning of
    // loadtext each make an unknown word.
    EXPECT_EQ(ERR_UNKNOWN_COMMAND, run("Codetext -f w -dout c"));
    EXPECT_EQ(ERR_UNKNOWN_COMMAND, run("codetexts -f w -dout c"));
    EXPECT_EQ(ERR_UNKNOWN_COMMAND, run("load x"));
}

TEST_F(TextCommands, OptionRulesOfTheWordsNotBuiltYet)
{
    // No entry is added in this test, so ERR_NOT_FOUND shows that the options were accepted. The
    // last value of a repeated option holds, so -nkern 4 -nkern -1 ends as not given. Limits
    // differ by word: difference refuses -acc -3 while optacc takes -acc -1. A minus sign before a
    // digit can start a value, as in -0.5, but -.5 is refused. The huge negative -thres is refused
    // just as a missing one is, while -5 passes.
    const struct {
        const char *line;
        int code;
    } cases[] = {
        {"kernel -d a -dout b -nkern -1", ERR_BAD_PARAMETERS},  // -1 is "not given"
        {"kernel -d a -dout b -nkern 4 -nkern -1", ERR_BAD_PARAMETERS},
        {"kernel -d a -dout b -nkern -2", ERR_NOT_FOUND},
        {"kernel -d a -dout b -nkern 3", ERR_NOT_FOUND},
        {"nclosest -s m -d d -cout c -l -1 -nn 3", ERR_BAD_PARAMETERS},
        {"nclosest -s m -d d -cout c -l 0 -nn 3", ERR_NOT_FOUND},
        {"nclosest -s m -d d -cout c -l 2", ERR_BAD_PARAMETERS},
        {"nlargest -d a -cout c -nn 3", ERR_NOT_FOUND},
        {"nlargest -d a -cout c -nn 3 -f w", ERR_BAD_PARAMETERS},  // -thres needed with -f
        {"nlargest -d a -cout c -nn 3 -f w -thres -5", ERR_NOT_FOUND},
        {"nlargest -d a -cout c -nn 3 -f w -thres -1000000000000000000000000000000", ERR_BAD_PARAMETERS},
        {"complexity -d a -fout b", ERR_BAD_PARAMETERS},
        {"complexity -d a -fout b -acc 0", ERR_BAD_PARAMETERS},
        {"complexity -d a -fout b -acc 2.5", ERR_BAD_PARAMETERS},
        {"complexity -d a -fout b -acc 3", ERR_NOT_FOUND},
        {"difference -p a -q b -fout c", ERR_NOT_FOUND},
        {"difference -p a -q b -fout c -acc 0", ERR_BAD_PARAMETERS},
        {"difference -p a -q b -fout c -acc -3", ERR_BAD_PARAMETERS},
        {"scalecod -d a -range -0.5", ERR_NOT_FOUND},
        {"scalecod -d a -range -.5", ERR_BAD_PARAMETERS},
        {"scalecod -d a -range .", ERR_NOT_FOUND},
        {"scalecod -d a -range 1.2.3 -base 2.", ERR_NOT_FOUND},
        {"scalecod -d a -range 1e3", ERR_NOT_FOUND},  // a real's exponent is read
        {"scalecod -d a -range 1e", ERR_BAD_PARAMETERS},
        {"scalecod -d a -base", ERR_BAD_PARAMETERS},
        {"optacc -s m -d d -fout f", ERR_BAD_PARAMETERS},  // -s needs -c
        {"optacc -s m -c c -d d -fout f", ERR_NOT_FOUND},
        {"optacc -d d -fout f -acc -1", ERR_NOT_FOUND},
        {"viewpd -s m -d d -c c", ERR_BAD_PARAMETERS},  // one histogram at least
        {"viewpd -s m -d d -c c -rhisto h", ERR_NOT_FOUND},
        {"cldoc2www -td t -sd s -skey k -wind w -sbind b -cl c -o out.html", ERR_NOT_FOUND},
        {"cldoc2www -td t -sd s -skey k -wind w -sbind b -cl c -o out.html -qd q", ERR_BAD_PARAMETERS},
        {"cldoc2www -td t -sd s -skey k -wind w -sbind b -cl c -o f -qd q -qind i -text A title; -color",
         ERR_NOT_FOUND},
        {"matchrec -d1 a -d2 b -dout c -pref -x", ERR_BAD_PARAMETERS},  // an option is no value
        {"modelcomp -s m -d d -c c -dout o -cbook -int -acc 3 -pinf p", ERR_NOT_FOUND},
        {"codesent -c1 a -c2 b -dout c -bin -step -din x -inds i", ERR_NOT_FOUND},
        {"evalkern -f a -k k -fout b", ERR_NOT_FOUND},
        {"idf -d a -fout f", ERR_NOT_FOUND},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.code, run(c.line)) << c.line;
}

TEST_F(TextCommands, OptionRulesOfTheBuiltWords)
{
    // The input of the codetext lines exists, so their failures come from the options and not from
    // a missing field.
    add_strings("", "w", {"ab"});
    const struct {
        const char *line;
        int code;
    } cases[] = {
        {"loadtext", ERR_BAD_PARAMETERS},  // the file name comes first
        {"loadtext -dout w -astxt 0 -sep 59", ERR_BAD_PARAMETERS},
        {"loadtext f.txt -dout t -astxt 0 -sep 59 -asis 1", ERR_BAD_PARAMETERS},  // -asis needs -aout
        {"loadtext f.txt -dout t -astxt 0 -sep -1", ERR_BAD_PARAMETERS},
        {"loadtext f.txt -dout t -astxt 0", ERR_BAD_PARAMETERS},
        {"instext -dout t", ERR_BAD_PARAMETERS},
        {"instext -dout t -text a; -x", ERR_BAD_PARAMETERS},
        {"codetext -f w", ERR_BAD_PARAMETERS},
        {"codetext -f w -dout c -len", ERR_BAD_PARAMETERS},
        {"codetext -f w -dout c -len 1.5", ERR_BAD_PARAMETERS},
        {"weight2str -d x", ERR_BAD_PARAMETERS},
        // The options are read; then the input is missing.
        {"codeprob -f nothing -dout x", ERR_NOT_FOUND},
        {"codeprob -f nothing -dout x -bad", ERR_BAD_PARAMETERS},
        {"codeprob -f nothing -dout x stray", ERR_BAD_PARAMETERS},
        {"codeprob -f nothing -dout x -aout", ERR_NOT_FOUND},  // a name at the end stays unset
        {"codeprob -f nothing -dout", ERR_BAD_PARAMETERS},     // ... and a required one is missing
        {"codeprob -f -dout -dout x", ERR_BAD_PARAMETERS},     // an option is no value
        {"codeprob -f -5 -dout x", ERR_NOT_FOUND},             // a value may begin with "-"
        {"prob2str -d a -fout b -avg", ERR_BAD_PARAMETERS},    // a number needs its value
        {"prob2str -d a -fout b -avg 2", ERR_NOT_FOUND},
        {"prob2str -d a -fout b -avg x", ERR_BAD_PARAMETERS},
        {"3d2str -d a -fout b -avg 1", ERR_NOT_FOUND},
        {"pd2cld -d a -cout b", ERR_NOT_FOUND},
        {"condprob -f a -c c -dout b", ERR_NOT_FOUND},
        {"fihyph -f a", ERR_BAD_PARAMETERS},
        {"tolower -f a", ERR_NOT_FOUND},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.code, run(c.line)) << c.line;
    // The refused codetext lines that name c as output must leave no such entry behind.
    EXPECT_FALSE(exists("c"));
}

// The mode flags replace one another without an error, so each run here gives two and expects the
// output of the later one.
TEST_F(TextCommands, TheLastModeFlagCounts)
{
    add_strings("", "w", {"ab"});
    ASSERT_EQ(0, run("codetext -f w -dout c -prob -excod -len 4"));
    EXPECT_EQ((std::vector<std::string>{"a1", "b2"}), members_of("c"));
    // With P = 4 from -len, the second letter gets 1 - 1/4 = 0.75.
    EXPECT_EQ((std::vector<float>{0.75f}), floats_at("c.b2"));
    ASSERT_EQ(0, run("codetext -f w -dout d -excod -split"));
    // One word of two letters gives 90 members here against two above, which shows that -split has
    // taken over from -excod.
    EXPECT_EQ(90u, members_of("d").size());
    ASSERT_EQ(0, run("codetext -f w -dout e -excod -len -1"));  // -1: P is the longest word
    // The longest word is ab, so P = 2 and the same letter now gets 1 - 1/2 = 0.5.
    EXPECT_EQ((std::vector<float>{0.5f}), floats_at("e.b2"));
}

}  // namespace
}  // namespace ril
