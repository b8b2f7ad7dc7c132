// The device-context painter, checked by pixels on image surfaces.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>

#include "graphic_host.h"
#include "graphics/windows/graphic_painter.h"
#include "graphics/views/image_items.h"
#include "kernel/images/image.h"
#include "kernel/namespace/frames.h"
#include "kernel/namespace/namespace.h"
#include "paint_surface.h"
#include "testing/scratch_dir.h"

namespace ril {
namespace {

constexpr rgb_colour white{255, 255, 255};
constexpr rgb_colour black{0, 0, 0};
constexpr rgb_colour red{255, 0, 0};

// A list of items freed at the end of the test.
struct item_list {
    ImageItem *head = nullptr;
    // A failed ASSERT leaves the test by a return, and the destructor still frees the list then.
    ~item_list() { free_image_items(&head); }
};

// The colours are codes as parse_colour gives them, with -1 for none; z keeps its default.
item_place at(float x, float y, int32_t fg, int32_t bg)
{
    item_place p;
    p.x = x;
    p.y = y;
    p.fg = fg;
    p.bg = bg;
    return p;
}

TEST(Painter, EllipseBoxesByRadius)
{
    struct ellipse_case {
        float radius;
        pixel_box expected;  // empty: nothing painted
    };
    // 100 x 100 at (10, 10): the bottom edge is 110; the centre (0.5, 0.5)
    // lands on pixel (60, 60).
    const ellipse_case cases[] = {
        {0.0f, {58, 58, 61, 61}},   // a 4 x 4 box
        {-3.0f, {58, 58, 61, 61}},  // as radius 0
        {0.1f, {50, 50, 69, 69}},   // 10 px each way, right and bottom edges excluded
        {1.5f, {}},                 // too large: nothing
    };
    for (const ellipse_case &c : cases) {
        SCOPED_TRACE(c.radius);
        // A fresh surface for each case, so the ink measured belongs to this ellipse alone.
        paint_surface s(120, 120);
        item_list items;
        ASSERT_EQ(0, push_ellipse(&items.head, at(0.5f, 0.5f, 1000, 1002), {0, 0, 0}, c.radius));
        // The third argument is the bottom edge, not the top, because picture y grows upwards and
        // pixel rows grow downwards.
        paint_image_items(s.dc(), 10, 110, 100, 100, items.head);
        const pixel_box ink = s.ink();
        if (c.expected.empty()) {
            EXPECT_TRUE(ink.empty());
            continue;
        }
        // One pixel of play on each side leaves room for how the edge is rasterised.
        EXPECT_NEAR(c.expected.left, ink.left, 1);
        EXPECT_NEAR(c.expected.top, ink.top, 1);
        EXPECT_NEAR(c.expected.right, ink.right, 1);
        EXPECT_NEAR(c.expected.bottom, ink.bottom, 1);
    }
}

TEST(Painter, EllipseFillAndOutlineColours)
{
    paint_surface s(100, 100);
    item_list items;
    // Colour mode set: the fill 300 is a ramp code either way, the outline
    // 100 must stay grey (the flag is ignored for it).
    item_place filled = at(0.3f, 0.5f, 100, 300);
    filled.colour_mode = 1;
    // Centre (30,50) with 15 pixels each way, so the top of the outline is at row 35, the pixel
    // read below.
    ASSERT_EQ(0, push_ellipse(&items.head, filled, {0, 0, 0}, 0.15f));
    ASSERT_EQ(0, push_ellipse(&items.head, at(0.75f, 0.5f, 1000, -1), {0, 0, 0}, 0.15f));
    paint_image_items(s.dc(), 0, 100, 100, 100, items.head);
    EXPECT_EQ((rgb_colour{0, 174, 255}), s.pixel(30, 50));
    EXPECT_EQ((rgb_colour{100, 100, 100}), s.pixel(30, 35));  // top of the outline
    EXPECT_EQ(white, s.pixel(75, 50));  // bg -1: no fill
    EXPECT_EQ(black, s.pixel(75, 35));
}

TEST(Painter, PolygonFillsWhiteForNoBackground)
{
    paint_surface s(100, 100);
    // A green ground tells a white fill from a surface that was not painted.
    fill_rect(s.dc(), 0, 0, 100, 100, {0, 255, 0});
    item_list items;
    const point3 square[4] = {{0.1f, 0.1f, 0}, {0.4f, 0.1f, 0}, {0.4f, 0.4f, 0}, {0.1f, 0.4f, 0}};
    // For a polygon, background -1 means white, while the ellipse in the test above stays unfilled
    // with the same code.
    ASSERT_EQ(0, push_points(&items.head, at(0, 0, 1000, -1), ITEM_POLYGON, square, 4));
    // The points are offsets from the item's place: this square covers columns 60 to 90 and rows
    // 10 to 40.
    ASSERT_EQ(0, push_points(&items.head, at(0.5f, 0.5f, 1004, 1002), ITEM_POLYGON, square, 4));
    paint_image_items(s.dc(), 0, 100, 100, 100, items.head);
    EXPECT_EQ(white, s.pixel(25, 75));  // first square, y flipped
    EXPECT_EQ(black, s.pixel(25, 90));  // its bottom edge at pixel row 90
    EXPECT_EQ(red, s.pixel(75, 25));
    EXPECT_EQ((rgb_colour{0, 0, 255}), s.pixel(75, 40));
    // Lies between the two squares.
    EXPECT_EQ((rgb_colour{0, 255, 0}), s.pixel(50, 50));  // untouched
}

TEST(Painter, LinesAndPolylines)
{
    paint_surface s(100, 100);
    item_list items;
    // Both ends are offsets from (0, 0.5), so the line runs along row 50 from column 10 to column
    // 90.
    ASSERT_EQ(0, push_line(&items.head, at(0, 0.5f, 1002, -1), {0.1f, 0, 0}, {0.9f, 0, 0}));
    // Runs down column 25 to row 25 and then right to column 50.
    const point3 corner[3] = {{0.25f, 0.875f, 0}, {0.25f, 0.75f, 0}, {0.5f, 0.75f, 0}};
    ASSERT_EQ(0, push_points(&items.head, at(0, 0, 1004, -1), ITEM_POLYLINE, corner, 3));
    // A polyline without points is accepted and must not disturb the items painted with it.
    ASSERT_EQ(0, push_points(&items.head, at(0, 0, 1000, -1), ITEM_POLYLINE, nullptr, 0));
    paint_image_items(s.dc(), 0, 100, 100, 100, items.head);
    EXPECT_EQ(red, s.pixel(50, 50));
    // Two rows above and below are still white, so the default line is thin.
    EXPECT_EQ(white, s.pixel(50, 48));
    EXPECT_EQ(white, s.pixel(50, 52));
    EXPECT_EQ((rgb_colour{0, 0, 255}), s.pixel(25, 20));
    EXPECT_EQ((rgb_colour{0, 0, 255}), s.pixel(40, 25));
    // This pixel lies on the straight way from the last point back to the first, so white here
    // shows that a polyline is not closed.
    EXPECT_EQ(white, s.pixel(40, 20));
}

TEST(Painter, WideLinesUseTheShapesPen)
{
    paint_surface s(100, 100);
    item_list items;
    ASSERT_EQ(0, push_line(&items.head, at(0, 0.5f, 1000, -1), {0.1f, 0, 0}, {0.9f, 0, 0}));
    // push_line has just put its item at the head, so this sets the pen of that line.
    static_cast<LineShape *>(items.head->shape)->pen_width = 5;
    paint_image_items(s.dc(), 0, 100, 100, 100, items.head);
    const pixel_box ink = s.ink();
    // ink.bottom is the last inked row, hence the + 1.
    EXPECT_NEAR(5, ink.bottom - ink.top + 1, 1);
}

// Text boxes: ink inside the expected box and none outside the clip box;
// glyphs themselves are never compared.
TEST(Painter, TextStopsAtTheBoxUnlessNoClip)
{
    for (int no_clip : {0, 1}) {
        SCOPED_TRACE(no_clip);
        paint_surface s(200, 200);
        // Measured from the surface's own font, so the test holds for whatever height the font
        // has.
        const int lh = line_height(s.dc());
        ASSERT_GT(lh, 0);
        // A box two and a half line heights high at the top-left corner.
        const float height = 2.5f * static_cast<float>(lh) / 200.0f;
        item_list items;
        // The box starts at the left edge, is 100 pixels wide and ends at the top of the picture.
        // Its four lines of text need more than its height.
        ASSERT_EQ(0, push_text(&items.head, at(0, 1.0f - height, 1000, -1), {0, 0, 0}, 0.5f, height, no_clip,
                               "HHHH\nHHHH\nHHHH\nHHHH"));
        paint_image_items(s.dc(), 0, 200, 200, 200, items.head);
        const pixel_box ink = s.ink();
        // Without ink the clip checks below would pass for nothing.
        ASSERT_FALSE(ink.empty());
        if (no_clip) {
            EXPECT_GT(ink.bottom, 3 * lh);  // the fourth line is there
        } else {
            // Only whole lines are painted: of the two and a half that the box holds, the half
            // line is left out, so no ink lies below two line heights.
            EXPECT_FALSE(ink_outside(s.surface(), 0, 0, 100, 2 * lh));
            EXPECT_GT(ink.bottom, lh);  // the second line is there
        }
    }
}

TEST(Painter, TextIsClippedToItsWidth)
{
    paint_surface s(200, 200);
    const int lh = line_height(s.dc());
    item_list items;
    const float height = 2.0f * static_cast<float>(lh) / 200.0f;
    ASSERT_EQ(0, push_text(&items.head, at(0.1f, 0.5f, 1000, -1), {0, 0, 0}, 0.1f, height, 0,
                           "a long line of text that runs on"));
    paint_image_items(s.dc(), 0, 200, 200, 200, items.head);
    // The box's upper edge in pixel rows. With a line height of 25, height is 0.25, the edge lies
    // at 0.75 * 200 = 150 from the bottom, and top is 50.
    const int top = 200 - static_cast<int>((0.5f + height) * 200.0f);
    EXPECT_FALSE(s.ink().empty());
    // The box starts at 0.1 * 200 = 20 and is 20 pixels wide, so columns 20 to 39 may hold ink.
    EXPECT_FALSE(ink_outside(s.surface(), 20, top, 39, top + 2 * lh));
}

TEST(Painter, FontSettings)
{
    struct font_case {
        const char *value;
        bool taken;
        const char *face;
        int pixels;
    };
    const font_case cases[] = {
        {"Face*12", true, "Face", 16},
        {"DejaVu Serif*9", true, "DejaVu Serif", 12},
        {"Face*10", true, "Face", 13},  // 13.33 rounds down
        {"Face*15", true, "Face", 20},
        {"Face", false, "", 0},
        {"", false, "", 0},
    };
    for (const font_case &c : cases) {
        SCOPED_TRACE(c.value);
        // At 96 dots per inch a size in points is multiplied by 96 / 72: 12 points are 16 pixels
        // and 9 are 12. A value without the star and size is not taken.
        auto setting = parse_font_setting(c.value, 96);
        // Asserted before the setting is dereferenced; refused values end their round just below.
        ASSERT_EQ(c.taken, setting.has_value());
        if (!setting)
            continue;
        EXPECT_EQ(c.face, setting->face);
        EXPECT_EQ(c.pixels, setting->pixels);
    }
    // Half away from zero, as the platform's multiply-divide rounds.
    EXPECT_EQ(2, points_to_pixels(1, 108));
    // -1 * 108 / 72 is -1.5, which goes to -2 and not to -1.
    EXPECT_EQ(-2, points_to_pixels(-1, 108));
}

// The profile's "font" of section RIL is the face and size texts are
// painted in; without it, a sans face of 13 pixels.
TEST(Painter, TextTakesTheProfilesFont)
{
    const char *old = std::getenv("RIL_PROFILE");
    // Copied at once, because setenv below may invalidate the text that getenv returned.
    // Afterwards old only tells whether the variable was set.
    const std::string earlier = old ? old : "";
    ScratchDir scratch;
    const std::string profile = scratch.file("ril.ini");
    setenv("RIL_PROFILE", profile.c_str(), 1);
    // The height of the ink of "H" painted unclipped with the profile as it stands.
    auto ink_height = [](const char *profile_text, const std::string &path) {
        // The temporary stream closes at the end of this statement, so the profile is complete on
        // disk before anything is painted.
        std::ofstream(path, std::ios::binary) << profile_text;
        paint_surface s(200, 200);
        item_list items;
        // Width and height are 0, which does not matter because the text is not clipped.
        EXPECT_EQ(0, push_text(&items.head, at(0.1f, 0.7f, 1000, -1), {0, 0, 0}, 0, 0, 1, "H"));
        paint_image_items(s.dc(), 0, 200, 200, 200, items.head);
        const pixel_box ink = s.ink();
        return ink.empty() ? 0 : ink.bottom - ink.top + 1;
    };
    const int plain = ink_height("[RIL]\n", profile);
    // 30 points at 96 dots per inch are 30 * 96 / 72 = 40 pixels.
    const int large = ink_height("[RIL]\nfont=DejaVu Sans*30\n", profile);
    const int unknown_face = ink_height("[RIL]\nfont=No Such Face*30\n", profile);
    // The environment is restored before the sizes are checked, so other tests see it as it was
    // whatever the outcome.
    if (old)
        setenv("RIL_PROFILE", earlier.c_str(), 1);
    else
        unsetenv("RIL_PROFILE");
    // A capital of 13 pixels is about 9 high; of 40 pixels, about 29.
    EXPECT_GE(plain, 7);
    EXPECT_LE(plain, 11);
    EXPECT_GE(large, 26);
    EXPECT_LE(large, 32);
    EXPECT_GE(unknown_face, 26);  // a face the system lacks still has the size
}

TEST(Painter, CutsClampToTheIntRange)
{
    // C++ leaves the conversion of NaN or an out-of-range value to int undefined, so these results
    // have to come from explicit checks.
    EXPECT_EQ(0, cut_to_pixel(std::nan("")));
    EXPECT_EQ(INT32_MAX, cut_to_pixel(1e30));
    EXPECT_EQ(INT32_MIN, cut_to_pixel(-1e30));
    // Cut towards zero; rounding down would give -3.
    EXPECT_EQ(-2, cut_to_pixel(-2.7));
}

TEST(Painter, HugeCoordinatesDoNotBreakTheContext)
{
    paint_surface s(50, 50);
    item_list items;
    // Coordinates far outside the int range, followed by a line that starts at NaN.
    ASSERT_EQ(0, push_ellipse(&items.head, at(1e30f, -1e30f, 1000, 1002), {0, 0, 0}, 0.5f));
    ASSERT_EQ(0, push_line(&items.head, at(std::nanf(""), 0, 1000, -1), {0, 0, 0}, {1, 1, 0}));
    paint_image_items(s.dc(), 0, 50, 50, 50, items.head);
    // A cairo context that has met an error ignores later drawing, so an ordinary fill afterwards
    // shows that it still works.
    fill_rect(s.dc(), 10, 10, 5, 5, red);
    EXPECT_EQ(CAIRO_STATUS_SUCCESS, cairo_status(s.dc()->cr));
    EXPECT_EQ(red, s.pixel(12, 12));
}

// For tests that need a name space; the plain Painter tests paint item lists directly.
class PainterHost : public GraphicHost {};

TEST_F(PainterHost, GraphicLookupErrors)
{
    paint_surface s(40, 40);
    // A null path gives -2, apart from the codes for a path that is not found and for an entry of
    // another type.
    EXPECT_EQ(-2, paint_graphic(s.dc(), sys(), nullptr, 0, 0, 40, 40));
    EXPECT_EQ(ERR_NOT_FOUND, paint_graphic(s.dc(), sys(), "nothing", 0, 0, 40, 40));
    make_frame("d", {{1, 2}});
    EXPECT_EQ(ERR_TYPE_OR_USAGE, paint_graphic(s.dc(), sys(), "d", 0, 0, 40, 40));
    // A failed lookup leaves the surface as it was, without even the white fill.
    EXPECT_TRUE(s.ink().empty());
}

TEST_F(PainterHost, EmptyPictureIsFilledWhiteThenFails)
{
    paint_surface s(40, 40);
    fill_rect(s.dc(), 0, 0, 40, 40, red);
    make("g");
    // The white fill covers only the given rectangle, columns and rows 5 to 24, so the pixel at
    // (30,30) stays red.
    EXPECT_EQ(-2, paint_graphic(s.dc(), sys(), "g", 5, 5, 20, 20));
    EXPECT_EQ(white, s.pixel(10, 10));
    EXPECT_EQ(red, s.pixel(30, 30));
}

TEST_F(PainterHost, PaintsTheStoredPictureWithoutRendering)
{
    graphic_structure *g = make("g");
    // The item goes straight into the stored picture. The structure is bound to no source, so what
    // is painted can come only from here.
    ASSERT_EQ(0, push_ellipse(&g->image.head, at(0.5f, 0.5f, 1000, 300), {0, 0, 0}, 0.2f));
    paint_surface s(100, 100);
    EXPECT_EQ(0, paint_graphic(s.dc(), sys(), "g", 0, 0, 100, 100));
    EXPECT_EQ((rgb_colour{0, 174, 255}), s.pixel(50, 50));
    // Still the one item pushed above: painting neither added to the list nor rebuilt it.
    EXPECT_EQ(1u, count_image_items(g->image.head));
}

// An image entry of the kind, filled by fill(row, col, bytes).
template <class Fill>
void make_image_entry(root_handle root, const char *path, int w, int h, int32_t kind, Fill fill)
{
    image_record *image = nullptr;
    ASSERT_EQ(0, create_image_record(path, w, h, kind, &image));
    // fill gets the address of the pixel's first byte and writes as many bytes as the kind needs.
    for (int row = 0; row < h; row++)
        for (int col = 0; col < w; col++)
            fill(row, col, image->rows[row] + col * image->bytes_per_pixel);
    // The name space takes the record together with its freeing function.
    ASSERT_EQ(0, insert_struct(root, path, USAGE_IMAGE, image, free_image_record));
}

TEST_F(PainterHost, ImagesOfEveryKindStretchNearestNeighbour)
{
    // One red and one blue pixel, with the bytes in the order red, green, blue.
    make_image_entry(sys(), "tc", 2, 1, IMAGE_TRUE_COLOUR, [](int, int col, unsigned char *p) {
        p[0] = col ? 0 : 255;
        p[1] = 0;
        p[2] = col ? 255 : 0;
    });
    make_image_entry(sys(), "grey", 1, 2, IMAGE_GREY,
                     [](int row, int, unsigned char *p) { *p = row ? 200 : 10; });
    paint_surface s(40, 40);
    // Two pixels stretched over 40 columns take 20 each, so the change of colour falls between
    // columns 19 and 20.
    EXPECT_EQ(0, paint_image_entry(s.dc(), sys(), "tc", 0, 0, 40, 20));
    EXPECT_EQ(0, paint_image_entry(s.dc(), sys(), "grey", 0, 20, 40, 20));
    EXPECT_EQ(red, s.pixel(5, 10));
    // Columns 17 and 22 lie close to the change and still hold pure colours, so neighbouring
    // pixels are not blended.
    EXPECT_EQ(red, s.pixel(17, 10));
    EXPECT_EQ((rgb_colour{0, 0, 255}), s.pixel(22, 10));
    // The grey image starts at row 20 and each of its two rows is 10 high.
    EXPECT_EQ((rgb_colour{10, 10, 10}), s.pixel(20, 25));
    EXPECT_EQ((rgb_colour{200, 200, 200}), s.pixel(20, 35));
    // A missing entry and a null path both give 1.
    EXPECT_EQ(1, paint_image_entry(s.dc(), sys(), "missing", 0, 0, 40, 40));
    EXPECT_EQ(1, paint_image_entry(s.dc(), sys(), nullptr, 0, 0, 40, 40));
}

TEST_F(PainterHost, PaletteIndexesPastTheTablePaintBlackAndNoPaletteMeansGrey)
{
    // The three pixels hold the bytes 0, 100 and 200.
    make_image_entry(sys(), "pal", 3, 1, IMAGE_INDEXED,
                     [](int, int col, unsigned char *p) { *p = static_cast<unsigned char>(col * 100); });
    int usage = USAGE_IMAGE;
    void *record = nullptr;
    ASSERT_EQ(0, get_struct_data(sys(), "pal", &usage, &record));
    auto *image = static_cast<image_record *>(record);
    // An indexed image starts without a palette, which the first painting below relies on.
    EXPECT_EQ(nullptr, image->palette);
    paint_surface s(30, 10);
    // Without a palette the bytes are grey levels.
    EXPECT_EQ(0, paint_image_entry(s.dc(), sys(), "pal", 0, 0, 30, 10));
    EXPECT_EQ(black, s.pixel(5, 5));
    EXPECT_EQ((rgb_colour{100, 100, 100}), s.pixel(15, 5));
    EXPECT_EQ((rgb_colour{200, 200, 200}), s.pixel(25, 5));
    // The palette has entries 0 to 99, so 100 is the first index outside.
    ASSERT_EQ(0, create_image_palette(100, &image->palette));  // 100 and 200 lie past it
    // Only entry 0 is set, because it is the only one that the image's bytes reach.
    image->palette->red[0] = 255;
    image->palette->green[0] = image->palette->blue[0] = 0;
    // Paints over the same area, so the grey pixels of the first round are replaced.
    EXPECT_EQ(0, paint_image_entry(s.dc(), sys(), "pal", 0, 0, 30, 10));
    EXPECT_EQ(red, s.pixel(5, 5));
    EXPECT_EQ(black, s.pixel(15, 5));
    EXPECT_EQ(black, s.pixel(25, 5));
}

}  // namespace
}  // namespace ril
