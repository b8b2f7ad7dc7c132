/*
 * Collects messages in one zero-filled heap block, made by the first append or by a renewal, which
 * appends extend in place and clearing frees, while the window to repaint stays set.
 */
#include "kernel/interpreter/message_buffer.h"

#include <cstdlib>
#include <cstring>

#include "kernel/interpreter/engine_hooks.h"
#include "kernel/platform/invariants.h"

namespace ril {
namespace {

struct message_buffer_state {
    char *text;    // zero-filled block of message_buffer_size bytes, or null
    size_t length; // kept so that appending near the cap stays O(1)
    void *window;
};

message_buffer_state buffer_state = {nullptr, 0, nullptr};

bool make_buffer()
{
    buffer_state.text = static_cast<char *>(std::calloc(message_buffer_size, 1));
    buffer_state.length = 0;
    return buffer_state.text != nullptr;
}

}  // namespace

int append_message(const char *text)
{
    if (!buffer_state.text && !make_buffer())
        return -1;
    if (!text)
        text = "";
    size_t n = std::strlen(text);
    // The 3 covers CR, LF and NUL: an empty buffer takes at most 4092 characters, as 4092 + 3
    // stays below 4096.
    if (buffer_state.length + n + 3 >= static_cast<size_t>(message_buffer_size))
        return -1;
    char *end = buffer_state.text + buffer_state.length;
    std::memcpy(end, text, n);
    // The third byte is the literal's NUL; the length leaves it out, so the next message
    // overwrites it.
    std::memcpy(end + n, "\r\n", 3);
    buffer_state.length += n + 2;
    if (buffer_state.window) {
        RIL_ASSERT(engine_hooks != nullptr);
        engine_hooks->invalidate_window(buffer_state.window, 1);
    }
    return 0;
}

int copy_message_buffer(char *out, int length)
{
    if (!out || length < 0 || !buffer_state.text)
        return -1;
    size_t n = static_cast<size_t>(length);
    if (n > message_buffer_size - 1)
        n = message_buffer_size - 1;
    if (n > buffer_state.length)
        n = buffer_state.length;
    // Up to length + 1 bytes are written: a length of 10 can need 11 bytes in out.
    std::memcpy(out, buffer_state.text, n);
    out[n] = '\0';
    return 0;
}

void clear_message_buffer()
{
    std::free(buffer_state.text);
    buffer_state.text = nullptr;
    buffer_state.length = 0;
}

int renew_message_buffer()
{
    clear_message_buffer();
    return make_buffer() ? 0 : -1;
}

void set_message_window(void *window)
{
    buffer_state.window = window;
}

const char *message_buffer_text()
{
    // A pointer into the block survives appends, but clearing or renewing the buffer frees what it
    // points to.
    return buffer_state.text ? buffer_state.text : "";
}

}  // namespace ril
