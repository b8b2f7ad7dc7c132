// How the classical scaling and the Sammon mapping read their options: the
// line as a list of words, each option compared whole with a lower-cased word
// and its value taken from the word after it.
//
// Unlike the family's raw-line search, the options may stand in any order and
// in any case ("CLASSICAL -D x -DOUT q"); names keep their case, a later
// occurrence of an option overrides an earlier one, and words that are no
// option are ignored. Only the first 2047 characters of the line and the
// command word with the 49 words after it are looked at.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

namespace ril {

constexpr int word_list_max_chars = 2047;
constexpr int word_list_words = 50;  // the command word and 49 more

struct word_list {
    std::vector<std::string> lower;  // lower-cased words; word 0 is the command word
    std::vector<std::string> kept;   // the same words as written
};

// Cuts the line at white space into word_list_words words of each copy (a word
// the line does not have is empty).
word_list read_word_list(const char *line);

// Each looks at words 1 to 49 in order; every word equal to the option (the
// lower-cased word compared whole) gives the word after it as the value:
// Names: the word as written (empty when the option is the last word).
void word_option_name(const word_list &words, const char *option, std::string &value);
// Names taken from the lower-cased copy.
void word_option_lower_name(const word_list &words, const char *option, std::string &value);
// Numbers as "%d" and "%f" read them in the "C" locale: an optional sign and
// the digits as far as they go (for a real also a point and an exponent). A
// word that does not begin with a number, a missing word or a value beyond
// the type's range leaves the value as it was.
void word_option_int(const word_list &words, const char *option, int32_t &value);
void word_option_float(const word_list &words, const char *option, float &value);

// The leading number of a word as the readers above take it; false when the
// word does not begin with one.
bool leading_int(const std::string &word, int32_t &value);
bool leading_float(const std::string &word, float &value);

}  // namespace ril
