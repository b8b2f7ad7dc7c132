// PostScript drawings: the colour table, the item blocks, the pieces around
// them, and the lookup and render steps of write_graphic_postscript.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "graphic_host.h"
#include "graphics/views/graphic_frames.h"
#include "graphics/structures/graphics_services.h"
#include "graphics/views/image_items.h"
#include "graphics/postscript/postscript_colours.h"
#include "graphics/postscript/postscript_writer.h"
#include "kernel/executor/executor.h"
#include "testing/decimal_comma.h"
#include "testing/scratch_dir.h"

namespace ril {
namespace {

// ---- Colours -----------------------------------------------------------------------

struct colour_case {
    // The colour code handed to ps_colour: a grey level, a code from 1000 up for a named colour,
    // or in mode 1 a ramp index.
    int32_t code;
    // Used when the code has no colour of its own in the given mode; the foreground default is
    // Black and the background default White.
    int32_t default_code;
    // 0 reads small codes as grey levels, 1 reads them as indexes of the ramp.
    int mode;
    const char *name;
    float red, green, blue;
};

// The same code can mean different colours by mode: 0 is "gray0" in mode 0 and "#0000ff" in mode
// 1. Negative codes take the default even in ramp mode, while codes above 63 stop at its red end.
TEST(PsColour, CodesAsNamesAndComponents)
{
    // A grey component is the code over 255. The name has the percentage cut, not rounded: 128 /
    // 255 is 50.2 %, so "gray50", and 254 / 255 is 99.6 %, so "gray99".
    const float grey128 = 128.0f / 255.0f;
    const colour_case cases[] = {
        {128, ps_default_background, 0, "gray50", grey128, grey128, grey128},
        {0, ps_default_foreground, 0, "gray0", 0, 0, 0},
        {254, ps_default_foreground, 0, "gray99", 254 / 255.0f, 254 / 255.0f, 254 / 255.0f},
        // 255 and the screen's ramp codes take the default row here.
        {255, ps_default_foreground, 0, "Black", 0, 0, 0},
        {255, ps_default_background, 0, "White", 1, 1, 1},
        {300, ps_default_background, 0, "White", 1, 1, 1},
        {-1, ps_default_foreground, 1, "Black", 0, 0, 0},
        {1004, ps_default_foreground, 0, "Blue", 0, 0, 1},
        {1006, ps_default_foreground, 0, "Violet", 1, 0.647059f, 1},
        {1007, ps_default_foreground, 0, "Brown", 0.647059f, 0.25f, 0},
        {1008, ps_default_foreground, 0, "Orange", 0.933333f, 0.509804f, 0},
        {1009, ps_default_foreground, 0, "Indigo", 0, 1, 1},
        {1010, ps_default_background, 0, "White", 1, 1, 1},
        // The ramp: blue at 0, green in the middle, red at 63.
        {0, ps_default_background, 1, "#0000ff", 0, 0, 1},
        {63, ps_default_background, 1, "#ff0000", 1, 0, 0},
        {31, ps_default_background, 1, "#00ff08", 0, 1, 8 / 255.0f},
        // Beyond the ramp: clamped, the name stays 7 characters.
        {200, ps_default_background, 1, "#ff0000", 1, 0, 0},
    };
    for (const colour_case &c : cases) {
        PsColour got;
        ps_colour(c.code, got, c.default_code, c.mode);
        // Names the failing row of the table, as the checks below are the same for each case.
        SCOPED_TRACE(std::to_string(c.code) + " mode " + std::to_string(c.mode));
        EXPECT_STREQ(c.name, got.name);
        EXPECT_FLOAT_EQ(c.red, got.red);
        EXPECT_FLOAT_EQ(c.green, got.green);
        EXPECT_FLOAT_EQ(c.blue, got.blue);
    }
}

// Runs from below 0, through the ramp's 0 .. 63, to far beyond it. Seven characters is the length
// of "#rrggbb"; a component outside 0 .. 1 could not be written with two hex digits.
TEST(PsColour, RampNamesFitAndComponentsStayInRange)
{
    for (int32_t code = -5; code < 300; code++) {
        PsColour c;
        ps_colour(code, c, ps_default_background, 1);
        ASSERT_LE(std::string(c.name).size(), 7u) << code;
        for (float v : {c.red, c.green, c.blue}) {
            ASSERT_GE(v, 0.0f) << code;
            ASSERT_LE(v, 1.0f) << code;
        }
    }
}

// Converting a double that does not fit into an integer is undefined in C++, so the clamp must
// come before the cast. Cutting goes toward zero: -2.9 gives -2, where rounding down would give
// -3.
TEST(PsCut, ClampsBeforeCuttingTowardZero)
{
    EXPECT_EQ(2, ps_cut(2.9));
    EXPECT_EQ(-2, ps_cut(-2.9));
    EXPECT_EQ(0, ps_cut(std::nan("")));
    EXPECT_EQ(INT32_MAX, ps_cut(1e12));
    EXPECT_EQ(INT32_MIN, ps_cut(-1e12));
    EXPECT_EQ(INT32_MAX, ps_cut(INFINITY));
}

// ---- Drawings of hand-made lists -----------------------------------------------------

std::string read_file(const std::string &path)
{
    // Opened as binary so that the text compares byte for byte. A file that cannot be opened gives
    // an empty string.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The search goes on one character after each hit, so overlapping matches are counted too.
size_t count_of(const std::string &text, const std::string &what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        n++;
    return n;
}

// Puts stand-in PostScript pieces in dir and makes it the engine's home;
// answers the home before, to be set back after the test.
std::string enter_pieces_home(ScratchDir &dir)
{
    // Read before the change below, as the caller needs the old value to undo it.
    std::string saved = home_directory();
    // Short markers instead of the real prologue let a test tell where each piece ends and compare
    // whole drawings.
    dir.write("ps_beg1", "BEG1\n");
    dir.write("ps_beg2", "BEG2\n");
    dir.write("ps_end", "END\n");
    // The trailing slash belongs to the home directory's value.
    set_home_directory((dir.path() + "/").c_str());
    return saved;
}

// Fixture for drawings of a list built by hand: a test pushes items on list_, calls draw(), looks
// at rc_ and searches the text, mostly after body() has cut away the pieces around the items.
class PsDrawing : public KernelHost {
protected:
    void SetUp() override
    {
        KernelHost::SetUp();
        saved_home_ = enter_pieces_home(dir_);
    }
    void TearDown() override
    {
        // The list belongs to the fixture, so it is freed here even when a test stopped half way.
        // The home is put back because it is not tied to one host and would still point at this
        // test's directory.
        free_image_items(&list_);
        set_home_directory(saved_home_.c_str());
        KernelHost::TearDown();
    }
    // Items go to the list's head: add them last first.
    item_place at(float x, float y, int32_t fg = 1000, int32_t bg = 1001)
    {
        // Coordinates are fractions of the drawing: with the default frame of 500 by 500, 0.5
        // becomes 250. A background of -1 means none.
        item_place p;
        p.x = x;
        p.y = y;
        p.fg = fg;
        p.bg = bg;
        return p;
    }
    void add_points(int32_t kind, const std::vector<point3> &points, const item_place &p)
    {
        ASSERT_EQ(0, push_points(&list_, p, kind, points.data(), points.size()));
    }
    // Writes the list; answers the file's text (empty when none).
    std::string draw(const ps_frame &f = ps_frame())
    {
        std::string file = dir_.file("out.ps");
        // The result is kept in rc_ because the text is what is returned. After a failed write the
        // text can be that of a file which was there before.
        rc_ = write_postscript(list_, f, file.c_str());
        return read_file(file);
    }
    // The items between the pieces.
    std::string body(const std::string &drawing)
    {
        // Adding 5 skips "BEG2\n" itself. The closing piece is searched from the back, and its
        // capitals keep it apart from the "End" that closes each item. A drawing without either
        // marker gives an empty body.
        size_t from = drawing.find("BEG2\n");
        size_t to = drawing.rfind("END\n");
        if (from == std::string::npos || to == std::string::npos)
            return "";
        return drawing.substr(from + 5, to - from - 5);
    }

    ScratchDir dir_;
    ImageItem *list_ = nullptr;
    // Starts as a failure, so a check made before any draw() cannot pass.
    int rc_ = -1;
    std::string saved_home_;
};

// The one test that compares a complete file, so it fixes the order of the parts: bounding box,
// clip to the frame, pen, foreground, background, fill, translation and shape.
TEST_F(PsDrawing, EllipseBlockWholeAtTheDefaultFrame)
{
    // The centre 0.5 * 500 gives 250 and the radius 0.05 * 500 gives 25, as in "250 250 25 25
    // Elli".
    ASSERT_EQ(0, push_ellipse(&list_, at(0.5f, 0.5f, 1004, 128), {0, 0, 0}, 0.05f));
    std::string out = draw();
    EXPECT_EQ(0, rc_);
    EXPECT_EQ("BEG1\n%%BoundingBox: 0 0 500 500\nBEG2\n"
              "\nBegin %I Elli\n"
              "newpath\n0 0 moveto\n500 0 lineto\n500 500 lineto\n0 500 lineto\nclosepath clip\n"
              "%I b 65535\n0.5 0 0 [] 0 SetB\n"
              "%I cfg Blue\n0.000000 0.000000 1.000000 SetCFg\n"
              "%I cbg gray50\n0.501961 0.501961 0.501961 SetCBg\n"
              "%I p\n1 SetP\n%I t\n[ 1 0 0 1 0 0 ] concat\n%I\n"
              "250 250 25 25 Elli\n%I 1\nEnd\nEND\n",
              out);
}

// An origin added both to the coordinates and to the translation would shift items twice, so lines
// and texts are checked apart: each applies it in its own way.
TEST_F(PsDrawing, OriginAppliesOnceEverywhere)
{
    ASSERT_EQ(0, push_text(&list_, at(0.5f, 0.5f), {0, 0, 0}, 0.2f, 0.1f, 0, "t"));
    ASSERT_EQ(0, push_line(&list_, at(0.5f, 0.5f), {0, 0, 0}, {0.1f, 0.1f, 0}));
    ps_frame f;
    f.x0 = 50;
    f.y0 = 20;
    std::string out = draw(f);
    ASSERT_EQ(0, rc_);
    // The far corner is origin plus size: 50 + 500 and 20 + 500.
    EXPECT_NE(std::string::npos, out.find("%%BoundingBox: 50 20 550 520\n"));
    EXPECT_NE(std::string::npos, out.find("newpath\n50 20 moveto\n550 20 lineto\n550 520 lineto\n50 520 lineto\n"));
    // The line: drawing coordinates under the one translation.
    EXPECT_NE(std::string::npos, out.find("[ 1 0 0 1 50 20 ] concat\n%I\n250 250 300 300 Line\n"));
    // The text: its box and baseline carry the origin themselves.
    EXPECT_NE(std::string::npos, out.find("newpath\n300 320 moveto\n400 320 lineto\n400 270 lineto\n300 270 lineto\n"));
    EXPECT_NE(std::string::npos, out.find("[ 1 0 0 1 300 320 ] concat\n"));
}

// The polygon with two points is left out without an error, and the other one is still written.
TEST_F(PsDrawing, PolygonsNeedThreePoints)
{
    add_points(ITEM_POLYGON, {{0, 0, 0}, {0.1f, 0, 0}}, at(0.1f, 0.1f));
    add_points(ITEM_POLYGON, {{0, 0, 0}, {0.1f, 0, 0}, {0, 0.1f, 0}}, at(0.2f, 0.2f));
    std::string b = body(draw());
    ASSERT_EQ(0, rc_);
    EXPECT_EQ(1u, count_of(b, "Begin %I Poly"));
    // The number of points stands before the coordinates and again as the operand of Poly.
    EXPECT_NE(std::string::npos, b.find("concat\n%I 3\n100 100\n150 100\n100 150\n3 Poly\nEnd\n")) << b;
}

// A block holds at most 255 points, and the next begins with the last point of the one before, or
// the line would have a gap. 600 points give 0 .. 254, 254 .. 508 and 508 .. 599, the last with 92
// points.
TEST_F(PsDrawing, LongPolylinesShareBlockEnds)
{
    std::vector<point3> points;
    // Point i lies at i / 1000 of the width, so 254 is written as 127 and 599 as 299, cut from
    // 299.5.
    for (int i = 0; i < 600; i++)
        points.push_back({static_cast<float>(i) / 1000.0f, 0, 0});
    add_points(ITEM_POLYLINE, points, at(0, 0));
    std::string b = body(draw());
    ASSERT_EQ(0, rc_);
    EXPECT_EQ(3u, count_of(b, "Begin %I MLine"));
    EXPECT_NE(std::string::npos, b.find("%I 255\n0 0\n"));
    EXPECT_NE(std::string::npos, b.find("127 0\n255 MLine\n"));   // point 254 ends block 1
    EXPECT_NE(std::string::npos, b.find("%I 255\n127 0\n"));      // ... and starts block 2
    EXPECT_NE(std::string::npos, b.find("254 0\n255 MLine\n"));   // point 508
    EXPECT_NE(std::string::npos, b.find("%I 92\n254 0\n"));
    EXPECT_NE(std::string::npos, b.find("299 0\n92 MLine\n"));    // the last point
}

// Exactly at the limit: no second block may follow that would hold just the shared end point.
TEST_F(PsDrawing, ShortPolylineIsOneBlock)
{
    std::vector<point3> points(255, point3{0.5f, 0.5f, 0});
    add_points(ITEM_POLYLINE, points, at(0, 0));
    std::string b = body(draw());
    EXPECT_EQ(1u, count_of(b, "Begin %I MLine"));
    EXPECT_EQ(1u, count_of(b, "%I 255\n"));
}

// Each line of a text becomes a block of its own, with parentheses and backslashes escaped because
// they delimit and escape PostScript strings.
TEST_F(PsDrawing, TextLinesEscapedAndStacked)
{
    // The argument 1 before the string turns clipping off for this text; the next one passes 0 and
    // is clipped.
    ASSERT_EQ(0, push_text(&list_, at(0, 0, 1000, -1), {0, 0, 0}, 0.5f, 0.5f, 1, "x"));
    ASSERT_EQ(0, push_text(&list_, at(0, 0, 1000, -1), {0, 0, 0}, 0.5f, 0.5f, 0, "a(b)\\c\nsecond"));
    ps_frame f;
    // The line height: the first baseline is at the box's top, 0.5 * 500 = 250, and the second 10
    // lower at 240.
    f.fh = 10;
    std::string b = body(draw(f));
    ASSERT_EQ(0, rc_);
    // Two lines of the clipped text and one of the other.
    EXPECT_EQ(3u, count_of(b, "Begin %I Text"));
    EXPECT_EQ(3u, count_of(b, "grestore\n"));
    EXPECT_NE(std::string::npos, b.find("[\n(a\\(b\\)\\\\c)\n] Text\n"));
    EXPECT_NE(std::string::npos, b.find("[ 1 0 0 1 0 250 ] concat\n%I\n[\n(a\\(b"));
    EXPECT_NE(std::string::npos, b.find("[ 1 0 0 1 0 240 ] concat\n%I\n[\n(second)"));
    EXPECT_NE(std::string::npos, b.find("%I f -*-helvetica-medium-r-normal-*-10-*-*-*-*-*-*-*\nHelvetica 10 SetF\n"));
    // The clipped text's two blocks clip; the no-clip one does not.
    EXPECT_EQ(2u, count_of(b, "closepath\nclip\n"));
    // Without a background no box: the fill is switched off in every block,
    // since an earlier item's stays in the prologue's dictionary.
    EXPECT_EQ(0u, count_of(b, "cbg"));
    EXPECT_EQ(3u, count_of(b, "none SetP\n"));
}

// A text with a background colour (a label) asks the prologue for the box
// of that colour behind each of its lines.
TEST_F(PsDrawing, ATextWithABackgroundFillsItsBox)
{
    ASSERT_EQ(0, push_text(&list_, at(0, 0, 1000, 1005), {0, 0, 0}, 0.5f, 0.5f, 1, "one\ntwo"));
    std::string b = body(draw(ps_frame{}));
    ASSERT_EQ(0, rc_);
    // Once for each of the two lines, as the blocks do not share their settings.
    EXPECT_EQ(2u, count_of(b, "SetCBg\n1 SetP\n"));
    EXPECT_EQ(0u, count_of(b, "none SetP"));
    EXPECT_NE(std::string::npos, b.find("%I cbg Yellow\n"));
}

// A line longer than a small fixed buffer must not be cut; the parentheses at its end show that
// escaping also reaches that far.
TEST_F(PsDrawing, LongTextLinesAreWrittenWhole)
{
    std::string line(1000, 'x');
    line += "()";
    ASSERT_EQ(0, push_text(&list_, at(0, 0), {0, 0, 0}, 0.5f, 0.5f, 0, line.c_str()));
    std::string b = body(draw());
    EXPECT_NE(std::string::npos, b.find("(" + std::string(1000, 'x') + "\\(\\))\n"));
}

TEST_F(PsDrawing, TextBoxesAreFittedToTheDrawing)
{
    // Wider than the room left: the box takes the drawing's width; taller
    // than its top: it is cut at the bottom edge.
    ASSERT_EQ(0, push_text(&list_, at(0.9f, 0), {0, 0, 0}, 0.4f, 0.2f, 0, "t"));
    std::string b = body(draw());
    EXPECT_NE(std::string::npos, b.find("newpath\n450 100 moveto\n950 100 lineto\n950 0 lineto\n450 0 lineto\n"))
        << b;
}

TEST_F(PsDrawing, PenWidthAndFillForLines)
{
    ASSERT_EQ(0, push_line(&list_, at(0, 0), {0, 0, 0}, {1, 1, 0}));
    // The line was just pushed, so it is the list's head and its shape is a LineShape.
    static_cast<LineShape *>(list_->shape)->pen_width = 3;
    std::string b = body(draw());
    EXPECT_NE(std::string::npos, b.find("%I b 65535\n3 0 0 [] 0 SetB\n"));
    // A line has no inside, so the fill is switched off although the item carries a background
    // colour.
    EXPECT_NE(std::string::npos, b.find("none SetP %I p n\n%I t\n"));
    EXPECT_NE(std::string::npos, b.find("0 0 500 500 Line\n%I 1\nEnd\n"));
}

// The ellipse is pushed last, so it is at the head and written first. The bare item between the
// two leaves no block and does not end the walk.
TEST_F(PsDrawing, ItemsInListOrderImagesAndBareItemsSkipped)
{
    ASSERT_EQ(0, push_line(&list_, at(0, 0), {0, 0, 0}, {1, 1, 0}));
    ASSERT_EQ(0, push_bare_item(&list_, at(0, 0)));
    ASSERT_EQ(0, push_ellipse(&list_, at(0, 0), {0, 0, 0}, 0.1f));
    std::string b = body(draw());
    size_t elli = b.find("Begin %I Elli"), line = b.find("Begin %I Line");
    ASSERT_NE(std::string::npos, elli);
    ASSERT_NE(std::string::npos, line);
    EXPECT_LT(elli, line);
    EXPECT_EQ(2u, count_of(b, "Begin"));
}

TEST_F(PsDrawing, MissingPieceLeavesAnOlderDrawingAlone)
{
    ASSERT_EQ(0, push_ellipse(&list_, at(0, 0), {0, 0, 0}, 0.1f));
    // Placed at the path draw() writes to, so its text shows whether the output was touched.
    dir_.write("out.ps", "older drawing\n");
    std::remove(dir_.file("ps_beg2").c_str());
    // All pieces have to be found before the output is opened for writing, since opening it would
    // already empty the older drawing.
    EXPECT_EQ("older drawing\n", draw());
    EXPECT_EQ(ERR_FILE_OPEN, rc_);
    EXPECT_NE(std::string::npos, printed_text().find("Cannot open file " + dir_.file("ps_beg2")));
}

TEST_F(PsDrawing, UncreatableOrUnwritableOutput)
{
    ASSERT_EQ(0, push_ellipse(&list_, at(0, 0), {0, 0, 0}, 0.1f));
    // The directory does not exist, so the output itself cannot be created although the pieces are
    // in place.
    std::string bad = dir_.file("no/such/dir.ps");
    EXPECT_EQ(ERR_FILE_OPEN, write_postscript(list_, ps_frame(), bad.c_str()));
    EXPECT_NE(std::string::npos, printed_text().find("Cannot open file " + bad));
    // A full disk is a failure, not a drawing.
    if (std::FILE *full = std::fopen("/dev/full", "wb")) {
        std::fclose(full);
        EXPECT_EQ(ERR_FILE_OPEN, write_postscript(list_, ps_frame(), "/dev/full"));
    }
}

using PsDrawingDecimalComma = DecimalCommaHost<PsDrawing>;

// In a locale with a decimal comma the C library's printf writes 0,501961, which PostScript does
// not read as a number. 128 / 255 is used because it has decimals to get wrong.
TEST_F(PsDrawingDecimalComma, ComponentsKeepTheDecimalPoint)
{
    ASSERT_EQ(0, push_ellipse(&list_, at(0, 0, 128, 128), {0, 0, 0}, 0.1f));
    std::string b = body(draw());
    EXPECT_NE(std::string::npos, b.find("0.501961 0.501961 0.501961 SetCFg\n"));
}

// ---- From the name space -------------------------------------------------------------

class PsGraphic : public GraphicHost {
protected:
    void SetUp() override
    {
        GraphicHost::SetUp();
        saved_home_ = enter_pieces_home(dir_);
    }
    void TearDown() override
    {
        set_home_directory(saved_home_.c_str());
        GraphicHost::TearDown();
    }
    // Tells whether the output exists at all, so it proves something only while no earlier call in
    // the test has written it.
    bool written() { return std::ifstream(dir_.file("out.ps")).good(); }
    // Uses a frame of 500 by 500 at the origin; a null view leaves the choice of view to the
    // function.
    int write(const char *name, const char *view = nullptr)
    {
        return write_graphic_postscript(sys(), name, dir_.file("out.ps").c_str(), view, 0, 0, 500, 500, 14);
    }
    ScratchDir dir_;
    std::string saved_home_;
};

// The result alone does not say whether there is a drawing: a name that is not a graphic and an
// empty frame both answer 0 and write nothing.
TEST_F(PsGraphic, LookupsAndUsagesThatWriteNothing)
{
    make_frame("d", {{0.5f}});
    // Created but given no data, so it is found by name and fails later, when it is rendered.
    make("empty");
    EXPECT_EQ(ERR_NOT_FOUND, write("nosuch"));
    EXPECT_EQ(ERR_NOT_FOUND, write("/no/such/dir/g"));
    // "d" is a data frame: it exists, so this is not ERR_NOT_FOUND, but there is nothing to draw.
    EXPECT_EQ(0, write("d"));
    EXPECT_FALSE(written());
    // A structure never bound: the render's own error, no file.
    EXPECT_EQ(ERR_GRAPH_TYPE, write("empty"));
    EXPECT_FALSE(written());
    // Naming a view does not help a structure that was never bound.
    EXPECT_EQ(ERR_GRAPH_TYPE, write("empty", "grid"));
    EXPECT_FALSE(written());
    // A frame without members composes an empty picture.
    ASSERT_EQ(0, create_graphic_frame(sys(), "page"));
    EXPECT_EQ(0, write("page"));
    EXPECT_FALSE(written());
}

// The complete path with one record: look up "g", render its view "net" and write the items
// between the pieces.
TEST_F(PsGraphic, AStructureIsRenderedAndWritten)
{
    data_graph({0.5f}, {0.5f});
    ASSERT_EQ(0, write("g", "net"));
    std::string out = read_file(dir_.file("out.ps"));
    EXPECT_EQ(0u, out.find("BEG1\n%%BoundingBox: 0 0 500 500\nBEG2\n"));
    EXPECT_NE(std::string::npos, out.find("Begin %I"));
    // "END\n" has four characters, so the closing piece must be the very end of the file.
    EXPECT_EQ(out.size() - 4, out.rfind("END\n"));
}

}  // namespace
}  // namespace ril
