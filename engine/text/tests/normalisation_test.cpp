// "descand", "tolower" and "fihyph": accents, case and Finnish hyphenation
// of Latin-1 and UTF-8 words.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "kernel/platform/utf8_text.h"
#include "testing/field_host.h"
#include "text/text_module.h"
#include "text/text_normalisation.h"

namespace ril {
namespace {

using strings = std::vector<std::string>;

std::string stripped(const std::string &text)
{
    return strip_accents(text.c_str());
}

std::string lowered(const std::string &text)
{
    return to_lower(text.c_str());
}

class Normalisation : public FieldHost {
protected:
    Normalisation() : FieldHost(text_commands, USAGE_FIELD) {}
};

TEST(AccentsAndCase, StripAccents)
{
    EXPECT_EQ("Axol", stripped("\xc5x\xf6l"));  // Åxöl
    const struct {
        int c;
        const char *to;
    } cases[] = {
        {192, "A"}, {198, "A"}, {199, "C"}, {203, "E"}, {204, "I"}, {208, "D"}, {209, "N"}, {214, "O"},
        {215, "\xd7"}, {216, "O"}, {217, "U"}, {221, "Y"}, {222, "p"}, {223, "ss"}, {224, "a"},
        {230, "a"}, {231, "c"}, {235, "e"}, {239, "i"}, {240, "d"}, {241, "n"}, {246, "o"},
        {247, "\xf7"}, {248, "o"}, {249, "u"}, {252, "u"}, {253, "y"}, {254, "P"}, {255, "y"},
        {191, "\xbf"}, {'Z', "Z"}, {'#', "#"}, {138, "S"}, {140, "OE"}, {156, "oe"}, {159, "Y"}, {146, "\x92"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.to, stripped(std::string(1, static_cast<char>(c.c)))) << c.c;
}

TEST(AccentsAndCase, LowerCase)
{
    EXPECT_EQ("abc xyz \xe0", lowered("AbC XYZ \xc0"));  // À -> à
    const struct {
        int c;
        int to;
    } cases[] = {
        {192, 224}, {207, 239}, {208, 240}, {209, 241}, {214, 246}, {215, 215}, {216, 248},
        {217, 249}, {222, 254}, {223, 223}, {224, 224}, {'@', '@'}, {'[', '['},
        {138, 154}, {140, 156}, {159, 255}, {154, 154},
    };
    for (const auto &c : cases)
        EXPECT_EQ(std::string(1, static_cast<char>(c.to)), lowered(std::string(1, static_cast<char>(c.c)))) << c.c;
}

// A UTF-8 word stays UTF-8, with the same letters as its Latin-1 twin.
TEST(AccentsAndCase, Utf8WordsStayUtf8)
{
    const struct {
        const char *word;
        const char *plain;
        const char *lower;
    } cases[] = {
        {"Stra\u00dfe", "Strasse", "stra\u00dfe"},
        {"Gr\u00f6\u00dfe", "Grosse", "gr\u00f6\u00dfe"},
        {"SCH\u00d6N", "SCHON", "sch\u00f6n"},
        {"\u00c5x\u00f6l", "Axol", "\u00e5x\u00f6l"},
        {"\u00deing \u00d0\u00f0", "ping Dd", "\u00feing \u00f0\u00f0"},  // thorn crosses case as in Latin-1
        {"\u00d8ster\u00f8", "Ostero", "\u00f8ster\u00f8"},
        {"\u0152uvre c\u0153ur", "OEuvre coeur", "\u0153uvre c\u0153ur"},
        {"\u0141\u00f3d\u017a \u0160koda \u0130stanbul", "Lodz Skoda Istanbul", "\u0142\u00f3d\u017a \u0161koda istanbul"},
        {"\u0178 \u0132", "Y IJ", "\u00ff \u0133"},
        {"Cafe\u0301", "Cafe", "cafe\u0301"},  // a combining accent
        {"\u0391\u03b8\u03ae\u03bd\u03b1 \u20ac", "\u0391\u03b8\u03ae\u03bd\u03b1 \u20ac",
         "\u0391\u03b8\u03ae\u03bd\u03b1 \u20ac"},  // no Latin letters
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.plain, stripped(c.word)) << c.word;
        EXPECT_EQ(c.lower, lowered(c.word)) << c.word;
        const std::size_t length = std::strlen(c.lower);
        EXPECT_EQ(length, utf8_invalid_at(c.lower, length)) << c.word;
    }
    // Not UTF-8: byte by byte.
    EXPECT_EQ("Grosse", stripped("Gr\xf6\xdf" "e"));
    EXPECT_EQ("gr\xf6\xdf" "e", lowered("GR\xd6\xdf" "E"));
}

TEST_F(Normalisation, InPlaceOrOnACopy)
{
    add_strings("", "w", {"\xc0ns", std::nullopt, "\xde\xfe"});
    ASSERT_EQ(0, run("descand -f w -fout n.plain"));
    EXPECT_EQ((strings{"Ans", "(null)", "pP"}), strings_at("n.plain"));
    EXPECT_EQ((strings{"\xc0ns", "(null)", "\xde\xfe"}), strings_at("w"));
    EXPECT_EQ(USAGE_DATA, find("n")->usage);

    ASSERT_EQ(0, run("tolower -f w -fout w"));  // the same name: in place
    EXPECT_EQ((strings{"\xe0ns", "(null)", "\xfe\xfe"}), strings_at("w"));
    ASSERT_EQ(0, run("descand -f w"));
    EXPECT_EQ((strings{"ans", "(null)", "PP"}), strings_at("w"));

    // In place a word may grow (sharp s) or shrink (UTF-8 to plain letters).
    add_strings("", "u", {"Stra\xdf" "e", "Gr\u00f6\u00dfe", "SCH\u00d6N"});
    ASSERT_EQ(0, run("descand -f u"));
    EXPECT_EQ((strings{"Strasse", "Grosse", "SCHON"}), strings_at("u"));
    add_strings("", "v", {"SCH\u00d6N", "\xc4"});
    ASSERT_EQ(0, run("tolower -f v"));
    EXPECT_EQ((strings{"sch\u00f6n", "\xe4"}), strings_at("v"));

    add_floats("", "x", {1.0f});
    const struct {
        const char *line;
        int code;
    } cases[] = {
        {"descand -f missing", ERR_NOT_FOUND},
        {"tolower -f x -fout y", ERR_TYPE_OR_USAGE},
        {"tolower -f w -fout n.plain", ERR_ENTRY_EXISTS},
        {"fihyph -f x -fout y", ERR_TYPE_OR_USAGE},
        {"fihyph -f w -fout n.plain", ERR_ENTRY_EXISTS},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.code, run(c.line)) << c.line;
    EXPECT_FALSE(exists("y"));
}

TEST(Hyphenation, PatternTable)
{
    const std::vector<std::string> &table = hyphenation_patterns();
    ASSERT_EQ(hyphenation_pattern_count, table.size());
    const struct {
        std::size_t entry;  // 1-based
        const char *text;
    } cases[] = {
        {1, "1ba"},          {6, "1by"},          {7, "1da"},          {13, "1d\xe4"}, {14, "1d\xf6"},
        {15, "1fa"},         {20, "1fy"},         {21, "1ga"},         {116, "1v\xf6"},
        {117, "1xy"},        {119, "\xe4" "2y"},  {138, "\xe4" "2\xe4"}, {209, ".\xe4" "2"},
        {118, "1st2r"},      {225, "2s1a2loi"},   {231, "2s1i2dea."},  {256, "b2l"},        {355, "va1paa1e"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.text, table[c.entry - 1]) << c.entry;
}

TEST(Hyphenation, Words)
{
    const struct {
        const char *word;
        const char *hyphenated;
    } cases[] = {
        {"kala", "ka-la"},
        {"koira", "koi-ra"},
        {"lauantai", "lau-an-tai"},
        {"hyperaktiivinen", "hy-per-ak-tii-vi-nen"},
        {"teatteri", "teat-te-ri"},
        {"idea", "i-dea"},
        {"maa", "maa"},
        {"strategia", "st-ra-te-gia"},  // "1st2r" is skipped at the first letter
        {"KALA", "KALA"},               // upper case matches nothing
        {"Kala", "Ka-la"},
        {"", ""},
        {"p\xe4iv\xe4", "p\xe4i-v\xe4"},
        // ".ydi2n1" holds only at the start; its last "1" breaks because the
        // word goes on, and the next pattern's break there is the same one.
        {"ydin", "ydin"},
        {"ydinvoima", "ydin-voi-ma"},
        {"kaydin", "kay-din"},
        {"auto-kala", "au-to-ka-la"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.hyphenated, hyphenate_word(c.word)) << c.word;
}

TEST(Hyphenation, ALongerMatchReplacesTheBestOnlyWithABreakOrAKeptPair)
{
    // "1ri1en" is longer than "1ri" and breaks: it replaces it.
    EXPECT_EQ("o-ri-ent", hyphenate_word("orient"));
    // "l2as" is longer than "1la" but has no "1" and no "2" over its "1".
    EXPECT_EQ("va-las", hyphenate_word("valas"));
    const struct {
        const char *best;
        const char *candidate;
        bool replaces;
    } cases[] = {
        {"1la", "l2as", false},     // the "1" meets "l", not a "2"
        {"a1b", "a2bc", true},      // after "a" the cursor stands on the "2"
        {"1ab", "2abc", true},
        {"ab1", "ab2c", true},
        {"a2b1c", "a2bc2d", false}, // the "2" of best does not move the cursor
        {"a1b1c", "ab2cd", true},   // the first "1" meets "b", the second the "2"
        {".a1b", "a2bx", true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.replaces, two_over_one(c.best, c.candidate)) << c.best << " " << c.candidate;
}

TEST_F(Normalisation, FihyphWritesOneStringPerItem)
{
    add_strings("", "w", {"kala", std::nullopt, ""});
    ASSERT_EQ(0, run("fihyph -f w -fout h.w"));
    EXPECT_EQ((strings{"ka-la", "", ""}), strings_at("h.w"));
    EXPECT_EQ(USAGE_DATA, find("h")->usage);
}

}  // namespace
}  // namespace ril
