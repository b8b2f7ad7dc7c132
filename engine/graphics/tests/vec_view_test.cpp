// The vector view: the placeholder, one band per subgraph of the layer
// range, and what it leaves out.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "graphic_host.h"
#include "graphics/structures/graphics_services.h"
#include "graphics/views/image_items.h"
#include "graphics/views/renderers.h"
#include "image_dump.h"

namespace ril {
namespace {

using VecView = GraphicHost;

TEST_F(VecView, WithoutSubgraphsItHoldsThePlaceholderAlone)
{
    graphic_structure *g = vector_graph(0);
    owned_image list;
    EXPECT_EQ(0, render_vec_view(*g, 1, &list.head));
    EXPECT_EQ("none id -1 order 0.0000 flags 0 fg -1 bg -1 mode 0 at 0.8500 1.0000 -100.0000 | \n",
              dump_image(list.head));
    // The second argument decides about the placeholder: with 0 the same graph gives an empty
    // list, and that still counts as success.
    owned_image none;
    EXPECT_EQ(0, render_vec_view(*g, 0, &none.head));
    EXPECT_EQ(nullptr, none.head);
}

// Four of the five subgraphs lie in the layer range, so each gets a band 1/4 = 0.25 high, of which
// the box covers 95 per cent: 0.2375. The hidden s1 keeps its band at 0.25, while s3 takes no
// room, so s4 moves up to 0.75.
TEST_F(VecView, EverySubgraphOfTheLayerRangeGetsABandHiddenOnesToo)
{
    graphic_structure *g = vector_graph(5);
    g->display_modes[0] = 0;
    // All that is drawn with these masks is label text, and the cast to TextShape in the loop
    // below relies on that.
    g->display_modes[2] = 0x2;  // the label block shows each band's rectangle
    for (subgraph &s : g->subgraphs)
        s.labels = {"s" + std::to_string(s.id)};
    g->subgraphs[1].visible = 0;
    g->subgraphs[3].layer = 1;  // outside the range 0 .. 0
    owned_image list;
    ASSERT_EQ(0, render_vec_view(*g, 0, &list.head));
    std::vector<std::string> boxes;
    for (const ImageItem *item : items_of(list.head)) {
        const TextShape &t = *static_cast<const TextShape *>(item->shape);
        char line[96];
        // A box is stored relative to its item's anchor, so its position in the picture is the
        // anchor plus dx and dy.
        std::snprintf(line, sizeof line, "%s %.4f %.4f %.4f %.4f", t.text, static_cast<double>(item->x + t.dx),
                      static_cast<double>(item->y + t.dy), static_cast<double>(t.width),
                      static_cast<double>(t.height));
        boxes.push_back(line);
    }
    std::sort(boxes.begin(), boxes.end());  // equal depth and order: any order
    EXPECT_EQ(std::vector<std::string>({
                  "s0 0.0000 0.0000 1.0000 0.2375",
                  "s1 0.0000 0.2500 1.0000 0.2375",
                  "s2 0.0000 0.5000 1.0000 0.2375",
                  "s4 0.0000 0.7500 1.0000 0.2375",
              }),
              boxes);
}

TEST_F(VecView, ItDrawsNoNodesLinksContoursOrTrajectories)
{
    // The graph is given nodes, a link, contours, trajectories and subgraph links, so that their
    // absence from the picture is the view's doing and not due to missing data.
    graphic_structure *g = vector_graph(2);
    for (subgraph &s : g->subgraphs) {
        s.node_shape = NODE_CIRCLE;
        s.size = 0.1f;
        s.group_colours = {1002};
    }
    ASSERT_EQ(0, new_link_set("topo", g->topo_links));
    g->topo_links->pairs = {0, 1};
    drawable *d = nullptr;
    for (drawable_list *list : {&g->contours, &g->trajectories, &g->subgraphs[0].links}) {
        ASSERT_EQ(0, find_or_add_drawable(*list, "d", &d));
        d->values = {{0.1f, 0.1f, 0, 0.5f, 0.5f, 0}, {0.2f, 0.2f, 0, 0.5f, 0.5f, 0}};
    }
    // Without a view word the structure's own view mode chooses the renderer, here the vector
    // view.
    ASSERT_EQ(0, render_graphic_image(sys(), "g", nullptr));
    // The placeholder and the two sub-axis lines of each band.
    EXPECT_EQ("none 1 line 4", kind_counts(g->image.head));
    // The counter-check: the net view of the same structure must give other counts, which shows
    // that the data set up above can be drawn.
    ASSERT_EQ(0, render_graphic_image(sys(), "g", "net"));
    EXPECT_NE("none 1 line 4", kind_counts(g->image.head));
}

}  // namespace
}  // namespace ril
