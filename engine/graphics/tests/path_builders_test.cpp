// Trajectories, contour lines and data points.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphic_dump.h"
#include "graphic_host.h"
#include "graphics/structures/graphic_settings.h"
#include "kernel/namespace/frames.h"
#include "testing/field_fixtures.h"

namespace ril {
namespace {

// A map of 21 neurons (D = 2, layers 0..2) shown at layer 1, where
// neurons 1, 2 and 3 sit at (0.25, 0.25), (0.75, 0.25) and (0.25, 0.75).
class PathBuilders : public GraphicHost {
protected:
    // members[n] holds the records of neuron n. Neuron 4, at (0.75, 0.75), gets a huge record
    // number, so a builder that counted through the record numbers one by one would take very
    // long.
    void SetUp() override
    {
        GraphicHost::SetUp();
        make_lattice_map("m", 2, 3);
        g = make("g");
        ASSERT_EQ(0, init_som_graphic(sys(), "g", "m"));
        ASSERT_EQ(0, set_layer_spec(sys(), "g", 1, -2));
        ASSERT_EQ(0, update());
        std::vector<std::vector<int32_t>> members(21);
        members[1] = {10};
        members[2] = {12};
        members[3] = {13};  // record 11 lies in no class
        members[7] = {11};  // ... of layer 1
        members[4] = {2000000000};
        make_classes("c", members);
    }

    int update() { return update_graphic(sys(), "g"); }
    std::string trajectory(const char *name = "t") { return dump_drawable(g->trajectories, name); }
    // Stores the trajectory under the name t and updates at once. An error from the setting is
    // returned without an update; otherwise the caller gets the update's code.
    int traj(int first, int last, int step, const char *field = nullptr, const char *offsets = nullptr)
    {
        int r = set_traj_spec(sys(), "g", "t", "c", offsets, first, last, 1004, step, field);
        return r ? r : update();
    }

    graphic_structure *g = nullptr;
};

TEST_F(PathBuilders, TrajectoriesFollowTheRecordsThroughTheirNeurons)
{
    // A step of n labels the records whose distance from the first is a multiple of n: from 10
    // with step 3 these are 10 and 13, and record 12 shows as -. Step 0 stores no labels. Record
    // 11 gets no row, since its neuron is not on the layer shown.
    const struct {
        int first, last, step;
        const char *field;
        const char *want;
    } cases[] = {
        {10, 12, 1, nullptr, "\"t\" colour 1004 rows [(0.25,0.25,0) (0.75,0.25,0)] labels [\"10\" \"12\"]"},
        {10, 13, 3, nullptr,
         "\"t\" colour 1004 rows [(0.25,0.25,0) (0.75,0.25,0) (0.25,0.75,0)] labels [\"10\" - \"13\"]"},
        {10, 13, 0, nullptr, "\"t\" colour 1004 rows [(0.25,0.25,0) (0.75,0.25,0) (0.25,0.75,0)]"},
        {-5, 11, 1, nullptr, "\"t\" colour 1004 rows [(0.25,0.25,0)] labels [\"10\"]"},
        // A range up to a record far past the others costs no more than the classes.
        {12, 2000000000, 1, nullptr,
         "\"t\" colour 1004 rows [(0.75,0.25,0) (0.25,0.75,0) (0.75,0.75,0)] labels [\"12\" \"13\" \"2000000000\"]"},
        {12, 1999999000, 1, nullptr, "\"t\" colour 1004 rows [(0.75,0.25,0) (0.25,0.75,0)] labels [\"12\" \"13\"]"},
        // A label field of 11 values labels record 10 alone.
        {10, 12, 1, "lab", "\"t\" colour 1004 rows [(0.25,0.25,0) (0.75,0.25,0)] labels [\"110\" -]"},
        {10, 12, 1, "flab", "\"t\" colour 1004 rows [(0.25,0.25,0) (0.75,0.25,0)] labels [\"0.500000\" -]"},
        {10, 12, 1, "slab", "\"t\" colour 1004 rows [(0.25,0.25,0) (0.75,0.25,0)] labels [\"ten\" \"\"]"},
    };
    // The record number indexes the label field, so 11 values reach up to record 10, whose label
    // is 100 + 10 = 110. Record 12 has none.
    std::vector<int32_t> lab(11);
    for (int32_t k = 0; k < 11; k++)
        lab[static_cast<size_t>(k)] = 100 + k;
    ASSERT_EQ(0, put_int_field(sys(), "lab", lab));
    ASSERT_EQ(0, put_float_field(sys(), "flab", std::vector<float>(11, 0.5f)));
    // This field does reach record 12, but its text there is unset, which gives an empty label
    // instead of none.
    std::vector<std::optional<std::string>> texts(13);
    texts[10] = "ten";
    ASSERT_EQ(0, put_string_field(sys(), "slab", texts));
    for (const auto &c : cases) {
        EXPECT_EQ(0, traj(c.first, c.last, c.step, c.field)) << c.first << ".." << c.last;
        EXPECT_EQ(c.want, trajectory()) << c.first << ".." << c.last;
    }
}

TEST_F(PathBuilders, AnEmptyRangeFailsAndTheSettingStays)
{
    // The failed update leaves t in place with no rows, and its setting is still in the list
    // afterwards.
    EXPECT_EQ(ERR_NO_TRAJECTORY, traj(12, 10, 1));
    EXPECT_EQ("\"t\" colour 1004 rows []", trajectory());
    ASSERT_EQ(1u, std::count_if(g->specs.begin(), g->specs.end(), [](const auto &s) {
                  return s->type == PRIM_TRAJ && s->flags == 0;
              }));
    ASSERT_EQ(0, set_traj_spec(sys(), "g", "t", "nosuch", nullptr, 10, 12, -1, 0, nullptr));
    EXPECT_EQ(ERR_NOT_FOUND, update());
    ASSERT_EQ(0, remove_traj_spec(sys(), "g", "t"));
    ASSERT_EQ(0, update());
    EXPECT_EQ("none", trajectory());
}

TEST_F(PathBuilders, OffsetsMoveRowsWhereTheFrameHoldsThem)
{
    // Two offset fields per layer; this frame has layer 1's x field but no
    // y field, and its fields end before record 13.
    ASSERT_EQ(0, create_data_frame(sys(), "o"));
    for (const char *name : {"o.x0", "o.y0", "o.x1"})
        ASSERT_EQ(0, put_float_field(sys(), name, std::vector<float>(13, 1.0f)));
    // On layer 1 an offset of 1 moves a row by 0.25, half a cell: 0.25 becomes 0.5 and 0.75
    // becomes 1. Without a y field y stays, and record 13, past the 13 values, keeps x = 0.25.
    EXPECT_EQ(0, traj(10, 13, 0, nullptr, "o"));
    EXPECT_EQ("\"t\" colour 1004 rows [(0.5,0.25,0) (1,0.25,0) (0.25,0.75,0)]", trajectory());
    ASSERT_EQ(0, set_traj_spec(sys(), "g", "t", "c", "nosuch", 10, 13, -1, 0, nullptr));
    EXPECT_EQ(ERR_NOT_FOUND, update());
}

TEST_F(PathBuilders, ContourCrossesTheEdgesOfEachTriangle)
{
    std::vector<float> values(21, 1.0f);
    values[1] = 0;
    ASSERT_EQ(0, put_float_field(sys(), "v", values));
    // The level lies half way between 0 at neuron 1 and 1 at its neighbours, so the line cuts the
    // edges 1-2 and 1-3 at their middles, (0.5, 0.25) and (0.25, 0.5). Neurons 2, 3 and 4 share
    // the value 1 and give no line.
    ASSERT_EQ(0, set_cntr_spec(sys(), "g", "k", "v", 0.5f, 1002, 0));
    ASSERT_EQ(0, update());
    // Only the triangle of neurons 1, 2, 3 holds both sides of the level.
    EXPECT_EQ("\"k\" colour 1002 rows [(0.5,0.25,0,0.25,0.5,0)]", dump_drawable(g->contours, "k"));
    ASSERT_EQ(0, remove_cntr_spec(sys(), "g", "k"));
    ASSERT_EQ(0, update());
    EXPECT_EQ("none", dump_drawable(g->contours, "k"));
}

// Vertices are neuron numbers: those that are no subgraph (after rmsg) or
// lie past the field draw nothing.
TEST_F(PathBuilders, ContourVerticesStayInsideSubgraphsAndField)
{
    // The values repeat 0, 1, 2, 3, so level 1.5 passes between neighbours on either side of it.
    // Removing subgraph 20 and cutting the second field to neurons 0 to 11 leaves vertices without
    // a subgraph or a value.
    std::vector<float> values(21);
    for (size_t n = 0; n < values.size(); n++)
        values[n] = static_cast<float>(n % 4);
    ASSERT_EQ(0, put_float_field(sys(), "v", values));
    ASSERT_EQ(0, put_float_field(sys(), "short", std::vector<float>(values.begin(), values.begin() + 12)));
    ASSERT_EQ(0, set_layer_spec(sys(), "g", 2, -2));
    ASSERT_EQ(0, remove_subgraph(sys(), "g", 20));
    for (const char *field : {"v", "short"}) {
        ASSERT_EQ(0, set_cntr_spec(sys(), "g", "k", field, 1.5f, -1, 0));
        ASSERT_EQ(0, update()) << field;
        const drawable *d = nullptr;
        ASSERT_EQ(0, find_drawable(g->contours, "k", const_cast<drawable **>(&d)));
        // Some lines must remain, or the range checks below would pass with nothing to look at.
        EXPECT_GT(d->rows, 0) << field;
        for (const std::vector<float> &row : d->values)
            for (float cell : row) {
                EXPECT_GE(cell, 0.0f) << field;
                EXPECT_LE(cell, 1.0f) << field;
            }
    }
}

TEST_F(PathBuilders, DataPointsScatterAlongTheirAxes)
{
    make_frame("d", {{0, 5, 10}});
    ASSERT_NE(nullptr, make("dg"));
    ASSERT_EQ(0, init_data_graphic(sys(), "dg", "d"));
    graphic_structure *dg = structure("dg");
    ASSERT_EQ(0, set_axis_spec(sys(), "dg", "x", SCALING_ABS, nullptr, "0", "10", 0));
    // This axis places nothing until p names it further down; until then y and z stay in the
    // middle at 0.5.
    ASSERT_EQ(0, set_axis_spec(sys(), "dg", "y", SCALING_ABS, nullptr, "-10", "10", 0));
    ASSERT_EQ(0, set_datplc_spec(sys(), "dg", "p", "x", "d.x", 1003, "0.01", "cube", nullptr));
    ASSERT_EQ(0, update_graphic(sys(), "dg"));
    EXPECT_EQ("\"p\" colour 1003 rows [(0,0.5,0.5) (0.5,0.5,0.5) (1,0.5,0.5)]", dump_drawable(dg->data_points, "p"));
    EXPECT_EQ(3, dg->data_points[0]->shape);
    EXPECT_FLOAT_EQ(0.01f, dg->data_points[0]->size);
    // A second axis joins the first under the same name: 0, 5 and 10 on -10 to 10 give 0.5, 0.75
    // and 1 for y, while x keeps its values.
    ASSERT_EQ(0, set_datplc_spec(sys(), "dg", "p", "y", "d.x", 1003, nullptr, nullptr, nullptr));
    ASSERT_EQ(0, update_graphic(sys(), "dg"));
    EXPECT_EQ("\"p\" colour 1003 rows [(0,0.5,0.5) (0.5,0.75,0.5) (1,1,0.5)]", dump_drawable(dg->data_points, "p"));

    // q fails for want of its axis, yet the update after the removal of p succeeds although q was
    // not removed.
    ASSERT_EQ(0, set_datplc_spec(sys(), "dg", "q", "z", "d.x", -1, nullptr, nullptr, nullptr));
    EXPECT_EQ(ERR_GENERAL, update_graphic(sys(), "dg"));  // no z axis
    ASSERT_EQ(0, remove_datplc_spec(sys(), "dg", "p"));
    ASSERT_EQ(0, update_graphic(sys(), "dg"));
    EXPECT_EQ("none", dump_drawable(dg->data_points, "p"));
}

}  // namespace
}  // namespace ril
