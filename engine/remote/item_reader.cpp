// The taking side of a transfer: reading one item from a peer and placing it
// in the name space. Sizes and counts are checked before anything is
// allocated; storage grows with the bytes that arrived, never from a claim.
// An item reaches the name space only once the stream has brought all of it,
// so a transfer that fails leaves nothing behind.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "kernel/images/image.h"
#include "kernel/executor/command_files.h"
#include "kernel/matrices/matrix.h"
#include "kernel/namespace/frames.h"
#include "kernel/namespace/namespace.h"
#include "kernel/namespace/scratch.h"
#include "kernel/namespace/typed_vectors.h"
#include "kernel/platform/error_detail.h"
#include "kernel/platform/memory_limit.h"
#include "remote/item_transfer.h"
#include "remote/peer_text.h"

namespace ril {
namespace {

// A field that frees itself unless it was handed to the name space.
struct owned_field {
    wire_field f;
    ~owned_field() { free_typed_vector(f.type, f.count, f.data); }
    void handed_over() { f = wire_field{}; }
};

bool below(const std::string &path, const char *top)
{
    size_t n = std::strlen(top);
    return path.compare(0, n, top) == 0 && (path.size() == n || path[n] == '/');
}

// A received frame's member names and a sender's item names: one plain
// name, no path, no frame part.
bool plain_member_name(const char *name)
{
    return name && *name && !std::strchr(name, '/') && !std::strchr(name, '.');
}

// At most this many bytes of a refused name are shown.
constexpr size_t shown_name_bytes = 64;

// Notes why a name the peer sent is refused, its control characters
// written out.
void note_refused_name(const char *what, const std::string &name, const std::string &why)
{
    refuse_from_peer(ERR_SOCKET_RECEIVE,
                     std::string("the ") + what + " \"" + printable_peer_text(name, shown_name_bytes) + "\"", why);
}

constexpr const char *no_control_characters = "a name holds no control characters";

// What a name taken from the peer may be at most, in bytes (its NUL not
// counted), and how the refusal says so.
struct name_limit {
    const char *what;   // "name", "member name", ...
    size_t bytes;
    const char *whose;  // "a received item's name"
};

// The longest name read at all. A sender's name for the item is held to an
// entry's name, a macro's after its last "/"; a member's is held by the
// name space, which says so itself; an image's file name, and a name the
// receiver replaces by its own, to no more.
constexpr size_t longest_sent_name = max_name_bytes - 1;
constexpr name_limit entry_name_limit{"name", static_cast<size_t>(max_path_length), "a received item's name"};
constexpr name_limit macro_name_limit{"name", static_cast<size_t>(max_path_length),
                                      "a received macro's name after its last \"/\""};
constexpr name_limit sent_name_limit{"name", longest_sent_name, "a name from a peer"};
constexpr name_limit member_name_limit{"member name", longest_sent_name, "a name from a peer"};
constexpr name_limit file_name_limit{"image file name", longest_sent_name, "a name from a peer"};

void note_name_too_long(const name_limit &limit, const std::string &name, size_t length)
{
    note_refused_name(limit.what, name,
                      std::to_string(length) + " bytes long, and " + limit.whose + " takes at most " +
                          std::to_string(limit.bytes) + " bytes");
}

// Reads a name the peer sent. One longer than a name is read at all is
// refused unread, the detail naming its length and the limit (the one the
// caller keeps, which is never more).
int read_sent_name(wire_stream &s, const name_limit &limit, char **name)
{
    *name = nullptr;
    uint32_t length = 0;
    int rc = get_u32(s, &length);
    if (rc || length == 0)
        return rc;
    if (length - 1 > longest_sent_name)
        return refuse_from_peer(ERR_SOCKET_RECEIVE,
                                std::string("the ") + limit.what + " of " + std::to_string(length - 1) + " bytes",
                                std::string(limit.whose) + " takes at most " + std::to_string(limit.bytes) + " bytes");
    return get_text_body(s, length, name);
}

// A frame member as it arrived, kept off the name space until the frame is whole.
struct arrived_member {
    uint16_t usage = 0;
    std::string name;
    wire_field field;
};

// The members read so far, in blocks that are never copied as the list
// grows; the fields not yet handed to the name space are freed when it goes.
struct arrived_members {
    std::deque<arrived_member> list;
    size_t placed = 0;
    ~arrived_members()
    {
        for (size_t i = placed; i < list.size(); i++)
            free_typed_vector(list[i].field.type, list[i].field.count, list[i].field.data);
    }
};

int read_member(wire_stream &s, arrived_member &m)
{
    int rc = get_u16(s, &m.usage);
    if (rc)
        return rc;
    if (m.usage != USAGE_FIELD && m.usage != USAGE_CLASS)
        return refuse_from_peer(ERR_SOCKET_RECEIVE, "a member of usage " + std::to_string(m.usage),
                                "a member is a field (101) or a class (201)");
    char *member = nullptr;
    if ((rc = read_sent_name(s, member_name_limit, &member)) != 0)
        return rc;
    m.name = member ? member : "";
    std::free(member);
    if (has_control_characters(m.name)) {
        note_refused_name("member name", m.name, no_control_characters);
        return ERR_SOCKET_RECEIVE;
    }
    if (!plain_member_name(m.name.c_str())) {
        note_refused_name("member name", m.name, "a member takes one plain name");
        return ERR_SOCKET_RECEIVE;
    }
    // The member's entry and name, beside its values.
    if ((rc = hold_item_bytes(s, field_entry_bytes + heap_block_bytes(static_cast<double>(m.name.size())))) != 0)
        return rc;
    if ((rc = get_field(s, &m.field)) != 0)
        return rc;
    if (m.usage == USAGE_CLASS && m.field.type != TYPE_INT)
        return refuse_from_peer(ERR_SOCKET_RECEIVE,
                                "the class \"" + printable_peer_text(m.name, shown_name_bytes) + "\"",
                                "a class holds ints");
    return 0;
}

// Where create_frame_path will start making frames for path: the shortest of
// a, a.b, a.b.c that no entry has; found is false when every one exists.
struct first_new_frame {
    bool found = false;
    std::string path;    // that frame's path
    size_t dot = 0;      // its last frame separator, 0 when it is no member
};

first_new_frame find_first_new_frame(root_handle root, const std::string &path)
{
    first_new_frame first;
    const size_t slash = path.rfind('/');
    size_t at = slash == std::string::npos ? 0 : slash + 1;
    size_t dot_before = 0;
    for (;;) {
        const size_t dot = path.find('.', at + 1);
        const std::string prefix = path.substr(0, dot);
        if (check_name_free(root, prefix.c_str()) == 0) {
            first = first_new_frame{true, prefix, dot_before};
            return first;
        }
        if (dot == std::string::npos)
            return first;
        dot_before = dot;
        at = dot;
    }
}

// Takes away the frames a failed placement made, with every member in them.
void remove_new_frames(root_handle root, const first_new_frame &first)
{
    if (!first.found)
        return;
    if (first.dot == 0) {
        remove_entry(root, first.path.c_str());
        return;
    }
    remove_frame_member(root, first.path.substr(0, first.dot).c_str(), first.path.substr(first.dot + 1).c_str());
}

int place_members(root_handle root, const char *name, arrived_members &members)
{
    for (arrived_member &m : members.list) {
        int rc = m.usage == USAGE_CLASS
                     ? insert_class(root, name, m.name.c_str(), m.field.count, static_cast<int *>(m.field.data))
                     : insert_field(root, name, m.name.c_str(), m.field.type, USAGE_FIELD, m.field.count,
                                    m.field.data);
        if (rc)
            return rc;
        members.placed++;
    }
    return 0;
}

// Reads every member, then makes the frame and places them; a member the
// name space refuses (another length, a name taken) takes the frame away again.
int read_frame(wire_stream &s, root_handle root, const char *name, int kind)
{
    int rc = check_name_free(root, name);
    if (rc)
        return rc;
    uint32_t count = 0;
    if ((rc = get_u32(s, &count)) != 0)
        return rc;
    // No reservation from the count: the list grows as members arrive.
    arrived_members members;
    for (uint32_t i = 0; i < count; i++) {
        s.item_place = stream_place{"member", i + 1u, count, "frame"};
        members.list.emplace_back();
        if ((rc = read_member(s, members.list.back())) != 0)
            return rc;
    }
    s.item_place = stream_place{};
    const first_new_frame made = find_first_new_frame(root, name);
    rc = create_frame_path(root, name, kind);
    if (rc == 0)
        rc = place_members(root, name, members);
    if (rc)
        remove_new_frames(root, made);
    return rc;
}

int read_single_field(wire_stream &s, root_handle root, const char *path, bool strings_only)
{
    owned_field field;
    int rc = get_field(s, &field.f);
    if (rc)
        return rc;
    if (strings_only && field.f.type != TYPE_STRING)
        return refuse_from_peer(ERR_SOCKET_RECEIVE, "a macro of element type " + std::to_string(field.f.type),
                                "a macro's lines are strings (3)");
    rc = insert_field(root, nullptr, path, field.f.type, USAGE_FIELD, field.f.count, field.f.data);
    if (rc == 0)
        field.handed_over();
    return rc;
}

// ---- Matrices ----------------------------------------------------------------

// Dimensions: 1..32 of them, each at least 1, at most 2^28 values in all.
int read_matrix_dims(wire_stream &s, std::vector<int32_t> &dims)
{
    owned_field field;
    int rc = get_field(s, &field.f);
    if (rc)
        return rc;
    const std::string limits = "a matrix has 1 to " + std::to_string(max_matrix_dims) +
                               " int dimensions, each at least 1, and at most " + std::to_string(max_matrix_values) +
                               " values";
    if (field.f.type != TYPE_INT || field.f.count < 1 || field.f.count > max_matrix_dims)
        return refuse_from_peer(ERR_SOCKET_RECEIVE,
                                "matrix dimensions of element type " + std::to_string(field.f.type) + ", " +
                                    std::to_string(field.f.count) + " of them",
                                limits);
    const int32_t *d = static_cast<const int32_t *>(field.f.data);
    uint64_t values = 1;
    std::string shape;
    for (int i = 0; i < field.f.count; i++) {
        shape += (i ? " x " : "") + std::to_string(d[i]);
        if (d[i] < 1)
            return refuse_from_peer(ERR_SOCKET_RECEIVE, "a matrix dimension of " + std::to_string(d[i]), limits);
        values *= static_cast<uint64_t>(d[i]);  // at most 2^28 x 2^31 before the test: no overflow
        if (values > max_matrix_values)
            return refuse_from_peer(ERR_SOCKET_RECEIVE, "a matrix of " + shape + " and more", limits);
    }
    dims.assign(d, d + field.f.count);
    return 0;
}

void free_blocks(std::vector<void *> &blocks)
{
    for (void *b : blocks)
        std::free(b);
    blocks.clear();
}

// Groups the rows into the nested pointer levels, innermost first. On
// failure every row and level is freed.
int nest_rows(std::vector<void *> &rows, const std::vector<int32_t> &dims, void **values)
{
    std::vector<void *> level = rows;
    std::vector<void *> pointer_blocks;
    for (size_t d = dims.size() - 1; d-- > 0;) {
        const size_t group = static_cast<size_t>(dims[d]);
        std::vector<void *> upper;
        for (size_t at = 0; at < level.size(); at += group) {
            void **block = static_cast<void **>(std::malloc(group * sizeof(void *)));
            if (!block) {
                free_blocks(pointer_blocks);
                free_blocks(rows);
                return ERR_NO_MEMORY;
            }
            std::copy(level.begin() + static_cast<long>(at), level.begin() + static_cast<long>(at + group), block);
            pointer_blocks.push_back(block);
            upper.push_back(block);
        }
        level.swap(upper);
    }
    *values = level.front();
    rows.clear();
    return 0;
}

int read_matrix(wire_stream &s, root_handle root, const char *name)
{
    std::vector<int32_t> dims;
    int rc = read_matrix_dims(s, dims);
    if (rc)
        return rc;
    size_t row_count = 1;
    for (size_t d = 0; d + 1 < dims.size(); d++)
        row_count *= static_cast<size_t>(dims[d]);
    std::vector<void *> rows;  // grows as rows arrive
    for (size_t r = 0; r < row_count; r++) {
        s.item_place = stream_place{"row", r + 1, row_count, "matrix"};
        wire_field row;
        rc = hold_item_bytes(s, sizeof(void *));  // its place in the pointer levels
        if (!rc)
            rc = get_field(s, &row);
        if (!rc && (row.type != TYPE_FLOAT || row.count != dims.back()))
            rc = refuse_from_peer(ERR_SOCKET_RECEIVE,
                                  "row " + std::to_string(r + 1) + " of the matrix, " +
                                      std::to_string(row.count) + " values of element type " + std::to_string(row.type),
                                  "each row holds " + std::to_string(dims.back()) + " floats (2)");
        if (rc) {
            free_typed_vector(row.type, row.count, row.data);
            free_blocks(rows);
            return rc;
        }
        scratch_release(&command_scratch, row.data);  // the matrix will own it
        rows.push_back(row.data);
    }
    s.item_place = stream_place{};
    void *values = nullptr;
    if ((rc = nest_rows(rows, dims, &values)) != 0)
        return rc;
    int32_t *dim_block = static_cast<int32_t *>(std::malloc(dims.size() * sizeof(int32_t)));
    if (dim_block) {
        std::copy(dims.begin(), dims.end(), dim_block);
        rc = create_matrix_entry(root, name, values, dim_block, static_cast<int>(dims.size()), MATRIX_FLOAT);
    } else {
        rc = ERR_NO_MEMORY;
    }
    if (rc) {
        free_matrix_values(values, dims.data(), static_cast<int>(dims.size()));
        std::free(dim_block);
        note_error_detail(ERR_SOCKET_RECEIVE, "The matrix came whole but could not be kept (error " +
                                                  std::to_string(rc) + ")");
        return ERR_SOCKET_RECEIVE;
    }
    return 0;
}

// ---- Images ------------------------------------------------------------------

struct image_head {
    uint32_t width, height, kind, bits, bytes, palette;
};

bool image_head_sound(const image_head &h)
{
    if (h.kind > IMAGE_TRUE_COLOUR || h.width < 1 || h.height < 1 || h.palette > max_palette_entries)
        return false;
    if (h.kind == IMAGE_TRUE_COLOUR ? h.bytes != 3 || h.bits != 24 : h.bytes != 1 || h.bits < 1 || h.bits > 8)
        return false;
    // At most 2^32 x 2^32 x 3 would overflow: test step by step.
    uint64_t pixels = static_cast<uint64_t>(h.width) * h.height;
    return pixels <= max_image_bytes && pixels * h.bytes <= max_image_bytes;
}

// length bytes into a malloc block that grows with what arrived.
int read_grown(wire_stream &s, size_t length, unsigned char **out)
{
    unsigned char *block = nullptr;
    size_t have = 0;
    do {
        size_t piece = std::min(length - have, receive_piece_bytes);
        unsigned char *grown = static_cast<unsigned char *>(std::realloc(block, std::max<size_t>(have + piece, 1)));
        if (!grown) {
            std::free(block);
            return ERR_NO_MEMORY;
        }
        block = grown;
        int rc = get_bytes(s, block + have, piece);
        if (rc) {
            std::free(block);
            return rc;
        }
        have += piece;
    } while (have < length);
    *out = block;
    return 0;
}

// What the image's rows hold: the row array and a block per row.
double image_rows_bytes(const image_head &h)
{
    const double row_bytes = static_cast<double>(h.width) * h.bytes;
    return heap_block_bytes(static_cast<double>(h.height) * sizeof(unsigned char *)) +
           static_cast<double>(h.height) * heap_block_bytes(row_bytes);
}

// The pixels, row after row in one block, as the image's own row blocks. On
// failure nothing stays allocated.
int split_rows(const unsigned char *pixels, size_t row_bytes, uint32_t height, unsigned char ***out)
{
    unsigned char **rows = static_cast<unsigned char **>(std::calloc(height, sizeof(unsigned char *)));
    if (!rows)
        return ERR_NO_MEMORY;
    for (uint32_t y = 0; y < height; y++) {
        rows[y] = static_cast<unsigned char *>(std::malloc(row_bytes));
        if (!rows[y]) {
            for (uint32_t i = 0; i < y; i++)
                std::free(rows[i]);
            std::free(rows);
            return ERR_NO_MEMORY;
        }
        std::memcpy(rows[y], pixels + y * row_bytes, row_bytes);
    }
    *out = rows;
    return 0;
}

int read_palette(wire_stream &s, uint32_t entries, image_palette **out)
{
    *out = nullptr;
    if (entries == 0)
        return 0;  // no palette
    image_palette *palette = nullptr;
    int rc = create_image_palette(static_cast<int32_t>(entries), &palette);
    for (unsigned char *colour : {palette ? palette->red : nullptr, palette ? palette->green : nullptr,
                                  palette ? palette->blue : nullptr})
        if (!rc)
            rc = get_bytes(s, colour, entries);
    if (rc) {
        free_image_palette(palette);
        return rc;
    }
    *out = palette;
    return 0;
}

// The pixels gather in one block while they arrive (a peer that claims many
// one-byte rows and sends a few costs what it sent) and become the image's
// rows once the last one came.
int read_image(wire_stream &s, root_handle root, const char *name)
{
    char *file = nullptr;
    int rc = read_sent_name(s, file_name_limit, &file);
    if (rc)
        return rc;
    image_head h{};
    for (uint32_t *v : {&h.width, &h.height, &h.kind, &h.bits, &h.bytes, &h.palette})
        if (!rc)
            rc = get_u32(s, v);
    if (!rc && !image_head_sound(h))
        rc = refuse_from_peer(ERR_SOCKET_RECEIVE,
                              "an image head of " + std::to_string(h.width) + " x " + std::to_string(h.height) +
                                  " pixels, kind " + std::to_string(h.kind) + ", " + std::to_string(h.bits) +
                                  " bits and " + std::to_string(h.bytes) + " bytes a pixel, " +
                                  std::to_string(h.palette) + " palette entries",
                              "an image is grey (0) or indexed (1) of 1 to 8 bits in 1 byte a pixel, or true colour "
                              "(2) of 24 bits in 3 bytes, with at most " +
                                  std::to_string(max_palette_entries) + " palette entries and " +
                                  std::to_string(max_image_bytes) + " bytes");
    if (!rc)
        rc = hold_item_bytes(s, image_rows_bytes(h));
    image_palette *palette = nullptr;
    if (!rc)
        rc = read_palette(s, h.palette, &palette);
    const size_t row_bytes = static_cast<size_t>(h.width) * h.bytes;
    unsigned char *pixels = nullptr;
    if (!rc) {
        s.item_place = stream_place{"bytes of pixels", 0, row_bytes * h.height, "image"};
        rc = read_grown(s, row_bytes * h.height, &pixels);
    }
    unsigned char **rows = nullptr;
    if (!rc)
        rc = split_rows(pixels, row_bytes, h.height, &rows);
    std::free(pixels);
    image_record *image = nullptr;
    if (!rc) {
        image = static_cast<image_record *>(std::calloc(1, sizeof(image_record)));
        if (!image)
            rc = ERR_NO_MEMORY;
    }
    if (rc) {
        if (rows)
            for (uint32_t y = 0; y < h.height; y++)
                std::free(rows[y]);
        std::free(rows);
        std::free(file);
        free_image_palette(palette);
        return rc;
    }
    *image = image_record{file, static_cast<int32_t>(h.width), static_cast<int32_t>(h.height),
                          static_cast<int32_t>(h.kind), static_cast<int32_t>(h.bits),
                          static_cast<int32_t>(h.bytes), palette, rows};
    rc = insert_struct(root, name, USAGE_IMAGE, image, free_image_record);
    if (rc)
        free_image_record(image);
    return rc;
}

}  // namespace

bool sender_name_allowed(root_handle root, const char *name, int kind)
{
    // One entry of the receiving folder and nothing else: a "." would graft
    // members into a local frame, a "/" or ".." would reach other folders. A
    // macro is stored under its base name with every "." made "_".
    const std::string entry = kind == KIND_MACRO ? macro_name_of(name) : std::string(name);
    if (!plain_member_name(entry.c_str()) || entry.size() > static_cast<size_t>(max_path_length))
        return false;
    if (kind == KIND_MACRO)
        return true;
    name_entry *list = nullptr;
    std::string where;
    if (resolve_directory(root, nullptr, &list) != 0 || print_working_directory(list, where) != 0)
        return false;
    if (where != "/")
        where += '/';
    where += entry;
    return !below(where, "/macros") && !below(where, "/ui");
}

int receive_item(wire_stream &s, root_handle root, const char *given_name, std::string *received,
                 int kind)
{
    received->clear();
    // A sender's name becomes an entry unless the receiver named the item
    // (a macro's, after its last "/").
    const bool kept = !given_name && kind != KIND_MACRO;
    char *sent = nullptr;
    int rc = read_sent_name(s, kept ? entry_name_limit : sent_name_limit, &sent);
    if (rc)
        return rc;
    if (!sent) {
        note_error_detail(ERR_SOCKET_RECEIVE, "The peer sent no name for the item");
        return ERR_SOCKET_RECEIVE;
    }
    *received = sent;
    std::free(sent);
    if (has_control_characters(*received)) {
        note_refused_name("name", *received, no_control_characters);
        return ERR_SOCKET_RECEIVE;
    }
    if (kept && received->size() > entry_name_limit.bytes) {
        note_name_too_long(entry_name_limit, *received, received->size());
        return ERR_SOCKET_RECEIVE;
    }
    const size_t macro_entry = kind == KIND_MACRO ? macro_name_of(received->c_str()).size() : 0;
    if (!given_name && macro_entry > macro_name_limit.bytes) {
        note_name_too_long(macro_name_limit, *received, macro_entry);
        return ERR_SOCKET_RECEIVE;
    }
    const std::string name = given_name ? given_name : *received;
    if (!given_name && !sender_name_allowed(root, name.c_str(), kind)) {
        note_refused_name("name", name, "a received item takes one plain name");
        return ERR_SOCKET_RECEIVE;
    }

    switch (kind) {
    case KIND_DATA_FRAME:
    case KIND_CLASS_DATA:
        return read_frame(s, root, name.c_str(), kind);
    case KIND_FIELD:
        return read_single_field(s, root, name.c_str(), false);
    case KIND_MACRO: {
        // A peer's macro is marked as no file's text: a command file of its
        // name is read again rather than this run in its place.
        const std::string path = macro_store_path(name.c_str());
        const int placed = read_single_field(s, root, path.c_str(), true);
        if (placed == 0)
            forget_macro_origin(path);
        return placed;
    }
    case KIND_MATRIX:
        return read_matrix(s, root, name.c_str());
    case KIND_IMAGE:
        return read_image(s, root, name.c_str());
    default:
        return ERR_SOCKET_RECEIVE;
    }
}

}  // namespace ril
