// The GIF codec: fixtures written by an independent encoder, round trips
// through our writer and reader, the writer's byte layout, and corrupt input.
#include <gtest/gtest.h>

#include <stdint.h>
#include <stdio.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "kernel/images/gif_codec.h"
#include "kernel/images/image.h"

namespace ril {
namespace {

namespace fs = std::filesystem;

// From the source tree, not __FILE__: a compiler cache may make that relative.
const fs::path fixture_dir = fs::path(RIL_SOURCE_DIR) / "engine/kernel/tests/gif";

// Owns one image record and hands it to free_image_record at the end of the scope, also when an
// ASSERT leaves the test early. An owner whose decode failed still holds null at that point.
// Copying an owner would free the same record twice, so the tests pass it by reference.
struct image_owner {
    image_record *image = nullptr;
    ~image_owner() { free_image_record(image); }
};

// Decodes into a heap record owned by `owner`.
int decode(const std::vector<unsigned char> &bytes, image_owner &owner)
{
    // calloc gives null rows and palette, so the checks after a failure find a non-null pointer
    // only if decode_gif stored one and left it there.
    image_record *image = static_cast<image_record *>(calloc(1, sizeof(image_record)));
    int rc = decode_gif(bytes.data(), bytes.size(), image);
    if (rc != 0) {
        // Nothing may be left in the record after a failure.
        EXPECT_EQ(nullptr, image->rows);
        EXPECT_EQ(nullptr, image->palette);
        // After a failure the record itself is the one allocation left, so plain free is enough.
        // The owner is not touched and keeps its null.
        free(image);
        return rc;
    }
    owner.image = image;
    return 0;
}

std::vector<unsigned char> read_bytes(const fs::path &path)
{
    // Binary mode keeps the bytes as stored; a text mode could translate line ends inside the
    // compressed data.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The colours the fixture script gives colour number k.
void fixture_colour(int k, int rgb[3])
{
    // Colour 10 is (34, 245, 198): 290 and 710 are reduced modulo 256. Green is 255 - k, so no two
    // numbers from 0 to 255 share a colour and a wrong palette entry cannot pass for the right
    // one.
    rgb[0] = k * 29 % 256;
    rgb[1] = 255 - k;
    rgb[2] = k * 71 % 256;
}

// Builds an indexed image with a full palette of 2^bits entries and asks `pixel` for the values
// row by row, left to right. The values are cut to a byte but not held below 2^bits, which the
// test of stray pixels uses. The caller owns the result and wraps it in an image_owner.
image_record *indexed_image(int32_t width, int32_t height, int bits,
                            const std::function<int(int, int)> &pixel)
{
    image_record *image;
    EXPECT_EQ(0, create_image_record("img", width, height, IMAGE_INDEXED, &image));
    image->bits_per_pixel = bits;
    EXPECT_EQ(0, create_image_palette(1 << bits, &image->palette));
    for (int i = 0; i < (1 << bits); i++) {
        // Entry 0 is (0, 255, 0) and entry 1 is (3, 254, 7). The layout test relies on both: on
        // entry 0 as written, and on a red of 3 that padding must turn into 0.
        image->palette->red[i] = static_cast<unsigned char>(i * 3);
        image->palette->green[i] = static_cast<unsigned char>(255 - i);
        image->palette->blue[i] = static_cast<unsigned char>(i * 7);
    }
    for (int32_t y = 0; y < height; y++)
        for (int32_t x = 0; x < width; x++)
            image->rows[y][x] = static_cast<unsigned char>(pixel(x, y));
    return image;
}

// Compares size, bits, palette and pixels, but not the names. The sizes and the palette count are
// ASSERTs because the loops below index by them. A failed ASSERT leaves this helper, not the
// calling test.
void expect_same_image(const image_record *a, const image_record *b)
{
    ASSERT_EQ(a->width, b->width);
    ASSERT_EQ(a->height, b->height);
    EXPECT_EQ(a->bits_per_pixel, b->bits_per_pixel);
    ASSERT_EQ(a->palette->count, b->palette->count);
    for (int i = 0; i < a->palette->count; i++) {
        EXPECT_EQ(a->palette->red[i], b->palette->red[i]);
        EXPECT_EQ(a->palette->green[i], b->palette->green[i]);
        EXPECT_EQ(a->palette->blue[i], b->palette->blue[i]);
    }
    for (int32_t y = 0; y < a->height; y++)
        ASSERT_EQ(0, memcmp(a->rows[y], b->rows[y], a->width)) << "row " << y;
}

// Describes a fixture by a formula: the pixel at x, y has colour number colour_number(x, y) modulo
// `modulus`, and fixture_colour turns that number into the expected colour.
struct fixture_case {
    const char *file;
    int width, height, modulus;
    int (*colour_number)(int x, int y);
    int bits;  // 0: not checked
};

// Compares the colours the pixels lead to, not their palette indexes, because another encoder may
// order its table differently and still describe the same picture.
TEST(GifReader, DecodesFixturesOfAnIndependentEncoder)
{
    const fixture_case cases[] = {
        {"extensions.gif", 5, 4, 4, [](int x, int y) { return x + 2 * y; }, 0},
        {"interlaced.gif", 3, 11, 11, [](int, int y) { return y; }, 0},
        {"many_colours.gif", 96, 96, 256, [](int x, int y) { return x * x + 3 * x * y + y; }, 8},
        {"local_only.gif", 6, 5, 8, [](int x, int y) { return x + y; }, 3},
        // The local table (8 entries) replaces a 2-entry global one and sets the bits.
        {"local_larger.gif", 6, 5, 8, [](int x, int y) { return x + y; }, 3},
    };
    for (const fixture_case &c : cases) {
        SCOPED_TRACE(c.file);
        image_record image;
        ASSERT_EQ(0, read_gif_image((fixture_dir / c.file).c_str(), &image));
        // image_owner needs a heap record, so the stack record is copied shallowly and the copy
        // takes over the rows, palette and name. `image` then shares these pointers and can be
        // read while `owner` lives, but must not be freed as well.
        image_record *owned = static_cast<image_record *>(malloc(sizeof image));
        *owned = image;
        image_owner owner{owned};
        EXPECT_STREQ((fixture_dir / c.file).c_str(), image.name);
        EXPECT_EQ(c.width, image.width);
        EXPECT_EQ(c.height, image.height);
        EXPECT_EQ(IMAGE_INDEXED, image.kind);
        EXPECT_EQ(1, image.bytes_per_pixel);
        if (c.bits) {
            EXPECT_EQ(c.bits, image.bits_per_pixel);
        }
        ASSERT_NE(nullptr, image.palette);
        // The palette has a full power of two of entries, even where the picture uses fewer
        // colours.
        EXPECT_EQ(1 << image.bits_per_pixel, image.palette->count);
        for (int y = 0; y < c.height; y++)
            for (int x = 0; x < c.width; x++) {
                int index = image.rows[y][x];
                // Checked before the index is used as a subscript into the palette.
                ASSERT_LT(index, image.palette->count);
                int rgb[3];
                // In extensions.gif the pixel at x = 4, y = 3 has number 4 + 6 = 10, modulo 4 that
                // is 2, and so the colour (58, 253, 142).
                fixture_colour(c.colour_number(x, y) % c.modulus, rgb);
                ASSERT_EQ(rgb[0], image.palette->red[index]) << x << "," << y;
                ASSERT_EQ(rgb[1], image.palette->green[index]) << x << "," << y;
                ASSERT_EQ(rgb[2], image.palette->blue[index]) << x << "," << y;
            }
    }
}

TEST(GifReader, MissingOrForeignFilesFail)
{
    image_record image;
    EXPECT_EQ(-1, read_gif_image((fixture_dir / "no_such.gif").c_str(), &image));
    // The script exists and can be read, so this failure comes from its contents and not from
    // opening it.
    EXPECT_EQ(-1, read_gif_image((fixture_dir / "make_fixtures.sh").c_str(), &image));
    // The record was never initialised here, so a null name shows that the reader itself sets it
    // when it fails.
    EXPECT_EQ(nullptr, image.name);
}

// Round trips through our writer and reader at each table size; the 8-bit
// image is noise, large enough to fill the 4096-code table several times.
TEST(GifWriter, RoundTripsKeepEveryPixel)
{
    // A fixed seed gives the same noise on each run, so a failure can be repeated. The lambda
    // holds `state` by reference, so copies of it in std::function continue one sequence.
    uint32_t state = 12345;
    auto noise = [&state](int, int) {
        state = state * 1103515245u + 12345u;
        // Takes bits 16 to 23, because the lowest bits of such a generator repeat after short
        // periods.
        return static_cast<int>((state >> 16) & 0xFF);
    };
    struct {
        int bits, width, height;
        std::function<int(int, int)> pixel;
    } cases[] = {
        {1, 17, 9, [](int x, int y) { return (x / 3 + y) & 1; }},
        {4, 33, 21, [](int x, int y) { return (x * y + x) % 16; }},
        {8, 300, 200, noise},
        {8, 1, 1, [](int, int) { return 200; }},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.bits);
        // The patterns stay below 2^bits, so the writer has no reason to widen the table and the
        // bits and palette count can be compared as well as the pixels.
        image_owner original{indexed_image(c.width, c.height, c.bits, c.pixel)};
        std::vector<unsigned char> bytes;
        ASSERT_EQ(0, encode_gif(original.image, bytes));
        image_owner copy;
        ASSERT_EQ(0, decode(bytes, copy));
        expect_same_image(original.image, copy.image);
    }
}

// Walks the sub-blocks of a written file: their lengths, the terminator
// and the trailer; answers the concatenated data.
std::vector<unsigned char> data_of_written_gif(const std::vector<unsigned char> &bytes, int bits)
{
    // Skips the 6-byte signature, the 7-byte screen descriptor, the colour table, the 10-byte
    // image descriptor and the code size byte. With 3 bits the first sub-block starts at 13 + 24 +
    // 11 = 48.
    size_t at = 13 + 3 * (size_t{1} << bits) + 10 + 1;
    std::vector<unsigned char> data;
    for (;;) {
        EXPECT_LT(at, bytes.size());
        int length = bytes[at++];
        if (length == 0)
            break;
        // A length byte could say 255; the writer is held to blocks of at most 254.
        EXPECT_LE(length, 254);
        data.insert(data.end(), bytes.begin() + at, bytes.begin() + at + length);
        at += length;
    }
    // `at` now stands just past the terminator, so exactly one byte, the trailer, may follow.
    EXPECT_EQ(at + 1, bytes.size());
    EXPECT_EQ(';', bytes.back());
    return data;
}

TEST(GifWriter, WritesTheGif87aLayout)
{
    for (int bits : {1, 3, 8}) {
        SCOPED_TRACE(bits);
        // A width of 300 does not fit in one byte, so the test also sees whether the high byte is
        // written and comes second: 300 is 44 + 1 * 256.
        image_owner image{indexed_image(300, 70, bits, [bits](int x, int y) { return (x ^ y) % (1 << bits); })};
        image.image->palette->count = 1;  // a short palette is padded with black
        std::vector<unsigned char> bytes;
        ASSERT_EQ(0, encode_gif(image.image, bytes));
        EXPECT_EQ(0, memcmp(bytes.data(), "GIF87a", 6));
        EXPECT_EQ(300, bytes[6] | bytes[7] << 8);
        EXPECT_EQ(70, bytes[8] | bytes[9] << 8);
        // 0x80 + (b - 1) * 32 + (b - 1) while that fits beside the table flag.
        EXPECT_EQ(bits == 8 ? 0xE7 : 0x80 + (bits - 1) * 32 + (bits - 1), bytes[10]);
        // The background colour index and the pixel aspect ratio, both written as 0.
        EXPECT_EQ(0, bytes[11]);
        EXPECT_EQ(0, bytes[12]);
        EXPECT_EQ(0, bytes[13]);           // entry 0 as given
        EXPECT_EQ(255, bytes[14]);
        EXPECT_EQ(0, bytes[13 + 3 + 1]);   // entry 1 padded
        size_t descriptor = 13 + 3 * (size_t{1} << bits);
        const unsigned char expected[10] = {0x2C, 0, 0, 0, 0, 300 & 0xFF, 300 >> 8, 70, 0, 0};
        EXPECT_EQ(0, memcmp(bytes.data() + descriptor, expected, 10));
        // GIF has no LZW code size below 2, so a 1-bit image is written with 2 although its colour
        // table has two entries.
        int min_size = bits < 2 ? 2 : bits;
        EXPECT_EQ(min_size, bytes[descriptor + 10]);
        std::vector<unsigned char> data = data_of_written_gif(bytes, bits);
        // With 8 bits the clear code is 256 and takes 9 bits, so two bytes are needed to read it.
        // The mask keeps min_size + 1 bits: 0x1FF for 8, and 7 for 1 bit, where the clear code is
        // 4.
        ASSERT_GE(data.size(), 2u);
        EXPECT_EQ(1 << min_size, (data[0] | data[1] << 8) & ((1 << (min_size + 1)) - 1))
            << "clear code first";
    }
}

TEST(GifWriter, RefusesImagesGifCannotHold)
{
    image_owner grey, colour, wide, empty;
    ASSERT_EQ(0, create_image_record("g", 4, 4, IMAGE_GREY, &grey.image));
    ASSERT_EQ(0, create_image_record("c", 4, 4, IMAGE_TRUE_COLOUR, &colour.image));
    // GIF stores sizes in 16 bits, so 65535 is the largest width and 65536 is the first that
    // cannot be written.
    wide.image = indexed_image(65536, 1, 1, [](int, int) { return 0; });
    empty.image = indexed_image(0, 3, 2, [](int, int) { return 0; });
    const fs::path file = fs::temp_directory_path() / "ril_gif_refused.gif";
    for (const image_record *image : {grey.image, colour.image, wide.image, empty.image}) {
        // A file left by an earlier run would make the check for existence fail without the writer
        // having done anything.
        fs::remove(file);
        EXPECT_EQ(-325, write_gif_file(file.c_str(), image));
        EXPECT_FALSE(fs::exists(file)) << "a refused image creates no file";
    }
    image_owner fine{indexed_image(2, 2, 1, [](int, int) { return 1; })};
    // The image can be written, so this code comes from the path: its directory does not exist.
    EXPECT_EQ(-306, write_gif_file("/nonexistent-dir/x.gif", fine.image));
    ASSERT_EQ(0, write_gif_file(file.c_str(), fine.image));
    image_record back;
    ASSERT_EQ(0, read_gif_image(file.c_str(), &back));
    // As in the fixture test, the heap copy takes over what the stack record points to, and the
    // owner frees it once.
    image_record *owned = static_cast<image_record *>(malloc(sizeof back));
    *owned = back;
    image_owner owner{owned};
    expect_same_image(fine.image, owned);
    fs::remove(file);
}

// A pixel beyond the image's 2^bits (an edge word writes 255 into an image
// read with 2 bits) widens the file's table to hold it: the pixels come
// back as they were, the palette's colours in place and black beyond them.
TEST(GifWriter, WidensTheTableForPixelsBeyondTheBits)
{
    // Two bits hold 0 to 3. Column 2 has 4, the first value beyond them, and the last corner has
    // 255, which needs the full 8 bits and so decides the size of the table.
    image_owner stray{indexed_image(4, 4, 2, [](int x, int y) { return x == 3 && y == 3 ? 255 : x == 2 ? 4 : 1; })};
    std::vector<unsigned char> bytes;
    ASSERT_EQ(0, encode_gif(stray.image, bytes));
    image_owner back;
    ASSERT_EQ(0, decode(bytes, back));
    EXPECT_EQ(8, back.image->bits_per_pixel);
    for (int32_t y = 0; y < 4; y++)
        EXPECT_EQ(0, memcmp(stray.image->rows[y], back.image->rows[y], 4)) << "row " << y;
    for (int i = 0; i < 4; i++)
        EXPECT_EQ(palette_colour(stray.image->palette, i), palette_colour(back.image->palette, i));
    EXPECT_EQ(0u, palette_colour(back.image->palette, 255));
}

// Builds a GIF around hand-made LZW codes (least significant bit first).
// Without a table the screen descriptor still says 2 bits.
std::vector<unsigned char> gif_with_codes(int width, int height, int min_size,
                                          const std::vector<std::pair<int, int>> &codes,
                                          bool colour_table = true)
{
    // The packed byte 0x81 announces a global table of 4 entries; 0x01 keeps the size field but
    // clears the table flag.
    std::vector<unsigned char> bytes = {'G', 'I', 'F', '8', '9', 'a',
                                        static_cast<unsigned char>(width), static_cast<unsigned char>(width >> 8),
                                        static_cast<unsigned char>(height), static_cast<unsigned char>(height >> 8),
                                        static_cast<unsigned char>(colour_table ? 0x81 : 0x01), 0, 0};
    for (int i = 0; colour_table && i < 4 * 3; i++)
        bytes.push_back(static_cast<unsigned char>(i * 20));
    const unsigned char descriptor[10] = {0x2C, 0, 0, 0, 0,
                                          static_cast<unsigned char>(width), static_cast<unsigned char>(width >> 8),
                                          static_cast<unsigned char>(height), static_cast<unsigned char>(height >> 8), 0};
    bytes.insert(bytes.end(), descriptor, descriptor + 10);
    // Written as given, without a range check, so that the tests can build streams with a code
    // size the reader must refuse.
    bytes.push_back(static_cast<unsigned char>(min_size));
    std::vector<unsigned char> data;
    uint32_t acc = 0;
    int count = 0;
    for (auto [code, width_bits] : codes) {
        // New codes go above the bits still waiting. The 3-bit codes 4, 1, 2 give 4 + 8 + 128 =
        // 0x8C as the first byte, with one bit left over. Fewer than 8 bits wait at this point, so
        // codes of up to 10 bits fit easily in `acc`.
        acc |= static_cast<uint32_t>(code) << count;
        count += width_bits;
        while (count >= 8) {
            data.push_back(static_cast<unsigned char>(acc));
            acc >>= 8;
            count -= 8;
        }
    }
    // The last partial byte is sent with zeros in its unused high bits.
    if (count > 0)
        data.push_back(static_cast<unsigned char>(acc));
    // A sub-block has a one-byte length, so longer data are split after 255 bytes.
    for (size_t at = 0; at < data.size(); at += 255) {
        size_t n = std::min<size_t>(255, data.size() - at);
        bytes.push_back(static_cast<unsigned char>(n));
        bytes.insert(bytes.end(), data.begin() + at, data.begin() + at + n);
    }
    bytes.push_back(0);
    bytes.push_back(';');
    return bytes;
}

TEST(GifReader, HandMadeCodeStreams)
{
    // clear, 1, 2, the code-at-next case (6 = "2 2"), end: four pixels 1 2 2 2.
    std::vector<unsigned char> good = gif_with_codes(2, 2, 2, {{4, 3}, {1, 3}, {2, 3}, {7, 3}, {5, 3}});
    // With code size 2, clear is 4, end is 5 and the first free code is 6. Reading 2 after 1
    // defines 6 as "1 2", so 7 arrives while it is still being defined: the previous string
    // followed by its own first pixel, "2 2".
    image_owner image;
    ASSERT_EQ(0, decode(good, image));
    EXPECT_EQ(2, image.image->bits_per_pixel);
    EXPECT_EQ(1, image.image->rows[0][0]);
    EXPECT_EQ(2, image.image->rows[0][1]);
    EXPECT_EQ(2, image.image->rows[1][0]);
    EXPECT_EQ(2, image.image->rows[1][1]);

    // Data that stop before all pixels: the rest stays 0 when the end code comes.
    image_owner partial;
    ASSERT_EQ(0, decode(gif_with_codes(3, 1, 2, {{4, 3}, {3, 3}, {5, 3}}), partial));
    EXPECT_EQ(3, partial.image->rows[0][0]);
    EXPECT_EQ(0, partial.image->rows[0][2]);

    // No colour table at all: grey levels over the 2^bits entries.
    image_owner grey;
    ASSERT_EQ(0, decode(gif_with_codes(1, 1, 2, {{4, 3}, {3, 3}, {5, 3}}, false), grey));
    ASSERT_EQ(4, grey.image->palette->count);
    // Four entries are spread evenly from black to white: i * 255 / 3.
    const unsigned char levels[4] = {0, 85, 170, 255};
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(levels[i], grey.image->palette->red[i]);
        EXPECT_EQ(levels[i], grey.image->palette->blue[i]);
    }
}

TEST(GifReader, CorruptInputFailsCleanly)
{
    std::vector<unsigned char> many = read_bytes(fixture_dir / "many_colours.gif");
    // The file breaks off without an end code. That is an error, unlike a stream that ends early
    // with a proper end code, which decodes with the remaining pixels at 0.
    std::vector<unsigned char> truncated(many.begin(), many.begin() + many.size() / 2);
    std::vector<unsigned char> not_gif = many;
    // The rest stays a valid GIF, so the signature alone decides.
    not_gif[0] = 'J';
    // Stale table entries let code 7 become its own prefix: a cycle.
    std::vector<unsigned char> cyclic =
        gif_with_codes(100, 100, 2, {{4, 3}, {0, 3}, {7, 3}, {7, 3}, {7, 4}, {5, 4}});
    // Five pixels for a 2 x 2 image.
    std::vector<unsigned char> too_many = gif_with_codes(2, 2, 2, {{4, 3}, {1, 3}, {1, 3}, {1, 3}, {1, 3}, {1, 3}, {5, 3}});
    std::vector<unsigned char> zero_width = gif_with_codes(0, 2, 2, {{4, 3}, {1, 3}, {5, 3}});
    // Clear is 512, end is 513 and the codes are 10 bits wide, as size 9 would require. The stream
    // agrees with itself, so only the size is out of range; the next one does the same for size 1.
    std::vector<unsigned char> code_size_9 = gif_with_codes(1, 1, 9, {{512, 10}, {1, 10}, {513, 10}});
    std::vector<unsigned char> code_size_1 = gif_with_codes(1, 1, 1, {{2, 2}, {1, 2}, {3, 2}});
    // 65535 x 65535 pixels claimed by a few bytes of data.
    std::vector<unsigned char> huge = gif_with_codes(65535, 65535, 2, {{4, 3}, {1, 3}, {5, 3}});
    // A 1 x 1 screen, a comment extension holding "hi", and the trailer: well-formed blocks, but
    // no image to return.
    std::vector<unsigned char> only_extensions = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0,
                                                  0x21, 0xFE, 2, 'h', 'i', 0, ';'};
    std::vector<unsigned char> stray = gif_with_codes(1, 1, 2, {{4, 3}, {1, 3}, {5, 3}});
    // Offset 13 + 12 is just after the header and the 4-entry table, where the reader expects the
    // next block. This count and the next one stand on either side of the limit: 100000 stray
    // bytes are skipped, one more fails.
    stray.insert(stray.begin() + 13 + 12, 100001, 0x00);
    std::vector<unsigned char> few_stray = gif_with_codes(1, 1, 2, {{4, 3}, {1, 3}, {5, 3}});
    few_stray.insert(few_stray.begin() + 13 + 12, 100000, 0x00);

    // `bytes` is a reference, so the vectors above must outlive this table.
    struct {
        const char *what;
        const std::vector<unsigned char> &bytes;
        int rc;
    } cases[] = {
        {"truncated", truncated, -1},
        {"not GIF", not_gif, -1},
        {"cyclic prefix chain", cyclic, -1},
        {"pixel beyond the last row", too_many, -1},
        {"width 0", zero_width, -1},
        {"minimum code size 9", code_size_9, -1},
        {"minimum code size 1", code_size_1, -1},
        {"size beyond the data", huge, -1},
        {"only extensions", only_extensions, -1},
        {"100001 stray bytes", stray, -1},
        {"100000 stray bytes", few_stray, 0},
    };
    for (auto &c : cases) {
        image_owner image;
        // For the failing cases decode also checks that no rows or palette were left in the
        // record.
        EXPECT_EQ(c.rc, decode(c.bytes, image)) << c.what;
    }
}

}  // namespace
}  // namespace ril
