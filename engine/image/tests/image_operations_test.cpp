// Pixel access and the image operations: filters, crop, thresholds,
// histograms and sizes, each checked against small hand-made images.
#include <gtest/gtest.h>

#include <stdint.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "data/frames/data_frame.h"
#include "image/core/image_entries.h"
#include "image/image_modules.h"
#include "image/file_images/image_operations.h"
#include "image/file_images/pixels.h"
#include "kernel/images/image.h"
#include "kernel/interpreter/ret_buffer.h"
#include "kernel/interpreter/tokens.h"
#include "kernel/matrices/matrix.h"
#include "kernel/namespace/frames.h"
#include "kernel/namespace/namespace.h"
#include "kernel/platform/memory_limit.h"
#include "testing/kernel_host.h"

namespace ril {
namespace {

// A record of any layout, rows zeroed: kinds and byte counts the kernel's
// creator does not make (4-bit grey, 2-byte indexes, kind 7) included.
image_record *make_image(int32_t kind, int32_t width, int32_t height, int32_t bits, int32_t bytes_per_pixel,
                         int32_t palette_entries = -1)
{
    // Only a template: kind, bits and bytes per pixel are taken from it, while the size comes from
    // the arguments. It has no palette, so the new image has none either until one is added below.
    image_record shape{};
    shape.kind = kind;
    shape.bits_per_pixel = bits;
    shape.bytes_per_pixel = bytes_per_pixel;
    image_record *image = nullptr;
    EXPECT_EQ(0, make_derived_image(&shape, "test", width, height, &image));
    // The default of -1 means no palette at all, which reads differently from a table that is too
    // short: without a palette an index is a grey level, past the end of a table it is black.
    if (palette_entries >= 0) {
        EXPECT_EQ(0, create_image_palette(palette_entries, &image->palette));
    }
    return image;
}

// An 8-bit grey image from its rows of bytes.
image_record *grey_image(const std::vector<std::vector<int>> &rows)
{
    const int32_t height = static_cast<int32_t>(rows.size());
    // The width is that of the first row, so the other rows must be at least as long. With no rows
    // the width is 0 and rows[0] is not touched.
    const int32_t width = height ? static_cast<int32_t>(rows[0].size()) : 0;
    image_record *image = make_image(IMAGE_GREY, width, height, 8, 1);
    for (int32_t y = 0; y < height; y++)
        for (int32_t x = 0; x < width; x++)
            image->rows[y][x] = static_cast<unsigned char>(rows[static_cast<size_t>(y)][static_cast<size_t>(x)]);
    return image;
}

// Splits a packed colour, red in the high byte: 0x0A0B0C gives red 0x0A, green 0x0B and blue 0x0C.
// The index is not checked, so it must lie below the number of entries the palette was created
// with.
void set_colour(image_palette *palette, int index, uint32_t rgb)
{
    palette->red[index] = static_cast<unsigned char>(rgb >> 16);
    palette->green[index] = static_cast<unsigned char>(rgb >> 8);
    palette->blue[index] = static_cast<unsigned char>(rgb);
}

// Gives stored bytes, not pixels: a two-byte index shows up as two numbers and a true-colour pixel
// as three.
std::vector<int> bytes_of(const image_record *image)
{
    std::vector<int> bytes;
    for (int32_t y = 0; y < image->height; y++)
        for (int32_t x = 0; x < image->width * image->bytes_per_pixel; x++)
            bytes.push_back(image->rows[y][x]);
    return bytes;
}

// The filter as the window rule states it, one position at a time: the
// reference the sliding sums and histograms must agree with.
uint32_t reference_filter(const image_record *image, int32_t x, int32_t y, int32_t r, int method)
{
    // Filled column by column, each from top to bottom. That order is part of the rule, since it
    // decides which of several equal keys becomes the median.
    std::vector<uint32_t> window;
    for (int64_t c = x - r; c <= x + r; c++)
        for (int64_t d = y - r; d <= y + r; d++)
            window.push_back(get_pixel(window_coordinate(c, image->width), window_coordinate(d, image->height), image));
    // Medians are ranked by the sum of the three channels, so different colours can tie: 0x000102
    // and 0x030000 both have the key 3. A grey pixel is a plain byte and is its own key.
    auto key = [](uint32_t v) { return (v & 0xFF) + ((v >> 8) & 0xFF) + (v >> 16); };
    if (method == filter_average) {
        uint64_t sums[3] = {};
        for (uint32_t v : window) {
            sums[0] += v & 0xFF;
            sums[1] += (v >> 8) & 0xFF;
            sums[2] += v >> 16;
        }
        // Each channel is divided and floored separately before the three are packed together
        // again.
        const uint64_t n = window.size();
        return static_cast<uint32_t>(sums[2] / n << 16 | sums[1] / n << 8 | sums[0] / n);
    }
    // The sort must be stable: colours with equal keys have to stay in window order, or the
    // expected median would be arbitrary among them.
    std::stable_sort(window.begin(), window.end(), [&](uint32_t a, uint32_t b) { return key(a) < key(b); });
    // The window has an odd number of values, (2r + 1) squared, so there is a true middle: with 9
    // values the index is 10 / 2 - 1 = 4, the fifth.
    return window[(window.size() + 1) / 2 - 1];
}

// The places of one axis of the window around x, in window order, each
// with how many window positions land on it: the rule again, with the
// positions beyond one reflection (which all clamp to an edge) counted at
// once instead of one by one.
std::vector<std::pair<int32_t, uint64_t>> counted_axis(int32_t x, int64_t r, int32_t n)
{
    // The counts add up to 2r + 1. For x = 0, r = 23169 and n = 2 the list is place 1 counted
    // 23168 times, then places 1, 0, 1, 0 once each, then place 0 counted 23167 times: 46339 in
    // all.
    std::vector<std::pair<int32_t, uint64_t>> places;
    auto add = [&](int32_t place, uint64_t count) {
        // Small windows do not reach the far positions on either side, so an empty run is left out
        // of the list.
        if (count > 0)
            places.emplace_back(place, count);
    };
    const int64_t first = x - r, last = x + r;
    // These are the outermost positions that a single reflection still brings inside: -n + 1 goes
    // to n - 1, and 2n - 2 goes to 0.
    const int64_t low = std::max<int64_t>(first, -n + 1), high = std::min<int64_t>(last, 2 * int64_t{n} - 2);
    // Positions at -n and below reflect past the far edge and clamp to n - 1, so the left overflow
    // lands on the last place. The run at the other end lands on place 0 in the same way. The
    // maximum with 0 comes before the cast, which would turn a negative length into a huge count.
    add(window_coordinate(-n, n), static_cast<uint64_t>(std::max<int64_t>(0, std::min<int64_t>(last, -n) - first + 1)));
    for (int64_t p = low; p <= high; p++)
        add(window_coordinate(p, n), 1);
    add(window_coordinate(2 * int64_t{n} - 1, n),
        static_cast<uint64_t>(std::max<int64_t>(0, last - std::max<int64_t>(first, 2 * int64_t{n} - 1) + 1)));
    return places;
}

// reference_filter for any radius: the window as weighted places.
uint32_t counted_reference(const image_record *image, int32_t x, int32_t y, int32_t r, int method)
{
    // With r = 2^31 - 1 the side is 2^32 - 1 and the window holds almost 2^64 positions;
    // multiplied by channel values up to 255, the sums no longer fit in 64 bits.
    __extension__ typedef unsigned __int128 wide;
    struct weighted {
        uint32_t value;
        wide weight;
    };
    // A place's weight is the number of window columns landing on its column times the number of
    // window rows landing on its row, so the list grows with the image and not with the radius.
    std::vector<weighted> window;
    for (auto [column, across] : counted_axis(x, r, image->width))
        for (auto [row, down] : counted_axis(y, r, image->height))
            window.push_back({get_pixel(column, row, image), wide{across} * down});
    const wide side = 2 * static_cast<wide>(r) + 1, n = side * side;
    auto key = [](uint32_t v) { return (v & 0xFF) + ((v >> 8) & 0xFF) + (v >> 16); };
    if (method == filter_average) {
        wide sums[3] = {};
        for (const weighted &w : window) {
            sums[0] += w.weight * (w.value & 0xFF);
            sums[1] += w.weight * ((w.value >> 8) & 0xFF);
            sums[2] += w.weight * (w.value >> 16);
        }
        return static_cast<uint32_t>(sums[2] / n << 16 | sums[1] / n << 8 | sums[0] / n);
    }
    std::stable_sort(window.begin(), window.end(),
                     [&](const weighted &a, const weighted &b) { return key(a.value) < key(b.value); });
    // Walks the sorted weights to the middle position instead of indexing it. With weights 4, 1
    // and 4, n is 9 and the rank 4: the first weight uses up 4, the rest is 0, and the second
    // value is returned.
    wide rank = (n + 1) / 2 - 1;
    for (const weighted &w : window) {
        if (rank < w.weight)
            return w.value;
        rank -= w.weight;
    }
    // The weights add up to n and the rank is below n, so for an image with pixels the loop has
    // already returned.
    return 0;
}

// Fixture for tests that enter hand-made images by name, run a line or call an operation, and
// fetch the result by name to compare it. Nothing here uses files, so it needs no scratch
// directory.
class ImageOperations : public KernelHost {
protected:
    void TearDown() override
    {
        ret_buffer_free(&reply_);
        KernelHost::TearDown();
    }

    // Entered images are not freed by the tests, unlike the ones the Pixels tests keep to
    // themselves. ASSERT_EQ returns from this helper only, so the calling test goes on after a
    // failure.
    void enter(const char *name, image_record *image) { ASSERT_EQ(0, enter_image(sys(), name, image)); }

    // A missing name is reported as a failure and gives null. Commands whose output is then
    // dereferenced are therefore run under ASSERT_EQ, which ends the test first.
    image_record *image(const char *name)
    {
        image_record *found = nullptr;
        EXPECT_EQ(0, fetch_image(sys(), name, &found)) << name;
        return found;
    }

    // A line through the module alone, as the executor offers it.
    int run(const std::string &line)
    {
        const char *args;
        EXPECT_EQ(0, tokenize_line(line.c_str(), &args, list_option_words, list_option_ends)) << line;
        ret_buffer_free(&reply_);
        EXPECT_EQ(0, ret_buffer_init(&reply_));
        return image_commands(module_call{sys(), first_token(), &reply_, args, nullptr, 0});
    }

    // Copies the values out, so a result can be kept and compared with a field made later. An
    // entry without data gives an empty vector.
    std::vector<int32_t> int_field(const char *path)
    {
        int type = TYPE_INT, usage = USAGE_FIELD, count = 0;
        void *data = nullptr;
        EXPECT_EQ(0, get_entry_data(sys(), path, &type, &usage, &count, &data)) << path;
        const int32_t *values = static_cast<const int32_t *>(data);
        return values ? std::vector<int32_t>(values, values + count) : std::vector<int32_t>{};
    }

    ret_buffer *reply_ = nullptr;
};

// ---- Pixel access ------------------------------------------------------------

TEST(Pixels, GetPixelByKind)
{
    // A grey pixel comes back as its plain byte, 7 and not 0x070707; only an indexed image without
    // a palette spreads its level over the three channels.
    image_record *grey = grey_image({{7, 200}});
    EXPECT_EQ(7u, get_pixel(0, 0, grey));
    EXPECT_EQ(200u, get_pixel(1, 0, grey));
    // One step past each of the four edges. A marker value is returned there, distinct from the
    // black that unreadable pixels inside the image give.
    for (auto [x, y] : {std::pair{-1, 0}, {2, 0}, {0, 1}, {0, -1}})
        EXPECT_EQ(outside_pixel, get_pixel(x, y, grey)) << x << "," << y;

    image_record *colour = make_image(IMAGE_TRUE_COLOUR, 1, 1, 24, 3);
    colour->rows[0][0] = 0x12, colour->rows[0][1] = 0x34, colour->rows[0][2] = 0x56;
    EXPECT_EQ(0x123456u, get_pixel(0, 0, colour));

    // Indexes of two bytes, most significant first; beyond the table: black.
    image_record *indexed = make_image(IMAGE_INDEXED, 3, 1, 16, 2, 300);
    // The index is 1 x 256 + 2 = 258, which only a two-byte index can reach. Read in the other
    // byte order it would be 513, past the 300 entries.
    set_colour(indexed->palette, 258, 0xA0B0C0);
    indexed->rows[0][0] = 1, indexed->rows[0][1] = 2;        // 258
    indexed->rows[0][2] = 1, indexed->rows[0][3] = 44;       // 300: one past the last entry
    indexed->rows[0][4] = 0xFF, indexed->rows[0][5] = 0xFF;
    EXPECT_EQ(0xA0B0C0u, get_pixel(0, 0, indexed));
    EXPECT_EQ(0u, get_pixel(1, 0, indexed));
    EXPECT_EQ(0u, get_pixel(2, 0, indexed));

    // Without a palette the index is a grey level.
    image_record *no_palette = make_image(IMAGE_INDEXED, 1, 1, 8, 1);
    no_palette->rows[0][0] = 3;
    EXPECT_EQ(0x030303u, get_pixel(0, 0, no_palette));

    // A kind the reader does not know gives black, not the outside marker, because the position
    // itself is valid.
    image_record *other = make_image(7, 1, 1, 8, 1);
    other->rows[0][0] = 9;
    EXPECT_EQ(0u, get_pixel(0, 0, other));
    // A true-colour pixel needs three bytes, but this row holds two in all. The read must give
    // black and not run past the row.
    image_record *short_colour = make_image(IMAGE_TRUE_COLOUR, 2, 1, 24, 1);  // cannot hold its pixels
    EXPECT_EQ(0u, get_pixel(1, 0, short_colour));

    // These records were never entered in a namespace, so the test has to free them itself.
    for (image_record *image : {grey, colour, indexed, no_palette, other, short_colour})
        free_image_record(image);
}

TEST(Pixels, PutPixelIsTheInverse)
{
    image_record *grey = grey_image({{0, 0}});
    // Only the low byte of the colour is stored in a grey image: 0x1234AB leaves 0xAB.
    put_pixel(1, 0, 0x1234AB, grey);
    put_pixel(2, 0, 99, grey);  // outside: nothing
    EXPECT_EQ((std::vector<int>{0, 0xAB}), bytes_of(grey));

    image_record *colour = make_image(IMAGE_TRUE_COLOUR, 1, 1, 24, 3);
    put_pixel(0, 0, 0x123456, colour);
    EXPECT_EQ((std::vector<int>{0x12, 0x34, 0x56}), bytes_of(colour));

    // The highest index of a colour; a colour the palette lacks leaves the pixel.
    image_record *indexed = make_image(IMAGE_INDEXED, 2, 1, 16, 2, 260);
    // Entries 3 and 259 hold the same colour, and the higher is chosen: 259 is 1 x 256 + 3, stored
    // as the bytes 1 and 3.
    set_colour(indexed->palette, 3, 0x010203);
    set_colour(indexed->palette, 259, 0x010203);
    put_pixel(0, 0, 0x010203, indexed);
    EXPECT_EQ((std::vector<int>{1, 3, 0, 0}), bytes_of(indexed));
    // A known index is planted first, so that an unchanged pixel can be told from one reset to 0
    // when the palette lacks the colour.
    indexed->rows[0][2] = 0, indexed->rows[0][3] = 5;
    put_pixel(1, 0, 0xFFFFFE, indexed);
    EXPECT_EQ((std::vector<int>{1, 3, 0, 5}), bytes_of(indexed));
    EXPECT_EQ(0u, get_pixel(1, 0, indexed));  // index 5 is black: the round trip holds
    put_pixel(1, 0, 0, indexed);  // black: every entry but 3 and 259, the highest is 258
    EXPECT_EQ((std::vector<int>{1, 3, 1, 2}), bytes_of(indexed));

    // One byte cannot store index 259: the highest storable match is taken.
    image_record *byte_indexed = make_image(IMAGE_INDEXED, 1, 1, 8, 1, 260);
    set_colour(byte_indexed->palette, 3, 0x010203);
    set_colour(byte_indexed->palette, 259, 0x010203);
    put_pixel(0, 0, 0x010203, byte_indexed);
    EXPECT_EQ(3, byte_indexed->rows[0][0]);

    // Without a palette a grey colour stores its level; any other colour leaves the pixel.
    image_record *no_palette = make_image(IMAGE_INDEXED, 1, 1, 8, 1);
    no_palette->rows[0][0] = 7;
    // The three channels are equal, so the level 0xC8 = 200 is stored. In the next colour they
    // differ and there is no level to store, so 200 must remain.
    put_pixel(0, 0, 0xC8C8C8, no_palette);
    EXPECT_EQ(200, no_palette->rows[0][0]);
    put_pixel(0, 0, 0x0A0B0C, no_palette);
    EXPECT_EQ(200, no_palette->rows[0][0]);

    for (image_record *image : {grey, colour, indexed, byte_indexed, no_palette})
        free_image_record(image);
}

TEST(Pixels, MirrorAndWindowCoordinates)
{
    image_record *image = make_image(IMAGE_GREY, 5, 3, 8, 1);
    // The image is 5 wide and 3 high. A negative c becomes -c, and c at or past the size n becomes
    // 2n - 2 - c, so the edge pixel is not repeated: x = 5 gives 3, y = 3 gives 1. For y = 10 the
    // result is 4 - 10 = -6, still outside.
    const struct {
        int64_t x, y, mx, my;
    } cases[] = {
        {-1, -2, 1, 2}, {5, 3, 3, 1}, {6, 4, 2, 0}, {0, 2, 0, 2},
        {-7, 10, 7, -6},  // one reflection only: still outside
    };
    for (const auto &c : cases) {
        int64_t x = c.x, y = c.y;
        mirror_coordinates(x, y, image);
        EXPECT_EQ(c.mx, x) << c.x;
        EXPECT_EQ(c.my, y) << c.y;
    }
    free_image_record(image);

    // The same reflection followed by a clamp: -9 becomes 9 and then 4, while 12 becomes -4 and
    // then 0. With a single pixel all positions end at 0.
    const struct {
        int64_t c;
        int32_t n, at;
    } window[] = {{-2, 5, 2}, {5, 5, 3}, {-9, 5, 4}, {12, 5, 0}, {-1, 1, 0}, {1, 1, 0}, {3, 1, 0}};
    for (const auto &w : window)
        EXPECT_EQ(w.at, window_coordinate(w.c, w.n)) << w.c << " in " << w.n;
}

TEST(Pixels, PaletteColoursStopAtTheTable)
{
    image_palette *palette;
    ASSERT_EQ(0, create_image_palette(16, &palette));
    set_colour(palette, 15, 0x102030);
    EXPECT_EQ(0x102030u, palette_colour(palette, 15));
    EXPECT_EQ(0u, palette_colour(palette, 16));
    EXPECT_EQ(0u, palette_colour(palette, 255));
    // The expanded table must agree with palette_colour: entry 15 carries over, and an index past
    // the 16 colours reads black.
    palette_table table;
    load_palette_table(palette, table);
    EXPECT_EQ(0x10, table.red[15]);
    EXPECT_EQ(0, table.red[255]);
    free_image_palette(palette);
    // Without a palette an index is a grey level.
    EXPECT_EQ(0u, palette_colour(nullptr, 0));
    EXPECT_EQ(0xC8C8C8u, palette_colour(nullptr, 200));
    // A single byte has no level 256, so the index gives black instead of wrapping or spilling
    // into the next channel.
    EXPECT_EQ(0u, palette_colour(nullptr, 256));
    load_palette_table(nullptr, table);
    EXPECT_EQ(200, table.red[200]);
    EXPECT_EQ(200, table.blue[200]);
}

// ---- Derived images ------------------------------------------------------------

TEST_F(ImageOperations, DerivedImagesKeepTheSourcesShape)
{
    // An unusual shape, 12 bits in two bytes with five colours, so a field filled from a default
    // and not from the source would show.
    image_record *source = make_image(IMAGE_INDEXED, 3, 2, 12, 2, 5);
    set_colour(source->palette, 4, 0x0A0B0C);
    enter("src", source);
    image_record *derived;
    ASSERT_EQ(0, enter_derived_image(sys(), source, "out", &derived));
    EXPECT_EQ(derived, image("out"));
    EXPECT_EQ(3, derived->width);
    EXPECT_EQ(2, derived->height);
    EXPECT_EQ(IMAGE_INDEXED, derived->kind);
    EXPECT_EQ(12, derived->bits_per_pixel);
    EXPECT_EQ(2, derived->bytes_per_pixel);
    EXPECT_STREQ("out", derived->name);
    ASSERT_NE(nullptr, derived->palette);
    // The palette must be a copy with the same colours. If the two images shared one table,
    // changing the colours of one would change the other.
    EXPECT_NE(source->palette, derived->palette);
    EXPECT_EQ(5, derived->palette->count);
    EXPECT_EQ(0x0A0B0Cu, palette_colour(derived->palette, 4));
    // Only the shape is taken over, not the pixels: 3 x 2 pixels of two bytes give 12 zero bytes.
    // Operations that leave a pixel unwritten depend on this zero start.
    EXPECT_EQ(std::vector<int>(12, 0), bytes_of(derived));

    EXPECT_EQ(ERR_ENTRY_EXISTS, enter_derived_image(sys(), source, "out", &derived));  // freed, not leaked
    // On a refusal the out pointer is cleared, so it no longer points to the image made by the
    // first call.
    EXPECT_EQ(nullptr, derived);
}

// ---- filter --------------------------------------------------------------------

TEST_F(ImageOperations, FilterAveragesAndMedians)
{
    // The window around the centre is the whole 3 x 3 image: the sum 36 over 9 gives 4, and the
    // fifth of the sorted values 0 to 8 is 4 as well.
    enter("ramp", grey_image({{0, 3, 6}, {1, 4, 7}, {2, 5, 8}}));
    ASSERT_EQ(0, run("filter -in ramp -out avg -avg"));
    EXPECT_EQ(4, image("avg")->rows[1][1]);  // the average of 0..8
    ASSERT_EQ(0, run("filter -in ramp -out med -med -rad 1"));
    EXPECT_EQ(4, image("med")->rows[1][1]);
    // With radius 0 the window is the pixel itself, so both methods must reproduce the source
    // exactly.
    ASSERT_EQ(0, run("filter -in ramp -out copy -rad 0 -med"));
    EXPECT_EQ(bytes_of(image("ramp")), bytes_of(image("copy")));
    ASSERT_EQ(0, run("filter -in ramp -out copy2 -rad 0 -avg"));
    EXPECT_EQ(bytes_of(image("ramp")), bytes_of(image("copy2")));

    // Floors: (1 + 1 + 1 + 2 x 6) / 9 = 15 / 9 -> 1, not 2.
    enter("spot", grey_image({{1, 1, 1}, {1, 2, 1}, {1, 1, 1}}));
    ASSERT_EQ(0, run("filter -in spot -out spot_avg -avg"));
    EXPECT_EQ(1, image("spot_avg")->rows[1][1]);
}

// Any radius is taken, as far as 2^31 - 1: the window clamps at the edges
// beyond one reflection, and its work and memory stay within the image's
// size (here under a request limit of a kilobyte).
TEST_F(ImageOperations, FilterTakesAnyRadius)
{
    // A fixed seed gives the same pixels on each run, so a failure can be repeated. The
    // generator's higher bits are used because the low bits of such a sequence repeat after short
    // periods.
    uint32_t state = 4242;
    auto next = [&] { return state = state * 1103515245u + 12345u, (state >> 16) & 0xFF; };
    // The counted rule agrees with the position-by-position one.
    image_record *small = make_image(IMAGE_TRUE_COLOUR, 3, 2, 24, 3);
    for (int32_t y = 0; y < 2; y++)
        for (int32_t x = 0; x < 9; x++)
            small->rows[y][x] = static_cast<unsigned char>(next());
    enter("small", small);
    // The counted reference is checked first, as the large radii below rely on it alone: at radius
    // 30000 the plain rule would visit about 3.6 billion positions for each pixel. Radii 4 and 9
    // already reach the clamped runs of this 3 x 2 image.
    for (int32_t radius : {0, 1, 4, 9})
        for (int method : {filter_average, filter_median})
            for (int32_t y = 0; y < 2; y++)
                for (int32_t x = 0; x < 3; x++)
                    ASSERT_EQ(reference_filter(small, x, y, radius, method), counted_reference(small, x, y, radius, method));

    // An 8 x 8 true-colour image needs only 192 bytes of pixels, so the limit leaves room for the
    // image but not for buffers that grow with the radius.
    set_request_limit(1024);
    int serial = 0;
    for (int32_t kind : {IMAGE_GREY, IMAGE_TRUE_COLOUR}) {
        image_record *source = make_image(kind, 8, 8, kind == IMAGE_GREY ? 8 : 24, kind == IMAGE_GREY ? 1 : 3);
        // True-colour bytes stay within 0 to 3, so the keys lie between 0 and 9 and many of the 64
        // pixels tie. The median's choice among equal keys is tested along with its rank.
        for (int32_t y = 0; y < 8; y++)
            for (int32_t x = 0; x < 8 * source->bytes_per_pixel; x++)
                source->rows[y][x] = static_cast<unsigned char>(next() % (kind == IMAGE_GREY ? 256 : 4));
        const std::string in = "square" + std::to_string(serial++);
        enter(in.c_str(), source);
        // For the larger radius x + r no longer fits in 32 bits once x is 1 or more, so window
        // positions have to be computed in 64 bits.
        for (int32_t radius : {30000, 2147483647}) {
            for (int method : {filter_average, filter_median}) {
                const std::string out = in + "_" + std::to_string(radius) + "_" + std::to_string(method);
                ASSERT_EQ(0, filter_image(sys(), in.c_str(), out.c_str(), radius, method));
                const image_record *result = image(out.c_str());
                for (int32_t y = 0; y < 8; y++)
                    for (int32_t x = 0; x < 8; x++)
                        ASSERT_EQ(counted_reference(source, x, y, radius, method), get_pixel(x, y, result))
                            << out << " at " << x << "," << y;
            }
        }
    }
    set_request_limit(0);
    // The calls above went straight to filter_image; this one shows that the command's own option
    // reading lets a large radius through too.
    enter("ramp", grey_image({{0, 3, 6}, {1, 4, 7}, {2, 5, 8}}));
    EXPECT_EQ(0, run("filter -in ramp -out a -avg -rad 30000"));
}

TEST_F(ImageOperations, FilterAgreesWithTheWindowRule)
{
    // Sliding sums and histograms against the position-by-position rule, on
    // grey and true-colour images, sizes down to one pixel wide, radii past
    // the image (clamped after one reflection).
    uint32_t state = 12345;
    auto next = [&] { return state = state * 1103515245u + 12345u, (state >> 16) & 0xFF; };
    int serial = 0;
    for (int32_t kind : {IMAGE_GREY, IMAGE_TRUE_COLOUR}) {
        // One pixel wide or high is the extreme case for reflection, where each step along that
        // axis lands on the same place.
        for (auto [width, height] : {std::pair{7, 5}, {1, 4}, {4, 1}, {2, 2}}) {
            image_record *source = make_image(kind, width, height, kind == IMAGE_GREY ? 8 : 24,
                                              kind == IMAGE_GREY ? 1 : 3);
            for (int32_t y = 0; y < height; y++)
                for (int32_t x = 0; x < width * source->bytes_per_pixel; x++)
                    source->rows[y][x] = static_cast<unsigned char>(next() % (kind == IMAGE_GREY ? 256 : 4));
            // Each source and result needs its own name, since entering a name that is taken is
            // refused.
            const std::string in = "src" + std::to_string(serial++);
            enter(in.c_str(), source);
            // Radius 30 goes well beyond one reflection: in the 7-wide image the columns from 13
            // on clamp to place 0.
            for (int32_t radius : {0, 1, 2, 6, 30}) {
                for (int method : {filter_average, filter_median}) {
                    const std::string out = in + "_" + std::to_string(radius) + "_" + std::to_string(method);
                    ASSERT_EQ(0, filter_image(sys(), in.c_str(), out.c_str(), radius, method));
                    const image_record *result = image(out.c_str());
                    for (int32_t y = 0; y < height; y++)
                        for (int32_t x = 0; x < width; x++)
                            ASSERT_EQ(reference_filter(source, x, y, radius, method), get_pixel(x, y, result))
                                << out << " at " << x << "," << y;
                }
            }
        }
    }
}

TEST_F(ImageOperations, IndexedMediansAgreeWithTheWindowRule)
{
    // Every GIF loads as indexed: its median takes the histogram of keys too.
    // Colours 1 to 3 share the key 3 and 4 and 5 the key 30, so the window
    // order decides among them; bytes 6 and 7 lie past the palette (black).
    uint32_t state = 777;
    auto next = [&] { return state = state * 1103515245u + 12345u, (state >> 16) & 0xFF; };
    const uint32_t colours[6] = {0x000000, 0x000102, 0x030000, 0x010101, 0x0A0A0A, 0x000A14};
    int serial = 0;
    for (auto [width, height] : {std::pair{7, 5}, {1, 4}, {4, 1}, {2, 2}, {9, 9}}) {
        image_record *source = make_image(IMAGE_INDEXED, width, height, 8, 1, 6);
        for (int i = 0; i < 6; i++)
            set_colour(source->palette, i, colours[i]);
        // Bytes run from 0 to 7 over a palette of six, so some of them have no entry and must rank
        // as black, level with index 0.
        for (int32_t y = 0; y < height; y++)
            for (int32_t x = 0; x < width; x++)
                source->rows[y][x] = static_cast<unsigned char>(next() % 8);
        const std::string in = "pal" + std::to_string(serial++);
        enter(in.c_str(), source);
        for (int32_t radius : {0, 1, 2, 3, 6, 30}) {
            const std::string out = in + "_" + std::to_string(radius);
            ASSERT_EQ(0, filter_image(sys(), in.c_str(), out.c_str(), radius, filter_median));
            // Colours are compared, not indexes: black can come from index 0 or from a byte past
            // the palette, and the result may store it differently from the source.
            const image_record *result = image(out.c_str());
            for (int32_t y = 0; y < height; y++)
                for (int32_t x = 0; x < width; x++)
                    ASSERT_EQ(reference_filter(source, x, y, radius, filter_median), get_pixel(x, y, result))
                        << out << " at " << x << "," << y;
        }
    }
}

TEST_F(ImageOperations, HugeMedianWindowsCostWhatTheImageHolds)
{
    // Two colours of one key in a row of two pixels: the window of the
    // largest radius R repeats each column about R times, and its middle
    // value is the one at column offset 0 (window order decides every key
    // here). Sorting such windows would take hours; a window larger than the
    // image costs what the image holds.
    image_record *pair = make_image(IMAGE_INDEXED, 2, 1, 8, 1, 2);
    // Both colours have the key 3, so sorting changes nothing and the median is simply the middle
    // position of the window. That lies in the middle column, the pixel's own, and the expected
    // result equals the source. The window has 46339 x 46339 = 2147302921 positions.
    set_colour(pair->palette, 0, 0x000102);
    set_colour(pair->palette, 1, 0x030000);
    pair->rows[0][1] = 1;
    enter("pair", pair);
    ASSERT_EQ(0, run("filter -in pair -out pm -med -rad 23169"));
    EXPECT_EQ((std::vector<int>{0, 1}), bytes_of(image("pm")));

    // The same two colours as true-colour pixels, which have no palette to go through; the outcome
    // must be the same.
    image_record *colour = make_image(IMAGE_TRUE_COLOUR, 2, 1, 24, 3);
    colour->rows[0][2] = 2;  // 0x000102
    colour->rows[0][1] = 1;
    colour->rows[0][3] = 3;  // 0x030000
    enter("rgb", colour);
    ASSERT_EQ(0, run("filter -in rgb -out cm -med -rad 23169"));
    EXPECT_EQ(bytes_of(image("rgb")), bytes_of(image("cm")));
}

TEST_F(ImageOperations, MedianTiesKeepTheWindowOrder)
{
    // Indexes 1 (0x000102) and 2 (0x030000) share the key 3; four keys lie
    // below it, so the median is the first key-3 value of the window taken
    // column by column from the top-left (a row-major order would pick the
    // other one).
    const unsigned char layouts[2][3][3] = {
        {{0, 1, 0}, {0, 3, 3}, {2, 0, 3}},  // column-major meets 2 first, row-major 1
        {{0, 0, 2}, {1, 3, 0}, {0, 3, 3}},  // the transpose: column-major meets 1 first
    };
    // In the first layout the columns read 0 0 2, 1 3 0, 0 3 3. The four zeros take ranks 0 to 3,
    // and rank 4 goes to the first key-3 value met, which is 2. The transposed layout starts 0 1
    // 0, so 1 is met first.
    const int medians[2] = {2, 1};
    for (int k = 0; k < 2; k++) {
        image_record *indexed = make_image(IMAGE_INDEXED, 3, 3, 8, 1, 4);
        set_colour(indexed->palette, 0, 0x000000);
        set_colour(indexed->palette, 1, 0x000102);
        set_colour(indexed->palette, 2, 0x030000);
        set_colour(indexed->palette, 3, 0x0A0A0A);
        for (int y = 0; y < 3; y++)
            for (int x = 0; x < 3; x++)
                indexed->rows[y][x] = layouts[k][y][x];
        const std::string in = "ties" + std::to_string(k), out = in + "_m";
        enter(in.c_str(), indexed);
        ASSERT_EQ(0, run("filter -in " + in + " -out " + out + " -med"));
        // Only the centre is checked, because its window is the image itself with no reflected
        // positions to change the order.
        EXPECT_EQ(medians[k], image(out.c_str())->rows[1][1]) << in;
    }
}

TEST_F(ImageOperations, FilterOfIndexedAverageLeavesUnknownColoursAtIndexZero)
{
    image_record *indexed = make_image(IMAGE_INDEXED, 2, 1, 1, 1, 2);
    set_colour(indexed->palette, 0, 0x000000);
    set_colour(indexed->palette, 1, 0xFFFFFF);
    indexed->rows[0][1] = 1;
    enter("bw", indexed);
    // The averages are 2 x 255 / 3 = 170 and 255 / 3 = 85 in each channel. A colour the palette
    // lacks leaves the pixel as it was, and the derived image starts zeroed, hence index 0.
    ASSERT_EQ(0, run("filter -in bw -out f -avg"));
    // Windows {1,0,1} x3 and {0,1,0} x3 reflected: 0xAAAAAA and 0x555555 are not in the palette.
    EXPECT_EQ((std::vector<int>{0, 0}), bytes_of(image("f")));
    // With radius 0 each average is the pixel's own colour, which the palette does hold, so the
    // indexes come through.
    ASSERT_EQ(0, run("filter -in bw -out g -avg -rad 0"));
    EXPECT_EQ((std::vector<int>{0, 1}), bytes_of(image("g")));
}

TEST_F(ImageOperations, FilterRefusals)
{
    enter("pic", grey_image({{1, 2}, {3, 4}}));
    image_record *empty = make_image(IMAGE_GREY, 2, 2, 8, 1);
    // Cleared only after the rows have been made, to get a record that has rows but claims no
    // bytes per pixel.
    empty->bytes_per_pixel = 0;
    enter("nobytes", empty);
    // The radius 2147483648 is one more than a signed 32-bit integer holds and must be refused,
    // not wrapped to a negative number.
    const struct {
        const char *line;
        int code;
    } cases[] = {
        {"filter -in pic -out f", ERR_BAD_PARAMETERS},  // no method
        {"filter -in pic -out f -avg -rad -1", ERR_BAD_PARAMETERS},
        {"filter -in pic -out f -avg -rad x", ERR_BAD_PARAMETERS},
        {"filter -in pic -out f -avg -rad", ERR_BAD_PARAMETERS},
        {"filter -in pic -out f -avg -rad 2147483648", ERR_BAD_PARAMETERS},
        {"filter -in nobytes -out f -avg", ERR_IMAGE_NO_BYTES},
        {"filter -in missing -out f -avg", ERR_NOT_FOUND},
        {"filter -in pic -out pic -avg", ERR_ENTRY_EXISTS},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.code, run(c.line)) << c.line;
    EXPECT_FALSE(exists("f"));
    // Called directly, since the command line can only name the two known methods. Any other
    // number must be refused and not treated as one of them.
    EXPECT_EQ(ERR_UNKNOWN_FEATURE, filter_image(sys(), "pic", "f", 1, 2));
    // The last method given counts, here the average. The weights of the two rows and columns are
    // almost equal, so each mean is close to 2.5 and floors to 2.
    ASSERT_EQ(0, run("filter -in pic -out big -med -avg -rad 23169"));
    EXPECT_EQ(bytes_of(image("big")), (std::vector<int>{2, 2, 2, 2}));
    // The grey median counts each clamped row and column once with its
    // multiplicity: the huge window is quick, and its weights decide.
    ASSERT_EQ(0, run("filter -in pic -out bigm -avg -med -rad 23169"));
    // In the top row the window meets row 0 23169 times and row 1 23170 times. The values 1 and 2
    // therefore fill just under half of it, and the median is 3. In the bottom row the counts are
    // swapped, 1 and 2 fill just over half, and the median is 2.
    EXPECT_EQ(bytes_of(image("bigm")), (std::vector<int>{3, 3, 2, 2}));
}

// ---- crop --------------------------------------------------------------------

TEST_F(ImageOperations, CropClipsAndRefuses)
{
    image_record *source = make_image(IMAGE_INDEXED, 10, 10, 8, 1, 100);
    // Each entry has a colour of its own. Crop passes pixels through their colours, so a repeated
    // colour could come back as a different index, and the byte 10y + x would no longer tell where
    // a pixel came from.
    for (int32_t i = 0; i < 100; i++)
        set_colour(source->palette, i, static_cast<uint32_t>(i) * 0x010101u);
    for (int32_t y = 0; y < 10; y++)
        for (int32_t x = 0; x < 10; x++)
            source->rows[y][x] = static_cast<unsigned char>(10 * y + x);
    enter("pic", source);

    // From column 8 only two of the five requested columns exist, so the result is 2 wide; the
    // five rows fit.
    ASSERT_EQ(0, run("crop -in pic -out c -x0 8 -y0 0 -w 5 -h 5"));
    const image_record *c = image("c");
    EXPECT_EQ(2, c->width);
    EXPECT_EQ(5, c->height);
    EXPECT_EQ(IMAGE_INDEXED, c->kind);
    ASSERT_NE(nullptr, c->palette);
    EXPECT_EQ(100, c->palette->count);
    EXPECT_EQ((std::vector<int>{8, 9, 18, 19, 28, 29, 38, 39, 48, 49}), bytes_of(c));
    ASSERT_EQ(0, run("crop -in pic -out d -x0 3 -y0 4 -w 2 -h 1"));
    EXPECT_EQ((std::vector<int>{43, 44}), bytes_of(image("d")));

    // A value of -1 counts as a bad parameter, while other negative numbers and a size of 0 reach
    // the range check. The refused lines all name e, and the later line that succeeds with e shows
    // that none of them had created it.
    const struct {
        const char *line;
        int code;
    } cases[] = {
        {"crop -in pic -out e -x0 10 -y0 0 -w 5 -h 5", ERR_OUT_OF_RANGE},
        {"crop -in pic -out e -x0 0 -y0 10 -w 5 -h 5", ERR_OUT_OF_RANGE},
        {"crop -in pic -out e -x0 0 -y0 0 -h 5", ERR_OUT_OF_RANGE},  // the default -w 0
        {"crop -in pic -out e -w -5 -h 5", ERR_OUT_OF_RANGE},
        {"crop -in pic -out e -x0 -2 -w 5 -h 5", ERR_OUT_OF_RANGE},
        {"crop -in pic -out e -w -1 -h 5", ERR_BAD_PARAMETERS},
        {"crop -in pic -out e -x0 -1 -w 1 -h 5", ERR_BAD_PARAMETERS},
        {"crop -in pic -out e -w -1 -h 5 -w 2", 0},  // the last value counts
        {"crop -in pic -out c -w 1 -h 1", ERR_ENTRY_EXISTS},
        {"crop -in nothing -out f -w 1 -h 1", ERR_NOT_FOUND},
    };
    for (const auto &k : cases)
        EXPECT_EQ(k.code, run(k.line)) << k.line;

    // The sum 9 + 2147483647 does not fit in 32 bits, so the size must be clipped without
    // overflowing. What is left is the last pixel, 99.
    ASSERT_EQ(0, run("crop -in pic -out whole -w 2147483647 -h 2147483647 -x0 9 -y0 9"));
    EXPECT_EQ((std::vector<int>{99}), bytes_of(image("whole")));
}

// ---- thresholds ----------------------------------------------------------------

TEST_F(ImageOperations, ThresholdByValue)
{
    enter("pic", grey_image({{0, 100, 101, 255}}));
    // Strictly greater: the byte 100 stays 0 and 101 becomes 255. A negative value turns the test
    // round, so -100 gives 255 to the bytes up to and including 100.
    ASSERT_EQ(0, run("threshold -in pic -out up -val 100"));
    EXPECT_EQ((std::vector<int>{0, 0, 255, 255}), bytes_of(image("up")));
    ASSERT_EQ(0, run("threshold -in pic -out down -val -100"));
    EXPECT_EQ((std::vector<int>{255, 255, 0, 0}), bytes_of(image("down")));
    ASSERT_EQ(0, run("threshold -in pic -out zero"));
    EXPECT_EQ((std::vector<int>{0, 255, 255, 255}), bytes_of(image("zero")));
    // The smallest 32-bit integer has no positive counterpart in 32 bits. It must still act as a
    // huge limit, with all bytes at or below it and so 255.
    ASSERT_EQ(0, run("threshold -in pic -out low -val -2147483648"));
    EXPECT_EQ((std::vector<int>{255, 255, 255, 255}), bytes_of(image("low")));
    // On its own -1 is refused, but with -corr the level comes from the image and the given value
    // does not matter.
    EXPECT_EQ(ERR_BAD_PARAMETERS, run("threshold -in pic -out x -val -1"));
    EXPECT_EQ(0, run("threshold -in pic -out corr -val -1 -corr"));
}

TEST_F(ImageOperations, ThresholdByCorrelation)
{
    // Only the levels 50 and 200, in any proportion: level 50 is chosen.
    for (int fifties : {1, 3, 5}) {
        std::vector<int> row(6, 200);
        std::fill(row.begin(), row.begin() + fifties, 50);
        const std::string in = "two" + std::to_string(fifties), out = in + "_t";
        enter(in.c_str(), grey_image({row}));
        EXPECT_EQ(50, correlation_level(image(in.c_str())));
        // The -val 7 is there to be ignored: as a threshold it would turn both levels into 255,
        // whereas the chosen level 50 sends the fifties to 0.
        ASSERT_EQ(0, run("threshold -in " + in + " -out " + out + " -corr -val 7"));
        std::vector<int> expected(6, 255);
        std::fill(expected.begin(), expected.begin() + fifties, 0);
        EXPECT_EQ(expected, bytes_of(image(out.c_str())));
    }
    enter("flat", grey_image({{9, 9}, {9, 9}}));
    // With one level there is nothing to separate, and with no pixels nothing to sum; both must
    // give 0. The threshold of the empty image then succeeds and stays empty.
    EXPECT_EQ(0, correlation_level(image("flat")));
    enter("none", make_image(IMAGE_GREY, 0, 3, 8, 1));
    EXPECT_EQ(0, correlation_level(image("none")));
    ASSERT_EQ(0, run("threshold -in none -out none_t -corr"));
    EXPECT_EQ(0, image("none_t")->width);

    // A 2-bit image: bytes 3 and up take no part in the sums.
    image_record *small = make_image(IMAGE_INDEXED, 4, 1, 2, 1, 4);
    const unsigned char bytes[4] = {1, 1, 2, 255};
    std::copy(bytes, bytes + 4, small->rows[0]);
    enter("small", small);
    EXPECT_EQ(1, correlation_level(image("small")));
}

TEST_F(ImageOperations, ByteOperationsRefuse)
{
    // One image for each reason to refuse: three bytes per pixel, no bytes per pixel, and a plain
    // one whose faults lie in the command line. The same true-colour image gives ERR_GRAPH_TYPE
    // from threshold and histoeq but ERR_IMAGE_NOT_GREY from photohisto.
    image_record *colour = make_image(IMAGE_TRUE_COLOUR, 2, 2, 24, 3);
    enter("colour", colour);
    image_record *nobytes = make_image(IMAGE_GREY, 2, 2, 8, 1);
    nobytes->bytes_per_pixel = 0;
    enter("nobytes", nobytes);
    enter("pic", grey_image({{1}}));
    const struct {
        const char *line;
        int code;
    } cases[] = {
        {"threshold -in colour -out x -val 3", ERR_GRAPH_TYPE},
        {"threshold -in colour -out x -corr", ERR_GRAPH_TYPE},
        {"histoeq -in colour -out x", ERR_GRAPH_TYPE},
        {"threshold -in nobytes -out x", ERR_IMAGE_NO_BYTES},
        {"threshold -in nobytes -out x -corr", ERR_IMAGE_NO_BYTES},
        {"histoeq -in nobytes -out x", ERR_IMAGE_NO_BYTES},
        {"photohisto nobytes", ERR_IMAGE_NO_BYTES},
        {"photohisto colour", ERR_IMAGE_NOT_GREY},
        {"threshold -in pic -out pic", ERR_ENTRY_EXISTS},
        {"histoeq -in pic -out pic", ERR_ENTRY_EXISTS},
        {"threshold -in missing -out x", ERR_NOT_FOUND},
        {"histoeq -in", ERR_BAD_PARAMETERS},
        {"threshold -in pic -out x -val 1.5", ERR_BAD_PARAMETERS},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.code, run(c.line)) << c.line;
    EXPECT_FALSE(exists("x"));
}

// ---- histoeq -------------------------------------------------------------------

TEST_F(ImageOperations, HistogramEqualisation)
{
    // A level maps to the number of levels times the share of pixels strictly below it. In a flat
    // image nothing lies below the only level, so all pixels become 0.
    enter("flat", grey_image({{77, 77}, {77, 77}}));
    ASSERT_EQ(0, run("histoeq -in flat -out eq"));
    EXPECT_EQ(std::vector<int>(4, 0), bytes_of(image("eq")));

    // Levels 0, 10, 10, 20: map[10] = 256 x 1/4 = 64, map[20] = 256 x 3/4 = 192.
    enter("steps", grey_image({{0, 10, 10, 20}}));
    ASSERT_EQ(0, run("histoeq -in steps -out eq2"));
    EXPECT_EQ((std::vector<int>{0, 64, 64, 192}), bytes_of(image("eq2")));

    // 4 levels; the byte 255 lies beyond them and becomes the top level 3.
    image_record *four = make_image(IMAGE_INDEXED, 4, 1, 2, 1, 4);
    // The byte 1 has one of four pixels below it and maps to 4 x 1/4 = 1; the byte 3 has two and
    // maps to 2.
    const unsigned char bytes[4] = {0, 1, 3, 255};
    std::copy(bytes, bytes + 4, four->rows[0]);
    enter("four", four);
    ASSERT_EQ(0, run("histoeq -in four -out eq3"));
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3}), bytes_of(image("eq3")));
}

// ---- photohisto ----------------------------------------------------------------

TEST_F(ImageOperations, GreyHistogram)
{
    enter("pic", grey_image({{0, 5, 5}, {255, 5, 0}}));
    ASSERT_EQ(0, run("photohisto pic"));
    // Without -fout the field is named after the image, with _grayhis added. The bins must add up
    // to the six pixels.
    std::vector<int32_t> bins = int_field("pic_grayhis");
    ASSERT_EQ(256u, bins.size());
    EXPECT_EQ(6, std::accumulate(bins.begin(), bins.end(), 0));
    EXPECT_EQ(2, bins[0]);
    EXPECT_EQ(3, bins[5]);
    EXPECT_EQ(1, bins[255]);

    EXPECT_EQ(ERR_BAD_PARAMETERS, run("photohisto pic -fout h -x -y"));  // the line goes on after -fout's value
    EXPECT_FALSE(exists("h"));
    ASSERT_EQ(0, run("photohisto pic -fout h"));
    EXPECT_EQ(bins, int_field("h"));
    EXPECT_EQ(ERR_ENTRY_EXISTS, run("photohisto pic -fout h"));
    EXPECT_EQ(ERR_BAD_PARAMETERS, run("photohisto pic -x"));
    EXPECT_EQ(ERR_BAD_PARAMETERS, run("photohisto"));
    // The default name was taken by the first run of this test, so the clash shows that the line
    // was accepted and fell back to that name.
    EXPECT_EQ(ERR_ENTRY_EXISTS, run("photohisto pic -fout"));  // no value: the default name

    // 4 bits: 16 bins; a byte beyond them is left out.
    image_record *four_bit = make_image(IMAGE_GREY, 3, 1, 4, 1);
    const unsigned char bytes[3] = {15, 15, 200};
    std::copy(bytes, bytes + 3, four_bit->rows[0]);
    enter("four", four_bit);
    ASSERT_EQ(0, run("photohisto four"));
    // The bins add up to 2 for three pixels: the byte 200 is neither counted nor folded into the
    // top bin.
    bins = int_field("four_grayhis");
    ASSERT_EQ(16u, bins.size());
    EXPECT_EQ(2, bins[15]);
    EXPECT_EQ(2, std::accumulate(bins.begin(), bins.end(), 0));
}

// ---- idim ----------------------------------------------------------------------

TEST_F(ImageOperations, ImageSizeFrame)
{
    enter("photo", make_image(IMAGE_GREY, 640, 480, 8, 1));
    ASSERT_EQ(0, run("idim -in photo -out size"));
    EXPECT_EQ(std::vector<int32_t>{640}, int_field("size.width"));
    EXPECT_EQ(std::vector<int32_t>{480}, int_field("size.height"));
    // Reading the frame's members back shows that it holds the two sizes and nothing else.
    data_frame size;
    ASSERT_EQ(0, read_frame_members(sys(), "size", USAGE_DATA, size));
    EXPECT_EQ(2, size.count());

    ASSERT_EQ(0, run("matrix m [1 2; 3 4]"));
    // An entry of the wrong type, whether a matrix or a frame, gets a different code from a name
    // that does not exist.
    EXPECT_EQ(ERR_DATA_TYPES, run("idim -in m -out d"));
    EXPECT_EQ(ERR_DATA_TYPES, run("idim -in size -out d"));
    EXPECT_EQ(ERR_NOT_FOUND, run("idim -in nothing -out d"));
    EXPECT_EQ(ERR_ENTRY_EXISTS, run("idim -in photo -out size"));
    EXPECT_FALSE(exists("d"));
    // With the dot, the member names come to 49 and 50 characters. The failure comes only after
    // the frame and its first member have been made, so the command must take both back and leave
    // no half-filled frame.
    const std::string long_name(43, 'f');  // the frame and its "width" fit, "height" does not
    EXPECT_NE(0, run("idim -in photo -out " + long_name));
    EXPECT_FALSE(exists(long_name.c_str()));
}

// ---- A 16-colour image with bytes past its palette ---------------------------------

TEST_F(ImageOperations, BytesPastTheTableReadBlack)
{
    image_record *sixteen = make_image(IMAGE_INDEXED, 4, 3, 4, 1, 16);
    for (int i = 0; i < 16; i++)
        set_colour(sixteen->palette, i, 0x111111u * static_cast<uint32_t>(i));
    for (int32_t y = 0; y < 3; y++)
        for (int32_t x = 0; x < 4; x++)
            sixteen->rows[y][x] = static_cast<unsigned char>(4 * y + x);
    enter("sixteen", sixteen);
    // threshold makes levels, not colours of the source's table: 255 is white.
    ASSERT_EQ(0, run("threshold -in sixteen -out levels -val 5"));
    // The bytes are 0 to 11 in order, so the first six, 0 to 5, are not above the value 5 and
    // become 0.
    const std::vector<int> levels{0, 0, 0, 0, 0, 0, 255, 255, 255, 255, 255, 255};
    EXPECT_EQ(levels, bytes_of(image("levels")));
    // The result drops the 16 colours and uses 8 bits, because 255 would lie past that table.
    // Without a palette 255 is a grey level and reads as white.
    EXPECT_EQ(nullptr, image("levels")->palette);
    EXPECT_EQ(8, image("levels")->bits_per_pixel);
    EXPECT_EQ(0xFFFFFFu, get_pixel(3, 2, image("levels")));

    // The same bytes under the 16-colour table: 255 lies past it.
    image_record *past = make_image(IMAGE_INDEXED, 4, 3, 4, 1, 16);
    for (int i = 0; i < 16; i++)
        set_colour(past->palette, i, 0x111111u * static_cast<uint32_t>(i));
    for (int32_t y = 0; y < 3; y++)
        for (int32_t x = 0; x < 4; x++)
            past->rows[y][x] = static_cast<unsigned char>(levels[static_cast<size_t>(4 * y + x)]);
    enter("t", past);
    const image_record *t = image("t");
    EXPECT_EQ(0u, get_pixel(3, 2, t));  // 255 reads black
    EXPECT_EQ(16, t->palette->count);

    // Crop carries colours, not bytes: 255 reads as black under this table, and black is stored as
    // the only entry that has it, index 0.
    ASSERT_EQ(0, run("crop -in t -out c -x0 1 -y0 1 -w 3 -h 2"));
    EXPECT_EQ(std::vector<int>(6, 0), bytes_of(image("c")));  // black is index 0
    ASSERT_EQ(0, run("filter -in t -out fa -avg -rad 2"));
    // Both bytes in this image read as black, so the median is black wherever the window lies.
    ASSERT_EQ(0, run("filter -in t -out fm -med -rad 5"));
    EXPECT_EQ(std::vector<int>(12, 0), bytes_of(image("fm")));
    // Equalisation works on the bytes and not on their colours, so the two groups stay apart: the
    // zeros map to 0, and the bytes beyond the 16 levels take the top one, 15.
    ASSERT_EQ(0, run("histoeq -in t -out h"));
    EXPECT_EQ((std::vector<int>{0, 0, 0, 0, 0, 0, 15, 15, 15, 15, 15, 15}), bytes_of(image("h")));
    ASSERT_EQ(0, run("threshold -in t -out tc -corr"));
    EXPECT_EQ(ERR_IMAGE_NOT_GREY, run("photohisto t"));
    // The histogram refuses an indexed image, so it is converted to grey first. The conversion
    // goes by colour, which puts all 12 pixels in bin 0.
    ASSERT_EQ(0, run("cnvimg -in t -out g -gray"));
    ASSERT_EQ(0, run("photohisto g"));
    EXPECT_EQ(12, int_field("g_grayhis")[0]);
}

}  // namespace
}  // namespace ril
