// Reading the first image of a GIF file (any version) into an indexed image.
//
// Everything the file says is checked before it is trusted: sizes against
// the bytes left, the LZW prefix chains against the table size, pixel
// positions against the image. A bad file fails the read; it never makes
// the engine crash, hang or allocate without bound.
#include <errno.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <memory>
#include <new>
#include <string>
#include <vector>

#include "kernel/images/gif_codec.h"
#include "kernel/images/image.h"
#include "kernel/platform/block_size.h"
#include "kernel/platform/error_detail.h"
#include "kernel/platform/memory_limit.h"

namespace ril {
namespace {

constexpr long most_stray_bytes = 100000;
// Bytes read before the first image: its extensions (comments, application
// data) take a few kilobytes in any real file.
constexpr uint64_t most_extension_bytes = 16u << 20;
constexpr int lzw_codes = 4096;
constexpr int lzw_widest = 12;
// No valid LZW string is longer than the table; a longer prefix chain
// only comes from corrupt data (it may even cycle).
constexpr int lzw_longest_chain = lzw_codes;

struct palette_deleter {
    void operator()(image_palette *palette) const { free_image_palette(palette); }
};
using palette_ptr = std::unique_ptr<image_palette, palette_deleter>;

// A cursor over the file's bytes; every read checks the end.
struct byte_cursor {
    const unsigned char *at;
    const unsigned char *end;

    size_t left() const { return static_cast<size_t>(end - at); }

    int next_byte()
    {
        return at < end ? *at++ : -1;
    }

    bool take(size_t n, const unsigned char **bytes)
    {
        if (left() < n)
            return false;
        *bytes = at;
        at += n;
        return true;
    }
};

int read_u16(const unsigned char *bytes)
{
    return bytes[0] | (bytes[1] << 8);
}

int read_colour_table(byte_cursor &in, int bits, palette_ptr &palette)
{
    const int count = 1 << bits;
    const unsigned char *bytes;
    if (!in.take(static_cast<size_t>(count) * 3, &bytes))
        return ERR_GENERAL;
    image_palette *table;
    int rc = create_image_palette(count, &table);
    if (rc != 0)
        return rc;
    for (int i = 0; i < count; i++) {
        table->red[i] = bytes[3 * i];
        table->green[i] = bytes[3 * i + 1];
        table->blue[i] = bytes[3 * i + 2];
    }
    palette.reset(table);
    return 0;
}

// A file without any colour table is shown in grey levels.
int make_grey_palette(int bits, palette_ptr &palette)
{
    const int count = 1 << bits;
    image_palette *table;
    int rc = create_image_palette(count, &table);
    if (rc != 0)
        return rc;
    for (int i = 0; i < count; i++) {
        unsigned char level = static_cast<unsigned char>(i * 255 / (count - 1));
        table->red[i] = table->green[i] = table->blue[i] = level;
    }
    palette.reset(table);
    return 0;
}

int skip_sub_blocks(byte_cursor &in)
{
    for (;;) {
        int length = in.next_byte();
        if (length < 0)
            return ERR_GENERAL;
        if (length == 0)
            return 0;
        const unsigned char *skipped;
        if (!in.take(static_cast<size_t>(length), &skipped))
            return ERR_GENERAL;
    }
}

// Skips extensions and stray bytes up to the first image descriptor (after
// its "," byte).
int find_image_descriptor(byte_cursor &in)
{
    long stray = 0;
    for (;;) {
        int byte = in.next_byte();
        if (byte < 0)
            return ERR_GENERAL;
        if (byte == 0x2C)
            return 0;
        if (byte == 0x21) {
            if (in.next_byte() < 0 || skip_sub_blocks(in) != 0)
                return ERR_GENERAL;
            continue;
        }
        if (++stray > most_stray_bytes)
            return ERR_GENERAL;
    }
}

// Joins the image's data sub-blocks; a missing terminator (end of file) is
// left to the decoder, which fails only if it needs the missing bytes.
void gather_sub_blocks(byte_cursor &in, std::vector<unsigned char> &data)
{
    data.reserve(in.left());
    for (;;) {
        int length = in.next_byte();
        if (length <= 0)
            return;
        size_t n = static_cast<size_t>(length) < in.left() ? static_cast<size_t>(length) : in.left();
        const unsigned char *bytes;
        in.take(n, &bytes);
        data.insert(data.end(), bytes, bytes + n);
        if (n < static_cast<size_t>(length))
            return;
    }
}

// LZW decoding of GIF image data (codes least significant bit first) into
// out[0, total). Pixels the data do not reach stay as they are.
int lzw_decode(const std::vector<unsigned char> &data, int min_size, unsigned char *out,
               size_t total)
{
    uint16_t prefix[lzw_codes] = {};
    unsigned char suffix[lzw_codes] = {};
    unsigned char stack[lzw_longest_chain + 1];

    const int clear = 1 << min_size;
    const int end = clear + 1;
    int width = min_size + 1;
    int next = clear + 2;
    int previous = -1;  // -1: the next code is the first after a clear
    unsigned char first = 0;

    const unsigned char *bytes = data.data();
    const size_t byte_count = data.size();
    size_t read_at = 0;
    uint64_t bits = 0;
    int bit_count = 0;
    size_t written = 0;

    for (;;) {
        while (bit_count < width) {
            if (read_at >= byte_count)
                // Data that stop short of the end code are only acceptable
                // once every pixel is there.
                return written == total ? 0 : ERR_GENERAL;
            bits |= static_cast<uint64_t>(bytes[read_at++]) << bit_count;
            bit_count += 8;
        }
        int code = static_cast<int>(bits & ((1u << width) - 1));
        bits >>= width;
        bit_count -= width;

        if (code == clear) {
            width = min_size + 1;
            next = clear + 2;
            previous = -1;
            continue;
        }
        if (code == end)
            return 0;
        if (previous < 0) {
            if (code >= next)
                code = 0;
            if (written >= total)
                return ERR_GENERAL;
            out[written++] = static_cast<unsigned char>(code);
            previous = code;
            first = static_cast<unsigned char>(code);
            continue;
        }

        int depth = 0;
        int walk = code;
        if (code >= next) {
            stack[depth++] = first;
            walk = previous;
        }
        while (walk >= clear) {
            if (depth >= lzw_longest_chain)
                return ERR_GENERAL;
            stack[depth++] = suffix[walk];
            walk = prefix[walk];
        }
        if (depth >= lzw_longest_chain)
            return ERR_GENERAL;
        stack[depth++] = static_cast<unsigned char>(walk);
        first = static_cast<unsigned char>(walk);

        if (total - written < static_cast<size_t>(depth))
            return ERR_GENERAL;
        unsigned char *to = out + written;
        written += depth;
        while (depth > 0)
            *to++ = stack[--depth];

        if (next < lzw_codes) {
            prefix[next] = static_cast<uint16_t>(previous);
            suffix[next] = first;
            next++;
            if (next == (1 << width) && width < lzw_widest)
                width++;
        }
        previous = code;
    }
}

// Row r of the data stream lands on row interlaced_row(r) of the image:
// every 8th row from 0, every 8th from 4, every 4th from 2, every 2nd from 1.
int32_t interlaced_row(int32_t r, int32_t height)
{
    static const int32_t starts[4] = {0, 4, 2, 1};
    static const int32_t steps[4] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; pass++) {
        int32_t rows_in_pass =
            height > starts[pass] ? (height - starts[pass] + steps[pass] - 1) / steps[pass] : 0;
        if (r < rows_in_pass)
            return starts[pass] + r * steps[pass];
        r -= rows_in_pass;
    }
    return 0;
}

// Hands the decoded pixels to a new row array of the record.
int fill_rows(const unsigned char *pixels, int32_t width, int32_t height, bool interlaced,
              image_record *record)
{
    unsigned char **rows = static_cast<unsigned char **>(calloc(height, sizeof(unsigned char *)));
    if (!rows)
        return ERR_NO_MEMORY;
    for (int32_t r = 0; r < height; r++) {
        int32_t y = interlaced ? interlaced_row(r, height) : r;
        rows[y] = static_cast<unsigned char *>(malloc(width));
        if (!rows[y]) {
            for (int32_t i = 0; i < height; i++)
                free(rows[i]);
            free(rows);
            return ERR_NO_MEMORY;
        }
        memcpy(rows[y], pixels + static_cast<size_t>(r) * width, width);
    }
    record->rows = rows;
    return 0;
}

int decode_image(const unsigned char *data, size_t size, image_record *record)
{
    byte_cursor in{data, data + size};
    const unsigned char *header;
    if (!in.take(13, &header) || memcmp(header, "GIF", 3) != 0)
        return ERR_GENERAL;
    int32_t width = read_u16(header + 6);
    int32_t height = read_u16(header + 8);
    const int screen_flags = header[10];
    int bits = (screen_flags & 7) + 1;

    palette_ptr palette;
    int rc;
    if ((screen_flags & 0x80) && (rc = read_colour_table(in, bits, palette)) != 0)
        return rc;

    const unsigned char *descriptor;
    if (find_image_descriptor(in) != 0 || !in.take(9, &descriptor))
        return ERR_GENERAL;
    width = read_u16(descriptor + 4);
    height = read_u16(descriptor + 6);
    const int image_flags = descriptor[8];
    const bool interlaced = (image_flags & 0x40) != 0;
    if (image_flags & 0x80) {
        // The pixels index the local table, so its size sets the bits.
        bits = (image_flags & 7) + 1;
        if ((rc = read_colour_table(in, bits, palette)) != 0)
            return rc;
    }
    if (width == 0 || height == 0)
        return ERR_GENERAL;
    if (!palette && (rc = make_grey_palette(bits, palette)) != 0)
        return rc;

    int min_size = in.next_byte();
    if (min_size < 2 || min_size > 8)
        return ERR_GENERAL;
    // Each code takes at least 3 bits and yields at most 4096 pixels: an
    // image larger than that bound is a lie about its size.
    const uint64_t pixel_count = static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
    if (pixel_count > static_cast<uint64_t>(in.left()) * 8 / 3 * lzw_codes)
        return ERR_GENERAL;

    // The pixels, then the rows made of them.
    if (!request_fits(static_cast<double>(pixel_count), 2))
        return ERR_NO_MEMORY;

    std::vector<unsigned char> codes;
    std::unique_ptr<unsigned char, free_deleter> pixels;
    try {
        gather_sub_blocks(in, codes);
    } catch (const std::bad_alloc &) {
        return ERR_NO_MEMORY;
    }
    pixels.reset(static_cast<unsigned char *>(calloc(pixel_count, 1)));
    if (!pixels)
        return ERR_NO_MEMORY;
    if ((rc = lzw_decode(codes, min_size, pixels.get(), pixel_count)) != 0)
        return rc;
    if ((rc = fill_rows(pixels.get(), width, height, interlaced, record)) != 0)
        return rc;

    record->width = width;
    record->height = height;
    record->kind = IMAGE_INDEXED;
    record->bits_per_pixel = bits;
    record->bytes_per_pixel = 1;
    record->palette = palette.release();
    return 0;
}

// ---- Reading a file: only the bytes the first image needs ---------------------

// Reads n bytes of the file onto the end of bytes; false at the end of the
// file or on an error (what was read stays).
bool take_from_file(FILE *in, size_t n, std::vector<unsigned char> &bytes)
{
    const size_t at = bytes.size();
    bytes.resize(at + n);
    const size_t got = fread(bytes.data() + at, 1, n, in);
    bytes.resize(at + got);
    return got == n;
}

// Copies sub-blocks up to their terminator, at most `most` bytes of data.
// False when the file ends first or the blocks hold more.
bool take_sub_blocks(FILE *in, uint64_t most, std::vector<unsigned char> &bytes)
{
    uint64_t data = 0;
    for (;;) {
        if (!take_from_file(in, 1, bytes))
            return false;
        const unsigned char length = bytes.back();
        if (length == 0)
            return true;
        data += length;
        if (data > most || !take_from_file(in, length, bytes))
            return false;
    }
}

// The bytes of a GIF file up to the end of its first image's data, read as
// the format lays them out: the header is checked before anything else is
// read, blocks before the image are bounded as decode_image bounds them,
// and the image's data by what its size can need. A file that is no GIF
// (a device that never ends among them) is read no further than its first
// 13 bytes. 0, or ERR_GENERAL when reading fails.
int read_first_image_bytes(FILE *in, std::vector<unsigned char> &bytes)
{
    // A file that is no GIF is read no further; the decoder refuses it.
    if (!take_from_file(in, 13, bytes) || memcmp(bytes.data(), "GIF", 3) != 0)
        return ferror(in) ? ERR_GENERAL : 0;
    const int screen_flags = bytes[10];
    if ((screen_flags & 0x80) && !take_from_file(in, size_t{3} << ((screen_flags & 7) + 1), bytes))
        return 0;  // the decoder names what is missing
    long stray = 0;
    for (;;) {
        if (!take_from_file(in, 1, bytes))
            return 0;
        const unsigned char byte = bytes.back();
        if (byte == 0x2C)
            break;
        if (byte == 0x21) {
            const uint64_t allowed = most_extension_bytes > bytes.size() ? most_extension_bytes - bytes.size() : 0;
            if (!take_from_file(in, 1, bytes) || !take_sub_blocks(in, allowed, bytes))
                return 0;
            continue;
        }
        if (++stray > most_stray_bytes)
            return 0;
    }
    if (!take_from_file(in, 9, bytes))
        return 0;
    const unsigned char *descriptor = bytes.data() + bytes.size() - 9;
    const uint64_t pixels = static_cast<uint64_t>(read_u16(descriptor + 4)) * read_u16(descriptor + 6);
    const int image_flags = descriptor[8];
    if ((image_flags & 0x80) && !take_from_file(in, size_t{3} << ((image_flags & 7) + 1), bytes))
        return 0;
    if (!take_from_file(in, 1, bytes))  // the code size
        return 0;
    // At most 12 bits a code and a pixel from every code but clear codes,
    // which an encoder sends once per table: twice that is ample.
    take_sub_blocks(in, 3 * pixels + 1024, bytes);
    return ferror(in) ? ERR_GENERAL : 0;
}

}  // namespace

int decode_gif(const unsigned char *data, size_t size, image_record *record)
{
    memset(record, 0, sizeof(*record));
    return decode_image(data, size, record);
}

int read_gif_image(const char *file, image_record *record)
{
    memset(record, 0, sizeof(*record));
    FILE *in = open_file(file, "rb");
    if (!in)
        return ERR_GENERAL;
    std::vector<unsigned char> bytes;
    int rc;
    try {
        rc = read_first_image_bytes(in, bytes);
        if (rc != 0)
            note_file_error(file, false, errno);
    } catch (const std::bad_alloc &) {
        rc = ERR_NO_MEMORY;
    }
    fclose(in);
    if (rc != 0)
        return rc;
    char *name = strdup(file);
    if (!name)
        return ERR_NO_MEMORY;
    if ((rc = decode_gif(bytes.data(), bytes.size(), record)) != 0) {
        free(name);
        if (rc != ERR_NO_MEMORY)
            note_error_detail(0, std::string("Cannot read ") + file + ": not a GIF image, or a damaged one");
        return rc;
    }
    record->name = name;
    return 0;
}

}  // namespace ril
