/*
 * What the picture words asked of rilrun when it cannot show it (no display,
 * or one that went away): a line that says why and repeats the request as a
 * line that would ask it again, the options left at their defaults left out.
 */
#ifndef RILRUN_PICTURE_REQUESTS_H
#define RILRUN_PICTURE_REQUESTS_H

/* "WHY: show PATH -x X ..." */
void print_show_request(const char *why, const char *path, int x, int y, int width, int height,
                        const char *macro, const char *params, int hidden);
/* "WHY: showfz NAME" */
void print_showfz_request(const char *why, const char *name);
/* "WHY: draw NAME", or "WHY: draw" for every window. */
void print_draw_request(const char *why, const char *name);

#endif
