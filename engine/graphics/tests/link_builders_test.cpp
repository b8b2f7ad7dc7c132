// Neighbour links, son links and class-share connectors.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "graphic_dump.h"
#include "graphic_host.h"
#include "graphics/structures/graphic_settings.h"
#include "testing/field_fixtures.h"

namespace ril {
namespace {

::testing::AssertionResult starts_with(const std::string &text, const std::string &prefix)
{
    if (text.rfind(prefix, 0) == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << '"' << text << "\" does not start with \"" << prefix << '"';
}

// Each test changes settings through the set_ calls, or fields of g by hand, and then calls
// update() before it reads topo_links or son_links.
class LinkBuilders : public GraphicHost {
protected:
    void SetUp() override
    {
        GraphicHost::SetUp();
        make_lattice_map("m", 2, 3);  // layers of 1, 4 and 16 neurons
        g = make("g");
        ASSERT_EQ(0, init_som_graphic(sys(), "g", "m"));
        ASSERT_EQ(0, update_graphic(sys(), "g"));
    }

    int update() { return update_graphic(sys(), "g"); }

    // The pairs as (from, to), each checked to occur once.
    std::vector<std::pair<int32_t, int32_t>> pairs(const std::optional<link_set> &links)
    {
        // Absent links give an empty list too, so a test that must tell absent from empty compares
        // the dump, which prints "none" for one and "[]" for the other.
        std::vector<std::pair<int32_t, int32_t>> out;
        if (!links)
            return out;
        for (size_t k = 0; k + 1 < links->pairs.size(); k += 2)
            out.emplace_back(links->pairs[k], links->pairs[k + 1]);
        // The set compares ordered pairs: 1-2 stored twice fails, but 1-2 and 2-1 would pass as
        // different.
        std::set<std::pair<int32_t, int32_t>> distinct(out.begin(), out.end());
        EXPECT_EQ(distinct.size(), out.size());
        return out;
    }

    graphic_structure *g = nullptr;
};

TEST_F(LinkBuilders, TopoLinksNeighboursOfTheLayersShown)
{
    ASSERT_EQ(0, set_layer_spec(sys(), "g", 2, 1));
    ASSERT_EQ(0, set_topo_spec(sys(), "g", nullptr, 1, 0));
    ASSERT_EQ(0, update());
    const auto links = pairs(g->topo_links);
    // An n x n lattice has 2n(n - 1) neighbour links when each is stored once: 2 * 2 * 1 = 4 and 2
    // * 4 * 3 = 24.
    EXPECT_EQ(4u + 24u, links.size());  // a 2x2 and a 4x4 lattice
    for (const auto &[from, to] : links) {
        EXPECT_GE(from, 1);
        EXPECT_GE(to, 1);
        EXPECT_EQ(g->subgraphs[static_cast<size_t>(from)].layer, g->subgraphs[static_cast<size_t>(to)].layer);
    }
    EXPECT_TRUE(starts_with(dump_links(g->topo_links), "\"topo\" [1-2 1-3 2-4 3-4 5-6 5-7 "));

    // A hidden node is no source and no end unless -all.
    g->subgraphs[2].visible = 0;
    ASSERT_EQ(0, set_layer_spec(sys(), "g", 1, -2));
    ASSERT_EQ(0, update());
    // Of the four links in layer 1, 1-2 loses its end and 2-4 its source. Layer 2 is no longer
    // shown, so its 24 links go as well.
    EXPECT_EQ("\"topo\" [1-3 3-4]", dump_links(g->topo_links));
    ASSERT_EQ(0, set_topo_spec(sys(), "g", nullptr, 1, 1));
    ASSERT_EQ(0, update());
    EXPECT_EQ("\"topo\" [1-2 1-3 2-4 3-4]", dump_links(g->topo_links));

    // Without a layer filter every node is a source, hidden ones too, but
    // the other end must be visible.
    ASSERT_EQ(0, set_layer_spec(sys(), "g", 1, -1));
    g->first_layer = -1;
    ASSERT_EQ(0, set_topo_spec(sys(), "g", nullptr, 1, 0));
    ASSERT_EQ(0, update());
    const auto unfiltered = pairs(g->topo_links);
    // Layer 1 misses 1-2 alone, since its end is hidden; 2-4 stays with the hidden node 2 as its
    // source, which leaves 3 of 4.
    EXPECT_EQ(3u + 24u, unfiltered.size());
    EXPECT_TRUE(starts_with(dump_links(g->topo_links), "\"topo\" [1-3 2-4 3-4 5-6 "));

    ASSERT_EQ(0, set_topo_spec(sys(), "g", nullptr, 0, 0));
    ASSERT_EQ(0, update());
    EXPECT_EQ("none", dump_links(g->topo_links));
}

TEST_F(LinkBuilders, TopoFromClassDataSkipsMembersOutsideTheSubgraphs)
{
    std::vector<std::vector<int32_t>> members(21);
    // The subgraphs are numbered 0 to 20, so -3, 25 and 21, the first number past the end, must be
    // dropped while 1 and 2 among them are kept.
    members[0] = {1, -3, 25, 2, 21};
    // Node 4 is hidden below, so 3-4 fails on its end and the entry of class 4 fails on its
    // source.
    members[3] = {4};
    members[4] = {3};
    make_classes("cl", members);
    g->subgraphs[4].visible = 0;
    ASSERT_EQ(0, set_topo_spec(sys(), "g", "cl", 1, 0));
    ASSERT_EQ(0, update());
    EXPECT_EQ("\"topo\" [0-1 0-2]", dump_links(g->topo_links));

    members.pop_back();
    make_classes("short", members);
    ASSERT_EQ(0, set_topo_spec(sys(), "g", "short", 1, 0));
    EXPECT_EQ(ERR_LENGTH_MISMATCH, update());
}

TEST_F(LinkBuilders, SonsNeverLeaveTheLastLayer)
{
    ASSERT_EQ(0, set_layer_spec(sys(), "g", 2, 0));
    ASSERT_EQ(0, set_sons_spec(sys(), "g", 1));
    ASSERT_EQ(0, update());
    const auto links = pairs(g->son_links);
    ASSERT_EQ(4u + 16u, links.size());
    EXPECT_TRUE(starts_with(dump_links(g->son_links), "\"sons\" [0-1 0-2 0-3 0-4 1-5 1-6 1-7 1-8 2-9 "));
    for (const auto &[from, to] : links)
        EXPECT_EQ(g->subgraphs[static_cast<size_t>(from)].layer + 1, g->subgraphs[static_cast<size_t>(to)].layer);

    ASSERT_EQ(0, set_layer_spec(sys(), "g", 1, -2));
    g->subgraphs[6].visible = 0;
    ASSERT_EQ(0, set_sons_spec(sys(), "g", 1));
    ASSERT_EQ(0, update());
    // Node 0 contributes nothing either: a lower bound of -2 does not keep the earlier bound 0, or
    // 0-1 to 0-4 would still be listed.
    EXPECT_EQ("\"sons\" []", dump_links(g->son_links));  // layer 1 is the last shown
    ASSERT_EQ(0, set_layer_spec(sys(), "g", 2, 1));
    ASSERT_EQ(0, update());
    EXPECT_EQ(15u, pairs(g->son_links).size());  // the hidden son is left out
    ASSERT_EQ(0, set_sons_spec(sys(), "g", 0));
    ASSERT_EQ(0, update());
    EXPECT_EQ("none", dump_links(g->son_links));
}

// Three data points serve as subgraphs, and class k of "cl" holds the numbers of the targets that
// subgraph k is linked to. How often a number occurs in its class gives the share of that link.
class Connectors : public GraphicHost {
protected:
    void SetUp() override
    {
        GraphicHost::SetUp();
        make_frame("d", {{0.25f, 0.5f, 0.75f}, {0.125f, 0.375f, 0.625f}});
        g = make("g");
        ASSERT_EQ(0, init_data_graphic(sys(), "g", "d"));
        // Both axes run from 0 to 1 in absolute terms, so each position equals its row of data:
        // (0.25, 0.125), (0.5, 0.375) and (0.75, 0.625).
        ASSERT_EQ(0, set_axis_spec(sys(), "g", "x", SCALING_ABS, nullptr, "0", "1", 0));
        ASSERT_EQ(0, set_axis_spec(sys(), "g", "y", SCALING_ABS, nullptr, "0", "1", 0));
        ASSERT_EQ(0, set_nplc_spec(sys(), "g", "x", "d.x"));
        ASSERT_EQ(0, set_nplc_spec(sys(), "g", "y", "d.y"));
        // Class 0: one fifth of its members are 0, four fifths are 1.
        make_classes("cl", {{1, 0, 1, 1, 1}, {2}, {}});
        ASSERT_EQ(0, update_graphic(sys(), "g"));
    }

    std::string links_of(int subgraph, const char *name = "c")
    {
        return dump_drawable(g->subgraphs[static_cast<size_t>(subgraph)].links, name);
    }

    graphic_structure *g = nullptr;
};

TEST_F(Connectors, SharesInsideTheRangeBecomeRows)
{
    // The upper limit is exclusive, so 1.01 is needed to let a share of 1 through. Each row holds
    // x, y, z, share and label value; the share 0.2 misses the minimum.
    ASSERT_EQ(0, set_nconn_spec(sys(), "g", "c", "cl", nullptr, nullptr, 1002, 0.5f, 1.01f, 0));
    ASSERT_EQ(0, update_graphic(sys(), "g"));
    EXPECT_EQ("\"c\" colour 1002 rows [(0.5,0.375,0,0.8,0.8)]", links_of(0));
    EXPECT_EQ("\"c\" colour 1002 rows [(0.75,0.625,0,1,1)]", links_of(1));  // a share of 1 is kept
    // An empty class still leaves its drawable, with no rows; removing the setting is what gives
    // "none" at the end.
    EXPECT_EQ("\"c\" colour 1002 rows []", links_of(2));

    // The last argument 1 switches the labels off: the fifth number becomes -1 instead of the
    // share.
    ASSERT_EQ(0, set_nconn_spec(sys(), "g", "c", "cl", nullptr, nullptr, -1, 0.1f, 1.0f, 1));
    ASSERT_EQ(0, update_graphic(sys(), "g"));
    EXPECT_EQ("\"c\" colour -1 rows [(0.25,0.125,0,0.2,-1) (0.5,0.375,0,0.8,-1)]", links_of(0));
    EXPECT_EQ("\"c\" colour -1 rows []", links_of(1));  // 1 is not below the maximum 1

    // A range holding 0 keeps every class number of no member too.
    ASSERT_EQ(0, set_nconn_spec(sys(), "g", "c", "cl", nullptr, nullptr, -1, -0.5f, 0.5f, 0));
    ASSERT_EQ(0, update_graphic(sys(), "g"));
    EXPECT_EQ("\"c\" colour -1 rows [(0.25,0.125,0,0.2,0.2) (0.75,0.625,0,0,0)]", links_of(0));

    ASSERT_EQ(0, remove_nconn_spec(sys(), "g", "c"));
    ASSERT_EQ(0, update_graphic(sys(), "g"));
    EXPECT_EQ("none", links_of(0));
}

TEST_F(Connectors, TargetsAreAnotherStructuresSubgraphs)
{
    make_frame("small", {{0.5f}});
    ASSERT_NE(nullptr, make("t"));
    ASSERT_EQ(0, init_data_graphic(sys(), "t", "small"));
    graphic_structure *t = structure("t");
    // Placed by hand, as "t" is not updated afterwards; the rows of g take the target's x and y as
    // they stand.
    t->subgraphs[0].x = 0.5f;
    t->subgraphs[0].y = 0.25f;
    ASSERT_EQ(0, set_nconn_spec(sys(), "g", "c", "cl", "t", nullptr, -1, 0.0f, 1.01f, 0));
    ASSERT_EQ(0, update_graphic(sys(), "g"));
    EXPECT_EQ("\"c\" colour -1 rows [(0.5,0.25,0,0.2,0.2)]", links_of(0));  // class 1 has no target
    // Target 0 has a share of 0 in class 1, which equals the minimum, so the lower limit is
    // exclusive as well.
    EXPECT_EQ("\"c\" colour -1 rows []", links_of(1));

    const struct {
        const char *cldata, *target, *frame;
        int code;
    } failures[] = {
        {"cl", "nosuch", nullptr, ERR_NOT_FOUND},
        {"nosuch", nullptr, nullptr, ERR_NOT_FOUND},
        {"cl", nullptr, "frame", ERR_NOT_FOUND},  // no such graphic frame
    };
    // The setter accepts unknown names; they are looked up in the update, which returns the code.
    for (const auto &f : failures) {
        ASSERT_EQ(0, set_nconn_spec(sys(), "g", "c", f.cldata, f.target, f.frame, -1, 0.0f, 1.01f, 0));
        EXPECT_EQ(f.code, update_graphic(sys(), "g")) << f.cldata;
    }
    make_classes("two", {{0}, {1}});
    ASSERT_EQ(0, set_nconn_spec(sys(), "g", "c", "two", nullptr, nullptr, -1, 0.0f, 1.01f, 0));
    EXPECT_EQ(ERR_LENGTH_MISMATCH, update_graphic(sys(), "g"));
}

}  // namespace
}  // namespace ril
