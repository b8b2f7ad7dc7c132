// Items written by send_item and read back by receive_item over a socket
// pair, and hostile streams the reader must refuse without creating anything.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "data/frames/data_frame.h"
#include "kernel/images/image.h"
#include "kernel/executor/command_files.h"
#include "kernel/matrices/matrix.h"
#include "kernel/namespace/frames.h"
#include "kernel/namespace/namespace.h"
#include "kernel/namespace/scratch.h"
#include "kernel/platform/error_detail.h"
#include "kernel/platform/memory_limit.h"
#include "remote/item_transfer.h"
#include "remote/remote_module.h"
#include "remote/tests/heap_meter.h"
#include "testing/field_host.h"
#include "testing/matrix_rows.h"
#include "testing/scratch_dir.h"

namespace ril {
namespace {

// Bytes as a peer would write them.
struct wire_bytes {
    // Each method appends to this string and returns the object, so a stream is built by chaining
    // calls in wire order. Nothing is checked here, which lets a test write sizes and codes that
    // contradict the data after them.
    std::string bytes;
    // Goes out high byte first, so 300 becomes 01 2C whatever the byte order of the machine
    // running the test.
    wire_bytes &u16(uint16_t v)
    {
        bytes += static_cast<char>(v >> 8);
        bytes += static_cast<char>(v & 0xFF);
        return *this;
    }
    wire_bytes &u32(uint32_t v)
    {
        // Shifts of 24, 16, 8 and 0 put the most significant byte first: 0x01020304 is written as
        // 01 02 03 04.
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes += static_cast<char>((v >> shift) & 0xFF);
        return *this;
    }
    // The length counts the terminating NUL, which keeps null and empty apart: null is a length of
    // 0 with nothing after it, "" is a length of 1 and one NUL, and "ab" is a length of 3 followed
    // by three bytes.
    wire_bytes &text(const char *t)
    {
        if (!t)
            return u32(0);
        u32(static_cast<uint32_t>(std::strlen(t) + 1));
        bytes.append(t, std::strlen(t) + 1);
        return *this;
    }
    wire_bytes &raw(const std::string &b)
    {
        bytes += b;
        return *this;
    }
    // A field is its type code, its element count, its length in bytes and then the elements. One
    // float of 1.0 gives count 1, length 4 and the word 0x3F800000.
    wire_bytes &floats(const std::vector<float> &values)
    {
        u16(TYPE_FLOAT).u32(static_cast<uint32_t>(values.size()));
        u32(static_cast<uint32_t>(4 * values.size()));
        for (float f : values) {
            // Copying the bits into an integer keeps the exact float pattern and lets u32 put it
            // in wire order.
            uint32_t w;
            std::memcpy(&w, &f, 4);
            u32(w);
        }
        return *this;
    }
    // Values are unsigned so that a case can state a bit pattern directly, such as 0xFFFFFFFF for
    // -1. An empty vector still writes the count and the byte length, both 0.
    wire_bytes &ints(const std::vector<uint32_t> &values)
    {
        u16(TYPE_INT).u32(static_cast<uint32_t>(values.size())).u32(static_cast<uint32_t>(4 * values.size()));
        for (uint32_t v : values)
            u32(v);
        return *this;
    }
};

// A connected pair: what is written to one end is read from the other.
class socket_pair {
public:
    socket_pair()
    {
        // EXPECT is used because the fatal ASSERT macros return from the function, which gtest
        // does not allow in a constructor.
        EXPECT_EQ(0, socketpair(AF_UNIX, SOCK_STREAM, 0, fds_));
        // Most tests write a whole item before anything reads it, on one thread, so the kernel's
        // buffers have to hold all of it. Both the sending and the receiving side ask for 1 MiB;
        // items that may exceed this go through feed() instead.
        int size = 1 << 20;
        setsockopt(fds_[1], SOL_SOCKET, SO_SNDBUF, &size, sizeof size);
        setsockopt(fds_[0], SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
        writer.fd = fds_[1];
        reader.fd = fds_[0];
        reader.stall_ms = 2000;
        writer.stall_ms = 2000;
    }
    ~socket_pair()
    {
        // The streams hold only copies of these descriptor numbers; the pair closes them, so
        // neither stream may be used after the pair is gone.
        close(fds_[0]);
        close(fds_[1]);
    }
    void write(const std::string &bytes)
    {
        // One send must take everything, as there is no loop for a partial write. MSG_NOSIGNAL
        // turns a closed reader into an error return where SIGPIPE would end the whole test
        // program.
        ASSERT_EQ(static_cast<ssize_t>(bytes.size()), send(fds_[1], bytes.data(), bytes.size(), MSG_NOSIGNAL));
    }
    // Only the sending direction is shut. The reader still gets what is buffered and then sees end
    // of stream, so an item cut short fails at once and the reader does not wait for more bytes.
    void end_writing() { shutdown(fds_[1], SHUT_WR); }

    wire_stream writer, reader;

private:
    // If socketpair fails these stay -1, and the destructor's close calls then only return an
    // error.
    int fds_[2] = {-1, -1};
};

// Sender and receiver share the one name space of this fixture. An item received under its own
// name therefore meets the one that was sent, unless that is removed first or another name is
// given.
class ItemTransfer : public FieldHost {
protected:
    ItemTransfer() : FieldHost(remote_commands, 0) {}
    void SetUp() override
    {
        FieldHost::SetUp();
        // What an item may hold is the same on every machine.
        set_request_limit(2.0 * (1u << 30));
    }
    void TearDown() override
    {
        // The limit is set through a free function and is not a member of the fixture, so it would
        // otherwise carry over into whatever test runs next in this process.
        set_request_limit(0);
        scratch_free_all(&command_scratch, nullptr);
        FieldHost::TearDown();
    }

    // Sends the item into the pair, ends the stream, optionally removes the
    // original (so the sender's own name is free), and receives it.
    int round_trip(const char *name, int kind, const char *given, bool remove_original = false)
    {
        // A fresh pair for each call, so bytes left unread by one transfer cannot be taken for the
        // start of the next.
        socket_pair pair;
        int sent = send_item(pair.writer, sys(), name, kind);
        EXPECT_EQ(0, sent);
        pair.end_writing();
        // The item is already wholly in the socket by now, so removing the entry cannot affect
        // what arrives. It also proves that what the test finds later was made by receive_item.
        if (remove_original) {
            // A macro's name is a file name while its entry lies under the path that
            // macro_store_path makes from it, so the removal has to go through that path.
            EXPECT_EQ(0, remove_path(sys(), kind == KIND_MACRO ? macro_store_path(name).c_str() : name));
        }
        int rc = receive_item(pair.reader, sys(), given, &received, kind);
        scratch_free_all(&command_scratch, nullptr);
        return rc;
    }

    // Feeds the reader bytes that send_item would not produce. They are written in one go before
    // reading starts, so they must fit in the pair's buffers. A null given name leaves the choice
    // of name to the stream.
    int receive_bytes(const std::string &bytes, int kind, const char *given = nullptr)
    {
        socket_pair pair;
        pair.write(bytes);
        pair.end_writing();
        int rc = receive_item(pair.reader, sys(), given, &received, kind);
        scratch_free_all(&command_scratch, nullptr);
        return rc;
    }

    // Filled in by receive_item with the name the sender wrote, even where the item was stored
    // under a given name: sending "empty" to "copy" leaves "empty" here.
    std::string received;
};

TEST_F(ItemTransfer, FrameArrivesWithEveryMemberUnderTheSendersName)
{
    add_ints("df", "i", {1, -2, 2147483647});
    add_floats("df", "f", {0.5f, -1e20f, 3.25f});
    // A null string and an empty one are both sent because they differ only in the length on the
    // wire, 0 against 1. The helper shows null as "(null)", so a mix-up would be seen below.
    add_strings("df", "s", {std::string("ab"), std::nullopt, std::string("")});
    ASSERT_EQ(0, round_trip("df", KIND_DATA_FRAME, nullptr, true));
    EXPECT_EQ("df", received);
    EXPECT_EQ((std::vector<std::string>{"i", "f", "s"}), members_of("df"));
    EXPECT_EQ((std::vector<int32_t>{1, -2, 2147483647}), ints_at("df.i"));
    EXPECT_EQ((std::vector<float>{0.5f, -1e20f, 3.25f}), floats_at("df.f"));
    EXPECT_EQ((std::vector<std::string>{"ab", "(null)", ""}), strings_at("df.s"));
}

TEST_F(ItemTransfer, ZeroLengthFieldsAndGivenNames)
{
    // With no elements there is only a type and a count to carry, so the members must still arrive
    // by name and in order.
    add_ints("empty", "i", {});
    add_strings("empty", "s", {});
    ASSERT_EQ(0, round_trip("empty", KIND_DATA_FRAME, "copy"));
    EXPECT_EQ("empty", received);
    EXPECT_EQ((std::vector<std::string>{"i", "s"}), members_of("copy"));
    EXPECT_TRUE(ints_at("copy.i").empty());

    add_floats("", "lone", {1.5f, 2.5f});
    ASSERT_EQ(0, round_trip("lone", KIND_FIELD, "lone2"));
    EXPECT_EQ((std::vector<float>{1.5f, 2.5f}), floats_at("lone2"));

    // The two classes have different lengths, 2 and 1, which class data allows but a data frame
    // would refuse with ERR_LENGTH_MISMATCH.
    add_class("cld", "c0", {0, 2});
    add_class("cld", "c1", {1});
    ASSERT_EQ(0, round_trip("cld", KIND_CLASS_DATA, "cld2"));
    data_frame cldata;
    // Asking for USAGE_CLDATA checks that the copy arrived as class data, not just as a frame
    // holding the same members.
    EXPECT_EQ(0, read_frame_members(sys(), "cld2", USAGE_CLDATA, cldata));
    int usage = USAGE_CLASS;
    int count = 0;
    EXPECT_EQ(0, get_entry_data(sys(), "cld2.c0", nullptr, &usage, &count, nullptr));
    EXPECT_EQ(2, count);
}

TEST_F(ItemTransfer, ExistingFrameGivesEntryExists)
{
    add_ints("df", "i", {1});
    // The sent frame is left in place, so the receiver finds "df" already taken and must refuse,
    // neither replacing it nor merging into it.
    EXPECT_EQ(ERR_ENTRY_EXISTS, round_trip("df", KIND_DATA_FRAME, nullptr));
}

TEST_F(ItemTransfer, MatricesKeepTheirElementOrder)
{
    ASSERT_EQ(0, put_matrix_rows(sys(), "m23", {{1, 2, 3}, {4, 5, 6}}));
    ASSERT_EQ(0, round_trip("m23", KIND_MATRIX, "r23"));
    EXPECT_EQ((matrix_rows{{1, 2, 3}, {4, 5, 6}}), rows_of(matrix_record_at(sys(), "r23")));

    // 2 x 2 x 3: rows in order of their leading indices, the last fastest.
    void *values = nullptr;
    int32_t dims[] = {2, 2, 3};
    ASSERT_EQ(0, alloc_matrix_values(MATRIX_FLOAT, dims, 3, &values));
    float ***v = static_cast<float ***>(values);
    // Each value spells its own indices, so v[1][0][2] is 102. Any swap of dimensions or rows on
    // the way gives a wrong number at a known place.
    for (int i = 0; i < 2; i++)
        for (int j = 0; j < 2; j++)
            for (int k = 0; k < 3; k++)
                v[i][j][k] = static_cast<float>(100 * i + 10 * j + k);
    // The entry gets a heap copy of the dimensions because dims lives on this function's stack.
    // After create_matrix_entry the test frees neither this block nor the values.
    int32_t *d = static_cast<int32_t *>(malloc(sizeof dims));
    std::memcpy(d, dims, sizeof dims);
    ASSERT_EQ(0, create_matrix_entry(sys(), "m223", values, d, 3, MATRIX_FLOAT));
    ASSERT_EQ(0, round_trip("m223", KIND_MATRIX, "r223"));
    const matrix_record *r = matrix_record_at(sys(), "r223");
    ASSERT_TRUE(r);
    ASSERT_EQ(3, r->ndims);
    for (int32_t i = 0; i < 2; i++)
        for (int32_t j = 0; j < 2; j++)
            for (int32_t k = 0; k < 3; k++) {
                // Elements are looked up by index through matrix_element, so the check does not
                // depend on how the received record lays out its values.
                int32_t at[] = {i, j, k};
                EXPECT_EQ(static_cast<float>(100 * i + 10 * j + k),
                          *static_cast<float *>(matrix_element(r, at)));
            }

    // A flat (column-order) matrix sends like a nested one.
    float *flat = static_cast<float *>(malloc(6 * sizeof(float)));
    // Column by column, these are (1,4), (2,5) and (3,6). Read as two rows of three they give 1 2
    // 3 and 4 5 6, the same matrix as m23.
    const float column_order[] = {1, 4, 2, 5, 3, 6};
    std::memcpy(flat, column_order, sizeof column_order);
    ASSERT_EQ(0, create_flat_matrix_entry(sys(), "flat", flat, 2, 3));
    ASSERT_EQ(0, round_trip("flat", KIND_MATRIX, "rflat"));
    EXPECT_EQ((matrix_rows{{1, 2, 3}, {4, 5, 6}}), rows_of(matrix_record_at(sys(), "rflat")));
}

TEST_F(ItemTransfer, MatricesThatCannotBeSent)
{
    void *values = nullptr;
    int32_t dims[] = {2};
    ASSERT_EQ(0, alloc_matrix_values(MATRIX_INT, dims, 1, &values));
    int32_t *d = static_cast<int32_t *>(malloc(sizeof dims));
    d[0] = 2;
    ASSERT_EQ(0, create_matrix_entry(sys(), "im", values, d, 1, MATRIX_INT));
    add_ints("df", "i", {1});
    // One pair serves all three calls because each is expected to fail and nothing is ever
    // received from it.
    socket_pair pair;
    EXPECT_EQ(ERR_NOT_FLOAT_MATRIX, send_item(pair.writer, sys(), "im", KIND_MATRIX));
    EXPECT_EQ(ERR_UNKNOWN_TYPE, send_item(pair.writer, sys(), "df", KIND_MATRIX));
    EXPECT_EQ(ERR_NOT_FOUND, send_item(pair.writer, sys(), "nothing", KIND_MATRIX));
}

// The caller owns the returned record until it hands it to insert_struct together with
// free_image_record. The pixel and palette values are computed, so equal arguments give equal
// images.
image_record *make_image(int kind, int bits, int width, int height, int palette_entries, const char *file)
{
    image_record *image = nullptr;
    EXPECT_EQ(0, create_image_record(file, width, height, kind, &image));
    image->bits_per_pixel = bits;
    // The modulus keeps each byte within the stated depth: 4 bits give % 16, while 8 and 24 bits
    // both give % 256. At y = 2, x = 3 the sum is 17, stored as 1 in a 4-bit image, which stays
    // inside its 16-entry palette. The factor 7 makes neighbouring rows differ, so rows in the
    // wrong order are noticed.
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width * image->bytes_per_pixel; x++)
            image->rows[y][x] = static_cast<unsigned char>((7 * y + x) % (1 << (bits > 8 ? 8 : bits)));
    if (palette_entries) {
        EXPECT_EQ(0, create_image_palette(palette_entries, &image->palette));
        // The three channels follow different rules so that swapped channels do not compare equal.
        // Blue wraps in its byte: entry 100 gives 300, stored as 44.
        for (int i = 0; i < palette_entries; i++) {
            image->palette->red[i] = static_cast<unsigned char>(i);
            image->palette->green[i] = static_cast<unsigned char>(255 - i);
            image->palette->blue[i] = static_cast<unsigned char>(i * 3);
        }
    }
    return image;
}

// It returns void because the ASSERT macros need that. A fatal failure leaves only this function;
// the calling test goes on.
void expect_same_image(const image_record *a, const image_record *b)
{
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->width, b->width);
    EXPECT_EQ(a->height, b->height);
    EXPECT_EQ(a->kind, b->kind);
    EXPECT_EQ(a->bits_per_pixel, b->bits_per_pixel);
    EXPECT_EQ(a->bytes_per_pixel, b->bytes_per_pixel);
    EXPECT_EQ(a->name ? std::string(a->name) : "(null)", b->name ? std::string(b->name) : "(null)");
    // Both must have a palette or both have none before either is dereferenced, and the counts
    // must agree before memcmp reads that many bytes from each.
    ASSERT_EQ(a->palette == nullptr, b->palette == nullptr);
    if (a->palette) {
        ASSERT_EQ(a->palette->count, b->palette->count);
        size_t n = static_cast<size_t>(a->palette->count);
        EXPECT_EQ(0, std::memcmp(a->palette->red, b->palette->red, n));
        EXPECT_EQ(0, std::memcmp(a->palette->green, b->palette->green, n));
        EXPECT_EQ(0, std::memcmp(a->palette->blue, b->palette->blue, n));
    }
    for (int y = 0; y < a->height; y++)
        EXPECT_EQ(0, std::memcmp(a->rows[y], b->rows[y], static_cast<size_t>(a->width * a->bytes_per_pixel)));
}

TEST_F(ItemTransfer, ImagesOfEveryKindRoundTrip)
{
    // The cases cover an image without name or palette, full and 16-entry palettes, a depth below
    // 8 bits, and pixels of several bytes.
    struct image_case {
        const char *name;
        int kind, bits, palette;
        const char *file;
    };
    const image_case cases[] = {
        {"grey", IMAGE_GREY, 8, 0, nullptr},
        {"indexed", IMAGE_INDEXED, 8, 256, "pic.gif"},
        {"four_bits", IMAGE_INDEXED, 4, 16, "small.gif"},
        {"true", IMAGE_TRUE_COLOUR, 24, 0, "photo"},
    };
    for (const image_case &c : cases) {
        SCOPED_TRACE(c.name);
        image_record *image = make_image(c.kind, c.bits, 5, 3, c.palette, c.file);
        ASSERT_EQ(0, insert_struct(sys(), c.name, USAGE_IMAGE, image, free_image_record));
        // The copy gets another name because the sent image must stay alive: its entry holds the
        // record that the comparison below still reads through a plain pointer.
        std::string copy = std::string(c.name) + "_copy";
        ASSERT_EQ(0, round_trip(c.name, KIND_IMAGE, copy.c_str()));
        int usage = USAGE_IMAGE;
        void *got = nullptr;
        ASSERT_EQ(0, get_struct_data(sys(), copy.c_str(), &usage, &got));
        expect_same_image(image, static_cast<image_record *>(got));
    }
}

TEST_F(ItemTransfer, MacroIsStoredUnderItsReducedBaseName)
{
    ScratchDir dir;
    dir.enter();
    ASSERT_EQ(0, store_include_path("./"));
    dir.write("proc.cmd", "echo one\necho two\n");
    int kind = KIND_MACRO;
    // Probing is what brings the file into the name space: the entry checked below does not come
    // from any store call in this test. The dot of the file name becomes an underscore in it.
    ASSERT_TRUE(probe_item(sys(), "proc.cmd", &kind));
    EXPECT_EQ(KIND_MACRO, kind);
    ASSERT_TRUE(exists("/macros/proc_cmd"));

    // A changed file is read again before it is sent.
    dir.write("proc.cmd", "echo three\n");
    // A fixed time differs from that of the file just written, so the change is noticed without
    // waiting for the clock to move. It also gives the entry a known first string, "1000000",
    // ahead of the macro's lines.
    dir.set_mtime("proc.cmd", 1000000);
    ASSERT_TRUE(probe_item(sys(), "proc.cmd", &kind));
    EXPECT_EQ((std::vector<std::string>{"1000000", "echo three"}), strings_at("/macros/proc_cmd"));

    // The stored entry is removed before receiving, so the time and the line found afterwards must
    // have come over the wire.
    ASSERT_EQ(0, round_trip("proc.cmd", KIND_MACRO, nullptr, true));
    EXPECT_EQ("proc.cmd", received);
    EXPECT_EQ((std::vector<std::string>{"1000000", "echo three"}), strings_at("/macros/proc_cmd"));

    // A name the receiver gives is reduced the same way.
    ASSERT_EQ(0, round_trip("proc.cmd", KIND_MACRO, "sub/other.name.cmd"));
    // The folder part "sub/" is dropped and both dots become underscores: "sub/other.name.cmd"
    // ends as other_name_cmd.
    EXPECT_TRUE(exists("/macros/other_name_cmd"));
}

TEST_F(ItemTransfer, ProbeFindsItemsByKind)
{
    add_ints("df", "i", {1});
    add_floats("", "lone", {1.0f});
    // The kind is both question and answer: KIND_ANY accepts what is found and is overwritten with
    // its kind, while a definite kind restricts the search. It is therefore set again before each
    // probe that asks something new.
    int kind = KIND_ANY;
    EXPECT_TRUE(probe_item(sys(), "df", &kind));
    EXPECT_EQ(KIND_DATA_FRAME, kind);
    kind = KIND_ANY;
    EXPECT_TRUE(probe_item(sys(), "lone", &kind));
    EXPECT_EQ(KIND_FIELD, kind);
    kind = KIND_CLASS_DATA;
    EXPECT_FALSE(probe_item(sys(), "df", &kind));
    kind = KIND_IMAGE;
    EXPECT_FALSE(probe_item(sys(), "nothing", &kind));
    kind = KIND_MACRO;
    EXPECT_FALSE(probe_item(sys(), "no_such_file.cmd", &kind));
}

// ---- Hostile streams -----------------------------------------------------------

struct hostile_case {
    const char *what;
    int kind;
    std::string bytes;
    // The exact return value expected from receive_item, so a case refused for some other reason
    // is noticed.
    int code;
    // An entry that a careless reader would have created, checked after the refusal; null where
    // there is no single such entry to look for.
    const char *must_not_exist;
};

// Some cases sit exactly on a bound so that they get past the size check and fail later. Matrix x9
// claims 2^28 x 1 elements and image i7 claims 2^14 x 2^16 = 2^30 bytes, and both then run out of
// rows. Just beyond, x5 claims 2^14 x 2^14 x 2 = 2^29 elements, and i6 claims 2^16 x 2^15 x 3
// bytes.
TEST_F(ItemTransfer, HostileStreamsAreRefusedAndCreateNothing)
{
    // Both folders exist, so a name leading into them cannot be refused merely because its parent
    // was not found.
    ASSERT_EQ(0, make_directory(sys(), "/ui"));
    ASSERT_EQ(0, make_directory(sys(), "/work"));
    // Sound bodies for the cases that test a name: with nothing wrong after it, only the name can
    // cause the refusal.
    const std::string one_float = wire_bytes().floats({1.0f}).bytes;
    const std::string no_member = wire_bytes().u32(0).bytes;
    // The streams follow the wire layouts. A frame is its name, a member count, and for each
    // member a usage, a name and a field. A matrix is its name, its dimensions as ints, then one
    // float field per row. An image is its name, its file name, width, height, kind, bits per
    // pixel, bytes per pixel and palette size, then palette and pixels.
    const std::vector<hostile_case> cases = {
        {"null name", KIND_FIELD, wire_bytes().text(nullptr).raw(one_float).bytes, ERR_SOCKET_RECEIVE, nullptr},
        {"name into /ui", KIND_DATA_FRAME, wire_bytes().text("/ui/x").raw(no_member).bytes, ERR_SOCKET_RECEIVE,
         "/ui/x"},
        {"the /ui directory itself", KIND_DATA_FRAME, wire_bytes().text("ui").raw(no_member).bytes,
         ERR_SOCKET_RECEIVE, nullptr},
        {"a frame named like /ui", KIND_DATA_FRAME, wire_bytes().text("ui.x.y").raw(no_member).bytes,
         ERR_SOCKET_RECEIVE, nullptr},
        {"relative through ..", KIND_FIELD, wire_bytes().text("work/../macros/evil").raw(one_float).bytes,
         ERR_SOCKET_RECEIVE, "/macros/evil"},
        {"a frame part in /macros", KIND_FIELD, wire_bytes().text("/macros/m.f").raw(one_float).bytes,
         ERR_SOCKET_RECEIVE, "/macros/m"},
        {"member usage 300", KIND_DATA_FRAME,
         wire_bytes().text("d1").u32(1).u16(300).text("a").raw(one_float).bytes, ERR_SOCKET_RECEIVE, "d1.a"},
        {"member name with a dot", KIND_DATA_FRAME,
         wire_bytes().text("d2").u32(1).u16(101).text("a.b").raw(one_float).bytes, ERR_SOCKET_RECEIVE, "d2.a"},
        {"member name with a slash", KIND_DATA_FRAME,
         wire_bytes().text("d3").u32(1).u16(101).text("/ui/a").raw(one_float).bytes, ERR_SOCKET_RECEIVE,
         "/ui/a"},
        {"empty member name", KIND_DATA_FRAME,
         wire_bytes().text("d4").u32(1).u16(101).text("").raw(one_float).bytes, ERR_SOCKET_RECEIVE, nullptr},
        {"class of floats", KIND_CLASS_DATA,
         wire_bytes().text("c1").u32(1).u16(201).text("k").raw(one_float).bytes, ERR_SOCKET_RECEIVE, "c1.k"},
        {"unknown element type", KIND_FIELD, wire_bytes().text("f1").u16(7).u32(0).bytes, ERR_NOT_BASIC_TYPE,
         "f1"},
        {"macro not of strings", KIND_MACRO, wire_bytes().text("m.cmd").raw(one_float).bytes, ERR_SOCKET_RECEIVE,
         "/macros/m_cmd"},
        {"no dimensions", KIND_MATRIX, wire_bytes().text("x1").ints({}).bytes, ERR_SOCKET_RECEIVE, "x1"},
        {"33 dimensions", KIND_MATRIX, wire_bytes().text("x2").ints(std::vector<uint32_t>(33, 1)).bytes,
         ERR_SOCKET_RECEIVE, "x2"},
        {"a zero dimension", KIND_MATRIX, wire_bytes().text("x3").ints({2, 0}).bytes, ERR_SOCKET_RECEIVE, "x3"},
        {"a negative dimension", KIND_MATRIX, wire_bytes().text("x4").ints({0xFFFFFFFFu}).bytes,
         ERR_SOCKET_RECEIVE, "x4"},
        {"product beyond 2^28", KIND_MATRIX, wire_bytes().text("x5").ints({1u << 14, 1u << 14, 2}).bytes,
         ERR_SOCKET_RECEIVE, "x5"},
        {"product that overflows 64 bits", KIND_MATRIX,
         wire_bytes().text("x6").ints({0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF}).bytes, ERR_SOCKET_RECEIVE,
         "x6"},
        {"row of the wrong length", KIND_MATRIX, wire_bytes().text("x7").ints({2, 2}).floats({1, 2, 3}).bytes,
         ERR_SOCKET_RECEIVE, "x7"},
        {"row of ints", KIND_MATRIX, wire_bytes().text("x8").ints({1, 2}).ints({1, 2}).bytes, ERR_SOCKET_RECEIVE,
         "x8"},
        {"rows that stop", KIND_MATRIX, wire_bytes().text("x9").ints({1u << 28, 1}).floats({1}).bytes,
         ERR_SOCKET_RECEIVE, "x9"},
        {"image kind 3", KIND_IMAGE, wire_bytes().text("i1").text(nullptr).u32(1).u32(1).u32(3).u32(8).u32(1).u32(0).raw("x").bytes,
         ERR_SOCKET_RECEIVE, "i1"},
        {"9 bits per pixel", KIND_IMAGE, wire_bytes().text("i2").text(nullptr).u32(1).u32(1).u32(1).u32(9).u32(1).u32(0).raw("x").bytes,
         ERR_SOCKET_RECEIVE, "i2"},
        {"true colour of 1 byte", KIND_IMAGE, wire_bytes().text("i3").text(nullptr).u32(1).u32(1).u32(2).u32(24).u32(1).u32(0).raw("x").bytes,
         ERR_SOCKET_RECEIVE, "i3"},
        {"257 palette entries", KIND_IMAGE, wire_bytes().text("i4").text(nullptr).u32(1).u32(1).u32(1).u32(8).u32(1).u32(257).bytes,
         ERR_SOCKET_RECEIVE, "i4"},
        {"zero width", KIND_IMAGE, wire_bytes().text("i5").text(nullptr).u32(0).u32(1).u32(0).u32(8).u32(1).u32(0).bytes,
         ERR_SOCKET_RECEIVE, "i5"},
        {"pixels beyond 2^30", KIND_IMAGE, wire_bytes().text("i6").text(nullptr).u32(1u << 16).u32(1u << 15).u32(2).u32(24).u32(3).u32(0).bytes,
         ERR_SOCKET_RECEIVE, "i6"},
        {"rows that stop", KIND_IMAGE, wire_bytes().text("i7").text(nullptr).u32(1u << 14).u32(1u << 16).u32(0).u32(8).u32(1).u32(0).raw("abc").bytes,
         ERR_SOCKET_RECEIVE, "i7"},
        {"palette that stops", KIND_IMAGE, wire_bytes().text("i8").text(nullptr).u32(2).u32(2).u32(1).u32(8).u32(1).u32(200).raw("ab").bytes,
         ERR_SOCKET_RECEIVE, "i8"},
    };
    for (const hostile_case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.code, receive_bytes(c.bytes, c.kind));
        if (c.must_not_exist) {
            EXPECT_FALSE(exists(c.must_not_exist));
        }
    }
    // The receiver's own name may lie in /ui.
    EXPECT_EQ(0, receive_bytes(wire_bytes().text("anything").raw(one_float).bytes, KIND_FIELD, "/ui/value"));
    EXPECT_TRUE(exists("/ui/value"));
}

// A name the sender chose names one entry of the receiving folder: a frame
// part would graft members into a local frame (a table of peers, a survey), a
// path would reach another folder.
TEST_F(ItemTransfer, SenderNamesAreOnePlainEntryOfTheReceivingFolder)
{
    // This frame is what a name such as "data.sub" would reach into. Its member list is compared
    // after every case and must remain just x.
    add_ints("data", "x", {1, 2});
    ASSERT_EQ(0, make_directory(sys(), "/work"));
    const std::string one_float = wire_bytes().floats({1.0f}).bytes;
    const std::string one_member = wire_bytes().u32(1).u16(101).text("m").raw(one_float).bytes;
    // The table below keeps only a pointer to these characters, so the string has to outlive it.
    const std::string long_name(300, 'n');
    struct name_case {
        const char *name;
        int kind;
        std::string body;
    };
    const std::vector<name_case> refused = {
        {"data.sub", KIND_FIELD, one_float},     {"data.sub", KIND_DATA_FRAME, one_member},
        {"data.sub", KIND_CLASS_DATA, one_member}, {"work/x", KIND_FIELD, one_float},
        {"/x", KIND_FIELD, one_float},           {"..", KIND_FIELD, one_float},
        {"../x", KIND_FIELD, one_float},         {"", KIND_FIELD, one_float},
        {"x.", KIND_FIELD, one_float},           {long_name.c_str(), KIND_FIELD, one_float},
        {"a/", KIND_MACRO, wire_bytes().u16(TYPE_STRING).u32(0).u32(0).bytes},
    };
    for (const name_case &c : refused) {
        SCOPED_TRACE(std::string(c.name).substr(0, 20) + " kind " + std::to_string(c.kind));
        EXPECT_EQ(ERR_SOCKET_RECEIVE, receive_bytes(wire_bytes().text(c.name).raw(c.body).bytes, c.kind));
        const std::string detail = take_error_detail(ERR_SOCKET_RECEIVE);
        // The error detail must quote the refused name, cut to 64 characters: for the 300-letter
        // name it holds 64 letters between the quotes.
        EXPECT_NE(std::string::npos, detail.find("\"" + std::string(c.name).substr(0, 64) + "\"")) << detail;
        EXPECT_EQ((std::vector<std::string>{"x"}), members_of("data"));
        EXPECT_FALSE(exists("/work/x"));
        EXPECT_FALSE(exists("/x"));
    }
    EXPECT_EQ(0, receive_bytes(wire_bytes().text("plain").raw(one_float).bytes, KIND_FIELD));
    EXPECT_TRUE(exists("plain"));
    // The receiving user's own name keeps the name space's rules.
    EXPECT_EQ(0, receive_bytes(wire_bytes().text("anything").floats({3.0f, 4.0f}).bytes, KIND_FIELD, "data.y"));
    // Two floats are sent because x has two elements, and members of a data frame must agree in
    // length. The dotted name that was refused from a sender is accepted from the receiver.
    EXPECT_EQ((std::vector<std::string>{"x", "y"}), members_of("data"));
}

// A transfer that fails leaves nothing of its item: a frame is placed only
// once every member came, and a member the frame refuses takes it away
// again. The same item under the same name is then received whole.
TEST_F(ItemTransfer, FailedTransfersLeaveNothingBehind)
{
    add_ints("data", "x", {1, 2});
    const std::string one_float = wire_bytes().floats({1.0f}).bytes;
    const std::string two_floats = wire_bytes().floats({1.0f, 2.0f}).bytes;
    const std::string one_class = wire_bytes().ints({0}).bytes;
    // Builds one member as it stands in a frame's stream: usage, name, field. Cases can then join
    // sound and faulty members freely.
    auto member = [](uint16_t usage, const char *name, const std::string &field) {
        return wire_bytes().u16(usage).text(name).raw(field).bytes;
    };
    struct failed_case {
        const char *what;
        int kind;
        const char *given;  // null: the sender's name
        std::string bytes;
        int code;
        // Received right after the failure, under the same name. It could not succeed if the
        // failed transfer had left an entry there.
        std::string sound;  // the whole item under the same name
        // For nested names this is the topmost entry the transfer would create. "top.mid.sub"
        // lists "top", since the parents made on the way must go as well, whereas "data.sub" lists
        // only itself because data was there before.
        const char *made;   // the entry the item makes: a frame, or a member of data
    };
    // Faults come after at least one good member where possible, so there is something to undo.
    // The frame fr1 claims three members and stops after the second one's name; cl2 claims
    // 4294967295 classes and delivers two, so the count alone must not decide how much is set
    // aside.
    const failed_case cases[] = {
        {"a frame cut after one member", KIND_DATA_FRAME, nullptr,
         wire_bytes().text("fr1").u32(3).raw(member(101, "a", one_float)).u16(101).text("b").bytes,
         ERR_SOCKET_RECEIVE, wire_bytes().text("fr1").u32(1).raw(member(101, "a", one_float)).bytes, "fr1"},
        {"a second member of the same name", KIND_DATA_FRAME, nullptr,
         wire_bytes().text("fr2").u32(2).raw(member(101, "a", one_float)).raw(member(101, "a", one_float)).bytes,
         ERR_ENTRY_EXISTS, wire_bytes().text("fr2").u32(1).raw(member(101, "a", one_float)).bytes, "fr2"},
        {"a second member of another length", KIND_DATA_FRAME, nullptr,
         wire_bytes().text("fr3").u32(2).raw(member(101, "a", one_float)).raw(member(101, "b", two_floats)).bytes,
         ERR_LENGTH_MISMATCH, wire_bytes().text("fr3").u32(1).raw(member(101, "a", one_float)).bytes, "fr3"},
        {"a member name with a dot after a sound one", KIND_DATA_FRAME, nullptr,
         wire_bytes().text("fr4").u32(2).raw(member(101, "a", one_float)).raw(member(101, "x.y", one_float)).bytes,
         ERR_SOCKET_RECEIVE, wire_bytes().text("fr4").u32(1).raw(member(101, "a", one_float)).bytes, "fr4"},
        {"a class of floats", KIND_CLASS_DATA, nullptr,
         wire_bytes().text("cl1").u32(1).raw(member(201, "k", one_float)).bytes, ERR_SOCKET_RECEIVE,
         wire_bytes().text("cl1").u32(1).raw(member(201, "k", one_class)).bytes, "cl1"},
        {"many classes cut short", KIND_CLASS_DATA, nullptr,
         wire_bytes().text("cl2").u32(0xFFFFFFFFu).raw(member(201, "c0", one_class)).raw(member(201, "c1", one_class)).bytes,
         ERR_SOCKET_RECEIVE, wire_bytes().text("cl2").u32(1).raw(member(201, "c0", one_class)).bytes, "cl2"},
        {"a new frame below new frames", KIND_DATA_FRAME, "top.mid.sub",
         wire_bytes().text("x").u32(2).raw(member(101, "a", one_float)).raw(member(101, "b", two_floats)).bytes,
         ERR_LENGTH_MISMATCH, wire_bytes().text("x").u32(1).raw(member(101, "a", one_float)).bytes, "top"},
        {"a new frame inside the receiver's frame", KIND_DATA_FRAME, "data.sub",
         wire_bytes().text("x").u32(2).raw(member(101, "a", one_float)).raw(member(101, "a", one_float)).bytes,
         ERR_ENTRY_EXISTS, wire_bytes().text("x").u32(1).raw(member(101, "a", one_float)).bytes, "data.sub"},
    };
    for (const failed_case &c : cases) {
        SCOPED_TRACE(c.what);
        // The frame that holds the members, which is not always the entry to remove: for
        // "top.mid.sub" the single member is counted there, while the clean-up takes "top" with
        // all below it.
        const std::string name = c.given ? c.given : c.made;
        EXPECT_EQ(c.code, receive_bytes(c.bytes, c.kind, c.given));
        EXPECT_FALSE(exists(c.made));
        EXPECT_EQ((std::vector<std::string>{"x"}), members_of("data"));
        ASSERT_EQ(0, receive_bytes(c.sound, c.kind, c.given));
        EXPECT_EQ(1u, members_of(name.c_str()).size());
        // A frame inside data is taken out as a member of data, which leaves data with x alone, as
        // the check in each round requires.
        if (std::string(c.made) == "data.sub")
            EXPECT_EQ(0, remove_frame_member(sys(), "data", "sub"));
        else
            EXPECT_EQ(0, remove_path(sys(), c.made));
    }
}

// Sends the bytes from a thread of its own, then ends the stream: for more
// than the socket pair holds.
std::thread feed(int fd, const std::string &bytes)
{
    // The bytes are captured by reference, so the caller must keep the string alive and unchanged
    // until it has joined the thread.
    return std::thread([fd, &bytes] {
        size_t sent = 0;
        while (sent < bytes.size()) {
            ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            // An error, such as the reader having closed its end, stops the loop so that the
            // thread ends and can be joined.
            if (n <= 0)
                break;
            sent += static_cast<size_t>(n);
        }
        shutdown(fd, SHUT_WR);
    });
}

// A peer that claims a large item and stops after a little of it costs about
// what it sent, not the heap block (and its header) of every one-byte row or
// empty text it sent; all of it is freed when the transfer fails.
TEST_F(ItemTransfer, ALittleOfALargeClaimCostsWhatArrived)
{
    if (!heap_meter::available())
        GTEST_SKIP() << "the heap is weighed by the sanitizer's allocation hooks";
    struct claim_case {
        const char *what;
        int kind;
        std::string head;
        std::string unit;  // sent again and again after the head
        size_t units;
    };
    // Each stream ends well before its claim is met. An empty text takes 5 bytes, a 4-byte length
    // and its NUL, so 400000 of them make 2,000,000 bytes out of a claimed 2^24 texts. The image
    // sends 2^21 of its 2^22 rows.
    const claim_case cases[] = {
        {"2^24 empty texts", KIND_FIELD, wire_bytes().text("texts").u16(TYPE_STRING).u32(1u << 24).bytes,
         wire_bytes().text("").bytes, 400000},
        {"2^22 one-byte rows", KIND_IMAGE,
         wire_bytes().text("img").text(nullptr).u32(1).u32(1u << 22).u32(0).u32(8).u32(1).u32(0).bytes, "r",
         1u << 21},
    };
    for (const claim_case &c : cases) {
        SCOPED_TRACE(c.what);
        std::string bytes = c.head;
        for (size_t i = 0; i < c.units; i++)
            bytes += c.unit;
        socket_pair pair;
        int rc = 0;
        int64_t peak = 0, held = 0;
        {
            // The stream's bytes and the socket pair are made before the meter, so that its
            // figures are about the transfer. Both figures are read after the join, when the
            // sending thread has finished.
            heap_meter meter;
            std::thread peer = feed(pair.writer.fd, bytes);
            rc = receive_item(pair.reader, sys(), nullptr, &received, c.kind);
            peer.join();
            peak = meter.peak();
            held = meter.held();
        }
        EXPECT_EQ(ERR_SOCKET_RECEIVE, rc);
        const double sent = static_cast<double>(bytes.size());
        std::printf("%s: %.0f bytes sent, the heap grew by %lld at most (%.2f times)\n", c.what, sent,
                    static_cast<long long>(peak), static_cast<double>(peak) / sent);
        // The bound grows with what was sent, not with what was claimed, plus a fixed allowance of
        // two receive pieces. For the texts this is about 4 MB and that allowance.
        EXPECT_LT(static_cast<double>(peak), 2 * sent + 2.0 * receive_piece_bytes);
        EXPECT_LT(held, 256 * 1024);  // the stream's read-ahead buffer is kept
        EXPECT_FALSE(exists(received.c_str()));
    }
}

// What an item would hold once whole is counted against the request limit as
// its sizes become known: a complete item beyond it is refused with -2 and
// leaves nothing, however few bytes carried it.
TEST_F(ItemTransfer, ItemsBeyondTheRequestLimitAreRefused)
{
    const std::string empty_int = wire_bytes().u16(TYPE_INT).u32(0).bytes;  // no block after a count of 0
    wire_bytes frame;
    // All three streams are far smaller than the 1 MiB limit set below: about 293,000 bytes for
    // these members, 327,680 for the texts and 65,536 for the rows, plus short heads. A reader
    // that counted only arriving bytes would accept them; the cost lies in the records and blocks
    // kept for each small part.
    frame.text("wide").u32(16000);
    for (int i = 0; i < 16000; i++)
        frame.u16(101).text(("m" + std::to_string(i)).c_str()).raw(empty_int);
    wire_bytes texts;
    texts.text("texts").u16(TYPE_STRING).u32(1u << 16);
    for (int i = 0; i < (1 << 16); i++)
        texts.text("");
    wire_bytes rows;
    rows.text("rows").text(nullptr).u32(1).u32(1u << 16).u32(0).u32(8).u32(1).u32(0).raw(std::string(1u << 16, 'r'));
    const hostile_case cases[] = {
        {"16000 empty members", KIND_DATA_FRAME, frame.bytes, ERR_NO_MEMORY, "wide"},
        {"2^16 empty texts", KIND_FIELD, texts.bytes, ERR_NO_MEMORY, "texts"},
        {"2^16 one-byte rows", KIND_IMAGE, rows.bytes, ERR_NO_MEMORY, "rows"},
    };
    // Receives one case with the sender on its own thread, since the reader may stop early and the
    // stream need not fit in the socket buffers.
    auto receive_fed = [&](const hostile_case &c) {
        socket_pair pair;
        std::thread peer = feed(pair.writer.fd, c.bytes);
        int rc = receive_item(pair.reader, sys(), nullptr, &received, c.kind);
        char rest[4096];
        // Without this the sending thread could block for good in send once the buffers are full,
        // and the join below would never return. The loop ends when the sender shuts down its side
        // and recv returns 0.
        while (recv(pair.reader.fd, rest, sizeof rest, 0) > 0) {
            // what a refused peer still sends
        }
        peer.join();
        scratch_free_all(&command_scratch, nullptr);
        return rc;
    };
    // Replaces the 2 GiB limit from SetUp for this test; TearDown clears whatever limit is in
    // force at the end.
    set_request_limit(1u << 20);
    for (const hostile_case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.code, receive_fed(c));
        EXPECT_FALSE(exists(c.must_not_exist));
    }
    // Under a limit that holds them they arrive whole.
    set_request_limit(64u << 20);
    // The very same bytes are accepted now, which shows that the refusals came from the limit and
    // not from a malformed stream, and that the names were left free.
    for (const hostile_case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(0, receive_fed(c));
        EXPECT_TRUE(exists(c.must_not_exist));
    }
}

}  // namespace
}  // namespace ril
