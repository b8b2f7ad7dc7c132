// Charts inside the cells: bars, range plots and line diagrams, built
// through their settings and the update.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphic_dump.h"
#include "graphic_host.h"
#include "graphics/structures/graphic_settings.h"
#include "kernel/numbers/random.h"
#include "testing/field_fixtures.h"

namespace ril {
namespace {

// The names of a list's drawables in list order.
std::string names(const drawable_list &list)
{
    std::string out;
    for (const auto &d : list)
        out += (out.empty() ? "" : " ") + d->name;
    return out;
}

// A 2x2 data graph over d (x, y) with four subgraphs bound to records 0 .. 3.
class ChartBuilders : public GraphicHost {
protected:
    void SetUp() override
    {
        GraphicHost::SetUp();
        // Records 0 to 3 sit at (0.25,0.25), (0.75,0.25), (0.25,0.75) and (0.75,0.75), so a value
        // read back from d.x or d.y tells which record it came from.
        g = data_graph({0.25f, 0.75f, 0.25f, 0.75f}, {0.25f, 0.25f, 0.75f, 0.75f});
        ASSERT_EQ(0, put_float_field(sys(), "d.v", {0.1f, 0.2f, 0.3f, 0.4f}));
    }

    // The setters below only store settings. Fields and expressions are judged by the update, so
    // the tests expect their refusals from this return value.
    int update() { return update_graphic(sys(), "g"); }
    // Absolute scaling over 0 .. 1 lets field values reach the bars unchanged, so expected rows
    // hold the raw numbers.
    int bar(const char *field, int position, int colour, const char *expression = nullptr)
    {
        return set_bar_spec(sys(), "g", field, position, colour, SCALING_ABS, "0", "1", expression);
    }

    // Borrowed from the name space entry; the fixture does not free it.
    graphic_structure *g = nullptr;
};

TEST_F(ChartBuilders, BarsFollowTheirPositionsAndTheirExpression)
{
    // An int field serves as the condition: records 0 to 2 pass, record 3 does not.
    ASSERT_EQ(0, put_int_field(sys(), "pick", {1, 1, 1, 0}));
    ASSERT_EQ(0, bar("d.x", -1, 1002));
    ASSERT_EQ(0, bar("d.y", -1, 1003));
    ASSERT_EQ(0, bar("d.v", -1, 1004));
    ASSERT_EQ(0, update());
    // Position -1 on new settings leaves the bars in the order they were set.
    EXPECT_EQ("d.x d.y d.v", names(g->subgraphs[3].bars));

    // d.v moves to the front: the specs are numbered 1, 2, 0 in list order.
    ASSERT_EQ(0, bar("d.v", 0, 1004, "'pick'"));
    ASSERT_EQ(0, update());
    for (size_t i = 0; i < 3; i++)
        EXPECT_EQ("d.v d.x d.y", names(g->subgraphs[i].bars)) << i;
    // Record 2 of d.v is 0.3; a bar is one row of one cell.
    EXPECT_EQ("\"d.v\" colour 1004 rows [(0.3)]", dump_drawable(g->subgraphs[2].bars, "d.v"));
    EXPECT_EQ("\"d.x\" colour 1002 rows [(0.75)]", dump_drawable(g->subgraphs[1].bars, "d.x"));
    // The expression is 0 for subgraph 3: only that bar of this setting goes.
    EXPECT_EQ("d.x d.y", names(g->subgraphs[3].bars));

    // Removing the setting is followed by an update, which rebuilds the bars of the subgraphs from
    // the settings left.
    ASSERT_EQ(0, remove_bar_spec(sys(), "g", "d.x"));
    ASSERT_EQ(0, update());
    EXPECT_EQ("d.v d.y", names(g->subgraphs[0].bars));
}

TEST_F(ChartBuilders, BarsRefuseWrongFieldsAndExpressions)
{
    ASSERT_EQ(0, put_string_field(sys(), "s", {"a", "b", "c", "d"}));
    // The string field is accepted here and refused by the update after it.
    ASSERT_EQ(0, bar("s", -1, 1));
    EXPECT_EQ(ERR_DATA_TYPES, update());
    // The refused setting has to go first, or the next update would meet it again.
    ASSERT_EQ(0, remove_bar_spec(sys(), "g", "s"));
    ASSERT_EQ(0, update());
    // d.v is a float field, so the expression has a value but not a Boolean one.
    ASSERT_EQ(0, bar("d.x", -1, 1, "'d.v'"));
    EXPECT_EQ(ERR_EXPR_NOT_BOOLEAN, update());
    EXPECT_EQ("", names(g->subgraphs[0].bars));
}

TEST_F(ChartBuilders, RangePlotCellsAscendWithTheirLabels)
{
    // Each subgraph takes its own record from the listed fields and sorts the values: record 0
    // gives 0.9, 0.1, 0.5 and so the cells 0.1, 0.5, 0.9.
    ASSERT_EQ(0, put_float_field(sys(), "a", {0.9f, 0.6f, 0.2f, 0.7f}));
    ASSERT_EQ(0, put_float_field(sys(), "b", {0.1f, 0.8f}));  // shorter: subgraphs 2 and 3 stop there
    ASSERT_EQ(0, put_float_field(sys(), "c", {0.5f, 0.3f, 0.1f, 0.1f}));
    ASSERT_EQ(0, set_rngplt_spec(sys(), "g", "r", "a b c", -1, 1005, 1, SCALING_ABS, "0", "1"));
    ASSERT_EQ(0, update());
    EXPECT_EQ("\"r\" colour 1005 rows [(0.1,0.5,0.9)] labels [\"0.100\" \"0.500\" \"0.900\"]",
              dump_drawable(g->subgraphs[0].ranges, "r"));
    EXPECT_EQ("\"r\" colour 1005 rows [(0.3,0.6,0.8)] labels [\"0.300\" \"0.600\" \"0.800\"]",
              dump_drawable(g->subgraphs[1].ranges, "r"));
    // Record 2 takes 0.2 from a, then finds b too short, so c is not read although it holds 0.1
    // there. The two cells left at 0 have empty labels and sort in front of 0.2.
    EXPECT_EQ("\"r\" colour 1005 rows [(0,0,0.2)] labels [\"\" \"\" \"0.200\"]",
              dump_drawable(g->subgraphs[2].ranges, "r"));

    // Without labels, and rebuilt in place.
    ASSERT_EQ(0, set_rngplt_spec(sys(), "g", "r", "c a", -1, 1005, 0, SCALING_ABS, "0", "1"));
    ASSERT_EQ(0, update());
    // Record 3 holds 0.1 in c and 0.7 in a. Two fields give two cells, and without labels the dump
    // ends after the rows.
    EXPECT_EQ("\"r\" colour 1005 rows [(0.1,0.7)]", dump_drawable(g->subgraphs[3].ranges, "r"));

    // A new plot goes behind; moved to position 0 it comes first in every subgraph.
    ASSERT_EQ(0, set_rngplt_spec(sys(), "g", "q", "a", 0, 1006, 0, SCALING_ABS, "0", "1"));
    ASSERT_EQ(0, update());
    EXPECT_EQ("r q", names(g->subgraphs[0].ranges));
    // The same call as before, but now the setting exists, so position 0 takes effect.
    ASSERT_EQ(0, set_rngplt_spec(sys(), "g", "q", "a", 0, 1006, 0, SCALING_ABS, "0", "1"));
    ASSERT_EQ(0, update());
    EXPECT_EQ("q r", names(g->subgraphs[3].ranges));

    ASSERT_EQ(0, put_string_field(sys(), "s", {"a", "b", "c", "d"}));
    // One string field in the list is enough to refuse the whole plot.
    ASSERT_EQ(0, set_rngplt_spec(sys(), "g", "r", "a s", -1, 1005, 0, SCALING_ABS, "0", "1"));
    EXPECT_EQ(ERR_DATA_TYPES, update());
    ASSERT_EQ(0, remove_rngplt_spec(sys(), "g", "r"));
    ASSERT_EQ(0, update());
    EXPECT_EQ("q", names(g->subgraphs[0].ranges));
}

TEST_F(ChartBuilders, LineDiagramComponentsFillTheirColumns)
{
    // Class n serves subgraph n, and its members are record numbers. The list covers two members,
    // one member, numbers out of range and no member at all.
    make_classes("cl", {{0, 1}, {2}, {-1, 3, 99}, {}});
    // Counted before the diagram is set, to show later that its removal leaves no component
    // setting behind.
    const size_t specs = g->specs.size();
    ASSERT_EQ(0, set_ldgr_spec(sys(), "g", "L", 1005));
    // Column 2 takes one value, the subgraph's own record of d.x, and puts it in row 0.
    ASSERT_EQ(0, set_ldgrc_spec(sys(), "g", "L", 2, "d.x", SCALING_ABS, "0", "1"));
    // Column 1 takes one row per class member from d.y; the -1 before the column applies it to
    // every subgraph.
    ASSERT_EQ(0, set_ldgrcld_spec(sys(), "g", "L", -1, 1, "cl", "d.y", SCALING_ABS, "0", "1", 0));
    ASSERT_EQ(0, update());
    // Members 0 and 1 both have d.y 0.25, hence two rows. Column 2 fills only the first, and
    // column 0 has no component and stays 0.
    EXPECT_EQ("\"L\" colour 1005 rows [(0,0.25,0.25) (0,0.25,0)]", dump_drawable(g->subgraphs[0].line_graphs, "L"));
    EXPECT_EQ("\"L\" colour 1005 rows [(0,0.75,0.75)]", dump_drawable(g->subgraphs[1].line_graphs, "L"));
    // Record -1 and record 99 of class 2 are skipped: row 0 keeps the component.
    EXPECT_EQ("\"L\" colour 1005 rows [(0,0,0.25) (0,0.75,0)]", dump_drawable(g->subgraphs[2].line_graphs, "L"));
    // An empty class adds nothing to column 1, so the single row comes from the d.x component
    // alone.
    EXPECT_EQ("\"L\" colour 1005 rows [(0,0,0.75)]", dump_drawable(g->subgraphs[3].line_graphs, "L"));

    // Removing the diagram removes it and its components.
    ASSERT_EQ(0, remove_ldgr_spec(sys(), "g", "L"));
    ASSERT_EQ(0, update());
    EXPECT_EQ(specs, g->specs.size());
    EXPECT_EQ("", names(g->subgraphs[0].line_graphs));
}

TEST_F(ChartBuilders, ClassComponentJitterRepeatsFromTheEngineGenerator)
{
    // Only subgraph 0 has members, and their d.v values 0.1, 0.2 and 0.3 are the ones jittered
    // below.
    make_classes("cl", {{0, 1, 2}, {}, {}, {}});
    ASSERT_EQ(0, set_ldgrcld_spec(sys(), "g", "L", 0, 0, "cl", "d.v", SCALING_ABS, "0", "1", 50));
    // The expected values and the update must draw from the same start of the generator, so it is
    // reset before each.
    reset_random_state();
    std::vector<float> expected;
    for (float v : {0.1f, 0.2f, 0.3f}) {
        const int q = next_random();
        // The draw becomes a factor that is 1 for q = 0 and 0 for q = 16384, applied to 50 percent
        // of the value: v = 0.2 with q = 0 gives 0.3.
        expected.push_back(v + (1.0f - 2.0f * static_cast<float>(q) / 32768.0f) * (50 * 0.01f * v));
    }
    reset_random_state();
    ASSERT_EQ(0, update());
    const drawable &d = *g->subgraphs[0].line_graphs.at(0);
    // The row count is asserted first because the loop indexes three rows.
    ASSERT_EQ(3, d.rows);
    for (size_t r = 0; r < 3; r++) {
        EXPECT_FLOAT_EQ(expected[r], d.values[r][0]) << r;
        // A bound that does not depend on the formula above: 50 percent of 0.1, 0.2 and 0.3 is
        // 0.05, 0.1 and 0.15, plus a little for rounding.
        EXPECT_NEAR(0.1f * static_cast<float>(r + 1), d.values[r][0], 0.05f * static_cast<float>(r + 1) + 1e-6f);
    }
    // -id 0: the other subgraphs get nothing.
    EXPECT_TRUE(g->subgraphs[1].line_graphs.empty());

    // Without class data the component is refused.
    ASSERT_EQ(0, set_ldgrcld_spec(sys(), "g", "M", -1, 0, "", "d.v", SCALING_ABS, "0", "1", 0));
    EXPECT_EQ(ERR_BAD_PARAMETERS, update());
}

TEST_F(ChartBuilders, LineVectorGoesToTheSubgraphOfItsId)
{
    // The three values become the three cells of one row; they are not spread over the subgraphs
    // as records.
    ASSERT_EQ(0, put_float_field(sys(), "vec", {0.2f, 0.4f, 0.6f}));
    ASSERT_EQ(0, set_ldgrv_spec(sys(), "g", 1, "vec", SCALING_ABS, "0", "1", 1006));
    ASSERT_EQ(0, update());
    EXPECT_EQ("\"vec\" colour 1006 rows [(0.2,0.4,0.6)]", dump_drawable(g->subgraphs[1].line_graphs, "vec"));
    EXPECT_TRUE(g->subgraphs[0].line_graphs.empty());
    // The removal names both the field and the subgraph id.
    ASSERT_EQ(0, remove_ldgrv_spec(sys(), "g", "vec", 1));
    ASSERT_EQ(0, update());
    EXPECT_TRUE(g->subgraphs[1].line_graphs.empty());
}

}  // namespace
}  // namespace ril
