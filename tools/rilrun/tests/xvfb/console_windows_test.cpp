// The console with a display: "show" opens the engine's window of a graphic,
// and while the prompt waits for a line the window repaints after a resize
// and a right click runs its event macro, whose output comes on a line of
// its own before the prompt and the half-typed line are shown again.
// Google Test first: Xlib defines None, a name Google Test uses.
#include "../console_harness.h"
#include "testing/own_x_server.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstring>
#include <map>
#include <set>
#include <thread>

namespace {

using namespace rilrun_console;

// The colour of one pixel of the screen as 0xRRGGBB.
unsigned long screen_pixel(Display *display, int x, int y)
{
    XImage *image = XGetImage(display, DefaultRootWindow(display), x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image)
        return 0;
    const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFFul;
    XDestroyImage(image);
    return pixel;
}

// Waits until the screen shows that colour there: the window is mapped and
// drawn.
bool shows(Display *display, int x, int y, unsigned long colour)
{
    const auto until = std::chrono::steady_clock::now() + deadline;
    while (screen_pixel(display, x, y) != colour) {
        if (std::chrono::steady_clock::now() >= until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// The engine window with that title among the root's children.
Window window_titled(Display *display, const char *title)
{
    Window root = 0;
    Window parent = 0;
    Window *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count);
    for (unsigned i = 0; i < count && !found; i++) {
        char *name = nullptr;
        if (XFetchName(display, children[i], &name) && name) {
            if (std::string(name) == title)
                found = children[i];
            XFree(name);
        }
    }
    if (children)
        XFree(children);
    return found;
}

// The top-level windows with that title.
int windows_titled(Display *display, const char *title)
{
    Window root = 0;
    Window parent = 0;
    Window *children = nullptr;
    unsigned count = 0;
    int n = 0;
    XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count);
    for (unsigned i = 0; i < count; i++) {
        char *name = nullptr;
        if (XFetchName(display, children[i], &name) && name) {
            n += std::string(name) == title;
            XFree(name);
        }
    }
    if (children)
        XFree(children);
    return n;
}

void right_click(Display *display, int x, int y)
{
    XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
    XTestFakeButtonEvent(display, Button3, True, CurrentTime);
    XTestFakeButtonEvent(display, Button3, False, CurrentTime);
    XSync(display, False);
}

// The data of four nodes at a quarter and three quarters of each axis, and
// the command file "pic NAME X" that shows them as the graphic NAME in a 60
// by 60 window at (X, 0), the node at the top right (value 7) red; its
// right clicks run "clicked". "colours NAME 7 14" colours that node blue.
void four_node_pictures(console &c, const scratch_home &home)
{
    std::ofstream(home.path() + "/clicked") << "echo clicked object $2 of $1\n";
    std::ofstream(home.path() + "/pic") << "mkgrp $1 -d d\n"
                                           "axis $1 -ax x -f d.x -sca abs -min 0 -max 1 -step 3\n"
                                           "axis $1 -ax y -f d.y -sca abs -min 0 -max 1 -step 3\n"
                                           "nplc $1 -ax x -f d.x\n"
                                           "nplc $1 -ax y -f d.y\n"
                                           "colours $1 1 7\n"
                                           "show $1 -x $2 -y 0 -w 60 -h 60 -mac clicked\n";
    std::ofstream(home.path() + "/colours") << "ngray $1 -f d.v -rgb -sca abs -min $2 -max $3\n";
    for (const char *line : {"setdata -f d.x -len 4 -t float -vals 0=0.25 1=0.75 2=0.25 3=0.75;",
                             "setdata -f d.y -len 4 -t float -vals 0=0.25 1=0.25 2=0.75 3=0.75;",
                             "setdata -f d.v -len 4 -t float -vals 0=1 1=2 2=3 3=7;"})
        ASSERT_TRUE(c.enter(line)) << c.shown();
}

// The end of what the terminal showed: enough to see what went wrong.
std::string tail_of(const std::string &shown)
{
    return shown.size() > 400 ? shown.substr(shown.size() - 400) : shown;
}

// The middle of the red node of a window at (x, 0).
constexpr int red_x = 45;
constexpr int red_y = 15;

// The four nodes shown as /g at (0, 0), drawn, with the prompt waiting.
void show_g_at_the_origin(console &c, const scratch_home &home, Display *probe)
{
    four_node_pictures(c, home);
    ASSERT_TRUE(c.enter("pic g 0")) << c.shown();
    ASSERT_TRUE(c.prompted()) << c.shown();
    ASSERT_TRUE(shows(probe, red_x, red_y, 0xFF0000)) << "no red node at the top right";
}

TEST(RilrunConsoleWindows, WindowsRepaintAndTakeClicksWhileThePromptWaits)
{
    scratch_home home;
    std::ofstream(home.path() + "/clicked") << "echo clicked object $2 of $1\n";
    Display *probe = XOpenDisplay(nullptr);
    ASSERT_NE(nullptr, probe);
    console c(home);
    ASSERT_TRUE(c.started());
    // Four nodes at a quarter and three quarters of each axis; the one at
    // (0.25, 0.25) is blue, the one at (0.75, 0.75) red.
    for (const char *line : {"setdata -f d.x -len 4 -t float -vals 0=0.25 1=0.75 2=0.25 3=0.75;",
                             "setdata -f d.y -len 4 -t float -vals 0=0.25 1=0.25 2=0.75 3=0.75;",
                             "setdata -f d.v -len 4 -t float -vals 0=1 1=2 2=3 3=4;", "mkgrp g -d d",
                             "axis g -ax x -f d.x -sca abs -min 0 -max 1 -step 3",
                             "axis g -ax y -f d.y -sca abs -min 0 -max 1 -step 3", "nplc g -ax x -f d.x",
                             "nplc g -ax y -f d.y", "ngray g -f d.v -rgb -sca abs -min 1 -max 4",
                             "show g -x 0 -y 0 -w 200 -h 200 -mac clicked"})
        ASSERT_TRUE(c.enter(line)) << c.shown();
    ASSERT_TRUE(c.prompted()) << c.shown();
    ASSERT_TRUE(shows(probe, 150, 50, 0xFF0000)) << "no red node at the top right";
    const Window window = window_titled(probe, "/g");
    ASSERT_NE(0u, window);

    // Resized by the user while the prompt waits: the picture follows.
    c.type("echo wrld");
    // Every key read before the click comes, however busy the machine.
    ASSERT_TRUE(c.expect("echo wrld")) << c.shown();
    XResizeWindow(probe, window, 400, 300);
    XSync(probe, False);
    EXPECT_TRUE(shows(probe, 300, 75, 0xFF0000)) << "the picture did not follow the new size";
    EXPECT_TRUE(shows(probe, 100, 225, 0x0000FF));

    // A right click on the red node runs the window's event macro.
    XTestFakeMotionEvent(probe, -1, 300, 75, CurrentTime);
    XTestFakeButtonEvent(probe, Button3, True, CurrentTime);
    XTestFakeButtonEvent(probe, Button3, False, CurrentTime);
    XSync(probe, False);
    EXPECT_TRUE(c.expect("clicked object 3 of /g")) << c.shown();
    // The half-typed line was ended before the macro's output.
    EXPECT_NE(std::string::npos, c.shown().find("echo wrld\r\n")) << c.shown();
    // The prompt and the half-typed line come back, and editing goes on.
    EXPECT_TRUE(c.expect("> echo wrld")) << c.shown();
    c.type(left + left + left + "o\r");
    EXPECT_TRUE(c.expect("\r\nworld\r\n")) << c.shown();
    ASSERT_TRUE(c.enter("quit"));
    EXPECT_EQ(0, c.exit_status()) << c.shown();
    XCloseDisplay(probe);
}

// Shown without -mac, a window's event macro is the one named select: while
// none exists a right click runs nothing and prints nothing; once a command
// file of that name is there, the click runs it.
TEST(RilrunConsoleWindows, ARightClickWithoutAnEventMacroIsQuiet)
{
    scratch_home home;
    Display *probe = XOpenDisplay(nullptr);
    ASSERT_NE(nullptr, probe);
    console c(home);
    ASSERT_TRUE(c.started());
    for (const char *line : {"setdata -f d.x -len 2 -t float -vals 0=0.25 1=0.75;",
                             "setdata -f d.y -len 2 -t float -vals 0=0.25 1=0.75;",
                             "setdata -f d.v -len 2 -t float -vals 0=1 1=4;", "mkgrp g -d d",
                             "axis g -ax x -f d.x -sca abs -min 0 -max 1 -step 3",
                             "axis g -ax y -f d.y -sca abs -min 0 -max 1 -step 3", "nplc g -ax x -f d.x",
                             "nplc g -ax y -f d.y", "ngray g -f d.v -rgb -sca abs -min 1 -max 4",
                             "show g -x 0 -y 0 -w 200 -h 200"})
        ASSERT_TRUE(c.enter(line)) << c.shown();
    ASSERT_TRUE(c.prompted()) << c.shown();
    ASSERT_TRUE(shows(probe, 150, 50, 0xFF0000)) << "no red node at the top right";
    const auto right_click = [&] {
        XTestFakeMotionEvent(probe, -1, 150, 50, CurrentTime);
        XTestFakeButtonEvent(probe, Button3, True, CurrentTime);
        XTestFakeButtonEvent(probe, Button3, False, CurrentTime);
        XSync(probe, False);
    };
    right_click();
    // The console hands the windows their events before it reads each key:
    // once a line typed after the click has run, the click has been handled.
    // The quiet click gives no new prompt: the line is typed at the one shown.
    c.type("echo between\r");
    ASSERT_TRUE(c.expect("echo between\r\n")) << c.shown();
    ASSERT_TRUE(c.expect("between\r\n")) << c.shown();
    std::ofstream(home.path() + "/select") << "echo selected object $2 of $1\n";
    right_click();
    EXPECT_TRUE(c.expect("selected object 1 of /g")) << c.shown();
    EXPECT_EQ(std::string::npos, c.shown().find("Returned error")) << c.shown();
    EXPECT_EQ(std::string::npos, c.shown().find("No macro")) << c.shown();
    ASSERT_TRUE(c.enter("quit"));
    EXPECT_EQ(0, c.exit_status()) << c.shown();
    XCloseDisplay(probe);
}

// However many windows are open, a new one stands where show places it,
// shows its picture and takes clicks; showing it again opens no copy.
TEST(RilrunConsoleWindows, EveryWindowIsPlacedAndAnsweredHoweverManyAreOpen)
{
    scratch_home home;
    Display *probe = XOpenDisplay(nullptr);
    ASSERT_NE(nullptr, probe);
    console c(home);
    ASSERT_TRUE(c.started());
    four_node_pictures(c, home);
    const int count = 17;
    for (int i = 1; i <= count; i++)
        ASSERT_TRUE(c.enter("pic g" + std::to_string(i) + " " + std::to_string(70 * (i - 1)))) << c.shown();
    ASSERT_TRUE(c.enter("show g" + std::to_string(count))) << c.shown();
    ASSERT_TRUE(c.prompted()) << c.shown();
    for (int i : {1, 15, 16, count}) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(shows(probe, 70 * (i - 1) + red_x, red_y, 0xFF0000)) << "no red node where it was placed";
        EXPECT_EQ(1, windows_titled(probe, ("/g" + std::to_string(i)).c_str()));
    }
    right_click(probe, 70 * (count - 1) + red_x, red_y);
    EXPECT_TRUE(c.expect("clicked object 3 of /g" + std::to_string(count))) << c.shown();
    ASSERT_TRUE(c.enter("quit"));
    EXPECT_EQ(0, c.exit_status()) << c.shown();
    XCloseDisplay(probe);
}

// A right click shows what the event macro prints, and only that: a click
// on empty space is no error, and the lines the window runs for the click
// are not echoed.
TEST(RilrunConsoleWindows, ARightClickShowsOnlyWhatTheMacroPrints)
{
    scratch_home home;
    Display *probe = XOpenDisplay(nullptr);
    ASSERT_NE(nullptr, probe);
    console c(home);
    ASSERT_TRUE(c.started());
    ASSERT_NO_FATAL_FAILURE(show_g_at_the_origin(c, home, probe));
    const size_t before = c.shown().size();
    right_click(probe, 30, 30);  // between the nodes
    right_click(probe, red_x, red_y);
    ASSERT_TRUE(c.expect("clicked object 3 of /g")) << c.shown();
    ASSERT_TRUE(c.enter("echo after")) << c.shown();
    ASSERT_TRUE(c.expect("after\r\n")) << c.shown();
    const std::string clicks = c.shown().substr(before);
    for (const char *plumbing : {"Returned error", "RIL> runevent", "RIL> setimg"})
        EXPECT_EQ(std::string::npos, clicks.find(plumbing)) << plumbing << " in\n" << clicks;
    ASSERT_TRUE(c.enter("quit"));
    EXPECT_EQ(0, c.exit_status()) << c.shown();
    XCloseDisplay(probe);
}

// A click behind more events than the engine handles in one call (a
// flood of repaints) still runs its macro while the prompt waits: the
// console asks again before it sleeps.
TEST(RilrunConsoleWindows, AClickBehindAFloodOfEventsIsNotLeftWaiting)
{
    scratch_home home;
    Display *probe = XOpenDisplay(nullptr);
    ASSERT_NE(nullptr, probe);
    console c(home);
    ASSERT_TRUE(c.started());
    ASSERT_NO_FATAL_FAILURE(show_g_at_the_origin(c, home, probe));
    const Window window = window_titled(probe, "/g");
    ASSERT_NE(0u, window);
    XEvent expose{};
    expose.xexpose.type = Expose;
    expose.xexpose.window = window;
    expose.xexpose.width = 60;
    expose.xexpose.height = 60;
    for (int i = 0; i < 1500; i++)
        XSendEvent(probe, window, False, ExposureMask, &expose);
    right_click(probe, red_x, red_y);
    EXPECT_TRUE(c.expect("clicked object 3 of /g")) << tail_of(c.shown());
    ASSERT_TRUE(c.enter("quit"));
    EXPECT_EQ(0, c.exit_status()) << c.shown();
    XCloseDisplay(probe);
}

// The process's resident memory in MB.
double resident_mb(pid_t pid)
{
    long pages = 0;
    long resident = 0;
    std::ifstream(("/proc/" + std::to_string(pid) + "/statm").c_str()) >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1e6;
}

// Another program sends a window a size of its own making (20000 by 20000,
// which made rilrun build a picture of 1.6 GB and answer after 22 s), and
// the windows are resized twenty thousand times, as by a user dragging
// their corners: a click behind it all runs its macro, the next line is
// answered at once, the memory stays, and the window keeps its size.
TEST(RilrunConsoleWindows, ResizesSentOrFloodedKeepTheConsoleAnswering)
{
    scratch_home home;
    Display *probe = XOpenDisplay(nullptr);
    ASSERT_NE(nullptr, probe);
    console c(home);
    ASSERT_TRUE(c.started());
    ASSERT_NO_FATAL_FAILURE(show_g_at_the_origin(c, home, probe));
    ASSERT_TRUE(c.enter("pic h 70")) << c.shown();
    ASSERT_TRUE(c.prompted()) << c.shown();
    ASSERT_TRUE(shows(probe, 70 + red_x, red_y, 0xFF0000)) << "no red node at the top right of h";
    const Window g = window_titled(probe, "/g");
    const Window h = window_titled(probe, "/h");
    ASSERT_NE(0u, g);
    ASSERT_NE(0u, h);
    const double before = resident_mb(c.pid());

    XEvent forged{};
    forged.xconfigure.type = ConfigureNotify;
    forged.xconfigure.event = g;
    forged.xconfigure.window = g;
    forged.xconfigure.width = 20000;
    forged.xconfigure.height = 20000;
    XSendEvent(probe, g, False, StructureNotifyMask, &forged);
    for (int i = 0; i < 10000; i++)
        for (const Window w : {g, h})
            XResizeWindow(probe, w, static_cast<unsigned>(60 + i % 17), static_cast<unsigned>(60 + i % 13));
    for (const Window w : {g, h})
        XResizeWindow(probe, w, 60, 60);
    right_click(probe, 70 + red_x, red_y);
    EXPECT_TRUE(c.expect("clicked object 3 of /h", std::chrono::seconds(10))) << tail_of(c.shown());
    ASSERT_TRUE(c.prompted()) << tail_of(c.shown());
    const auto typed = std::chrono::steady_clock::now();
    c.type("echo answered\r");
    EXPECT_TRUE(c.expect("\r\nanswered\r\n", std::chrono::seconds(3)))
        << std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - typed).count()
        << " ms\n"
        << tail_of(c.shown());
    EXPECT_LT(resident_mb(c.pid()) - before, 50.0) << "MB more resident";
    XWindowAttributes seen{};
    ASSERT_TRUE(XGetWindowAttributes(probe, g, &seen));
    EXPECT_EQ(60, seen.width);
    EXPECT_EQ(60, seen.height);
    EXPECT_TRUE(shows(probe, red_x, red_y, 0xFF0000)) << "g no longer shows its picture";
    ASSERT_TRUE(c.enter("quit"));
    EXPECT_EQ(0, c.exit_status()) << tail_of(c.shown());
    XCloseDisplay(probe);
}

// A size or place no display can hold fails the show, saying which option
// is beyond what limit, and opens no window, instead of answering 0 for a
// size it never got.
TEST(RilrunConsoleWindows, AShowOfASizeNoDisplayHoldsFails)
{
    scratch_home home;
    Display *probe = XOpenDisplay(nullptr);
    ASSERT_NE(nullptr, probe);
    console c(home);
    ASSERT_TRUE(c.started());
    four_node_pictures(c, home);
    ASSERT_TRUE(c.enter("mkgrp g -d d")) << c.shown();
    const struct {
        const char *line;
        const char *detail;
    } refused[] = {
        {"show g -x 10 -y 10 -w 40000 -h 40000", "Invalid value 40000 for option -w of show (from 0 to 32767)"},
        {"show g -x 40000 -w 60 -h 60", "Invalid value 40000 for option -x of show (from 0 to 32767)"},
        {"show g -y 32768 -w 60 -h 60", "Invalid value 32768 for option -y of show (from 0 to 32767)"},
        {"show g -w 60 -h 99999", "Invalid value 99999 for option -h of show (from 0 to 32767)"},
    };
    for (const auto &k : refused) {
        ASSERT_TRUE(c.enter(k.line)) << c.shown();
        EXPECT_TRUE(c.expect(" Returned error -3")) << tail_of(c.shown());
        EXPECT_TRUE(c.expect(std::string("\r\n  ") + k.detail + "\r\n")) << tail_of(c.shown());
    }
    EXPECT_EQ(0, windows_titled(probe, "/g"));
    ASSERT_TRUE(c.enter("show g -x 10 -y 20 -w 60 -h 50")) << c.shown();
    ASSERT_TRUE(c.enter("echo shown")) << c.shown();
    ASSERT_TRUE(c.expect("\r\nshown\r\n")) << tail_of(c.shown());
    EXPECT_EQ(std::string::npos, c.shown().find("Returned error", c.shown().find("-w 60 -h 50")))
        << tail_of(c.shown());
    XWindowAttributes seen{};
    ASSERT_TRUE(XGetWindowAttributes(probe, window_titled(probe, "/g"), &seen));
    EXPECT_EQ(60, seen.width);
    EXPECT_EQ(50, seen.height);
    ASSERT_TRUE(c.enter("quit"));
    XCloseDisplay(probe);
}

// Sets an environment variable for the programs the test starts, and puts
// the earlier value back when it goes.
class scoped_env {
public:
    scoped_env(const char *name, const std::string &value) : name_(name)
    {
        const char *earlier = std::getenv(name);
        had_ = earlier != nullptr;
        earlier_ = earlier ? earlier : "";
        setenv(name, value.c_str(), 1);
    }
    ~scoped_env()
    {
        if (had_)
            setenv(name_, earlier_.c_str(), 1);
        else
            unsetenv(name_);
    }
    scoped_env(const scoped_env &) = delete;
    scoped_env &operator=(const scoped_env &) = delete;

private:
    const char *name_;
    std::string earlier_;
    bool had_ = false;
};

// The sanitizers' options with an allocation that fails answered as none.
std::string allocation_may_fail(const char *name)
{
    const char *earlier = std::getenv(name);
    return std::string(earlier ? earlier : "") + ":allocator_may_return_null=1";
}

// The pages of address space the process has.
long address_space_pages(pid_t pid)
{
    long pages = 0;
    std::ifstream(("/proc/" + std::to_string(pid) + "/statm").c_str()) >> pages;
    return pages;
}

// A window whose picture no memory holds (32767 by 32767 pixels is 4.3 GB,
// here with rilrun's address space held to 1 GB more than it has): show
// says so with the code for it and a line that says how large, opens or
// moves no window, and the console goes on.
TEST(RilrunConsoleWindows, AShowOfAWindowNoMemoryHoldsSaysWhy)
{
    scratch_home home;
    Display *probe = XOpenDisplay(nullptr);
    ASSERT_NE(nullptr, probe);
    const scoped_env asan("ASAN_OPTIONS", allocation_may_fail("ASAN_OPTIONS"));
    const scoped_env tsan("TSAN_OPTIONS", allocation_may_fail("TSAN_OPTIONS"));
    console c(home);
    ASSERT_TRUE(c.started());
    four_node_pictures(c, home);
    ASSERT_TRUE(c.enter("mkgrp g -d d")) << c.shown();
    ASSERT_TRUE(c.prompted()) << c.shown();
    const auto page = static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
    rlimit held{};
    ASSERT_EQ(0, prlimit(c.pid(), RLIMIT_AS, nullptr, &held));
    held.rlim_cur = static_cast<rlim_t>(address_space_pages(c.pid())) * page + (rlim_t{1} << 30);
    ASSERT_EQ(0, prlimit(c.pid(), RLIMIT_AS, &held, nullptr));
    const std::string why = "\r\n  No memory for a window of 32767 by 32767 pixels (a picture of 4.3 GB)\r\n";

    ASSERT_TRUE(c.enter("show g -w 32767 -h 32767")) << c.shown();
    EXPECT_TRUE(c.expect(" Returned error -2")) << tail_of(c.shown());
    EXPECT_TRUE(c.expect(why)) << tail_of(c.shown());
    ASSERT_TRUE(c.prompted()) << tail_of(c.shown());
    EXPECT_EQ(0, windows_titled(probe, "/g"));

    ASSERT_TRUE(c.enter("show g -x 10 -y 20 -w 60 -h 50")) << c.shown();
    ASSERT_TRUE(c.enter("show g -w 32767 -h 32767")) << c.shown();
    EXPECT_TRUE(c.expect(" Returned error -2")) << tail_of(c.shown());
    EXPECT_TRUE(c.expect(why)) << tail_of(c.shown());
    ASSERT_TRUE(c.enter("echo answered")) << c.shown();
    ASSERT_TRUE(c.expect("\r\nanswered\r\n")) << tail_of(c.shown());
    XWindowAttributes seen{};
    ASSERT_TRUE(XGetWindowAttributes(probe, window_titled(probe, "/g"), &seen));
    EXPECT_EQ(60, seen.width);
    EXPECT_EQ(50, seen.height);
    ASSERT_TRUE(c.enter("quit"));
    EXPECT_EQ(0, c.exit_status()) << tail_of(c.shown());
    XCloseDisplay(probe);
}

// "draw" alone builds every open window's picture again, and no window the
// user closed; "draw NAME" of no graphic answers as "show NAME" does.
TEST(RilrunConsoleWindows, DrawWithoutANameRedrawsTheOpenWindows)
{
    scratch_home home;
    Display *probe = XOpenDisplay(nullptr);
    ASSERT_NE(nullptr, probe);
    console c(home);
    ASSERT_TRUE(c.started());
    four_node_pictures(c, home);
    for (const char *line : {"pic g 0", "pic h 70", "pic closed 140"})
        ASSERT_TRUE(c.enter(line)) << c.shown();
    ASSERT_TRUE(c.prompted()) << c.shown();
    for (int x : {0, 70, 140})
        ASSERT_TRUE(shows(probe, x + red_x, red_y, 0xFF0000)) << x;
    const Window closed = window_titled(probe, "/closed");
    ASSERT_NE(0u, closed);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = closed;
    event.xclient.message_type = XInternAtom(probe, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(probe, "WM_DELETE_WINDOW", False));
    XSendEvent(probe, closed, False, NoEventMask, &event);
    XSync(probe, False);

    for (const char *line : {"colours g 7 14", "colours h 7 14", "colours closed 7 14", "draw"})
        ASSERT_TRUE(c.enter(line)) << c.shown();
    ASSERT_TRUE(c.prompted()) << c.shown();
    for (int x : {0, 70})
        EXPECT_TRUE(shows(probe, x + red_x, red_y, 0x0000FF)) << x << ": not drawn again";
    EXPECT_EQ(0, windows_titled(probe, "/closed"));

    ASSERT_TRUE(c.enter("draw nosuch")) << c.shown();
    EXPECT_TRUE(c.expect("Returned error -104")) << c.shown();
    EXPECT_TRUE(c.expect("No entry named /nosuch")) << c.shown();
    ASSERT_TRUE(c.enter("quit"));
    XCloseDisplay(probe);
}

// A command file opens two hundred windows; the line typed after it is
// answered as soon as the windows have had their first events: within a
// second, and within five on a slow machine (it took more than eight when
// every event looked its window up among all the others).
TEST(RilrunConsoleWindows, TheConsoleAnswersAtOnceWithTwoHundredWindowsOpen)
{
    scratch_home home;
    Display *probe = XOpenDisplay(nullptr);
    ASSERT_NE(nullptr, probe);
    console c(home);
    ASSERT_TRUE(c.started());
    const int count = 200;
    {
        std::ofstream windows(home.path() + "/windows");
        for (int i = 0; i < count; i++)
            windows << "mkgrp w" << i << "\nshow w" << i << " -x " << 40 * (i % 25) << " -y " << 40 * (i / 25)
                    << " -w 36 -h 36\n";
        windows << "echo opened\n";
    }
    ASSERT_TRUE(c.enter("windows")) << c.shown();
    ASSERT_TRUE(c.expect("opened\r\n")) << tail_of(c.shown());
    ASSERT_TRUE(c.prompted()) << tail_of(c.shown());
    const auto typed = std::chrono::steady_clock::now();
    c.type("echo answered\r");
    EXPECT_TRUE(c.expect("\r\nanswered\r\n", std::chrono::seconds(5)))
        << std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - typed).count()
        << " ms\n"
        << tail_of(c.shown());
    EXPECT_EQ(1, windows_titled(probe, ("/w" + std::to_string(count - 1)).c_str()));
    ASSERT_TRUE(c.enter("quit"));
    EXPECT_EQ(0, c.exit_status()) << tail_of(c.shown());
    XCloseDisplay(probe);
}

// A command file shows thirty windows, each at a place of its own: the
// display sees each made there at its size and never moved, instead of made
// at (0, 0), 400 by 400, shown there and then moved, which uncovered every
// window in that corner each time.
TEST(RilrunConsoleWindows, PlacedWindowsAreMadeWhereTheyStand)
{
    scratch_home home;
    Display *probe = XOpenDisplay(nullptr);
    ASSERT_NE(nullptr, probe);
    XSelectInput(probe, DefaultRootWindow(probe), SubstructureNotifyMask);
    XSync(probe, False);
    console c(home);
    ASSERT_TRUE(c.started());
    const int count = 30;
    const auto place_of = [](int i) { return XRectangle{short(45 * (i % 15)), short(100 + 45 * (i / 15)), 40, 40}; };
    {
        std::ofstream windows(home.path() + "/windows");
        for (int i = 0; i < count; i++) {
            const XRectangle p = place_of(i);
            windows << "mkgrp w" << i << "\nshow w" << i << " -x " << p.x << " -y " << p.y << " -w " << p.width
                    << " -h " << p.height << "\n";
        }
        windows << "echo opened\n";
    }
    ASSERT_TRUE(c.enter("windows")) << c.shown();
    ASSERT_TRUE(c.expect("opened\r\n")) << tail_of(c.shown());
    // Once the last window stands at its place, the server has done every
    // earlier request of rilrun's.
    const XRectangle last = place_of(count - 1);
    const auto until = std::chrono::steady_clock::now() + deadline;
    for (;;) {
        XWindowAttributes seen{};
        const Window id = window_titled(probe, ("/w" + std::to_string(count - 1)).c_str());
        if (id && XGetWindowAttributes(probe, id, &seen) && seen.x == last.x && seen.y == last.y &&
            seen.width == last.width && seen.height == last.height)
            break;
        ASSERT_LT(std::chrono::steady_clock::now(), until) << "the last window is not at its place";
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::map<Window, XRectangle> made;
    std::set<Window> moved;
    while (XPending(probe)) {
        XEvent event;
        XNextEvent(probe, &event);
        if (event.type == CreateNotify) {
            const XCreateWindowEvent &e = event.xcreatewindow;
            made[e.window] = {short(e.x), short(e.y), static_cast<unsigned short>(e.width),
                              static_cast<unsigned short>(e.height)};
        } else if (event.type == ConfigureNotify) {
            const XConfigureEvent &e = event.xconfigure;
            const XRectangle &at = made[e.window];
            if (e.x != at.x || e.y != at.y || e.width != at.width || e.height != at.height)
                moved.insert(e.window);
        }
    }
    int placed = 0;
    for (const auto &[id, at] : made) {
        char *name = nullptr;
        if (!XFetchName(probe, id, &name) || !name)
            continue;
        const std::string title = name;
        XFree(name);
        if (title.rfind("/w", 0) != 0)
            continue;
        SCOPED_TRACE(title);
        const XRectangle want = place_of(std::stoi(title.substr(2)));
        EXPECT_EQ(want.x, at.x);
        EXPECT_EQ(want.y, at.y);
        EXPECT_EQ(want.width, at.width);
        EXPECT_EQ(want.height, at.height);
        EXPECT_EQ(0u, moved.count(id)) << "moved after it was made";
        placed++;
    }
    EXPECT_EQ(count, placed);
    ASSERT_TRUE(c.enter("quit"));
    EXPECT_EQ(0, c.exit_status()) << tail_of(c.shown());
    XCloseDisplay(probe);
}

// The X server ends while the prompt waits: the console goes on, and show
// and draw, which have no display to show on any more, say that it is lost
// and answer that the host shows no windows, instead of answering 0 with
// nothing shown.
TEST(RilrunConsoleWindows, ShowAndDrawFailOnceTheDisplayIsLost)
{
    ril::own_x_server server;
    ASSERT_NE("", server.display());
    const std::string earlier = std::getenv("DISPLAY");
    setenv("DISPLAY", server.display().c_str(), 1);
    scratch_home home;
    console c(home);
    setenv("DISPLAY", earlier.c_str(), 1);
    ASSERT_TRUE(c.started());
    four_node_pictures(c, home);
    ASSERT_TRUE(c.enter("pic g 0")) << c.shown();
    ASSERT_TRUE(c.prompted()) << c.shown();
    {
        Display *probe = XOpenDisplay(server.display().c_str());
        ASSERT_NE(nullptr, probe);
        const bool shown = shows(probe, red_x, red_y, 0xFF0000);
        XCloseDisplay(probe);  // before the server goes: Xlib's own handler would end the test
        ASSERT_TRUE(shown) << "no red node at the top right";
    }
    server.stop();
    const struct {
        const char *line;
        const char *said;
    } cases[] = {
        {"show g -x 10 -y 20 -w 60 -h 60", "Display lost: show /g -x 10 -y 20 -w 60 -h 60\r\n"},
        {"draw g", "Display lost: draw g\r\n"},
        {"draw", "Display lost: draw\r\n"},
        {"showfz g", "Display lost: showfz g\r\n"},
    };
    for (const auto &k : cases) {
        ASSERT_TRUE(c.enter(k.line)) << c.shown();
        EXPECT_TRUE(c.expect(k.said)) << c.shown();
        EXPECT_TRUE(c.expect(" Returned error -1000")) << c.shown();
    }
    ASSERT_TRUE(c.enter("echo still here")) << c.shown();
    EXPECT_TRUE(c.expect("\r\nstill here\r\n")) << c.shown();
    ASSERT_TRUE(c.enter("quit"));
    EXPECT_EQ(0, c.exit_status()) << c.shown();
}

// The display goes away while a command file draws, line after line: the
// drawing under way ends with "Display lost:" and -1000, which ends the
// file, and the next typed line is answered at once. The same when the
// server ends by a signal it cannot catch, when it ends of its own accord,
// and when it cuts rilrun off (as xkill of the window does).
TEST(RilrunConsoleWindows, ADisplayLostUnderACommandFileEndsItsDrawing)
{
    enum class loss { killed, ended, cut_off };
    const struct {
        const char *name;
        loss how;
    } cases[] = {{"server killed", loss::killed}, {"server ended", loss::ended}, {"client cut off", loss::cut_off}};
    const auto soon = std::chrono::seconds(10);
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        ril::own_x_server server;
        ASSERT_NE("", server.display());
        const std::string earlier = std::getenv("DISPLAY");
        setenv("DISPLAY", server.display().c_str(), 1);
        scratch_home home;
        console c(home);
        setenv("DISPLAY", earlier.c_str(), 1);
        ASSERT_TRUE(c.started());
        four_node_pictures(c, home);
        ASSERT_TRUE(c.enter("pic g 0")) << c.shown();
        // Far more lines than are drawn before the display goes.
        {
            std::ofstream many(home.path() + "/many");
            many << "echo drawing\n";
            for (int i = 0; i < 20000; i++)
                many << "draw g\n";
        }
        ASSERT_TRUE(c.enter("many")) << c.shown();
        ASSERT_TRUE(c.expect("drawing\r\n")) << c.shown();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        switch (k.how) {
        case loss::killed: server.stop(SIGKILL); break;
        case loss::ended: server.stop(SIGTERM); break;
        case loss::cut_off: {
            Display *probe = XOpenDisplay(server.display().c_str());
            ASSERT_NE(nullptr, probe);
            const Window window = window_titled(probe, "/g");
            ASSERT_NE(0u, window);
            XKillClient(probe, window);
            XCloseDisplay(probe);
            break;
        }
        }
        EXPECT_TRUE(c.expect("Display lost: draw g\r\n", soon)) << tail_of(c.shown());
        EXPECT_TRUE(c.expect(" Returned error -1000", soon)) << tail_of(c.shown());
        ASSERT_TRUE(c.expect("> ", soon)) << tail_of(c.shown());
        c.type("echo answered\r");
        EXPECT_TRUE(c.expect("\r\nanswered\r\n", soon)) << tail_of(c.shown());
        ASSERT_TRUE(c.enter("quit"));
        EXPECT_EQ(0, c.exit_status()) << tail_of(c.shown());
    }
}

}  // namespace
