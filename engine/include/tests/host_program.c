/*
 * A host of the engine built from the staged folder alone: its include/ and
 * libril.so (and Xlib for a window of its own). It starts the engine, builds
 * a picture, shows the engine's window of it inside its own X window and
 * waits on both display connections with poll(), as a host's event loop
 * does. The picture must show where the host placed it, a right click on a
 * node must run the window's default event macro "select" (a command file
 * in the working folder), a click on nothing must print nothing, and the
 * result codes must come from the staged ril_errors.h.
 *
 * Usage: host_program (under an X server; run in a scratch folder).
 * Answers 0, or 1 with what went wrong on stderr.
 */
#define _POSIX_C_SOURCE 200809L

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <poll.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <time.h>

#include "ril.h"
#include "ril_graphics.h"
#include "ril_windows.h"

/* Where the host's window stands (no window manager) and where the engine's
 * window is placed in it, relative to the host's window. */
enum { HOST_X = 100, HOST_Y = 80, INNER_X = 20, INNER_Y = 30, INNER_SIZE = 200 };

static char printed[16384];

static int keep_printed(const char *text)
{
    size_t used = strlen(printed);
    snprintf(printed + used, sizeof printed - used, "%s\n", text);
    return 0;
}

static int failed(const char *what)
{
    fprintf(stderr, "host_program: %s\n--- printed\n%s", what, printed);
    return 1;
}

static double seconds_now(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec + (double)t.tv_nsec / 1e9;
}

static unsigned long screen_pixel(Display *display, int x, int y)
{
    XImage *image = XGetImage(display, DefaultRootWindow(display), x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image)
        return 0;
    unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFFul;
    XDestroyImage(image);
    return pixel;
}

/* One turn of the host's loop: the engine's waiting events handled, then a
 * wait of at most 20 ms on both connections. */
static void pump(Display *own)
{
    XSync(own, False);
    RilHandleWindowEvents();
    struct pollfd fds[2] = {{RilWindowEventFd(), POLLIN, 0}, {ConnectionNumber(own), POLLIN, 0}};
    poll(fds, 2, 20);
    while (XPending(own)) {
        XEvent event;
        XNextEvent(own, &event);
    }
    RilHandleWindowEvents();
}

/* Pumps until the screen shows the colour there; 0 after 10 seconds. */
static int pump_until_pixel(Display *own, int x, int y, unsigned long colour)
{
    double until = seconds_now() + 10;
    while (screen_pixel(own, x, y) != colour) {
        if (seconds_now() > until)
            return 0;
        pump(own);
    }
    return 1;
}

/* Pumps until the engine has printed the text; 0 after 10 seconds. */
static int pump_until_printed(Display *own, const char *text)
{
    double until = seconds_now() + 10;
    while (!strstr(printed, text)) {
        if (seconds_now() > until)
            return 0;
        pump(own);
    }
    return 1;
}

static void right_click(Display *own, int x, int y)
{
    XTestFakeMotionEvent(own, -1, x, y, CurrentTime);
    XTestFakeButtonEvent(own, Button3, True, CurrentTime);
    XTestFakeButtonEvent(own, Button3, False, CurrentTime);
    XSync(own, False);
}

/* Four nodes at a quarter and three quarters of each axis, the one at the
 * top right (object 3) red. */
static const char *const picture_lines[] = {
    "setdata -f d.x -len 4 -t float -vals 0=0.25 1=0.75 2=0.25 3=0.75;",
    "setdata -f d.y -len 4 -t float -vals 0=0.25 1=0.25 2=0.75 3=0.75;",
    "setdata -f d.v -len 4 -t float -vals 0=1 1=2 2=3 3=4;",
    "mkgrp g -d d",
    "axis g -ax x -f d.x -sca abs -min 0 -max 1 -step 3",
    "axis g -ax y -f d.y -sca abs -min 0 -max 1 -step 3",
    "nplc g -ax x -f d.x",
    "nplc g -ax y -f d.y",
    "ngray g -f d.v -rgb -sca abs -min 1 -max 4",
    "viewp g -dz 100",
};

static int run_host(name_entry **root, Display *own)
{
    for (size_t i = 0; i < sizeof picture_lines / sizeof *picture_lines; i++)
        if (RIL_execute_command(root, picture_lines[i], NULL, NULL, 0, 1) != 0)
            return failed(picture_lines[i]);
    int type = 0, usage = 0, count = 0;
    void *data = NULL;
    if (RIL_get_item(root, "/nosuch", &type, &usage, &count, &data) != ERR_NOT_FOUND)
        return failed("a missing entry does not answer ERR_NOT_FOUND");
    FILE *select = fopen("select", "w");
    if (!select)
        return failed("cannot write the command file select");
    fputs("@echo selected object $2 of $1\n", select);
    fclose(select);

    int screen = DefaultScreen(own);
    Window host = XCreateSimpleWindow(own, RootWindow(own, screen), HOST_X, HOST_Y, 400, 300, 0,
                                      BlackPixel(own, screen), BlackPixel(own, screen));
    XStoreName(own, host, "Host");
    XMapWindow(own, host);
    XSync(own, False);

    if (ShowGraphicWindow("/g") != 1)
        return failed("ShowGraphicWindow does not answer 1 (opened)");
    if (DrawGraphics("/g") != 0)
        return failed("DrawGraphics does not answer 0");
    if (SetRILWindowPrnt("/g", (RilWindow *)(uintptr_t)host) != 0)
        return failed("SetRILWindowPrnt does not answer 0 for the host's X window");
    if (SetRILWindowLoc("/g", INNER_X, INNER_Y, INNER_SIZE, INNER_SIZE) != 0)
        return failed("SetRILWindowLoc does not answer 0");
    int left = HOST_X + INNER_X;
    int top = HOST_Y + INNER_Y;
    if (!pump_until_pixel(own, left + INNER_SIZE * 3 / 4, top + INNER_SIZE / 4, 0xFF0000))
        return failed("no red node at the top right of the engine's window inside the host's");

    printed[0] = '\0';
    right_click(own, left + INNER_SIZE / 2, top + INNER_SIZE / 2); /* nothing there */
    right_click(own, left + INNER_SIZE * 3 / 4, top + INNER_SIZE / 4);
    if (!pump_until_printed(own, "selected object 3 of /g"))
        return failed("a right click on the red node did not run select");
    if (strstr(printed, "Returned error") || strstr(printed, "runevent") || strstr(printed, "setimg"))
        return failed("the clicks printed more than the macro's output");

    XDestroyWindow(own, host);
    XSync(own, False);
    return 0;
}

int main(void)
{
    Display *own = XOpenDisplay(NULL);
    if (!own)
        return failed("no display");
    name_entry *root = NULL;
    RIL_set_print_gui_message(keep_printed);
    if (RIL_create_rootdir(&root) != 0 || RIL_init_sys_entry(&root) != 0 || set_global_np(&root) != 0)
        return failed("the engine did not start");
    if (RilWindowEventFd() < 0)
        return failed("the engine has no display connection");
    int status = run_host(&root, own);
    RIL_delete_sys_entry(&root);
    RIL_delete_rootdir(&root);
    XCloseDisplay(own);
    return status;
}
