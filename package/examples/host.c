/*
 * host.c - a small host program of the engine: it starts the engine, runs
 * the command lines it is given (or a job that makes a picture), and when
 * there is a display shows the picture /g in one of the engine's windows
 * until the user closes it. It needs only the include/ folder and libril.so
 * beside it (and no Xlib of its own: the engine keeps its own connection).
 *
 * Build it in the installed folder (or a staged one):
 *     cc -std=c11 -I include examples/host.c -L . -lril -Wl,-rpath,"$PWD" -o host
 * then run it from there:
 *     ./host                      the picture job; a window when DISPLAY is set
 *     ./host "echo hello" "ls"    these lines instead (ls lists the name
 *                                 space), then the window of /g when they
 *                                 made one
 */
#define _POSIX_C_SOURCE 200809L

#include <poll.h>
#include <stdio.h>
#include <string.h>

#include "ril.h"
#include "ril_windows.h"

/* Every message of the engine: replies, errors and what commands print. */
static int print_message(const char *text)
{
    fputs(text ? text : "", stdout);
    if (text && text[0] && text[strlen(text) - 1] != '\n')
        fputc('\n', stdout);
    fflush(stdout);
    return 0;
}

/* A command's reply: the values it answered, one text each. */
static void print_reply_text(const char *text)
{
    print_message(text);
}

/* Runs a line as typed: echoed, its reply printed. Answers its code. */
static int run_line(name_entry **root, const char *line)
{
    ret_buffer *reply = NULL;
    int code = RIL_execute_command(root, line, &reply, NULL, 0, 1);
    RIL_print_ret_buffer(&reply, print_reply_text);
    return code;
}

/* Four points, one of them red, as a picture /g. */
static const char *const picture_job[] = {
    "setdata -f /pts.x -len 4 -t float -vals 0=0.25 1=0.75 2=0.25 3=0.75;",
    "setdata -f /pts.y -len 4 -t float -vals 0=0.25 1=0.25 2=0.75 3=0.75;",
    "setdata -f /pts.v -len 4 -t float -vals 0=1 1=2 2=3 3=4;",
    "mkgrp /g -d /pts",
    "axis /g -ax x -f /pts.x -sca abs -min 0 -max 1 -step 3",
    "axis /g -ax y -f /pts.y -sca abs -min 0 -max 1 -step 3",
    "nplc /g -ax x -f /pts.x",
    "nplc /g -ax y -f /pts.y",
    "ngray /g -f /pts.v -rgb -sca abs -min 1 -max 4",
};

/* Whether the engine still has the window: the user may have closed it.
 * Setting the view it already has changes nothing; -1 names no window. */
static int window_open(const char *name)
{
    return SetGraphicsType(name, "net") == 0;
}

/* Shows the picture and handles the window's events until it is closed:
 * RilHandleWindowEvents before each wait (again at once while it handles
 * some: more may wait in the queue), and poll on the engine's display
 * connection. A host with a loop of its own adds the descriptor to it. */
static int show_until_closed(const char *name)
{
    int shown = ShowGraphicWindow(name);
    if (shown < 0) {
        printf("host: %s cannot be shown (%d)\n", name, shown);
        return 1;
    }
    int drawn = DrawGraphics(name);
    if (drawn != 0) {
        printf("host: %s cannot be drawn (%d)\n", name, drawn);
        return 1;
    }
    printf("host: showing %s; close its window to end\n", name);
    fflush(stdout);
    while (window_open(name)) {
        const int handled = RilHandleWindowEvents();
        struct pollfd wait_for = {RilWindowEventFd(), POLLIN, 0};
        if (wait_for.fd < 0)
            break; /* the display went away */
        poll(&wait_for, 1, handled > 0 ? 0 : 200);
    }
    return 0;
}

int main(int argc, char **argv)
{
    /* 1. Before anything else: the numeric constants and the callbacks. */
    RIL_MachinesWay();
    RIL_set_print_gui_message(print_message);
    /* 2. The engine's home, where help.txt lies: here, the installed folder. */
    RIL_set_prog_path("./");
    /* 3. The name space and its system entries, kept in one cell. */
    name_entry *root = NULL;
    if (RIL_create_rootdir(&root) != 0 || RIL_init_sys_entry(&root) != 0) {
        fputs("host: the engine did not start\n", stderr);
        return 2;
    }
    /* 4. The windows work on the global root: hand it the cell. */
    set_global_np(&root);

    int failed = 0;
    if (argc > 1) {
        for (int i = 1; i < argc; i++)
            failed |= run_line(&root, argv[i]) != 0;
    } else {
        for (size_t i = 0; i < sizeof picture_job / sizeof *picture_job; i++)
            failed |= RIL_execute_command(&root, picture_job[i], NULL, NULL, 0, 0) != 0;
    }

    int type = 0, usage = USAGE_GRAPHIC, count = 0;
    void *data = NULL;
    int have_picture = RIL_get_item(&root, "/g", &type, &usage, &count, &data) == 0;
    if (!have_picture)
        puts("host: no picture /g to show");
    else if (RilWindowEventFd() < 0)
        puts("host: no display: /g is not shown");
    else
        failed |= show_until_closed("/g");

    /* 5. The end: the system entries, then the tree. */
    RIL_delete_sys_entry(&root);
    RIL_delete_rootdir(&root);
    return failed ? 1 : 0;
}
