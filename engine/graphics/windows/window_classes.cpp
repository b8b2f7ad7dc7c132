// The window classes of the engine's own windows, and the repaint of the
// message window a host registered.
#include "graphics/platform/window_layer.h"
#include "ril_windows.h"
#include "graphics/structures/graphics_services.h"

namespace ril {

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
