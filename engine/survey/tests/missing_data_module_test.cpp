/*
 * Tests how the module recognises its words and reads their options, mostly without looking at
 * what the words compute. The error code tells how far a line got: unknown command means the word
 * was not taken, bad parameters that the option check refused it, and not found that the handler
 * ran and failed at a lookup. Most lines go straight to the module through the host; one test
 * sends them through the whole kernel, and one calls the option reader directly.
 */
#include <gtest/gtest.h>

#include <ctype.h>

#include <iterator>
#include <string>
#include <vector>

#include "kernel/interpreter/command_words.h"
#include "survey/missing_data_module.h"
#include "survey/missing_data_words.h"
#include "survey/tests/missing_data_host.h"
#include "testing/decimal_comma.h"

namespace ril {
namespace {

// Fixture with one int field whose middle value, -9, serves as the missing code in lines that pass
// -md -9.
class MissingDataModule : public MissingDataHost {
protected:
    void SetUp() override
    {
        MissingDataHost::SetUp();
        add_ints("x", "v", {1, -9, 3});
    }
};

// Every word of the module is taken (and refused without its options);
// words are compared whole and with case.
TEST_F(MissingDataModule, AnswersItsThirtyThreeWords)
{
    const char *words[] = {
        "bmim",     "fmd",       "mfbs",        "aftf",     "getprofilestring", "getprofileint",
        "getprofilefloat", "getfieldtype", "editrules", "bmpcl", "debin", "clamp", "datadist",
        "mdatadist", "cuttoint", "mvalcnt",     "hashbin",  "accl",   "cmp",    "attchcldat",
        "pickhl",   "ksdist",    "linreg",      "calcsumfunc", "build_svcld", "rowstat", "sord",
        "calcsr",   "grad1d",    "times",       "gennorm",  "chol",   "imputenorm"};
    // Guards the list itself: a word dropped from the array would otherwise go unnoticed.
    ASSERT_EQ(33u, std::size(words));
    for (const char *word : words) {
        // A bare word tells the two answers apart: a known word is refused for its missing
        // options, an unknown one is passed over.
        EXPECT_EQ(ERR_BAD_PARAMETERS, run(word)) << word;
        std::string upper = word;
        for (char &ch : upper)
            ch = static_cast<char>(toupper(static_cast<unsigned char>(ch)));
        EXPECT_EQ(ERR_UNKNOWN_COMMAND, run(upper.c_str())) << upper;
    }
    // The start of a word is not enough, even with options that would suit bmim.
    EXPECT_EQ(ERR_UNKNOWN_COMMAND, run("bmi -d x -dout y"));
}

TEST_F(MissingDataModule, OtherWordsGoOnDownTheChain)
{
    // One wrong capital, a word that is not in the module's list and a known word with a letter
    // added: each must be left for other modules.
    EXPECT_EQ(ERR_UNKNOWN_COMMAND, run("Bmim -d x -dout y"));
    EXPECT_EQ(ERR_UNKNOWN_COMMAND, run("ls"));
    EXPECT_EQ(ERR_UNKNOWN_COMMAND, run("timesx -dout t"));
}

TEST_F(MissingDataModule, OptionReading)
{
    struct option_case {
        const char *line;
        int code;
    };
    // Order matters for m3: several lines that name it are refused before one succeeds. A number
    // needs a digit before its point and no plus sign, so -0.5 and 2. pass while -.5 and +2 do
    // not. For imputenorm, not found is the good answer, since it shows that the options were
    // accepted.
    const option_case cases[] = {
        {"bmim -d x", ERR_BAD_PARAMETERS},                 // -dout required
        {"bmim -d x -dout", ERR_BAD_PARAMETERS},           // value missing at the end
        {"bmim -d x -dout y -q 1", ERR_BAD_PARAMETERS},    // not an option of bmim
        {"bmim -dout y", ERR_BAD_PARAMETERS},
        {"bmim -d x -dout y -md", 0},                      // an optional one may lose its value
        {"bmim -d x -d", ERR_BAD_PARAMETERS},              // the last value (none) counts
        {"times", ERR_BAD_PARAMETERS},
        {"times -dout", ERR_BAD_PARAMETERS},
        {"mfbs -d x -dout m1 -scalar -0.5", 0},
        {"mfbs -d x -dout m2 -scalar 2.", 0},
        {"mfbs -d x -dout m3 -scalar -.5", ERR_BAD_PARAMETERS},
        {"mfbs -d x -dout m3 -scalar 1e", ERR_BAD_PARAMETERS},
        {"mfbs -d x -dout m4 -scalar 1e3", 0},  // a real's exponent is read
        {"mfbs -d x -dout m3 -scalar +2", ERR_BAD_PARAMETERS},
        {"mfbs -d x -dout m3 -scalar -", ERR_BAD_PARAMETERS},
        {"mfbs -d x -dout m3 -scalar", ERR_BAD_PARAMETERS},
        {"mfbs -d x -dout m3 -scalar abc -scalar 2", 0},   // the last value is checked
        {"pickhl -dout o -c c -clvis t -cout k -l 1", ERR_BAD_PARAMETERS},
        {"accl -d x -d2 p -c c -cout k -md -9", ERR_BAD_PARAMETERS},
        {"imputenorm -d x -covmat m -f f -md 0 -dout o -STOCHASTIC 1", ERR_NOT_FOUND},
        {"imputenorm -d x -covmat m -f f -md 0 -dout o -stochastic", ERR_NOT_FOUND},
        {"imputenorm -stochastic -d x -covmat m -f f -md 0 -dout o", ERR_NOT_FOUND},  // alone: a flag
        {"imputenorm -d x -covmat m -f f -md 0", ERR_BAD_PARAMETERS},
        {"hashbin -d x", 0},        // neither -dout nor -fout: nothing to do
        {"hashbin -d x -A", 0},
        {"hashbin -tablesize 10", ERR_BAD_PARAMETERS},
    };
    for (const option_case &c : cases)
        EXPECT_EQ(c.code, run(c.line)) << c.line;
    EXPECT_EQ((std::vector<int32_t>{0, 4, -1}), ints_at("m1.v"));  // -0.5, 4.5, -1.5 truncated
    // No -md is given in these lines, so -9 is scaled like the other values: -9 * 2 = -18.
    EXPECT_EQ((std::vector<int32_t>{2, -18, 6}), ints_at("m2.v"));
    // Twice the input shows that the last -scalar, 2, was used and the earlier abc was ignored.
    EXPECT_EQ((std::vector<int32_t>{2, -18, 6}), ints_at("m3.v"));
}

TEST_F(MissingDataModule, RepeatedOptionKeepsItsLastValue)
{
    EXPECT_EQ(0, run("bmim -d x -dout y -dout z"));
    // The first -dout value must be dropped altogether, not made as a second output. In z no
    // record is flagged, because without -md the -9 is an ordinary value.
    EXPECT_FALSE(exists("y"));
    EXPECT_EQ((std::vector<int32_t>{0, 0, 0}), ints_at("z.v"));
}

TEST(MissingDataArgs, OptionTextsAndTheDrawMode)
{
    const command_word *debin = find_command_word(missing_data_table, "debin");
    ASSERT_NE(nullptr, debin);
    struct prc_case {
        const char *value;
        int draw;
    };
    // The mode is 1 only if the number at the start of the text is 1: "1x" counts as 1, while "x"
    // and "2" give 0.
    for (const prc_case &c : {prc_case{"1", 1}, prc_case{"0", 0}, prc_case{"2", 0},
                              prc_case{"1x", 1}, prc_case{"x", 0}}) {
        const char *tokens[] = {"-d", "a", "-d2", "b", "-f", "c", "-prc", c.value};
        // A new object for each round, so no value from the previous case can be read by mistake.
        command_args args;
        ASSERT_EQ(0, read_command_args(*debin, missing_data_table.policy, tokens, 8, args)) << c.value;
        EXPECT_EQ(c.draw, debin_mode(args.text("-prc"))) << c.value;
        EXPECT_STREQ("b", args.text("-d2"));
    }

    const command_word *imputenorm = find_command_word(missing_data_table, "imputenorm");
    ASSERT_NE(nullptr, imputenorm);
    // Both spellings name one option, so the later "1" replaces the "0" and is returned under
    // either spelling. The count passed below must match this array.
    const char *tokens[] = {"-d", "a", "-covmat", "m", "-f", "f", "-md", "0", "-dout", "o",
                            "-stochastic", "0", "-STOCHASTIC", "1"};
    command_args args;
    ASSERT_EQ(0, read_command_args(*imputenorm, missing_data_table.policy, tokens, 14, args));
    EXPECT_STREQ("1", args.text("-stochastic"));
    EXPECT_STREQ("1", args.text("-STOCHASTIC"));
    // Before any tokens are read, no option is present, not even one the word requires.
    EXPECT_FALSE(command_args(*imputenorm).has("-d"));
}

TEST_F(MissingDataModule, HandlersRunOnlyAfterTheOptionCheck)
{
    // With valid options the handler runs and fails at its first lookup.
    struct pending_case {
        const char *line;
        int code;
    };
    // Most words appear twice, once with full options and once with one missing or unknown. The
    // change from not found to bad parameters shows that the check comes before any lookup.
    const pending_case cases[] = {
        {"editrules -d x -erd r -dout p -md -1 -edit 1", ERR_NOT_FOUND},
        {"editrules -d x -erd r -dout p -md -1", ERR_BAD_PARAMETERS},
        {"debin -d x -d2 y -f f -prc 1", ERR_NOT_FOUND},
        {"debin -d x -d2 y -f f", ERR_BAD_PARAMETERS},
        {"sord -d nothing -v 0.5", ERR_NOT_FOUND},
        {"sord -d x", ERR_BAD_PARAMETERS},
        {"ksdist -f1 a -f2 b -fout o", ERR_NOT_FOUND},
        {"ksdist -f1 a -f2 b -w3 w -fout o", ERR_BAD_PARAMETERS},
        {"linreg -operand 0 -fin t -fout o -d x -iterations 5 -epsilon 0.1", ERR_NOT_FOUND},
        {"linreg -operand 0 -fin t -fout o", ERR_BAD_PARAMETERS},
        {"gennorm -dout g", ERR_NOT_FOUND},
        {"gennorm -f m -lmat l -s 3", ERR_BAD_PARAMETERS},
        {"chol -imat a -omat b", ERR_NOT_FOUND},
        {"chol -imat a", ERR_BAD_PARAMETERS},
    };
    for (const pending_case &c : cases)
        EXPECT_EQ(c.code, run(c.line)) << c.line;
}

TEST_F(MissingDataModule, RunsAsTheChainsFourteenthModule)
{
    // The qualified call skips the run of this fixture and sends the line through the kernel, so
    // the module is reached the way an ordinary line reaches it.
    line_run ok = KernelHost::run("@bmim -d x -dout y -md -9");
    EXPECT_EQ(0, ok.result);
    EXPECT_EQ((std::vector<int32_t>{0, 1, 0}), ints_at("y.v"));
    EXPECT_TRUE(ok.reply.empty());

    line_run bad = KernelHost::run("@bmim -d x");
    EXPECT_EQ(ERR_REPORTED, bad.result);
    std::string text;
    // The printed pieces are joined before the search, so the message is found even if it was
    // printed in parts.
    for (const std::string &p : bad.printed)
        text += p;
    EXPECT_NE(std::string::npos, text.find("Returned error -3")) << text;
}

// A host that set a decimal-comma locale changes no number the words read.
using DecimalComma = DecimalCommaHost<MissingDataHost>;

TEST_F(DecimalComma, ScalarsCodesAndProfileValuesUseAPoint)
{
    add_floats("d", "f", {2.0f, -8.5f});
    // Read with a decimal comma, -8.5 would stop at -8 and no longer match the code, and 2.5 would
    // become 2. The results 5 and an untouched -8.5 rule out both.
    ASSERT_EQ(0, run("mfbs -d d -dout m -md -8.5 -scalar 2.5"));
    EXPECT_EQ((std::vector<float>{5.0f, -8.5f}), floats_at("m.f"));
    add_strings("ini", "line", {"Scale=0.75"});
    // The same check for a number taken from a text line: stopping at the point would give 0.
    ASSERT_EQ(0, run("getprofilefloat -d ini -id Scale -o s"));
    EXPECT_EQ((std::vector<float>{0.75f}), floats_at("s"));
}

}  // namespace
}  // namespace ril
