// The engine's graphics windows and rotator as X windows: what the screen
// shows, and the display's events (sizes, clicks, closes) reaching the
// windows when the host lets them. Each test has an X server of its own and
// no window manager, so windows stand where they are placed. Every grab is
// kept as a PNG in window_pictures/ of the working folder.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's own count of live heap bytes (its runtime provides it).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

#include "graphic_host.h"
#include "screen_colours.h"
#include "graphics/platform/x_display.h"
#include "graphics/platform/x_windows.h"
#include "ril_windows.h"
#include "graphics/windows/graphics_windows.h"
#include "graphics/windows/rotator_window.h"
#include "testing/field_fixtures.h"
#include "testing/own_x_server.h"

// When a write finds the server gone, Xlib unlocks its display lock twice
// on the way back from the engine's handler of a lost connection (glibc's
// mutex takes it; the connection is never used again). ThreadSanitizer is
// told to pass over Xlib's mutexes.
extern "C" __attribute__((visibility("default"))) const char *__tsan_default_suppressions()
{
    return "mutex:libX11.so\n";
}

namespace ril {
namespace {

using texts = std::vector<std::string>;
constexpr rgb_colour white{255, 255, 255};
constexpr rgb_colour black{0, 0, 0};

// What the screen shows: the root window's pixels.
class screen_grab {
public:
    screen_grab(Display *display, const char *name)
    {
        const int screen = DefaultScreen(display);
        width_ = DisplayWidth(display, screen);
        height_ = DisplayHeight(display, screen);
        XImage *image = XGetImage(display, RootWindow(display, screen), 0, 0, static_cast<unsigned>(width_),
                                  static_cast<unsigned>(height_), AllPlanes, ZPixmap);
        surface_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width_, height_);
        if (!image)
            return;
        unsigned char *data = cairo_image_surface_get_data(surface_);
        const int stride = cairo_image_surface_get_stride(surface_);
        for (int y = 0; y < height_; y++)
            for (int x = 0; x < width_; x++) {
                const unsigned long p = XGetPixel(image, x, y);
                auto *row = reinterpret_cast<uint32_t *>(data + static_cast<size_t>(y) * static_cast<size_t>(stride));
                row[x] = static_cast<uint32_t>(p & 0xFFFFFFu);
            }
        cairo_surface_mark_dirty(surface_);
        XDestroyImage(image);
        mkdir("window_pictures", 0755);
        cairo_surface_write_to_png(surface_, (std::string("window_pictures/") + name + ".png").c_str());
    }
    ~screen_grab() { cairo_surface_destroy(surface_); }
    screen_grab(const screen_grab &) = delete;
    screen_grab &operator=(const screen_grab &) = delete;

    rgb_colour at(int x, int y) const
    {
        const unsigned char *data = cairo_image_surface_get_data(surface_);
        const int stride = cairo_image_surface_get_stride(surface_);
        uint32_t p = 0;
        std::memcpy(&p, data + static_cast<size_t>(y) * static_cast<size_t>(stride) + static_cast<size_t>(x) * 4, 4);
        return {static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p)};
    }
    // Pixels of the rectangle that are not of that colour.
    int count_other(int left, int top, int w, int h, rgb_colour colour) const
    {
        int n = 0;
        for (int y = top; y < top + h; y++)
            for (int x = left; x < left + w; x++)
                n += !(at(x, y) == colour);
        return n;
    }
    int count(int left, int top, int w, int h, rgb_colour colour) const
    {
        return w * h - count_other(left, top, w, h, colour);
    }
    // Pixels of the rectangle that differ from another grab's.
    int count_changed(const screen_grab &other, int left, int top, int w, int h) const
    {
        int n = 0;
        for (int y = top; y < top + h; y++)
            for (int x = left; x < left + w; x++)
                n += !(at(x, y) == other.at(x, y));
        return n;
    }

private:
    int width_ = 0;
    int height_ = 0;
    cairo_surface_t *surface_ = nullptr;
};

// The middle of a node's fill and the colour the display list gives it.
struct node_spot {
    int x;
    int y;
    rgb_colour colour;
};

struct place {
    int x, y, w, h;
};

class DisplayWindows : public GraphicHost {
protected:
    void SetUp() override
    {
        GraphicHost::SetUp();
        ASSERT_EQ(0, set_global_np(host()));
        register_graphics_window_class(nullptr);
        register_rotator_window_class(nullptr);
        forget_windows();
        probe_ = XOpenDisplay(nullptr);
        ASSERT_NE(nullptr, probe_) << "no display";
        ASSERT_GE(RilWindowEventFd(), 0);
    }
    void TearDown() override
    {
        forget_windows();
        x_reset_display();
        if (probe_)
            XCloseDisplay(probe_);
        GraphicHost::TearDown();
    }
    static void forget_windows()
    {
        destroy_all_windows();
        free_rotator();
        reset_graphics_windows();
    }

    // Lets the windows handle everything the display has for them, as a host
    // does while it waits.
    void settle()
    {
        XSync(probe_, False);
        for (int i = 0; i < 100; i++) {
            const x_connection *x = x_open();
            if (!x)
                return;
            XSync(x->display, False);
            if (RilHandleWindowEvents() == 0)
                return;
        }
    }

    // Two graphics "a" and "b" of the map m (4 nodes in layer 1), their
    // nodes filled from the ramp by the values of v, and the macro rec that
    // stores its arguments in ev.a<j>.
    void map_graphics()
    {
        make_lattice_map("m", 2, 2);
        for (const char *line :
             {"setdata -f v -len 5 -t float -vals 0=0 1=1 2=2 3=3 4=4;", "mkgrp a -s m", "layer a -l 1",
              "ngray a -f v -rgb -sca abs -min 1 -max 4", "mkgrp b -s m", "layer b -l 1",
              "ngray b -f v -rgb -sca abs -min 0 -max 6"})
            ASSERT_EQ(0, run(line).result) << line << "\n" << printed_text();
        ASSERT_EQ(0, put_string_field(host(), "/macros/rec",
                                      {"0", "setdata -f ev.a$4 -len 5 -t string -vals 0=$1 1=$2 2=$3 3=$4 4=$5;"}));
    }

    // Opens, places and renders the graphic's window.
    void open_at(const char *name, place p)
    {
        ASSERT_EQ(1, ShowGraphicWindow(name));
        ASSERT_EQ(0, SetRILWindowLoc(name, p.x, p.y, p.w, p.h));
        ASSERT_EQ(0, DrawGraphics(name));
    }

    // Where the painter puts the filled nodes of the graphic's display list
    // in a window at p.
    std::vector<node_spot> node_spots(const char *name, place p)
    {
        ImageItem *head = nullptr;
        EXPECT_EQ(0, RIL_get_graphic_lowlevelimg(host(), name, &head));
        std::vector<node_spot> spots;
        for (const ImageItem *item = head; item; item = item->next) {
            if (item->kind != ITEM_POLYGON || item->bg == -1 || !item->shape)
                continue;
            const auto *list = static_cast<const PointList *>(item->shape);
            long sx = 0;
            long sy = 0;
            for (int32_t i = 0; i < list->count; i++) {
                sx += p.x + cut_to_pixel((static_cast<double>(item->x) + list->points[i]->x) * p.w);
                sy += p.y + p.h - cut_to_pixel((static_cast<double>(item->y) + list->points[i]->y) * p.h);
            }
            if (list->count > 0)
                spots.push_back({static_cast<int>(sx / list->count), static_cast<int>(sy / list->count),
                                 colour_code_to_rgb(item->bg, item->colour_mode, white)});
        }
        return spots;
    }

    void expect_nodes_on_screen(const screen_grab &grab, const char *name, place p)
    {
        const std::vector<node_spot> spots = node_spots(name, p);
        ASSERT_EQ(4u, spots.size()) << name;
        std::set<uint32_t> colours;
        for (const node_spot &s : spots) {
            const rgb_colour seen = grab.at(s.x, s.y);
            EXPECT_EQ(s.colour, seen) << name << " node at " << s.x << ", " << s.y << ": seen " << int(seen.red)
                                      << " " << int(seen.green) << " " << int(seen.blue);
            colours.insert(static_cast<uint32_t>(s.colour.red << 16 | s.colour.green << 8 | s.colour.blue));
        }
        EXPECT_GE(colours.size(), 3u) << "the nodes should differ in colour";
    }

    // A right click at (x, y) behind all the server holds for the engine,
    // handled as a host does while it waits, until a's macro has run (a
    // minute at most); the seconds that took. Then the rest is handled.
    double right_click_behind_the_flood(int x, int y)
    {
        XTestFakeMotionEvent(probe_, -1, x, y, CurrentTime);
        XTestFakeButtonEvent(probe_, Button3, True, CurrentTime);
        XTestFakeButtonEvent(probe_, Button3, False, CurrentTime);
        XSync(probe_, False);  // the server holds the whole flood now
        const auto start = std::chrono::steady_clock::now();
        const auto deadline = start + std::chrono::seconds(60);
        while (!exists("ev.a1") && std::chrono::steady_clock::now() < deadline) {
            pollfd readable{RilWindowEventFd(), POLLIN, 0};
            if (RilHandleWindowEvents() == 0)
                poll(&readable, 1, 100);
        }
        const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        settle();
        return waited;
    }

    // The graphic "a" of the map at pa, its right clicks recorded (rec
    // tag), and twenty empty graphics w0 .. w19 in small windows beside it,
    // their paints counted; their X windows, a's first.
    void twenty_one_windows(place pa, std::vector<Window> *ids);

    Window x_window_of(const char *name)
    {
        RilWindow *w = find_graphics_window(name);
        return w ? static_cast<Window>(w->x_window) : 0;
    }

    // A click of the real pointer, as the user makes it.
    void click(int x, int y, unsigned button)
    {
        XTestFakeMotionEvent(probe_, -1, x, y, CurrentTime);
        XTestFakeButtonEvent(probe_, button, True, CurrentTime);
        XTestFakeButtonEvent(probe_, button, False, CurrentTime);
        settle();
    }

    // What a window manager sends when the user closes a window.
    void close_from_display(Window id)
    {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = id;
        event.xclient.message_type = XInternAtom(probe_, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(XInternAtom(probe_, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(probe_, id, False, NoEventMask, &event);
        settle();
    }

    // The top-level X windows of class "GrWindow".
    int graphics_windows_on_screen()
    {
        Window root = 0;
        Window parent = 0;
        Window *children = nullptr;
        unsigned count = 0;
        XQueryTree(probe_, DefaultRootWindow(probe_), &root, &parent, &children, &count);
        int n = 0;
        for (unsigned i = 0; i < count; i++) {
            XClassHint hint{};
            if (XGetClassHint(probe_, children[i], &hint)) {
                n += hint.res_class && std::strcmp(hint.res_class, "GrWindow") == 0;
                XFree(hint.res_name);
                XFree(hint.res_class);
            }
        }
        if (children)
            XFree(children);
        return n;
    }

    Window parent_of(Window id)
    {
        Window root = 0;
        Window parent = 0;
        Window *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(probe_, id, &root, &parent, &children, &count))
            return 0;
        if (children)
            XFree(children);
        return parent;
    }

    // What getdata answers for ev.a<j> (its values after the first reply
    // value), empty when the macro did not run.
    texts recorded(int j)
    {
        const std::string path = "ev.a" + std::to_string(j);
        if (!exists(path))
            return {};
        return run("getdata " + path).reply;
    }

    double viewpoint(const char *name, const char *option)
    {
        const texts reply = run(std::string("getg ") + name + " viewp").reply;
        const std::string line = reply.empty() ? "" : reply.back();
        const size_t at = line.find(std::string(option) + " ");
        return at == std::string::npos ? -999 : std::strtod(line.c_str() + at + std::strlen(option) + 1, nullptr);
    }

    Display *probe_ = nullptr;
};

TEST_F(DisplayWindows, TwoWindowsShowTheNodesWhereTheDisplayListPutsThem)
{
    map_graphics();
    const place pa{20, 30, 300, 300};
    const place pb{400, 30, 200, 260};
    open_at("a", pa);
    open_at("b", pb);
    settle();
    const screen_grab grab(probe_, "two_windows");
    expect_nodes_on_screen(grab, "a", pa);
    expect_nodes_on_screen(grab, "b", pb);
    EXPECT_EQ(0, grab.count_other(330, 30, 60, 300, black));  // nothing between them
    int w = 0;
    int h = 0;
    client_size(find_graphics_window("b"), &w, &h);
    EXPECT_EQ(200, w);
    EXPECT_EQ(260, h);
}

TEST_F(DisplayWindows, ResizedWindowsPaintTheirPictureAtTheNewSize)
{
    map_graphics();
    open_at("a", {20, 30, 300, 300});
    settle();

    // Sized by the host ...
    const place hosts{20, 30, 420, 180};
    ASSERT_EQ(0, SetRILWindowLoc("a", hosts.x, hosts.y, hosts.w, hosts.h));
    settle();
    {
        const screen_grab grab(probe_, "resized_by_the_host");
        expect_nodes_on_screen(grab, "a", hosts);
    }
    // ... and by the user, through the display.
    XResizeWindow(probe_, x_window_of("a"), 240, 330);
    settle();
    int w = 0;
    int h = 0;
    client_size(find_graphics_window("a"), &w, &h);
    EXPECT_EQ(240, w);
    EXPECT_EQ(330, h);
    const screen_grab grab(probe_, "resized_by_the_user");
    expect_nodes_on_screen(grab, "a", {20, 30, 240, 330});
}

// On a display of 16-bit pixels (5, 6 and 5 bits of red, green and blue)
// the picture keeps its colours, as near as the display has them.
TEST_F(DisplayWindows, ADisplayOfSixteenBitPixelsShowsThePicturesColours)
{
    const std::string earlier = std::getenv("DISPLAY");
    forget_windows();
    x_reset_display();
    own_x_server server(16);
    ASSERT_NE("", server.display());
    setenv("DISPLAY", server.display().c_str(), 1);
    map_graphics();
    const place p{20, 30, 300, 260};
    open_at("a", p);
    const x_connection *x = x_open();
    ASSERT_NE(nullptr, x);
    ASSERT_EQ(16, DefaultDepth(x->display, DefaultScreen(x->display)));
    for (int i = 0; i < 20 && (XSync(x->display, False), RilHandleWindowEvents() > 0); i++) {
    }
    Display *probe = XOpenDisplay(server.display().c_str());
    ASSERT_NE(nullptr, probe);
    const Colormap colours = DefaultColormap(probe, DefaultScreen(probe));
    const auto seen_at = [&](int sx, int sy) {
        XImage *image = XGetImage(probe, DefaultRootWindow(probe), sx, sy, 1, 1, AllPlanes, ZPixmap);
        XColor seen{};
        if (image) {
            seen.pixel = XGetPixel(image, 0, 0);
            XDestroyImage(image);
        }
        XQueryColor(probe, colours, &seen);
        return rgb_colour{static_cast<uint8_t>(seen.red >> 8), static_cast<uint8_t>(seen.green >> 8),
                          static_cast<uint8_t>(seen.blue >> 8)};
    };
    const auto near = [](rgb_colour a, rgb_colour b) {
        return std::abs(a.red - b.red) <= 8 && std::abs(a.green - b.green) <= 4 && std::abs(a.blue - b.blue) <= 8;
    };
    const std::vector<node_spot> spots = node_spots("a", p);
    ASSERT_EQ(4u, spots.size());
    for (const node_spot &s : spots) {
        const rgb_colour seen = seen_at(s.x, s.y);
        EXPECT_TRUE(near(s.colour, seen)) << s.x << ", " << s.y << ": want " << int(s.colour.red) << " "
                                          << int(s.colour.green) << " " << int(s.colour.blue) << ", seen "
                                          << int(seen.red) << " " << int(seen.green) << " " << int(seen.blue);
    }
    EXPECT_TRUE(near(white, seen_at(p.x + 2, p.y + 2)));
    XCloseDisplay(probe);
    forget_windows();
    x_reset_display();
    setenv("DISPLAY", earlier.c_str(), 1);
}

// A size or place beyond what X can hold is refused, and the window stays
// where and as large as it was, on the screen too; one within the limits
// is applied.
TEST_F(DisplayWindows, APlaceOrSizeBeyondTheDisplaysLimitsLeavesTheWindowAsItWas)
{
    map_graphics();
    const place p{20, 30, 300, 200};
    open_at("a", p);
    settle();
    EXPECT_EQ(-1, SetRILWindowLoc("a", 10, 10, 40000, 40000));
    EXPECT_EQ(-1, SetRILWindowLoc("a", 40000, 10, 100, 100));
    settle();
    const auto expect_x_window_at = [&](place want) {
        XWindowAttributes seen{};
        ASSERT_TRUE(XGetWindowAttributes(probe_, x_window_of("a"), &seen));
        EXPECT_EQ(want.x, seen.x);
        EXPECT_EQ(want.y, seen.y);
        EXPECT_EQ(want.w, seen.width);
        EXPECT_EQ(want.h, seen.height);
    };
    expect_x_window_at(p);
    {
        const screen_grab grab(probe_, "beyond_the_limits");
        expect_nodes_on_screen(grab, "a", p);
    }
    const place within{40, 50, 250, 150};
    EXPECT_EQ(0, SetRILWindowLoc("a", within.x, within.y, within.w, within.h));
    settle();
    expect_x_window_at(within);
}

size_t allocated_bytes()
{
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

// The graphics windows' paints, counted in front of their procedure.
int graphics_paints = 0;

intptr_t counting_graphics_proc(RilWindow *window, unsigned message, uintptr_t wparam, intptr_t lparam)
{
    if (message == RIL_MSG_PAINT)
        graphics_paints++;
    return graphics_window_proc(window, message, wparam, lparam);
}

void DisplayWindows::twenty_one_windows(place pa, std::vector<Window> *ids)
{
    map_graphics();
    register_window_class("GrWindow", counting_graphics_proc);
    open_at("a", pa);
    ASSERT_EQ(0, SetGraphicsMacro("a", "rec tag"));
    ids->assign(1, x_window_of("a"));
    for (int i = 0; i < 20; i++) {
        const std::string name = "w" + std::to_string(i);
        ASSERT_EQ(0, run("mkgrp " + name).result);
        open_at(name.c_str(), {40 * (i % 10), 40 * (i / 10), 36, 36});
        ids->push_back(x_window_of(name.c_str()));
    }
}

// Fifty thousand exposures of twenty-one windows, sent by another program
// or made by a window of its own put over them and taken away again and
// again, reach the engine while it waits: each window paints a few
// times, not once an exposure; the flood, which the server holds for the
// engine until it reads it, is not kept in the engine's memory; and a right
// click behind it runs its macro.
TEST_F(DisplayWindows, AFloodOfExposuresPaintsEachWindowOnceAndIsNotKeptInMemory)
{
    const place pa{600, 20, 200, 200};
    std::vector<Window> ids;
    ASSERT_NO_FATAL_FAILURE(twenty_one_windows(pa, &ids));
    const std::vector<node_spot> spots = node_spots("a", pa);
    ASSERT_EQ(4u, spots.size());
    const int screen = DefaultScreen(probe_);
    const Window cover = XCreateSimpleWindow(probe_, RootWindow(probe_, screen), 0, 0, 900, 300, 0,
                                             BlackPixel(probe_, screen), BlackPixel(probe_, screen));
    const long exposures = 50000;
    const struct {
        const char *name;
        std::function<void()> flood;
    } floods[] = {
        {"sent by another program",
         [&] {
             XEvent expose{};
             expose.xexpose.type = Expose;
             for (long i = 0; i < exposures; i++) {
                 expose.xexpose.window = ids[static_cast<size_t>(i) % ids.size()];
                 XSendEvent(probe_, expose.xexpose.window, False, ExposureMask, &expose);
             }
         }},
        {"a window over them, taken away",
         [&] {
             for (long i = 0; i < exposures / static_cast<long>(ids.size()); i++) {
                 XMapWindow(probe_, cover);
                 XUnmapWindow(probe_, cover);
             }
         }},
    };
    for (const auto &k : floods) {
        SCOPED_TRACE(k.name);
        if (exists("ev")) {
            ASSERT_EQ(0, run("rm ev").result);
        }
        settle();
        graphics_paints = 0;
        const size_t before = allocated_bytes();
        k.flood();
        const double waited = right_click_behind_the_flood(spots[0].x, spots[0].y);
        const double grown = (static_cast<double>(allocated_bytes()) - static_cast<double>(before)) / 1e6;
        EXPECT_EQ(6u, recorded(1).size()) << "the click ran no macro in " << waited << " s";
        EXPECT_LE(graphics_paints, 20 * static_cast<int>(ids.size())) << "in " << waited << " s";
        EXPECT_LT(grown, 2.0) << "MB more in use after the flood";
    }
    XDestroyWindow(probe_, cover);
}

// What another program may send the engine's window: a ConfigureNotify of
// its own making (send_event set) claiming a size. The window is as large
// as the server says, not as the event says.
void send_forged_size(Display *display, Window id, int width, int height)
{
    XEvent event{};
    event.xconfigure.type = ConfigureNotify;
    event.xconfigure.event = id;
    event.xconfigure.window = id;
    event.xconfigure.width = width;
    event.xconfigure.height = height;
    XSendEvent(display, id, False, StructureNotifyMask, &event);
    XSync(display, False);
}

// Sizes claimed by another program's events change nothing: the window
// keeps its size and surface, builds no picture of the claimed size (20000
// by 20000 took 1.6 GB and 22 s) and shows what it showed; a real resize
// afterwards is still taken.
TEST_F(DisplayWindows, ASizeSentByAnotherProgramLeavesTheWindowAsItIs)
{
    map_graphics();
    register_window_class("GrWindow", counting_graphics_proc);
    const place p{20, 30, 300, 200};
    open_at("a", p);
    settle();
    const Window a = x_window_of("a");
    for (const place &claimed : {place{0, 0, 20000, 20000}, place{0, 0, 500, 400}}) {
        SCOPED_TRACE(std::to_string(claimed.w) + " by " + std::to_string(claimed.h));
        graphics_paints = 0;
        const size_t before = allocated_bytes();
        const auto start = std::chrono::steady_clock::now();
        send_forged_size(probe_, a, claimed.w, claimed.h);
        settle();
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const double grown = (static_cast<double>(allocated_bytes()) - static_cast<double>(before)) / 1e6;
        EXPECT_LT(took, 2.0) << "s to handle one event";
        EXPECT_LT(grown, 8.0) << "MB more in use";
        EXPECT_EQ(0, graphics_paints);
        int w = 0;
        int h = 0;
        client_size(find_graphics_window("a"), &w, &h);
        EXPECT_EQ(p.w, w);
        EXPECT_EQ(p.h, h);
        EXPECT_EQ(p.w, cairo_image_surface_get_width(window_surface(find_graphics_window("a"))));
        const screen_grab grab(probe_, "a_size_sent_by_another_program");
        expect_nodes_on_screen(grab, "a", p);
        EXPECT_EQ(0, grab.count_other(p.x + p.w, p.y, 40, p.h, black));
    }
    XResizeWindow(probe_, a, 260, 240);
    settle();
    const screen_grab grab(probe_, "resized_after_a_sent_size");
    expect_nodes_on_screen(grab, "a", {p.x, p.y, 260, 240});
}

// Real resizes, many to each of twenty-one windows while the engine is
// busy elsewhere (a window dragged by its corner, a program resizing them
// in a loop): each window paints a few times, at its last size, not once
// per resize, and a right click behind them runs its macro.
TEST_F(DisplayWindows, AFloodOfResizesPaintsEachWindowAtItsLastSize)
{
    std::vector<Window> ids;
    ASSERT_NO_FATAL_FAILURE(twenty_one_windows({600, 20, 200, 200}, &ids));
    settle();
    graphics_paints = 0;
    const int resizes = 400;  // to each window
    for (int i = 0; i < resizes; i++)
        for (size_t k = 0; k < ids.size(); k++) {
            const unsigned step = static_cast<unsigned>(i % 9);
            XResizeWindow(probe_, ids[k], (k == 0 ? 180 : 30) + 4 * step, (k == 0 ? 160 : 30) + 2 * step);
        }
    const place last{600, 20, 240, 180};
    XResizeWindow(probe_, ids[0], static_cast<unsigned>(last.w), static_cast<unsigned>(last.h));
    const std::vector<node_spot> spots = node_spots("a", last);
    ASSERT_EQ(4u, spots.size());
    const double waited = right_click_behind_the_flood(spots[0].x, spots[0].y);
    EXPECT_EQ(6u, recorded(1).size()) << "the click ran no macro in " << waited << " s";
    EXPECT_LE(graphics_paints, 10 * static_cast<int>(ids.size())) << "for " << resizes << " resizes each";
    int w = 0;
    int h = 0;
    client_size(find_graphics_window("a"), &w, &h);
    EXPECT_EQ(last.w, w);
    EXPECT_EQ(last.h, h);
    client_size(find_graphics_window("w7"), &w, &h);
    EXPECT_EQ(30 + 4 * ((resizes - 1) % 9), w);
    EXPECT_EQ(30 + 2 * ((resizes - 1) % 9), h);
    const screen_grab grab(probe_, "after_a_flood_of_resizes");
    expect_nodes_on_screen(grab, "a", last);
}

// Whether a mapping lies in AddressSanitizer's shadow, which a sanitizer
// build adds to every address the program reads or writes; on a kernel
// without a shared zero page even a read of it takes a page, so it would
// count the checks, not the program's memory. The bounds are the runtime's
// on x86-64.
bool in_sanitizer_shadow(unsigned long start, unsigned long end)
{
#if defined(__SANITIZE_ADDRESS__) && defined(__x86_64__)
    return start >= 0x7fff8000UL && end <= 0x10007fff8000UL;
#else
    (void)start;
    (void)end;
    return false;
#endif
}

// The process's resident memory in MB, the sanitizer's shadow left out.
double resident_mb()
{
    FILE *smaps = std::fopen("/proc/self/smaps", "r");
    if (!smaps)
        return 0;
    char line[512];
    unsigned long start = 0;
    unsigned long end = 0;
    double kb = 0;
    while (std::fgets(line, sizeof line, smaps)) {
        unsigned long from = 0;
        unsigned long to = 0;
        long rss = 0;
        if (std::sscanf(line, "%lx-%lx ", &from, &to) == 2) {
            start = from;
            end = to;
        } else if (std::sscanf(line, "Rss: %ld kB", &rss) == 1 && !in_sanitizer_shadow(start, end)) {
            kb += static_cast<double>(rss);
        }
    }
    std::fclose(smaps);
    return kb * 1024 / 1e6;
}

// The node of the picture in a window at p nearest to the screen's point.
node_spot nearest_node(const std::vector<node_spot> &spots, int x, int y)
{
    const auto distance = [&](const node_spot &s) {
        return static_cast<double>(s.x - x) * (s.x - x) + static_cast<double>(s.y - y) * (s.y - y);
    };
    return *std::min_element(spots.begin(), spots.end(),
                             [&](const node_spot &a, const node_spot &b) { return distance(a) < distance(b); });
}

// A window far larger than the screen (12000 by 12000 pixels, a picture of
// 576 MB) is drawn only where the screen shows it: its memory is not all
// touched, its picture is right where it is seen and takes clicks there,
// and a part moved onto the screen is drawn when it comes.
TEST_F(DisplayWindows, AWindowLargerThanTheScreenIsDrawnOnlyWhereItIsShown)
{
    map_graphics();
    open_at("a", {0, 0, 200, 200});
    ASSERT_EQ(0, SetGraphicsMacro("a", "rec tag"));
    settle();
    // The middle of the picture, where its four nodes meet, in the middle
    // of the screen.
    const int side = 12000;
    const place p{640 - side / 2, 512 - side / 2, side, side};
    const double before = resident_mb();
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(0, ShowGraphicWindowAt("a", p.x, p.y, p.w, p.h));
    settle();
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(resident_mb() - before, 150.0) << "MB more resident in " << took << " s";
    const std::vector<node_spot> spots = node_spots("a", p);
    ASSERT_EQ(4u, spots.size());
    const int quarters[][2] = {{340, 212}, {940, 212}, {340, 812}, {940, 812}};
    {
        const screen_grab grab(probe_, "larger_than_the_screen");
        for (const auto &q : quarters)
            EXPECT_EQ(nearest_node(spots, q[0], q[1]).colour, grab.at(q[0], q[1])) << q[0] << ", " << q[1];
        EXPECT_EQ(white, grab.at(640, 512));
    }
    click(940, 812, Button3);
    EXPECT_EQ(6u, recorded(1).size()) << "the click ran no macro";

    // Moved by the user so that its corner shows: the part that comes onto
    // the screen is drawn.
    const place moved{100, 80, side, side};
    XMoveWindow(probe_, x_window_of("a"), moved.x, moved.y);
    settle();
    const screen_grab grab(probe_, "larger_than_the_screen_moved");
    EXPECT_EQ(black, grab.at(50, 50));
    EXPECT_EQ(nearest_node(node_spots("a", moved), 0, 0).colour, grab.at(640, 512));
}

// A window of the largest size, 32767 by 32767 pixels (a picture of 4.3 GB),
// shown with its middle in the middle of the screen, then panned by the user
// across 16 screenfuls of it, each drawn as it comes, dragged 64 pixels at a
// time across two more, and back: it keeps no more memory than about two
// screenfuls, and the middle, given back meanwhile, is drawn right again.
TEST_F(DisplayWindows, AHugeWindowPannedKeepsOnlyWhatTheScreenShows)
{
    map_graphics();
    open_at("a", {0, 0, 200, 200});
    settle();
    const int side = largest_window_extent;
    const place middle{640 - side / 2, 512 - side / 2, side, side};
    ASSERT_EQ(0, ShowGraphicWindowAt("a", middle.x, middle.y, middle.w, middle.h));
    settle();
    const double opened = resident_mb();
    const auto start = std::chrono::steady_clock::now();
    for (int row = 0; row < 4; row++)
        for (int column = 0; column < 4; column++) {
            XMoveWindow(probe_, x_window_of("a"), middle.x - 1280 * (column - 2), middle.y - 1024 * (row - 2));
            settle();
        }
    for (int step = 0; step <= 40; step++) {
        XMoveWindow(probe_, x_window_of("a"), middle.x + 1280 - 64 * step, middle.y);
        settle();
    }
    XMoveWindow(probe_, x_window_of("a"), middle.x, middle.y);
    settle();
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double kept = resident_mb() - opened;
    std::printf("16 screenfuls panned and 2 dragged in %.2f s: %.1f MB more resident\n", took, kept);
    // A screenful of the picture lies on about 9 MB of its pages.
    EXPECT_LT(kept, 25.0);
    const screen_grab grab(probe_, "huge_window_panned_back");
    const std::vector<node_spot> spots = node_spots("a", middle);
    ASSERT_EQ(4u, spots.size());
    // Each node shows in the corner of the screen nearest to it.
    for (const node_spot &s : spots) {
        const int x = std::clamp(s.x, 20, 1259);
        const int y = std::clamp(s.y, 20, 1003);
        EXPECT_EQ(s.colour, grab.at(x, y)) << x << ", " << y;
    }
    EXPECT_EQ(white, grab.at(640, 512));
}

// A window shown at a place is made there at its size: the display sees it
// created where it stands and never moved, no window in the corner where
// unplaced ones open is uncovered (painted again), and the picture is at
// the place. Shown again, it moves; a place or size no window can have
// opens or moves nothing.
TEST_F(DisplayWindows, AWindowShownAtAPlaceOpensThere)
{
    map_graphics();
    register_window_class("GrWindow", counting_graphics_proc);
    open_at("a", {0, 0, 400, 400});
    XSelectInput(probe_, DefaultRootWindow(probe_), SubstructureNotifyMask);
    settle();
    graphics_paints = 0;

    const place pb{450, 40, 250, 180};
    ASSERT_EQ(1, ShowGraphicWindowAt("b", pb.x, pb.y, pb.w, pb.h));
    ASSERT_EQ(0, DrawGraphics("b"));
    settle();
    const Window b = x_window_of("b");
    int created = 0;
    int moved = 0;
    while (XPending(probe_)) {
        XEvent event;
        XNextEvent(probe_, &event);
        if (event.type == CreateNotify && event.xcreatewindow.window == b) {
            created++;
            EXPECT_EQ(pb.x, event.xcreatewindow.x);
            EXPECT_EQ(pb.y, event.xcreatewindow.y);
            EXPECT_EQ(pb.w, event.xcreatewindow.width);
            EXPECT_EQ(pb.h, event.xcreatewindow.height);
        }
        moved += event.type == ConfigureNotify && event.xconfigure.window == b;
    }
    EXPECT_EQ(1, created);
    EXPECT_EQ(0, moved);
    EXPECT_EQ(1, graphics_paints) << "a, in the corner, was uncovered, or b painted more than once";
    {
        const screen_grab grab(probe_, "shown_at_a_place");
        expect_nodes_on_screen(grab, "b", pb);
    }

    const place again{480, 60, 200, 150};
    EXPECT_EQ(0, ShowGraphicWindowAt("b", again.x, again.y, again.w, again.h));
    settle();
    const screen_grab grab(probe_, "shown_again_at_another_place");
    expect_nodes_on_screen(grab, "b", again);

    ASSERT_EQ(0, run("mkgrp c").result);
    const place beyond[] = {{10, 10, 40000, 100}, {10, 10, 100, 32768}, {32768, 10, 100, 100},
                            {10, -32769, 100, 100}, {10, 10, -1, 100}};
    for (const place &p : beyond) {
        SCOPED_TRACE(std::to_string(p.x) + " " + std::to_string(p.y) + " " + std::to_string(p.w) + " " +
                     std::to_string(p.h));
        EXPECT_EQ(-1, ShowGraphicWindowAt("c", p.x, p.y, p.w, p.h));
        EXPECT_EQ(nullptr, find_graphics_window("c"));
        EXPECT_EQ(-1, ShowGraphicWindowAt("b", p.x, p.y, p.w, p.h));
        int w = 0;
        int h = 0;
        client_size(find_graphics_window("b"), &w, &h);
        EXPECT_EQ(again.w, w);
        EXPECT_EQ(again.h, h);
    }
}

TEST_F(DisplayWindows, ClicksDrawTheirLineAndARightClickRunsTheEventMacro)
{
    map_graphics();
    const place p{50, 50, 400, 400};
    open_at("a", p);
    ASSERT_EQ(0, SetGraphicsMacro("a", "rec tag"));
    settle();
    const std::vector<node_spot> spots = node_spots("a", p);
    ASSERT_EQ(4u, spots.size());

    // One node under a right click.
    click(spots[0].x, spots[0].y, Button3);
    const texts one = recorded(1);
    ASSERT_EQ(6u, one.size()) << printed_text();
    EXPECT_EQ("tag", one[1]);
    EXPECT_EQ("a", one[2]);
    EXPECT_EQ("1", one[4]);
    EXPECT_EQ("1", one[5]);
    EXPECT_TRUE(graphics_window_at(find_graphics_window_slot(find_graphics_window("a"))).points.empty());
    ASSERT_EQ(0, run("rm ev").result);

    // Three left clicks and a right one: a polygon round every node.
    const int corners[][2] = {{p.x + 2, p.y + 2}, {p.x + p.w - 3, p.y + 2}, {p.x + p.w - 3, p.y + p.h - 3}};
    for (const auto &c : corners)
        click(c[0], c[1], Button1);
    // The line through the clicked points, along the top edge.
    const place top_edge{p.x + 10, p.y, p.w - 20, 5};
    const screen_grab clicked(probe_, "clicked_points");
    EXPECT_EQ(3u, graphics_window_at(find_graphics_window_slot(find_graphics_window("a"))).points.size());
    click(p.x + 2, p.y + p.h - 3, Button3);
    std::set<std::string> objects;
    for (int j = 1; j <= 4; j++) {
        const texts r = recorded(j);
        ASSERT_EQ(6u, r.size()) << j << "\n" << printed_text();
        EXPECT_EQ(std::to_string(j), r[4]);
        EXPECT_EQ("4", r[5]);
        objects.insert(r[3]);
    }
    EXPECT_EQ(4u, objects.size());
    // Redrawn after the run: the line is gone.
    const screen_grab after(probe_, "after_the_event");
    EXPECT_GT(clicked.count(top_edge.x, top_edge.y, top_edge.w, top_edge.h, black) -
                  after.count(top_edge.x, top_edge.y, top_edge.w, top_edge.h, black),
              top_edge.w / 2);
}

TEST_F(DisplayWindows, TheRotatorsButtonsTurnTheViewpointAndThePicture)
{
    map_graphics();
    const place p{260, 20, 300, 300};
    open_at("a", p);
    ASSERT_EQ(0, ShowRotatorWindow());
    settle();
    const rotator_state *r = current_rotator();
    ASSERT_NE(nullptr, r);
    EXPECT_EQ(1, r->step);  // opened before any graphic: the values reset
    // A click activates the graphics window, which attaches the rotator.
    click(p.x + 5, p.y + 5, Button1);
    EXPECT_EQ("a", current_rotator()->name);
    const screen_grab before(probe_, "rotator_before");

    for (int i = 0; i < 4; i++)
        click(5 + 25, 230 + 10, Button1);  // "+": step 5
    EXPECT_EQ(5, current_rotator()->step);
    click(5 + 25, 170 + 10, Button1);  // "+XY"
    EXPECT_NEAR(5, viewpoint("a", "-xy"), 1e-3);
    EXPECT_EQ("5", window_text(get_dlg_item(current_rotator()->window, rotator_xy_value)));
    const screen_grab after(probe_, "rotator_after");
    EXPECT_GT(after.count_changed(before, p.x, p.y, p.w, p.h), 1000);
    expect_nodes_on_screen(after, "a", p);
    // The compass turned with it.
    EXPECT_GT(after.count_changed(before, 5, 5, 150, 150), 10);

    // Whole degrees set by a command read back a hair off (40 reads
    // 39.999999): attached again, the rotator shows 40 and +YZ turns to 45.
    ASSERT_EQ(0, run("viewp a -xy 5 -yz 40 -dz 100").result);
    ASSERT_EQ(0, SetRotatorWindow("a"));
    settle();
    EXPECT_EQ("40", window_text(get_dlg_item(current_rotator()->window, rotator_yz_value)));
    click(5 + 25, 190 + 10, Button1);  // "+YZ"
    EXPECT_NEAR(45, viewpoint("a", "-yz"), 1e-3);
    EXPECT_NEAR(5, viewpoint("a", "-xy"), 1e-3);
    EXPECT_EQ("45", window_text(get_dlg_item(current_rotator()->window, rotator_yz_value)));

    // Closed from the window manager, the rotator is gone; the graphics
    // window stays.
    close_from_display(static_cast<Window>(current_rotator()->window->x_window));
    EXPECT_EQ(nullptr, current_rotator());
    EXPECT_NE(nullptr, find_graphics_window("a"));
}

TEST_F(DisplayWindows, AWindowWhoseGraphicWasRemovedPaintsWhiteAndStillTakesClicks)
{
    map_graphics();
    const place p{40, 40, 300, 300};
    open_at("a", p);
    ASSERT_EQ(0, SetGraphicsMacro("a", "rec tag"));
    settle();
    ASSERT_EQ(0, run("rm a").result);
    XResizeWindow(probe_, x_window_of("a"), 320, 300);
    settle();
    {
        const screen_grab grab(probe_, "removed_graphic");
        EXPECT_EQ(0, grab.count_other(p.x, p.y, 320, p.h, white));
    }
    clear_printed();
    click(p.x + 100, p.y + 100, Button1);
    click(p.x + 200, p.y + 150, Button3);
    EXPECT_NE("", printed_text());  // "runevent" reported the missing structure
    EXPECT_TRUE(recorded(1).empty());
    EXPECT_NE(nullptr, find_graphics_window("a"));
}

TEST_F(DisplayWindows, WindowsCloseInAnyOrderFromTheWindowManager)
{
    std::vector<Window> ids;
    for (int i = 0; i < 16; i++) {
        const std::string name = "n" + std::to_string(i);
        ASSERT_EQ(0, run("mkgrp " + name).result) << i;
        ASSERT_EQ(1, ShowGraphicWindow(name.c_str())) << i;
        ids.push_back(static_cast<Window>(find_top_level_window(name)->x_window));
    }
    settle();
    EXPECT_EQ(16, graphics_windows_on_screen());
    EXPECT_EQ(0, SetGraphicsMacro("n15", "m"));  // the 16th is held as the first
    for (int i : {15, 3, 0, 9, 14, 1, 8, 2, 13, 4, 12, 5, 11, 6, 10, 7}) {
        close_from_display(ids[static_cast<size_t>(i)]);
        EXPECT_EQ(nullptr, find_top_level_window("n" + std::to_string(i))) << i;
        if (i == 3) {
            ASSERT_EQ(0, run("mkgrp again").result);
            EXPECT_EQ(1, ShowGraphicWindow("again"));  // its slot is free again
        }
    }
    EXPECT_EQ(0, SetGraphicsMacro("again", "m"));
    EXPECT_EQ(1, graphics_windows_on_screen());
}

TEST_F(DisplayWindows, AWindowBecomesAChildOfAHostsWindow)
{
    map_graphics();
    open_at("a", {0, 0, 200, 200});
    const int screen = DefaultScreen(probe_);
    const Window host_window = XCreateSimpleWindow(probe_, RootWindow(probe_, screen), 500, 100, 400, 300, 0,
                                                   BlackPixel(probe_, screen), BlackPixel(probe_, screen));
    XStoreName(probe_, host_window, "Host");
    XMapWindow(probe_, host_window);
    settle();
    const Window a = x_window_of("a");

    EXPECT_EQ(-1, ConnectRILWindows("a", "Hos"));
    EXPECT_EQ(0, ConnectRILWindows("a", "Host"));
    settle();
    EXPECT_EQ(host_window, parent_of(a));
    ASSERT_EQ(0, SetRILWindowLoc("a", 50, 40, 200, 200));
    settle();
    {
        const screen_grab grab(probe_, "inside_a_host");
        expect_nodes_on_screen(grab, "a", {550, 140, 200, 200});
    }
    EXPECT_EQ(0, SetRILWindowPrnt("a", nullptr));
    settle();
    EXPECT_EQ(DefaultRootWindow(probe_), parent_of(a));
    EXPECT_EQ(0, rilSetPrntWnd("a", reinterpret_cast<RilWindow *>(static_cast<uintptr_t>(host_window))));
    settle();
    EXPECT_EQ(host_window, parent_of(a));

    // The host's window goes, and the graphics window with it.
    XDestroyWindow(probe_, host_window);
    settle();
    EXPECT_EQ(nullptr, find_graphics_window("a"));
    EXPECT_EQ(0, graphics_windows_on_screen());
}

// A display number of the test's own in front of its server, as a server
// that is resetting (as one does when its last client leaves) meets a new
// client: the first connection is closed at once, every later one is
// joined to the real server byte for byte. It listens on an abstract
// socket, which Xlib tries first and which leaves no file behind.
class resetting_front {
public:
    explicit resetting_front(const std::string &real_display)
    {
        real_ = "/tmp/.X11-unix/X" + real_display.substr(real_display.find(':') + 1);
        for (int number = 7000 + getpid() % 1000; number < 8100 && listener_ < 0; number += 97) {
            const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            const std::string name = "/tmp/.X11-unix/X" + std::to_string(number);
            sockaddr_un where{};
            where.sun_family = AF_UNIX;
            std::memcpy(where.sun_path + 1, name.data(), name.size());
            // The name's length is part of it: Xlib gives no trailing zeros.
            const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
            if (bind(fd, reinterpret_cast<const sockaddr *>(&where), length) == 0 && listen(fd, 8) == 0) {
                listener_ = fd;
                display_ = ":" + std::to_string(number);
            } else {
                close(fd);
            }
        }
        if (listener_ >= 0)
            acceptor_ = std::thread([this] { serve(); });
    }
    ~resetting_front()
    {
        stop_ = true;
        if (acceptor_.joinable())
            acceptor_.join();
        for (std::thread &t : pumps_)
            t.join();
        if (listener_ >= 0)
            close(listener_);
    }
    resetting_front(const resetting_front &) = delete;
    resetting_front &operator=(const resetting_front &) = delete;

    const std::string &display() const { return display_; }
    int connections() const { return connections_; }

private:
    void serve()
    {
        while (!stop_) {
            pollfd p{listener_, POLLIN, 0};
            if (poll(&p, 1, 50) <= 0)
                continue;
            const int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0)
                continue;
            if (connections_++ == 0) {
                close(client);
                continue;
            }
            pumps_.emplace_back([this, client] { join_to_server(client); });
        }
    }

    void join_to_server(int client)
    {
        const int server = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un where{};
        where.sun_family = AF_UNIX;
        std::strncpy(where.sun_path, real_.c_str(), sizeof where.sun_path - 1);
        if (connect(server, reinterpret_cast<const sockaddr *>(&where), sizeof where) == 0) {
            pollfd ends[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
            char block[65536];
            while (!stop_) {
                if (poll(ends, 2, 50) <= 0)
                    continue;
                bool open = true;
                for (int i = 0; i < 2 && open; i++) {
                    if (!(ends[i].revents & (POLLIN | POLLHUP | POLLERR)))
                        continue;
                    const ssize_t n = read(ends[i].fd, block, sizeof block);
                    open = n > 0 && write(ends[1 - i].fd, block, static_cast<size_t>(n)) == n;
                }
                if (!open)
                    break;
            }
        }
        close(server);
        close(client);
    }

    std::string real_;
    std::string display_;
    int listener_ = -1;
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0};
    std::thread acceptor_;
    std::vector<std::thread> pumps_;
};

// A server that closes a new connection at once is tried again: the
// windows come on the display instead of going headless.
TEST_F(DisplayWindows, AConnectionClosedAtOnceIsTriedAgain)
{
    const std::string earlier = std::getenv("DISPLAY");
    resetting_front front(earlier);
    ASSERT_NE("", front.display());
    forget_windows();
    x_reset_display();
    setenv("DISPLAY", front.display().c_str(), 1);
    map_graphics();
    const place p{30, 40, 240, 240};
    open_at("a", p);
    EXPECT_GE(RilWindowEventFd(), 0);
    EXPECT_NE(0u, x_window_of("a"));
    EXPECT_EQ(2, front.connections());
    settle();
    {
        const screen_grab grab(probe_, "after_a_closed_connection");
        expect_nodes_on_screen(grab, "a", p);
    }
    forget_windows();
    x_reset_display();
    setenv("DISPLAY", earlier.c_str(), 1);
}

// The server ends while the windows are open: noticed while the host waits
// (the connection is closed) or by the next drawing (writing fails), after
// which every export answers as without a display, at once.
TEST_F(DisplayWindows, ADisplayThatGoesAwayLeavesTheWindowsHeadless)
{
    const std::string earlier = std::getenv("DISPLAY");
    for (const bool drawing_first : {false, true}) {
        SCOPED_TRACE(drawing_first ? "noticed by drawing" : "noticed while waiting");
        forget_windows();
        ril::own_x_server server;
        ASSERT_NE("", server.display());
        x_reset_display();
        setenv("DISPLAY", server.display().c_str(), 1);
        if (!exists("a"))
            map_graphics();
        open_at("a", {0, 0, 200, 200});
        ASSERT_EQ(0, ShowRotatorWindow());
        ASSERT_NE(0u, x_window_of("a"));
        EXPECT_GE(RilWindowEventFd(), 0);

        server.stop();
        const auto start = std::chrono::steady_clock::now();
        if (drawing_first) {
            EXPECT_EQ(0, DrawGraphics("a"));
            EXPECT_EQ(0, SetRILWindowLoc("a", 5, 5, 220, 220));
        }
        EXPECT_EQ(0, RilHandleWindowEvents());
        EXPECT_EQ(-1, RilWindowEventFd());
        EXPECT_EQ(0u, x_window_of("a"));
        EXPECT_EQ(0, DrawGraphics("a"));
        EXPECT_EQ(0, SetRILWindowLoc("a", 10, 10, 150, 150));
        EXPECT_EQ(-1, ConnectRILWindows("a", "Host"));
        EXPECT_EQ(1, ShowGraphicWindow("b"));
        EXPECT_EQ(0u, x_window_of("b"));
        EXPECT_EQ(0, SetRotatorWindow("b"));
        MainWndProc(find_graphics_window("a"), RIL_MSG_CLOSE, 0, 0);
        EXPECT_EQ(nullptr, find_graphics_window("a"));
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    }
    setenv("DISPLAY", earlier.c_str(), 1);
}

// How a test takes the display away from the engine.
enum class display_loss { server_killed, server_ended, client_cut_off };

void lose_display(own_x_server &server, display_loss how, const char *title)
{
    if (how == display_loss::server_killed) {
        server.stop(SIGKILL);
    } else if (how == display_loss::server_ended) {
        server.stop(SIGTERM);
    } else if (Display *probe = XOpenDisplay(server.display().c_str())) {
        // As xkill does: the server closes the connection of the window's
        // client.
        Window root = 0;
        Window parent = 0;
        Window *children = nullptr;
        unsigned count = 0;
        XQueryTree(probe, DefaultRootWindow(probe), &root, &parent, &children, &count);
        Window found = 0;
        for (unsigned i = 0; i < count && !found; i++) {
            char *name = nullptr;
            if (XFetchName(probe, children[i], &name) && name) {
                if (std::strcmp(name, title) == 0)
                    found = children[i];
                XFree(name);
            }
        }
        if (children)
            XFree(children);
        if (found)
            XKillClient(probe, found);
        XCloseDisplay(probe);
    }
}

// Waits for the process to end; its exit status, or -1 when it is still
// running at the deadline (it is killed then).
int exit_status_within(pid_t child, std::chrono::seconds limit)
{
    const auto until = std::chrono::steady_clock::now() + limit;
    int raw = 0;
    while (waitpid(child, &raw, WNOHANG) != child) {
        if (std::chrono::steady_clock::now() >= until) {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
}

// A host that draws its window again and again, as fast as it can, has the
// display taken away mid-way: every DrawGraphics returns, the host learns
// that the display is gone (RilWindowEventFd answers -1) and the windows go
// on headless. The host runs in a child process, so that a drawing that
// never returns fails the test instead of hanging it.
TEST_F(DisplayWindows, AHostsDrawLoopReturnsWhenTheDisplayGoesAway)
{
    const std::string earlier = std::getenv("DISPLAY");
    map_graphics();
    const struct {
        const char *name;
        display_loss how;
    } cases[] = {{"server killed", display_loss::server_killed},
                 {"server ended", display_loss::server_ended},
                 {"client cut off", display_loss::client_cut_off}};
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        forget_windows();
        x_reset_display();
        own_x_server server;
        ASSERT_NE("", server.display());
        setenv("DISPLAY", server.display().c_str(), 1);
        int drawing[2];
        ASSERT_EQ(0, pipe(drawing));
        const pid_t host_process = fork();
        ASSERT_GE(host_process, 0);
        if (host_process == 0) {
            // What went wrong, as the exit status.
            if (ShowGraphicWindow("a") != 1 || SetRILWindowLoc("a", 0, 0, 300, 300) != 0 || DrawGraphics("a") != 0 ||
                RilWindowEventFd() < 0)
                _exit(2);
            if (write(drawing[1], "d", 1) != 1)
                _exit(2);
            for (int i = 0; i < 1000000 && RilWindowEventFd() >= 0; i++) {
                if (DrawGraphics("a") != 0)
                    _exit(3);
                RilHandleWindowEvents();
            }
            if (RilWindowEventFd() >= 0)
                _exit(4);
            if (DrawGraphics("a") != 0 || SetRILWindowLoc("a", 5, 5, 100, 100) != 0 || x_window_of("a") != 0)
                _exit(5);
            _exit(0);
        }
        close(drawing[1]);
        char said = 0;
        pollfd shown{drawing[0], POLLIN, 0};
        const bool started = poll(&shown, 1, 60000) == 1 && read(drawing[0], &said, 1) == 1;
        close(drawing[0]);
        if (started) {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            lose_display(server, k.how, "a");
        }
        const int status = exit_status_within(host_process, std::chrono::seconds(started ? 10 : 1));
        EXPECT_TRUE(started) << "the host's window was not drawn";
        EXPECT_EQ(0, status) << "-1: the host's drawing did not return; 3: DrawGraphics failed; 4: the loss was "
                                "never noticed; 5: the windows did not go on headless";
    }
    setenv("DISPLAY", earlier.c_str(), 1);
}

}  // namespace
}  // namespace ril
