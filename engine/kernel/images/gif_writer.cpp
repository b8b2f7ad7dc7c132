// Writing an indexed image as a GIF87a file: one global colour table of
// 2^bits entries, one image, LZW with a 5003-slot hash of (pixel, prefix)
// strings, codes least significant bit first in sub-blocks of 254 bytes.
#include <errno.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include <new>
#include <vector>

#include "kernel/images/gif_codec.h"
#include "kernel/images/image.h"
#include "kernel/platform/error_detail.h"

namespace ril {
namespace {

constexpr int hash_slots = 5003;
constexpr int lzw_codes = 4096;
constexpr int lzw_widest = 12;
constexpr int most_block_bytes = 254;
constexpr int32_t largest_side = 65535;

void put_u16(std::vector<unsigned char> &out, int32_t value)
{
    out.push_back(static_cast<unsigned char>(value & 0xFF));
    out.push_back(static_cast<unsigned char>((value >> 8) & 0xFF));
}

// Collects codes into bytes and bytes into length-prefixed sub-blocks.
class code_writer {
public:
    explicit code_writer(std::vector<unsigned char> &out) : out_(out) {}

    void put(int code, int width)
    {
        bits_ |= static_cast<uint32_t>(code) << bit_count_;
        bit_count_ += width;
        while (bit_count_ >= 8) {
            put_byte(static_cast<unsigned char>(bits_ & 0xFF));
            bits_ >>= 8;
            bit_count_ -= 8;
        }
    }

    void finish()
    {
        if (bit_count_ > 0)
            put_byte(static_cast<unsigned char>(bits_ & 0xFF));
        bits_ = 0;
        bit_count_ = 0;
        flush_block();
    }

private:
    void put_byte(unsigned char byte)
    {
        block_[block_length_++] = byte;
        if (block_length_ == most_block_bytes)
            flush_block();
    }

    void flush_block()
    {
        if (block_length_ == 0)
            return;
        out_.push_back(static_cast<unsigned char>(block_length_));
        out_.insert(out_.end(), block_, block_ + block_length_);
        block_length_ = 0;
    }

    std::vector<unsigned char> &out_;
    uint32_t bits_ = 0;
    int bit_count_ = 0;
    unsigned char block_[most_block_bytes];
    int block_length_ = 0;
};

// The compressor's state: the string table and the current code width.
struct lzw_encoder {
    int32_t keys[hash_slots];    // pixel * 4096 + prefix, -1 when empty
    uint16_t codes[hash_slots];
    int clear_code;
    int start_width;
    int width;
    int largest_code;  // codes above it need a wider code
    int next_code;

    void empty_table()
    {
        memset(keys, 0xFF, sizeof keys);
        next_code = clear_code + 2;
    }

    void set_width(int bits)
    {
        width = bits;
        largest_code = width == lzw_widest ? lzw_codes : (1 << width) - 1;
    }

    void write(code_writer &out, int code)
    {
        out.put(code, width);
        if (next_code > largest_code)
            set_width(width + 1);
    }

    void write_clear(code_writer &out)
    {
        out.put(clear_code, width);
        set_width(start_width);
    }
};

void compress(const image_record *image, int min_size, code_writer &out)
{
    lzw_encoder lzw;
    lzw.clear_code = 1 << min_size;
    lzw.start_width = min_size + 1;
    lzw.set_width(lzw.start_width);
    lzw.empty_table();
    lzw.write_clear(out);

    int prefix = image->rows[0][0];
    bool first = true;
    for (int32_t y = 0; y < image->height; y++) {
        const unsigned char *row = image->rows[y];
        for (int32_t x = first ? 1 : 0; x < image->width; x++) {
            const int pixel = row[x];
            const int32_t key = (pixel << 12) + prefix;
            int slot = (pixel << 4) ^ prefix;
            if (lzw.keys[slot] == key) {
                prefix = lzw.codes[slot];
                continue;
            }
            if (lzw.keys[slot] >= 0) {
                const int step = slot == 0 ? 1 : hash_slots - slot;
                bool found = false;
                do {
                    slot -= step;
                    if (slot < 0)
                        slot += hash_slots;
                    if (lzw.keys[slot] == key) {
                        found = true;
                        break;
                    }
                } while (lzw.keys[slot] >= 0);
                if (found) {
                    prefix = lzw.codes[slot];
                    continue;
                }
            }
            lzw.write(out, prefix);
            prefix = pixel;
            if (lzw.next_code < lzw_codes) {
                lzw.codes[slot] = static_cast<uint16_t>(lzw.next_code++);
                lzw.keys[slot] = key;
            } else {
                lzw.empty_table();
                lzw.write_clear(out);
            }
        }
        first = false;
    }
    lzw.write(out, prefix);
    lzw.write(out, lzw.clear_code + 1);
    out.finish();
}

// The bits the file's table is written with: the image's own, widened to
// hold its largest pixel. A pixel of 2^bits or more would collide with the
// clear and end codes, and words that write levels (255 for an edge) into
// an image read with fewer bits make such pixels.
int table_bits(const image_record *image)
{
    int bits = image->bits_per_pixel;
    unsigned char seen = 0;
    for (int32_t y = 0; y < image->height && bits < 8; y++) {
        const unsigned char *row = image->rows[y];
        for (int32_t x = 0; x < image->width; x++)
            seen |= row[x];
        while (bits < 8 && seen >= (1u << bits))
            bits++;
    }
    return bits;
}

}  // namespace

int check_gif_writable(const image_record *image)
{
    if (!image || image->kind != IMAGE_INDEXED || image->bytes_per_pixel != 1)
        return ERR_SAVE_UNKNOWN_TYPE;
    const int bits = image->bits_per_pixel;
    if (bits < 1 || bits > 8)
        return ERR_SAVE_UNKNOWN_TYPE;
    // The file holds each side in 16 bits, and an empty image has no codes.
    if (image->width < 1 || image->width > largest_side || image->height < 1 ||
        image->height > largest_side || !image->rows)
        return ERR_SAVE_UNKNOWN_TYPE;
    return 0;
}

int encode_gif(const image_record *image, std::vector<unsigned char> &out)
{
    int rc = check_gif_writable(image);
    if (rc != 0)
        return rc;
    const int bits = table_bits(image);
    const int entries = 1 << bits;
    try {
        static const unsigned char signature[6] = {'G', 'I', 'F', '8', '7', 'a'};
        out.insert(out.end(), signature, signature + 6);
        put_u16(out, image->width);
        put_u16(out, image->height);
        // Table flag, colour resolution (b - 1) * 32 and table size b - 1.
        // From 5 bits on the sum would carry into the table flag and the
        // file would claim no colour table, so the fields are or-ed.
        out.push_back(static_cast<unsigned char>((0x80 | ((bits - 1) << 5) | (bits - 1)) & 0xFF));
        out.push_back(0);
        out.push_back(0);
        // A palette shorter than 2^bits is padded with black; an image
        // without one is written with the grey levels its bytes mean.
        palette_table colours;
        load_palette_table(image->palette, colours);
        for (int i = 0; i < entries; i++) {
            out.push_back(colours.red[i]);
            out.push_back(colours.green[i]);
            out.push_back(colours.blue[i]);
        }
        out.push_back(0x2C);
        put_u16(out, 0);
        put_u16(out, 0);
        put_u16(out, image->width);
        put_u16(out, image->height);
        out.push_back(0);
        const int min_size = bits < 2 ? 2 : bits;
        out.push_back(static_cast<unsigned char>(min_size));
        code_writer codes(out);
        compress(image, min_size, codes);
        out.push_back(0);
        out.push_back(0x3B);
    } catch (const std::bad_alloc &) {
        return ERR_NO_MEMORY;
    }
    return 0;
}

int write_gif_file(const char *file, const image_record *image)
{
    // Refused images leave no file behind.
    std::vector<unsigned char> bytes;
    int rc = encode_gif(image, bytes);
    if (rc != 0)
        return rc;
    FILE *out = open_file(file, "wb");
    if (!out)
        return ERR_FILE_OPEN;
    bool written = fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    if (fclose(out) != 0)
        written = false;
    if (!written)
        note_file_error(file, true, errno);
    return written ? 0 : ERR_FILE_OPEN;
}

}  // namespace ril
