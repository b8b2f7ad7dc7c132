// i2f and f2i: images into frames of one record per pixel and back.
#include <gtest/gtest.h>

#include <math.h>

#include <string>
#include <vector>

#include "kernel/images/image.h"
#include "kernel/namespace/frames.h"
#include "kernel/namespace/namespace.h"
#include "methods/methods_modules.h"
#include "testing/field_host.h"

namespace ril {
namespace {

using floats = std::vector<float>;
using ints = std::vector<int32_t>;
using texts = std::vector<std::string>;
using pixels = std::vector<std::vector<unsigned char>>;  // rows of bytes

// Stays a plain aggregate, so a test can write a palette as a braced list such as {{255, 0, 0},
// {10, 20, 30}}.
struct colour {
    unsigned char r, g, b;
};

// Each test builds named images and frames in the host, runs an i2f or f2i command line, then
// reads the printed lines, the return code and the resulting entries back by name. The helpers
// that read an image accept null, so a failed look-up shows up as an empty result in the
// comparison.
class PixelFrames : public FieldHost {
protected:
    PixelFrames() : FieldHost(method_commands, 0) {}

    // An image entry of the kind; rows of width * bytes-per-pixel bytes.
    void add_image(const char *name, int kind, int width, const pixels &rows,
                   const std::vector<colour> &palette = {})
    {
        // The record is filled before it enters the name space, and insert_struct takes it
        // together with free_image_record, the function that releases it. An ASSERT that fails in
        // here leaves only this helper; the calling test runs on.
        image_record *image = nullptr;
        ASSERT_EQ(0, create_image_record(name, width, static_cast<int32_t>(rows.size()), kind, &image));
        // The copy takes its length from the row given, not from the width, so both must agree: a
        // true-colour row of width 2 needs six bytes.
        for (size_t y = 0; y < rows.size(); y++)
            std::copy(rows[y].begin(), rows[y].end(), image->rows[y]);
        if (!palette.empty()) {
            ASSERT_EQ(0, create_image_palette(static_cast<int32_t>(palette.size()), &image->palette));
            for (size_t i = 0; i < palette.size(); i++) {
                image->palette->red[i] = palette[i].r;
                image->palette->green[i] = palette[i].g;
                image->palette->blue[i] = palette[i].b;
            }
        }
        ASSERT_EQ(0, insert_struct(sys(), name, USAGE_IMAGE, image, free_image_record));
    }
    // EXPECT is used because an ASSERT cannot return from a function that has a result. When the
    // look-up fails and record is left alone, the caller gets null, so tests that go on to read
    // members check for that first.
    const image_record *image_at(const char *path)
    {
        int usage = USAGE_IMAGE;
        void *record = nullptr;
        EXPECT_EQ(0, get_struct_data(sys(), path, &usage, &record)) << path;
        return static_cast<const image_record *>(record);
    }
    // Gives bytes, not pixels: a true-colour row comes back with three entries per pixel, a grey
    // or indexed one with one. A null image gives no rows.
    pixels pixels_of(const image_record *image)
    {
        pixels rows;
        for (int32_t y = 0; image && y < image->height; y++)
            rows.emplace_back(image->rows[y], image->rows[y] + image->width * image->bytes_per_pixel);
        return rows;
    }
    // Packs each entry as 0xRRGGBB, so (10, 20, 30) reads 0x0a141e. A null image and an image
    // without a palette both give an empty list.
    std::vector<uint32_t> palette_of(const image_record *image)
    {
        std::vector<uint32_t> out;
        for (int32_t i = 0; image && image->palette && i < image->palette->count; i++)
            out.push_back(static_cast<uint32_t>(image->palette->red[i]) << 16 |
                          static_cast<uint32_t>(image->palette->green[i]) << 8 | image->palette->blue[i]);
        return out;
    }
    // Clearing first makes the result the output of this one line, whatever ran before. The code
    // is written during the call, so tests compare it in a later statement.
    texts said_by(const char *line, int *code = nullptr)
    {
        clear_printed();
        const int c = run(line);
        if (code)
            *code = c;
        return printed();
    }
    // The pixel frame P of three (grey) fields.
    void grey_records(const floats &x, const floats &y, const floats &v)
    {
        add_floats("P", "x", x);
        add_floats("P", "y", y);
        add_floats("P", "v", v);
    }
};

TEST_F(PixelFrames, I2fOfAGreyImage)
{
    add_image("img", IMAGE_GREY, 2, {{10, 20}, {30, 40}});
    EXPECT_EQ((texts{"Image was grayscale"}), said_by("i2f -i img -dout P"));
    EXPECT_EQ((texts{"x", "y", "img"}), members_of("P"));
    // Records follow the image row by row with x running fastest: the value 30 at x = 0, y = 1 is
    // the third record.
    EXPECT_EQ((ints{0, 1, 0, 1}), ints_at("P.x"));
    EXPECT_EQ((ints{0, 0, 1, 1}), ints_at("P.y"));
    EXPECT_EQ((floats{10, 20, 30, 40}), floats_at("P.img"));
    // With -rgb a grey image still gives three colour fields, each repeating the grey value.
    ASSERT_EQ(0, run("i2f -i img -dout Q -rgb"));
    EXPECT_EQ((texts{"x", "y", "red", "green", "blue"}), members_of("Q"));
    for (const char *f : {"Q.red", "Q.green", "Q.blue"})
        EXPECT_EQ((floats{10, 20, 30, 40}), floats_at(f)) << f;
}

TEST_F(PixelFrames, I2fOfIndexedAndTrueColourImages)
{
    // Both images show the same two pixels, one through palette indices and one as direct bytes,
    // so the loop below can expect identical frames from them.
    add_image("ind", IMAGE_INDEXED, 2, {{0, 1}}, {{255, 0, 0}, {10, 20, 30}});
    add_image("tc", IMAGE_TRUE_COLOUR, 2, {{255, 0, 0, 10, 20, 30}});
    EXPECT_EQ((texts{"Image was indexed"}), said_by("i2f -i ind -dout A"));
    EXPECT_EQ((texts{"Image was true color"}), said_by("i2f -i tc -dout B"));
    for (const char *frame : {"A", "B"}) {
        const std::string f = frame;
        EXPECT_EQ((texts{"x", "y", "red", "green", "blue"}), members_of(frame));
        EXPECT_EQ((floats{255, 10}), floats_at((f + ".red").c_str()));
        EXPECT_EQ((floats{0, 20}), floats_at((f + ".green").c_str()));
        EXPECT_EQ((floats{0, 30}), floats_at((f + ".blue").c_str()));
    }
    // (30 r + 59 g + 11 b) / 100, truncated: 76 for pure red, 18 for (10, 20, 30).
    ASSERT_EQ(0, run("i2f -i ind -dout C -gray"));
    // The sums are 7650 / 100 = 76.5 and 1810 / 100 = 18.1; the first would become 77 if it were
    // rounded. The field is called "img" although the image is "ind", so its name does not come
    // from the image.
    EXPECT_EQ((floats{76, 18}), floats_at("C.img"));
    ASSERT_EQ(0, run("i2f -i tc -dout D -gray"));
    EXPECT_EQ((floats{76, 18}), floats_at("D.img"));
    // Given both options, the command reports the conflict, lets -gray win and still succeeds in
    // writing the frame.
    EXPECT_EQ((texts{"Can't make both grayscale and indexed(RGB).", "Making grayscale image", "Image was indexed"}),
              said_by("i2f -i ind -dout E -gray -rgb"));
    EXPECT_EQ((texts{"x", "y", "img"}), members_of("E"));
}

TEST_F(PixelFrames, I2fRefusals)
{
    add_floats("", "field", {1});
    add_image("img", IMAGE_GREY, 1, {{1}});
    ASSERT_EQ(0, create_data_frame(sys(), "Taken"));
    int code = 0;
    EXPECT_EQ((texts{"Missing imagedata for input. (-i)"}), said_by("i2f -dout P", &code));
    EXPECT_EQ(-3, code);
    EXPECT_EQ((texts{"Missing outputdata frame. (-dout)"}), said_by("i2f -i img", &code));
    EXPECT_EQ(-3, code);
    EXPECT_EQ(-104, run("i2f -i none -dout P"));
    EXPECT_EQ(-118, run("i2f -i field -dout P"));
    // Neither failed look-up of the input may leave a half-made output frame behind.
    EXPECT_FALSE(exists("P"));
    EXPECT_EQ(-100, run("i2f -i img -dout Taken"));
}

TEST_F(PixelFrames, F2iPaintsAGreyImage)
{
    // Two records, 10 at (0, 0) and 20 at (2, 1). The size is the largest coordinate plus one each
    // way, hence 3 x 2, and pixels without a record stay 0.
    grey_records({0, 2}, {0, 1}, {10, 20});
    int code = -1;
    EXPECT_EQ((texts{"Doing grayscale", "Image is 3 x 2."}), said_by("f2i -d P -iout IMG", &code));
    EXPECT_EQ(0, code);
    const image_record *image = image_at("IMG");
    ASSERT_NE(nullptr, image);
    EXPECT_STREQ("IMG.gif", image->name);
    EXPECT_EQ(IMAGE_GREY, image->kind);
    EXPECT_EQ(nullptr, image->palette);
    EXPECT_EQ((pixels{{10, 0, 0}, {0, 0, 20}}), pixels_of(image));
    // -xsize leaves out the record at x = 2; a grey background fills the rest.
    ASSERT_EQ(0, run("f2i -d P -iout SMALL -xsize 2 -bgcol 7"));
    // The height stays 2 although the only record with y = 1 is the one left out by -xsize.
    EXPECT_EQ((pixels{{10, 7}, {7, 7}}), pixels_of(image_at("SMALL")));
}

TEST_F(PixelFrames, F2iLeavesOutRecordsOfUnusableCoordinates)
{
    // Only the records at x = 1 and x = 5 are usable. The value 4 at y = -0.5 must not be
    // truncated into row 0, and 1e10 must not widen the image, which ends at 5 + 1 = 6 pixels.
    grey_records({1, -1, 1e10f, NAN, 0, 5}, {0, 0, 0, 0, -0.5f, 0}, {9, 1, 2, 3, 4, 8});
    ASSERT_EQ(0, run("f2i -d P -iout IMG"));
    EXPECT_EQ((pixels{{0, 9, 0, 0, 0, 8}}), pixels_of(image_at("IMG")));
    ASSERT_EQ(0, run("f2i -d P -iout CUT -xsize 2"));
    EXPECT_EQ((pixels{{0, 9}}), pixels_of(image_at("CUT")));
    EXPECT_EQ(-3, run("f2i -d P -iout ZERO -xsize 0"));
    EXPECT_EQ(-3, run("f2i -d P -iout ZERO -ysize 0"));
    EXPECT_FALSE(exists("ZERO"));
}

TEST_F(PixelFrames, F2iMakesAnIndexedImageForColour)
{
    grey_records({0, 1}, {0, 0}, {10, 20});
    // Three numbers after -bgcol ask for a colour, which turns even grey records into an indexed
    // image.
    EXPECT_EQ((texts{"Making indexed image.", "Image is 2 x 1."}), said_by("f2i -d P -iout RED -bgcol 255 0 0"));
    const image_record *image = image_at("RED");
    ASSERT_NE(nullptr, image);
    EXPECT_EQ(IMAGE_INDEXED, image->kind);
    // The background takes index 0 and the records' colours follow in order of appearance; a grey
    // value fills all three parts, so 10 becomes 0x0a0a0a.
    EXPECT_EQ((std::vector<uint32_t>{0xff0000, 0x0a0a0a, 0x141414}), palette_of(image));
    EXPECT_EQ((pixels{{1, 2}}), pixels_of(image));

    add_ints("C", "x", {0, 1, 2});
    add_ints("C", "y", {0, 0, 0});
    add_ints("C", "r", {1, 257, 1});  // an int's lowest byte: 257 is 1
    add_ints("C", "g", {2, 2, 2});
    add_ints("C", "b", {3, 3, 4});
    EXPECT_EQ((texts{"Making indexed image.", "- Doing colormap.", "  ", "- Got 3 colors", "- Inserting colormap.",
                     "- Making image.", "  ", "Image is 3 x 1."}),
              said_by("f2i -d C -iout COL -verbose"));
    // The first two records both come to (1, 2, 3) and share index 1. The three colours reported
    // include the black background at index 0, which no pixel uses here.
    EXPECT_EQ((std::vector<uint32_t>{0x000000, 0x010203, 0x010204}), palette_of(image_at("COL")));
    EXPECT_EQ((pixels{{1, 1, 2}}), pixels_of(image_at("COL")));
}

TEST_F(PixelFrames, F2iStopsThePaletteAt256Colours)
{
    // Red repeats after 256 records while green steps from 1 to 2, so all 300 colours differ.
    std::vector<int32_t> x, y, r, g, b;
    for (int i = 0; i < 300; i++) {
        x.push_back(i);
        y.push_back(0);
        r.push_back(i % 256);
        g.push_back(i / 256 + 1);  // never black, the background
        b.push_back(0);
    }
    add_ints("C", "x", x);
    add_ints("C", "y", y);
    add_ints("C", "r", r);
    add_ints("C", "g", g);
    add_ints("C", "b", b);
    EXPECT_EQ((texts{"Making indexed image.", "Warning: too much colors. Some colors will be wrong.", "Image is 300 x 1."}),
              said_by("f2i -d C -iout IMG"));
    const image_record *image = image_at("IMG");
    ASSERT_NE(nullptr, image);
    ASSERT_EQ(256, image->palette->count);
    const pixels rows = pixels_of(image);
    // The background holds index 0, which leaves 255 places: records 0 to 254 get indices 1 to
    // 255, and from record 255 on each falls back to 0.
    for (int i = 0; i < 300; i++)
        EXPECT_EQ(i < 255 ? i + 1 : 0, rows[0][static_cast<size_t>(i)]) << i;
}

TEST_F(PixelFrames, F2iOverBackgroundImagesOfEachKind)
{
    grey_records({1}, {0}, {50});
    add_image("grey", IMAGE_GREY, 2, {{5, 6}, {7, 8}});
    ASSERT_EQ(0, run("f2i -d P -iout G -bgimg grey"));
    const image_record *g = image_at("G");
    EXPECT_EQ(IMAGE_GREY, g->kind);
    // The background sets the size: the single record at (1, 0) would need only one row, yet both
    // rows are kept and just its own pixel changes.
    EXPECT_EQ((pixels{{5, 50}, {7, 8}}), pixels_of(g));

    // An indexed background: its palette joins after the records' colours.
    add_image("ind", IMAGE_INDEXED, 3, {{1, 0, 1}}, {{0, 0, 9}, {1, 2, 3}});
    ASSERT_EQ(0, run("f2i -d P -iout I -bgimg ind"));
    const image_record *i = image_at("I");
    EXPECT_EQ(IMAGE_INDEXED, i->kind);
    // The value 50 is 0x32. Background indices are shifted past the two entries already there, so
    // 0 becomes 2 and 1 becomes 3; the record then covers the middle pixel with index 1. The
    // covered colour 0x000009 keeps its palette entry.
    EXPECT_EQ((std::vector<uint32_t>{0x000000, 0x323232, 0x000009, 0x010203}), palette_of(i));
    EXPECT_EQ((pixels{{3, 1, 3}}), pixels_of(i));

    // A true-colour background gives its pixels' bytes, for the palette and the pixels.
    add_image("tc", IMAGE_TRUE_COLOUR, 2, {{1, 2, 3, 4, 5, 6}, {1, 2, 3, 0, 0, 0}});
    // An explicit -ysize overrides the background's two rows, so one row is left.
    ASSERT_EQ(0, run("f2i -d P -iout T -bgimg tc -ysize 1"));
    const image_record *t = image_at("T");
    EXPECT_EQ((std::vector<uint32_t>{0x000000, 0x323232, 0x010203, 0x040506}), palette_of(t));
    EXPECT_EQ((pixels{{2, 1}}), pixels_of(t));
    EXPECT_EQ(-104, run("f2i -d P -iout N -bgimg none"));
}

TEST_F(PixelFrames, F2iChecksInOrder)
{
    // P is valid, so the lines using it fail for their missing option alone. Each of the other
    // frames breaks one rule: field count, coordinate type, value type, or one type across the
    // colour fields.
    grey_records({0}, {0}, {1});
    add_floats("Four", "x", {0});
    add_floats("Four", "y", {0});
    add_floats("Four", "a", {0});
    add_floats("Four", "b", {0});
    add_strings("SX", "x", {"a"});
    add_floats("SX", "y", {0});
    add_floats("SX", "v", {0});
    add_floats("SV", "x", {0});
    add_floats("SV", "y", {0});
    add_strings("SV", "v", {"a"});
    add_floats("Mixed", "x", {0});
    add_floats("Mixed", "y", {0});
    add_floats("Mixed", "r", {0});
    add_ints("Mixed", "g", {0});
    add_floats("Mixed", "b", {0});
    add_floats("", "two", {0, 1});
    add_floats("", "also_two", {0, 1});
    add_floats("", "one", {0});
    // Short links three loose fields of lengths 2, 2 and 1, which gives a frame of the right field
    // count whose lengths disagree.
    ASSERT_EQ(0, create_data_frame(sys(), "Short"));
    for (const char *member : {"two", "also_two", "one"})
        ASSERT_EQ(0, link_member(sys(), "Short", member));
    add_floats("", "plain", {0});
    struct check {
        const char *line;
        int code;
        texts said;
    };
    const check cases[] = {
        {"f2i -iout I", -3, {"Missing input data frame. (-d)"}},
        {"f2i -d P", -3, {"Missing image output. (-iout)"}},
        {"f2i -d none -iout I", -104, {}},
        {"f2i -d plain -iout I", -109, {"Input is not a frame. "}},
        {"f2i -d Four -iout I", -302, {"Input frame must have three(grayscale) or", "five(indexed) fields."}},
        {"f2i -d SX -iout I", -120, {"Field x must be integer or float."}},
        {"f2i -d SV -iout I", -319, {"Field v has wrong type. Must be INT or FLOAT."}},
        {"f2i -d Mixed -iout I", -319, {"Fields containing image data must have same types."}},
        {"f2i -d Short -iout I", -203, {"Field lengths do not match within frame."}},
    };
    for (const check &c : cases) {
        int code = 0;
        EXPECT_EQ(c.said, said_by(c.line, &code)) << c.line;
        EXPECT_EQ(c.code, code) << c.line;
        EXPECT_FALSE(exists("I")) << c.line;
    }
}

}  // namespace
}  // namespace ril
