// The net view: nodes by shape, group rings and hatching, class-share links,
// data points, neighbour links, contours, axes, trajectories, free items and
// the background, and the engine-wide switches.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "graphic_host.h"
#include "graphics/structures/graphic_settings.h"
#include "graphics/structures/graphics_services.h"
#include "graphics/views/image_items.h"
#include "graphics/views/renderers.h"
#include "graphics/views/view_flags.h"
#include "image_dump.h"
#include "kernel/namespace/namespace.h"

namespace ril {
namespace {

constexpr uint32_t fg = 0x1, bg = 0x2, gcolor = 0x4, gfill = 0x8, axis = 0x100, datplc = 0x400, cntr = 0x1000,
                   cntrlab = 0x2000, traj = 0x8000;

// Draws structures set up by hand and compares the picture's text dump with exact lines, so the
// wording of dump_item and the sequence in which the renderer makes its items both matter.
// Coordinates after the bar are relative to the item's own position.
class NetView : public GraphicHost {
protected:
    void TearDown() override
    {
        // Both switches are engine-wide, and drawn() and several tests change them; without the
        // reset the next test would start with rotation or sorting off.
        reset_net_view_flags();
        GraphicHost::TearDown();
    }

    // Only these modes on: mask 0 as given, the label modes of mask 2.
    static void only(graphic_structure &g, uint32_t mask0, uint32_t mask2 = 0)
    {
        // All four masks are overwritten, so no default mode of the structure can add items to an
        // expected list.
        g.display_modes[0] = mask0;
        g.display_modes[1] = 0;
        g.display_modes[2] = mask2;
        g.display_modes[3] = 0;
    }

    // The net view of g, without rotation, unsorted: items in the reverse of
    // the order they were made.
    static std::vector<std::string> drawn(const graphic_structure &g, owned_image &list)
    {
        // Both switches stay off after the call, until TearDown() resets them. A test that goes on
        // to call render_graphic_image() and needs rotation or sorting has to set them again.
        net_view_rotate = 0;
        net_view_sort = 0;
        EXPECT_EQ(0, render_net_view(g, 1, &list.head));
        std::vector<std::string> lines;
        // With sorting off the picture starts with the item made last. Putting each line in front
        // restores the order of making, so lines[0] is the first item made.
        for (const ImageItem *item : items_of(list.head))
            lines.insert(lines.begin(), dump_item(*item));
        return lines;
    }

    static std::vector<std::string> with_order(const std::vector<std::string> &lines, const char *order)
    {
        std::vector<std::string> kept;
        // The order must be given as the dump prints it, with four decimals; the space after it
        // makes the number match to its end.
        for (const std::string &line : lines)
            if (line.find(std::string(" order ") + order + " ") != std::string::npos)
                kept.push_back(line);
        return kept;
    }

    // One subgraph of a vector structure, placed and sized by hand.
    subgraph &node(graphic_structure &g, size_t i, float x, float y, float size, int shape)
    {
        subgraph &s = g.subgraphs.at(i);
        s.x = x;
        s.y = y;
        s.size = size;
        s.node_shape = shape;
        // Corners are absolute and run row by row: (-h, -h), (h, -h), (-h, h), (h, h) around the
        // centre. An outline therefore has to visit them as 0, 1, 3, 2, which the expected
        // polygons show.
        const float h = size / 2;
        if (shape == NODE_RECTANGLE || shape == NODE_POLYGON)
            s.corners = {{x - h, y - h, 0}, {x + h, y - h, 0}, {x - h, y + h, 0}, {x + h, y + h, 0}};
        else
            s.corners.clear();
        // The fg 1000 and bg 1001 of the expected node lines come from here. The reference
        // returned lets a test change one more field in the same statement.
        s.line_colour = 1000;
        s.fill_colour = 1001;
        return s;
    }
};

TEST_F(NetView, AnEmptyPictureIsNoFailure)
{
    make("e");
    // head starts as a non-null value, its own address, so the check for nullptr proves that the
    // call wrote to it.
    ImageItem *head = reinterpret_cast<ImageItem *>(&head);
    EXPECT_EQ(0, render_graphic_image(sys(), "e", "net"));
    EXPECT_EQ(0, get_graphic_image(sys(), "e", &head));
    EXPECT_EQ(nullptr, head);
    net_view_sort = 0;
    EXPECT_EQ(0, render_graphic_image(sys(), "e", "net"));

    // Every mode switched off on a drawing that has nodes and axes.
    net_view_sort = 1;
    // A picture is first drawn and found non-empty, so the nullptr at the end shows that an empty
    // result replaces the former picture instead of leaving it in place.
    graphic_structure *g = data_graph({0.2f, 0.8f}, {0.3f, 0.6f});
    EXPECT_EQ(0, render_graphic_image(sys(), "g", "net"));
    EXPECT_NE(nullptr, g->image.head);
    for (uint32_t &mask : g->display_modes)
        mask = 0;
    EXPECT_EQ(0, render_graphic_image(sys(), "g", "net"));
    EXPECT_EQ(nullptr, g->image.head);
}

TEST_F(NetView, NodesAreDrawnByTheirShapeAndTheirCellFollowsIt)
{
    graphic_structure *g = vector_graph(5);
    // The 0x2 in mask 2 turns on the label blocks, through which the size of each node's cell can
    // be seen.
    only(*g, fg | bg, 0x2);
    // The diameter scales the size: the radius is 2 * 0.1 / 2 = 0.1, and the cell is sqrt(2) * 2 *
    // 0.1 / 2 = 0.1414 wide, starting at -0.0707.
    node(*g, 0, 0.2f, 0.2f, 0.1f, NODE_CIRCLE).diameter = 2;
    node(*g, 1, 0.5f, 0.2f, 0.1f, NODE_RECTANGLE);
    node(*g, 2, 0.8f, 0.2f, 0.1f, NODE_POLYGON).fill_ramp = 1;
    node(*g, 3, 0.2f, 0.8f, 0.1f, NODE_POLYGON).corners.clear();  // a shape word that made no corners
    node(*g, 4, 0.5f, 0.8f, 0.1f, NODE_NONE);
    for (subgraph &s : g->subgraphs)
        s.labels = {"n" + std::to_string(s.id)};
    owned_image list;
    const std::vector<std::string> lines = drawn(*g, list);
    // Nodes 3 and 4 still give an item, of kind none, so each subgraph has its node item even
    // where there is no shape to draw. Node 2 shows its fill_ramp as mode 1.
    EXPECT_EQ(
        std::vector<std::string>({
            "ellipse id 0 order 30.0000 flags 7 fg 1000 bg 1001 mode 0 at 0.2000 0.2000 0.0000 | centre 0.0000 "
            "0.0000 0.0000 radius 0.1000",
            "polygon id 1 order 30.0000 flags 7 fg 1000 bg 1001 mode 0 at 0.5000 0.2000 0.0000 | points 4 (-0.0500 "
            "-0.0500 0.0000) (0.0500 -0.0500 0.0000) (0.0500 0.0500 0.0000) (-0.0500 0.0500 0.0000)",
            "polygon id 2 order 30.0000 flags 7 fg 1000 bg 1001 mode 1 at 0.8000 0.2000 0.0000 | points 4 (-0.0500 "
            "-0.0500 0.0000) (0.0500 -0.0500 0.0000) (0.0500 0.0500 0.0000) (-0.0500 0.0500 0.0000)",
            "none id 3 order 30.0000 flags 7 fg 1000 bg 1001 mode 0 at 0.2000 0.8000 0.0000 | ",
            "none id 4 order 30.0000 flags 7 fg 1000 bg 1001 mode 0 at 0.5000 0.8000 0.0000 | ",
        }),
        with_order(lines, "30.0000"));
    // The cells, seen through the label block that fills them: the circle's
    // square of sqrt(2) d s / 2, the rectangle itself, else sqrt(2) s / 2.
    EXPECT_EQ(
        std::vector<std::string>({
            "text id 0 order 16.0000 flags 5 fg -1 bg 1001 mode 0 at 0.2000 0.2000 0.0000 | box -0.0707 -0.0707 "
            "0.0000 size 0.1414 0.1414 noclip 0 \"n0\"",
            "text id 1 order 16.0000 flags 5 fg -1 bg 1001 mode 0 at 0.5000 0.2000 0.0000 | box -0.0500 -0.0500 "
            "0.0000 size 0.1000 0.1000 noclip 0 \"n1\"",
            "text id 2 order 16.0000 flags 5 fg -1 bg 1001 mode 0 at 0.8000 0.2000 0.0000 | box -0.0354 -0.0354 "
            "0.0000 size 0.0707 0.0707 noclip 0 \"n2\"",
            "text id 3 order 16.0000 flags 5 fg -1 bg 1001 mode 0 at 0.2000 0.8000 0.0000 | box -0.0354 -0.0354 "
            "0.0000 size 0.0707 0.0707 noclip 0 \"n3\"",
            "text id 4 order 16.0000 flags 5 fg -1 bg 1001 mode 0 at 0.5000 0.8000 0.0000 | box -0.0354 -0.0354 "
            "0.0000 size 0.0707 0.0707 noclip 0 \"n4\"",
        }),
        with_order(lines, "16.0000"));

    // Without the bg mode the fill is left out, colour mode too.
    only(*g, fg);
    owned_image outlines;
    // The label mode is off now, so each node makes a single item and index 2 is node 2. Its
    // fill_ramp is still 1, yet the mode is 0 because there is no fill to apply it to.
    EXPECT_EQ("polygon id 2 order 30.0000 flags 7 fg 1000 bg -1 mode 0 at 0.8000 0.2000 0.0000 | points 4 (-0.0500 "
              "-0.0500 0.0000) (0.0500 -0.0500 0.0000) (0.0500 0.0500 0.0000) (-0.0500 0.0500 0.0000)",
              drawn(*g, outlines).at(2));
}

TEST_F(NetView, AShapeWordWithoutCornersGivesANodeWithoutShapeRingsOrHatching)
{
    ASSERT_EQ(0, run("mkgrp v").result);
    ASSERT_EQ(0, run("addsg v").result);
    graphic_structure *g = structure("v");
    ASSERT_NE(nullptr, g);
    // Added after the node settings were built: no shape, no corners.
    g->subgraphs[0].group_colours = {1002};
    // The group gives the renderer something to draw as a ring or as hatching; without a shape
    // just its name comes out, in the label block.
    g->subgraphs[0].group_names = {"a"};
    net_view_rotate = 0;
    ASSERT_EQ(0, render_graphic_image(sys(), "v", "net"));
    // The node, the sub-axes and the label block with the group's name.
    EXPECT_EQ("none 1 line 2 text 1", kind_counts(g->image.head));
    g->subgraphs[0].size = 0.1f;
    // The command sets node_shape, but "hexagon" yields no corners here, so the kinds drawn are
    // the same as before although the shape is now NODE_POLYGON.
    ASSERT_EQ(0, run("nshape v hexagon").result);
    EXPECT_EQ(NODE_POLYGON, g->subgraphs[0].node_shape);
    EXPECT_TRUE(g->subgraphs[0].corners.empty());
    ASSERT_EQ(0, render_graphic_image(sys(), "v", "net"));
    EXPECT_EQ("none 1 line 2 text 1", kind_counts(g->image.head));
    const ImageItem *node = nullptr;
    // Order 30 marks the node item itself; it carries the id of its subgraph even when its kind is
    // none.
    for (const ImageItem *item : items_of(g->image.head))
        if (item->order == 30)
            node = item;
    ASSERT_NE(nullptr, node);
    EXPECT_EQ(0, node->object_id);
    // The sub-axes span the polygon rule's square of sqrt(2) 0.1 / 2.
    for (const ImageItem *item : items_of(g->image.head))
        if (item->kind == ITEM_LINE) {
            // The type behind shape depends on kind, so the cast holds only after the ITEM_LINE
            // check. The cell is sqrt(2) * 0.1 / 2 = 0.0707 wide and starts at minus half of that,
            // -0.0354; hypot gives the length whichever way the axis runs.
            const LineShape &l = *static_cast<const LineShape *>(item->shape);
            EXPECT_NEAR(-0.0354, l.x1, 1e-4);
            EXPECT_NEAR(0.0707, std::hypot(l.x2 - l.x1, l.y2 - l.y1), 1e-4);
        }
}

TEST_F(NetView, LinkPairsNamingARemovedSubgraphDrawNothing)
{
    make_lattice_map("m", 2, 3);  // 1 + 4 + 16 = 21 neurons
    for (const char *line : {"mkgrp g -s m", "layer g -l 2 -min 2", "topo g -on"})
        ASSERT_EQ(0, run(line).result) << line;
    graphic_structure *g = structure("g");
    ASSERT_TRUE(g->topo_links);
    const std::vector<int32_t> pairs = g->topo_links->pairs;
    // Number 20 is the last index, so the pairs that do not name it still point at the same
    // subgraphs.
    ASSERT_EQ(0, run("rmsg g -inx 20").result);
    ASSERT_EQ(20u, g->subgraphs.size());
    ASSERT_EQ(pairs, g->topo_links->pairs);  // kept as built
    size_t kept = 0, naming_20 = 0;
    for (size_t k = 0; k + 1 < pairs.size(); k += 2) {
        // The kept pairs can name 20, now one past the end of the list, at either end, so the
        // renderer has to check both numbers before it looks up a position.
        if (pairs[k] == 20 || pairs[k + 1] == 20)
            naming_20++;
        else
            kept++;
    }
    // Without at least one such pair the final count would match even if no link had to be left
    // out.
    ASSERT_GT(naming_20, 0u);
    ASSERT_EQ(0, render_graphic_image(sys(), "g", "net"));
    size_t links = 0;
    for (const ImageItem *item : items_of(g->image.head))
        links += item->order == 80;
    EXPECT_EQ(kept, links);
}

TEST_F(NetView, GroupRingsGrowOutwardsWithOrdersFromOneHundred)
{
    graphic_structure *g = vector_graph(3);
    only(*g, gcolor);
    node(*g, 0, 0.2f, 0.2f, 0.2f, NODE_CIRCLE);
    node(*g, 1, 0.5f, 0.5f, 0.2f, NODE_RECTANGLE);
    node(*g, 2, 0.8f, 0.8f, 0.2f, NODE_POLYGON);
    for (subgraph &s : g->subgraphs) {
        s.group_colours = {1002, 1003, 1004};
        s.group_names = {"a", "b", "c"};
    }
    owned_image list;
    const std::vector<std::string> lines = drawn(*g, list);
    // Half the size is 0.1 and each group adds 0.01, giving 0.11, 0.12 and 0.13, filled in the
    // group's colour, with orders 100, 101 and 102. Items come node by node, so the first four
    // lines are the three rings of node 0 and the first ring of node 1.
    EXPECT_EQ(std::vector<std::string>({
                  "ellipse id 0 order 100.0000 flags 7 fg 1002 bg 1002 mode 0 at 0.2000 0.2000 0.0000 | centre 0.0000 "
                  "0.0000 0.0000 radius 0.1100",
                  "ellipse id 0 order 101.0000 flags 7 fg 1003 bg 1003 mode 0 at 0.2000 0.2000 0.0000 | centre 0.0000 "
                  "0.0000 0.0000 radius 0.1200",
                  "ellipse id 0 order 102.0000 flags 7 fg 1004 bg 1004 mode 0 at 0.2000 0.2000 0.0000 | centre 0.0000 "
                  "0.0000 0.0000 radius 0.1300",
                  "polygon id 1 order 100.0000 flags 7 fg 1002 bg 1002 mode 0 at 0.5000 0.5000 0.0000 | points 4 "
                  "(-0.1100 -0.1100 0.0000) (0.1100 -0.1100 0.0000) (0.1100 0.1100 0.0000) (-0.1100 0.1100 0.0000)",
              }),
              std::vector<std::string>(lines.begin(), lines.begin() + 4));
    // The ring of a polygon node is a polyline of order 25, not a filled shape, so its first
    // corner is repeated as the fifth point to close it. Index 8 is the third ring of node 2, the
    // last of 3 * 3 items.
    EXPECT_EQ("polyline id 2 order 25.0000 flags 7 fg 1004 bg 1004 mode 0 at 0.8000 0.8000 0.0000 | points 5 "
              "(-0.1300 -0.1300 0.0000) (0.1300 -0.1300 0.0000) (0.1300 0.1300 0.0000) (-0.1300 0.1300 0.0000) "
              "(-0.1300 -0.1300 0.0000)",
              lines.at(8));
    EXPECT_EQ(9u, lines.size());
}

TEST_F(NetView, HatchingDrawsMoreLinesForLaterGroupsAlongAlternateDiagonals)
{
    graphic_structure *g = vector_graph(1);
    // A group's place follows the sequence of the gcolor settings: "a" gets 0 and "b" gets 1. The
    // group_names below are matched with the class part of these names.
    ASSERT_EQ(0, set_gcolor_spec(sys(), "g", "cl.a", 1002));
    ASSERT_EQ(0, set_gcolor_spec(sys(), "g", "cl.b", 1003));
    only(*g, gfill);
    subgraph &s = node(*g, 0, 0.5f, 0.5f, 0.2f, NODE_RECTANGLE);
    s.group_colours = {1002, 1003, 1005};
    s.group_names = {"a", "b", "not a gcolor class"};
    owned_image list;
    const std::vector<std::string> lines = drawn(*g, list);
    // Place 0 gives three lines and place 1 gives four. The unknown name counts as place 0 and
    // gives three again, so its first line stands at index 3 + 4 = 7.
    ASSERT_EQ(3u + 4u + 3u, lines.size());
    // Place 0: the diagonal c0-c3, then halfway towards c1, then towards c2.
    EXPECT_EQ("line id 0 order 25.0000 flags 7 fg 1002 bg 1002 mode 0 at 0.5000 0.5000 0.0000 | from -0.1000 -0.1000 "
              "0.0000 to 0.1000 0.1000 0.0000 pen 0",
              lines[0]);
    // Both ends of c0-c3 move halfway towards c1: (-0.1, -0.1) becomes (0, -0.1) and (0.1, 0.1)
    // becomes (0.1, 0). The next line does the same towards c2.
    EXPECT_EQ("line id 0 order 25.0000 flags 7 fg 1002 bg 1002 mode 0 at 0.5000 0.5000 0.0000 | from 0.0000 -0.1000 "
              "0.0000 to 0.1000 0.0000 0.0000 pen 0",
              lines[1]);
    EXPECT_EQ("line id 0 order 25.0000 flags 7 fg 1002 bg 1002 mode 0 at 0.5000 0.5000 0.0000 | from -0.1000 0.0000 "
              "0.0000 to 0.0000 0.1000 0.0000 pen 0",
              lines[2]);
    // Place 1: along the other diagonal, c1-c2.
    EXPECT_EQ("line id 0 order 25.0000 flags 7 fg 1003 bg 1003 mode 0 at 0.5000 0.5000 0.0000 | from 0.1000 -0.1000 "
              "0.0000 to -0.1000 0.1000 0.0000 pen 0",
              lines[3]);
    // A group without a gcolor spec takes place 0.
    EXPECT_EQ("line id 0 order 25.0000 flags 7 fg 1005 bg 1005 mode 0 at 0.5000 0.5000 0.0000 | from -0.1000 -0.1000 "
              "0.0000 to 0.1000 0.1000 0.0000 pen 0",
              lines[7]);
}

TEST_F(NetView, HiddenSubgraphsDrawNoNodeButKeepTheirClassShareLinks)
{
    graphic_structure *g = vector_graph(2);
    only(*g, fg);
    node(*g, 0, 0.6f, 0.5f, 0.1f, NODE_RECTANGLE);
    subgraph &hidden = node(*g, 1, 0.2f, 0.5f, 0.1f, NODE_RECTANGLE);
    hidden.visible = 0;
    drawable *links = nullptr;
    ASSERT_EQ(0, find_or_add_drawable(hidden.links, "c", &links));
    links->colour = 1004;
    // Rows: target x, y, z, share, label value (-1: no label).
    links->values = {{0.6f, 0.5f, 0.0f, 0.5f, 0.5f}, {0.2f, 0.9f, 0.0f, 0.25f, -1.0f}};
    links->rows = 2;
    links->columns = 5;
    owned_image list;
    const std::vector<std::string> lines = drawn(*g, list);
    // The first link runs 0.4 along x: (0, -0.4) * 0.04 / 0.4 * 0.5 = (0, -0.02), widened to
    // (0.002, -0.022). The second runs along y with share 0.25: (0.01, 0) becomes (0.012, 0.002).
    // The label value -1 leaves out the text, so the rows give three items and two. No item
    // carries id 1, that of the hidden node.
    EXPECT_EQ(
        std::vector<std::string>({
            "polygon id 0 order 30.0000 flags 7 fg 1000 bg -1 mode 0 at 0.6000 0.5000 0.0000 | points 4 (-0.0500 "
            "-0.0500 0.0000) (0.0500 -0.0500 0.0000) (0.0500 0.0500 0.0000) (-0.0500 0.0500 0.0000)",
            // The band: normal (dy, -dx) q / L with q = 0.04 for layer 0, times the share, widened by 0.002.
            "polygon id -1 order 5.0000 flags 7 fg 1004 bg -1 mode 0 at 0.2000 0.5000 0.0000 | points 4 (0.0020 "
            "-0.0220 0.0000) (-0.0020 0.0220 0.0000) (0.3980 0.0220 0.0000) (0.4020 -0.0220 0.0000)",
            "ellipse id -1 order 4.0000 flags 7 fg 1004 bg -1 mode 0 at 0.2000 0.5000 0.0000 | centre 0.4000 0.0000 "
            "0.0000 radius 0.0200",
            "text id -1 order 3.0000 flags 7 fg 1004 bg -1 mode 0 at 0.2000 0.5000 0.0000 | box 0.2000 0.0000 0.0000 "
            "size 0.0000 0.0000 noclip 1 \"0.500\"",
            "polygon id -1 order 5.0000 flags 7 fg 1004 bg -1 mode 0 at 0.2000 0.5000 0.0000 | points 4 (0.0120 "
            "0.0020 0.0000) (-0.0120 -0.0020 0.0000) (-0.0120 0.3980 0.0000) (0.0120 0.4020 0.0000)",
            "ellipse id -1 order 4.0000 flags 7 fg 1004 bg -1 mode 0 at 0.2000 0.5000 0.0000 | centre 0.0000 0.4000 "
            "0.0000 radius 0.0150",
        }),
        lines);
}

TEST_F(NetView, ATrajectoryOfThreeRowsGivesTwoLinesTwoDotsAndItsLabels)
{
    graphic_structure *g = vector_graph(0);
    only(*g, traj);
    drawable *d = nullptr;
    ASSERT_EQ(0, find_or_add_drawable(g->trajectories, "t", &d));
    d->colour = 1002;
    d->values = {{0.1f, 0.1f, 0.0f}, {0.5f, 0.5f, 0.2f}, {0.9f, 0.1f, 0.2f}};
    d->rows = 3;
    d->columns = 3;
    // There is one entry for each row; std::nullopt means that the row gets no text.
    d->labels = {std::string("first"), std::nullopt, std::string("last")};
    owned_image list;
    const std::vector<std::string> lines = drawn(*g, list);
    // In the first segment row 1 is the higher: its height is 0.2 + 0.01 = 0.21, and the line ends
    // at 0 - 0.2 + 0.01 = -0.19 relative to row 1. Rows 1 and 2 get a dot and row 0 gets none; the
    // last dot has radius 0.007 instead of 0.003 and another fill.
    EXPECT_EQ(std::vector<std::string>({
                  // Anchored at the higher row, lifted by 0.01.
                  "line id -1 order 10.0000 flags 7 fg 1002 bg -1 mode 0 at 0.5000 0.5000 0.2100 | from 0.0000 0.0000 "
                  "0.0100 to -0.4000 -0.4000 -0.1900 pen 0",
                  "text id -1 order 10.0000 flags 7 fg 1002 bg 1001 mode 0 at 0.1000 0.1000 0.0100 | box 0.0000 0.0000 "
                  "0.0000 size 0.0000 0.0000 noclip 1 \"first\"",
                  "ellipse id -1 order 10.0000 flags 7 fg 1002 bg 1002 mode 0 at 0.5000 0.5000 0.2100 | centre 0.0000 "
                  "0.0000 0.0000 radius 0.0030",
                  // Equal heights: anchored at the earlier row.
                  "line id -1 order 10.0000 flags 7 fg 1002 bg -1 mode 0 at 0.5000 0.5000 0.2100 | from 0.0000 0.0000 "
                  "0.0100 to 0.4000 -0.4000 0.0100 pen 0",
                  "text id -1 order 10.0000 flags 7 fg 1002 bg 1001 mode 0 at 0.9000 0.1000 0.2100 | box 0.0000 0.0000 "
                  "0.0000 size 0.0000 0.0000 noclip 1 \"last\"",
                  "ellipse id -1 order 10.0000 flags 7 fg 1002 bg 1000 mode 0 at 0.9000 0.1000 0.2100 | centre 0.0000 "
                  "0.0000 0.0000 radius 0.0070",
              }),
              lines);
}

// A label's box is white behind a dark label and black behind a light one,
// which white would hide.
TEST_F(NetView, ALightTrajectorysLabelsStandOnABlackBox)
{
    // Here 1001 is the white box and 1000 the black one, so a label in either of these colours
    // gets the other as its box. The colour -1 counts as dark.
    const struct {
        int32_t colour;
        int32_t box;
    } cases[] = {{-1, 1001}, {1000, 1001}, {1004, 1001}, {1001, 1000}, {1005, 1000}, {1008, 1000}, {250, 1000}};
    graphic_structure *g = vector_graph(0);
    only(*g, traj);
    drawable *d = nullptr;
    ASSERT_EQ(0, find_or_add_drawable(g->trajectories, "t", &d));
    d->values = {{0.1f, 0.1f, 0.0f}, {0.5f, 0.5f, 0.2f}};
    d->rows = 2;
    d->columns = 3;
    // Row 0 alone has a label, so each picture must hold exactly one text item.
    d->labels = {std::string("first"), std::nullopt};
    for (const auto &c : cases) {
        d->colour = c.colour;
        owned_image list;
        const std::vector<std::string> lines = drawn(*g, list);
        const std::string box = " bg " + std::to_string(c.box) + " ";
        int labels = 0;
        for (const std::string &line : lines)
            if (line.starts_with("text")) {
                // Counted because the check of the box would pass unnoticed if no text were drawn
                // at all.
                labels++;
                EXPECT_NE(line.find(box), std::string::npos) << c.colour << ": " << line;
            }
        EXPECT_EQ(labels, 1) << c.colour;
    }
}

TEST_F(NetView, DataPointsDrawTheirMarkerAtTheirPlace)
{
    graphic_structure *g = vector_graph(0);
    only(*g, datplc);
    struct marker_case {
        uint8_t shape;
        const char *counts;
    } cases[] = {{0, "ellipse 1"}, {1, "line 3"}, {2, "text 1"}, {3, "line 12"}, {4, "line 8"}, {9, ""}};
    drawable *d = nullptr;
    ASSERT_EQ(0, find_or_add_drawable(g->data_points, "p", &d));
    d->colour = 1003;
    d->size = 0.01f;
    d->marker = 'x';
    d->values = {{0.25f, 0.75f, 0.5f}};
    // One drawable is reused and only its shape changes. Shape 9 draws nothing, so its kind count
    // is empty and the inner loop has no item to check.
    for (const marker_case &c : cases) {
        d->shape = c.shape;
        owned_image list;
        drawn(*g, list);
        EXPECT_EQ(c.counts, kind_counts(list.head)) << int(c.shape);
        for (const ImageItem *item : items_of(list.head)) {
            EXPECT_EQ(60, item->order);
            EXPECT_EQ(0.25f, item->x);
            EXPECT_EQ(0.75f, item->y);
            // The ellipse is filled with the drawable's colour and has -1 as foreground; the line
            // and text markers take the colour as foreground, with 1001 behind it.
            EXPECT_EQ(c.shape == 0 ? -1 : 1003, item->fg);
            EXPECT_EQ(c.shape == 0 ? 1003 : 1001, item->bg);
        }
    }
    d->shape = 2;
    owned_image list;
    EXPECT_EQ("text id -1 order 60.0000 flags 7 fg 1003 bg 1001 mode 0 at 0.2500 0.7500 0.5000 | box 0.0000 0.0000 "
              "0.0000 size 0.0000 0.0000 noclip 1 \"x\"",
              drawn(*g, list).at(0));
}

TEST_F(NetView, AxesCarryTicksLabelledFromTheirScale)
{
    graphic_structure *g = data_graph({0.2f}, {0.3f});
    only(*g, axis);
    owned_image list;
    const std::vector<std::string> lines = drawn(*g, list);
    // Each axis makes eight items: its line, its name and, for each of three ticks, a mark and a
    // label. The x axis takes indices 0 to 7 and y takes 8 to 15, so lines[4] and lines[5] belong
    // to the x tick at 0.5.
    ASSERT_EQ(16u, lines.size());
    EXPECT_EQ("line id -1 order 0.0000 flags 7 fg -1 bg -1 mode 0 at 0.0000 0.0000 0.0000 | from 0.0000 0.0000 0.0000 "
              "to 1.0000 0.0000 0.0000 pen 0",
              lines[0]);
    EXPECT_EQ("text id -1 order 0.0000 flags 7 fg -1 bg -1 mode 0 at 0.0000 0.0000 0.0000 | box 1.0667 0.0000 0.0000 "
              "size 0.0000 0.0000 noclip 1 \"x\"",
              lines[1]);
    EXPECT_EQ("line id -1 order 0.0000 flags 7 fg -1 bg -1 mode 0 at 0.5000 0.0000 0.0000 | from 0.0000 0.0000 0.0000 "
              "to 0.0000 -0.0300 0.0000 pen 0",
              lines[4]);
    // Tick values are padded to five characters, hence the blank in " 0.50"; "-5.00" further down
    // fills all five.
    EXPECT_EQ("text id -1 order 0.0000 flags 7 fg -1 bg -1 mode 0 at 0.5000 0.0000 0.0000 | box 0.0000 -0.0200 0.0000 "
              "size 0.0000 0.0000 noclip 1 \" 0.50\"",
              lines[5]);
    EXPECT_EQ("text id -1 order 0.0000 flags 7 fg -1 bg -1 mode 0 at 0.0000 0.0000 0.0000 | box 0.0000 1.1000 0.0000 "
              "size 0.0000 0.0000 noclip 1 \"y\"",
              lines[9]);
    EXPECT_EQ("line id -1 order 0.0000 flags 7 fg -1 bg -1 mode 0 at 0.0000 1.0000 0.0000 | from 0.0000 0.0000 0.0000 "
              "to -0.0300 0.0000 0.0000 pen 0",
              lines[14]);
    EXPECT_EQ("text id -1 order 0.0000 flags 7 fg -1 bg -1 mode 0 at 0.0000 1.0000 0.0000 | box -0.2000 0.0000 0.0000 "
              "size 0.0000 0.0000 noclip 1 \" 1.00\"",
              lines[15]);

    // One tick stands at the start with the minimum and no mark.
    ASSERT_EQ(0, set_axis_spec(sys(), "g", "x", SCALING_ABS, nullptr, "-5", "1", 1));
    ASSERT_EQ(0, remove_axis_spec(sys(), "g", "y"));
    ASSERT_EQ(0, update_graphic(sys(), "g"));
    owned_image one;
    // The single tick still makes its line item, with both ends at the origin, so it counts two
    // items like any other tick. With y removed, the x axis is the whole picture.
    EXPECT_EQ(std::vector<std::string>({
                  "line id -1 order 0.0000 flags 7 fg -1 bg -1 mode 0 at 0.0000 0.0000 0.0000 | from 0.0000 0.0000 "
                  "0.0000 to 1.0000 0.0000 0.0000 pen 0",
                  "text id -1 order 0.0000 flags 7 fg -1 bg -1 mode 0 at 0.0000 0.0000 0.0000 | box 1.0667 0.0000 "
                  "0.0000 size 0.0000 0.0000 noclip 1 \"x\"",
                  "line id -1 order 0.0000 flags 7 fg -1 bg -1 mode 0 at 0.0000 0.0000 0.0000 | from 0.0000 0.0000 "
                  "0.0000 to 0.0000 0.0000 0.0000 pen 0",
                  "text id -1 order 0.0000 flags 7 fg -1 bg -1 mode 0 at 0.0000 0.0000 0.0000 | box 0.0000 0.0000 "
                  "0.0000 size 0.0000 0.0000 noclip 1 \"-5.00\"",
              }),
              drawn(*g, one));
}

TEST_F(NetView, ContoursDrawTheirSegmentsAndTheirNameOnRequest)
{
    graphic_structure *g = vector_graph(0);
    drawable *d = nullptr;
    ASSERT_EQ(0, find_or_add_drawable(g->contours, "level", &d));
    d->colour = 1006;
    // Each row is one segment, the start's x, y, z and then the end's. The item sits at the start
    // and its end is relative to that: 0.3 - 0.1 = 0.2 and 0.5 - 0.2 = 0.3.
    d->values = {{0.1f, 0.2f, 0, 0.3f, 0.5f, 0}, {0.3f, 0.5f, 0, 0.4f, 0.4f, 0}};
    only(*g, cntr);
    owned_image lines_only;
    EXPECT_EQ(std::vector<std::string>({
                  "line id -1 order 6.0000 flags 7 fg 1006 bg -1 mode 0 at 0.1000 0.2000 0.0000 | from 0.0000 0.0000 "
                  "0.0000 to 0.2000 0.3000 0.0000 pen 0",
                  "line id -1 order 6.0000 flags 7 fg 1006 bg -1 mode 0 at 0.3000 0.5000 0.0000 | from 0.0000 0.0000 "
                  "0.0000 to 0.1000 -0.1000 0.0000 pen 0",
              }),
              drawn(*g, lines_only));
    only(*g, cntr | cntrlab);
    owned_image labelled;
    // The name is made after the two segments, hence index 2, and stands at the start of the first
    // one.
    EXPECT_EQ("text id -1 order 6.0000 flags 7 fg 1006 bg -1 mode 0 at 0.1000 0.2000 0.0000 | box 0.0000 0.0000 0.0000 "
              "size 0.0000 0.0000 noclip 1 \"level\"",
              drawn(*g, labelled).at(2));
    // The label mode has no effect by itself: the name is drawn along with the segments or not at
    // all.
    only(*g, cntrlab);
    owned_image none;
    EXPECT_TRUE(drawn(*g, none).empty());
}

TEST_F(NetView, FreeItemsComeFirstAndTheBackgroundOnlyWhileItsImageExists)
{
    graphic_structure *g = vector_graph(0);
    // Free items and the background depend on no display mode: they are drawn with all masks at 0.
    only(*g, 0);
    // Rotation is on here and turns a depth z into 1 - z, so -100 becomes 101. The sort puts
    // greater depths first, which places this text ahead of the background at 100 and the polygon
    // at 1.
    ASSERT_EQ(0, add_free_text(*g, 0.1f, 0.2f, -100, 1002, -1, "note"));
    make_frame("pts", {{0, 1, 1}, {0, 0, 1}, {0, 0, 0}});
    ASSERT_EQ(0, add_free_polygon(sys(), *g, "tri", "pts", 1000, 1003));
    make_image("im", 8, 6);
    // The part starts at 1, 2; the width and height of 0 stand for the full size of the image,
    // hence "part 1 2 8 6" in the dump.
    ASSERT_EQ(0, set_background_image(sys(), "g", "im", 1, 2, 0, 0));

    ASSERT_EQ(0, render_graphic_image(sys(), "g", "net"));
    // The background has order 120 and stands between two items of order 0, so depth decides the
    // sequence before order does.
    EXPECT_EQ(std::string("text id -1 order 0.0000 flags 1 fg 1002 bg -1 mode 0 at 0.1000 0.2000 101.0000 | box 0.0000 "
                          "0.0000 0.0000 size 0.0000 0.0000 noclip 1 \"note\"\n"
                          "image id -1 order 120.0000 flags 0 fg -1 bg -1 mode 0 at 0.0000 1.0000 100.0000 | image 8x6 "
                          "part 1 2 8 6\n"
                          "polygon id -1 order 0.0000 flags 7 fg 1000 bg 1003 mode 0 at 0.0000 0.0000 1.0000 | points 3 "
                          "(0.0000 0.0000 0.0000) (1.0000 0.0000 0.0000) (1.0000 1.0000 0.0000)\n"),
              dump_image(g->image.head));
    // The picture outlives the image entry: it holds a copy.
    ASSERT_EQ(0, remove_entry(sys(), "im"));
    const ImageItem *background = g->image.head->next;
    ASSERT_EQ(ITEM_IMAGE, background->kind);
    EXPECT_EQ(8, static_cast<const ImageShape *>(background->shape)->image->width);
    // This is the last row and last column of the 8 x 6 image, so the copy is read as far as its
    // far corner.
    EXPECT_EQ(0, static_cast<const ImageShape *>(background->shape)->image->rows[5][7]);
    // Rendered again without the entry, the background is left out.
    ASSERT_EQ(0, render_graphic_image(sys(), "g", "net"));
    EXPECT_EQ("polygon 1 text 1", kind_counts(g->image.head));
}

TEST_F(NetView, TheEngineWideSwitchesTurnRotationAndSortingOffForTheNetViewAlone)
{
    graphic_structure *g = vector_graph(0);
    only(*g, 0);
    ASSERT_EQ(0, add_free_text(*g, 0.1f, 0.2f, 0.3f, -1, -1, "a"));
    ASSERT_EQ(0, add_free_text(*g, 0.1f, 0.2f, 0.9f, -1, -1, "b"));
    // Rotation turns 0.3 into 0.7 and 0.9 into 0.1, and sorting lists the greater depth first.
    // Text "b" was made last, so without sorting it leads, with 0.1.
    struct switch_case {
        int rotate, sort;
        const char *view;
        const char *depths;
    } cases[] = {
        {1, 1, "net", "0.7 0.1"},
        {0, 1, "net", "0.9 0.3"},
        {1, 0, "net", "0.1 0.7"},  // unsorted: the reverse of the order made
        {0, 0, "vec", "0.7 0.1 -100.0"},  // the vector view's placeholder stays where it is
    };
    for (const switch_case &c : cases) {
        net_view_rotate = c.rotate;
        net_view_sort = c.sort;
        // The last case sets both switches to 0 and still expects rotated and sorted depths, which
        // shows that they do not reach the vector view.
        ASSERT_EQ(0, render_graphic_image(sys(), "g", c.view));
        std::string depths;
        for (const ImageItem *item : items_of(g->image.head)) {
            // One decimal hides the rounding of 1 - 0.3 in float, and 16 characters hold the
            // longest depth expected, "-100.0".
            char text[16];
            std::snprintf(text, sizeof text, "%.1f", static_cast<double>(item->z));
            depths += (depths.empty() ? "" : " ") + std::string(text);
        }
        EXPECT_EQ(c.depths, depths) << c.view << " rotate " << c.rotate << " sort " << c.sort;
    }
}

}  // namespace
}  // namespace ril
