/*
 * Holds the error table to the text list it must agree with, in both directions: each listed code
 * is looked up through error_text, and the number of codes with a text is compared with
 * error_table_size. The list is read from the source tree through RIL_SOURCE_DIR, so the tests
 * need that directory when they run. The remaining tests pin texts for named constants, the answer
 * for codes without an entry, and the edge cases of bounded_copy and next_word.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "kernel/interpreter/error_table.h"
#include "ril.h"

namespace ril {
namespace {

// The one list the constants and the table are made from.
struct listed_code {
    std::string name;
    int code;
    std::string text;  // "-" (with an optional "# note") for a code without a text
};

std::vector<listed_code> read_result_codes()
{
    std::ifstream in(RIL_SOURCE_DIR "/engine/kernel/interpreter/result_codes.txt");
    std::vector<listed_code> codes;
    std::string line;
    while (std::getline(in, line)) {
        // A prefix test: rfind with position 0 can match only at the start, so comments and blank
        // lines are skipped.
        if (line.rfind("ERR_", 0) != 0)
            continue;
        std::istringstream words(line);
        listed_code c;
        words >> c.name >> c.code;
        // std::ws drops the padding after the number; the rest of the line, inner spaces included,
        // is the text.
        std::getline(words >> std::ws, c.text);
        codes.push_back(c);
    }
    return codes;
}

// A note needs two spaces between the dash and the "#"; other text starting with a dash counts as
// a real text.
bool has_no_text(const std::string &text) { return text == "-" || text.rfind("-  #", 0) == 0; }

TEST(ErrorTable, EveryCodeIsListedOnceAndTheTableFollowsTheList)
{
    const std::vector<listed_code> codes = read_result_codes();
    // A list that could not be opened reads as empty, so this stops the test before the loop
    // passes without checking anything.
    ASSERT_GT(codes.size(), 150u);
    std::set<int> numbers;
    std::set<std::string> names;
    int with_text = 0;
    for (const listed_code &c : codes) {
        EXPECT_TRUE(numbers.insert(c.code).second) << c.code << " is listed twice";
        EXPECT_TRUE(names.insert(c.name).second) << c.name << " is listed twice";
        const char *text = nullptr;
        if (has_no_text(c.text)) {
            EXPECT_EQ(-1, error_text(c.code, &text)) << c.name;
            continue;
        }
        EXPECT_EQ(0, error_text(c.code, &text)) << c.name;
        EXPECT_EQ(c.text, text) << c.name;
        with_text++;
    }
    // The loop proves that listed texts are in the table; equal counts also rule out rows the list
    // does not have.
    EXPECT_EQ(with_text, error_table_size);
    // The row after the counted ones is an end mark, code 0 with a null text.
    EXPECT_EQ(0, error_table[error_table_size].code);
    EXPECT_EQ(nullptr, error_table[error_table_size].text);
}

// The constants of ril.h are the list's, and the texts users meet most.
TEST(ErrorTable, TextsUsersSee)
{
    const struct {
        int code;
        const char *text;
    } cases[] = {
        {ERR_NO_MEMORY, "Memory allocation failed"},
        {ERR_BAD_PARAMETERS, "Invalid parameter(s) for command"},
        {ERR_NOT_FOUND, "An entry with specified name, type or usage cannot be found"},
        {ERR_LENGTH_MISMATCH, "Data length does not match"},
        {ERR_CLASS_INDEX, "Class index overflow (index exceeds data field length)"},
        {ERR_NO_SCRIPT, "No such command or script file"},
        {ERR_EXPR_PARSE, "Parsing error"},
        {ERR_SOM_PARSER, "SOM parser error"},
        {ERR_UNKNOWN_COMMAND, "Unknown command"},
        {ERR_HALTED, "Command file execution halted"},
        {ERR_NO_CALLBACK, "The host shows no pictures (no display, or no callback), or the line is too long"},
    };
    for (const auto &c : cases) {
        const char *text = nullptr;
        EXPECT_EQ(0, error_text(c.code, &text)) << c.code;
        EXPECT_STREQ(c.text, text) << c.code;
    }
    EXPECT_EQ(-208, ERR_CLASS_INDEX);
    EXPECT_EQ(-10000, ERR_REPORTED);
}

TEST(ErrorTable, UnknownCodes)
{
    for (int code : {-4, 0, 1, -99999, -2001}) {
        const char *text = nullptr;
        EXPECT_EQ(-1, error_text(code, &text)) << code;
        // A failed lookup still sets the text, so a caller can print it without a null check.
        EXPECT_STREQ("<undocumented error code>", text);
    }
}

TEST(StringHelpers, BoundedCopy)
{
    char out[6];
    // With no zero bytes in the buffer beforehand, the string checks pass only if bounded_copy
    // writes the terminator. The limit of 5 does not count it, so the buffer needs 6.
    memset(out, 'z', sizeof out);
    EXPECT_EQ(out, bounded_copy(out, "abcdefgh", 5));
    EXPECT_STREQ("abcde", out);
    EXPECT_EQ(out, bounded_copy(out, "ab", 5));
    EXPECT_STREQ("ab", out);
    EXPECT_EQ('\0', out[5]);
    EXPECT_EQ(nullptr, bounded_copy(nullptr, "ab", 5));
    EXPECT_EQ(nullptr, bounded_copy(out, nullptr, 5));
}

TEST(StringHelpers, NextWord)
{
    const char *text = "  \tword1 w2\n";
    const char *end = nullptr;
    int length = -1;
    const char *word = next_word(text, &end, &length);
    EXPECT_EQ(text + 3, word);
    EXPECT_EQ(5, length);
    EXPECT_EQ(text + 8, end);
    // The end of one word is the start of the next search; when no word is left, end becomes null
    // and length 0, which a further call accepts.
    word = next_word(end, &end, &length);
    EXPECT_EQ(std::string("w2"), std::string(word, length));
    EXPECT_EQ(nullptr, next_word(end, &end, &length));
    EXPECT_EQ(nullptr, end);
    EXPECT_EQ(0, length);
    EXPECT_EQ(nullptr, next_word(nullptr, &end, &length));
}

}  // namespace
}  // namespace ril
