// Character classes beyond single bytes, letter symbols back to characters
// and to the name parts of code columns.
#include "text/text_chars.h"

#include <cstring>

#include "kernel/platform/utf8_text.h"

namespace ril {
namespace {

struct code_range {
    char32_t first;
    char32_t last;
};

// The punctuation and symbol blocks beyond Latin-1, in code order.
constexpr code_range punctuation_blocks[] = {
    {0x2000, 0x2BFF},    // general punctuation to miscellaneous symbols and arrows
    {0x2E00, 0x2E7F},    // supplemental punctuation
    {0x3000, 0x303F},    // CJK symbols and punctuation
    {0xFE10, 0xFE1F},    // vertical forms
    {0xFE30, 0xFE6F},    // compatibility and small forms
    {0xFF00, 0xFF0F},    // full-width signs before the digits
    {0xFF1A, 0xFF20},    // ... between digits and capitals
    {0xFF3B, 0xFF40},    // ... between capitals and small letters
    {0xFF5B, 0xFF65},    // ... after the small letters
    {0xFFF0, 0xFFFF},    // specials
    {0x1F000, 0x1FAFF},  // emoji and pictographs
};

const char *const symbol_names[letter_symbol_count] = {
    "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o",
    "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z", "ao", "ae", "oe", "num"};

}  // namespace

uint8_t text_class_of_code(char32_t code)
{
    if (code < 0x100)
        return code >= 0x80 && code < 0xA0 ? text_class::punct : text_classes.bits[code];
    if (code == 0x2019)
        return text_class::punct | text_class::joiner;
    for (const code_range &r : punctuation_blocks) {
        if (code < r.first)
            break;
        if (code <= r.last)
            return text_class::punct;
    }
    return text_class::word | text_class::letter;
}

uint8_t utf8_class_at(const unsigned char *p, int *length)
{
    char32_t code = 0;
    const int n = utf8_decode(p, 4, &code);
    if (n == 0) {
        *length = 1;
        return text_class::punct;
    }
    *length = n;
    return text_class_of_code(code);
}

text_encoding encoding_of(const char *text)
{
    const std::size_t length = std::strlen(text);
    return utf8_invalid_at(text, length) == length ? text_encoding::utf8 : text_encoding::single_byte;
}

char symbol_char(int symbol)
{
    if (symbol >= 0 && symbol < 26)
        return static_cast<char>('a' + symbol);
    switch (symbol) {
    case symbol_a_ring:
        return static_cast<char>(229);
    case symbol_a_diaeresis:
        return static_cast<char>(228);
    case symbol_o_diaeresis:
        return static_cast<char>(246);
    case symbol_other:
        return '#';
    case letter_symbol_count:
        return '_';
    default:
        return ' ';
    }
}

const char *symbol_name(int symbol)
{
    return symbol >= 0 && symbol < letter_symbol_count ? symbol_names[symbol] : "";
}

}  // namespace ril
