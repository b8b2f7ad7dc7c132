// Builders of the axes, the layer and the nodes: placement, size, shape,
// u-matrix distances, diameter, grey and colour fills, visibility.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphic_dump.h"
#include "graphic_host.h"
#include "graphics/structures/graphic_settings.h"
#include "graphics/builders/primitive_builders.h"
#include "kernel/namespace/frames.h"
#include "testing/field_fixtures.h"

namespace ril {
namespace {

void expect_point(const point3 &p, float x, float y, float z = 0)
{
    EXPECT_NEAR(x, p.x, 1e-6);
    EXPECT_NEAR(y, p.y, 1e-6);
    EXPECT_NEAR(z, p.z, 1e-6);
}

// Corners are compared in their stored order. For rectangles, bit 0 of the index picks the larger
// x and bit 1 the larger y, so corner 1 is (+x, -y). Polygons run the other way, with corner 0 at
// (+x, +y).
void expect_corners(const subgraph &s, const std::vector<std::pair<float, float>> &corners)
{
    // A wrong count leaves this helper before the loop can read past the corners, but the calling
    // test goes on.
    ASSERT_EQ(corners.size(), s.corners.size());
    for (size_t c = 0; c < corners.size(); c++) {
        SCOPED_TRACE("corner " + std::to_string(c));
        expect_point(s.corners[c], corners[c].first, corners[c].second, s.z);
    }
}

// A map of 21 neurons (D = 2, layers 0..2) bound to "g", and a data frame
// "d" of three records bound to "dg".
class NodeBuilders : public GraphicHost {
protected:
    // The base class goes first, since the calls below use its sys(). A failed ASSERT here keeps
    // the test body from running, so the tests use g and dg unchecked.
    void SetUp() override
    {
        GraphicHost::SetUp();
        make_lattice_map("m", 2, 3);
        g = make("g");
        ASSERT_EQ(0, init_som_graphic(sys(), "g", "m"));
        make_frame("d", {{-5, 5, 20}});
        dg = make("dg");
        ASSERT_EQ(0, init_data_graphic(sys(), "dg", "d"));
    }

    // Settings take effect here: a set_ call that names a missing field returns 0, and the error
    // comes from this update.
    int update(const char *name = "g") { return update_graphic(sys(), name); }

    graphic_structure *g = nullptr;
    graphic_structure *dg = nullptr;
};

TEST_F(NodeBuilders, AMapStartsOnItsLattice)
{
    ASSERT_EQ(0, update());
    // A cell is 1 / 2^layer wide and a node takes 0.95 of it, so layer 1 gives 0.95 / 2 = 0.475.
    // The centre is (lattice + 0.5) / 2^layer, which puts lattice (1, 0) of layer 1 at (0.75,
    // 0.25).
    const struct {
        int subgraph;
        float x, y, size;
    } cases[] = {
        {0, 0.5f, 0.5f, 0.95f},        // layer 0
        {2, 0.75f, 0.25f, 0.475f},     // layer 1, lattice (1, 0)
        {4, 0.75f, 0.75f, 0.475f},
        {5, 0.125f, 0.125f, 0.2375f},  // layer 2, lattice (0, 0)
        {20, 0.875f, 0.875f, 0.2375f},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE("subgraph " + std::to_string(c.subgraph));
        const subgraph &s = g->subgraphs[static_cast<size_t>(c.subgraph)];
        expect_point({s.x, s.y, s.z}, c.x, c.y, 0);  // som_z places nothing on a plane map
        EXPECT_FLOAT_EQ(c.size, s.size);
        const float h = c.size / 2;
        expect_corners(s, {{c.x - h, c.y - h}, {c.x + h, c.y - h}, {c.x - h, c.y + h}, {c.x + h, c.y + h}});
        EXPECT_EQ(NODE_RECTANGLE, s.node_shape);
        EXPECT_EQ(1001, s.fill_colour);
        EXPECT_EQ(1000, s.line_colour);
    }
    float min = 0, max = 0;
    ASSERT_EQ(0, get_primitive_scale(*g->specs[0], 0, &min, &max));
    EXPECT_EQ(0.0f, min);
    EXPECT_EQ(1.0f, max);
}

TEST_F(NodeBuilders, TheLayerSetsTheLayersShown)
{
    // A first of -2 makes first_layer equal to the layer just set: (2, -2) shows 2..2 and (0, -2)
    // shows 0..0. With -1 the second step expects the 2 that the step before gave, although
    // last_layer drops to 1.
    const struct {
        int layer, first;
        int32_t last_layer, first_layer;
    } steps[] = {{2, -2, 2, 2}, {1, -1, 1, 2}, {2, 0, 2, 0}, {0, -2, 0, 0}};
    for (const auto &s : steps) {
        ASSERT_EQ(0, set_layer_spec(sys(), "g", s.layer, s.first));
        ASSERT_EQ(0, update());
        EXPECT_EQ(s.last_layer, g->last_layer);
        EXPECT_EQ(s.first_layer, g->first_layer);
    }
}

TEST_F(NodeBuilders, FieldPlacementAndItsRemoval)
{
    ASSERT_EQ(0, put_float_field(sys(), "px", {0, 10, 5}));
    // The axis gives the scale: on 0 to 10 the values 0, 10 and 5 of px land at 0, 1 and 0.5. No
    // setting places y, so y stays 0.
    ASSERT_EQ(0, set_axis_spec(sys(), "dg", "x", SCALING_ABS, nullptr, "0", "10", 0));
    ASSERT_EQ(0, set_nplc_spec(sys(), "dg", "x", "px"));
    ASSERT_EQ(0, update("dg"));
    EXPECT_FLOAT_EQ(0.0f, dg->subgraphs[0].x);
    EXPECT_FLOAT_EQ(1.0f, dg->subgraphs[1].x);
    EXPECT_FLOAT_EQ(0.5f, dg->subgraphs[2].x);
    expect_corners(dg->subgraphs[2], {{0.45f, -0.05f}, {0.55f, -0.05f}, {0.45f, 0.05f}, {0.55f, 0.05f}});

    ASSERT_EQ(0, remove_nplc_spec(sys(), "dg", "x"));
    ASSERT_EQ(0, update("dg"));
    EXPECT_FLOAT_EQ(0.0f, dg->subgraphs[2].x);
    expect_corners(dg->subgraphs[2], {{-0.05f, -0.05f}, {0.05f, -0.05f}, {-0.05f, 0.05f}, {0.05f, 0.05f}});

    // Without its axis, or on a field of texts, a placement fails.
    const struct {
        const char *axis, *field;
        int code;
    } failures[] = {{"y", "px", ERR_GENERAL}, {"x", "names", ERR_DATA_TYPES}, {"x", "nosuch", ERR_NOT_FOUND}};
    // The field must exist before the loop, or its case would fail as not found instead of with
    // the type error.
    ASSERT_EQ(0, put_string_field(sys(), "names", {"a", "b", "c"}));
    for (const auto &f : failures) {
        ASSERT_EQ(0, set_nplc_spec(sys(), "dg", f.axis, f.field));
        EXPECT_EQ(f.code, update("dg")) << f.axis << " " << f.field;
        remove_nplc_spec(sys(), "dg", f.axis);
        update("dg");
    }
}

TEST_F(NodeBuilders, RectangleCornersFollowEveryShapeBuild)
{
    ASSERT_EQ(0, update("dg"));
    // This reference is used across several updates, so it relies on them leaving the subgraphs
    // where they are in memory.
    subgraph &s = dg->subgraphs[0];
    s.x = 0.5f;
    s.y = 0.5f;
    s.size = 0.2f;
    // Runs the shape step alone on the values set by hand: 0.5 -/+ 0.2 / 2 gives 0.4 and 0.6.
    ASSERT_EQ(0, apply_node_shapes(sys(), *dg));
    expect_corners(s, {{0.4f, 0.4f}, {0.6f, 0.4f}, {0.4f, 0.6f}, {0.6f, 0.6f}});

    // Circles leave the corners; a rectangle expression true for no
    // subgraph changes no shape, yet every corner is computed again.
    ASSERT_EQ(0, set_nshape_spec(sys(), "dg", "circle", nullptr));
    ASSERT_EQ(0, update("dg"));
    // While the shape is a circle the new size does not reach the corners, which keep the values
    // of size 0.2.
    s.size = 0.4f;
    ASSERT_EQ(0, apply_node_shapes(sys(), *dg));
    expect_corners(s, {{0.4f, 0.4f}, {0.6f, 0.4f}, {0.4f, 0.6f}, {0.6f, 0.6f}});
    ASSERT_EQ(0, set_nshape_spec(sys(), "dg", "rectangle", "'d.x' > 100"));
    ASSERT_EQ(0, update("dg"));
    for (const subgraph &t : dg->subgraphs)
        EXPECT_EQ(NODE_CIRCLE, t.node_shape);
    expect_corners(s, {{0.3f, 0.3f}, {0.7f, 0.3f}, {0.3f, 0.7f}, {0.7f, 0.7f}});
}

TEST_F(NodeBuilders, ShapeWordsAndSelections)
{
    // The cases build on each other: an expression changes the subgraphs it selects and leaves the
    // rest as they were. After hexagon, record 0 is still a circle, and rectangle then changes
    // record 0 alone.
    const struct {
        const char *word, *expression;
        int32_t shapes[3];
    } cases[] = {
        {"circle", nullptr, {NODE_CIRCLE, NODE_CIRCLE, NODE_CIRCLE}},
        {"hexagon", "'d.x' > 0", {NODE_CIRCLE, NODE_POLYGON, NODE_POLYGON}},
        {"rectangle", "'d.x' < 0", {NODE_RECTANGLE, NODE_POLYGON, NODE_POLYGON}},
    };
    for (const auto &c : cases) {
        ASSERT_EQ(0, set_nshape_spec(sys(), "dg", c.word, c.expression));
        ASSERT_EQ(0, update("dg")) << c.word;
        for (int i = 0; i < 3; i++)
            EXPECT_EQ(c.shapes[i], dg->subgraphs[static_cast<size_t>(i)].node_shape) << c.word << " " << i;
    }
    ASSERT_EQ(0, set_nshape_spec(sys(), "dg", "circle", "'d.x' * 0.5"));
    EXPECT_EQ(ERR_EXPR_NOT_BOOLEAN, update("dg"));
    EXPECT_NE(std::string::npos, printed_text().find("Warning from dg: primitive 14  failed"));
    ASSERT_EQ(0, put_int_field(sys(), "pick", {0, 2, 0}));
    // Here 1002 is the outline. pick is 0 for records 0 and 2, so record 1 is the one recoloured,
    // although the shape setting that failed above was not removed first.
    ASSERT_EQ(0, set_ncolor_spec(sys(), "dg", 1002, -1, "'pick'"));
    EXPECT_EQ(0, update("dg"));  // any integers select where they are not 0
    EXPECT_EQ(1000, dg->subgraphs[0].line_colour);  // from the structure's first colours
    EXPECT_EQ(1002, dg->subgraphs[1].line_colour);
}

TEST_F(NodeBuilders, SizesAreRelativeOnAMapAndAbsoluteElsewhere)
{
    // The last argument picks the mode. With 0 the size is a share of the cell, so layer 2 gets
    // 0.5 / 4 = 0.125. With 1 it is taken as it stands, and a layer 2 node becomes twice as wide
    // as its cell.
    ASSERT_EQ(0, set_nsize_spec(sys(), "g", 0.5f, 0));
    ASSERT_EQ(0, set_nsize_spec(sys(), "dg", 0.5f, 0));
    ASSERT_EQ(0, update());
    ASSERT_EQ(0, update("dg"));
    EXPECT_FLOAT_EQ(0.5f, g->subgraphs[0].size);
    EXPECT_FLOAT_EQ(0.25f, g->subgraphs[1].size);
    EXPECT_FLOAT_EQ(0.125f, g->subgraphs[5].size);
    EXPECT_FLOAT_EQ(0.5f, dg->subgraphs[2].size);  // a data graph has no lattice
    ASSERT_EQ(0, set_nsize_spec(sys(), "g", 0.5f, 1));
    ASSERT_EQ(0, update());
    EXPECT_FLOAT_EQ(0.5f, g->subgraphs[5].size);
}

TEST_F(NodeBuilders, GreyLevelsRampsAndFixedColours)
{
    ASSERT_EQ(0, update("dg"));
    ASSERT_EQ(0, set_ngray_spec(sys(), "dg", "d.x", SCALING_ABS, "0", "10", 0));
    ASSERT_EQ(0, update("dg"));
    // d.x is -5, 5 and 20 on a scale of 0 to 10. The level is cut, not rounded: 0.5 * 255 = 127.5
    // gives 127.
    const int32_t grey[] = {0, 127, 255};  // below the minimum, half, above the maximum
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(grey[i], dg->subgraphs[static_cast<size_t>(i)].fill_colour);
        EXPECT_EQ(0, dg->subgraphs[static_cast<size_t>(i)].fill_ramp);
    }
    ASSERT_EQ(0, set_ngray_spec(sys(), "dg", "d.x", SCALING_ABS, "0", "10", 1));
    ASSERT_EQ(0, update("dg"));
    // The ramp ends at 63, so half way is 31.5, cut to 31.
    const int32_t ramp[] = {0, 31, 63};
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(ramp[i], dg->subgraphs[static_cast<size_t>(i)].fill_colour);
        EXPECT_EQ(1, dg->subgraphs[static_cast<size_t>(i)].fill_ramp);
    }
    // Fixed colours replace the grey levels; an expression picks subgraphs.
    ASSERT_EQ(0, set_ncolor_spec(sys(), "dg", -1, 1003, "'d.x' > 0"));
    ASSERT_EQ(0, update("dg"));
    // Record 0, with d.x = -5, is not selected: its grey level is gone and no fixed colour takes
    // its place, which leaves -1.
    const int32_t fill[] = {-1, 1003, 1003};
    const uint8_t fill_ramp[] = {1, 0, 0};  // removing the grey levels keeps the ramp flag
    for (int i = 0; i < 3; i++) {
        const subgraph &s = dg->subgraphs[static_cast<size_t>(i)];
        EXPECT_EQ(fill[i], s.fill_colour) << i;
        EXPECT_EQ(fill_ramp[i], s.fill_ramp) << i;
        EXPECT_EQ(1000, s.line_colour);  // the first ncolor's outline stays
    }
    ASSERT_EQ(0, put_string_field(sys(), "names", {"a", "b", "c"}));
    ASSERT_EQ(0, set_ngray_spec(sys(), "dg", "names", SCALING_DATA, nullptr, nullptr, 0));
    EXPECT_EQ(ERR_DATA_TYPES, update("dg"));
}

TEST_F(NodeBuilders, DiametersAreNotClampedAndComeBackToOne)
{
    // The diameter is the plain scaled value: -5 / 10 = -0.5 and 20 / 10 = 2. Code that reads it
    // must expect negative numbers.
    ASSERT_EQ(0, set_ndiam_spec(sys(), "dg", "d.x", SCALING_ABS, "0", "10"));
    ASSERT_EQ(0, update("dg"));
    EXPECT_FLOAT_EQ(-0.5f, dg->subgraphs[0].diameter);
    EXPECT_FLOAT_EQ(2.0f, dg->subgraphs[2].diameter);
    // The field's own minimum and maximum, -5 and 20, now make the scale: (5 + 5) / 25 = 0.4.
    ASSERT_EQ(0, set_ndiam_spec(sys(), "dg", "d.x", SCALING_DATA, nullptr, nullptr));
    ASSERT_EQ(0, update("dg"));
    EXPECT_FLOAT_EQ(0.4f, dg->subgraphs[1].diameter);
    ASSERT_EQ(0, remove_ndiam_spec(sys(), "dg"));
    ASSERT_EQ(0, update("dg"));
    for (const subgraph &s : dg->subgraphs)
        EXPECT_EQ(1.0f, s.diameter);
}

TEST_F(NodeBuilders, UMatrixDistancesShiftTheRectangleSides)
{
    ASSERT_EQ(0, create_data_frame(sys(), "u.dminmax"));
    ASSERT_EQ(0, create_data_frame(sys(), "u.data"));
    // Entry n of the two range fields belongs to layer n. Layer 2 runs from 1 to 1, a width of 0
    // that cannot be divided by, so its distances are expected to be 0.
    ASSERT_EQ(0, put_float_field(sys(), "u.dminmax.min", {0, 0, 1}));
    ASSERT_EQ(0, put_float_field(sys(), "u.dminmax.max", {2, 4, 1}));  // layer 2: no range
    const char *names[] = {"u.data.d_0_0", "u.data.d_0_1", "u.data.d_1_0", "u.data.d_1_1"};
    const float first[] = {2, 1, 1, 0.5f};  // values of neuron 0
    for (int k = 0; k < 4; k++) {
        std::vector<float> values(21, 1.0f);
        values[0] = first[k];
        ASSERT_EQ(0, put_float_field(sys(), names[k], values));
    }
    ASSERT_EQ(0, set_umat_spec(sys(), "g", "u"));
    // Neuron 0 lies on layer 0 with the range 0 to 2, so its entries are d_0_1 / 2 = 0.5, d_0_0 /
    // 2 = 1, d_1_1 / 2 = 0.25 and d_1_0 / 2 = 0.5.
    ASSERT_EQ(0, update());
    // Entry 2i + j is d_i_(1-j) over the layer's range.
    EXPECT_EQ((std::vector<float>{0.5f, 1.0f, 0.25f, 0.5f}), g->subgraphs[0].shape_data);
    EXPECT_EQ((std::vector<float>{0.25f, 0.25f, 0.25f, 0.25f}), g->subgraphs[1].shape_data);
    EXPECT_EQ((std::vector<float>{0, 0, 0, 0}), g->subgraphs[5].shape_data);
    // Half the side of the layer 0 square. The four entries pull the left, right, lower y and
    // upper y sides towards the centre by their share of h. Entry 1 is 1, so the right side lands
    // on the centre, x = 0.5.
    const float h = 0.475f;
    expect_corners(g->subgraphs[0], {{0.5f - h + 0.5f * h, 0.5f - h + 0.25f * h},
                                     {0.5f + h - 1.0f * h, 0.5f - h + 0.25f * h},
                                     {0.5f - h + 0.5f * h, 0.5f + h - 0.5f * h},
                                     {0.5f + h - 1.0f * h, 0.5f + h - 0.5f * h}});

    // A layer the range fields do not reach gets no distances.
    ASSERT_EQ(0, create_data_frame(sys(), "v.dminmax"));
    ASSERT_EQ(0, create_data_frame(sys(), "v.data"));
    // Two entries cover layers 0 and 1. Unlike the zero width above, a missing range leaves
    // shape_data empty instead of filled with zeros.
    ASSERT_EQ(0, put_float_field(sys(), "v.dminmax.min", {0, 0}));
    ASSERT_EQ(0, put_float_field(sys(), "v.dminmax.max", {2, 4}));
    // names[k] + 1 skips the leading u, which turns u.data.d_0_0 into v.data.d_0_0.
    for (int k = 0; k < 4; k++)
        ASSERT_EQ(0, put_float_field(sys(), std::string("v") + (names[k] + 1), std::vector<float>(21, 1.0f)));
    ASSERT_EQ(0, set_umat_spec(sys(), "g", "v"));
    ASSERT_EQ(0, update());
    EXPECT_EQ(4u, g->subgraphs[4].shape_data.size());
    EXPECT_TRUE(g->subgraphs[5].shape_data.empty());
    expect_corners(g->subgraphs[5], {{0.00625f, 0.00625f}, {0.24375f, 0.00625f}, {0.00625f, 0.24375f},
                                     {0.24375f, 0.24375f}});

    ASSERT_EQ(0, remove_umat_spec(sys(), "g"));
    ASSERT_EQ(0, update());
    EXPECT_TRUE(g->subgraphs[0].shape_data.empty());
    expect_corners(g->subgraphs[0], {{0.025f, 0.025f}, {0.975f, 0.025f}, {0.025f, 0.975f}, {0.975f, 0.975f}});
    ASSERT_EQ(0, set_umat_spec(sys(), "g", "nosuch"));
    EXPECT_EQ(ERR_NOT_FOUND, update());
}

TEST_F(NodeBuilders, PolygonCornersReflectAtTheLatticeBorder)
{
    // A corner is the mean of the cell centres that meet there. A neighbour outside the lattice is
    // replaced by the opposite one, reflected through the cell: at the left border x is 2 * 0.25 -
    // 0.75 = -0.25, and the mean of 0.25 and -0.25 is 0.
    ASSERT_EQ(0, set_nshape_spec(sys(), "g", "polygon", nullptr));
    // Within a layer the number interleaves the bits of x and y: subgraph 8 is 5 + 3, binary 11,
    // hence cell (1, 1). On layer 0 just the cell itself counts, so a corner is 0.5 / 4 = 0.125.
    ASSERT_EQ(0, update());
    // Layer 1, cell (0, 0) at (0.25, 0.25): corner e steps +1 or -1 by its bits.
    expect_corners(g->subgraphs[1], {{0.5f, 0.5f}, {0.0f, 0.5f}, {0.5f, 0.0f}, {0.0f, 0.0f}});
    // Layer 2, cell (1, 1) at (0.375, 0.375): every neighbour is inside.
    expect_corners(g->subgraphs[8], {{0.5f, 0.5f}, {0.25f, 0.5f}, {0.5f, 0.25f}, {0.25f, 0.25f}});
    // Layer 0: the reflected cells lie outside too and count as nothing,
    // yet the sum is divided by 2^D.
    expect_corners(g->subgraphs[0], {{0.125f, 0.125f}, {0.125f, 0.125f}, {0.125f, 0.125f}, {0.125f, 0.125f}});
    for (const subgraph &s : g->subgraphs)
        EXPECT_EQ(NODE_POLYGON, s.node_shape);
}

TEST_F(NodeBuilders, VisibilityComesFromAnIntegerExpression)
{
    std::vector<int32_t> shown(21, 1);
    shown[2] = 0;
    ASSERT_EQ(0, put_int_field(sys(), "shown", shown));
    // With layer 1 alone shown, links can join neurons 1 to 4. Hiding 2 takes away 1-2 and 2-4.
    ASSERT_EQ(0, set_layer_spec(sys(), "g", 1, -2));
    ASSERT_EQ(0, set_topo_spec(sys(), "g", nullptr, 1, 0));
    ASSERT_EQ(0, set_nvsbl_spec(sys(), "g", "'shown'", 0));
    ASSERT_EQ(0, update());
    EXPECT_EQ(0, g->subgraphs[2].visible);
    EXPECT_EQ(1, g->subgraphs[3].visible);
    EXPECT_EQ("\"topo\" [1-3 3-4]", dump_links(g->topo_links));  // rebuilt without 2

    // The field is one value short of the 21 subgraphs, and the update refuses it.
    ASSERT_EQ(0, put_int_field(sys(), "few", std::vector<int32_t>(20, 0)));
    ASSERT_EQ(0, set_nvsbl_spec(sys(), "g", "'few'", 0));
    EXPECT_EQ(ERR_GENERAL, update());
    EXPECT_EQ(0, g->subgraphs[2].visible);  // unchanged
    // Reals are refused too, with the general error and not the one a shape selection gives.
    ASSERT_EQ(0, put_float_field(sys(), "halves", std::vector<float>(21, 0.5f)));
    ASSERT_EQ(0, set_nvsbl_spec(sys(), "g", "'halves'", 0));
    EXPECT_EQ(ERR_GENERAL, update());
}

}  // namespace
}  // namespace ril
