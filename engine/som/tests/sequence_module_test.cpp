// The sequence and map-topology module: its words and their options, the
// sequence words "clseq" and "cutseq", and "time".
#include "som/tests/som_commands_fixture.h"

#include <cctype>
#include <cstring>

#include "som/som_modules.h"
#include "kernel/interpreter/tokens.h"
#include "kernel/platform/memory_limit.h"
#include "testing/decimal_comma.h"

namespace ril {
namespace {

class SequenceModule : public SomCommands {
protected:
    void SetUp() override
    {
        SomCommands::SetUp();
        add_field("d", "v", {1, 1.5f, 2, 2.2f, 3});
        add_field("d", "n", {1, 2, 3, 4, 5}, true);
        add_strings("s", "t", {"a", "b"});
    }
};

TEST_F(SequenceModule, OtherWordsGoToTheNextModule)
{
    for (const char *word : {"somtr", "Clseq", "clseq2", "cl", "MDSOMTR", ""}) {
        ASSERT_EQ(0, tokenize_line(word, nullptr, list_option_words, list_option_ends));
        EXPECT_EQ(ERR_UNKNOWN_COMMAND, sequence_commands(module_call{sys(), word, nullptr, "", nullptr, 0})) << word;
    }
    EXPECT_EQ(ERR_BAD_PARAMETERS, code("clseq"));
}

TEST_F(SequenceModule, OptionErrorsGiveMinusThree)
{
    const char *lines[] = {
        "clseq -f d.v",                       // -cout missing
        "clseq -cout c -f",                   // value missing
        "clseq -f d.v -cout c -len 1.5",      // an integer with a point
        "clseq -f d.v -cout c -len +1",
        "clseq -f d.v -cout c -step 1e+",
        "clseq -f d.v -cout c -step -.5",
        "clseq -f d.v -cout c -x 1",          // no option of the word
        "cutseq -f d.v -cout c -len 1",
        "somcln", "grpumat", "somcoord", "fldcovm", "emnd", "time",
        "somtcmp -s m -w w -d d",
        "somcln -s m -d d -dout o -l 1",      // -nn missing
        "somcln -s m -d d -dout o -l -1 -nn 2",
        "somcln -s m -d d -dout o -l 1 -nn -1",
        "grpumat -s m -w w -c c -fout f -in x",
        "somcoord -s m -d d -c c -dout o -l 1.0",
        "fldcovm -d d -dout",
        "emnd -d d -covd c",
        "time -fout",
        "time -fout t -fout",
    };
    for (const char *line : lines)
        EXPECT_EQ(ERR_BAD_PARAMETERS, code(line)) << line;
    EXPECT_FALSE(exists("c"));
    EXPECT_FALSE(exists("t"));
}

TEST_F(SequenceModule, OneWindowPerStartRecord)
{
    // A window that reaches past the end holds what remains.
    ASSERT_EQ(0, code("clseq -f d.v -cout c"));
    EXPECT_EQ((std::vector<std::string>{"0", "1", "2", "3", "4"}), class_names("c"));
    EXPECT_EQ((class_lists{{0, 1}, {1, 2, 3}, {2, 3}, {3, 4}, {4}}), classes("c"));

    // Windows of two records' width, starting every trunc(k * step) records.
    ASSERT_EQ(0, code("clseq -step 1 -len 2 -cout c2 -f d.n"));
    EXPECT_EQ((std::vector<std::string>{"0", "2", "4"}), class_names("c2"));
    EXPECT_EQ((class_lists{{0, 1}, {2, 3}, {4}}), classes("c2"));

    // A decrease lies below start + len; a length of 0 holds nothing.
    add_field("e", "v", {5, 1, 9, 2});
    ASSERT_EQ(0, code("clseq -f e.v -cout c3 -len 3"));
    EXPECT_EQ((class_lists{{0, 1}, {1}, {2, 3}, {3}}), classes("c3"));
    ASSERT_EQ(0, code("clseq -f e.v -cout c4 -len 0"));
    EXPECT_EQ((class_lists{}), classes("c4"));
}

// help's example, and windows of a week over days with gaps (every seventh
// to ninth day missing): each start record has its class, the last ones
// too (windows from numpy's searchsorted of day + 7).
TEST_F(SequenceModule, WindowsOverDaysWithGaps)
{
    add_field("h", "v", {0, 0.5f, 1.2f, 3, 3.4f});
    ASSERT_EQ(0, code("clseq -f h.v -cout w -len 1"));
    EXPECT_EQ((class_lists{{0, 1}, {1, 2}, {2}, {3, 4}, {4}}), classes("w"));

    std::vector<float> days;
    for (int d = 0; static_cast<int>(days.size()) < 9000; d++)
        if (d % 8 != 7 && d % 9 != 8)
            days.push_back(static_cast<float>(d));
    add_field("s", "day", days);
    ASSERT_EQ(0, code("clseq -f s.day -cout week -len 7"));
    const class_lists week = classes("week");
    ASSERT_EQ(9000u, week.size());
    size_t members = 0;
    for (const std::vector<int32_t> &c : week)
        members += c.size();
    EXPECT_EQ(49485u, members);
    EXPECT_EQ((class_lists{{8994, 8995, 8996, 8997, 8998},
                           {8995, 8996, 8997, 8998, 8999},
                           {8996, 8997, 8998, 8999},
                           {8997, 8998, 8999},
                           {8998, 8999},
                           {8999}}),
              class_lists(week.end() - 6, week.end()));
}

// A window as long as the field, from every record on, would hold n * n / 2
// records: refused before any class is made.
TEST_F(SequenceModule, WindowsBeyondTheMemoryLimitAreRefused)
{
    std::vector<float> rising(20000);
    for (size_t i = 0; i < rising.size(); i++)
        rising[i] = static_cast<float>(i);
    add_field("r", "v", rising);
    set_request_limit(64 << 20);
    EXPECT_EQ(ERR_NO_MEMORY, code("clseq -f r.v -cout all -len 2000000000"));
    set_request_limit(0);
    EXPECT_FALSE(exists("all"));
}

TEST_F(SequenceModule, RunsCutWhereTheValuesRiseTooFast)
{
    add_field("e", "w", {1, 1.2f, 2, 1.9f, 3});
    ASSERT_EQ(0, code("cutseq -f e.w -cout c -step 0.5"));
    EXPECT_EQ((std::vector<std::string>{"0", "2", "4"}), class_names("c"));
    EXPECT_EQ((class_lists{{0, 1}, {2, 3}, {4}}), classes("c"));

    // With the default step only repeats and decreases continue a run; a
    // decrease does so even under a negative step.
    add_field("f", "x", {3, 3, 2, 2, 5, 4}, true);
    ASSERT_EQ(0, code("cutseq -f f.x -cout c2"));
    EXPECT_EQ((class_lists{{0, 1, 2, 3}, {4, 5}}), classes("c2"));
    ASSERT_EQ(0, code("cutseq -f f.x -cout c3 -step -1"));
    EXPECT_EQ((class_lists{{0}, {1, 2}, {3}, {4, 5}}), classes("c3"));

    // Into existing class data: new names are added, taken ones left alone.
    ASSERT_EQ(0, code("cutseq -f e.w -cout c -step 0.1"));
    EXPECT_EQ((std::vector<std::string>{"0", "2", "4", "1"}), class_names("c"));
    EXPECT_EQ((class_lists{{0, 1}, {2, 3}, {4}, {1}}), classes("c"));
}

TEST_F(SequenceModule, SequencesNeedANumericField)
{
    EXPECT_EQ(ERR_DATA_TYPES, code("clseq -f s.t -cout c"));
    EXPECT_EQ(ERR_DATA_TYPES, code("cutseq -f s.t -cout c"));
    EXPECT_FALSE(exists("c"));
    EXPECT_EQ(ERR_NOT_FOUND, code("cutseq -f d.none -cout c"));
    EXPECT_EQ(ERR_TYPE_OR_USAGE, code("clseq -f d -cout c"));
    add_field("z", "v", {});
    ASSERT_EQ(0, code("clseq -f z.v -cout cz"));
    EXPECT_EQ((class_lists{}), classes("cz"));
}

TEST_F(SequenceModule, TimeIsOneEnglishLineOf25Characters)
{
    ASSERT_EQ(0, code("time -fout now"));
    name_entry *e = entry("now");
    ASSERT_NE(nullptr, e);
    ASSERT_EQ(TYPE_STRING, e->type);
    ASSERT_EQ(1, e->count);
    const std::string text = static_cast<char **>(e->data)[0];
    EXPECT_EQ(25u, text.size());
    // "Mon Mar 03 09:05:07 2003\n"
    EXPECT_NE(nullptr, std::strstr("Sun Mon Tue Wed Thu Fri Sat", text.substr(0, 3).c_str())) << text;
    EXPECT_NE(nullptr, std::strstr("Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec", text.substr(4, 3).c_str()))
        << text;
    const std::string shape = "ddd ddd 00 00:00:00 0000\n";
    for (size_t i = 8; i < shape.size(); i++) {
        if (shape[i] == '0')
            EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(text[i]))) << text;
        else
            EXPECT_EQ(shape[i], text[i]) << text;
    }
    EXPECT_EQ(ERR_ENTRY_EXISTS, code("time -fout now"));
}

// A host that set a decimal-comma locale changes no number the words read
// or print.
using SequenceDecimalComma = DecimalCommaHost<SequenceModule>;

TEST_F(SequenceDecimalComma, StepsCodesAndPrintedNumbersUseAPoint)
{
    add_field("e", "w", {1, 1.2f, 2, 1.9f, 3});
    ASSERT_EQ(0, code("cutseq -f e.w -cout c -step 0.5"));
    EXPECT_EQ((class_lists{{0, 1}, {2, 3}, {4}}), classes("c"));

    add_field("p", "x", {1.5f, 2.5f, -0.5f});
    add_field("m", "mf", {0});
    add_field("cov", "x", {0});
    ASSERT_EQ(0, code("emnd -d p -covd cov -mf m.mf -md -0.5"));
    EXPECT_EQ(1, count_printed(" : mean = 1.333333\t\t covariance = 1.777778 "));
    // EM stops within its tolerance of the fixed point 2, a last bit either side.
    const floats filled = float_values("m.mf");
    ASSERT_EQ(1u, filled.size());
    EXPECT_FLOAT_EQ(2.0f, filled[0]);

    ASSERT_EQ(0, code("mdsomtr -d p -l 2 -md -0.5 -mmin 0.5 -wght 0.5 -c 0.03 -dout done"));
    EXPECT_EQ((floats{1.5f, 2.5f, 2.0f}), float_values("done.x"));
    EXPECT_EQ(1, count_printed("    (0) mean: 2.000000   max: 2.000000"));
}

}  // namespace
}  // namespace ril
