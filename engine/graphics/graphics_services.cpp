// Services of the graphics engine for the floors below it: the window
// classes of the engine's own windows, the message window's repaint, and
// the placeholder of PostScript output, which fails cleanly.
#include "graphics/graphics_services.h"

#include "graphics/platform/window_layer.h"
#include "graphics/ril_windows.h"

namespace ril {

int write_graphic_postscript(root_handle, const char *, const char *, const char *, int, int, int, int, int)
{
    return ERR_NOT_IMPLEMENTED;
}

int register_graphics_window_class(void *)
{
    register_window_class("GrWindow", MainWndProc);
    return 0;
}

int register_rotator_window_class(void *)
{
    register_window_class("Rotator", RotatorProc);
    return 0;
}

namespace {
long repaints = 0;
}

void platform_invalidate_window(void *window, int erase)
{
    // The host hands the handle over as a void pointer: only a window of
    // the layer is repainted.
    auto *known = static_cast<RilWindow *>(window);
    if (!is_window(known))
        return;
    repaints++;
    invalidate(known, erase != 0);
}

long invalidated_window_count() { return repaints; }

}  // namespace ril
