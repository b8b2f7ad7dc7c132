// Buttons and labels drawn with the device context, in the default font.
#include "graphics/platform/window_controls.h"

#include <string>

namespace ril {

namespace {

constexpr rgb_colour border_grey{100, 100, 100};
constexpr rgb_colour button_face{225, 225, 225};
constexpr rgb_colour held_face{190, 190, 190};
constexpr rgb_colour label_face{255, 255, 255};
constexpr rgb_colour text_black{0, 0, 0};

void draw_border(RilDC *dc, int width, int height)
{
    set_pen(dc, border_grey, 1);
    set_no_brush(dc);
    move_to(dc, 0, 0);
    line_to(dc, width - 1, 0);
    line_to(dc, width - 1, height - 1);
    line_to(dc, 0, height - 1);
    line_to(dc, 0, 0);
}

// A bordered face with the control's text, centred or from the left edge;
// shift moves the text down and right (a button held down).
void paint_face(RilWindow *control, rgb_colour face, bool centred, int shift)
{
    RilDC *dc = get_dc(control);
    if (!dc)
        return;
    const int w = control->width;
    const int h = control->height;
    fill_rect(dc, 0, 0, w, h, face);
    draw_border(dc, w, h);
    set_text_colour(dc, text_black);
    const int left = centred ? (w - text_width(dc, control->text)) / 2 : 4;
    const int top = (h - line_height(dc)) / 2;
    text_line(dc, left + shift, top + shift, control->text, 1, 1, w - 2, h - 2);
    release_dc(control, dc);
}

}  // namespace

bool is_control(const RilWindow *window)
{
    return window->class_name == "Button" || window->class_name == "Static";
}

void paint_control(RilWindow *control)
{
    if (!is_window(control) || control->width <= 0 || control->height <= 0)
        return;
    if (control->class_name == "Button")
        paint_face(control, control->pressed ? held_face : button_face, true, control->pressed ? 1 : 0);
    else if (control->class_name == "Static")
        paint_face(control, label_face, false, 0);
}

// A "Button" sends nothing by itself: a click (the display's, or
// click_button standing in for the user) does.
intptr_t button_proc(RilWindow *window, unsigned message, uintptr_t wparam, intptr_t lparam)
{
    if (message == RIL_MSG_PAINT) {
        paint_control(window);
        return 0;
    }
    return default_window_proc(window, message, wparam, lparam);
}

// A "Static" only shows its text.
intptr_t static_proc(RilWindow *window, unsigned message, uintptr_t wparam, intptr_t lparam)
{
    if (message == RIL_MSG_PAINT) {
        paint_control(window);
        return 0;
    }
    return default_window_proc(window, message, wparam, lparam);
}

}  // namespace ril
