// The engine's own graphics windows and the rotator, driven by messages
// through the window layer on the global root.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "graphic_host.h"
#include "graphics/structures/graphics_services.h"
#include "graphics/windows/graphics_windows.h"
#include "graphics/views/image_items.h"
#include "ril_windows.h"
#include "graphics/windows/rotator_window.h"
#include "graphics/platform/x_windows.h"
#include "paint_surface.h"
#include "testing/decimal_comma.h"
#include "testing/field_fixtures.h"

namespace ril {
namespace {

using texts = std::vector<std::string>;

class WindowHost : public GraphicHost {
protected:
    void SetUp() override
    {
        GraphicHost::SetUp();
        ASSERT_EQ(0, set_global_np(host()));
        register_graphics_window_class(nullptr);
        register_rotator_window_class(nullptr);
        forget_windows();
    }
    void TearDown() override
    {
        forget_windows();
        GraphicHost::TearDown();
    }
    static void forget_windows()
    {
        destroy_all_windows();
        free_rotator();
        reset_graphics_windows();
    }

    // Four nodes at (0.25 | 0.75, 0.25 | 0.75) of the picture, objects 0 to 3,
    // and the macro rec that stores its arguments in ev.a<j>.
    void four_node_graphic()
    {
        for (const char *line :
             {"setdata -f d.x -len 4 -t float -vals 0=0.25 1=0.75 2=0.25 3=0.75;",
              "setdata -f d.y -len 4 -t float -vals 0=0.25 1=0.25 2=0.75 3=0.75;"})
            ASSERT_EQ(0, run(line).result) << line;
        four_node_picture("g");
        ASSERT_EQ(0, put_string_field(host(), "/macros/rec",
                                      {"0", "setdata -f ev.a$4 -len 5 -t string -vals 0=$1 1=$2 2=$3 3=$4 4=$5;"}));
    }
    // Another graphic of the same four nodes.
    void four_node_picture(const std::string &name)
    {
        for (const std::string &line :
             {"mkgrp " + name + " -d d", "axis " + name + " -ax x -f d.x -sca abs -min 0 -max 1 -step 3",
              "axis " + name + " -ax y -f d.y -sca abs -min 0 -max 1 -step 3", "nplc " + name + " -ax x -f d.x",
              "nplc " + name + " -ax y -f d.y", "viewp " + name + " -dz 100"})
            ASSERT_EQ(0, run(line).result) << line;
    }

    static RilWindow *window_of(const char *name) { return find_graphics_window(name); }
    static cairo_surface_t *surface_of(const char *name) { return window_surface(window_of(name)); }
    static std::vector<graphic_point> points_of(const char *name)
    {
        const int slot = find_graphics_window_slot(window_of(name));
        return slot < 0 ? std::vector<graphic_point>{} : graphics_window_at(slot).points;
    }
    static void click(const char *name, unsigned message, int x, int y)
    {
        send_message(window_of(name), message, 0, mouse_position(x, y));
    }
    // The values ev.a<j> recorded, empty when the macro did not run.
    texts recorded(int j)
    {
        const std::string path = "ev.a" + std::to_string(j);
        if (!exists(path))
            return {};
        return run("getdata " + path).reply;
    }
    static int windows_of_class(const char *class_name)
    {
        const auto all = all_windows();
        return static_cast<int>(
            std::count_if(all.begin(), all.end(), [&](RilWindow *w) { return w->class_name == class_name; }));
    }
};

// Saves a window's surface as PNG when the test fails.
struct keep_on_failure {
    cairo_surface_t *surface;
    ~keep_on_failure()
    {
        if (surface && ::testing::Test::HasFailure())
            save_failed_surface(surface);
    }
};

TEST_F(WindowHost, ShowOpensOnceAndPaintsTheStoredPicture)
{
    four_node_graphic();
    ASSERT_EQ(0, run("setimg g").result);
    EXPECT_EQ(1, ShowGraphicWindow("g"));
    RilWindow *w = window_of("g");
    ASSERT_NE(nullptr, w);
    keep_on_failure keep{surface_of("g")};
    EXPECT_EQ("GrWindow", w->class_name);
    EXPECT_EQ("g", w->text);
    EXPECT_EQ(nullptr, w->parent);
    EXPECT_EQ(400, w->width);
    EXPECT_EQ(400, w->height);
    EXPECT_FALSE(ink_box(surface_of("g")).empty());

    cairo_t *cr = cairo_create(surface_of("g"));
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_destroy(cr);
    EXPECT_EQ(0, ShowGraphicWindow("g"));
    EXPECT_EQ(1, windows_of_class("GrWindow"));
    EXPECT_FALSE(ink_box(surface_of("g")).empty());
}

TEST_F(WindowHost, DrawGraphicsRendersWithTheWindowsType)
{
    four_node_graphic();
    ASSERT_EQ(1, ShowGraphicWindow("g"));
    keep_on_failure keep{surface_of("g")};
    EXPECT_TRUE(ink_box(surface_of("g")).empty());  // nothing rendered yet
    EXPECT_EQ(0, DrawGraphics("g"));
    EXPECT_FALSE(ink_box(surface_of("g")).empty());
    // "setimg -t" with an unknown view frees the picture: the type was sent,
    // and its failure (printed) is the answer.
    EXPECT_EQ(0, SetGraphicsType("g", "bogus"));
    EXPECT_EQ(ERR_REPORTED, DrawGraphics("g"));
    EXPECT_TRUE(ink_box(surface_of("g")).empty());
    EXPECT_EQ(0, SetGraphicsType("g", "net"));
    EXPECT_EQ(0, rilDrawGrpWin("g"));
    EXPECT_FALSE(ink_box(surface_of("g")).empty());
}

TEST_F(WindowHost, UnregisteredNamesAnswerMinusOne)
{
    RilWindow *other = create_window("Static", "Host", true, 0, 0, 10, 10, nullptr, 0);
    const struct {
        const char *what;
        int result;
    } cases[] = {
        {"DrawGraphics", DrawGraphics("nosuch")},
        {"SetGraphicsMacro", SetGraphicsMacro("nosuch", "m")},
        {"SetGraphicsType", SetGraphicsType("nosuch", "vec")},
        {"SetRILWindowLoc", SetRILWindowLoc("nosuch", 0, 0, 10, 10)},
        {"SetRILWindowPrnt", SetRILWindowPrnt("nosuch", other)},
        {"ConnectRILWindows", ConnectRILWindows("nosuch", "Host")},
        {"ClearCoordinates", ClearCoordinates("nosuch")},
        {"rilSetGrpMacro", rilSetGrpMacro("nosuch", "m")},
        {"rilClearGrpCoords", rilClearGrpCoords("nosuch")},
        {"null name", SetGraphicsMacro(nullptr, "m")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(-1, c.result) << c.what;
    EXPECT_EQ(0, RedrawGraphics("nosuch"));
    EXPECT_EQ(0, rilRedrawGrpWin(nullptr));
}

// A name that names no picture opens no window and answers the lookup's
// code; a picture that goes while its window is open makes showing and
// drawing it answer the code too, the window painted white.
TEST_F(WindowHost, ShowAndDrawAnswerTheCodeOfANameThatIsNoPicture)
{
    four_node_graphic();
    const struct {
        const char *name;
        int code;
    } cases[] = {
        {"/nosuch", ERR_NOT_FOUND},
        {"nosuch", ERR_NOT_FOUND},
        {"d.x", ERR_TYPE_OR_USAGE},  // a field
        {"d", ERR_TYPE_OR_USAGE},    // a data frame
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.code, ShowGraphicWindow(c.name)) << c.name;
        EXPECT_EQ(c.code, rilShowGrpWin(c.name)) << c.name;
        EXPECT_EQ(nullptr, window_of(c.name)) << c.name;
        EXPECT_EQ(-1, DrawGraphics(c.name)) << c.name;  // no window
    }
    EXPECT_EQ(0, windows_of_class("GrWindow"));

    ASSERT_EQ(1, ShowGraphicWindow("g"));
    ASSERT_EQ(0, DrawGraphics("g"));
    keep_on_failure keep{surface_of("g")};
    EXPECT_FALSE(ink_box(surface_of("g")).empty());
    ASSERT_EQ(0, run("rm -r g").result);
    clear_printed();
    EXPECT_EQ(ERR_NOT_FOUND, DrawGraphics("g"));
    EXPECT_NE(std::string::npos, printed_text().find("-104")) << printed_text();  // setimg's error, as before
    EXPECT_TRUE(ink_box(surface_of("g")).empty());
    EXPECT_EQ(ERR_NOT_FOUND, rilDrawGrpWin("g"));
    EXPECT_EQ(ERR_NOT_FOUND, ShowGraphicWindow("g"));
    EXPECT_EQ(1, windows_of_class("GrWindow"));  // the window stays: the user closes it

    // Made again, the picture shows in the same window.
    four_node_picture("g");
    EXPECT_EQ(0, ShowGraphicWindow("g"));
    EXPECT_EQ(0, DrawGraphics("g"));
    EXPECT_FALSE(ink_box(surface_of("g")).empty());
}

// No count of windows is special: the sixteenth and later ones answer every
// export as the first does, and showing one again opens no copy.
TEST_F(WindowHost, EveryOpenWindowAnswersTheExportsHoweverManyAreOpen)
{
    four_node_graphic();
    const int count = 20;
    const auto name_of = [](int i) { return "n" + std::to_string(i); };
    for (int i = 0; i < count; i++) {
        four_node_picture(name_of(i));
        EXPECT_EQ(1, ShowGraphicWindow(name_of(i).c_str())) << i;
    }
    for (int i = 0; i < count; i++) {
        const std::string name = name_of(i);
        SCOPED_TRACE(name);
        EXPECT_EQ(0, ShowGraphicWindow(name.c_str()));
        EXPECT_EQ(0, rilShowGrpWin(name.c_str()));
        EXPECT_EQ(0, SetGraphicsMacro(name.c_str(), "rec tag"));
        EXPECT_EQ(0, SetGraphicsType(name.c_str(), "net"));
        EXPECT_EQ(0, SetRILWindowLoc(name.c_str(), i, i, 200, 100));
        EXPECT_EQ(0, DrawGraphics(name.c_str()));
        EXPECT_EQ(0, ClearCoordinates(name.c_str()));
        RilWindow *w = window_of(name.c_str());
        ASSERT_NE(nullptr, w);
        EXPECT_EQ(200, w->width);
        EXPECT_FALSE(ink_box(surface_of(name.c_str())).empty());
    }
    EXPECT_EQ(count, windows_of_class("GrWindow"));
    // The last one's right click runs its macro.
    click(name_of(count - 1).c_str(), RIL_MSG_RBUTTONDOWN, 150, 25);  // (0.75, 0.75): object 3
    EXPECT_EQ(texts({"3", "tag", name_of(count - 1), "3", "1", "1"}), recorded(1)) << printed_text();
    // Closing one frees its place for the next name.
    EXPECT_EQ(1, MainWndProc(window_of("n3"), RIL_MSG_CLOSE, 0, 0));
    EXPECT_EQ(nullptr, window_of("n3"));
    four_node_picture("again");
    EXPECT_EQ(1, ShowGraphicWindow("again"));
    EXPECT_EQ(0, SetGraphicsMacro("again", "m"));
    EXPECT_EQ(count, windows_of_class("GrWindow"));
}

TEST_F(WindowHost, ClicksAreStoredAsFractionsWithYUpwards)
{
    four_node_graphic();
    ASSERT_EQ(1, ShowGraphicWindow("g"));
    const struct {
        int x, y;
        float fx, fy;
    } cases[] = {
        {0, 400, 0.0f, 0.0f},      // bottom-left corner
        {400, 0, 1.0f, 1.0f},      // top-right corner
        {100, 399, 0.25f, 1.0f / 400.0f},
        {200, 100, 0.5f, 0.75f},
    };
    for (const auto &c : cases)
        click("g", RIL_MSG_LBUTTONDOWN, c.x, c.y);
    const auto points = points_of("g");
    ASSERT_EQ(4u, points.size());
    for (size_t i = 0; i < points.size(); i++) {
        EXPECT_NEAR(cases[i].fx, points[i].x, 1e-6) << i;
        EXPECT_NEAR(cases[i].fy, points[i].y, 1e-6) << i;
    }
}

TEST_F(WindowHost, LeftClicksDrawLinesThroughThePointsUntilCleared)
{
    four_node_graphic();
    ASSERT_EQ(1, ShowGraphicWindow("g"));
    keep_on_failure keep{surface_of("g")};
    click("g", RIL_MSG_LBUTTONDOWN, 100, 200);
    EXPECT_TRUE(ink_box(surface_of("g")).empty());  // one point: no line yet
    click("g", RIL_MSG_LBUTTONDOWN, 300, 200);
    EXPECT_EQ((rgb_colour{0, 0, 0}), surface_pixel(surface_of("g"), 200, 200));
    const pixel_box ink = ink_box(surface_of("g"));
    EXPECT_NEAR(100, ink.left, 1);
    EXPECT_EQ(200, ink.top);
    EXPECT_EQ(200, ink.bottom);
    EXPECT_NEAR(300, ink.right, 1);
    // A resize repaints the window with the line through the same places
    // of the picture, and so does a plain repaint.
    ASSERT_EQ(0, SetRILWindowLoc("g", 0, 0, 200, 100));
    for (const unsigned message : {0u, static_cast<unsigned>(RIL_MSG_PAINT)}) {
        if (message)
            send_message(window_of("g"), message, 0, 0);
        const pixel_box resized = ink_box(surface_of("g"));
        EXPECT_NEAR(50, resized.left, 1) << message;
        EXPECT_EQ(50, resized.top) << message;
        EXPECT_EQ(50, resized.bottom) << message;
        EXPECT_NEAR(150, resized.right, 1) << message;
    }
    EXPECT_EQ(0, ClearCoordinates("g"));
    EXPECT_TRUE(points_of("g").empty());
}

TEST_F(WindowHost, ARightClickRunsTheMacroOnThePointsAndForgetsThem)
{
    four_node_graphic();
    ASSERT_EQ(1, ShowGraphicWindow("g"));
    ASSERT_EQ(0, DrawGraphics("g"));
    EXPECT_EQ(0, SetGraphicsMacro("g", "rec tag"));
    clear_printed();
    click("g", RIL_MSG_RBUTTONDOWN, 300, 100);  // (0.75, 0.75): object 3
    EXPECT_EQ(texts({"3", "tag", "g", "3", "1", "1"}), recorded(1));
    EXPECT_TRUE(points_of("g").empty());
    EXPECT_FALSE(ink_box(surface_of("g")).empty());  // redrawn after the run
}

TEST_F(WindowHost, TheEventLineTakesPairsWhileItStaysBelow1024Characters)
{
    four_node_graphic();
    ASSERT_EQ(1, ShowGraphicWindow("g"));
    EXPECT_EQ(0, SetGraphicsMacro("g", "rec tag"));
    for (int i = 0; i < 99; i++)
        click("g", RIL_MSG_LBUTTONDOWN, 100 + i, 200);
    const std::string line = graphics_event_line(window_of("g"));
    ASSERT_EQ(0u, line.find("runevent g -maymiss -emac rec tag; ")) << line;
    const std::string pairs = line.substr(line.find("; ") + 2);
    // Each pair " 0.xxxxxx 0.yyyyyy" is 18 characters: 56 pairs and the
    // 7-character macro make 1015, a 57th would make 1033.
    EXPECT_EQ(56u * 18u, pairs.size()) << pairs;
    EXPECT_EQ(" 0.250000 0.500000", pairs.substr(0, 18));
    click("g", RIL_MSG_RBUTTONDOWN, 300, 100);
    EXPECT_TRUE(points_of("g").empty());
}

// What a right click prints is what the macro prints: the lines the window
// runs are not echoed, and a click on nothing is a normal click, no error.
TEST_F(WindowHost, ARightClickPrintsOnlyWhatTheMacroPrints)
{
    four_node_graphic();
    ASSERT_EQ(0, put_string_field(host(), "/macros/said", {"0", "@echo object $2 of $1"}));
    ASSERT_EQ(1, ShowGraphicWindow("g"));
    ASSERT_EQ(0, DrawGraphics("g"));
    EXPECT_EQ(0, SetGraphicsMacro("g", "said"));
    struct spot {
        int x, y;
    };
    const struct {
        const char *what;
        std::vector<spot> clicks;  // the last one is the right click
        texts printed;
    } cases[] = {
        {"a node", {{300, 100}}, {"object 3 of g"}},
        {"nothing", {{200, 200}}, {}},
        {"a polygon round two nodes", {{50, 250}, {350, 250}, {350, 350}, {50, 350}},
         {"object 1 of g", "object 0 of g"}},
    };
    for (const auto &c : cases) {
        clear_printed();
        for (size_t i = 0; i < c.clicks.size(); i++)
            click("g", i + 1 < c.clicks.size() ? RIL_MSG_LBUTTONDOWN : RIL_MSG_RBUTTONDOWN, c.clicks[i].x,
                  c.clicks[i].y);
        EXPECT_EQ(c.printed, printed()) << c.what;
        EXPECT_TRUE(points_of("g").empty()) << c.what;
    }
}

TEST_F(WindowHost, WithoutAMacroARightClickKeepsThePointsAndSendsNothing)
{
    four_node_graphic();
    ASSERT_EQ(1, ShowGraphicWindow("g"));
    ASSERT_EQ(0, DrawGraphics("g"));
    EXPECT_EQ(0, SetGraphicsMacro("g", ""));
    clear_printed();
    click("g", RIL_MSG_LBUTTONDOWN, 300, 100);
    click("g", RIL_MSG_RBUTTONDOWN, 300, 100);
    EXPECT_EQ(2u, points_of("g").size());
    EXPECT_TRUE(recorded(1).empty());
    EXPECT_EQ("", printed_text());
}

// A window shown without a macro of the user's has the default "select":
// while no macro or command file has that name a right click runs nothing
// and prints nothing; once one does, the click runs it.
TEST_F(WindowHost, TheDefaultMacroRunsOnlyWhenItExists)
{
    four_node_graphic();
    ASSERT_EQ(1, ShowGraphicWindow("g"));
    ASSERT_EQ(0, DrawGraphics("g"));
    clear_printed();
    click("g", RIL_MSG_LBUTTONDOWN, 100, 100);
    ASSERT_EQ(1u, points_of("g").size());
    click("g", RIL_MSG_RBUTTONDOWN, 300, 100);  // no select: nothing runs, the points go
    EXPECT_EQ("", printed_text());
    EXPECT_TRUE(points_of("g").empty());
    ASSERT_EQ(0, put_string_field(host(), "/macros/select", {"0", "rec tag $1 $2 $3 $4"}));
    click("g", RIL_MSG_RBUTTONDOWN, 300, 100);
    EXPECT_EQ(texts({"3", "tag", "g", "3", "1", "1"}), recorded(1)) << printed_text();
    EXPECT_TRUE(points_of("g").empty());
}

class WindowHostDecimalComma : public DecimalCommaHost<WindowHost> {};

TEST_F(WindowHostDecimalComma, EventPairsAreSentWithAPoint)
{
    four_node_graphic();
    ASSERT_EQ(1, ShowGraphicWindow("g"));
    ASSERT_EQ(0, DrawGraphics("g"));
    EXPECT_EQ(0, SetGraphicsMacro("g", "rec tag"));
    // Read as 0,750000 the point would be (0, 0), where no object is.
    click("g", RIL_MSG_RBUTTONDOWN, 300, 100);
    EXPECT_EQ(texts({"3", "tag", "g", "3", "1", "1"}), recorded(1));
}

TEST_F(WindowHost, PlaceAndParentOfAWindow)
{
    four_node_graphic();
    ASSERT_EQ(1, ShowGraphicWindow("g"));
    ASSERT_EQ(0, DrawGraphics("g"));
    EXPECT_EQ(0, SetRILWindowLoc("g", 10, 20, 200, 100));
    RilWindow *w = window_of("g");
    EXPECT_EQ(10, w->x);
    EXPECT_EQ(20, w->y);
    ASSERT_EQ(200, cairo_image_surface_get_width(surface_of("g")));
    ASSERT_EQ(100, cairo_image_surface_get_height(surface_of("g")));
    EXPECT_FALSE(ink_box(surface_of("g")).empty());  // repainted at the new size

    RilWindow *host_window = create_window("Static", "Host", true, 0, 0, 500, 500, nullptr, 0);
    EXPECT_EQ(-1, ConnectRILWindows("g", "Hos"));
    EXPECT_EQ(nullptr, w->parent);
    EXPECT_EQ(0, ConnectRILWindows("g", "Host"));
    EXPECT_EQ(host_window, w->parent);
    EXPECT_EQ(0, SetRILWindowPrnt("g", nullptr));
    EXPECT_EQ(nullptr, w->parent);
    EXPECT_EQ(0, rilSetPrntWnd("g", host_window));
    EXPECT_EQ(host_window, w->parent);
    // The host's window goes with its children: the name is free again.
    destroy_window(host_window);
    EXPECT_EQ(nullptr, window_of("g"));
    EXPECT_EQ(-1, DrawGraphics("g"));
    EXPECT_EQ(1, ShowGraphicWindow("g"));
}

// A place or size no display can hold, or a negative size, is refused
// headless as on a display: the window stays as it was, rather than the
// export answering 0 for a size the window never got.
TEST_F(WindowHost, APlaceOrSizeBeyondTheLimitsIsRefused)
{
    four_node_graphic();
    ASSERT_EQ(1, ShowGraphicWindow("g"));
    ASSERT_EQ(0, SetRILWindowLoc("g", 10, 20, 200, 100));
    const struct {
        int x, y, w, h;
    } refused[] = {
        {10, 10, 40000, 40000}, {10, 10, 32768, 100}, {10, 10, 100, 32768},      {10, 10, -1, 100},
        {10, 10, 100, -5},      {32768, 0, 100, 100}, {0, -32769, 100, 100}, {INT_MIN, 0, 100, 100},
    };
    for (const auto &r : refused) {
        SCOPED_TRACE(std::to_string(r.x) + " " + std::to_string(r.y) + " " + std::to_string(r.w) + " " +
                     std::to_string(r.h));
        EXPECT_EQ(-1, SetRILWindowLoc("g", r.x, r.y, r.w, r.h));
        const RilWindow *w = window_of("g");
        EXPECT_EQ(10, w->x);
        EXPECT_EQ(20, w->y);
        int width = 0;
        int height = 0;
        client_size(w, &width, &height);
        EXPECT_EQ(200, width);
        EXPECT_EQ(100, height);
        EXPECT_EQ(200, cairo_image_surface_get_width(surface_of("g")));
    }
    // The limits themselves are taken.
    EXPECT_EQ(0, rilSetWinLoc("g", -32768, 32767, 32767, 1));
    int width = 0;
    int height = 0;
    client_size(window_of("g"), &width, &height);
    EXPECT_EQ(32767, width);
    EXPECT_EQ(-32768, window_of("g")->x);
}

// Without a display, or with a DISPLAY that names no server, the windows
// are what they are headless, and the event exports have nothing to do.
TEST_F(WindowHost, WithoutAServerTheWindowsStayHeadless)
{
    four_node_graphic();
    for (const char *display : {"", ":4711"}) {
        SCOPED_TRACE(display);
        forget_windows();
        x_reset_display();
        if (*display)
            setenv("DISPLAY", display, 1);
        EXPECT_EQ(-1, RilWindowEventFd());
        EXPECT_EQ(0, RilHandleWindowEvents());
        EXPECT_EQ(1, ShowGraphicWindow("g"));
        EXPECT_EQ(0, DrawGraphics("g"));
        EXPECT_EQ(0u, window_of("g")->x_window);
        EXPECT_FALSE(ink_box(surface_of("g")).empty());
        EXPECT_EQ(0, ShowRotatorWindow());
        EXPECT_EQ(0u, current_rotator()->window->x_window);
        EXPECT_EQ(-1, ConnectRILWindows("g", "Nothing of that title"));
        unsetenv("DISPLAY");
        x_reset_display();
    }
}

// ---- The rotator ------------------------------------------------------------

struct control_expected {
    int id;
    const char *class_name;
    const char *text;
    int x, y, width, height;
};

TEST_F(WindowHost, TheRotatorOpenedBeforeAnyGraphicShowsTheResetValuesSilently)
{
    clear_printed();
    EXPECT_EQ(0, ShowRotatorWindow());
    EXPECT_EQ("", printed_text());
    const rotator_state *r = current_rotator();
    ASSERT_NE(nullptr, r);
    RilWindow *w = r->window;
    EXPECT_EQ("Rotator", w->class_name);
    EXPECT_EQ("Rotate:", w->text);
    EXPECT_EQ(nullptr, w->parent);
    EXPECT_EQ(200, w->width);
    EXPECT_EQ(300, w->height);
    const control_expected controls[] = {
        {1099, "Rotator", "", 5, 5, 150, 150},      {1100, "Button", "+XY", 5, 170, 50, 20},
        {1101, "Button", "-XY", 55, 170, 50, 20},   {1104, "Static", "0", 105, 170, 50, 20},
        {1102, "Button", "+YZ", 5, 190, 50, 20},    {1103, "Button", "-YZ", 55, 190, 50, 20},
        {1105, "Static", "0", 105, 190, 50, 20},    {1106, "Button", "+Dist", 5, 210, 50, 20},
        {1107, "Button", "-Dist", 55, 210, 50, 20}, {1108, "Static", "100", 105, 210, 50, 20},
        {1112, "Button", "+", 5, 230, 50, 20},      {1113, "Button", "-", 55, 230, 50, 20},
        {1114, "Static", "1", 105, 230, 50, 20},    {1110, "Button", "Refresh", 5, 250, 150, 20},
    };
    int children = 0;
    for (RilWindow *c : all_windows())
        children += c->parent == w;
    EXPECT_EQ(14, children);
    for (const control_expected &c : controls) {
        RilWindow *child = get_dlg_item(w, c.id);
        ASSERT_NE(nullptr, child) << c.id;
        EXPECT_EQ(c.class_name, child->class_name) << c.id;
        EXPECT_EQ(c.text, child->text) << c.id;
        EXPECT_EQ(c.x, child->x) << c.id;
        EXPECT_EQ(c.y, child->y) << c.id;
        EXPECT_EQ(c.width, child->width) << c.id;
        EXPECT_EQ(c.height, child->height) << c.id;
        EXPECT_TRUE(child->visible) << c.id;
    }
    EXPECT_EQ(0, ShowRotatorWindow());  // the same window again
    EXPECT_EQ(2, windows_of_class("Rotator"));  // with its compass
}

class RotatorHost : public WindowHost {
protected:
    void SetUp() override
    {
        WindowHost::SetUp();
        four_node_graphic();
        ASSERT_EQ(0, run("viewp g -xy 30 -yz 45 -dx 10 -dy -20 -dz 150").result);
        ASSERT_EQ(1, ShowGraphicWindow("g"));
        ASSERT_EQ(0, ShowRotatorWindow());
        // Activating the graphics window attaches the rotator to its graphic.
        MainWndProc(window_of("g"), RIL_MSG_ACTIVATE, 1, 0);
    }
    RilWindow *control(int id) { return get_dlg_item(current_rotator()->window, id); }
    // The value of one option in what "getg g viewp" answers now.
    double viewpoint(const char *option)
    {
        const texts reply = run("getg g viewp").reply;
        const std::string line = reply.empty() ? "" : reply.back();
        const size_t at = line.find(std::string(option) + " ");
        return at == std::string::npos ? -999 : std::strtod(line.c_str() + at + std::strlen(option) + 1, nullptr);
    }
    texts shown()
    {
        texts out;
        for (int id : {1104, 1105, 1108, 1114})
            out.push_back(control(id)->text);
        return out;
    }
    void press(int id, int times = 1)
    {
        for (int i = 0; i < times; i++)
            click_button(control(id));
    }
};

TEST_F(RotatorHost, ActivationAttachesTheRotatorToTheGraphic)
{
    EXPECT_EQ("Rotate:g", current_rotator()->window->text);
    EXPECT_EQ(texts({"30", "45", "150", "1"}), shown());
}

TEST_F(RotatorHost, ButtonsChangeTheViewpointAndSendIt)
{
    press(1112, 4);
    const struct {
        int id;
        int xy, yz, distance;
    } cases[] = {
        {1100, 35, 45, 150}, {1101, 30, 45, 150}, {1102, 30, 50, 150},
        {1103, 30, 45, 150}, {1106, 30, 45, 155}, {1107, 30, 45, 150},
    };
    for (const auto &c : cases) {
        press(c.id);
        EXPECT_EQ(texts({std::to_string(c.xy), std::to_string(c.yz), std::to_string(c.distance), "5"}), shown())
            << c.id;
        EXPECT_NEAR(c.xy, viewpoint("-xy"), 1e-3) << c.id;
        EXPECT_NEAR(c.yz, viewpoint("-yz"), 1e-3) << c.id;
        EXPECT_NEAR(c.distance, viewpoint("-dz"), 1e-3) << c.id;
        // -dx and -dy are not sent, so they fall back to 0.
        EXPECT_EQ(0, viewpoint("-dx")) << c.id;
        EXPECT_EQ(0, viewpoint("-dy")) << c.id;
    }
}

// Attaching reads the viewpoint and a press sends it and draws the window
// again: none of these lines is echoed, nor the viewpoint read.
TEST_F(RotatorHost, TheRotatorsOwnLinesPrintNothing)
{
    clear_printed();
    MainWndProc(window_of("g"), RIL_MSG_ACTIVATE, 1, 0);
    press(1100);
    EXPECT_EQ("", printed_text());
    EXPECT_NEAR(31, viewpoint("-xy"), 1e-3);
}

// The viewpoint read back is a hair off the whole degrees set (40 reads
// 39.999999): the rotator rounds it, so the next press turns from 40.
TEST_F(RotatorHost, AnglesReadBackAreRoundedToWholeDegrees)
{
    press(1112, 9);  // step 10
    const struct {
        int xy, yz, distance;
    } cases[] = {{40, 40, 100}, {-40, 70, 130}, {170, -20, 90}, {0, 10, 110}};
    for (const auto &c : cases) {
        ASSERT_EQ(0, run("viewp g -xy " + std::to_string(c.xy) + " -yz " + std::to_string(c.yz) + " -dz " +
                         std::to_string(c.distance))
                         .result);
        ASSERT_EQ(0, SetRotatorWindow("g"));
        EXPECT_EQ(texts({std::to_string(c.xy), std::to_string(c.yz), std::to_string(c.distance), "10"}), shown())
            << c.xy;
        press(1102);  // +YZ
        EXPECT_NEAR(c.yz + 10, viewpoint("-yz"), 1e-3) << c.xy;
        EXPECT_NEAR(c.xy, viewpoint("-xy"), 1e-3) << c.xy;
    }
}

TEST_F(RotatorHost, StepButtonsOnlyChangeTheStepAndRefreshDoesNothing)
{
    press(1112, 2);
    EXPECT_EQ(texts({"30", "45", "150", "3"}), shown());
    press(1113);
    EXPECT_EQ(texts({"30", "45", "150", "2"}), shown());
    EXPECT_NEAR(10, viewpoint("-dx"), 1e-3);  // nothing was sent
    EXPECT_EQ(1, RotatorProc(current_rotator()->window, RIL_MSG_COMMAND, 1110, 0));
    EXPECT_EQ(1, RotatorProc(current_rotator()->window, RIL_MSG_LBUTTONDOWN, 0, mouse_position(1, 1)));
    EXPECT_NEAR(10, viewpoint("-dx"), 1e-3);
}

TEST_F(RotatorHost, AViewpointThatCannotBeReadResetsTheValues)
{
    clear_printed();
    EXPECT_EQ(0, SetRotatorWindow("nosuch"));
    EXPECT_EQ("Rotate:nosuch", current_rotator()->window->text);
    EXPECT_EQ(texts({"0", "0", "100", "1"}), shown());
    EXPECT_NE("", printed_text());  // "getg" reported its error
    EXPECT_EQ(0, rilSetRotWin("g"));
    EXPECT_EQ(texts({"30", "45", "150", "1"}), shown());
}

TEST_F(RotatorHost, ClosingTheGraphicsWindowDetachesTheRotatorSilently)
{
    clear_printed();
    EXPECT_EQ(1, MainWndProc(window_of("g"), RIL_MSG_CLOSE, 0, 0));
    EXPECT_EQ(nullptr, window_of("g"));
    EXPECT_EQ(0, windows_of_class("GrWindow"));
    EXPECT_EQ("Rotate:", current_rotator()->window->text);
    EXPECT_EQ("", current_rotator()->name);
    EXPECT_EQ(texts({"0", "0", "100", "1"}), shown());
    EXPECT_EQ("", printed_text());
    // Detached, the buttons send nothing.
    press(1100);
    EXPECT_NEAR(10, viewpoint("-dx"), 1e-3);
    EXPECT_NEAR(30, viewpoint("-xy"), 1e-3);
}

TEST_F(RotatorHost, TheCompassTurnsWithTheAngles)
{
    cairo_surface_t *compass = window_surface(control(1099));
    keep_on_failure keep{compass};
    const struct {
        int xy, yz;
        int x_end_x, x_end_y;  // where the x axis ends in the 150 by 150 compass
    } cases[] = {{0, 0, 125, 75}, {90, 0, 75, 125}, {180, 0, 25, 75}};
    for (const auto &c : cases) {
        ASSERT_EQ(0, run("viewp g -xy " + std::to_string(c.xy) + " -yz " + std::to_string(c.yz) + " -dz 100").result);
        ASSERT_EQ(0, SetRotatorWindow("g"));
        // The middle of the x axis is inked; its label sits at the end.
        const int mid_x = (75 + c.x_end_x) / 2;
        const int mid_y = (75 + c.x_end_y) / 2;
        EXPECT_EQ((rgb_colour{0, 0, 0}), surface_pixel(compass, mid_x, mid_y)) << c.xy;
    }
    const pixel_point y_axis = rotate_compass_axis(0, 50, 0, 0, 90);
    EXPECT_EQ(0, y_axis.x);
    EXPECT_EQ(0, y_axis.y);
    const pixel_point z_axis = rotate_compass_axis(0, 0, 50, 0, 90);
    EXPECT_EQ(0, z_axis.x);
    EXPECT_EQ(-50, z_axis.y);
}

TEST_F(RotatorHost, ClosingTheRotatorFreesIt)
{
    RilWindow *w = current_rotator()->window;
    EXPECT_EQ(1, RotatorProc(w, RIL_MSG_CLOSE, 0, 0));
    EXPECT_EQ(nullptr, current_rotator());
    EXPECT_FALSE(is_window(w));
    EXPECT_EQ(0, windows_of_class("Rotator"));
    EXPECT_EQ(0, SetRotatorWindow("g"));  // nothing to attach
    MainWndProc(window_of("g"), RIL_MSG_ACTIVATE, 1, 0);
    EXPECT_EQ(nullptr, current_rotator());
}

// ---- Painting for hosts -------------------------------------------------------

TEST_F(WindowHost, HostsPaintIntoTheirOwnPixels)
{
    const int w = 40;
    const int h = 30;
    std::vector<uint32_t> pixels(static_cast<size_t>(w * h), 0xFF123456u);
    RilDC *dc = RilCreateDC(pixels.data(), w, h, w * 4);
    ASSERT_NE(nullptr, dc);
    EXPECT_EQ(nullptr, RilCreateDC(pixels.data(), w, h, w));  // stride too small
    EXPECT_EQ(-2, draw_RIL_graphic2DC(dc, nullptr, 0, 0, w, h));
    EXPECT_EQ(ERR_NOT_FOUND, draw_RIL_graphic2DC(dc, "g", 0, 0, w, h));
    ASSERT_EQ(0, run("setdata -f d.x -len 1 -t float -vals 0=1;").result);
    EXPECT_EQ(ERR_TYPE_OR_USAGE, rilDrawGrp2DC(dc, "d", 0, 0, w, h));
    EXPECT_EQ(0xFF123456u, pixels[0]);

    graphic_structure *g = make("g");
    EXPECT_EQ(-2, draw_RIL_graphic2DC(dc, "g", 0, 0, w, h));
    EXPECT_EQ(0xFFFFFFFFu, pixels[0]);  // white first, even for an empty picture
    item_place place;
    place.x = 0.5f;
    place.y = 0.5f;
    place.fg = 1000;
    place.bg = 300;
    ASSERT_EQ(0, push_ellipse(&g->image.head, place, {0, 0, 0}, 0.3f));
    EXPECT_EQ(0, draw_RIL_graphic2DC(dc, "g", 0, 0, w, h));
    RilDeleteDC(dc);
    EXPECT_EQ(0xFF00AEFFu, pixels[static_cast<size_t>(15 * w + 20)]);  // code 300 is (0, 174, 255)

    const RilRect rect{0, 0, w, h};
    dc = RilCreateDC(pixels.data(), w, h, w * 4);
    EXPECT_EQ(1, DrawImage(dc, "noimage", &rect));
    EXPECT_EQ(1, DrawImage(dc, "g", nullptr));
    RilDeleteDC(dc);
}

TEST_F(WindowHost, DrawingIntoAWindowUsesItsClientSurface)
{
    graphic_structure *g = make("g");
    item_place place;
    place.x = 0.5f;
    place.y = 0.5f;
    place.fg = 1000;
    place.bg = 300;
    ASSERT_EQ(0, push_ellipse(&g->image.head, place, {0, 0, 0}, 0.25f));
    register_window_class("Plain", default_window_proc);
    RilWindow *w = create_window("Plain", "", true, 0, 0, 80, 80, nullptr, 0);
    EXPECT_EQ(0, rilDrawGrp(w, "g", 0, 0, 40, 40));
    EXPECT_EQ((rgb_colour{0, 174, 255}), surface_pixel(window_surface(w), 20, 20));
    EXPECT_FALSE(ink_outside(window_surface(w), 0, 0, 40, 40));
    int unknown = 0;
    EXPECT_EQ(-2, draw_RIL_graphic(reinterpret_cast<RilWindow *>(&unknown), "g", 0, 0, 40, 40));
}

}  // namespace
}  // namespace ril
