// The display side of the window layer: X windows drawn with Cairo. A
// top-level window of the layer gets an X window of its own; its children
// (buttons, labels, the rotator's compass) are drawn into it from their
// surfaces. Every function here does nothing when the layer is headless: no
// DISPLAY, a display that cannot be opened, or one that went away.
#pragma once

#include <cstdint>
#include <string>

struct RilWindow;

namespace ril {

// Whether the layer works on a display; the first call opens the
// connection.
bool on_display();

// A part of a window's client area, in its own pixels.
struct client_part {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};
// Whether a client surface of that size is larger than the screen (false
// headless): such a surface is drawn only where its window is shown.
bool larger_than_screen(int width, int height);
// The part of the window's client area that the screen can show: false
// when that is all of it (headless, a window no larger than the screen, or
// one without an X window of its own); else, asked of the server, the part
// on the screen (empty when none is).
bool x_shown_part(const RilWindow *window, client_part *part);
// The connection's descriptor, or -1.
int x_connection_fd();

// The X window of a top-level window, shown when the window is visible.
void x_create(RilWindow *window);
// Destroys the window's X window; it must still be in the layer's table.
void x_destroy(RilWindow *window);
void x_set_title(RilWindow *window);
// Moves and sizes the X window to the window's place.
void x_place(RilWindow *window);
// Puts the X window under its new parent (a window of the layer, an X window
// of another program, or the screen).
void x_reparent(RilWindow *window);
void x_set_cross_cursor(RilWindow *window);
// Whether an X window of that id exists; false for one of the layer's own.
bool x_foreign_window_exists(uintptr_t id);
// A top-level X window of another program with exactly that title, or 0.
uintptr_t x_find_top_level(const std::string &title);

// Shows on the display what the window's surface and those of the children
// drawn into the same X window hold. Inside a batch, only noted.
void x_present(RilWindow *window);
void x_begin_batch();
// Shows every window noted since the batch began.
void x_end_batch();

// Gives the window its X window (0: none); every change of a window's X
// window goes through here, so that the display's events find their window
// at once.
void set_x_window(RilWindow *window, unsigned long id);
// The layer's window that has that X window, or null.
RilWindow *window_of_x_window(unsigned long id);

// The events waiting on the connection, handled as messages; their number.
int x_handle_events();
// A window that goes away is no longer the active one.
void x_forget_window(RilWindow *window);

// Test accessor: closes the connection (if any) and forgets that it was
// tried, so that the next use reads DISPLAY again.
void x_reset_display();

}  // namespace ril
