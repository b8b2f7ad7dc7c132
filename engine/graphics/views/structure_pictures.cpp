// A graphic structure's current picture: built on request, fetched by
// hosts and painters, freed on request, and hit-tested.
#include <cstring>

#include "graphics/structures/graphic_structure.h"
#include "graphics/structures/graphics_services.h"
#include "graphics/views/hit_tests.h"
#include "graphics/views/image_items.h"
#include "graphics/views/renderers.h"

namespace ril {

owned_image::~owned_image() { free_image_items(&head); }

int get_graphic_image(root_handle root, const char *path, ImageItem **head)
{
    // The output is cleared before the lookup, so a failed lookup hands back null. A structure
    // that has no picture yet gives 0 with a null head.
    if (head)
        *head = nullptr;
    graphic_structure *g = nullptr;
    int r = find_graphic_structure(root, path, &g);
    if (!r && head)
        *head = g->image.head;
    return r;
}

int render_graphic_image(root_handle root, const char *path, const char *view)
{
    graphic_structure *g = nullptr;
    int r = find_graphic_structure(root, path, &g);
    if (r)
        return r;
    // The renderers push onto whatever list they are given, so the old items must go first or both
    // pictures would mix. Pointers fetched earlier through get_graphic_image dangle from here on,
    // and the old picture is lost even when the view turns out to be unknown.
    free_image_items(&g->image.head);
    int mode = g->header.view_mode;
    // A given view overrides the structure's own mode. Any name but "net" and "vec" falls through
    // to ERR_GRAPH_TYPE.
    if (view)
        mode = std::strcmp(view, "net") == 0 ? GRAPHIC_VIEW_NET
               : std::strcmp(view, "vec") == 0 ? GRAPHIC_VIEW_VECTOR
                                               : GRAPHIC_VIEW_UNBOUND;
    if (mode == GRAPHIC_VIEW_NET)
        return render_net_view(*g, 1, &g->image.head);
    if (mode == GRAPHIC_VIEW_VECTOR)
        return render_vec_view(*g, 1, &g->image.head);
    return ERR_GRAPH_TYPE;
}

int clear_graphic_image(root_handle root, const char *path)
{
    graphic_structure *g = nullptr;
    int r = find_graphic_structure(root, path, &g);
    if (!r)
        free_image_items(&g->image.head);
    return r;
}

int find_graphic_point(root_handle root, const char *path, float x, float y, int32_t *id)
{
    *id = -1;
    graphic_structure *g = nullptr;
    int r = find_graphic_structure(root, path, &g);
    if (r)
        return r;
    // The test runs on the items as last rendered, so x and y are compared with coordinates
    // already turned, projected and clipped.
    return find_object_at_point(x, y, id, g->image.head);
}

int find_graphic_region(root_handle root, const char *path, const float *points, int count,
                        std::vector<int32_t> &ids)
{
    ids.clear();
    graphic_structure *g = nullptr;
    int r = find_graphic_structure(root, path, &g);
    if (r)
        return r;
    return find_objects_in_region(points, count, ids, g->image.head);
}

}  // namespace ril
