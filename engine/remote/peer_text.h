// A peer's text on this engine's console: names a peer chose reach the
// screen only with their control characters written out, so a name cannot
// fake a line of its own, move the cursor or retitle the window.
#pragma once

#include <cstddef>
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

}  // namespace ril
