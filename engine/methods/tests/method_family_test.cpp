// The method family's dispatcher, its command-word rule and its error
// reporter.
#include <gtest/gtest.h>

#include <string>

#include "methods/family/method_errors.h"
#include "methods/family/method_family.h"
#include "methods/methods_modules.h"
#include "testing/field_host.h"

namespace ril {
namespace {

// The dispatcher alone: its own answers, not the executor's report.
class MethodFamily : public FieldHost {
protected:
    MethodFamily() : FieldHost(method_commands, 0) {}
    void TearDown() override
    {
        warnings_flag = 0;
        verbose_flag = 0;
        FieldHost::TearDown();
    }
    // What the executor shows for a line.
    std::vector<std::string> shown(const std::string &line)
    {
        clear_printed();
        KernelHost::run(line);
        return printed();
    }
};

TEST(MethodWords, CommandWordRule)
{
    const struct {
        const char *line;
        const char *word;
        int result;
    } cases[] = {
        {"bp -di x", "bp", 0},
        {"BP -di x", "bp", 0},
        {"Bp", "bp", 0},
        {"   bp -di x", "bp", 0},
        {"bp2t -di x", "bp", 1},   // the whole first word must match
        {"b -di x", "bp", -1},
        {"bp\t-di x", "bp", 1},    // only a blank ends the word
        {"", "bp", -1},
        {"kmeans", "KMEANS", 0},   // the table's word is lower-cased too
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.result, match_command_word(c.line, c.word)) << c.line;
}

TEST(MethodWords, Bp2tIsNotAPerceptronWord)
{
    // Lines without a training frame: each word refuses them in its own way.
    const method_call bp2t{nullptr, "bp2t -em 5", nullptr};
    EXPECT_EQ(ERR_UNKNOWN_COMMAND, mlp_commands(bp2t));
    EXPECT_EQ(ERR_BAD_PARAMETERS, bp2t_commands(bp2t));
    const method_call bp{nullptr, "BP -em 5", nullptr};
    EXPECT_EQ(ERR_REPORTED, mlp_commands(bp));
    EXPECT_EQ(ERR_UNKNOWN_COMMAND, bp2t_commands(bp));
}

TEST_F(MethodFamily, EveryWordOfTheFamilyIsTaken)
{
    // Every word is built: the arithmetic words refuse a line without
    // operands, the projection and linear-map words one without an output
    // frame (sammon looks its input up first). The clusterers refuse a line without an output: fcm reports it, hclust
    // (given a method flag) and kmeans answer -3.
    EXPECT_EQ(ERR_REPORTED, run("fcm -d x"));
    EXPECT_EQ(ERR_BAD_PARAMETERS, run("hclust -sl -d x"));
    EXPECT_EQ(ERR_BAD_PARAMETERS, run("kmeans -d x"));
    // The perceptron, conversion, map-layer and range words are built: each
    // takes its word.
    for (const char *word : {"bp", "fbp", "rprop", "mbp", "abp", "mlbp", "sabp", "lmbp", "bp2t", "psl", "ssl",
                             "gps", "d2m", "shape", "f2m", "m2d", "i2f", "f2i", "int2float", "float2int", "verbose",
                             "warnings", "rec2f"}) {
        const int code = run((std::string(word) + " -d x").c_str());
        EXPECT_NE(ERR_NOT_IMPLEMENTED, code) << word;
        EXPECT_NE(ERR_UNKNOWN_COMMAND, code) << word;
    }
    for (const char *word : {"plus", "minus", "sqrt", "sqr", "div", "let", "vsum"})
        EXPECT_EQ(ERR_BAD_PARAMETERS, run(word)) << word;
    for (const char *word : {"classical", "whitening", "covar", "pca", "maplin"})
        EXPECT_EQ(ERR_BAD_PARAMETERS, run((std::string(word) + " -d x").c_str())) << word;
    EXPECT_EQ(ERR_NOT_FOUND, run("sammon -d x"));
    EXPECT_EQ(ERR_BAD_PARAMETERS, run("KMeans -d x"));
    EXPECT_EQ(ERR_UNKNOWN_COMMAND, run("nosuch -d x"));
    EXPECT_EQ(ERR_UNKNOWN_COMMAND, run("kmean -d x"));
}

TEST_F(MethodFamily, UnknownWordsGoOnAlongTheChain)
{
    std::vector<std::string> out = shown("nosuchword");
    ASSERT_GE(out.size(), 2u);
    EXPECT_NE(std::string::npos, out[out.size() - 2].find("Returned error -320")) << out[out.size() - 2];
    EXPECT_EQ("  No command word, macro or command file named nosuchword", out.back());
}

TEST_F(MethodFamily, JoinedLineOf8190CharactersAtMost)
{
    // "kmeans" (6) and a blank, then argument text: word plus text 8190.
    const std::string args = "-d " + std::string(8190 - 6 - 3, 'x');
    EXPECT_EQ(ERR_BAD_PARAMETERS, run(("kmeans " + args).c_str()));  // taken: no -cout
    EXPECT_EQ(ERR_NO_CALLBACK, run(("kmeans " + args + "x").c_str()));
    EXPECT_EQ(-1000, ERR_NO_CALLBACK);

    // Through the executor: the longest line it takes (8192 characters)
    // reaches the family, which refuses it and prints nothing itself.
    std::vector<std::string> out = shown("kmeans " + args + "x");
    ASSERT_EQ(2u, out.size());
    EXPECT_EQ("RIL> kmeans -d xxx", out[0].substr(0, 18));
    EXPECT_EQ(" Returned error -1000: The host shows no pictures (no display, or no callback), or the line is too long",
              out[1]);
}

TEST_F(MethodFamily, ErrorTable)
{
    const int codes[] = {-1, -2, -3, -10, -11, -12, -100, -200, -1000, -2000, -2001};
    int n = 0;
    for (; method_error_table[n].code != 0; n++)
        EXPECT_EQ(codes[n], method_error_table[n].code) << n;
    EXPECT_EQ(11, n);
}

TEST_F(MethodFamily, Reporting)
{
    const struct {
        int code;
        int mode;
        const char *text;
        int warnings;
        int result;
        const char *printed;  // null: nothing
    } cases[] = {
        {-2001, 0, nullptr, 0, 0, nullptr},
        {-2001, 0, nullptr, 1, 0, "-No maximum iterations given (-imax <int>). Using default."},
        {-1000, 0, nullptr, 1, 0, "-Missing fuzzyness index (-fi <float>) . Using default."},
        {-3, 2, "abc", 0, ERR_REPORTED, "-Can't find frame abc."},
        {-3, 2, nullptr, 0, ERR_REPORTED, "-Can't find frame ."},
        {-3, 2, "a%sb%d", 0, ERR_REPORTED, "-Can't find frame a%sb%d."},
        {-1, 2, "ignored", 0, ERR_REPORTED, "-Missing input frame (-d <data>)."},
        {-11, 2, nullptr, 0, ERR_REPORTED, "-Missing training frame for outputs (-do <data>)."},
        {-100, 2, nullptr, 0, ERR_REPORTED, nullptr},
        {-100, 2, nullptr, 1, ERR_REPORTED, "-Divide by zero."},
        {-5, 2, "x", 0, ERR_REPORTED, "Unknown error code in methods"},
        {-5, 0, nullptr, 0, ERR_REPORTED, "Unknown error code in methods"},
    };
    for (const auto &c : cases) {
        clear_printed();
        warnings_flag = c.warnings;
        EXPECT_EQ(c.result, report_method_error(c.code, c.mode, c.text)) << c.code;
        if (c.printed) {
            ASSERT_EQ(1u, printed().size()) << c.code;
            EXPECT_EQ(c.printed, printed()[0]);
        } else {
            EXPECT_TRUE(printed().empty()) << c.code << " printed " << printed_text();
        }
    }
}

}  // namespace
}  // namespace ril
