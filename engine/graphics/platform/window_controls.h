// The layer's built-in controls: "Button" (a bordered face with its text in
// the middle, darker while held down) and "Static" (a bordered white box
// with its text). Each paints itself into its own surface, which the
// display shows inside its parent's window.
#pragma once

#include <cstdint>

#include "graphics/platform/window_layer.h"

namespace ril {

bool is_control(const RilWindow *window);
void paint_control(RilWindow *control);
intptr_t button_proc(RilWindow *window, unsigned message, uintptr_t wparam, intptr_t lparam);
intptr_t static_proc(RilWindow *window, unsigned message, uintptr_t wparam, intptr_t lparam);

}  // namespace ril
