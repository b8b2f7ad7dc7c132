// A structure's picture: built by view word or by the structure's view
// mode, fetched, cleared, and hit-tested through the wrappers.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "graphic_host.h"
#include "graphics/structures/graphic_settings.h"
#include "graphics/structures/graphics_services.h"
#include "image_dump.h"

namespace ril {
namespace {

using Pictures = GraphicHost;

bool has_order(const ImageItem *first, float order)
{
    for (; first; first = first->next)
        if (first->order == order)
            return true;
    return false;
}

TEST_F(Pictures, AViewWordOtherThanNetOrVecLeavesNoPicture)
{
    data_graph({0.2f}, {0.3f});
    ASSERT_EQ(0, render_graphic_image(sys(), "g", "net"));
    ImageItem *head = nullptr;
    ASSERT_EQ(0, get_graphic_image(sys(), "g", &head));
    ASSERT_NE(nullptr, head);
    for (const char *word : {"Net", "grid", ""}) {
        EXPECT_EQ(ERR_GRAPH_TYPE, render_graphic_image(sys(), "g", word)) << word;
        ASSERT_EQ(0, get_graphic_image(sys(), "g", &head));
        EXPECT_EQ(nullptr, head) << word;
    }
    // A structure never bound has no view mode to go by.
    make("unbound");
    EXPECT_EQ(ERR_GRAPH_TYPE, render_graphic_image(sys(), "unbound", nullptr));
    EXPECT_EQ(0, render_graphic_image(sys(), "unbound", "vec"));
    EXPECT_EQ(ERR_NOT_FOUND, render_graphic_image(sys(), "nothing", "net"));
    EXPECT_EQ(ERR_NOT_FOUND, get_graphic_image(sys(), "nothing", &head));
    EXPECT_EQ(nullptr, head);
}

TEST_F(Pictures, WithoutAWordTheViewModeChoosesTheRenderer)
{
    make_lattice_map("m", 2, 2);
    ASSERT_EQ(0, run("mkgrp net -s m").result);
    ASSERT_EQ(0, run("mkgrp vec").result);
    ASSERT_EQ(0, render_graphic_image(sys(), "net", nullptr));
    EXPECT_TRUE(has_order(structure("net")->image.head, 30));  // nodes
    ASSERT_EQ(0, render_graphic_image(sys(), "vec", nullptr));
    // The vector view's placeholder, at the back.
    ImageItem *head = nullptr;
    ASSERT_EQ(0, RIL_get_graphic_lowlevelimg(host(), "vec", &head));
    EXPECT_EQ("none id -1 order 0.0000 flags 0 fg -1 bg -1 mode 0 at 0.8500 1.0000 -100.0000 | \n",
              dump_image(head));
}

size_t texts_in(const ImageItem *first)
{
    size_t n = 0;
    for (; first; first = first->next)
        n += first->kind == ITEM_TEXT;
    return n;
}

// mkgrp over a map draws the map from its making on, and the map's axes keep
// their scales (so their ticks) at every layer the structure shows.
TEST_F(Pictures, AMapIsDrawnFromItsMakingAndItsAxesFollowTheLayer)
{
    make_lattice_map("m", 2, 3);  // 1 + 4 + 16 neurons
    ASSERT_EQ(0, run("mkgrp g -s m").result);
    graphic_structure *g = structure("g");
    for (const subgraph &s : g->subgraphs) {
        EXPECT_GT(s.size, 0.0f) << s.index;
        EXPECT_EQ(4u, s.corners.size()) << s.index;
    }
    EXPECT_EQ(0.25f, g->subgraphs[1].x);
    EXPECT_EQ(0.75f, g->subgraphs[4].y);
    ASSERT_EQ(0, render_graphic_image(sys(), "g", "net"));
    const size_t ticks = texts_in(g->image.head);
    EXPECT_GT(ticks, 0u);
    const std::vector<std::string> scales = run("getg g scales axis").reply;
    EXPECT_EQ(9u, scales.size());  // x, y and z: name, minimum, maximum

    for (const char *layer : {"layer g -l 1", "layer g -l 2 -min 2"}) {
        SCOPED_TRACE(layer);
        ASSERT_EQ(0, run(layer).result);
        EXPECT_EQ(scales, run("getg g scales axis").reply);
        ASSERT_EQ(0, render_graphic_image(sys(), "g", "net"));
        EXPECT_EQ(ticks, texts_in(g->image.head));
    }
}

TEST_F(Pictures, ClearingFreesThePictureAndKeepsTheSettings)
{
    graphic_structure *g = data_graph({0.2f}, {0.3f});
    const size_t specs = g->specs.size();
    ASSERT_EQ(0, render_graphic_image(sys(), "g", "net"));
    EXPECT_EQ(0, clear_graphic_image(sys(), "g"));
    ImageItem *head = nullptr;
    ASSERT_EQ(0, get_graphic_image(sys(), "g", &head));
    EXPECT_EQ(nullptr, head);
    EXPECT_EQ(specs, g->specs.size());
    EXPECT_EQ(0, clear_graphic_image(sys(), "g"));
    EXPECT_EQ(ERR_NOT_FOUND, clear_graphic_image(sys(), "nothing"));
}

TEST_F(Pictures, HitTestsRunOverTheCurrentPicture)
{
    data_graph({0.2f, 0.8f}, {0.3f, 0.6f});
    int32_t id = 0;
    std::vector<int32_t> ids = {9};
    const float everything[] = {0, 0, 1, 0, 1, 1, 0, 1};
    // Before any render there is nothing to hit.
    EXPECT_EQ(ERR_NO_OBJECT_AT_POINT, find_graphic_point(sys(), "g", 0.2f, 0.3f, &id));
    EXPECT_EQ(-1, id);
    EXPECT_EQ(ERR_NO_OBJECT_IN_REGION, find_graphic_region(sys(), "g", everything, 4, ids));
    EXPECT_TRUE(ids.empty());

    ASSERT_EQ(0, render_graphic_image(sys(), "g", "net"));
    EXPECT_EQ(0, find_graphic_point(sys(), "g", 0.81f, 0.62f, &id));
    EXPECT_EQ(1, id);
    EXPECT_EQ(0, find_graphic_region(sys(), "g", everything, 4, ids));
    std::sort(ids.begin(), ids.end());  // both nodes lie at one depth and order: any order
    EXPECT_EQ((std::vector<int32_t>{0, 1}), ids);
    // The picture is what was rendered: moving a node changes nothing
    // until the next render.
    structure("g")->subgraphs[1].x = 0.5f;
    EXPECT_EQ(0, find_graphic_point(sys(), "g", 0.81f, 0.62f, &id));
    EXPECT_EQ(ERR_NOT_FOUND, find_graphic_point(sys(), "nothing", 0, 0, &id));
    EXPECT_EQ(ERR_NOT_FOUND, find_graphic_region(sys(), "nothing", everything, 4, ids));
}

}  // namespace
}  // namespace ril
