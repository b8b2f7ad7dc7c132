/*
 * ril_windows.h - the exported window functions of libril.so: the engine's
 * own graphics and rotator windows and the painter behind them.
 *
 * A host builds from the public headers alone (ril.h, the made ril_errors.h,
 * ril_graphics.h, screen_colours.h and this one: the include/ folder of the
 * installed program) and links libril.so.
 *
 * The windows live in the engine's window layer and paint into Cairo image
 * surfaces; every message is handled at once on the calling thread. They
 * work on the library's global root: call set_global_np (ril.h) with the
 * host's root first. Names without "/" are looked up in the folder that was
 * current when set_global_np was called, while the commands the windows run
 * ("setimg", "runevent") look them up in the folder current at that time:
 * give absolute paths ("/g"). A device context is opaque; a host makes one
 * over its own ARGB32 pixels with RilCreateDC.
 *
 * The display. The engine opens the display that DISPLAY names, on its own
 * connection, on first use (the first RilWindowEventFd call or the first
 * window), and no other: without DISPLAY, or when that display cannot be
 * opened (it is tried six times over about a second and a half), the
 * windows are headless (their surfaces are all there is) and
 * every export answers as it does with a display. A host's X windows given
 * as parents must be on that display. Its events (repaints, sizes, clicks,
 * closes) reach the windows only when the host calls RilHandleWindowEvents,
 * on the thread that runs its commands: between commands, whenever it
 * waits, and at least whenever RilWindowEventFd is readable. A right click's
 * event macro and the rotator's commands run inside that call. When the
 * display goes away the windows go on headless.
 *
 * X error handlers. When it connects, the engine installs process-wide
 * handlers with XSetErrorHandler and XSetIOErrorHandler: they swallow the
 * errors of its own connection (a request on a window another program
 * destroyed, a lost display) and pass every other display's to the handlers
 * installed before them. A host that installs its own handlers afterwards
 * must keep what XSetErrorHandler and XSetIOErrorHandler answered and call
 * it for every display that is not the host's: otherwise an error on the
 * engine's connection reaches the host's handler, or Xlib's default one,
 * which ends the process.
 *
 * Results. Unless said otherwise an export answers 0, or -1 when no graphics
 * window of that name is open (also for a null name). The commands a window
 * runs print their errors through the engine's print function; the export
 * does not answer them.
 */
#ifndef RIL_WINDOWS_H
#define RIL_WINDOWS_H

#include <stdint.h>

#include "ril.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct RilDC RilDC;
typedef struct RilWindow RilWindow; /* null = none */

/* Messages of the window procedures. */
#define RIL_MSG_SIZE 1        /* lparam: client width | height << 16 */
#define RIL_MSG_ACTIVATE 2    /* wparam: nonzero when activated */
#define RIL_MSG_PAINT 3
#define RIL_MSG_CLOSE 4
#define RIL_MSG_MOUSEMOVE 5   /* lparam: x & 0xFFFF | y << 16 (client pixels) */
#define RIL_MSG_LBUTTONDOWN 6 /* lparam as for RIL_MSG_MOUSEMOVE */
#define RIL_MSG_RBUTTONDOWN 7 /* lparam as for RIL_MSG_MOUSEMOVE */
#define RIL_MSG_KEYDOWN 8     /* wparam: key code */
#define RIL_MSG_COMMAND 9     /* wparam: the control's id */

typedef intptr_t (*RilWindowProc)(RilWindow *window, unsigned int message, uintptr_t wparam, intptr_t lparam);

/* The places and sizes a window can have, in pixels: what X can hold, the
 * same without a display. Sizes start at 0. */
#define RIL_WINDOW_PLACE_MIN (-32768)
#define RIL_WINDOW_PLACE_MAX 32767
#define RIL_WINDOW_SIZE_MAX 32767

typedef struct RilRect {
    int x;
    int y;
    int width;
    int height;
} RilRect;

/* ---- Painting into a host's pixels -------------------------------------- */

/* A device context over a caller's ARGB32 pixels (stride bytes per row),
 * which must outlive it; null when none can be made (no pixels, a size
 * below 1, a stride too small for the width). */
RIL_API RilDC *RilCreateDC(void *pixels, int width, int height, int stride);
RIL_API void RilDeleteDC(RilDC *dc);

/* The picture of a graphic structure or frame, white behind it, in the
 * rectangle. 0; -2 without a context, a name or items; the lookup's code
 * (ERR_NOT_FOUND); ERR_TYPE_OR_USAGE for another kind of entry. The picture
 * is drawn as it stands, not rebuilt: build it first ("setimg", or
 * RIL_set_graphic_lowlevelimg). */
RIL_API int draw_RIL_graphic2DC(RilDC *dc, const char *name, int x, int y, int width, int height);
/* The same on an engine window's client surface; -2 for a handle that is
 * no engine window. */
RIL_API int draw_RIL_graphic(RilWindow *window, const char *name, int x, int y, int width, int height);
/* An image entry stretched over the rectangle; 0, or 1 when it, the context
 * or the rectangle is missing. */
RIL_API int DrawImage(RilDC *dc, const char *name, const RilRect *rect);

/* ---- Events ------------------------------------------------------------- */

/* Handles the display's waiting events; never waits. Answers how many it
 * handled: 0 without a display, while a command runs, or when called from
 * inside an event. It handles at most a thousand a call, so that a flood
 * leaves the host its turn: after a call that answered more than 0, call it
 * again before a wait that has no timeout, since events the engine has
 * already read no longer show on the descriptor. A window uncovered many
 * times while events wait paints once, when they have been handled (or
 * after a fifth of a second of them). */
RIL_API int RilHandleWindowEvents(void);
/* The descriptor of the engine's display connection, for hosts that wait
 * with select or poll (readable: call RilHandleWindowEvents); -1 without a
 * display. The first call connects. */
RIL_API int RilWindowEventFd(void);

/* ---- Graphics windows --------------------------------------------------- */

/* A graphics window (class "GrWindow") shows one graphic, known by the name
 * it was shown with; as many may be open as memory holds. On a display it
 * is a top-level X window titled with that name, of X class "GrWindow",
 * 400 by 400 pixels at (0, 0) unless opened with ShowGraphicWindowAt.
 *
 * Each window keeps:
 * - its view, the word DrawGraphics sends with "setimg NAME -t VIEW": "net"
 *   until SetGraphicsType says otherwise;
 * - its event macro: "select" until SetGraphicsMacro says otherwise;
 * - the points clicked since the last event. A left click adds one and
 *   draws the line through them; a right click adds its own and runs the
 *   event: "runevent NAME -maymiss -emac MACRO; x y ..." with the points as
 *   fractions of the client area (y upwards). For each object found at the
 *   one point, or inside the polygon of several, the engine runs
 *       runcmd MACRO NAME ID J N
 *   with echo off: MACRO is the event macro's text, its own words first
 *   (so "rec tag" gives $1 tag, $2 NAME, $3 ID, $4 J, $5 N), ID the object,
 *   J = 1 .. N the count among the N found. A click on nothing runs nothing
 *   and prints nothing. When no macro or command file has the macro's first
 *   word the click only forgets the points; an empty macro keeps adding
 *   points and runs nothing. After the event the points are forgotten and
 *   the window is drawn again (DrawGraphics). None of these lines is echoed:
 *   the user sees what the macro prints. */

/* Opens the window of the graphic and paints the picture as it stands:
 * white until the picture is built (DrawGraphics builds it). 1 opened, 0
 * already open (painted again), -1 for a null name or when no window can
 * be made, -2 (ERR_NO_MEMORY) when there is no memory for the picture of a
 * window that size (nothing opened or moved); -104 (ERR_NOT_FOUND) when
 * the name names no entry, -118 (ERR_TYPE_OR_USAGE) when it is no graphic
 * structure or frame: no window is opened then, and one already open for
 * the name is painted white. */
RIL_API int ShowGraphicWindow(const char *name);
/* ShowGraphicWindow with the client area's place and size: a window it
 * opens is made there, so it never shows anywhere else first; one already
 * open is moved there (x and y as for SetRILWindowLoc). The same answers,
 * and -1, with nothing opened or moved, for a width or height below 0 or
 * above RIL_WINDOW_SIZE_MAX or an x or y outside RIL_WINDOW_PLACE_MIN ..
 * RIL_WINDOW_PLACE_MAX. */
RIL_API int ShowGraphicWindowAt(const char *name, int x, int y, int width, int height);
/* The class's window procedure, for a host that forwards messages. */
RIL_API intptr_t MainWndProc(RilWindow *window, unsigned int message, uintptr_t wparam, intptr_t lparam);
/* Builds the picture ("setimg NAME -t VIEW", its errors printed) and paints
 * it with the clicked points. 0; -1 when no window shows the name; -104 or
 * -118 when the name is no longer a graphic structure or frame (the window
 * is painted white); ERR_REPORTED (-10000) when "setimg" failed otherwise,
 * an unknown view for one (its error printed). */
RIL_API int DrawGraphics(const char *name);
/* Paints the picture as it stands and the clicked points; always 0. */
RIL_API int RedrawGraphics(const char *name);
/* The event macro: a macro or command file name and words of its own; null
 * is the empty text. */
RIL_API int SetGraphicsMacro(const char *name, const char *macro);
/* The view sent with "setimg": "net" or "vec"; null is the empty text. */
RIL_API int SetGraphicsType(const char *name, const char *view);
/* Places and sizes the window's client area; x and y are relative to its
 * parent's client area (the screen for a window without one). -1, and the
 * window stays as it was, also for a width or height below 0 or above
 * RIL_WINDOW_SIZE_MAX, an x or y outside RIL_WINDOW_PLACE_MIN ..
 * RIL_WINDOW_PLACE_MAX, or no memory for a window of that size. */
RIL_API int SetRILWindowLoc(const char *name, int x, int y, int width, int height);
/* The parent is an engine window, null (the screen), or on a display the id
 * of an X window of the host's, cast to the handle type. 0 also when the id
 * names no X window: nothing changes then. A window whose parent is
 * destroyed goes with it (its name is free again). */
RIL_API int SetRILWindowPrnt(const char *name, RilWindow *parent);
/* The parent is the engine's top-level window of that title, else on a
 * display a top-level X window of that title; -1 when there is none. */
RIL_API int ConnectRILWindows(const char *name, const char *title);
/* Forgets the clicked points and paints the picture without them. */
RIL_API int ClearCoordinates(const char *name);

/* ---- The rotator -------------------------------------------------------- */

/* The rotator (class "Rotator"), one window at most: buttons that turn the
 * viewpoint of the graphic of the last graphics window activated, in whole
 * degrees, by sending "viewp NAME -xy A -yz B -dz D" and drawing that
 * window again. Opens it or attaches it again; 0, -1 when it cannot be
 * made. */
RIL_API int ShowRotatorWindow(void);
RIL_API intptr_t RotatorProc(RilWindow *window, unsigned int message, uintptr_t wparam, intptr_t lparam);
/* Attaches the rotator to a graphic and reads its viewpoint (null or ""
 * detaches it); always 0. */
RIL_API int SetRotatorWindow(const char *name);

/* ---- Older names of the same functions ---------------------------------- */

RIL_API int rilDrawGrp(RilWindow *window, const char *name, int x, int y, int width, int height);
RIL_API int rilDrawGrp2DC(RilDC *dc, const char *name, int x, int y, int width, int height);
RIL_API int rilShowGrpWin(const char *name);
RIL_API int rilDrawGrpWin(const char *name);
RIL_API int rilRedrawGrpWin(const char *name);
RIL_API int rilSetGrpType(const char *name, const char *view);
RIL_API int rilSetWinLoc(const char *name, int x, int y, int width, int height);
RIL_API int rilSetPrntWnd(const char *name, RilWindow *parent);
RIL_API int rilSetPrntWndByName(const char *name, const char *title);
RIL_API int rilSetGrpMacro(const char *name, const char *macro);
RIL_API int rilClearGrpCoords(const char *name);
RIL_API int rilShowRotWin(void);
RIL_API int rilSetRotWin(const char *name);

#ifdef __cplusplus
}
#endif

#endif /* RIL_WINDOWS_H */
