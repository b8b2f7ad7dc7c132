// How the method family reads a command line: it searches the raw joined line
// for each option instead of walking tokens.
//
// An option's value is taken from the first place where the option's text
// occurs in the line (with case, not necessarily at a word's start), and only
// when the word found there is exactly as long as the option. So an option
// that is the beginning of another ("-do" and "-dout") must be written before
// it, and a name that contains an option's text ("my-bs") hides a later real
// option. Every reader answers 0 (found) or 1 (absent) and leaves the result
// as it was when absent, so the caller's default stands.
#pragma once

#include <stdint.h>

#include <string>
#include <string_view>

#include "ril.h"

namespace ril {

// Values are decimal digits only (no sign); one outside the int32 range
// counts as absent. An option with no word after it is absent.
int get_int_option(const char *line, const char *option, int32_t *result);
int get_long_option(const char *line, const char *option, int32_t *result);
// Values are digits with at most one "." (no sign), an exponent allowed
// ("1.5e-07"); a value that is no number (".") or beyond the float range
// counts as absent, one below it reads as the nearest float.
int get_float_option(const char *line, const char *option, float *result);
// 0 whenever the option's text occurs in the line; the value word is copied
// only when there is one and the option word has the option's length.
int get_string_option(const char *line, const char *option, std::string &result);

// 0 when one of the (at most 49) words after the command word equals the
// flag or is a beginning of it ("-o" and "-on" set "-one"; a lone "-" sets
// every flag); else 1.
int has_flag(const char *line, const char *flag);

// Word n of the line (0 the command word, up to 19), split at white space,
// or an empty text. Always 1.
int get_nth_word(const char *line, int n, std::string &result);

// Lower-cases ASCII letters in place.
void lowercase_text(std::string &text);
// The text without leading and trailing blanks (the blank character only).
std::string trim_blanks(std::string_view text);
// 0 when the text is non-empty and decimal digits only; else 1.
int check_digits(std::string_view text);
// 0 when the text is decimal digits with at most one "." (the empty text
// too), optionally followed by an exponent ("e" or "E", a sign and digits)
// after at least one digit; else 1.
int check_float_text(std::string_view text);

// Formats into out as a message of the family is printed ("C" locale, cut at
// 999 characters, each line feed a blank) and answers its length; prints
// nothing.
int msg_format(std::string &out, const char *format, ...) __attribute__((format(printf, 2, 3)));

}  // namespace ril
