// Placeholders of the graphics engine's services that are not built yet
// (PostScript): each fails cleanly with ERR_NOT_IMPLEMENTED.
#include "graphics/graphics_services.h"

namespace ril {

int write_graphic_postscript(root_handle, const char *, const char *, const char *, int, int, int, int, int)
{
    return ERR_NOT_IMPLEMENTED;
}

// The library start-up calls these without testing their results.
int register_graphics_window_class(void *) { return 0; }
int register_rotator_window_class(void *) { return 0; }
void reset_graphics_windows() {}

namespace {
long invalidate_calls = 0;
}

void platform_invalidate_window(void *window, int)
{
    if (window)
        invalidate_calls++;
}

long invalidated_window_count() { return invalidate_calls; }

}  // namespace ril
