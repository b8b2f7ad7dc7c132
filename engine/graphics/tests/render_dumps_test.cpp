// Whole pictures of small structures, compared item by item with the dump
// files in tests/dumps (RIL_UPDATE_GOLDEN=1 rewrites them). Each picture is
// built as a host asks for it (RIL_set_graphic_lowlevelimg, then a walk of
// RIL_get_graphic_lowlevelimg) and must match the renderer called directly.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "graphic_host.h"
#include "graphics/structures/graphic_settings.h"
#include "graphics/views/image_items.h"
#include "graphics/views/renderers.h"
#include "image_dump.h"
#include "kernel/namespace/frames.h"
#include "testing/field_fixtures.h"
#include "testing/golden_text.h"

namespace ril {
namespace {

// Draws small structures and compares each picture with a stored dump. A test fills a structure,
// either by writing its built data directly or by running diagram words, and passes it to
// host_picture. That asks for the picture through the host calls, checks drawing order and range,
// renders the same structure again directly and returns the dump. It also leaves the item counts
// per kind in a shared member, so a test must call it before comparing counts.
class RenderDumps : public GraphicHost {
protected:
    // The host's picture of the structure: its dump, after checking the
    // drawing order, the range and the direct renderer's picture.
    std::string host_picture(const char *path, const char *view)
    {
        // The picture has to be set before it can be fetched: the next host call only hands out
        // the head of the item list.
        EXPECT_EQ(0, RIL_set_graphic_lowlevelimg(host(), path, view));
        ImageItem *head = nullptr;
        EXPECT_EQ(0, RIL_get_graphic_lowlevelimg(host(), path, &head));
        EXPECT_TRUE(drawing_order_and_range(head));
        const std::string dump = dump_image(head);

        owned_image direct;
        const graphic_structure &g = *structure(path);
        // The word net selects the net renderer and any other word the vector renderer, so a test
        // must pass the view that suits its structure.
        EXPECT_EQ(0, std::string(view) == "net" ? render_net_view(g, 1, &direct.head)
                                                 : render_vec_view(g, 1, &direct.head));
        // Comparing text dumps instead of items lets two separately built lists count as equal
        // when their contents agree.
        EXPECT_EQ(dump, dump_image(direct.head));
        counts = kind_counts(head);
        return dump;
    }

    static std::string dump_file(const char *name)
    {
        return std::string(RIL_SOURCE_DIR) + "/engine/graphics/tests/dumps/" + name + ".dump";
    }

    // Finds or creates the named drawable and gives it a table of values. The column count is
    // taken from the first row, so rows should have equal length; an empty table gets 0 columns.
    // The result is a reference, so a caller can add labels to the same drawable.
    drawable &fill(drawable_list &list, const char *name, int32_t colour, std::vector<std::vector<float>> rows)
    {
        drawable *d = nullptr;
        EXPECT_EQ(0, find_or_add_drawable(list, name, &d));
        d->colour = colour;
        // Both sizes are read before the table is moved away in the last assignment; after the
        // move, rows could no longer be relied on for them.
        d->rows = static_cast<int32_t>(rows.size());
        d->columns = rows.empty() ? 0 : static_cast<int32_t>(rows[0].size());
        d->values = std::move(rows);
        return *d;
    }

    std::string counts;
};

TEST_F(RenderDumps, TwoRecordDataGraphWithAxes)
{
    data_graph({0.2f, 0.8f}, {0.3f, 0.6f});
    EXPECT_TRUE(matches_golden_file(dump_file("data_graph_axes"), host_picture("g", "net")));
    // Two nodes, the two lines of each cell's sub-axes, and two axes with
    // three ticks each.
    EXPECT_EQ("line 12 polygon 2 text 8", counts);
}

TEST_F(RenderDumps, TwoByTwoDataGraphWithBarsARangePlotAndLabels)
{
    graphic_structure *g = data_graph({0.25f, 0.75f, 0.25f, 0.75f}, {0.25f, 0.25f, 0.75f, 0.75f});
    // This assignment replaces the whole mode word, whereas the sub-axis bit below is masked out
    // and leaves its neighbours as they were.
    g->display_modes[1] = 0x1 | 0x10000;        // flat bars with labels
    g->display_modes[3] = 0x20000 | 0x40000;    // range names and values
    g->display_modes[0] &= ~uint32_t{0x200};    // no sub-axes
    for (size_t i = 0; i < g->subgraphs.size(); i++) {
        subgraph &s = g->subgraphs[i];
        // Runs over 0, 1/3, 2/3 and 1 for the four cells, so the bars d.x rise while the bars d.y
        // fall from 1 to 0.
        const float v = static_cast<float>(i) / 3;
        // The last cell gets 1.5 instead of 1, which puts a value above 1 into the picture.
        fill(s.bars, "d.x", 1002, {{i == 3 ? 1.5f : v}});
        fill(s.bars, "d.y", 1003, {{1 - v}});
        // The first range starts at -0.2, below 0. The others run from v/2 to 0.5 + v/2, for
        // example from 0.5 to 1 in the last cell.
        drawable &range = fill(s.ranges, "spread", 1004, {{i == 0 ? -0.2f : v / 2, 0.5f + v / 2}});
        range.labels = {std::string("lo"), std::string("hi")};
        s.value_labels = {"x=" + std::to_string(i)};
        s.record_labels = {"rec " + std::to_string(i)};
    }
    // One cell alone gets a group, so the dump holds cells with and without one.
    g->subgraphs[1].group_colours = {1005};
    g->subgraphs[1].group_names = {"a"};
    EXPECT_TRUE(matches_golden_file(dump_file("data_graph_charts"), host_picture("g", "net")));
    EXPECT_EQ("line 23 polygon 15 text 32", counts);
}

TEST_F(RenderDumps, VectorViewOfThreeSubgraphs)
{
    graphic_structure *g = vector_graph(3);
    g->subgraphs[1].visible = 0;  // still drawn in its band
    for (size_t i = 0; i < 3; i++) {
        subgraph &s = g->subgraphs[i];
        // Gives 0.25, 0.5 and 0.75. The first profile is thus 0.25, 0.75, 0.125, 0.9, a single row
        // of four values.
        const float v = static_cast<float>(i + 1) / 4;
        fill(s.line_graphs, "profile", 1002, {{v, 1 - v, v / 2, 0.9f}});
        s.labels = {"vector " + std::to_string(i)};
    }
    fill(g->subgraphs[0].bars, "b", 1003, {{0.6f}});
    fill(g->subgraphs[2].histograms, "h", 1006, {{0.25f, 0.4f}, {0.75f, 0.8f}});
    EXPECT_TRUE(matches_golden_file(dump_file("vector_view"), host_picture("g", "vec")));
    // Three polylines and three texts match the three profiles and labels, including those of the
    // subgraph marked invisible.
    EXPECT_EQ("none 1 line 6 polygon 3 text 3 polyline 3", counts);
}

TEST_F(RenderDumps, FuzzySetGraphWithTenTicksOnItsSubAxis)
{
    // Made as the fuzzy-set module makes its graphs.
    ASSERT_EQ(0, create_graphic_structure(sys(), "fuzzy_grp"));
    ASSERT_EQ(0, init_vector_graphic(sys(), "fuzzy_grp", nullptr));
    int index = -1;
    ASSERT_EQ(0, add_subgraph(sys(), "fuzzy_grp", &index));
    ASSERT_EQ(0, set_saxis_spec(sys(), "fuzzy_grp", 0, "x", SCALING_ABS, nullptr, "0", "1", 10));
    // Builds the sub-axis from its spec. The curve is then written straight into the built data
    // and has no spec of its own.
    ASSERT_EQ(0, update_graphic(sys(), "fuzzy_grp"));
    // A triangular set as its curve builder leaves it.
    fill(structure("fuzzy_grp")->subgraphs[0].curves, "low", 1002, {{0.1f, 0, 0}, {0.3f, 1, 0}, {0.6f, 0, 0}});
    EXPECT_TRUE(matches_golden_file(dump_file("fuzzy_set_graph"), host_picture("fuzzy_grp", "vec")));
    EXPECT_EQ("none 1 line 12 text 11 polyline 1", counts);
}

// ---- Pictures of structures set up through the diagram words -------------------

class DiagramDumps : public RenderDumps {
protected:
    // Each line must answer 0.
    void words(std::initializer_list<const char *> lines)
    {
        // A failed ASSERT leaves this helper, not the calling test: the remaining lines are not
        // run, but the test goes on to its picture.
        for (const char *line : lines)
            ASSERT_EQ(0, run(line, 0).result) << line;
    }
};

TEST_F(DiagramDumps, TwoByTwoDataGraphWithBarsARangePlotLabelsAndAGroup)
{
    graphic_structure *g = data_graph({0.25f, 0.75f, 0.25f, 0.75f}, {0.25f, 0.25f, 0.75f, 0.75f});
    g->display_modes[0] &= ~uint32_t{0x200};  // no sub-axes
    g->display_modes[3] |= 0x20000 | 0x40000;  // range names and values
    // The field must exist before the words run, since a bar, the range plot and the value labels
    // name it.
    ASSERT_EQ(0, put_float_field(sys(), "d.v", {0.5f, 0.125f, 0.875f, 0.25f}));
    // The classes differ in size on purpose: one has two members and the last is empty, so the
    // record labels cover both cases.
    make_classes("cl", {{0, 1}, {2}, {3}, {}});
    make_classes("grp", {{1, 3}});
    words({"bar g -f d.x -sca abs -min 0 -max 1 -co red", "bar g -f d.v -sca abs -min 0 -max 1 -co blue",
           "rngplt g -n spread -f d.x -f d.y -f d.v -labs -sca abs -min 0 -max 1 -co green",
           "fval g -f d.v -fmt 3 -len 1", "reclab g -f d.y -c cl", "gcolor g -cl grp.neuron_0 -co yellow"});
    EXPECT_TRUE(matches_golden_file(dump_file("diagram_words_charts"), host_picture("g", "net")));
}

TEST_F(DiagramDumps, VectorStructureWithTriangularAndGaussianCurves)
{
    ASSERT_EQ(0, create_graphic_structure(sys(), "fz"));
    ASSERT_EQ(0, init_vector_graphic(sys(), "fz", nullptr));
    int index = -1;
    ASSERT_EQ(0, add_subgraph(sys(), "fz", &index));
    // The fields differ in length: low has three numbers after its leading 3, mid two after its
    // leading 2. The -0.2 in low lies below the axis minimum of 0.
    ASSERT_EQ(0, put_float_field(sys(), "low", {3, -0.2f, 0.2f, 0.5f}));
    ASSERT_EQ(0, put_float_field(sys(), "mid", {2, 0.6f, 0.1f}));
    words({"saxis fz -ax x -inx 0 -sca abs -min 0 -max 1 -step 4", "func1 fz -f low -inx 0 -co red",
           "func1 fz -f mid -inx 0 -co blue"});
    EXPECT_TRUE(matches_golden_file(dump_file("fuzzy_curves"), host_picture("fz", "vec")));
    // Both curves go to index 0, and each adds one polyline.
    EXPECT_EQ("none 1 line 6 text 6 polyline 2", counts);
}

TEST_F(DiagramDumps, PlacementMatrixAndVectorField)
{
    graphic_structure *g = data_graph({0.25f, 0.75f}, {0.25f, 0.75f});
    g->display_modes[0] &= ~uint32_t{0x200};
    g->display_modes[1] |= 0x40000;  // placement matrices
    ASSERT_EQ(0, create_data_frame(sys(), "pm"));
    for (const char *f : {"pm.a", "pm.b", "pm.c"})
        ASSERT_EQ(0, put_float_field(sys(), f, {f[3] == 'a' ? 0.0f : 0.5f, f[3] == 'c' ? 1.0f : 0.25f}));
    ASSERT_EQ(0, create_data_frame(sys(), "vf"));
    // Each inner pair is one field with a value for each of two arrows. Read across the six
    // fields, the first arrow has (0.1, 0.1, 0) and (0.4, 0.3, 0), the second (0.5, 0.2, 0) and
    // (0.9, 0.6, 0).
    const std::vector<std::vector<float>> ends = {{0.1f, 0.5f}, {0.1f, 0.2f}, {0, 0}, {0.4f, 0.9f}, {0.3f, 0.6f}, {0, 0}};
    for (size_t f = 0; f < ends.size(); f++)
        ASSERT_EQ(0, put_float_field(sys(), std::string("vf.") + static_cast<char>('a' + f), ends[f]));
    // The two arrows get different values in both dots and pen, so the picture shows whether each
    // arrow takes its own.
    ASSERT_EQ(0, put_float_field(sys(), "dots", {0, 0.02f}));
    ASSERT_EQ(0, put_float_field(sys(), "pen", {1, 3}));
    // The same frame is drawn in both cells, once without and once with -rgb, so the dump holds
    // both forms of the matrix for equal data.
    words({"pmat g -n m -id 0 -d pm -sca abs -min 0 -max 1", "pmat g -n r -id 1 -d pm -sca abs -min 0 -max 1 -rgb",
           "vecfld g -n v -d vf -fw pen -fe dots -co red"});
    EXPECT_TRUE(matches_golden_file(dump_file("matrix_and_vectors"), host_picture("g", "net")));
}

}  // namespace
}  // namespace ril
