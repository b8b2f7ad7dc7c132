// UTF-8 decoding and checking.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "kernel/platform/utf8_text.h"

namespace ril {
namespace {

// Returns the byte length of the first character, or 0 if it is not well-formed. The size comes
// from the string, so a NUL inside the bytes is passed on too.
int decoded(const std::string &bytes, char32_t *code)
{
    return utf8_decode(reinterpret_cast<const unsigned char *>(bytes.data()), bytes.size(), code);
}

TEST(Utf8Text, DecodesWellFormedCharactersOnly)
{
    // The good cases sit at the edges of each length: U+0080 and U+07FF are the first and last of
    // two bytes, U+0800 and U+FFFF of three, U+10000 and U+10FFFF of four. The overlong ones lie
    // just below: E0 9F BF would be U+07FF again, in three bytes.
    const struct {
        std::string bytes;
        int length;  // 0: not well-formed
        char32_t code;
    } cases[] = {
        {"A", 1, 'A'},
        {"\xC3\xA4", 2, 0xE4},
        {"\xC2\x80", 2, 0x80},
        {"\xDF\xBF", 2, 0x7FF},
        {"\xE0\xA0\x80", 3, 0x800},
        {"\xE2\x80\x99", 3, 0x2019},
        {"\xEF\xBF\xBF", 3, 0xFFFF},
        {"\xF0\x90\x80\x80", 4, 0x10000},
        {"\xF4\x8F\xBF\xBF", 4, 0x10FFFF},
        {"\xC3\xA4tail", 2, 0xE4},  // only the first character is read
        {"\x80", 0, 0},             // a continuation byte alone
        {"\xC3", 0, 0},             // a lead without its continuation
        {"\xC3(", 0, 0},
        {"\xE2\x80", 0, 0},
        {"\xC0\x80", 0, 0},              // overlong forms
        {"\xC1\xBF", 0, 0},
        {"\xE0\x9F\xBF", 0, 0},
        {"\xF0\x8F\xBF\xBF", 0, 0},
        {"\xED\xA0\x80", 0, 0},          // a surrogate
        {"\xF4\x90\x80\x80", 0, 0},      // beyond U+10FFFF
        {"\xF5\x80\x80\x80", 0, 0},
        {"\xFF", 0, 0},
        {std::string("\xE2\0\x99", 3), 0, 0},  // a NUL stops the read
    };
    for (const auto &c : cases) {
        char32_t code = 0;
        EXPECT_EQ(c.length, decoded(c.bytes, &code)) << c.bytes;
        // For malformed bytes only the length 0 is checked, not what became of code.
        if (c.length > 0) {
            EXPECT_EQ(static_cast<uint32_t>(c.code), static_cast<uint32_t>(code)) << c.bytes;
        }
    }
    char32_t code = 0;
    // Both bytes are there in memory, but the length admits only the lead byte, so the character
    // counts as cut off.
    EXPECT_EQ(0, utf8_decode(reinterpret_cast<const unsigned char *>("\xC3\xA4"), 1, &code));  // cut by the length
}

TEST(Utf8Text, EveryCodePointComesBack)
{
    for (char32_t c = 0; c <= 0x10FFFF; c++) {
        // Surrogates are no characters of their own in UTF-8, and the decoder refuses them, as the
        // table above shows.
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        std::string bytes;
        utf8_append(bytes, c);
        char32_t back = 0;
        // The decoder must use up exactly the bytes written. Code point 0 is tested as well: one
        // NUL byte, length 1.
        ASSERT_EQ(static_cast<int>(bytes.size()), decoded(bytes, &back)) << static_cast<uint32_t>(c);
        ASSERT_EQ(static_cast<uint32_t>(c), static_cast<uint32_t>(back));
    }
}

TEST(Utf8Text, WhereTextStopsBeingUtf8)
{
    // invalid_at is the offset of the first bad byte, or the full size if there is none: 2 + 2 + 2
    // + 1 = 7 for the third text. multibyte looks at the whole text, even past a bad byte.
    // Literals are split before "e" and "C" because these are hex digits and would join the
    // escape.
    const struct {
        std::string text;
        std::size_t invalid_at;
        bool multibyte;
    } cases[] = {
        {"", 0, false},
        {"plain ASCII text that runs over several blocks of eight", 55, false},
        {"Gr\xC3\xB6\xC3\x9F" "e", 7, true},
        {"Gr\xF6\xDF" "e", 2, false},  // Latin-1
        {"0123456789abcdef\xC3\xA4\xE4", 18, true},
        {"K\xE4se Gr\xC3\xB6\xC3\x9F" "e", 1, true},  // mixed: UTF-8 after the break
        {"\xE2\x80\x99", 3, true},
        // Characters across blocks of eight bytes, and Latin-1 around them.
        {"1234567\xC3\xA4", 9, true},
        {"123456\xE2\x80\x99", 9, true},
        {"12345\xF0\x9F\x98\x80", 9, true},
        {"K\xE4se und \xF8l, Stra\xDF" "e \xA7 12 \xB0" "C", 1, false},
        {"K\xE4se und \xF8l, Stra\xDF" "e \xA7 12 \xB0" "C \xC3\xA4", 1, true},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.invalid_at, utf8_invalid_at(c.text.data(), c.text.size())) << c.text;
        EXPECT_EQ(c.multibyte, utf8_holds_multibyte(c.text.data(), c.text.size())) << c.text;
    }
    // True needs both: the text valid to its end and at least one multibyte character. Pure ASCII,
    // Latin-1 and the mixed text each miss one of them.
    EXPECT_TRUE(is_utf8_beyond_ascii("Gr\xC3\xB6\xC3\x9F" "e"));
    EXPECT_FALSE(is_utf8_beyond_ascii("Grosse"));
    EXPECT_FALSE(is_utf8_beyond_ascii("Gr\xF6\xDF" "e"));
    EXPECT_FALSE(is_utf8_beyond_ascii("K\xE4se Gr\xC3\xB6\xC3\x9F" "e"));
}

}  // namespace
}  // namespace ril
