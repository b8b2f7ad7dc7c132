// Latin-1 character classes of the document reader and the 30 letter symbols
// of the letter coders. Every test looks at the unsigned 8-bit code through
// tables of our own: <cctype> answers by the process locale, and char is
// signed on the targets we build for. Text stays Latin-1 bytes; a UTF-8 file
// is read byte by byte.
#pragma once

#include <stdint.h>

namespace ril {

namespace text_class {
constexpr uint8_t word = 1;          // "0"-"9", "A"-"Z", "a"-"z", 192-214, 217-246, 249-255
constexpr uint8_t letter = 2;        // the word characters without the digits
constexpr uint8_t punct = 4;         // 33-47, 58-64, 91-96, 123-126, 161-191, 215, 216, 247, 248
constexpr uint8_t sentence_end = 8;  // ! . : ; ?
constexpr uint8_t blank = 16;        // blank and tab
constexpr uint8_t dropped = 32;      // every code but tab, LF, CR, 32-126 and 161-255
}  // namespace text_class

struct text_class_table {
    uint8_t bits[256];
};

constexpr text_class_table make_text_classes()
{
    text_class_table t{};
    for (int c = 0; c < 256; c++) {
        uint8_t b = 0;
        const bool digit = c >= '0' && c <= '9';
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 192 && c <= 214) ||
                            (c >= 217 && c <= 246) || c >= 249;
        if (digit || letter)
            b |= text_class::word;
        if (letter)
            b |= text_class::letter;
        if ((c >= 33 && c <= 47) || (c >= 58 && c <= 64) || (c >= 91 && c <= 96) || (c >= 123 && c <= 126) ||
            (c >= 161 && c <= 191) || c == 215 || c == 216 || c == 247 || c == 248)
            b |= text_class::punct;
        if (c == '!' || c == '.' || c == ':' || c == ';' || c == '?')
            b |= text_class::sentence_end;
        if (c == ' ' || c == '\t')
            b |= text_class::blank;
        if (!(c == '\t' || c == '\n' || c == '\r' || (c >= 32 && c <= 126) || c >= 161))
            b |= text_class::dropped;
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
inline bool is_dropped_char(unsigned char c) { return text_classes.bits[c] & text_class::dropped; }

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
