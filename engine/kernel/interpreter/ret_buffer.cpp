// The reply block: writers, readers and the text forms of a reply.
#include "kernel/interpreter/ret_buffer.h"

#include <bit>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "kernel/interpreter/messages.h"
#include "kernel/numbers/value_text.h"
#include "kernel/platform/text_copy.h"

namespace ril {
namespace {

// The block keeps spare room behind its exact total size so that a series of
// small items does not reallocate for each one. Its capacity follows from the
// total size alone, so nothing beyond the documented header is stored.
constexpr size_t min_capacity = 64;

size_t capacity_for(size_t size)
{
    return size <= min_capacity ? min_capacity : std::bit_ceil(size);
}

unsigned char *bytes(ret_buffer *reply) { return reinterpret_cast<unsigned char *>(reply); }
const unsigned char *bytes(const ret_buffer *reply)
{
    return reinterpret_cast<const unsigned char *>(reply);
}

uint32_t to_little_endian(uint32_t v)
{
    if constexpr (std::endian::native == std::endian::big)
        v = (v >> 24) | ((v >> 8) & 0xff00u) | ((v << 8) & 0xff0000u) | (v << 24);
    return v;
}

void store32(unsigned char *p, uint32_t v)
{
    v = to_little_endian(v);
    std::memcpy(p, &v, 4);
}

uint32_t load32(const unsigned char *p)
{
    uint32_t v;
    std::memcpy(&v, p, 4);
    return to_little_endian(v);
}

void store_int(unsigned char *p, int32_t v) { store32(p, static_cast<uint32_t>(v)); }
int32_t load_int(const unsigned char *p) { return static_cast<int32_t>(load32(p)); }
float load_float(const unsigned char *p) { return std::bit_cast<float>(load32(p)); }

// Makes room for one item of extra bytes at the end of the block and answers
// where it goes; null when the block cannot grow (the block is unchanged).
unsigned char *reserve_item(ret_buffer **reply, size_t extra)
{
    if (!reply || !*reply)
        return nullptr;
    size_t size = static_cast<uint32_t>(ret_buffer_size(*reply));
    if (extra > static_cast<size_t>(INT32_MAX) - size)
        return nullptr;
    size_t needed = size + extra;
    if (needed > capacity_for(size)) {
        void *grown = std::realloc(*reply, capacity_for(needed));
        if (!grown)
            return nullptr;
        *reply = static_cast<ret_buffer *>(grown);
    }
    return bytes(*reply) + size;
}

// Records an item of extra bytes written at the end of the block.
void commit_item(ret_buffer *reply, size_t extra)
{
    unsigned char *b = bytes(reply);
    store_int(b, load_int(b) + static_cast<int32_t>(extra));
    store_int(b + 4, load_int(b + 4) + 1);
}

const char *text_or_null_word(const char *text) { return text ? text : "NULL"; }

// Writes one length-prefixed string (length with the NUL) and answers the
// byte after it.
unsigned char *write_string(unsigned char *at, const char *text, size_t length)
{
    store_int(at, static_cast<int32_t>(length + 1));
    std::memcpy(at + 4, text, length);
    at[4 + length] = '\0';
    return at + 5 + length;
}

}  // namespace

int ret_buffer_init(ret_buffer **reply)
{
    if (!reply)
        return ERR_NO_MEMORY;
    auto *b = static_cast<unsigned char *>(std::malloc(min_capacity));
    if (!b)
        return ERR_NO_MEMORY;
    store_int(b, ret_buffer_header_size);
    store_int(b + 4, 0);
    *reply = reinterpret_cast<ret_buffer *>(b);
    return 0;
}

void ret_buffer_free(ret_buffer **reply)
{
    if (!reply)
        return;
    std::free(*reply);
    *reply = nullptr;
}

int32_t ret_buffer_size(const ret_buffer *reply) { return reply ? load_int(bytes(reply)) : 0; }
int32_t ret_buffer_count(const ret_buffer *reply) { return reply ? load_int(bytes(reply) + 4) : 0; }

namespace {

// One tagged four-byte number.
template <typename T>
int put_number(ret_buffer **reply, unsigned char tag, T value)
{
    unsigned char *at = reserve_item(reply, 5);
    if (!at)
        return ERR_NO_MEMORY;
    at[0] = tag;
    store32(at + 1, std::bit_cast<uint32_t>(value));
    commit_item(*reply, 5);
    return 0;
}

}  // namespace

int ret_buffer_put_int(ret_buffer **reply, int32_t value)
{
    return put_number(reply, RET_INT, value);
}

int ret_buffer_put_float(ret_buffer **reply, float value)
{
    return put_number(reply, RET_FLOAT, value);
}

int ret_buffer_put_string(ret_buffer **reply, const char *text)
{
    text = text_or_null_word(text);
    size_t length = std::strlen(text);
    if (length >= static_cast<size_t>(INT32_MAX))
        return ERR_NO_MEMORY;
    size_t extra = 1 + 4 + length + 1;
    unsigned char *at = reserve_item(reply, extra);
    if (!at)
        return ERR_NO_MEMORY;
    at[0] = RET_STRING;
    write_string(at + 1, text, length);
    commit_item(*reply, extra);
    return 0;
}

namespace {

// Reserves a vector item of extra bytes and writes its tag and count: where
// the elements go, null when the block cannot grow.
unsigned char *begin_vector(ret_buffer **reply, unsigned char tag, int32_t count, size_t extra)
{
    unsigned char *at = reserve_item(reply, extra);
    if (!at)
        return nullptr;
    at[0] = tag;
    store_int(at + 1, count);
    return at + 5;
}

template <typename T>
int put_numbers(ret_buffer **reply, unsigned char tag, const T *values, int32_t count)
{
    if (count < 0 || (count > 0 && !values))
        return ERR_BAD_PARAMETERS;
    size_t n = static_cast<size_t>(count);
    if (n > (static_cast<size_t>(INT32_MAX) - 5) / 4)
        return ERR_NO_MEMORY;
    size_t extra = 1 + 4 + 4 * n;
    unsigned char *p = begin_vector(reply, tag, count, extra);
    if (!p)
        return ERR_NO_MEMORY;
    if constexpr (std::endian::native == std::endian::little) {
        if (n > 0)
            std::memcpy(p, values, 4 * n);
    } else {
        for (size_t i = 0; i < n; i++, p += 4)
            store32(p, std::bit_cast<uint32_t>(values[i]));
    }
    commit_item(*reply, extra);
    return 0;
}

}  // namespace

int ret_buffer_put_ints(ret_buffer **reply, const int32_t *values, int32_t count)
{
    return put_numbers(reply, RET_INT_VECTOR, values, count);
}

int ret_buffer_put_floats(ret_buffer **reply, const float *values, int32_t count)
{
    return put_numbers(reply, RET_FLOAT_VECTOR, values, count);
}

int ret_buffer_put_strings(ret_buffer **reply, const char *const *texts, int32_t count)
{
    if (count < 0 || (count > 0 && !texts))
        return ERR_BAD_PARAMETERS;
    size_t extra = 1 + 4;
    for (int32_t i = 0; i < count; i++) {
        extra += 5 + std::strlen(text_or_null_word(texts[i]));
        if (extra > static_cast<size_t>(INT32_MAX))
            return ERR_NO_MEMORY;
    }
    unsigned char *p = begin_vector(reply, RET_STRING_VECTOR, count, extra);
    if (!p)
        return ERR_NO_MEMORY;
    for (int32_t i = 0; i < count; i++) {
        const char *text = text_or_null_word(texts[i]);
        p = write_string(p, text, std::strlen(text));
    }
    commit_item(*reply, extra);
    return 0;
}

// ---- Readers -------------------------------------------------------------

namespace {

// The bytes [pos, pos + n) lie inside the block.
bool inside(const ret_buffer *reply, int32_t pos, size_t n)
{
    if (!reply || pos < ret_buffer_header_size)
        return false;
    int32_t size = ret_buffer_size(reply);
    return pos <= size && n <= static_cast<size_t>(size - pos);
}

// A length-prefixed string at pos whose NUL is where its length says.
bool string_at(const ret_buffer *reply, int32_t pos, const char **text, int32_t *length)
{
    if (!inside(reply, pos, 4))
        return false;
    int32_t n = load_int(bytes(reply) + pos);
    if (n < 1 || !inside(reply, pos + 4, static_cast<size_t>(n)))
        return false;
    const char *t = reinterpret_cast<const char *>(bytes(reply) + pos + 4);
    if (t[n - 1] != '\0')
        return false;
    *text = t;
    *length = n;
    return true;
}

template <typename T>
int read_numbers(const ret_buffer *reply, int32_t *pos, int32_t *count, T **values)
{
    if (!pos || !count || !values || !inside(reply, *pos, 4))
        return -1;
    int32_t n = load_int(bytes(reply) + *pos);
    size_t items = n > 0 ? static_cast<size_t>(n) : 0;
    if (!inside(reply, *pos + 4, 4 * items))
        return -1;
    T *out = nullptr;
    if (items > 0) {
        out = static_cast<T *>(std::malloc(4 * items));
        if (!out)
            return ERR_NO_MEMORY;
        const unsigned char *p = bytes(reply) + *pos + 4;
        for (size_t i = 0; i < items; i++, p += 4)
            out[i] = std::bit_cast<T>(load32(p));
    }
    *count = n;
    *values = out;
    *pos += 4 + static_cast<int32_t>(4 * items);
    return 0;
}

// One four-byte number at *pos.
template <typename T>
int read_number(const ret_buffer *reply, int32_t *pos, T *value)
{
    if (!pos || !value || !inside(reply, *pos, 4))
        return -1;
    *value = std::bit_cast<T>(load32(bytes(reply) + *pos));
    *pos += 4;
    return 0;
}

}  // namespace

int ret_buffer_read_tag(const ret_buffer *reply, int32_t *pos)
{
    if (!pos || !inside(reply, *pos, 1))
        return -1;
    return bytes(reply)[(*pos)++];
}

int ret_buffer_read_int(const ret_buffer *reply, int32_t *pos, int32_t *value)
{
    return read_number(reply, pos, value);
}

int ret_buffer_read_float(const ret_buffer *reply, int32_t *pos, float *value)
{
    return read_number(reply, pos, value);
}

int ret_buffer_read_string(const ret_buffer *reply, int32_t *pos, char **text)
{
    const char *t;
    int32_t n;
    if (!pos || !text || !string_at(reply, *pos, &t, &n))
        return -1;
    char *copy = copy_text(t, static_cast<size_t>(n - 1));
    if (!copy)
        return ERR_NO_MEMORY;
    *text = copy;
    *pos += 4 + n;
    return 0;
}

int ret_buffer_read_ints(const ret_buffer *reply, int32_t *pos, int32_t *count, int32_t **values)
{
    return read_numbers(reply, pos, count, values);
}

int ret_buffer_read_floats(const ret_buffer *reply, int32_t *pos, int32_t *count, float **values)
{
    return read_numbers(reply, pos, count, values);
}

int ret_buffer_read_strings(const ret_buffer *reply, int32_t *pos, int32_t *count, char ***texts)
{
    if (!pos || !count || !texts || !inside(reply, *pos, 4))
        return -1;
    int32_t n = load_int(bytes(reply) + *pos);
    int32_t p = *pos + 4;
    // Check every string before allocating anything.
    for (int32_t i = 0; i < n; i++) {
        const char *t;
        int32_t len;
        if (!string_at(reply, p, &t, &len))
            return -1;
        p += 4 + len;
    }
    char **out = nullptr;
    if (n > 0) {
        out = static_cast<char **>(std::calloc(static_cast<size_t>(n), sizeof(char *)));
        if (!out)
            return ERR_NO_MEMORY;
        p = *pos + 4;
        for (int32_t i = 0; i < n; i++) {
            const char *t = "";
            int32_t len = 1;
            string_at(reply, p, &t, &len);  // checked above
            out[i] = copy_text(t, static_cast<size_t>(len - 1));
            if (!out[i]) {
                for (int32_t j = 0; j < i; j++)
                    std::free(out[j]);
                std::free(out);
                return ERR_NO_MEMORY;
            }
            p += 4 + len;
        }
    }
    *count = n;
    *texts = out;
    *pos = p;
    return 0;
}

// ---- Text forms ------------------------------------------------------------

namespace {

// One value as text, into a small buffer: an int as "%ld", a float as the
// shortest text that reads back as the same float (as data files write it),
// in the "C" locale.
struct number_text {
    char buf[64];
    size_t length;
};

number_text int_text(int32_t v)
{
    number_text t;
    t.length = static_cast<size_t>(std::to_chars(t.buf, t.buf + sizeof t.buf, v).ptr - t.buf);
    t.buf[t.length] = '\0';
    return t;
}

number_text float_text(float v)
{
    static_assert(sizeof(number_text::buf) > shortest_float_room);
    number_text t;
    t.length = static_cast<size_t>(write_shortest_float(t.buf, v) - t.buf);
    t.buf[t.length] = '\0';
    return t;
}

// Walks the items of a reply; each visit gets the tag and the payload's
// position. Stops at the item count, at the total size or at a malformed item.
template <typename Visit>
void walk_items(const ret_buffer *reply, Visit visit)
{
    if (!reply)
        return;
    int32_t count = ret_buffer_count(reply);
    int32_t size = ret_buffer_size(reply);
    int32_t pos = ret_buffer_header_size;
    for (int32_t i = 0; i < count && pos < size; i++) {
        int tag = ret_buffer_read_tag(reply, &pos);
        int32_t next = visit(tag, pos);
        if (next <= pos)
            return;
        pos = next;
    }
}

// The end of a vector payload at pos, or -1 when it runs past the block.
int32_t vector_end(const ret_buffer *reply, int tag, int32_t pos)
{
    if (!inside(reply, pos, 4))
        return -1;
    int32_t n = load_int(bytes(reply) + pos);
    size_t items = n > 0 ? static_cast<size_t>(n) : 0;
    int32_t p = pos + 4;
    if (tag != RET_STRING_VECTOR)
        return inside(reply, p, 4 * items) ? p + static_cast<int32_t>(4 * items) : -1;
    for (size_t i = 0; i < items; i++) {
        const char *t;
        int32_t len;
        if (!string_at(reply, p, &t, &len))
            return -1;
        p += 4 + len;
    }
    return p;
}

// The end of the item at pos, or -1 when it is malformed.
int32_t item_end(const ret_buffer *reply, int tag, int32_t pos)
{
    switch (tag) {
    case RET_INT:
    case RET_FLOAT:
        return inside(reply, pos, 4) ? pos + 4 : -1;
    case RET_STRING: {
        const char *t;
        int32_t len;
        return string_at(reply, pos, &t, &len) ? pos + 4 + len : -1;
    }
    case RET_INT_VECTOR:
    case RET_FLOAT_VECTOR:
    case RET_STRING_VECTOR:
        return vector_end(reply, tag, pos);
    default:
        return -1;
    }
}

// Calls each(text, length) for every value of the item at pos; answers the
// end of the item, or -1 for a malformed one.
template <typename Each>
int32_t for_each_value(const ret_buffer *reply, int tag, int32_t pos, Each each)
{
    const unsigned char *b = bytes(reply);
    switch (tag) {
    case RET_INT:
    case RET_FLOAT: {
        if (!inside(reply, pos, 4))
            return -1;
        number_text t = tag == RET_INT ? int_text(load_int(b + pos)) : float_text(load_float(b + pos));
        if (!each(t.buf, t.length))
            return -1;
        return pos + 4;
    }
    case RET_STRING: {
        const char *t;
        int32_t len;
        if (!string_at(reply, pos, &t, &len) || !each(t, static_cast<size_t>(len - 1)))
            return -1;
        return pos + 4 + len;
    }
    case RET_INT_VECTOR:
    case RET_FLOAT_VECTOR:
    case RET_STRING_VECTOR: {
        int32_t end = vector_end(reply, tag, pos);
        if (end < 0)
            return -1;
        int32_t n = load_int(b + pos);
        int32_t p = pos + 4;
        for (int32_t i = 0; i < n; i++) {
            if (tag == RET_STRING_VECTOR) {
                int32_t len = load_int(b + p);
                if (!each(reinterpret_cast<const char *>(b + p + 4), static_cast<size_t>(len - 1)))
                    return -1;
                p += 4 + len;
            } else {
                number_text t = tag == RET_INT_VECTOR ? int_text(load_int(b + p)) : float_text(load_float(b + p));
                if (!each(t.buf, t.length))
                    return -1;
                p += 4;
            }
        }
        return end;
    }
    default:
        return -1;
    }
}

// Appends to a caller's text buffer while the text stays shorter than its size.
struct text_sink {
    char *out;
    size_t size;
    size_t length;

    bool put(const char *text, size_t n)
    {
        if (n >= size - length)
            return false;
        std::memcpy(out + length, text, n);
        length += n;
        return true;
    }
};

}  // namespace

int format_ret_buffer(const ret_buffer *reply, char *out, int length, int mode)
{
    if (!out || length < 0)
        return -1;
    if (mode == 2) {
        size_t n = static_cast<size_t>(length);
        size_t size = static_cast<uint32_t>(ret_buffer_size(reply));
        if (reply)
            std::memcpy(out, reply, n < size ? n : size);
        return 0;
    }
    if (length == 0 || (mode != 0 && mode != 1))
        return -1;
    text_sink sink{out, static_cast<size_t>(length), 0};
    out[0] = '\0';
    int result = 0;
    walk_items(reply, [&](int tag, int32_t pos) -> int32_t {
        if (item_end(reply, tag, pos) < 0)
            return -1;  // a malformed item ends the text
        size_t start = sink.length;
        bool vector = tag >= RET_INT_VECTOR;
        char prefix[2] = {static_cast<char>('0' + tag), '\t'};
        bool fits = mode == 0 || sink.put(prefix, 2);
        int32_t end = -1;
        if (fits) {
            end = for_each_value(reply, tag, pos, [&](const char *text, size_t n) {
                return sink.put(text, n) && (!vector || sink.put("\t", 1));
            });
            fits = end >= 0 && sink.put("\r\n", 2);
        }
        if (!fits) {
            sink.length = start;
            result = -1;
            return -1;
        }
        return end;
    });
    out[sink.length] = '\0';
    return result;
}

void print_ret_buffer_items(const ret_buffer *reply, ril_reply_print_fn fn)
{
    if (!fn)
        return;
    walk_items(reply, [&](int tag, int32_t pos) -> int32_t {
        return for_each_value(reply, tag, pos, [&](const char *text, size_t) {
            fn(text);
            return true;
        });
    });
}

namespace {

// The values the host prints go into the command log too, as the console
// shows them ("= value"): one write of the log per reply.
void log_reply_values(const ret_buffer *reply)
{
    if (!cmdlog_active)
        return;
    std::string lines;
    walk_items(reply, [&](int tag, int32_t pos) -> int32_t {
        return for_each_value(reply, tag, pos, [&](const char *text, size_t length) {
            lines.append("= ").append(text, length).append("\n");
            return true;
        });
    });
    if (!lines.empty())
        append_to_command_log(lines);
}

}  // namespace

int print_and_free_ret_buffer(ret_buffer **reply, ril_reply_print_fn fn)
{
    if (!reply || !*reply)
        return 0;
    print_ret_buffer_items(*reply, fn);
    if (fn)
        log_reply_values(*reply);
    ret_buffer_free(reply);
    return 0;
}

}  // namespace ril
