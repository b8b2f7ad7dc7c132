// The character classes of the document reader and the 30 letter symbols
// of the letter coders. Every test looks at the unsigned 8-bit code through
// tables of our own: <cctype> answers by the process locale, and char is
// signed on the targets we build for.
//
// Text comes in one of two encodings. Single bytes are Latin-1 with the
// Windows code page's additions in 128-159 (its quotes, dashes, the euro
// sign, and the letters Š š Ž ž Œ œ Ÿ ƒ). UTF-8 is read character by
// character: a character of Latin-1 has the class its code has there (but
// the controls U+0080 to U+009F, which are punctuation), the typographic
// apostrophe U+2019 joins a word as "'" does, the punctuation and symbol
// blocks (text_class_of_code) are punctuation and every other character
// beyond Latin-1 is a letter.
#pragma once

#include <stdint.h>

namespace ril {

namespace text_class {
constexpr uint8_t word = 1;          // the letters and "0"-"9"
constexpr uint8_t letter = 2;        // "A"-"Z", "a"-"z", 170, 181, 186, 192-255 but 215 and 247, and
                                     // 131, 138, 140, 142, 154, 156, 158, 159
constexpr uint8_t punct = 4;         // every other code but NUL, blank, tab, LF and CR
constexpr uint8_t sentence_end = 8;  // ! . : ; ?
constexpr uint8_t blank = 16;        // blank and tab
constexpr uint8_t joiner = 32;       // ' - . : and the apostrophe 146: inside a word when a word character follows
}  // namespace text_class

// The two encodings a text is read in.
enum class text_encoding : uint8_t { single_byte, utf8 };

struct text_class_table {
    uint8_t bits[256];
};

constexpr bool is_code_page_letter(int c)
{
    return c == 131 || c == 138 || c == 140 || c == 142 || c == 154 || c == 156 || c == 158 || c == 159;
}

constexpr text_class_table make_text_classes()
{
    text_class_table t{};
    for (int c = 0; c < 256; c++) {
        uint8_t b = 0;
        const bool digit = c >= '0' && c <= '9';
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == 170 || c == 181 ||
                            c == 186 || (c >= 192 && c != 215 && c != 247) || is_code_page_letter(c);
        if (digit || letter)
            b |= text_class::word;
        if (letter)
            b |= text_class::letter;
        if (!digit && !letter && c != 0 && c != ' ' && c != '\t' && c != '\n' && c != '\r')
            b |= text_class::punct;
        if (c == '!' || c == '.' || c == ':' || c == ';' || c == '?')
            b |= text_class::sentence_end;
        if (c == ' ' || c == '\t')
            b |= text_class::blank;
        if (c == '\'' || c == '-' || c == '.' || c == ':' || c == 146)
            b |= text_class::joiner;
        t.bits[c] = b;
    }
    return t;
}

inline constexpr text_class_table text_classes = make_text_classes();

inline bool is_word_char(unsigned char c) { return text_classes.bits[c] & text_class::word; }
inline bool is_letter(unsigned char c) { return text_classes.bits[c] & text_class::letter; }
inline bool is_punct_char(unsigned char c) { return text_classes.bits[c] & text_class::punct; }
inline bool is_sentence_end(unsigned char c) { return text_classes.bits[c] & text_class::sentence_end; }
inline bool is_blank(unsigned char c) { return text_classes.bits[c] & text_class::blank; }

// The class of a Unicode character: for U+0000 to U+00FF that of its
// Latin-1 code (the controls U+0080 to U+009F are punctuation); beyond,
// punctuation in the blocks of punctuation and symbols (U+2000 to U+2BFF:
// dashes, quotes, the ellipsis, currency signs, arrows, mathematical and
// technical signs; U+2E00 to U+2E7F; U+3000 to U+303F; U+FE10 to U+FE6F;
// the full-width signs of U+FF00 to U+FF65 but letters and digits; U+FFF0
// to U+FFFF; and the emoji and pictographs of U+1F000 to U+1FAFF), a
// letter everywhere else.
uint8_t text_class_of_code(char32_t code);

// The class of the UTF-8 character at p, whose first byte is 128 or more,
// and its length in bytes; a byte that starts no well-formed character is
// one byte of punctuation. p points into a NUL-terminated text.
uint8_t utf8_class_at(const unsigned char *p, int *length);

// The class of the character at p and its length in bytes: one byte in
// single_byte text, one character in UTF-8 text.
inline uint8_t text_class_at(const unsigned char *p, text_encoding encoding, int *length)
{
    if (encoding == text_encoding::single_byte || *p < 0x80) {
        *length = 1;
        return text_classes.bits[*p];
    }
    return utf8_class_at(p, length);
}

// The encoding of a text: UTF-8 when its bytes are well-formed UTF-8, else
// single bytes.
text_encoding encoding_of(const char *text);

inline bool is_ascii_digit(unsigned char c) { return c >= '0' && c <= '9'; }
inline bool is_ascii_upper(unsigned char c) { return c >= 'A' && c <= 'Z'; }
inline bool is_ascii_lower(unsigned char c) { return c >= 'a' && c <= 'z'; }
inline bool is_ascii_letter(unsigned char c) { return is_ascii_upper(c) || is_ascii_lower(c); }

// ---- Letter symbols ------------------------------------------------------------

// 0-25 the letters a-z (case folded), 26 a with ring, 27 a with diaeresis,
// 28 o with diaeresis, 29 every other character.
constexpr int letter_symbol_count = 30;
constexpr int symbol_a_ring = 26;
constexpr int symbol_a_diaeresis = 27;
constexpr int symbol_o_diaeresis = 28;
constexpr int symbol_other = 29;

struct letter_symbol_table {
    uint8_t symbol[256];
};

constexpr letter_symbol_table make_letter_symbols()
{
    letter_symbol_table t{};
    for (int c = 0; c < 256; c++) {
        int s = symbol_other;
        if (c >= 'a' && c <= 'z')
            s = c - 'a';
        else if (c >= 'A' && c <= 'Z')
            s = c - 'A';
        else if (c == 229 || c == 197)
            s = symbol_a_ring;
        else if (c == 228 || c == 196)
            s = symbol_a_diaeresis;
        else if (c == 246 || c == 214)
            s = symbol_o_diaeresis;
        t.symbol[c] = static_cast<uint8_t>(s);
    }
    return t;
}

inline constexpr letter_symbol_table letter_symbols = make_letter_symbols();

inline int letter_symbol(unsigned char c) { return letter_symbols.symbol[c]; }

// A symbol back as one character: a-z, 229, 228, 246, "#" for 29, "_" for
// 30 and a blank for anything else.
char symbol_char(int symbol);

// The name part of a symbol in field names: "a".."z", "ao", "ae", "oe", "num".
const char *symbol_name(int symbol);

}  // namespace ril
