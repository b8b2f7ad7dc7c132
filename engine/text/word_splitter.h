// Cutting running text into words and the gaps between them, shared by the
// document readers ("loadtext", "instext") and the coders that read their
// word tables.
#pragma once

#include <cstddef>
#include <string>

#include "text/text_chars.h"

namespace ril {

// Cuts the word that starts at text: writes a NUL where it ends, copies the
// gap after it into *punct (when given; cleared first) and raises counter by
// at most one for the gap (at a sentence end, or with sen off at any
// punctuation). Answers the start of the next word, or null when the text
// ends (in the word or in its gap) or the gap reaches the separator. Every
// byte of the text is in a word or in a gap, so words and gaps together
// are the text. The text is read in the encoding given; in UTF-8 text the
// separator is an ASCII code.
//
// A word runs over word characters and the joiners ":", "'", ".", "-" and
// the typographic apostrophe that a word character follows; a "." ends it
// unless it stands between numbers or in an abbreviation ('3.14',
// '1.5e-3', 'U.S.A', 'os.path.join'), a ":" when a capital after a
// lower-case letter, a digit, or 7 or more letters follow it ('EU:ssa'
// stays whole, '8:30' is two words).
char *next_text_word(char *text, int &counter, bool sen, std::string *punct, unsigned char sep,
                     text_encoding encoding);

// Occurrences of c in text.
std::size_t count_char(const char *text, char c);

// The position just past the n-th separator of record (n = 0: the record
// itself); the end of the record when it holds fewer.
const char *skip_fields(const char *record, int n, unsigned char sep);

// dst := src up to the next separator or the end.
void copy_field(std::string &dst, const char *src, unsigned char sep);

}  // namespace ril
