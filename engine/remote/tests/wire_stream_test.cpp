// The stream elements over a socketpair: exact bytes of what a writer sends,
// round trips into the name space, and a reader held to what a peer can send.
#include <gtest/gtest.h>

#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>
#include <future>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include <malloc.h>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's own count of live heap bytes (its runtime provides it).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

#include "kernel/namespace/frames.h"
#include "kernel/namespace/scratch.h"
#include "kernel/namespace/typed_vectors.h"
#include "kernel/platform/memory_limit.h"
#include "remote/socket_io.h"
#include "remote/wire_stream.h"
#include "testing/kernel_host.h"

namespace ril {
namespace {

using bytes = std::vector<unsigned char>;

bytes hex(const std::string &text)
{
    bytes out;
    unsigned value = 0;
    int digits = 0;
    for (char c : text) {
        if (c == ' ' || c == '|')
            continue;
        value = value * 16 + static_cast<unsigned>(std::isdigit(static_cast<unsigned char>(c))
                                                       ? c - '0'
                                                       : std::tolower(c) - 'a' + 10);
        if (++digits == 2) {
            out.push_back(static_cast<unsigned char>(value));
            value = 0;
            digits = 0;
        }
    }
    return out;
}

size_t allocated_bytes()
{
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

class WireStream : public KernelHost {
protected:
    void SetUp() override
    {
        KernelHost::SetUp();
        // What a field may hold is the same on every machine.
        set_request_limit(2.0 * (1u << 30));
        open_pair();
    }
    void TearDown() override
    {
        set_request_limit(0);
        KernelHost::TearDown();
    }

    // A fresh connected pair with fresh streams.
    void open_pair()
    {
        writer = wire_stream{};
        reader = wire_stream{};
        int fds[2];
        ASSERT_EQ(0, socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds));
        writer_end.reset(fds[0]);
        reader_end.reset(fds[1]);
        writer.fd = fds[0];
        reader.fd = fds[1];
        writer.stall_ms = reader.stall_ms = 2000;
    }

    // Everything that is waiting on the reader's end (small payloads only).
    bytes drain()
    {
        bytes got;
        unsigned char buffer[4096];
        for (;;) {
            ssize_t n = recv(reader_end.get(), buffer, sizeof buffer, MSG_DONTWAIT);
            if (n <= 0)
                return got;
            got.insert(got.end(), buffer, buffer + n);
        }
    }
    // Raw bytes on the wire, then the writer's end closed (the reader sees the end).
    void send_raw(const bytes &raw)
    {
        ASSERT_EQ(static_cast<ssize_t>(raw.size()),
                  send(writer_end.get(), raw.data(), raw.size(), MSG_NOSIGNAL));
        shutdown(writer_end.get(), SHUT_WR);
    }

    socket_fd writer_end, reader_end;
    wire_stream writer, reader;
};

const char *string_at(const wire_field &f, int i) { return static_cast<char **>(f.data)[i]; }

TEST_F(WireStream, WriterBytes)
{
    const char *ab_and_null[] = {"ab", nullptr};
    const float floats[] = {1.0f, -2.5f, 0.1f};
    const int32_t ints[] = {1, -1};
    const int32_t dims[] = {2, 3};
    const float row0[] = {1.0f, 2.0f, 3.0f};
    const float row1[] = {4.0f, 5.0f, 6.0f};
    struct wire_case {
        const char *what;
        std::function<int(wire_stream &)> write;
        const char *expected;
    };
    const wire_case cases[] = {
        {"string field (\"ab\", null)",
         [&](wire_stream &s) { return put_field(s, TYPE_STRING, 2, ab_and_null); },
         "0003 | 00000002 | 00000003 616200 | 00000000"},
        {"3 floats: head, length 12, big-endian bits",
         [&](wire_stream &s) { return put_field(s, TYPE_FLOAT, 3, floats); },
         "0002 00000003 | 0000000C | 3F800000 C0200000 3DCCCCCD"},
        {"2 ints", [&](wire_stream &s) { return put_field(s, TYPE_INT, 2, ints); },
         "0001 00000002 | 00000008 | 00000001 FFFFFFFF"},
        {"empty field: the head only",
         [&](wire_stream &s) { return put_field(s, TYPE_FLOAT, 0, nullptr); }, "0002 00000000"},
        {"2 x 3 matrix: dimensions, then one float field per row",
         [&](wire_stream &s) {
             int rc = put_field(s, TYPE_INT, 2, dims);
             if (!rc)
                 rc = put_field(s, TYPE_FLOAT, 3, row0);
             return rc ? rc : put_field(s, TYPE_FLOAT, 3, row1);
         },
         "0001 00000002 00000008 00000002 00000003"
         "0002 00000003 0000000C 3F800000 40000000 40400000"
         "0002 00000003 0000000C 40800000 40A00000 40C00000"},
        {"text and null text, u16, u32, block",
         [&](wire_stream &s) {
             int rc = put_text(s, "name");
             if (!rc)
                 rc = put_text(s, nullptr);
             if (!rc)
                 rc = put_u16(s, 201);
             if (!rc)
                 rc = put_u32(s, 0x01020304);
             return rc ? rc : put_block(s, "xy", 2);
         },
         "00000005 6E616D6500 | 00000000 | 00C9 | 01020304 | 00000002 7879"},
    };
    for (const wire_case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(0, c.write(writer));
        ASSERT_EQ(0, flush_stream(writer));
        EXPECT_EQ(hex(c.expected), drain());
    }
}

TEST_F(WireStream, WriterRefusesOtherElementTypes)
{
    name_entry *members[1] = {nullptr};
    EXPECT_EQ(ERR_NOT_BASIC_TYPE, put_field(writer, TYPE_FRAME, 1, members));
    EXPECT_EQ(ERR_NOT_BASIC_TYPE, put_field(writer, 0, 0, nullptr));
    ASSERT_EQ(0, flush_stream(writer));
    EXPECT_TRUE(drain().empty());
}

// Fields travel into the name space as the readers hand them over: scratch
// blocks and malloc strings that insert_field takes.
TEST_F(WireStream, FieldsRoundTripIntoTheNameSpace)
{
    const int n = 700000;  // numbers cross receive pieces and read-ahead boundaries
    std::vector<float> floats(n);
    for (int i = 0; i < n; i++)
        floats[i] = static_cast<float>(i) * 0.37f - 1000.0f;
    floats[1] = std::numeric_limits<float>::quiet_NaN();
    floats[2] = -0.0f;
    floats[3] = std::numeric_limits<float>::infinity();
    std::vector<int32_t> ints = {0, 1, -1, INT32_MAX, INT32_MIN};
    std::vector<std::string> texts;
    std::vector<const char *> strings;
    for (int i = 0; i < 3000; i++)
        texts.push_back(std::string(static_cast<size_t>(i % 97), static_cast<char>('a' + i % 26)));
    texts.push_back(std::string(70000, 'z'));  // longer than the read-ahead buffer
    for (size_t i = 0; i < texts.size(); i++)
        strings.push_back(i % 10 == 5 ? nullptr : texts[i].c_str());

    auto sent = std::async(std::launch::async, [&] {
        int rc = put_field(writer, TYPE_FLOAT, n, floats.data());
        if (!rc)
            rc = put_field(writer, TYPE_INT, static_cast<int>(ints.size()), ints.data());
        if (!rc)
            rc = put_field(writer, TYPE_STRING, static_cast<int>(strings.size()), strings.data());
        if (!rc)
            rc = put_field(writer, TYPE_INT, 0, nullptr);
        return rc ? rc : flush_stream(writer);
    });
    wire_field f[4];
    for (wire_field &field : f)
        ASSERT_EQ(0, get_field(reader, &field));
    ASSERT_EQ(0, sent.get());

    ASSERT_EQ(TYPE_FLOAT, f[0].type);
    ASSERT_EQ(n, f[0].count);
    EXPECT_EQ(0, std::memcmp(floats.data(), f[0].data, sizeof(float) * n));  // bit for bit
    ASSERT_EQ(TYPE_INT, f[1].type);
    ASSERT_EQ(5, f[1].count);
    EXPECT_EQ(0, std::memcmp(ints.data(), f[1].data, sizeof(int32_t) * 5));
    ASSERT_EQ(TYPE_STRING, f[2].type);
    ASSERT_EQ(static_cast<int>(strings.size()), f[2].count);
    for (int i = 0; i < f[2].count; i++) {
        if (!strings[static_cast<size_t>(i)])
            EXPECT_EQ(nullptr, string_at(f[2], i)) << i;
        else
            EXPECT_STREQ(strings[static_cast<size_t>(i)], string_at(f[2], i)) << i;
    }
    EXPECT_EQ(TYPE_INT, f[3].type);
    EXPECT_EQ(0, f[3].count);
    EXPECT_EQ(nullptr, f[3].data);

    ASSERT_EQ(0, insert_field(sys(), nullptr, "values", f[0].type, USAGE_FIELD, f[0].count, f[0].data));
    ASSERT_EQ(0, insert_field(sys(), nullptr, "words", f[2].type, USAGE_FIELD, f[2].count, f[2].data));
    free_typed_vector(f[1].type, f[1].count, f[1].data);
    EXPECT_EQ(0u, scratch_count(&command_scratch));
    int count = 0;
    void *data = nullptr;
    ASSERT_EQ(0, get_entry_data(sys(), "words", nullptr, nullptr, &count, &data));
    EXPECT_STREQ("cc", static_cast<char **>(data)[2]);
}

TEST_F(WireStream, ReaderAcceptsTheLimits)
{
    std::string name(max_name_bytes - 1, 'n');
    bytes raw = hex("00001000");  // 4096: the longest name
    raw.insert(raw.end(), name.begin(), name.end());
    raw.push_back(0);
    send_raw(raw);
    char *got = nullptr;
    ASSERT_EQ(0, get_name(reader, &got));
    EXPECT_EQ(name, got);
    free(got);
}

// What a peer may not send: each case is the whole stream; the reader fails
// with the code and leaves nothing allocated.
TEST_F(WireStream, ReaderRefusesBadElements)
{
    struct bad_case {
        const char *what;
        const char *raw;
        int expected;
        bool name = false;  // read as an item name, else as a field
    };
    const bad_case cases[] = {
        {"element type 4", "0004 00000001", ERR_NOT_BASIC_TYPE},
        {"element type 0", "0000 00000000", ERR_NOT_BASIC_TYPE},
        {"count above 2^28", "0001 10000001", ERR_SOCKET_RECEIVE},
        {"count whose byte length overflows 32 bits", "0002 40000000 00000000", ERR_SOCKET_RECEIVE},
        {"block length not 4 x count", "0001 00000003 00000008 0000000100000002", ERR_SOCKET_RECEIVE},
        {"block length above 4 x count", "0002 00000001 00000008 0000000000000000", ERR_SOCKET_RECEIVE},
        {"text longer than 16 MiB", "0003 00000001 01000001", ERR_SOCKET_RECEIVE},
        {"text without its NUL", "0003 00000001 00000003 616263", ERR_SOCKET_RECEIVE},
        {"text with a second NUL", "0003 00000001 00000003 610000", ERR_SOCKET_RECEIVE},
        {"name longer than 4096", "00001001", ERR_SOCKET_RECEIVE, true},
        {"head cut short", "0002 0000", ERR_SOCKET_RECEIVE},
        {"values cut short", "0002 00000003 0000000C 3F800000 3F", ERR_SOCKET_RECEIVE},
        {"strings cut short", "0003 00000003 00000002 6100 00000000", ERR_SOCKET_RECEIVE},
        {"nothing at all", "", ERR_SOCKET_RECEIVE},
    };
    for (const bad_case &c : cases) {
        SCOPED_TRACE(c.what);
        open_pair();
        send_raw(hex(c.raw));
        if (c.name) {
            char *name = reinterpret_cast<char *>(1);
            EXPECT_EQ(c.expected, get_name(reader, &name));
            EXPECT_EQ(nullptr, name);
        } else {
            wire_field field;
            EXPECT_EQ(c.expected, get_field(reader, &field));
            EXPECT_EQ(nullptr, field.data);
            EXPECT_EQ(0, field.count);
        }
        EXPECT_EQ(0u, scratch_count(&command_scratch));
    }
}

// A peer that claims 2^28 values and then sends only a few MiB costs about
// what it sent, not the 1 GiB it claimed.
TEST_F(WireStream, ClaimedCountCostsOnlyWhatArrives)
{
    const size_t sent_bytes = 3u << 20;
    std::vector<unsigned char> payload(sent_bytes, 0x5A);
    auto read = std::async(std::launch::async, [&] {
        wire_field field;
        return get_field(reader, &field);
    });
    // Wait until the reader took every byte off the socket.
    auto wait_until_read = [&] {
        int pending = 1;
        for (int i = 0; i < 500 && pending > 0; i++) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            ASSERT_EQ(0, ioctl(reader_end.get(), FIONREAD, &pending));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    };
    bytes head = hex("0001 10000000 40000000");
    ASSERT_EQ(10, send(writer_end.get(), head.data(), head.size(), MSG_NOSIGNAL));
    wait_until_read();
    size_t before = allocated_bytes();  // the reader waits for its values
    wire_stream w;
    w.fd = writer_end.get();
    ASSERT_EQ(0, put_bytes(w, payload.data(), payload.size()));
    ASSERT_EQ(0, flush_stream(w));
    wait_until_read();
    // Far below the 1 GiB claimed: what arrived, and at most one piece more.
    // The least of samples over up to two seconds: a realloc in flight briefly
    // holds two blocks, and on a loaded machine the reader may sit in one.
    const size_t bound = before + sent_bytes + 2 * receive_piece_bytes;
    size_t during = allocated_bytes();
    for (int i = 0; i < 200 && during >= bound; i++) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        during = std::min(during, allocated_bytes());
    }
    EXPECT_LT(during, bound);
    shutdown(writer_end.get(), SHUT_WR);
    EXPECT_EQ(ERR_SOCKET_RECEIVE, read.get());
    EXPECT_EQ(0u, scratch_count(&command_scratch));
}

TEST_F(WireStream, StalledPeersFailInsteadOfHanging)
{
    // A sender that stops after the head: the read fails after the stall time.
    reader.stall_ms = 200;
    bytes head = hex("0002 0000000A 00000028 3F800000");
    ASSERT_EQ(14, send(writer_end.get(), head.data(), head.size(), MSG_NOSIGNAL));
    auto start = std::chrono::steady_clock::now();
    wire_field field;
    EXPECT_EQ(ERR_SOCKET_RECEIVE, get_field(reader, &field));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));

    // A taker that stops reading: the write fails once the buffers are full.
    writer.stall_ms = 200;
    std::vector<float> big(4u << 20, 1.0f);
    start = std::chrono::steady_clock::now();
    int rc = put_field(writer, TYPE_FLOAT, static_cast<int>(big.size()), big.data());
    if (!rc)
        rc = flush_stream(writer);
    EXPECT_EQ(ERR_SOCKET_SEND, rc);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));

    // A taker that closed: the write fails (and raises no SIGPIPE).
    reader_end.reset();
    writer.out.clear();
    const int32_t one = 1;
    rc = put_field(writer, TYPE_INT, 1, &one);
    EXPECT_EQ(ERR_SOCKET_SEND, rc ? rc : flush_stream(writer));
}

// A peer that sends a byte now and then never stalls a read, but the
// stream's pace ends it: the text below would take the trickle 2 s.
TEST_F(WireStream, TricklingPeersFailAtTheStreamsPace)
{
    reader.stall_ms = 300;
    bytes text = hex("00000028");
    text.resize(4 + 40, 'x');
    text.back() = 0;
    auto trickle = std::async(std::launch::async, [&] {
        for (unsigned char b : text) {
            if (send(writer_end.get(), &b, 1, MSG_NOSIGNAL) != 1)
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(45));
        }
    });
    auto start = std::chrono::steady_clock::now();
    char *got = nullptr;
    EXPECT_EQ(ERR_SOCKET_RECEIVE, get_text(reader, 1000, &got));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1500));
    free(got);
    reader_end.reset();
    trickle.get();

    // A stream that keeps the pace is not cut: the same text at once, after
    // a pause shorter than the stall time.
    open_pair();
    reader.stall_ms = 300;
    auto sent = std::async(std::launch::async, [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        return send(writer_end.get(), text.data(), text.size(), MSG_NOSIGNAL);
    });
    ASSERT_EQ(0, get_text(reader, 1000, &got));
    EXPECT_EQ(std::string(40 - 1, 'x'), got);
    free(got);
    EXPECT_EQ(static_cast<ssize_t>(text.size()), sent.get());
}

}  // namespace
}  // namespace ril
