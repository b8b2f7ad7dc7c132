/*
 * The engine's own windows in rilrun: the show, showfz and draw callbacks
 * build a graphic's picture as the shell does (a frame as a frame, a
 * structure in its own view) and show it in the engine's window of that
 * name; the console hands the windows their events while it waits.
 */
#define _POSIX_C_SOURCE 200809L

#include "windows.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "picture_requests.h"
#include "ril_graphics.h"
#include "ril_windows.h"

static ril_print_fn console_print;
static int handling_events; /* inside RilHandleWindowEvents, at the prompt */
static int printed;         /* something was printed meanwhile */

/* What a window's command prints while the console waits starts on a line
 * of its own, below the prompt. */
static int print_beside_prompt(const char *text)
{
    if (handling_events && !printed) {
        fputc('\n', stdout);
        printed = 1;
    }
    return console_print(text);
}

static int handle_events(int *printed_meanwhile)
{
    handling_events = 1;
    printed = 0;
    const int handled = RilHandleWindowEvents();
    handling_events = 0;
    fflush(stdout);
    *printed_meanwhile = printed;
    return handled;
}

const struct console_waiter engine_windows = {RilWindowEventFd, handle_events};

static char *first_value;

static void keep_first_value(const char *text)
{
    if (!first_value && text)
        first_value = strdup(text);
}

static char *copy_text(const char *text)
{
    char *copy = malloc(strlen(text) + 1);
    if (copy)
        strcpy(copy, text);
    return copy;
}

/* The windows know their pictures by absolute paths: a name without "/" is
 * taken from the current folder ("pwd"). The caller frees the path. */
static char *absolute_path(root_handle root, const char *name)
{
    if (name[0] == '/')
        return copy_text(name);
    ret_buffer *reply = NULL;
    first_value = NULL;
    int rc = RIL_run_command(root, "pwd", &reply, NULL, 0, 0);
    RIL_print_ret_buffer(&reply, keep_first_value);
    char *folder = first_value;
    first_value = NULL;
    if (rc != 0 || !folder) {
        free(folder);
        return copy_text(name);
    }
    size_t n = strlen(folder);
    int slash = n > 0 && folder[n - 1] == '/';
    char *path = malloc(n + 1 + strlen(name) + 1);
    if (path)
        sprintf(path, slash ? "%s%s" : "%s/%s", folder, name);
    free(folder);
    return path;
}

/* Builds the picture: a frame as a frame, a structure over a map or data in
 * its net view, any other in its vector view. *view is that view (null for a
 * frame). */
static int build_picture(root_handle root, const char *path, const char **view)
{
    int type = 0, usage = 0, count = 0;
    void *data = NULL;
    *view = NULL;
    int rc = RIL_get_item(root, path, &type, &usage, &count, &data);
    if (rc != 0)
        return rc;
    if (usage == USAGE_GRAPHIC_FRAME)
        return RIL_set_grpfrm_lowlevelimg(root, path);
    if (usage != USAGE_GRAPHIC)
        return ERR_TYPE_OR_USAGE;
    void *record = NULL;
    rc = RIL_get_struct(root, path, &usage, &record);
    if (rc != 0)
        return rc;
    const graphic_header *header = record;
    *view = header && header->view_mode == GRAPHIC_VIEW_NET ? "net" : "vec";
    return RIL_set_graphic_lowlevelimg(root, path, *view);
}

/* The windows rilrun opened, by path, with the view each was last given ("net"
 * for a frame, the window's own default), so that "draw" without a name can
 * find those still open. */
struct shown_window {
    char *path;
    const char *view;
};
static struct shown_window *shown;
static size_t shown_count;

static struct shown_window *find_shown(const char *path)
{
    for (size_t i = 0; i < shown_count; i++)
        if (strcmp(shown[i].path, path) == 0)
            return &shown[i];
    return NULL;
}

static int remember_shown(const char *path, const char *view)
{
    struct shown_window *known = find_shown(path);
    if (!known) {
        struct shown_window *more = realloc(shown, (shown_count + 1) * sizeof *shown);
        char *copy = copy_text(path);
        if (!more || !copy) {
            free(copy);
            if (more)
                shown = more;
            return ERR_NO_MEMORY;
        }
        shown = more;
        known = &shown[shown_count++];
        known->path = copy;
    }
    known->view = view;
    return 0;
}

/* Whether the engine still has the window: setting the view it already has
 * changes nothing, and answers -1 for a name without a window (the user may
 * have closed it). */
static int still_open(const struct shown_window *window)
{
    return SetGraphicsType(window->path, window->view) == 0;
}

static void forget_shown(size_t at)
{
    free(shown[at].path);
    shown[at] = shown[--shown_count];
}

/* Where show places a window's client area, and its size. */
struct window_place {
    int x, y, width, height;
};

/* A window whose picture no memory holds: -2, and the line under it says
 * how large the picture would be. */
static int refuse_window_size(const struct window_place *place)
{
    const double bytes = 4.0 * place->width * place->height;
    char detail[160];
    snprintf(detail, sizeof detail, "No memory for a window of %d by %d pixels (a picture of %.1f GB)",
             place->width, place->height, bytes / 1e9);
    RIL_note_error_detail(ERR_NO_MEMORY, detail);
    return ERR_NO_MEMORY;
}

/* Builds the picture and shows it in its window, opened when there is none
 * (at the place when one is given, else where the engine opens it, or where
 * it stands); a right click or the rotator renders it again in the same
 * view. */
static int show_picture(root_handle root, const char *path, const struct window_place *place)
{
    const char *view = NULL;
    int rc = build_picture(root, path, &view);
    if (rc != 0)
        return rc;
    rc = place ? ShowGraphicWindowAt(path, place->x, place->y, place->width, place->height)
               : ShowGraphicWindow(path);
    if (rc == ERR_NO_MEMORY && place)
        return refuse_window_size(place);
    if (rc < 0)
        return -1;
    if (view)
        SetGraphicsType(path, view);
    return remember_shown(path, view ? view : "net");
}

/* "draw" without a name: every window still open built again and shown; the
 * first failure is the answer, the others are drawn all the same. */
static int redraw_open_windows(root_handle root)
{
    int first_failure = 0;
    size_t i = 0;
    while (i < shown_count) {
        if (!still_open(&shown[i])) {
            forget_shown(i);
            continue;
        }
        char *path = copy_text(shown[i].path);
        int rc = path ? show_picture(root, path, NULL) : ERR_NO_MEMORY;
        free(path);
        if (rc != 0 && first_failure == 0)
            first_failure = rc;
        i++;
    }
    return first_failure;
}

/* Once the display has gone away (its server ended, or it cut rilrun off)
 * the windows are headless for good: the picture words say so, as without
 * a display, and answer that the host shows no windows. The engine notices
 * the loss while the console waits or when a word draws. */
static const char *display_lost = "Display lost";

static int display_is_lost(void)
{
    return RilWindowEventFd() < 0;
}

/* "show NAME [-x -y -w -h] [-mac MACRO]": at that place and size when a size
 * is given; a value beyond what a window can have is refused before
 * anything is shown. The macro becomes the window's event macro. */
static int show_in_window(root_handle root, const char *path, int x, int y, int width, int height,
                          const char *macro, const char *params, int hidden)
{
    if (!path)
        return 0;
    int rc = check_show_place(x, y, width, height);
    if (rc != 0)
        return rc;
    if (!display_is_lost()) {
        const struct window_place place = {x, y, width, height};
        rc = show_picture(root, path, width > 0 && height > 0 ? &place : NULL);
        if (rc == 0 && macro)
            SetGraphicsMacro(path, macro);
    }
    if (display_is_lost()) {
        print_show_request(display_lost, path, x, y, width, height, macro, params, hidden);
        return ERR_NO_CALLBACK;
    }
    return rc;
}

/* The fuzzy sets' graphic NAME.grp built and shown. */
static int open_fuzzy_picture(root_handle root, const char *name)
{
    if (name[0] == '/')
        name++;
    const char *suffix = strstr(name, ".grp") ? "" : ".grp";
    char *graphic = malloc(strlen(name) + strlen(suffix) + 1);
    if (!graphic)
        return ERR_NO_MEMORY;
    sprintf(graphic, "%s%s", name, suffix);
    char *path = absolute_path(root, graphic);
    int rc = path ? show_picture(root, path, NULL) : ERR_NO_MEMORY;
    free(path);
    free(graphic);
    return rc;
}

/* "showfz NAME": the fuzzy sets' graphic, NAME.grp. */
static int showfz_in_window(root_handle root, const char *name)
{
    if (!name)
        return 0;
    int rc = 0;
    if (!display_is_lost())
        rc = open_fuzzy_picture(root, name);
    if (display_is_lost()) {
        print_showfz_request(display_lost, name);
        return ERR_NO_CALLBACK;
    }
    return rc;
}

/* One picture built again and shown. */
static int redraw_named(root_handle root, const char *name)
{
    char *path = absolute_path(root, name);
    int rc = path ? show_picture(root, path, NULL) : ERR_NO_MEMORY;
    free(path);
    return rc;
}

/* "draw NAME": the picture built again and shown; "draw" alone: every open
 * window's. */
static int redraw_in_window(root_handle root, const char *name)
{
    int rc = 0;
    if (!display_is_lost())
        rc = name ? redraw_named(root, name) : redraw_open_windows(root);
    if (display_is_lost()) {
        print_draw_request(display_lost, name);
        return ERR_NO_CALLBACK;
    }
    return rc;
}

int use_engine_windows(root_handle root, ril_print_fn print)
{
    if (RilWindowEventFd() < 0)
        return 0;
    set_global_np(root);
    console_print = print;
    RIL_set_print_gui_message(print_beside_prompt);
    RIL_set_show_function(show_in_window);
    RIL_set_showfz_function(showfz_in_window);
    RIL_set_update_function(redraw_in_window);
    return 1;
}
