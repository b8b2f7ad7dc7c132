// The window and painter exports. Each runs in the "C" locale, whatever
// locale the host set: the event text and the commands sent carry numbers.
#include "ril_windows.h"

#include "graphics/windows/graphic_painter.h"
#include "graphics/windows/graphics_windows.h"
#include "graphics/windows/rotator_window.h"
#include "kernel/host/host.h"
#include "kernel/platform/c_locale.h"

// Gives a host global functions for painting, windows and the rotator, and forwards each call to
// namespace ril. The locale guard is the first statement of a forwarding function, so it is in
// force during the call and ends only once the result is known. A host with its own pixels calls
// RilCreateDC, paints with the context it returns, and ends with RilDeleteDC. The older names at
// the end call the newer exports instead of namespace ril, and so get the guard and the argument
// checks from them.
RilDC *RilCreateDC(void *pixels, int width, int height, int stride)
{
    ril::c_locale_scope guard;
    // ARGB32 takes four bytes a pixel, so a width of 100 needs a stride of at least 400; a stride
    // of 399 gives null.
    if (!pixels || width <= 0 || height <= 0 || stride < cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width))
        return nullptr;
    // Cairo does not copy the pixels: painting lands in the caller's buffer, which must stay
    // allocated for as long as the context uses the surface.
    cairo_surface_t *surface =
        cairo_image_surface_create_for_data(static_cast<unsigned char *>(pixels), CAIRO_FORMAT_ARGB32, width, height, stride);
    RilDC *dc = ril::create_dc(surface);
    cairo_surface_destroy(surface);  // the context holds its own reference
    return dc;
}

void RilDeleteDC(RilDC *dc)
{
    ril::c_locale_scope guard;
    ril::delete_dc(dc);
}

int draw_RIL_graphic2DC(RilDC *dc, const char *name, int x, int y, int width, int height)
{
    ril::c_locale_scope guard;
    // A missing context answers -2 here but 1 in DrawImage, so a caller cannot use one test for
    // both.
    if (!dc)
        return -2;
    return ril::paint_graphic(dc, &ril::global_np, name, x, y, width, height);
}

int draw_RIL_graphic(RilWindow *window, const char *name, int x, int y, int width, int height)
{
    ril::c_locale_scope guard;
    return ril::draw_graphic_in_window(window, name, x, y, width, height);
}

int DrawImage(RilDC *dc, const char *name, const RilRect *rect)
{
    ril::c_locale_scope guard;
    // The rectangle is read field by field below, so a null one has to be turned away first.
    if (!dc || !rect)
        return 1;
    return ril::paint_image_entry(dc, &ril::global_np, name, rect->x, rect->y, rect->width, rect->height);
}

int RilHandleWindowEvents(void)
{
    ril::c_locale_scope guard;
    return ril::handle_window_events();
}

int RilWindowEventFd(void)
{
    ril::c_locale_scope guard;
    return ril::window_event_fd();
}

int ShowGraphicWindow(const char *name)
{
    ril::c_locale_scope guard;
    // The null place is the only difference from ShowGraphicWindowAt, which hands over a position
    // and size.
    return ril::show_graphic_window(name, nullptr);
}

int ShowGraphicWindowAt(const char *name, int x, int y, int width, int height)
{
    ril::c_locale_scope guard;
    // The place lives only until this function returns, so its address must not be kept beyond the
    // call.
    const ril::window_place place{x, y, width, height};
    return ril::show_graphic_window(name, &place);
}

// Registered as the procedure of the class "GrWindow", so a message can arrive without passing
// through another export; that is why it takes a guard of its own.
intptr_t MainWndProc(RilWindow *window, unsigned int message, uintptr_t wparam, intptr_t lparam)
{
    ril::c_locale_scope guard;
    return ril::graphics_window_proc(window, message, wparam, lparam);
}

int DrawGraphics(const char *name)
{
    ril::c_locale_scope guard;
    return ril::draw_graphics_window(name);
}

int RedrawGraphics(const char *name)
{
    ril::c_locale_scope guard;
    return ril::redraw_graphics_window(name);
}

int SetGraphicsMacro(const char *name, const char *macro)
{
    ril::c_locale_scope guard;
    return ril::set_graphics_macro(name, macro);
}

int SetGraphicsType(const char *name, const char *view)
{
    ril::c_locale_scope guard;
    return ril::set_graphics_type(name, view);
}

int SetRILWindowLoc(const char *name, int x, int y, int width, int height)
{
    ril::c_locale_scope guard;
    return ril::set_graphics_window_place(name, x, y, width, height);
}

int SetRILWindowPrnt(const char *name, RilWindow *parent)
{
    ril::c_locale_scope guard;
    return ril::set_graphics_window_parent(name, parent);
}

int ConnectRILWindows(const char *name, const char *title)
{
    ril::c_locale_scope guard;
    return ril::connect_graphics_window(name, title);
}

int ClearCoordinates(const char *name)
{
    ril::c_locale_scope guard;
    return ril::clear_graphics_coordinates(name);
}

int ShowRotatorWindow(void)
{
    ril::c_locale_scope guard;
    return ril::show_rotator_window();
}

// The procedure of the class "Rotator", with its own guard for the same reason as MainWndProc.
intptr_t RotatorProc(RilWindow *window, unsigned int message, uintptr_t wparam, intptr_t lparam)
{
    ril::c_locale_scope guard;
    return ril::rotator_proc(window, message, wparam, lparam);
}

int SetRotatorWindow(const char *name)
{
    ril::c_locale_scope guard;
    // A std::string cannot be built from a null pointer, so null is turned into the empty name,
    // which detaches the rotator.
    return ril::attach_rotator(name ? name : "");
}

// ---- Older names -------------------------------------------------------------

int rilDrawGrp(RilWindow *window, const char *name, int x, int y, int width, int height)
{
    return draw_RIL_graphic(window, name, x, y, width, height);
}

int rilDrawGrp2DC(RilDC *dc, const char *name, int x, int y, int width, int height)
{
    return draw_RIL_graphic2DC(dc, name, x, y, width, height);
}

int rilShowGrpWin(const char *name) { return ShowGraphicWindow(name); }
int rilDrawGrpWin(const char *name) { return DrawGraphics(name); }
int rilRedrawGrpWin(const char *name) { return RedrawGraphics(name); }
int rilSetGrpType(const char *name, const char *view) { return SetGraphicsType(name, view); }

int rilSetWinLoc(const char *name, int x, int y, int width, int height)
{
    return SetRILWindowLoc(name, x, y, width, height);
}

int rilSetPrntWnd(const char *name, RilWindow *parent) { return SetRILWindowPrnt(name, parent); }
// Takes the parent by title, where rilSetPrntWnd takes its window handle.
int rilSetPrntWndByName(const char *name, const char *title) { return ConnectRILWindows(name, title); }
int rilSetGrpMacro(const char *name, const char *macro) { return SetGraphicsMacro(name, macro); }
int rilClearGrpCoords(const char *name) { return ClearCoordinates(name); }
int rilShowRotWin(void) { return ShowRotatorWindow(); }
int rilSetRotWin(const char *name) { return SetRotatorWindow(name); }
