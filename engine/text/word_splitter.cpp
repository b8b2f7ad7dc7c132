// The word splitter: one scan over the word, one over its gap, in place.
#include "text/word_splitter.h"

#include <cstring>

#include "text/text_chars.h"

namespace ril {
namespace {

// Characters that stay inside a word when a word character follows them.
bool is_joiner(unsigned char c)
{
    return c == ':' || c == '\'' || c == '.' || c == '-';
}

// A "." at p that is not yet settled: the word ends there when the run of
// word characters and "-" after it is not followed by another "." and the
// word reads as no number. Letters other than "e" that are followed by more
// than a blank or punctuation mark the word as non-numeric.
bool dot_ends_word(const unsigned char *p, bool &non_numeric)
{
    const unsigned char *q = p + 1;
    for (; is_word_char(*q) || *q == '-'; q++) {
        if (*q > '9' && *q != 'e' && *q != 'E' && !is_blank(q[1]) && !is_punct_char(q[1]))
            non_numeric = true;
    }
    return *q != '.' && non_numeric;
}

// A ":" at p with a word character after it: it ends the word before a
// capital that follows lower-case letters, before a digit, and before a run
// of letters that a digit follows or that holds 7 or more letters.
bool colon_ends_word(const unsigned char *p, bool lower_seen)
{
    const unsigned char next = p[1];
    if ((is_ascii_upper(next) && lower_seen) || is_ascii_digit(next))
        return true;
    const unsigned char *q = p + 1;
    while (is_letter(*q))
        q++;
    return is_ascii_digit(*q) || q - (p + 1) >= 7;
}

bool raises_counter(unsigned char c, bool sen)
{
    return is_punct_char(c) && (is_sentence_end(c) || !sen);
}

void copy_gap_char(std::string *punct, unsigned char c)
{
    if (!punct || is_dropped_char(c))
        return;
    if (c == '"')
        punct->append("`'");
    else
        punct->push_back(static_cast<char>(c));
}

}  // namespace

char *next_text_word(char *text, int &counter, bool sen, std::string *punct, unsigned char sep)
{
    if (punct)
        punct->clear();
    auto *p = reinterpret_cast<unsigned char *>(text);
    bool lower_seen = false;
    bool non_numeric = false;
    bool dot_done = false;
    for (;; p++) {
        const unsigned char c = *p;
        if (!is_word_char(c) && !is_joiner(c))
            break;
        if (is_joiner(c) && !is_word_char(p[1]))
            break;
        if (c == '.' && !dot_done) {
            if (dot_ends_word(p, non_numeric))
                break;
            dot_done = true;
        }
        if (c == ':' && colon_ends_word(p, lower_seen))
            break;
        if (!is_ascii_digit(c) && c != '-' && c != 'e' && c != 'E')
            non_numeric = true;
        if (is_ascii_lower(c))
            lower_seen = true;
    }

    const unsigned char c = *p;
    if (c == '\0')
        return nullptr;
    bool counted = false;
    if (raises_counter(c, sen)) {
        counter++;
        counted = true;
    }
    if (c == sep) {
        *p = '\0';
        return nullptr;
    }
    copy_gap_char(punct, c);
    *p++ = '\0';
    for (; *p && *p != sep && !is_word_char(*p); p++) {
        if (!counted && raises_counter(*p, sen)) {
            counter++;
            counted = true;
        }
        copy_gap_char(punct, *p);
    }
    if (*p == '\0' || *p == sep)
        return nullptr;
    return reinterpret_cast<char *>(p);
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
