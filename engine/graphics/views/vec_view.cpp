// The vector view: the subgraphs of the layer range as horizontal bands
// from the bottom up, each drawn by the cell renderer, then data points,
// axes and vector fields. It draws no nodes, links, contours or
// trajectories, and always rotates and sorts.
#include "graphics/structures/memory_guard.h"
#include "graphics/views/renderers.h"
#include "graphics/views/view_parts.h"

namespace ril {
namespace {

constexpr uint32_t mode_axis = 0x100;
constexpr uint32_t mode_datplc = 0x400;
constexpr uint32_t mode_vecfld = 0x4000;

bool in_layers(const graphic_structure &g, const subgraph &s)
{
    return s.layer >= g.first_layer && s.layer <= g.last_layer;
}

// Band k of n: the full width, k/n up, 0.95/n high; hidden subgraphs too.
int render_bands(const graphic_structure &g, ImageItem **list)
{
    int n = 0;
    for (const subgraph &s : g.subgraphs)
        n += in_layers(g, s);
    int k = 0;
    for (const subgraph &s : g.subgraphs) {
        if (!in_layers(g, s))
            continue;
        const float y0 = static_cast<float>(k) / static_cast<float>(n);
        int r = render_subgraph(g, s, k, 0, y0, 1.0f, 0.95f / static_cast<float>(n), list);
        if (r)
            return r;
        k++;
    }
    return 0;
}

int render_vec_parts(const graphic_structure &g, int placeholder, ImageItem **list)
{
    int r = 0;
    if (placeholder) {
        item_place at;
        at.x = 0.85f;
        at.y = 1.0f;
        at.z = -100;
        r = push_bare_item(list, at);
    }
    if (!r)
        r = render_free_items(g, list);
    if (!r)
        r = render_bands(g, list);
    if (!r && mode_on(g, 0, mode_datplc))
        r = render_data_points(g.data_points, {}, list);
    if (!r && mode_on(g, 0, mode_axis))
        r = render_axes(g, {}, list);
    if (!r && mode_on(g, 0, mode_vecfld))
        r = render_vector_fields(g, list);
    return r;
}

}  // namespace

int render_vec_view(const graphic_structure &g, int placeholder, ImageItem **list)
{
    return memory_guard([&] {
        int r = render_vec_parts(g, placeholder, list);
        if (r)
            return r;
        return finish_view(g, true, true, list);
    });
}

}  // namespace ril
