// Placeholders of the graphics engine's services that are not built yet
// (frames, PostScript): each fails cleanly with ERR_NOT_IMPLEMENTED.
#include "graphics/graphics_services.h"

namespace ril {

int get_frame_image(root_handle, const char *, ImageItem **head)
{
    if (head)
        *head = nullptr;
    return ERR_NOT_IMPLEMENTED;
}

int render_graphic_frame(root_handle, const char *) { return ERR_NOT_IMPLEMENTED; }

int get_frame_member_place(root_handle, const char *, const char *, float *, float *, float *, float *)
{
    return ERR_NOT_IMPLEMENTED;
}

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
