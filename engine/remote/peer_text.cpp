/*
 * Rewrites control characters in a peer's text as visible escapes, and words addresses and waits
 * for messages. The check and the rewriting both rely on control_at, so they share one definition
 * of a control character.
 */
#include "remote/peer_text.h"

#include <cstdio>

#include "remote/socket_io.h"

namespace ril {
namespace {

bool is_c0_or_del(unsigned char c) { return c < 0x20 || c == 0x7F; }

// The length of the control character at text[i] (0: none there).
size_t control_at(const std::string &text, size_t i)
{
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (is_c0_or_del(c))
        return 1;
    // 0xC2 also starts ordinary characters, so the second byte decides: 0xC2 0x85 is a control,
    // 0xC2 0xA9 is not.
    if (c == 0xC2 && i + 1 < text.size()) {
        const unsigned char next = static_cast<unsigned char>(text[i + 1]);
        if (next >= 0x80 && next <= 0x9F)
            return 2;
    }
    return 0;
}

void append_escaped(std::string &out, unsigned char c)
{
    switch (c) {
    case '\n':
        out += "\\n";
        return;
    case '\r':
        out += "\\r";
        return;
    case '\t':
        out += "\\t";
        return;
    default: {
        // Exactly fits a backslash, "x", two digits and the terminator, as in \x1b.
        char hex[5];
        std::snprintf(hex, sizeof hex, "\\x%02x", c);
        out += hex;
        return;
    }
    }
}

}  // namespace

bool has_control_characters(const std::string &text)
{
    for (size_t i = 0; i < text.size(); i++)
        if (control_at(text, i))
            return true;
    return false;
}

std::string printable_peer_text(const std::string &text, size_t max_bytes)
{
    // The cut counts input bytes; escaping may then make the result up to four times as long.
    const std::string shown = text.substr(0, max_bytes);
    std::string out;
    for (size_t i = 0; i < shown.size();) {
        const size_t control = control_at(shown, i);
        if (control) {
            // Each byte gets its own escape: 0xC2 0x85 comes out as \xc2\x85.
            for (size_t k = 0; k < control; k++)
                append_escaped(out, static_cast<unsigned char>(shown[i + k]));
            i += control;
            continue;
        }
        if (shown[i] == '\\')
            out += "\\\\";
        else
            out += shown[i];
        i++;
    }
    return out;
}

std::string peer_address_text(uint32_t address, uint16_t port)
{
    char dotted[16];
    dotted_address(address, dotted);
    return std::string(dotted) + " port " + std::to_string(port);
}

std::string duration_text(int ms)
{
    // 5000 gives "5 s", but 1500 stays "1500 ms".
    return ms % 1000 == 0 ? std::to_string(ms / 1000) + " s" : std::to_string(ms) + " ms";
}

}  // namespace ril
