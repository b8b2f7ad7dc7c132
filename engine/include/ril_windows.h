/*
 * ril_windows.h - the exported window functions of libril.so: the engine's
 * own graphics and rotator windows and the painter behind them.
 *
 * The windows live in the engine's window layer and paint into Cairo image
 * surfaces; every message is handled at once on the calling thread.
 * Everything works on the library's global root (set_global_np). A device
 * context is opaque; a host makes one over its own ARGB32 pixels with
 * RilCreateDC.
 *
 * With DISPLAY set, the windows are also X windows on that display, drawn
 * with Cairo. The display's events (repaints, sizes, clicks, closes) reach
 * them only when the host calls RilHandleWindowEvents, on the thread that
 * runs its commands: between commands, whenever it waits, and at least
 * whenever RilWindowEventFd is readable. A right click's event macro and the
 * rotator's commands run inside that call. Without a display, or when it
 * goes away, the windows stay as they are without one.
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

typedef struct RilRect {
    int x;
    int y;
    int width;
    int height;
} RilRect;

/* A device context over a caller's ARGB32 pixels (stride bytes per row),
 * which must outlive it; null when none can be made. */
RIL_API RilDC *RilCreateDC(void *pixels, int width, int height, int stride);
RIL_API void RilDeleteDC(RilDC *dc);

/* The picture of a graphic structure or frame, white behind it, in the
 * rectangle. 0; -2 without a name or items; the lookup's code; -118 for
 * another kind of entry. The picture is not rebuilt: run "setimg" first. */
RIL_API int draw_RIL_graphic2DC(RilDC *dc, const char *name, int x, int y, int width, int height);
/* The same on a window's client surface. */
RIL_API int draw_RIL_graphic(RilWindow *window, const char *name, int x, int y, int width, int height);
/* An image entry stretched over the rectangle; 0, or 1 when it is missing. */
RIL_API int DrawImage(RilDC *dc, const char *name, const RilRect *rect);

/* Handles the display's waiting events; never waits. Answers how many it
 * handled: 0 without a display, while a command runs, or when called from
 * inside an event. Call it before each wait too: events Xlib has already
 * read no longer show on the descriptor. */
RIL_API int RilHandleWindowEvents(void);
/* The descriptor of the display connection, for hosts that wait with select
 * or poll (readable: call RilHandleWindowEvents); -1 without a display. The
 * first call connects. */
RIL_API int RilWindowEventFd(void);

/* Graphics windows (class "GrWindow", up to 15 registered at once). An
 * unregistered name answers -1. On a display a window is a top-level X
 * window titled with the graphic's name, of X class "GrWindow". */
RIL_API int ShowGraphicWindow(const char *name); /* 1 opened, 0 already open */
RIL_API intptr_t MainWndProc(RilWindow *window, unsigned int message, uintptr_t wparam, intptr_t lparam);
RIL_API int DrawGraphics(const char *name);   /* renders ("setimg") and paints */
RIL_API int RedrawGraphics(const char *name); /* paints; always 0 */
RIL_API int SetGraphicsMacro(const char *name, const char *macro);
RIL_API int SetGraphicsType(const char *name, const char *view);
RIL_API int SetRILWindowLoc(const char *name, int x, int y, int width, int height);
/* The parent is an engine window, null (the screen), or on a display the id
 * of an X window of the host's, cast to the handle type. */
RIL_API int SetRILWindowPrnt(const char *name, RilWindow *parent);
/* The parent is the engine's top-level window of that title, else on a
 * display a top-level X window of that title. */
RIL_API int ConnectRILWindows(const char *name, const char *title);
RIL_API int ClearCoordinates(const char *name);

/* The rotator (class "Rotator"): sets the viewpoint of the attached graphic. */
RIL_API int ShowRotatorWindow(void);
RIL_API intptr_t RotatorProc(RilWindow *window, unsigned int message, uintptr_t wparam, intptr_t lparam);
RIL_API int SetRotatorWindow(const char *name);

/* Older names of the same functions. */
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
