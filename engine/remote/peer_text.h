// A peer's text on this engine's console: names a peer chose reach the
// screen only with their control characters written out, so a name cannot
// fake a line of its own, move the cursor or retitle the window. And how
// the console names a peer and a wait.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace ril {

// Whether the text holds a control character: a byte below 32, DEL (127),
// or one of U+0080 to U+009F as UTF-8 writes them (0xC2 0x80 to 0xC2 0x9F).
bool has_control_characters(const std::string &text);

// The text's first max_bytes bytes as they may be printed: "\n", "\r" and
// "\t" for those, "\xHH" for every other byte of a control character, "\\"
// for a backslash (so that what is shown reads back as one text); all else
// as it stands.
std::string printable_peer_text(const std::string &text, size_t max_bytes);

// A peer as the console names it: "127.0.0.1 port 30003".
std::string peer_address_text(uint32_t address, uint16_t port);

// A wait as the console says it: "5 s", "200 ms".
std::string duration_text(int ms);

}  // namespace ril
