/*
 * The lines rilrun prints for a picture it cannot show.
 */
#include "picture_requests.h"

#include <stdio.h>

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
