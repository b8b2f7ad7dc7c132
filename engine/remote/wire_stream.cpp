/*
 * Moves the parts of an item over a socket in both directions. Writers gather big-endian bytes in
 * s.out and send them in large pieces; readers serve small reads from s.in and hold announced
 * lengths and counts to limits. Both reach the socket through send_all or receive_some, which add
 * to s.moved and share one waiting budget. A failure there leaves its cause in s.fault, and
 * broke_off_text later puts it into words together with the place the reader had reached. A writer
 * has to end with flush_stream, or its last queued bytes stay behind.
 */
#include "remote/wire_stream.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sys/socket.h>

#include "kernel/namespace/scratch.h"
#include "kernel/namespace/typed_vectors.h"
#include "kernel/platform/error_detail.h"
#include "kernel/platform/memory_limit.h"
#include "remote/peer_text.h"
#include "remote/socket_io.h"
#include "ril.h"

namespace ril {
namespace {

// Queued bytes are sent once this many have gathered.
constexpr size_t send_piece_bytes = 256 * 1024;
// Small reads are served from a buffer of this size; larger ones go straight
// into the caller's memory.
constexpr size_t read_ahead_bytes = 64 * 1024;

// ---- Waiting ---------------------------------------------------------------

void note_broken(wire_stream &s, int error)
{
    // The error is kept in the stream because errno may have changed by the time fault_text words
    // it.
    s.fault = FAULT_BROKEN;
    s.fault_errno = error;
}

// "a field of 3 values", "a text of 4294967295 bytes"
std::string counted(const char *what, uint64_t count, const char *unit)
{
    return std::string(what) + " of " + std::to_string(count) + " " + unit;
}

// How long the stream may wait for its next bytes: the stall time, or past
// the stall time less when the stream's pace deadline comes first (0: the
// deadline passed).
int wait_budget_ms(wire_stream &s)
{
    const int64_t now = steady_now_ms();
    // The clock starts at the first wait, not at the first byte, so a stream that has not yet had
    // to wait has no deadline.
    if (s.started_ms == 0)
        s.started_ms = now;
    if (now - s.started_ms < s.stall_ms)
        return s.stall_ms;
    // The time the bytes moved so far would take at the pace. With a stall time of 60000 and a
    // pace of 65536, 6553600 bytes earn 100000 ms, so the deadline lies 160 s after the start: at
    // 130 s the stream may wait 30 s more, at 170 s nothing. Bytes that arrive push the deadline
    // back.
    const uint64_t paced = s.pace > 0 ? s.moved * 1000 / static_cast<uint64_t>(s.pace) : 0;
    const int64_t deadline = s.started_ms + s.stall_ms + static_cast<int64_t>(std::min<uint64_t>(paced, INT32_MAX));
    return static_cast<int>(std::clamp<int64_t>(deadline - now, 0, s.stall_ms));
}

// Waits for the socket as `wait` does, within the stream's budget: false,
// with the stream's fault, when nothing came in time.
bool wait_in_budget(wire_stream &s, int (*wait)(int, int))
{
    // A budget of 0 fails without a wait. When the time runs out, a full budget means the peer was
    // silent for the whole stall time; a shorter one was cut by the pace deadline, hence
    // FAULT_SLOW.
    const int budget = wait_budget_ms(s);
    const int ready = budget > 0 ? wait(s.fd, budget) : 0;
    if (ready == 1)
        return true;
    if (ready < 0)
        note_broken(s, errno);
    else
        s.fault = budget == s.stall_ms ? FAULT_STALLED : FAULT_SLOW;
    return false;
}

// ---- Sending ---------------------------------------------------------------

int send_all(wire_stream &s, const unsigned char *bytes, size_t length)
{
    while (length > 0) {
        // MSG_NOSIGNAL turns a connection the peer closed into an EPIPE error instead of a SIGPIPE
        // that would end the process. MSG_DONTWAIT makes a full socket buffer return at once, so
        // that wait_in_budget decides how long to wait, not the kernel.
        ssize_t n = send(s.fd, bytes, length, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            bytes += n;
            length -= static_cast<size_t>(n);
            s.moved += static_cast<uint64_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!wait_in_budget(s, wait_writable))
                return ERR_SOCKET_SEND;
        } else {
            note_broken(s, errno);
            return ERR_SOCKET_SEND;
        }
    }
    return 0;
}

int send_queued_when_full(wire_stream &s)
{
    // Checked after the bytes were added, so the queue can pass the mark. Callers add at most one
    // piece at a time, which keeps it below two pieces (512 KiB).
    if (s.out.size() < send_piece_bytes)
        return 0;
    return flush_stream(s);
}

int queue_bytes(wire_stream &s, const void *bytes, size_t length)
{
    const unsigned char *from = static_cast<const unsigned char *>(bytes);
    s.out.insert(s.out.end(), from, from + length);
    return send_queued_when_full(s);
}

// Appends count 32-bit words big-endian, in pieces so the queue stays small.
int queue_words(wire_stream &s, const void *words, size_t count)
{
    const unsigned char *from = static_cast<const unsigned char *>(words);
    while (count > 0) {
        // At most 65536 words a round, which is one full send piece, so a round of that size ends
        // in a flush.
        size_t n = std::min(count, send_piece_bytes / 4);
        size_t at = s.out.size();
        s.out.resize(at + 4 * n);
        unsigned char *to = s.out.data() + at;
        for (size_t i = 0; i < n; i++) {
            // Each word goes through w, so neither side needs 4-byte alignment and the caller's
            // data stays in host order.
            uint32_t w;
            std::memcpy(&w, from + 4 * i, 4);
            w = htonl(w);
            std::memcpy(to + 4 * i, &w, 4);
        }
        from += 4 * n;
        count -= n;
        int rc = send_queued_when_full(s);
        if (rc)
            return rc;
    }
    return 0;
}

// ---- Receiving -------------------------------------------------------------

// Some bytes, at least one and at most length, straight into `into`: their
// number, or -1 when the peer closed, the socket failed, or nothing came
// within the stall time or the stream's pace.
long receive_some(wire_stream &s, unsigned char *into, size_t length)
{
    for (;;) {
        // length must be at least 1: recv may answer 0 for an empty request too, and that would be
        // taken for a closed connection. get_bytes asks only while bytes are missing.
        ssize_t n = recv(s.fd, into, length, MSG_DONTWAIT);
        if (n > 0) {
            s.moved += static_cast<uint64_t>(n);
            return static_cast<long>(n);
        }
        if (n == 0) {
            s.fault = FAULT_CLOSED;
            return -1;
        }
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) {
            note_broken(s, errno);
            return -1;
        }
        if (!wait_in_budget(s, wait_readable))
            return -1;
    }
}

size_t take_read_ahead(wire_stream &s, unsigned char *into, size_t length)
{
    // Gives 0 when the buffer is used up. A result below length therefore means that nothing is
    // left in it, which get_bytes relies on before it refills.
    size_t n = std::min(length, s.in_end - s.in_pos);
    if (n) {
        std::memcpy(into, s.in.data() + s.in_pos, n);
        s.in_pos += n;
    }
    return n;
}

void words_from_big_endian(unsigned char *bytes, size_t count)
{
    for (size_t i = 0; i < count; i++) {
        uint32_t w;
        std::memcpy(&w, bytes + 4 * i, 4);
        w = ntohl(w);
        std::memcpy(bytes + 4 * i, &w, 4);
    }
}

// count ints or floats: one block whose length must be 4 x count. The block
// grows by at most one receive piece beyond what arrived.
int get_number_block(wire_stream &s, uint32_t count, void **data)
{
    uint32_t length;
    int rc = get_u32(s, &length);
    if (rc)
        return rc;
    // Computed in 64 bits so that the product cannot wrap and match a small length by accident.
    uint64_t total = static_cast<uint64_t>(count) * 4;
    if (length != total)
        return refuse_from_peer(ERR_SOCKET_RECEIVE,
                                counted("a field", count, "values") + " in a block of " + std::to_string(length) +
                                    " bytes",
                                std::to_string(count) + " values take " + std::to_string(total) + " bytes");
    s.field_place = stream_place{"values", 0, count, "field"};
    // Charged before the first allocation, so a field beyond the command's limit is refused
    // without reading its values.
    if ((rc = hold_item_bytes(s, heap_block_bytes(static_cast<double>(total)))) != 0)
        return rc;
    unsigned char *block = nullptr;
    size_t have = 0;
    while (have < total) {
        // The total and the receive piece are both multiples of 4, so no value is split between
        // two rounds and each piece can be converted at once. 300000 values arrive as 1048576 and
        // then 151424 bytes.
        size_t piece = std::min(static_cast<size_t>(total) - have, receive_piece_bytes);
        void *grown = scratch_alloc(&command_scratch, block, have + piece);
        if (!grown) {
            scratch_free_all(&command_scratch, block);
            return ERR_NO_MEMORY;
        }
        block = static_cast<unsigned char *>(grown);
        rc = get_bytes(s, block + have, piece);
        // The partial block is freed here, so *data is set only for a block that arrived whole.
        if (rc) {
            scratch_free_all(&command_scratch, block);
            return rc;
        }
        words_from_big_endian(block + have, piece / 4);
        have += piece;
    }
    *data = block;
    return 0;
}

// Bytes gathered one after another in one malloc block, which grows by what
// comes next and at most one receive piece more.
struct arrival_block {
    // The block owns its memory. Copying is deleted because two destructors would free the same
    // bytes.
    unsigned char *bytes = nullptr;
    size_t size = 0;
    size_t capacity = 0;
    arrival_block() = default;
    arrival_block(const arrival_block &) = delete;
    arrival_block &operator=(const arrival_block &) = delete;
    ~arrival_block() { std::free(bytes); }
};

// Room for `more` bytes after the block's size (more is at most a piece).
bool make_room(arrival_block &b, size_t more)
{
    const size_t need = b.size + more;
    if (need <= b.capacity)
        return true;
    // Doubles while small, then adds one receive piece: single marks take the capacity from 2 to
    // 6, while a need of 5 MiB gets 6 MiB. If realloc fails, the old block is untouched and the
    // destructor frees it.
    const size_t capacity = need + std::min(need, receive_piece_bytes);
    unsigned char *grown = static_cast<unsigned char *>(std::realloc(b.bytes, capacity));
    if (!grown)
        return false;
    b.bytes = grown;
    b.capacity = capacity;
    return true;
}

// length bytes from the stream appended to the block, which grows with what
// arrived.
int append_arrived(wire_stream &s, arrival_block &b, size_t length)
{
    while (length > 0) {
        // Room is made piece by piece, so a peer that announces a 16 MiB text and sends nothing
        // costs 2 MiB in an empty block, not 16.
        const size_t piece = std::min(length, receive_piece_bytes);
        if (!make_room(b, piece))
            return ERR_NO_MEMORY;
        int rc = get_bytes(s, b.bytes + b.size, piece);
        if (rc)
            return rc;
        b.size += piece;
        length -= piece;
    }
    return 0;
}

// A text's bytes, as sent: its last byte is its only NUL.
bool text_bytes_sound(const unsigned char *bytes, size_t length)
{
    // length must be at least 1; both callers and their checks deal with a null text's 0 before
    // this point.
    return bytes[length - 1] == '\0' && !std::memchr(bytes, '\0', length - 1);
}

int refuse_text_length(uint32_t length, uint32_t max_bytes)
{
    return refuse_from_peer(ERR_SOCKET_RECEIVE, counted("a text", length, "bytes"),
                            "a text takes at most " + std::to_string(max_bytes) + " bytes");
}

int refuse_text_bytes(uint32_t length)
{
    return refuse_from_peer(ERR_SOCKET_RECEIVE, counted("a text", length, "bytes"),
                            "its last byte is not its only NUL");
}

// Appends the next text to `texts` (its NUL included) and a mark to `marks`:
// 1 for a text, 0 for a null one.
int gather_text(wire_stream &s, arrival_block &texts, arrival_block &marks)
{
    uint32_t length;
    int rc = get_u32(s, &length);
    if (rc)
        return rc;
    if (length > max_text_bytes)
        return refuse_text_length(length, max_text_bytes);
    if (!make_room(marks, 1))
        return ERR_NO_MEMORY;
    // Length 0 is a null text and leaves no bytes in the block, so only the mark records it. An
    // empty text has length 1, its NUL.
    marks.bytes[marks.size++] = length > 0;
    if (length == 0)
        return 0;
    // Charges the separate heap block that split_texts will make for this text, not the room it
    // takes in the gathering block.
    if ((rc = hold_item_bytes(s, heap_block_bytes(length))) != 0)
        return rc;
    // An offset rather than a pointer, because append_arrived may move the block when it grows.
    const size_t start = texts.size;
    if ((rc = append_arrived(s, texts, length)) != 0)
        return rc;
    return text_bytes_sound(texts.bytes + start, length) ? 0 : refuse_text_bytes(length);
}

// The gathered texts as a string vector: a scratch block of pointers and a
// malloc copy of each text. On failure nothing stays allocated.
int split_texts(const arrival_block &texts, const arrival_block &marks, void **data)
{
    const size_t count = marks.size;
    char **vector = static_cast<char **>(scratch_alloc(&command_scratch, nullptr, count * sizeof(char *)));
    if (!vector)
        return ERR_NO_MEMORY;
    const unsigned char *next = texts.bytes;
    for (size_t i = 0; i < count; i++) {
        vector[i] = nullptr;
        if (!marks.bytes[i])
            continue;
        // Finds the text's end by its NUL, which works because gather_text accepted only texts
        // whose last byte is their one NUL. Marks 1, 0, 1 over the bytes "ab", NUL, "c", NUL give
        // "ab", null, "c": the null entry does not move next.
        const size_t length = std::strlen(reinterpret_cast<const char *>(next)) + 1;
        vector[i] = static_cast<char *>(std::malloc(length));
        if (!vector[i]) {
            // Passes i as the count, since the entries from i on hold no text yet.
            free_typed_vector(TYPE_STRING, static_cast<int>(i), vector);
            return ERR_NO_MEMORY;
        }
        std::memcpy(vector[i], next, length);
        next += length;
    }
    *data = vector;
    return 0;
}

// count texts. They gather in one block while they arrive (16 MiB of empty
// texts cost about 16 MiB, not the 32 bytes of a heap block each) and become
// the field's strings once the last one came.
int get_string_list(wire_stream &s, uint32_t count, void **data)
{
    // The pointers are charged before any text is read: with 8-byte pointers, 1000 texts count as
    // 8016 bytes even if all are null.
    int rc = hold_item_bytes(s, heap_block_bytes(static_cast<double>(count) * sizeof(char *)));
    if (rc)
        return rc;
    arrival_block texts, marks;
    for (uint32_t i = 0; i < count; i++) {
        // Counted from 1, because place_text takes index 0 to mean the elements as a whole.
        s.field_place = stream_place{"text", i + 1u, count, "field"};
        if ((rc = gather_text(s, texts, marks)) != 0)
            return rc;
    }
    return split_texts(texts, marks, data);
}

}  // namespace

// ---- How a stream broke off -----------------------------------------------------

int refuse_from_peer(int code, const std::string &what, const std::string &why)
{
    // Leaves s.fault alone. With no fault set, broke_off in the receive driver adds no line of its
    // own, and this one stands as the account of the failure.
    note_error_detail(code, "Refused " + what + " sent by the peer: " + why);
    return code;
}

namespace {

// "member 2 of the 3 the frame announced", "the 3 values the field announced".
std::string place_text(const stream_place &p)
{
    const std::string whole = std::string(" the ") + p.whole + " announced";
    if (p.index == 0)
        return "the " + std::to_string(p.count) + " " + p.element + whole;
    return std::string(p.element) + " " + std::to_string(p.index) + " of the " + std::to_string(p.count) + whole;
}

std::string fault_text(const wire_stream &s, bool sending)
{
    // The verb tells what the peer did, so it is the opposite of this side's direction.
    const char *verb = sending ? "took" : "sent";
    switch (s.fault) {
    case FAULT_CLOSED:
        return "the peer closed the connection";
    case FAULT_BROKEN:
        return std::string("the connection broke (") + std::strerror(s.fault_errno) + ")";
    case FAULT_STALLED:
        return std::string("the peer ") + verb + " nothing for " + duration_text(s.stall_ms);
    case FAULT_SLOW:
        return std::string("the peer ") + verb + " less than " + std::to_string(s.pace / 1024) +
               " KB a second after its first " + duration_text(s.stall_ms);
    default:
        return "";
    }
}

}  // namespace

std::string broke_off_text(const wire_stream &s, bool sending)
{
    if (s.fault == FAULT_NONE)
        return "";
    std::string where;
    // Goes from the inner place to the outer and skips those not set, as in "after 120 bytes (in
    // text 2 of the 3 the field announced, in member 2 of the 3 the frame announced): the peer
    // closed the connection".
    for (const stream_place *p : {&s.field_place, &s.item_place})
        if (p->element)
            where += (where.empty() ? " (in " : ", in ") + place_text(*p);
    if (!where.empty())
        where += ")";
    return "after " + std::to_string(s.moved) + " bytes" + where + ": " + fault_text(s, sending);
}

// ---- What an item holds ------------------------------------------------------

double heap_block_bytes(double size)
{
    // Rounds up to 16 bytes and adds 16 for the block itself: 100 bytes count as 128, 1 byte as
    // 32. Doubles keep large sizes from overflowing.
    return 16 * std::ceil(size / 16) + 16;
}

int hold_item_bytes(wire_stream &s, double bytes)
{
    // The sum runs over the stream's successive charges and is not lowered here, so many small
    // fields reach the limit just as one large field does. A sum equal to the limit still passes.
    s.held += bytes;
    if (s.held <= request_limit())
        return 0;
    const long long limit_mb = std::llround(request_limit() / (1 << 20));
    return refuse_from_peer(ERR_NO_MEMORY, "the item",
                  "it would hold more than " + std::to_string(limit_mb) + " MB, the most one command may take");
}

// ---- Writing -----------------------------------------------------------------

int put_u16(wire_stream &s, uint16_t value)
{
    unsigned char b[2] = {static_cast<unsigned char>(value >> 8),
                          static_cast<unsigned char>(value & 0xFF)};
    return queue_bytes(s, b, sizeof b);
}

int put_u32(wire_stream &s, uint32_t value)
{
    uint32_t w = htonl(value);
    return queue_bytes(s, &w, sizeof w);
}

int put_bytes(wire_stream &s, const void *bytes, size_t length)
{
    if (length < send_piece_bytes)
        return queue_bytes(s, bytes, length);
    // Large data goes straight from the caller's memory instead of through the queue. What is
    // queued has to leave first, or the bytes would arrive out of order.
    int rc = flush_stream(s);
    return rc ? rc : send_all(s, static_cast<const unsigned char *>(bytes), length);
}

int put_text(wire_stream &s, const char *text)
{
    // Null is sent as length 0 and an empty text as length 1 with its NUL, so the reader can tell
    // them apart.
    if (!text)
        return put_u32(s, 0);
    size_t length = std::strlen(text) + 1;
    if (length > UINT32_MAX)
        return ERR_SOCKET_SEND;
    int rc = put_u32(s, static_cast<uint32_t>(length));
    return rc ? rc : put_bytes(s, text, length);
}

int put_block(wire_stream &s, const void *bytes, uint32_t length)
{
    int rc = put_u32(s, length);
    return rc ? rc : put_bytes(s, bytes, length);
}

int put_field(wire_stream &s, int type, int count, const void *data)
{
    if (!is_int_float_or_string(type))
        return ERR_NOT_BASIC_TYPE;
    // A negative count is sent as 0. The type and count go out even then, and get_field reads
    // nothing further for an empty field.
    uint32_t n = count > 0 ? static_cast<uint32_t>(count) : 0;
    if (n > max_field_count)
        return ERR_SOCKET_SEND;  // no peer would accept it
    int rc = put_u16(s, static_cast<uint16_t>(type));
    if (!rc)
        rc = put_u32(s, n);
    if (rc || n == 0)
        return rc;
    if (type == TYPE_STRING) {
        char *const *texts = static_cast<char *const *>(data);
        for (uint32_t i = 0; i < n && !rc; i++)
            rc = put_text(s, texts[i]);
        return rc;
    }
    // The count limit of 2^28 keeps 4 * n within 32 bits. get_number_block refuses the field
    // unless this length is exactly four times the count.
    rc = put_u32(s, 4 * n);
    return rc ? rc : queue_words(s, data, n);
}

int flush_stream(wire_stream &s)
{
    int rc = send_all(s, s.out.data(), s.out.size());
    // Cleared after a failure too: part of the queue may have gone out, and sending it again would
    // repeat those bytes.
    s.out.clear();
    return rc;
}

// ---- Reading -----------------------------------------------------------------

int get_bytes(wire_stream &s, void *into, size_t length)
{
    unsigned char *to = static_cast<unsigned char *>(into);
    // Bytes read ahead come first in the stream, so they must be used up before the socket is
    // asked again.
    size_t done = take_read_ahead(s, to, length);
    while (done < length) {
        size_t left = length - done;
        if (left >= read_ahead_bytes) {
            long n = receive_some(s, to + done, left);
            if (n < 0)
                return ERR_SOCKET_RECEIVE;
            done += static_cast<size_t>(n);
            continue;
        }
        if (s.in.size() < read_ahead_bytes)
            s.in.resize(read_ahead_bytes);
        // Asks for a full buffer, which may bring bytes of later values too. If 60 bytes are
        // missing and 500 come, 440 stay in s.in for the next call, so a read from this socket
        // that bypasses get_bytes would miss them.
        long n = receive_some(s, s.in.data(), s.in.size());
        if (n < 0)
            return ERR_SOCKET_RECEIVE;
        // Overwriting the buffer loses nothing: the loop gets here only once take_read_ahead has
        // emptied it.
        s.in_pos = 0;
        s.in_end = static_cast<size_t>(n);
        done += take_read_ahead(s, to + done, left);
    }
    return 0;
}

int get_u16(wire_stream &s, uint16_t *value)
{
    unsigned char b[2];
    int rc = get_bytes(s, b, sizeof b);
    if (rc)
        return rc;
    *value = static_cast<uint16_t>((b[0] << 8) | b[1]);
    return 0;
}

int get_u32(wire_stream &s, uint32_t *value)
{
    uint32_t w;
    int rc = get_bytes(s, &w, sizeof w);
    if (rc)
        return rc;
    *value = ntohl(w);
    return 0;
}

int get_text(wire_stream &s, uint32_t max_bytes, char **text)
{
    *text = nullptr;
    uint32_t length;
    int rc = get_u32(s, &length);
    // A null text is a success that leaves *text null, so callers have to expect null along with
    // 0.
    if (rc || length == 0)
        return rc;
    if (length > max_bytes)
        return refuse_text_length(length, max_bytes);
    return get_text_body(s, length, text);
}

int get_text_body(wire_stream &s, uint32_t length, char **text)
{
    *text = nullptr;
    if (length == 0)
        return 0;
    char *buffer = nullptr;
    size_t have = 0;
    while (have < length) {
        // Memory grows with what arrived, not with the announced length. The length itself is not
        // limited here; get_text compares it with its maximum first.
        size_t piece = std::min(static_cast<size_t>(length) - have, receive_piece_bytes);
        char *grown = static_cast<char *>(std::realloc(buffer, have + piece));
        if (!grown) {
            std::free(buffer);
            return ERR_NO_MEMORY;
        }
        buffer = grown;
        const int rc = get_bytes(s, buffer + have, piece);
        if (rc) {
            std::free(buffer);
            return rc;
        }
        have += piece;
    }
    // Tested before the text is handed over, so that strlen on it gives length - 1. The caller
    // then owns the malloc block.
    if (buffer[length - 1] != '\0' || std::memchr(buffer, '\0', length - 1)) {
        std::free(buffer);
        return refuse_text_bytes(length);
    }
    *text = buffer;
    return 0;
}

int get_name(wire_stream &s, char **name)
{
    return get_text(s, max_name_bytes, name);
}

int get_field(wire_stream &s, wire_field *field)
{
    *field = wire_field{};
    uint16_t type;
    uint32_t count;
    // Forgets the field before, so that a break in this header is not reported as lying inside it.
    // On a failure further down the place stays set for broke_off_text.
    s.field_place = stream_place{};
    int rc = get_u16(s, &type);
    if (!rc)
        rc = get_u32(s, &count);
    if (rc)
        return rc;
    if (!is_int_float_or_string(type))
        return refuse_from_peer(ERR_NOT_BASIC_TYPE, "a field of element type " + std::to_string(type),
                      "a field holds ints (1), floats (2) or strings (3)");
    // Within this limit the count fits an int and the block length 32 bits, which the cast below
    // and get_number_block depend on.
    if (count > max_field_count)
        return refuse_from_peer(ERR_SOCKET_RECEIVE, counted("a field", count, "values"),
                      "a field takes at most " + std::to_string(max_field_count) + " values");
    void *data = nullptr;
    if (count > 0) {
        rc = type == TYPE_STRING ? get_string_list(s, count, &data)
                                 : get_number_block(s, count, &data);
        if (rc)
            return rc;
    }
    s.field_place = stream_place{};
    // Filled in only after everything arrived; until then *field is the empty one set at the top,
    // and the readers above have released their own partial data.
    field->type = type;
    field->count = static_cast<int>(count);
    field->data = data;
    return 0;
}

}  // namespace ril

