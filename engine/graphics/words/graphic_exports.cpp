// The RIL_ exports of display lists: a host asks the graphics engine to build
// an item's low level image and fetches it. Each runs in the "C" locale,
// whatever locale the host set.
#include "ril.h"

#include "graphics/structures/graphics_services.h"
#include "kernel/platform/c_locale.h"

int RIL_get_graphic_lowlevelimg(root_handle root, const char *path, struct ImageItem **head)
{
    ril::c_locale_scope guard;
    return ril::get_graphic_image(root, path, head);
}

int RIL_set_graphic_lowlevelimg(root_handle root, const char *path, const char *view)
{
    ril::c_locale_scope guard;
    return ril::render_graphic_image(root, path, view);
}

int RIL_get_grpfrm_lowlevelimg(root_handle root, const char *path, struct ImageItem **head)
{
    ril::c_locale_scope guard;
    return ril::get_frame_image(root, path, head);
}

int RIL_set_grpfrm_lowlevelimg(root_handle root, const char *path)
{
    ril::c_locale_scope guard;
    return ril::render_graphic_frame(root, path);
}

int RIL_get_grpfrm_place(root_handle root, const char *frame_path, const char *member, float *x0,
                         float *y0, float *x1, float *y1)
{
    ril::c_locale_scope guard;
    return ril::get_frame_member_place(root, frame_path, member, x0, y0, x1, y1);
}
