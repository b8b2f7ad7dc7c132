// The stream elements a peer sends (u16, u32, text, name, field) read from a
// socket that holds the input and then ends. The first two bytes choose up to
// five readers in turn; the rest is the stream. Whatever a reader accepts must
// keep its promises: a text's only NUL is its last byte within the limit, a
// field's count fits its limit and its data is there.
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "kernel/namespace/scratch.h"
#include "kernel/namespace/typed_vectors.h"
#include "remote/wire_stream.h"
#include "ril.h"

namespace {

void check(bool ok)
{
    if (!ok)
        std::abort();
}

void check_text(const char *text, uint32_t max_bytes)
{
    if (text)
        check(std::strlen(text) + 1 <= max_bytes);
}

// Runs one reader; false when it refused the stream.
bool read_element(ril::wire_stream &s, unsigned reader)
{
    switch (reader % 5) {
    case 0: {
        uint16_t v = 0;
        return ril::get_u16(s, &v) == 0;
    }
    case 1: {
        uint32_t v = 0;
        return ril::get_u32(s, &v) == 0;
    }
    case 2: {
        char *text = nullptr;
        int rc = ril::get_text(s, 64, &text);
        if (rc == 0)
            check_text(text, 64);
        std::free(text);
        return rc == 0;
    }
    case 3: {
        char *name = nullptr;
        int rc = ril::get_name(s, &name);
        if (rc == 0)
            check_text(name, ril::max_name_bytes);
        std::free(name);
        return rc == 0;
    }
    default: {
        ril::wire_field field;
        int rc = ril::get_field(s, &field);
        if (rc != 0) {
            check(field.data == nullptr && field.count == 0);
            return false;
        }
        check(field.count >= 0 && static_cast<uint32_t>(field.count) <= ril::max_field_count);
        check((field.count == 0) == (field.data == nullptr));
        if (field.type == TYPE_STRING)
            for (int i = 0; i < field.count; i++)
                check_text(static_cast<char **>(field.data)[i], ril::max_text_bytes);
        ril::free_typed_vector(field.type, field.count, field.data);
        return true;
    }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The whole input must fit the socket's buffer before the reader starts.
    if (size < 2 || size > 65536)
        return 0;
    int fds[2];
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0)
        std::abort();
    int buffer = 1 << 20;
    setsockopt(fds[1], SOL_SOCKET, SO_SNDBUF, &buffer, sizeof buffer);
    setsockopt(fds[0], SOL_SOCKET, SO_RCVBUF, &buffer, sizeof buffer);
    size_t sent = 0;
    while (sent < size - 2) {
        ssize_t n = send(fds[1], data + 2 + sent, size - 2 - sent, 0);
        check(n > 0);
        sent += static_cast<size_t>(n);
    }
    shutdown(fds[1], SHUT_WR);

    ril::wire_stream s;
    s.fd = fds[0];
    s.stall_ms = 1000;
    unsigned readers = static_cast<unsigned>(data[0]) << 8 | data[1];
    for (int i = 0; i < 5; i++, readers /= 5)
        if (!read_element(s, readers))
            break;
    ril::scratch_free_all(&ril::command_scratch, nullptr);
    close(fds[0]);
    close(fds[1]);
    return 0;
}
