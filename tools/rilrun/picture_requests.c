/*
 * The lines rilrun prints for a picture it cannot show, and the checks of
 * what show asks, the same with and without a display.
 */
#include "picture_requests.h"

#include <stdio.h>

#include "ril.h"
#include "ril_windows.h"

static const char *text_or_null(const char *text)
{
    return text ? text : "(null)";
}

static void print_number_option(const char *option, int value)
{
    if (value != 0)
        printf(" %s %d", option, value);
}

void print_show_request(const char *why, const char *path, int x, int y, int width, int height,
                        const char *macro, const char *params, int hidden)
{
    printf("%s: show %s", why, text_or_null(path));
    print_number_option("-x", x);
    print_number_option("-y", y);
    print_number_option("-w", width);
    print_number_option("-h", height);
    if (macro)
        printf(" -mac %s", macro);
    if (params)
        printf(" -params %s;", params);
    if (hidden)
        fputs(" -hide", stdout);
    fputc('\n', stdout);
    fflush(stdout);
}

void print_showfz_request(const char *why, const char *name)
{
    printf("%s: showfz %s\n", why, text_or_null(name));
    fflush(stdout);
}

void print_draw_request(const char *why, const char *name)
{
    if (name)
        printf("%s: draw %s\n", why, name);
    else
        printf("%s: draw\n", why);
    fflush(stdout);
}

/* An option of show whose value no window can have: -3, and the line under
 * it names the option and the limit. The values come as digits. */
static int refuse_beyond_limit(const char *option, int value, int largest)
{
    char detail[128];
    snprintf(detail, sizeof detail, "Invalid value %d for option %s of show (from 0 to %d)", value, option,
             largest);
    RIL_note_error_detail(ERR_BAD_PARAMETERS, detail);
    return ERR_BAD_PARAMETERS;
}

int check_show_place(int x, int y, int width, int height)
{
    if (x > RIL_WINDOW_PLACE_MAX)
        return refuse_beyond_limit("-x", x, RIL_WINDOW_PLACE_MAX);
    if (y > RIL_WINDOW_PLACE_MAX)
        return refuse_beyond_limit("-y", y, RIL_WINDOW_PLACE_MAX);
    if (width > RIL_WINDOW_SIZE_MAX)
        return refuse_beyond_limit("-w", width, RIL_WINDOW_SIZE_MAX);
    if (height > RIL_WINDOW_SIZE_MAX)
        return refuse_beyond_limit("-h", height, RIL_WINDOW_SIZE_MAX);
    return 0;
}
