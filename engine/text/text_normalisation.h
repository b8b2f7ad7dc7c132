// Words prepared before coding: accents stripped ("descand"),
// lower-cased ("tolower"), and Finnish words hyphenated by a table of 355
// letter patterns ("fihyph").
#pragma once

#include <string>
#include <vector>

#include "ril.h"

namespace ril {

// The word with plain letters for accented ones: Latin-1 letters as their
// base letter (Þ 222 becomes "p", þ 254 "P", ß "ss", ð "d", Ø "O"; 215
// and 247 stay), the letters of U+0100 to U+017F in UTF-8 likewise (Œ "OE",
// Ĳ "IJ"), combining accents dropped. UTF-8 stays UTF-8.
std::string strip_accents(const char *text);
// The word lower-cased: "A"-"Z", and 192-222 raised by 32 but for 215 (×),
// the capitals of U+0100 to U+017F in UTF-8
// (İ becomes "i", Ÿ ÿ). UTF-8 stays UTF-8.
std::string to_lower(const char *text);

// "descand" and "tolower": the string field f changed in place, or, with
// fout given and differing from f as text, copied into the new string field
// fout (its parent frames made). Null items stay null. 0, -104, -118, -2,
// creation and insertion codes.
int strip_accents_of_field(root_handle root, const char *f, const char *fout);
int lower_case_field(root_handle root, const char *f, const char *fout);

// The hyphenation patterns in table order: lower-case Latin-1 letters, "1"
// a break between the letters on either side, "2" no break there, "." the
// start of the word.
const std::vector<std::string> &hyphenation_patterns();
constexpr std::size_t hyphenation_pattern_count = 355;

// Whether a longer matching pattern puts a "2" where the best so far has a
// "1": a cursor into the candidate advances at each letter of best, and at
// a "1" of best that meets a "2" of the candidate.
bool two_over_one(const std::string &best, const std::string &candidate);

// The word with "-" at its break points. Upper-case letters match no
// pattern and are copied as they are.
std::string hyphenate_word(const char *word);

// "fihyph": one hyphenated string per item of the string field f (a null
// item as the empty word) into the new string field fout, its parent frames
// made. 0, -104, -118, -2, creation and insertion codes.
int hyphenate_field(root_handle root, const char *f, const char *fout);

}  // namespace ril
