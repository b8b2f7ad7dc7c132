// The word splitter: one scan over the word, one over its gap, in place.
// Both encodings run the same rules; the scan is made once for each, so
// single bytes pay nothing for UTF-8.
#include "text/word_splitter.h"

#include <cstring>

#include "text/text_chars.h"

namespace ril {
namespace {

// A character of the text: its first byte, its class and its length.
struct text_char {
    unsigned char first;
    uint8_t bits;
    int length;
};

template <text_encoding E>
text_char char_at(const unsigned char *p)
{
    text_char c;
    c.first = *p;
    c.bits = text_class_at(p, E, &c.length);
    return c;
}

bool is_word(const text_char &c) { return c.bits & text_class::word; }
bool is_punct(const text_char &c) { return c.bits & text_class::punct; }

// A character above "9" that is no "e" or "E" reads as no number; so does
// every character beyond ASCII.
bool is_non_numeric(unsigned char first)
{
    return first > '9' && first != 'e' && first != 'E';
}

// A "." at p that is not yet settled: the word ends there when the run of
// word characters and "-" after it is not followed by another "." and the
// word reads as no number. Letters other than "e" that are followed by more
// than a blank or punctuation mark the word as non-numeric.
template <text_encoding E>
bool dot_ends_word(const unsigned char *p, bool &non_numeric)
{
    const unsigned char *q = p + 1;
    for (text_char c = char_at<E>(q); is_word(c) || c.first == '-'; c = char_at<E>(q)) {
        const text_char next = char_at<E>(q + c.length);
        if (is_non_numeric(c.first) && !(next.bits & text_class::blank) && !is_punct(next))
            non_numeric = true;
        q += c.length;
    }
    return *q != '.' && non_numeric;
}

// A ":" at p with a word character after it: it ends the word before a
// capital that follows lower-case letters, before a digit, and before a run
// of letters that a digit follows or that holds 7 or more letters.
template <text_encoding E>
bool colon_ends_word(const unsigned char *p, bool lower_seen)
{
    const unsigned char next = p[1];
    if ((is_ascii_upper(next) && lower_seen) || is_ascii_digit(next))
        return true;
    const unsigned char *q = p + 1;
    int letters = 0;
    for (text_char c = char_at<E>(q); c.bits & text_class::letter; c = char_at<E>(q)) {
        letters++;
        q += c.length;
    }
    return is_ascii_digit(*q) || letters >= 7;
}

bool raises_counter(const text_char &c, bool sen)
{
    return is_punct(c) && ((c.bits & text_class::sentence_end) || !sen);
}

template <text_encoding E>
char *cut_word(char *text, int &counter, bool sen, std::string *punct, unsigned char sep)
{
    if (punct)
        punct->clear();
    auto *p = reinterpret_cast<unsigned char *>(text);
    bool lower_seen = false;
    bool non_numeric = false;
    bool dot_done = false;
    text_char c = char_at<E>(p);
    for (;; p += c.length, c = char_at<E>(p)) {
        if (!is_word(c) && !(c.bits & text_class::joiner))
            break;
        if ((c.bits & text_class::joiner) && !is_word(char_at<E>(p + c.length)))
            break;
        if (c.first == '.' && !dot_done) {
            if (dot_ends_word<E>(p, non_numeric))
                break;
            dot_done = true;
        }
        if (c.first == ':' && colon_ends_word<E>(p, lower_seen))
            break;
        if (!is_ascii_digit(c.first) && c.first != '-' && c.first != 'e' && c.first != 'E')
            non_numeric = true;
        if (is_ascii_lower(c.first))
            lower_seen = true;
    }

    if (c.first == '\0')
        return nullptr;
    bool counted = false;
    if (raises_counter(c, sen)) {
        counter++;
        counted = true;
    }
    if (c.first == sep) {
        *p = '\0';
        return nullptr;
    }
    // The gap runs from p over every character that is no word character.
    unsigned char *gap = p;
    for (p += c.length; *p && *p != sep; p += c.length) {
        c = char_at<E>(p);
        if (is_word(c))
            break;
        if (!counted && raises_counter(c, sen)) {
            counter++;
            counted = true;
        }
    }
    if (punct)
        punct->assign(reinterpret_cast<const char *>(gap), static_cast<std::size_t>(p - gap));
    *gap = '\0';
    if (*p == '\0' || *p == sep)
        return nullptr;
    return reinterpret_cast<char *>(p);
}

}  // namespace

char *next_text_word(char *text, int &counter, bool sen, std::string *punct, unsigned char sep,
                     text_encoding encoding)
{
    if (encoding == text_encoding::utf8)
        return cut_word<text_encoding::utf8>(text, counter, sen, punct, sep);
    return cut_word<text_encoding::single_byte>(text, counter, sen, punct, sep);
}

std::size_t count_char(const char *text, char c)
{
    std::size_t n = 0;
    for (; *text; text++)
        if (*text == c)
            n++;
    return n;
}

const char *skip_fields(const char *record, int n, unsigned char sep)
{
    const char s = static_cast<char>(sep);
    for (int k = 0; k < n; k++) {
        const char *at = std::strchr(record, s);
        if (!at)
            return record + std::strlen(record);
        record = at + 1;
    }
    return record;
}

void copy_field(std::string &dst, const char *src, unsigned char sep)
{
    const char *end = std::strchr(src, static_cast<char>(sep));
    dst.assign(src, end ? static_cast<std::size_t>(end - src) : std::strlen(src));
}

}  // namespace ril
