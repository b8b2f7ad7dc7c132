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
        bool word, letter, punct, sentence_end, blank, joiner;
    } cases[] = {
        {'0', true, false, false, false, false, false}, {'Z', true, true, false, false, false, false},
        {'.', false, false, true, true, false, true},   {',', false, false, true, false, false, false},
        {'-', false, false, true, false, false, true},  {' ', false, false, false, false, true, false},
        {'\t', false, false, false, false, true, false}, {'\r', false, false, false, false, false, false},
        {'\n', false, false, false, false, false, false}, {0, false, false, false, false, false, false},
        // Every other byte is kept: a letter, or punctuation.
        {1, false, false, true, false, false, false},   {127, false, false, true, false, false, false},
        {128, false, false, true, false, false, false}, {146, false, false, true, false, false, true},
        {150, false, false, true, false, false, false}, {138, true, true, false, false, false, false},
        {156, true, true, false, false, false, false},  {159, true, true, false, false, false, false},
        {160, false, false, true, false, false, false}, {161, false, false, true, false, false, false},
        {170, true, true, false, false, false, false},  {181, true, true, false, false, false, false},
        {186, true, true, false, false, false, false},  {191, false, false, true, false, false, false},
        {192, true, true, false, false, false, false},  {214, true, true, false, false, false, false},
        {215, false, false, true, false, false, false}, {216, true, true, false, false, false, false},
        {217, true, true, false, false, false, false},  {246, true, true, false, false, false, false},
        {247, false, false, true, false, false, false}, {248, true, true, false, false, false, false},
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
        EXPECT_EQ(c.joiner, (text_classes.bits[u] & text_class::joiner) != 0) << c.code;
    }
    int sentence_ends = 0;
    for (int c = 0; c < 256; c++)
        sentence_ends += is_sentence_end(static_cast<unsigned char>(c));
    EXPECT_EQ(5, sentence_ends);
}

// A UTF-8 character has the class of its code point; a byte that starts no
// character is one byte of punctuation.
TEST(TextChars, ClassesOfUtf8Characters)
{
    constexpr uint8_t letter = text_class::word | text_class::letter;
    constexpr uint8_t punct = text_class::punct;
    const struct {
        const char *text;
        uint8_t bits;
        int length;
    } cases[] = {
        {"a", letter, 1},
        {"\u00e4", letter, 2},            // a with diaeresis
        {"\u00f8", letter, 2},            // o with stroke
        {"\u00df", letter, 2},            // sharp s
        {"\u00aa", letter, 2},            // feminine ordinal
        {"\u00d7", punct, 2},             // multiplication sign
        {"\u00a0", punct, 2},             // no-break space
        {"\u0085", punct, 2},             // a control of U+0080 to U+009F
        {"\u0153", letter, 2},            // oe ligature
        {"\u0142", letter, 2},            // l with stroke
        {"\u03b1", letter, 2},            // alpha
        {"\u0416", letter, 2},            // Cyrillic zhe
        {"\u0308", letter, 2},            // a combining diaeresis stays in its word
        {"\u2019", punct | text_class::joiner, 3},
        {"\u201c", punct, 3},
        {"\u2013", punct, 3},
        {"\u2026", punct, 3},
        {"\u20ac", punct, 3},
        {"\u2e3a", punct, 3},
        {"\u3002", punct, 3},
        {"\uff0c", punct, 3},             // full-width comma
        {"\uff21", letter, 3},            // full-width A
        {"\U0001F600", punct, 4},         // an emoji
        {"\xC3(", punct, 1},              // a lead byte without its continuation
        {"\xE2\x80", punct, 1},          // cut short
        {"\x80", punct, 1},               // a continuation byte alone
        {"\xC0\x80", punct, 1},          // an overlong NUL
        {"\xED\xA0\x80", punct, 1},     // a surrogate
    };
    for (const auto &c : cases) {
        int length = 0;
        EXPECT_EQ(c.bits, text_class_at(reinterpret_cast<const unsigned char *>(c.text), text_encoding::utf8, &length))
            << c.text;
        EXPECT_EQ(c.length, length) << c.text;
    }
    EXPECT_EQ(text_encoding::utf8, encoding_of("Gr\u00f6\u00dfe"));
    EXPECT_EQ(text_encoding::utf8, encoding_of("plain"));
    EXPECT_EQ(text_encoding::single_byte, encoding_of("Gr\xf6\xdf" "e"));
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
std::vector<cut> cuts_of(const std::string &text, bool sen, unsigned char sep = 1,
                         text_encoding encoding = text_encoding::single_byte)
{
    std::string work = text;
    std::vector<cut> out;
    std::string punct;
    int counter = 0;
    for (char *p = work.data(); p;) {
        int before = counter;
        char *word = p;
        p = next_text_word(p, counter, sen, &punct, sep, encoding);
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
    // The gap holds every byte as written: quotes, controls, DEL and the
    // no-break space.
    EXPECT_EQ((std::vector<cut>{{"say", " \"", 0}, {"hi", "\"", 1}}), cuts_of("say \"hi\"", false));
    EXPECT_EQ((std::vector<cut>{{"a", "\x02\x7f \xa0", 0}, {"b", "", 0}}), cuts_of("a\x02\x7f \xa0" "b", true));
    // Latin-1 letters are word characters.
    EXPECT_EQ((std::vector<cut>{{"Hyv\xe4\xe4", " ", 0}, {"p\xe4iv\xe4\xe4", "!", 0}}),
              cuts_of("Hyv\xe4\xe4 p\xe4iv\xe4\xe4!", true));
}

// The same sentence in UTF-8 and in the Windows code page: letters of any
// length are whole, the typographic apostrophe joins, quotes, dashes, the
// euro sign and the ellipsis are gaps; words and gaps are the text.
TEST(WordSplitter, LettersAndSignsBeyondAscii)
{
    const std::string utf8 = "L\u2019\u00e9l\u00e8ve \u201cfini\u201d \u2013 5 \u20ac \u2026 don\u2019t. Gr\u00f6\u00dfe";
    const std::string cp1252 = "L\x92\xe9l\xe8ve \x93" "fini\x94 \x96 5 \x80 \x85 don\x92t. Gr\xf6\xdf" "e";
    const struct {
        const std::string &text;
        text_encoding encoding;
        std::vector<cut> expected;
    } cases[] = {
        {utf8, text_encoding::utf8,
         {{"L\u2019\u00e9l\u00e8ve", " \u201c", 0}, {"fini", "\u201d \u2013 ", 1}, {"5", " \u20ac \u2026 ", 2},
          {"don\u2019t", ". ", 3}, {"Gr\u00f6\u00dfe", "", 4}}},
        {cp1252, text_encoding::single_byte,
         {{"L\x92\xe9l\xe8ve", " \x93", 0}, {"fini", "\x94 \x96 ", 1}, {"5", " \x80 \x85 ", 2},
          {"don\x92t", ". ", 3}, {"Gr\xf6\xdf" "e", "", 4}}},
    };
    for (const auto &c : cases) {
        const std::vector<cut> got = cuts_of(c.text, false, 1, c.encoding);
        EXPECT_EQ(c.expected, got);
        std::string rebuilt;
        for (const cut &k : got)
            rebuilt += k.word + k.punct;
        EXPECT_EQ(c.text, rebuilt);
    }
    // Danish letters are letters: no sentence breaks inside words.
    EXPECT_EQ((std::vector<cut>{{"S\xf8ster", " ", 0}, {"\xd8rsted", ". ", 0}, {"\xc6r\xf8", "", 1}}),
              cuts_of("S\xf8ster \xd8rsted. \xc6r\xf8", false));
    // UTF-8 read as single bytes cuts at its second bytes, as it must.
    EXPECT_EQ((std::vector<cut>{{"Gr\xc3", "\xb6", 0}, {"\xc3\x9f" "e", "", 1}}), cuts_of("Gr\u00f6\u00dfe", false));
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
