// UTF-8 decoding and checking.
#include "kernel/platform/utf8_text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace ril {
namespace {

bool is_continuation(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}

// Eight ASCII bytes at p: none with its top bit set.
bool eight_ascii(const char *p)
{
    uint64_t block;
    std::memcpy(&block, p, sizeof block);
    return (block & 0x8080808080808080ull) == 0;
}

// Eight bytes at p: none a continuation byte (10xxxxxx), which every
// character of two bytes or more holds.
bool eight_without_continuation(const char *p)
{
    uint64_t block;
    std::memcpy(&block, p, sizeof block);
    return (block & ~(block << 1) & 0x8080808080808080ull) == 0;
}

}  // namespace

int utf8_decode(const unsigned char *p, std::size_t available, char32_t *code)
{
    if (available == 0)
        return 0;
    const unsigned char lead = p[0];
    if (lead < 0x80) {
        *code = lead;
        return 1;
    }
    int length;
    char32_t c;
    char32_t least;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        c = lead & 0x1F;
        least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        c = lead & 0x0F;
        least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        c = lead & 0x07;
        least = 0x10000;
    } else {
        return 0;  // a continuation byte, C0, C1 or F5 and above
    }
    for (int k = 1; k < length; k++) {
        if (static_cast<std::size_t>(k) >= available || !is_continuation(p[k]))
            return 0;
        c = (c << 6) | (p[k] & 0x3F);
    }
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return 0;
    *code = c;
    return length;
}

std::size_t utf8_invalid_at(const char *text, std::size_t length)
{
    std::size_t i = 0;
    while (i < length) {
        if (i + 8 <= length && eight_ascii(text + i)) {
            i += 8;
            continue;
        }
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            i++;
            continue;
        }
        char32_t c;
        const int n = utf8_decode(reinterpret_cast<const unsigned char *>(text + i), length - i, &c);
        if (n == 0)
            return i;
        i += static_cast<std::size_t>(n);
    }
    return length;
}

bool utf8_holds_multibyte(const char *text, std::size_t length)
{
    // Only blocks of eight that hold a continuation byte are looked at, from
    // three bytes before them, where a character that runs into them starts;
    // i passes every first byte already looked at.
    std::size_t i = 0;
    for (std::size_t block = 0; block < length; block += 8) {
        if (block + 8 <= length && eight_without_continuation(text + block))
            continue;
        i = std::max(i, block >= 3 ? block - 3 : 0);
        const std::size_t end = std::min(block + 8, length);
        for (; i < end; i++) {
            char32_t c;
            if (static_cast<unsigned char>(text[i]) >= 0xC2 &&
                utf8_decode(reinterpret_cast<const unsigned char *>(text + i), length - i, &c) > 1)
                return true;
        }
    }
    return false;
}

bool is_utf8_beyond_ascii(const char *text)
{
    const std::size_t length = std::strlen(text);
    return utf8_invalid_at(text, length) == length && utf8_holds_multibyte(text, length);
}

void utf8_append(std::string &out, char32_t code)
{
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (code >> 18)));
        out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

}  // namespace ril
