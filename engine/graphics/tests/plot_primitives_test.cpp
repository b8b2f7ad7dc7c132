// Histograms, node points, membership curves, placement matrices and vector
// fields: their builders, deleters and renderers.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "data/fuzzy_sets/fuzzy_sets.h"
#include "graphic_dump.h"
#include "graphic_host.h"
#include "graphics/structures/graphic_settings.h"
#include "graphics/structures/graphics_services.h"
#include "graphics/views/image_items.h"
#include "graphics/views/renderers.h"
#include "graphics/views/view_parts.h"
#include "kernel/namespace/frames.h"
#include "testing/field_fixtures.h"

namespace ril {
namespace {

// Serves as a set's leading count, a matrix cell and a pen width, where the checks expect no rows,
// colour 0 and width 0 in turn.
constexpr float nan_value = std::numeric_limits<float>::quiet_NaN();

// Fixture for tests that go in two steps: a set_..._spec or remove_..._spec call records what is
// wanted on the graphic "g" and answers 0 here even for a bad index or field; update() then builds
// or deletes the drawables and returns the error. The tests therefore assert 0 on the first step
// and look for the fault code in the second.
class SpecialPrimitives : public GraphicHost {
protected:
    int update() { return update_graphic(sys(), "g"); }

    // The 2x2 data graph over d (x, y), subgraphs bound to records 0 .. 3.
    graphic_structure *grid()
    {
        // Record 0 lies at lower left, 1 at lower right, 2 at upper left and 3 at upper right; x
        // and y differ within the grid, so swapped coordinates would show in the node point rows.
        return data_graph({0.25f, 0.75f, 0.25f, 0.75f}, {0.25f, 0.25f, 0.75f, 0.75f});
    }

    // A data frame of float fields a, b, c, ... holding these columns.
    void make_lettered_frame(const char *path, const std::vector<std::vector<float>> &columns)
    {
        // A fatal assertion in a void helper leaves only the helper, so after a failure here the
        // calling test still runs on.
        ASSERT_EQ(0, create_data_frame(sys(), path));
        // The letter is counted up from 'a': column 0 becomes path.a and column 5 becomes path.f,
        // which allows at most 26 columns.
        for (size_t c = 0; c < columns.size(); c++)
            ASSERT_EQ(0, put_float_field(sys(), std::string(path) + "." + static_cast<char>('a' + c), columns[c]));
    }
};

// Without a position field, bar i of n stands at (i + 0.5) / n, the middle of its share of the
// width: for four bars 0.125, 0.375, 0.625 and 0.875. Its height is the value on the given scale,
// so 1 on 0 .. 4 gives 0.25.
TEST_F(SpecialPrimitives, HistogramOfOneFieldAndItsBarPositions)
{
    graphic_structure *g = grid();
    ASSERT_EQ(0, put_float_field(sys(), "h", {1, 2, 3, 4}));
    // Index 1 picks one subgraph, the strings "0" and "4" bound the height scale, and the last
    // argument names an optional field of bar positions.
    ASSERT_EQ(0, set_hst_spec(sys(), "g", 1, "h", SCALING_ABS, "0", "4", 1007, 0, nullptr));
    ASSERT_EQ(0, update());
    EXPECT_EQ("\"h\" colour 1007 rows [(0.125,0.25) (0.375,0.5) (0.625,0.75) (0.875,1)]",
              dump_drawable(g->subgraphs[1].histograms, "h"));
    EXPECT_TRUE(g->subgraphs[0].histograms.empty());

    // -x without a sub-axis "x" of index 1 keeps the positions.
    ASSERT_EQ(0, put_float_field(sys(), "xs", {0, 1, 2, 3}));
    // The same subgraph and field are specified again, and the new bars take the place of the old
    // ones under the name "h".
    ASSERT_EQ(0, set_hst_spec(sys(), "g", 1, "h", SCALING_ABS, "0", "4", 1007, 0, "xs"));
    ASSERT_EQ(0, update());
    EXPECT_EQ("\"h\" colour 1007 rows [(0.125,0.25) (0.375,0.5) (0.625,0.75) (0.875,1)]",
              dump_drawable(g->subgraphs[1].histograms, "h"));
    // With this sub-axis from 0 to 4 in place, the values 0 .. 3 of "xs" become positions 0, 0.25,
    // 0.5 and 0.75; the heights do not change.
    ASSERT_EQ(0, set_saxis_spec(sys(), "g", 1, "x", SCALING_ABS, nullptr, "0", "4", 4));
    ASSERT_EQ(0, set_hst_spec(sys(), "g", 1, "h", SCALING_ABS, "0", "4", 1007, 0, "xs"));
    ASSERT_EQ(0, update());
    EXPECT_EQ("\"h\" colour 1007 rows [(0,0.25) (0.25,0.5) (0.5,0.75) (0.75,1)]",
              dump_drawable(g->subgraphs[1].histograms, "h"));

    // Three positions cannot serve four bars, so the update is refused rather than drawing the
    // bars that do have one.
    ASSERT_EQ(0, put_float_field(sys(), "short", {0, 1, 2}));
    ASSERT_EQ(0, set_hst_spec(sys(), "g", 1, "h", SCALING_ABS, "0", "4", 1007, 0, "short"));
    EXPECT_EQ(ERR_LENGTH_MISMATCH, update());
}

// Index -1 means every subgraph, so -2 is the first bad index below it and 4 the first one past
// the four subgraphs. Both setting and removing are refused at the update.
TEST_F(SpecialPrimitives, HistogramIndexesOutsideTheSubgraphsAreRefused)
{
    graphic_structure *g = grid();
    ASSERT_EQ(0, put_float_field(sys(), "h", {1, 2, 3, 4}));
    ASSERT_EQ(0, set_hst_spec(sys(), "g", 1, "h", SCALING_ABS, "0", "4", 1007, 0, nullptr));
    ASSERT_EQ(0, update());
    // Counted after a good update, to show later that refused specs do not pile up in the graphic.
    const size_t specs = g->specs.size();
    for (int index : {-2, 4, 1000}) {
        ASSERT_EQ(0, set_hst_spec(sys(), "g", index, "h", SCALING_ABS, "0", "4", 1007, 0, nullptr));
        EXPECT_EQ(ERR_OUT_OF_RANGE, update()) << index;
        // A null name stands for any histogram, so the index alone is at fault here.
        ASSERT_EQ(0, remove_hst_spec(sys(), "g", nullptr, index));
        EXPECT_EQ(ERR_OUT_OF_RANGE, update()) << index;
    }
    EXPECT_EQ(specs, g->specs.size());  // the histogram of subgraph 1 stays
    EXPECT_EQ(1u, g->subgraphs[1].histograms.size());

    // Removing every histogram.
    ASSERT_EQ(0, remove_hst_spec(sys(), "g", nullptr, -1));
    ASSERT_EQ(0, update());
    // Null name with index -1 matched the histogram of subgraph 1 although it had been set with
    // index 1.
    EXPECT_TRUE(g->subgraphs[1].histograms.empty());
}

// Given a frame instead of a field, each record supplies the bars of the subgraph with its index,
// one bar for each field.
TEST_F(SpecialPrimitives, HistogramOfAFrameGivesEverySubgraphItsBars)
{
    graphic_structure *g = grid();
    // The lists are fields: record 0 holds 1 and 4, record 3 holds 4 and 1. On the scale 0 .. 4
    // that gives heights 0.25 and 1 for subgraph 0 and the reverse for subgraph 3, at positions
    // 0.5 / 2 and 1.5 / 2.
    make_frame("hf", {{1, 2, 3, 4}, {4, 3, 2, 1}});
    ASSERT_EQ(0, set_hst_spec(sys(), "g", -1, "hf", SCALING_ABS, "0", "4", 1007, 0, nullptr));
    ASSERT_EQ(0, update());
    EXPECT_EQ("\"hf\" colour 1007 rows [(0.25,0.25) (0.75,1)]", dump_drawable(g->subgraphs[0].histograms, "hf"));
    EXPECT_EQ("\"hf\" colour 1007 rows [(0.25,1) (0.75,0.25)]", dump_drawable(g->subgraphs[3].histograms, "hf"));

    // Three records against four subgraphs would leave one without bars, which counts as a length
    // mismatch.
    make_frame("three", {{1, 2, 3}});
    ASSERT_EQ(0, set_hst_spec(sys(), "g", -1, "three", SCALING_ABS, "0", "4", 1007, 0, nullptr));
    EXPECT_EQ(ERR_LENGTH_MISMATCH, update());
}

// Class i lists the records whose points go into subgraph i. Each row starts as (0.5, 0.5, 0.5),
// and a spec overwrites the one column of its axis with the record's value scaled by the sub-axis.
TEST_F(SpecialPrimitives, NodePointsPlaceClassRecordsAlongTheirAxis)
{
    graphic_structure *g = grid();
    // One class for each of the four subgraphs: the third mixes the valid record 3 with two that
    // do not exist, and the fourth is empty.
    make_classes("cl", {{0, 1}, {2}, {-1, 3, 99}, {}});
    ASSERT_EQ(0, set_saxis_spec(sys(), "g", -1, "x", SCALING_ABS, nullptr, "0", "1", 3));
    ASSERT_EQ(0, set_saxis_spec(sys(), "g", -1, "y", SCALING_ABS, nullptr, "0", "2", 3));
    // The two specs share the name "nd" and fill the x and y columns of the same drawable. Record
    // 1 has x 0.75 on 0 .. 1 and y 0.25 on 0 .. 2, hence the row (0.75, 0.125, 0.5).
    ASSERT_EQ(0, set_ndatplc_spec(sys(), "g", "nd", "x", "d.x", "cl", 1008));
    ASSERT_EQ(0, set_ndatplc_spec(sys(), "g", "nd", "y", "d.y", "cl", 1008));
    ASSERT_EQ(0, update());
    EXPECT_EQ("\"nd\" colour 1008 rows [(0.25,0.125,0.5) (0.75,0.125,0.5)]",
              dump_drawable(g->subgraphs[0].node_points, "nd"));
    // Records -1 and 99 leave their rows as they were.
    EXPECT_EQ("\"nd\" colour 1008 rows [(0.5,0.5,0.5) (0.75,0.375,0.5) (0.5,0.5,0.5)]",
              dump_drawable(g->subgraphs[2].node_points, "nd"));
    // An empty class still gets its drawable, with no rows in it.
    EXPECT_EQ("\"nd\" colour 1008 rows []", dump_drawable(g->subgraphs[3].node_points, "nd"));

    ASSERT_EQ(0, set_ndatplc_spec(sys(), "g", "nz", "z", "d.x", "cl", 1008));
    EXPECT_EQ(ERR_GENERAL, update());  // no sub-axis "z"
    // The spec without an axis is taken out first, so that the next failure can come from "three"
    // alone.
    ASSERT_EQ(0, remove_ndatplc_spec(sys(), "g", "nz"));
    // Three classes for four subgraphs: the number of classes must match, even though every record
    // named in them exists.
    make_classes("three", {{0}, {1}, {2}});
    ASSERT_EQ(0, set_ndatplc_spec(sys(), "g", "n3", "x", "d.x", "three", 1008));
    EXPECT_EQ(ERR_SUBGRAPH_COUNT, update());
    ASSERT_EQ(0, remove_ndatplc_spec(sys(), "g", "nd"));
    ASSERT_EQ(0, remove_ndatplc_spec(sys(), "g", "n3"));
    ASSERT_EQ(0, update());
    EXPECT_TRUE(g->subgraphs[0].node_points.empty());
}

// Node points are drawn as the dots a data point of datplc is drawn with by
// default, not as dots of no size.
TEST_F(SpecialPrimitives, NodePointsAreDrawnAsDefaultDataPoints)
{
    graphic_structure *g = grid();
    make_classes("cl", {{0, 1}, {2}, {3}, {}});
    ASSERT_EQ(0, set_saxis_spec(sys(), "g", -1, "x", SCALING_ABS, nullptr, "0", "1", 3));
    ASSERT_EQ(0, set_ndatplc_spec(sys(), "g", "nd", "x", "d.x", "cl", 1008));
    // The ordinary data points are placed by an axis of the whole graphic, the node points by the
    // sub-axes set above, so both kinds are needed.
    ASSERT_EQ(0, set_axis_spec(sys(), "g", "x", SCALING_ABS, nullptr, "0", "1", 3));
    ASSERT_EQ(0, set_datplc_spec(sys(), "g", "dp", "x", "d.x", 1008, nullptr, nullptr, nullptr));
    ASSERT_EQ(0, update());

    // Two pictures, so that the items of one renderer are not mixed with those of the other.
    owned_image data_point, node_points;
    ASSERT_EQ(0, render_data_points(g->data_points, {0, 0, 1, 1}, &data_point.head));
    // The same placing rectangle is passed as for the data points, which makes the two radii
    // comparable.
    ASSERT_EQ(0, render_data_points(g->subgraphs[0].node_points, {0, 0, 1, 1}, &node_points.head));
    ASSERT_NE(nullptr, data_point.head);
    // The kind has to be checked before the cast, since it alone tells which structure shape
    // points to.
    ASSERT_EQ(ITEM_ELLIPSE, data_point.head->kind);
    const float radius = static_cast<const EllipseShape *>(data_point.head->shape)->radius;
    // Without this, two radii of 0 would agree below and the test would pass on invisible dots.
    EXPECT_GT(radius, 0.0f);
    // Class 0 holds records 0 and 1, one dot each.
    ASSERT_EQ(2u, count_image_items(node_points.head));
    for (const ImageItem *item = node_points.head; item; item = item->next) {
        ASSERT_EQ(ITEM_ELLIPSE, item->kind);
        EXPECT_EQ(radius, static_cast<const EllipseShape *>(item->shape)->radius);
        EXPECT_EQ(1008, item->bg);
    }
}

// Fixture with three subgraphs whose sub-axis "x" runs from 0 to 2. Curve rows hold positions as
// fractions of that axis, so an axis value of 1.2 appears as 0.6 and a position is doubled to get
// back to the value.
class FunctionCurves : public SpecialPrimitives {
protected:
    void SetUp() override
    {
        // The base set-up comes first, because the graph is built in the host it prepares.
        SpecialPrimitives::SetUp();
        g = vector_graph(3);
        // The loop starts at -1, the index for every subgraph, and then gives 0, 1 and 2 an axis
        // of their own with the same bounds; the curves below are set with both kinds of index.
        for (int i = -1; i < 3; i++)
            ASSERT_EQ(0, set_saxis_spec(sys(), "g", i, "x", SCALING_ABS, nullptr, "0", "2", 4));
        ASSERT_EQ(0, update());
    }

    // Finds a curve by the subgraph's position in the vector, which stops being its index once a
    // subgraph has been removed. Answers null when no curve has the name; a position past the end
    // throws from at(). The graphic keeps ownership of the result.
    const drawable *curve(size_t subgraph, const char *name)
    {
        for (const auto &d : g->subgraphs.at(subgraph).curves)
            if (d->name == name)
                return d.get();
        return nullptr;
    }

    graphic_structure *g = nullptr;
};

// The curve is sampled at positions k / 1000 for k from 0 to 999, so it ends at 0.999 and not at
// 1. It is named "mid", the last part of the field's path.
TEST_F(FunctionCurves, GaussianCurveHasAThousandPoints)
{
    // The leading 2 is the count of the parameters after it; mf_gauss is therefore handed the
    // address of the second element.
    const std::vector<float> set = {2, 1.0f, 0.3f};
    ASSERT_EQ(0, create_data_frame(sys(), "sets"));
    ASSERT_EQ(0, put_float_field(sys(), "sets.mid", set));
    ASSERT_EQ(0, set_func1_spec(sys(), "g", -1, "sets.mid", 1009));
    ASSERT_EQ(0, update());
    for (size_t s = 0; s < 3; s++) {
        const drawable *d = curve(s, "mid");
        ASSERT_NE(nullptr, d) << s;
        EXPECT_EQ(1009, d->colour);
        ASSERT_EQ(1000, d->rows);
        // Steps of 111 reach 999 exactly, so ten samples include both the first and the last
        // point.
        for (int k = 0; k < 1000; k += 111) {
            const std::vector<float> &row = d->values[static_cast<size_t>(k)];
            float degree = 0;
            // The position is doubled because the axis spans 0 .. 2: sample 555 lies at 0.555 and
            // stands for the value 1.11.
            mf_gauss(2.0f * row[0], set.data() + 1, &degree);
            EXPECT_NEAR(k / 1000.0, row[0], 1e-6) << k;
            EXPECT_NEAR(degree, row[1], 1e-5) << k;
        }
        EXPECT_NEAR(0.999, d->values.back()[0], 1e-6);
        // The third coordinate stays 0, as the curve is flat.
        for (const std::vector<float> &row : d->values)
            ASSERT_EQ(0.0f, row[2]);
    }
}

// A set begins with its count, which also selects the shape. Sets that cannot be read give a
// drawable without rows, and the update still succeeds; a field of the wrong type is an error
// instead.
TEST_F(FunctionCurves, PointSetsAreClampedToTheAxisAndShortSetsDrawNothing)
{
    ASSERT_EQ(0, put_float_field(sys(), "tri", {3, -0.4f, 0.6f, 1.2f}));
    ASSERT_EQ(0, put_float_field(sys(), "trap", {4, 0.2f, 0.4f, 1.8f, 2.6f}));
    // Eight values after the count, of which the curve makes seven rows.
    ASSERT_EQ(0, put_float_field(sys(), "smooth", {8, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.05f}));
    // Claims four values but holds two, so reading by the count alone would run past the end of
    // the field.
    ASSERT_EQ(0, put_float_field(sys(), "short", {4, 0.1f, 0.2f}));
    ASSERT_EQ(0, put_float_field(sys(), "empty", {}));
    // 3e9 is larger than a 32-bit int can hold, so this count, like the NaN one, has to be
    // rejected before it is converted.
    ASSERT_EQ(0, put_float_field(sys(), "huge", {3e9f, 0, 1, 2}));
    ASSERT_EQ(0, put_float_field(sys(), "nan", {nan_value, 0, 1, 2}));
    // Five values do follow, so it is the count of 5 itself that has no curve.
    ASSERT_EQ(0, put_float_field(sys(), "odd", {5, 0, 1, 2, 3, 4}));
    for (const char *set : {"tri", "trap", "smooth", "short", "empty", "huge", "nan", "odd"})
        ASSERT_EQ(0, set_func1_spec(sys(), "g", 1, set, -1)) << set;
    ASSERT_EQ(0, update());

    // The triangle starts at -0.4, left of the axis. Its first point is moved to 0 and takes the
    // degree at 0, not the 0 it has at -0.4; the others lie at 0.6 / 2 = 0.3 and 1.2 / 2 = 0.6.
    const float tri[] = {-0.4f, 0.6f, 1.2f};
    float left = 0;
    mf_triangle(0.0f, tri, &left);
    EXPECT_EQ("\"tri\" colour -1 rows [(0," + float_text(left) + ",0) (0.3,1,0) (0.6,0,0)]",
              dump_drawable(*curve(1, "tri")));
    EXPECT_EQ(4, curve(1, "trap")->rows);
    EXPECT_EQ(1.0f, curve(1, "trap")->values[3][0]);  // 2.6 drawn at the maximum 2
    EXPECT_EQ(7, curve(1, "smooth")->rows);
    for (const char *set : {"short", "empty", "huge", "nan", "odd"})
        EXPECT_EQ(0, curve(1, set)->rows) << set;
    EXPECT_EQ(nullptr, curve(0, "tri"));  // only subgraphs of index 1

    // The set must be a float field.
    ASSERT_EQ(0, put_int_field(sys(), "ints", {3, 0, 1, 2}));
    ASSERT_EQ(0, set_func1_spec(sys(), "g", 1, "ints", -1));
    EXPECT_EQ(ERR_TYPE_OR_USAGE, update());
}

// Specs address a subgraph by its index, while curve() goes by position; once subgraph 0 is gone
// the two differ by one.
TEST_F(FunctionCurves, DeletingFollowsTheSubgraphIndexAfterARemoval)
{
    ASSERT_EQ(0, put_float_field(sys(), "tri", {3, 0.2f, 0.6f, 1.2f}));
    ASSERT_EQ(0, set_func1_spec(sys(), "g", 1, "tri", -1));
    ASSERT_EQ(0, set_func1_spec(sys(), "g", 2, "tri", -1));
    ASSERT_EQ(0, update());
    ASSERT_EQ(0, remove_subgraph(sys(), "g", 0));  // indexes 1 and 2 now at positions 0 and 1
    ASSERT_EQ(0, remove_func1_spec(sys(), "g", 1, "tri"));
    ASSERT_EQ(0, update());
    // Position 0 now holds index 1, whose curve was removed; index 2 at position 1 keeps its own.
    EXPECT_EQ(nullptr, curve(0, "tri"));
    EXPECT_NE(nullptr, curve(1, "tri"));

    // An index not below the subgraph count: -504.
    ASSERT_EQ(0, remove_func1_spec(sys(), "g", 2, "tri"));
    EXPECT_EQ(ERR_OUT_OF_RANGE, update());
    // No sub-axis "x" of the index: -1.
    ASSERT_EQ(0, remove_saxis_spec(sys(), "g", -1, "x"));
    ASSERT_EQ(0, update());
    // Index 0 passes the range check, since 0 is below 2, and so gets as far as the missing axis.
    ASSERT_EQ(0, set_func1_spec(sys(), "g", 0, "tri", -1));
    EXPECT_EQ(ERR_GENERAL, update());
}

// Each record is a row of cells and each field a column. A value is scaled to 0 .. 1 and then
// spread over 0 .. 63 for colour mode 1 or 0 .. 255 for mode 0.
TEST_F(SpecialPrimitives, PlacementMatrixCellsAreGreyLevelsOrRampIndexes)
{
    graphic_structure *g = grid();
    // The rows are (0, 2, 4) and (1, 3, 5). On the scale 0 .. 5 the value 1 is 0.2, and 0.2 * 63 =
    // 12.6 is cut to the ramp index 12; in grey the same cell is 0.2 * 255 = 51.
    make_lettered_frame("pm", {{0, 1}, {2, 3}, {4, 5}});
    ASSERT_EQ(0, set_pmat_spec(sys(), "g", "m", 2, "pm", SCALING_ABS, "0", "5", 1));
    ASSERT_EQ(0, update());
    const drawable &ramp = *g->subgraphs[2].matrices.at(0);
    EXPECT_EQ("\"m\" colour 1 rows [(0,25,50) (12,37,63)]", dump_drawable(ramp));

    ASSERT_EQ(0, set_pmat_spec(sys(), "g", "m", 2, "pm", SCALING_ABS, "0", "5", 0));
    ASSERT_EQ(0, update());
    // Fetched again after the update: the second spec named "m" replaced the first matrix, so the
    // earlier reference must not be used from here on.
    const drawable &grey = *g->subgraphs[2].matrices.at(0);
    EXPECT_EQ(0, grey.colour);
    const float levels[2][3] = {{0, 102, 204}, {51, 153, 255}};
    for (size_t j = 0; j < 2; j++)
        for (size_t i = 0; i < 3; i++)
            EXPECT_NEAR(levels[j][i], grey.values[j][i], 1e-3) << j << " " << i;

    // A bad subgraph: -1; a scale that cannot be computed: nothing, 0.
    ASSERT_EQ(0, set_pmat_spec(sys(), "g", "m", 4, "pm", SCALING_ABS, "0", "5", 0));
    EXPECT_EQ(ERR_GENERAL, update());
    // The scaling fields do not exist. Unlike a bad subgraph index, this is passed over without an
    // error.
    ASSERT_EQ(0, set_pmat_spec(sys(), "g", "n", 1, "pm", SCALING_DATA, "nosuch", "nosuch", 0));
    EXPECT_EQ(0, update());
    EXPECT_TRUE(g->subgraphs[1].matrices.empty());

    // Deleting below 0 or past the subgraphs: -500, nothing removed.
    for (int index : {-2, 4}) {
        ASSERT_EQ(0, set_pmat_spec(sys(), "g", "m", index, "pm", SCALING_ABS, "0", "5", 0));
        // The result is ignored on purpose: the bad set request only has to be dealt with before
        // the removal is tried, whose code is the one checked.
        update();
        ASSERT_EQ(0, remove_pmat_spec(sys(), "g", "m", index));
        EXPECT_EQ(ERR_SUBGRAPH_COUNT, update()) << index;
    }
    EXPECT_EQ(1u, g->subgraphs[2].matrices.size());
    ASSERT_EQ(0, remove_pmat_spec(sys(), "g", "m", 2));
    ASSERT_EQ(0, update());
    EXPECT_TRUE(g->subgraphs[2].matrices.empty());
}

TEST_F(SpecialPrimitives, PlacementMatrixCellsFromTheTopOfTheCell)
{
    subgraph s;
    // The subgraph's id is expected on each item as its object_id.
    s.id = 7;
    s.x = 0.2f;
    s.y = 0.3f;
    auto m = std::make_unique<drawable>();
    m->colour = 1;
    m->rows = 2;
    m->columns = 3;
    // Row 1 holds values that no int32 can represent: NaN must become 0, and the two large ones
    // the nearest limit.
    m->values = {{1, 2, 3}, {nan_value, 1e20f, -1e20f}};
    s.matrices.push_back(std::move(m));
    s.matrices.push_back(std::make_unique<drawable>(*s.matrices[0]));  // never drawn
    owned_image picture;
    ASSERT_EQ(0, render_placement_matrix(s, 0.1f, 0.1f, 0.3f, 0.2f, &picture.head));
    // Two rows of three cells make six items; the second matrix would have made it twelve.
    ASSERT_EQ(6u, count_image_items(picture.head));
    // The last cell made comes first: row 1, column 2.
    const int32_t colours[] = {INT32_MIN, INT32_MAX, 0, 3, 2, 1};
    // Read together with the colours from the list's head, so both run backwards: right to left,
    // lower row first.
    const float lefts[] = {0.3f, 0.2f, 0.1f, 0.3f, 0.2f, 0.1f};
    const float bottoms[] = {0.1f, 0.1f, 0.1f, 0.2f, 0.2f, 0.2f};
    int k = 0;
    for (const ImageItem *item = picture.head; item; item = item->next, k++) {
        EXPECT_EQ(ITEM_POLYGON, item->kind);
        EXPECT_EQ(7, item->object_id);
        EXPECT_EQ(1, item->colour_mode);
        EXPECT_EQ(-1, item->fg);
        EXPECT_EQ(colours[k], item->bg) << k;
        EXPECT_EQ(28.0f, item->order);
        const PointList &shape = *static_cast<const PointList *>(item->shape);
        ASSERT_EQ(4, shape.count);
        const ImagePoint &ll = *shape.points[0], &ur = *shape.points[2];
        // The points are relative to the subgraph's own place, so s.x and s.y are added to get
        // back to the drawing: the left column has ll.x = -0.1, and 0.2 - 0.1 = 0.1.
        EXPECT_NEAR(lefts[k], s.x + ll.x, 1e-6) << k;
        EXPECT_NEAR(bottoms[k], s.y + ll.y, 1e-6) << k;
        EXPECT_NEAR(0.1f, ur.x - ll.x, 1e-6) << k;
        EXPECT_NEAR(0.1f, ur.y - ll.y, 1e-6) << k;
        EXPECT_EQ(ll.x, shape.points[1]->x);  // upper left
        EXPECT_EQ(ur.y, shape.points[1]->y);
    }
}

// Six fields give the start point in columns 0 .. 2 and the end point in 3 .. 5; the optional
// fields for pen width, start dot and end dot fill 6 .. 8. A dot is drawn only when its radius is
// not 0.
TEST_F(SpecialPrimitives, VectorFieldsFromSixFieldsAndTheirArrows)
{
    graphic_structure *g = grid();
    make_lettered_frame("vf", {{0, 0.1f}, {0, 0.2f}, {0, 0.3f}, {1, 0.4f}, {1, 0.5f}, {1, 0.6f}});
    // The drawable keeps widths as floats; they become integers when rendered, where 2.9 is cut to
    // 2 and 1e20 is held at INT32_MAX.
    ASSERT_EQ(0, put_float_field(sys(), "w", {2.9f, 1e20f}));
    ASSERT_EQ(0, put_float_field(sys(), "b", {0, 0.01f}));
    ASSERT_EQ(0, put_float_field(sys(), "e", {0, 0.02f}));
    ASSERT_EQ(0, set_vecfld_spec(sys(), "g", "v", 1010, "vf", "w", "b", "e"));
    ASSERT_EQ(0, update());
    EXPECT_EQ("\"v\" colour 1010 rows [(0,0,0,1,1,1,2.9,0,0) (0.1,0.2,0.3,0.4,0.5,0.6,1e+20,0.01,0.02)]",
              dump_drawable(g->vector_fields, "v"));

    owned_image picture;
    ASSERT_EQ(0, render_vector_fields(*g, &picture.head));
    // Record 0: its line alone; record 1: line, start dot, end dot (made last).
    ASSERT_EQ(4u, count_image_items(picture.head));
    // New items go to the list's head, so walking it gives record 1 backwards and then the line of
    // record 0.
    const ImageItem *end_dot = picture.head, *start_dot = end_dot->next, *line1 = start_dot->next,
                    *line0 = line1->next;
    EXPECT_EQ(ITEM_ELLIPSE, end_dot->kind);
    EXPECT_EQ(0.02f, static_cast<const EllipseShape *>(end_dot->shape)->radius);
    EXPECT_EQ(0.4f, end_dot->x);
    EXPECT_EQ(0.01f, static_cast<const EllipseShape *>(start_dot->shape)->radius);
    EXPECT_EQ(1010, start_dot->bg);
    // Dots carry order 4 and lines order 5.
    EXPECT_EQ(4.0f, start_dot->order);
    EXPECT_EQ(INT32_MAX, static_cast<const LineShape *>(line1->shape)->pen_width);
    const LineShape &l0 = *static_cast<const LineShape *>(line0->shape);
    EXPECT_EQ(2, l0.pen_width);
    EXPECT_EQ(1.0f, l0.x2);
    EXPECT_EQ(-1, line0->bg);
    EXPECT_EQ(5.0f, line0->order);

    // Without the optional fields, columns 6 .. 8 are 0.
    ASSERT_EQ(0, set_vecfld_spec(sys(), "g", "v", 1010, "vf", nullptr, nullptr, nullptr));
    ASSERT_EQ(0, update());
    EXPECT_EQ("\"v\" colour 1010 rows [(0,0,0,1,1,1,0,0,0) (0.1,0.2,0.3,0.4,0.5,0.6,0,0,0)]",
              dump_drawable(g->vector_fields, "v"));

    const struct {
        const char *frame, *width;
        int code;
    } faults[] = {
        {"d", nullptr, ERR_LENGTH_MISMATCH},  // two fields
        {"vf", "d.x", ERR_LENGTH_MISMATCH},   // four values
        {"vf", "nosuch", ERR_NOT_FOUND},
    };
    // Two values, as many as the frame has records, so the type is the only thing wrong with this
    // width field.
    ASSERT_EQ(0, put_int_field(sys(), "iw", {1, 2}));
    for (const auto &f : faults) {
        // The name "v" is reused each time, so each fault replaces the one before it.
        ASSERT_EQ(0, set_vecfld_spec(sys(), "g", "v", 1010, f.frame, f.width, nullptr, nullptr));
        EXPECT_EQ(f.code, update()) << f.frame;
    }
    ASSERT_EQ(0, set_vecfld_spec(sys(), "g", "v", 1010, "vf", "iw", nullptr, nullptr));
    EXPECT_EQ(ERR_TYPE_OR_USAGE, update());
    ASSERT_EQ(0, remove_vecfld_spec(sys(), "g", "v"));
    ASSERT_EQ(0, update());
    EXPECT_TRUE(g->vector_fields.empty());
}

// The drawable is put into the graphic by hand, so the renderer is tested without the builder in
// between.
TEST_F(SpecialPrimitives, VectorFieldPenWidthsOfAnyValue)
{
    graphic_structure *g = grid();
    auto d = std::make_unique<drawable>();
    d->colour = 3;
    for (float width : {nan_value, -1e20f, 1e20f, -2.9f})
        d->values.push_back({0, 0, 0, 1, 1, 1, width, 0, 0});
    // The row and column counts are kept apart from the values and must be set to match them.
    d->rows = 4;
    d->columns = 9;
    g->vector_fields.push_back(std::move(d));
    owned_image picture;
    ASSERT_EQ(0, render_vector_fields(*g, &picture.head));
    std::vector<int32_t> widths;
    // Both radii are 0, so the list holds lines alone and the cast to LineShape fits each item.
    for (const ImageItem *item = picture.head; item; item = item->next)
        widths.push_back(static_cast<const LineShape *>(item->shape)->pen_width);
    // In reverse order of the records: -2.9 is cut toward zero to -2, 1e20 and -1e20 stop at the
    // int32 limits, and NaN gives 0.
    EXPECT_EQ(std::vector<int32_t>({-2, INT32_MAX, INT32_MIN, 0}), widths);
}

}  // namespace
}  // namespace ril
