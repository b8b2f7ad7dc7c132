// The Latin-1 character classes, the letter symbols and the word splitter.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/text_chars.h"
#include "text/word_splitter.h"

namespace ril {
namespace {

TEST(TextChars, ClassesOnUnsignedCodes)
{
    struct {
        int code;
        bool word, letter, punct, sentence_end, blank, dropped;
    } cases[] = {
        {'0', true, false, false, false, false, false}, {'Z', true, true, false, false, false, false},
        {'.', false, false, true, true, false, false},  {',', false, false, true, false, false, false},
        {'-', false, false, true, false, false, false}, {' ', false, false, false, false, true, false},
        {'\t', false, false, false, false, true, false}, {'\r', false, false, false, false, false, false},
        {'\n', false, false, false, false, false, false}, {1, false, false, false, false, false, true},
        {127, false, false, false, false, false, true}, {160, false, false, false, false, false, true},
        {161, false, false, true, false, false, false}, {191, false, false, true, false, false, false},
        {192, true, true, false, false, false, false},  {214, true, true, false, false, false, false},
        {215, false, false, true, false, false, false}, {216, false, false, true, false, false, false},
        {217, true, true, false, false, false, false},  {246, true, true, false, false, false, false},
        {247, false, false, true, false, false, false}, {248, false, false, true, false, false, false},
        {249, true, true, false, false, false, false},  {255, true, true, false, false, false, false},
        {'~', false, false, true, false, false, false}, {'`', false, false, true, false, false, false},
    };
    for (const auto &c : cases) {
        const auto u = static_cast<unsigned char>(c.code);
        EXPECT_EQ(c.word, is_word_char(u)) << c.code;
        EXPECT_EQ(c.letter, is_letter(u)) << c.code;
        EXPECT_EQ(c.punct, is_punct_char(u)) << c.code;
        EXPECT_EQ(c.sentence_end, is_sentence_end(u)) << c.code;
        EXPECT_EQ(c.blank, is_blank(u)) << c.code;
        EXPECT_EQ(c.dropped, is_dropped_char(u)) << c.code;
    }
    int sentence_ends = 0;
    for (int c = 0; c < 256; c++)
        sentence_ends += is_sentence_end(static_cast<unsigned char>(c));
    EXPECT_EQ(5, sentence_ends);
}

TEST(TextChars, LetterSymbolsBothWays)
{
    EXPECT_EQ(0, letter_symbol('a'));
    EXPECT_EQ(0, letter_symbol('A'));
    EXPECT_EQ(25, letter_symbol('Z'));
    EXPECT_EQ(26, letter_symbol(229));
    EXPECT_EQ(26, letter_symbol(197));
    EXPECT_EQ(27, letter_symbol(228));
    EXPECT_EQ(27, letter_symbol(196));
    EXPECT_EQ(28, letter_symbol(246));
    EXPECT_EQ(28, letter_symbol(214));
    for (int c : {int{'7'}, int{'-'}, int{' '}, 0, 255, 233})
        EXPECT_EQ(29, letter_symbol(static_cast<unsigned char>(c))) << c;

    EXPECT_EQ('a', symbol_char(0));
    EXPECT_EQ('z', symbol_char(25));
    EXPECT_EQ(229, static_cast<unsigned char>(symbol_char(26)));
    EXPECT_EQ(228, static_cast<unsigned char>(symbol_char(27)));
    EXPECT_EQ(246, static_cast<unsigned char>(symbol_char(28)));
    EXPECT_EQ('#', symbol_char(29));
    EXPECT_EQ('_', symbol_char(30));
    EXPECT_EQ(' ', symbol_char(31));
    EXPECT_EQ(' ', symbol_char(1000));
}

struct cut {
    std::string word;
    std::string punct;
    int sentence;  // the counter before the cut
    bool operator==(const cut &o) const = default;
};

std::ostream &operator<<(std::ostream &out, const cut &c)
{
    return out << "{'" << c.word << "', '" << c.punct << "', " << c.sentence << "}";
}

// Every call of next_text_word over text until it answers null.
std::vector<cut> cuts_of(const std::string &text, bool sen, unsigned char sep = 1)
{
    std::string work = text;
    std::vector<cut> out;
    std::string punct;
    int counter = 0;
    for (char *p = work.data(); p;) {
        int before = counter;
        char *word = p;
        p = next_text_word(p, counter, sen, &punct, sep);
        out.push_back({word, punct, before});
        if (out.size() > 100)
            break;
    }
    return out;
}

TEST(WordSplitter, DotsBetweenNumbersAndInAbbreviations)
{
    EXPECT_EQ((std::vector<cut>{{"3.14", " ", 0}, {"and", " ", 0}, {"1.5e-3", ".", 0}}),
              cuts_of("3.14 and 1.5e-3.", false));
    EXPECT_EQ((std::vector<cut>{{"U.S.A", ". ", 0}, {"e.g", ". ", 1}, {"so", "", 2}}),
              cuts_of("U.S.A. e.g. so", true));
    EXPECT_EQ((std::vector<cut>{{"end", ".", 0}, {"Next", "", 1}}), cuts_of("end.Next", true));
    EXPECT_EQ((std::vector<cut>{{"www.example.com", "", 0}}), cuts_of("www.example.com", true));
    EXPECT_EQ((std::vector<cut>{{"don't", " ", 0}, {"x-ray", " ", 0}, {"well", "- ", 0}, {"done", "", 1}}),
              cuts_of("don't x-ray well- done", false));
}

TEST(WordSplitter, ColonRules)
{
    EXPECT_EQ((std::vector<cut>{{"EU:ssa", "", 0}}), cuts_of("EU:ssa", true));
    EXPECT_EQ((std::vector<cut>{{"Helsinki:ssa", "", 0}}), cuts_of("Helsinki:ssa", true));
    EXPECT_EQ((std::vector<cut>{{"note", ":", 0}, {"Next", "", 1}}), cuts_of("note:Next", true));
    EXPECT_EQ((std::vector<cut>{{"NOTE:Next", "", 0}}), cuts_of("NOTE:Next", true));
    EXPECT_EQ((std::vector<cut>{{"time", ":", 0}, {"12", "", 1}}), cuts_of("time:12", true));
    EXPECT_EQ((std::vector<cut>{{"EU", ":", 0}, {"ssa1", "", 1}}), cuts_of("EU:ssa1", true));
    EXPECT_EQ((std::vector<cut>{{"EU:abcdef", "", 0}}), cuts_of("EU:abcdef", true));
    EXPECT_EQ((std::vector<cut>{{"EU", ":", 0}, {"abcdefg", "", 1}}), cuts_of("EU:abcdefg", true));
}

TEST(WordSplitter, SentencesAndGaps)
{
    // Without -sen every punctuation mark ends a sentence; with it only . ! ? : ;
    EXPECT_EQ((std::vector<cut>{{"a", ", ", 0}, {"b", "", 1}}), cuts_of("a, b", false));
    EXPECT_EQ((std::vector<cut>{{"a", ", ", 0}, {"b", "", 0}}), cuts_of("a, b", true));
    // The counter rises once per gap however many marks it holds.
    EXPECT_EQ((std::vector<cut>{{"Why", "?! ", 0}, {"So", ".", 1}}), cuts_of("Why?! So.", true));
    // A text that starts with a gap gives an empty first cut.
    EXPECT_EQ((std::vector<cut>{{"", ". ", 0}, {"Hello", "", 1}}), cuts_of(". Hello", true));
    EXPECT_EQ((std::vector<cut>{{"", "", 0}}), cuts_of("", true));
    // Double quotes are written as `' and dropped characters are not copied.
    EXPECT_EQ((std::vector<cut>{{"say", " `'", 0}, {"hi", "`'", 1}}), cuts_of("say \"hi\"", false));
    EXPECT_EQ((std::vector<cut>{{"a", " ", 0}, {"b", "", 0}}), cuts_of("a\x02\x7f \xa0" "b", true));
    // Latin-1 letters are word characters.
    EXPECT_EQ((std::vector<cut>{{"Hyv\xe4\xe4", " ", 0}, {"p\xe4iv\xe4\xe4", "!", 0}}),
              cuts_of("Hyv\xe4\xe4 p\xe4iv\xe4\xe4!", true));
}

TEST(WordSplitter, TheSeparatorEndsTheText)
{
    // The separator ends the walk, whether it ends the word or the gap.
    EXPECT_EQ((std::vector<cut>{{"a", " ", 0}, {"b", "", 0}}), cuts_of("a b;c d", true, ';'));
    EXPECT_EQ((std::vector<cut>{{"a", " ", 0}, {"b", " ", 0}}), cuts_of("a b ;c d", false, ';'));
}

TEST(WordSplitter, FieldHelpers)
{
    EXPECT_EQ(2u, count_char("a;b;c", ';'));
    EXPECT_EQ(0u, count_char("", ';'));
    const char *record = "7;A title;Hello";
    EXPECT_STREQ(record, skip_fields(record, 0, ';'));
    EXPECT_STREQ("A title;Hello", skip_fields(record, 1, ';'));
    EXPECT_STREQ("Hello", skip_fields(record, 2, ';'));
    EXPECT_STREQ("", skip_fields(record, 3, ';'));
    std::string field;
    copy_field(field, skip_fields(record, 1, ';'), ';');
    EXPECT_EQ("A title", field);
    copy_field(field, skip_fields(record, 2, ';'), ';');
    EXPECT_EQ("Hello", field);
    copy_field(field, ";x", ';');
    EXPECT_EQ("", field);
}

}  // namespace
}  // namespace ril
