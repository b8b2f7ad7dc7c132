// The word-list reading of classical scaling and the Sammon mapping.
#include <gtest/gtest.h>

#include <string>

#include "methods/family/word_list.h"

namespace ril {
namespace {

TEST(WordList, NumbersAsScanfReadsThem)
{
    const struct {
        const char *word;
        bool is_int;
        int32_t int_value;
        bool is_float;
        float float_value;
    } cases[] = {
        {"12", true, 12, true, 12.0f},
        {"-3", true, -3, true, -3.0f},
        {"+4", true, 4, true, 4.0f},
        {"7abc", true, 7, true, 7.0f},  // digits as far as they go
        {"1e-5", true, 1, true, 1e-5f},
        {"2.5", true, 2, true, 2.5f},
        {".5", false, 0, true, 0.5f},
        {"-.25e1", false, 0, true, -2.5f},
        {"abc", false, 0, false, 0.0f},
        {"", false, 0, false, 0.0f},
        {"-", false, 0, false, 0.0f},
        {".", false, 0, false, 0.0f},
        {"inf", false, 0, false, 0.0f},
        {"nan", false, 0, false, 0.0f},
        {"--1", false, 0, false, 0.0f},
        {"99999999999", false, 0, true, 99999999999.0f},  // beyond int32
        {"1e99", true, 1, false, 0.0f},                    // beyond float
    };
    for (const auto &c : cases) {
        int32_t i = -77;
        float f = -77.0f;
        EXPECT_EQ(c.is_int, leading_int(c.word, i)) << c.word;
        EXPECT_EQ(c.is_int ? c.int_value : -77, i) << c.word;
        EXPECT_EQ(c.is_float, leading_float(c.word, f)) << c.word;
        EXPECT_EQ(c.is_float ? c.float_value : -77.0f, f) << c.word;
    }
}

TEST(WordList, OptionsByWholeLowerCasedWord)
{
    const struct {
        const char *line;
        const char *d;      // "-d" as written, "?" when untouched
        const char *dout;
        int32_t dim;        // from 2
        const char *ef;     // lower-cased
    } cases[] = {
        {"classical -d Xy -dout Qz", "Xy", "Qz", 2, "?"},
        {"CLASSICAL -D Xy -DOUT Qz -DIM 3", "Xy", "Qz", 3, "?"},
        {"sammon -dout q -d x", "x", "q", 2, "?"},           // any order
        {"sammon -d a -d b", "b", "?", 2, "?"},              // the later wins
        {"sammon -d -dout q", "-dout", "q", 2, "?"},         // values are examined too
        {"sammon -dim 5 -dim x", "?", "?", 5, "?"},          // no number: kept
        {"sammon -dimension 5 -dd x --d y", "?", "?", 2, "?"},  // whole words only
        {"sammon -EF TRACE.TXT", "?", "?", 2, "trace.txt"},
        {"sammon\t-d\tx  -dim   4", "x", "?", 4, "?"},
        {"sammon -d", "", "?", 2, "?"},                      // no word after: empty
    };
    for (const auto &c : cases) {
        const word_list words = read_word_list(c.line);
        std::string d = "?", dout = "?", ef = "?";
        int32_t dim = 2;
        word_option_name(words, "-d", d);
        word_option_name(words, "-dout", dout);
        word_option_int(words, "-dim", dim);
        word_option_lower_name(words, "-ef", ef);
        EXPECT_EQ(c.d, d) << c.line;
        EXPECT_EQ(c.dout, dout) << c.line;
        EXPECT_EQ(c.dim, dim) << c.line;
        EXPECT_EQ(c.ef, ef) << c.line;
    }
}

TEST(WordList, OnlyFiftyWordsAndTheFirst2047Characters)
{
    std::string filler;
    for (int k = 0; k < 47; k++)
        filler += " w";
    // Words 1 .. 47 are filler: "-d" is word 48 and its value word 49.
    std::string d = "?";
    word_option_name(read_word_list(("sammon" + filler + " -d x").c_str()), "-d", d);
    EXPECT_EQ("x", d);
    // One word later the value is word 50, which is not read: empty.
    d = "?";
    word_option_name(read_word_list(("sammon" + filler + " w -d x").c_str()), "-d", d);
    EXPECT_EQ("", d);
    // Two words later "-d" itself is not examined.
    d = "?";
    word_option_name(read_word_list(("sammon" + filler + " w w -d x").c_str()), "-d", d);
    EXPECT_EQ("?", d);

    // A value that crosses character 2047 is cut there.
    std::string line = "sammon -d ";
    line += std::string(static_cast<size_t>(word_list_max_chars) - line.size() - 2, 'n');
    line += "ABCD";
    d = "?";
    word_option_name(read_word_list(line.c_str()), "-d", d);
    EXPECT_EQ(static_cast<size_t>(word_list_max_chars - 10), d.size());
    EXPECT_EQ("AB", d.substr(d.size() - 2));
}

}  // namespace
}  // namespace ril
