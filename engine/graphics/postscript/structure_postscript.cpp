// "wrps": PostScript drawings of graphic structures and frames.
#include "graphics/postscript/postscript_writer.h"
#include "graphics/structures/graphics_services.h"
#include "kernel/namespace/namespace.h"

namespace ril {

// The shell sends whatever its edits hold (0 for text that is not a number),
// so any numbers are taken as they come.
int write_graphic_postscript(root_handle root, const char *name, const char *file, const char *view,
                             int x0, int y0, int width, int height, int font_height)
{
    name_entry *entry = nullptr;
    if (!name || find_entry(root, name, &entry) != 0 || !entry)
        return ERR_NOT_FOUND;
    ImageItem *head = nullptr;
    int rc = 0;
    if (entry->usage == USAGE_GRAPHIC) {
        rc = render_graphic_image(root, name, view);
        if (rc == 0)
            rc = get_graphic_image(root, name, &head);
    } else if (entry->usage == USAGE_GRAPHIC_FRAME) {
        rc = render_graphic_frame(root, name);
        if (rc == 0)
            rc = get_frame_image(root, name, &head);
    } else {
        return 0;
    }
    if (rc != 0)
        return rc;
    if (!head)
        return 0;
    ps_frame f;
    f.x0 = x0;
    f.y0 = y0;
    f.w = width;
    f.h = height;
    f.fh = font_height;
    return write_postscript(head, f, file);
}

}  // namespace ril
