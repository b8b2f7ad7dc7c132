// UTF-8 read character by character: its code points, and whether bytes
// are well-formed UTF-8 at all. Files from outside come in UTF-8 or in a
// single-byte code page; only well-formed UTF-8 is taken as UTF-8.
#pragma once

#include <cstddef>
#include <string>

namespace ril {

// The character at p, of at most `available` bytes: its code point in
// *code and its length (1 to 4), or 0 when the bytes there are no
// well-formed UTF-8 (a continuation byte without its lead, a lead without
// its continuation bytes, an overlong form, a surrogate, a code beyond
// U+10FFFF). The bytes are read one by one and the first that does not fit
// stops the read, so a NUL-terminated text may pass 4 at any position.
int utf8_decode(const unsigned char *p, std::size_t available, char32_t *code);

// The offset of the first byte that is no well-formed UTF-8, or length when
// every character is.
std::size_t utf8_invalid_at(const char *text, std::size_t length);

// Whether the text holds a well-formed character of two bytes or more.
bool utf8_holds_multibyte(const char *text, std::size_t length);

// Whether a NUL-terminated text is well-formed UTF-8 with a character
// beyond ASCII: text that can only be read as UTF-8.
bool is_utf8_beyond_ascii(const char *text);

// Appends the code point (at most U+10FFFF) as UTF-8.
void utf8_append(std::string &out, char32_t code);

}  // namespace ril
