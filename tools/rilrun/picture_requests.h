/*
 * What the picture words asked of rilrun when it cannot show it (no display,
 * or one that went away): a line that says why and repeats the request as a
 * line that would ask it again, the options left at their defaults left out.
 * A show is checked first, with or without a display, so that a line fails
 * alike wherever it runs.
 */
#ifndef RILRUN_PICTURE_REQUESTS_H
#define RILRUN_PICTURE_REQUESTS_H

/* "WHY: show PATH -x X ..." */
void print_show_request(const char *why, const char *path, int x, int y, int width, int height,
                        const char *macro, const char *params, int hidden);
/* 0 when a window can stand at x, y and be width by height pixels (the
 * values come as digits: none is below 0); else -3, the line under it
 * naming the option and the limit. */
int check_show_place(int x, int y, int width, int height);
/* "WHY: showfz NAME" */
void print_showfz_request(const char *why, const char *name);
/* "WHY: draw NAME", or "WHY: draw" for every window. */
void print_draw_request(const char *why, const char *name);

#endif
