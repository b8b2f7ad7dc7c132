// The engine's default print function collects messages in one buffer of
// 4096 bytes, for hosts that register no print function of their own.
#pragma once

namespace ril {

constexpr int message_buffer_size = 4096;

// Appends the text and CR LF; -1 when the buffer cannot be made, or when the
// text would not fit (the text is then dropped). Repaints the message window.
int append_message(const char *text);

// Copies at most min(length, 4095) characters and a NUL; -1 for a null out, a
// negative length or no buffer.
int copy_message_buffer(char *out, int length);

// Frees the buffer; the next message starts a new one.
void clear_message_buffer();

// Frees the buffer and makes a new empty one; -1 when that fails.
int renew_message_buffer();

// The window repainted after each appended message (null = none).
void set_message_window(void *window);

// The buffer's text ("" when there is none), for tests and hosts' readers.
const char *message_buffer_text();

}  // namespace ril
