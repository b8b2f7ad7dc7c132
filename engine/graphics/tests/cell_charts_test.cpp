// The cell renderer: bars, range plots, line graphs, histograms, function
// curves, the label block and sub-axes inside one subgraph's cell.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "graphics/structures/graphic_structure.h"
#include "graphics/views/image_items.h"
#include "graphics/views/renderers.h"
#include "image_dump.h"

namespace ril {
namespace {

// A structure with one subgraph (id 4) at the origin and the cell
// (0.1, 0.2, 0.1, 0.4); only the modes a test sets are on.
class CellCharts : public ::testing::Test {
protected:
    // All masks are cleared so that defaults of the structure cannot add items to a test. The id 4
    // differs from the subgraph's place 0, which shows in the dumps which items carry the
    // subgraph's id and which carry -1.
    CellCharts()
    {
        g.subgraphs.resize(1);
        s().id = 4;
        for (uint32_t &mask : g.display_modes)
            mask = 0;
    }

    subgraph &s() { return g.subgraphs[0]; }

    // Builds a drawable as a plain table, one inner vector per row. The column count is taken from
    // the first row, so rows are expected to be equally long; both counts must be read before the
    // rows are moved away.
    drawable &add(drawable_list &into, const char *name, int32_t colour, std::vector<std::vector<float>> rows)
    {
        drawable *d = nullptr;
        EXPECT_EQ(0, find_or_add_drawable(into, name, &d));
        d->colour = colour;
        d->rows = static_cast<int32_t>(rows.size());
        d->columns = rows.empty() ? 0 : static_cast<int32_t>(rows[0].size());
        d->values = std::move(rows);
        return *d;
    }

    // The cell's items in the order they were made.
    std::vector<std::string> drawn(int ordinal = 0)
    {
        // The list is kept between calls, so the items of the previous drawing are freed first and
        // each result holds one drawing only.
        free_image_items(&list.head);
        EXPECT_EQ(0, render_subgraph(g, s(), ordinal, 0.1f, 0.2f, 0.1f, 0.4f, &list.head));
        std::vector<std::string> lines;
        // The list runs from the newest item to the oldest. Inserting each line at the front turns
        // it round, so index 0 is the item made first.
        for (const ImageItem *item : items_of(list.head))
            lines.insert(lines.begin(), dump_item(*item));
        return lines;
    }

    graphic_structure g;
    owned_image list;
};

// A value beyond the scale's range gets an arrow inside the cell, its tip on
// the edge: nothing reaches into the neighbouring cells.
TEST_F(CellCharts, FlatBarsShareTheWidthAndOutOfRangeValuesGetArrowsInsideTheCell)
{
    g.display_modes[0] = 0x10;
    g.display_modes[1] = 0x1;
    // Two bars share the width 0.1, so each gets 0.05: d.a from 0.1000 to 0.1500 and d.b from
    // there to 0.2000. The value 1.5 has its arrow tip on the top edge, 0.2 + 0.4 = 0.6000, and
    // the bar stops at the arrow's base, 0.5950. The value -0.2 has its tip on the bottom edge,
    // 0.2000, and a bar of no height.
    add(s().bars, "d.a", 1002, {{1.5f}});
    add(s().bars, "d.b", 1003, {{-0.2f}});
    EXPECT_EQ(
        std::vector<std::string>({
            "polygon id 4 order 27.0000 flags 7 fg 1002 bg 1002 mode 0 at 0.0000 0.0000 0.0000 | points 3 (0.1125 "
            "0.5950 0.0000) (0.1250 0.6000 0.0000) (0.1375 0.5950 0.0000)",
            "polygon id 4 order 28.0000 flags 7 fg -1 bg 1002 mode 0 at 0.0000 0.0000 0.0000 | points 4 (0.1000 0.2000 "
            "0.0000) (0.1000 0.5950 0.0000) (0.1500 0.5950 0.0000) (0.1500 0.2000 0.0000)",
            "polygon id 4 order 27.0000 flags 7 fg 1003 bg 1003 mode 0 at 0.0000 0.0000 0.0000 | points 3 (0.1625 "
            "0.2050 0.0000) (0.1750 0.2000 0.0000) (0.1875 0.2050 0.0000)",
            "polygon id 4 order 28.0000 flags 7 fg -1 bg 1003 mode 0 at 0.0000 0.0000 0.0000 | points 4 (0.1500 0.2000 "
            "0.0000) (0.1500 0.2000 0.0000) (0.2000 0.2000 0.0000) (0.2000 0.2000 0.0000)",
        }),
        drawn());
    // Without the bar mode nothing of them is drawn.
    g.display_modes[0] = 0;
    // The style bit in the second mask is still on, so the first mask alone is enough to switch
    // the bars off.
    EXPECT_TRUE(drawn().empty());
}

TEST_F(CellCharts, BoxBarsAreFiveFacesDeepByAQuarterOfTheValue)
{
    g.display_modes[0] = 0x10;
    g.display_modes[1] = 0x2;
    // The depth starts at the subgraph's z. A value of 0.8 is 0.2 deep, so the box reaches from
    // 0.1 to 0.3: the first face lies at 0.3000, and the top face is centred on 0.2000 with 0.1 to
    // either side. The height in this case is the full cell, with the top at 0.6000.
    s().z = 0.1f;
    add(s().bars, "a", 1002, {{0.8f}});
    const std::vector<std::string> faces = drawn();
    // An assertion that ends the test, because the lines below index into the vector.
    ASSERT_EQ(5u, faces.size());
    EXPECT_EQ("polygon id 4 order 28.0000 flags 7 fg -1 bg 1002 mode 0 at 0.1500 0.2000 0.3000 | points 4 (-0.0500 "
              "0.0000 0.0000) (-0.0500 0.4000 0.0000) (0.0500 0.4000 0.0000) (0.0500 0.0000 0.0000)",
              faces[0]);
    EXPECT_EQ("polygon id 4 order 28.0000 flags 7 fg -1 bg 1002 mode 0 at 0.1500 0.6000 0.2000 | points 4 (-0.0500 "
              "0.0000 -0.1000) (-0.0500 0.0000 0.1000) (0.0500 0.0000 0.1000) (0.0500 0.0000 -0.1000)",
              faces[2]);
    EXPECT_EQ("polygon id 4 order 28.0000 flags 7 fg -1 bg 1002 mode 0 at 0.2000 0.4000 0.2000 | points 4 (0.0000 "
              "0.2000 -0.1000) (0.0000 0.2000 0.1000) (0.0000 -0.2000 0.1000) (0.0000 -0.2000 -0.1000)",
              faces[4]);
    // A value beyond the range is as deep as the largest one, not beyond
    // the cell.
    s().bars.front()->values = {{3.0f}};
    // The value 3 is held at 1 for the depth: a quarter is 0.25, so the centre is 0.1 + 0.125 =
    // 0.2250 and the face extends 0.125 each way.
    EXPECT_EQ("polygon id 4 order 28.0000 flags 7 fg -1 bg 1002 mode 0 at 0.1500 0.6000 0.2250 | points 4 (-0.0500 "
              "0.0000 -0.1250) (-0.0500 0.0000 0.1250) (0.0500 0.0000 0.1250) (0.0500 0.0000 -0.1250)",
              drawn()[2]);
}

TEST_F(CellCharts, BarLabelsNameEveryBarAndTheFirstCellAloneWithBarlab1)
{
    // Neither the flat nor the box bit is set in the cases below, so no bar bodies are drawn and
    // the number of items is the number of labels.
    g.display_modes[0] = 0x10;
    add(s().bars, "data.income", 1002, {{0.5f}});
    add(s().bars, "age", 1003, {{0.5f}});
    struct label_case {
        uint32_t mask1;
        int ordinal;
        size_t labels;
    } cases[] = {{0x10000, 0, 2}, {0x10000, 3, 2}, {0x20000, 0, 2}, {0x20000, 1, 0}, {0x30000, 0, 4}};
    // With two bars, 0x10000 gives two labels whatever the ordinal, and 0x20000 gives them for
    // ordinal 0 only. The two bits do not exclude each other: both together on ordinal 0 draw each
    // label twice, hence 4.
    for (const label_case &c : cases) {
        g.display_modes[1] = c.mask1;
        EXPECT_EQ(c.labels, drawn(c.ordinal).size()) << std::hex << c.mask1 << " ordinal " << c.ordinal;
    }
    g.display_modes[1] = 0x10000;
    // Only the part of the name behind the dot is shown, so "data.income" becomes "income", while
    // "age" has no dot and is shown whole. Each box is as wide as its bar, 0.05, and hangs 0.1
    // below the cell.
    EXPECT_EQ(std::vector<std::string>({
                  "text id -1 order 20.0000 flags 5 fg -1 bg -1 mode 0 at 0.1000 0.2000 0.0000 | box 0.0000 -0.1000 "
                  "0.0000 size 0.0500 0.1000 noclip 0 \"income\"",
                  "text id -1 order 20.0000 flags 5 fg -1 bg -1 mode 0 at 0.1000 0.2000 0.0000 | box 0.0500 -0.1000 "
                  "0.0000 size 0.0500 0.1000 noclip 0 \"age\"",
              }),
              drawn());
}

TEST_F(CellCharts, RangesDrawTicksArrowsTheirBarAndLabels)
{
    g.display_modes[0] = 0x20;
    g.display_modes[3] = 0x40000 | 0x20000;
    // Added ahead of r on purpose: if it took a slot, it would come first.
    add(s().ranges, "empty", 1002, {});  // no cells: no slot
    // The value 0.5 lies at 0.2 + 0.5 * 0.4 = 0.4000. The value -0.2 gets its tick on the bottom
    // edge, 0.2000, and an arrow whose tip points out of the cell, to 0.1975. Ticks reach 0.0125
    // to either side of the bar at 0.1250, and each value's label sits 0.005 above its tick.
    drawable &r = add(s().ranges, "r", 1004, {{-0.2f, 0.5f}});
    r.labels = {std::string("-0.200"), std::string("0.500")};
    EXPECT_EQ(
        std::vector<std::string>({
            "polygon id 4 order 16.0000 flags 7 fg 1004 bg 1004 mode 0 at 0.0000 0.0000 0.0000 | points 3 (0.1187 "
            "0.2000 0.0000) (0.1250 0.1975 0.0000) (0.1312 0.2000 0.0000)",
            "line id 4 order 17.0000 flags 5 fg 1004 bg -1 mode 0 at 0.0000 0.0000 0.0000 | from 0.1375 0.2000 0.0000 "
            "to 0.1125 0.2000 0.0000 pen 0",
            "text id 4 order 17.0000 flags 5 fg 1004 bg -1 mode 0 at 0.0000 0.0000 0.0000 | box 0.1000 0.2050 0.0000 "
            "size 0.0000 0.0000 noclip 1 \"-0.200\"",
            "line id 4 order 17.0000 flags 5 fg 1004 bg -1 mode 0 at 0.0000 0.0000 0.0000 | from 0.1375 0.4000 0.0000 "
            "to 0.1125 0.4000 0.0000 pen 0",
            "text id 4 order 17.0000 flags 5 fg 1004 bg -1 mode 0 at 0.0000 0.0000 0.0000 | box 0.1000 0.4050 0.0000 "
            "size 0.0000 0.0000 noclip 1 \"0.500\"",
            // The bar from just below the cell to the last value.
            "line id 4 order 17.0000 flags 5 fg 1004 bg -1 mode 0 at 0.0000 0.0000 0.0000 | from 0.1250 0.1960 0.0000 "
            "to 0.1250 0.4000 0.0000 pen 0",
            "text id 4 order 16.0000 flags 5 fg 1004 bg -1 mode 0 at 0.0000 0.0000 0.0000 | box 0.1250 0.2000 0.0000 "
            "size 0.0000 0.0000 noclip 1 \"r\"",
        }),
        drawn());
    // Ends beyond the cell: up to 1.01 the first value still counts as inside.
    r.values = {{1.005f, 1.2f}};
    // With the labels and their mode bits gone, arrows, ticks and the bar are what remains to be
    // counted.
    r.labels.clear();
    g.display_modes[3] = 0;
    const std::vector<std::string> high = drawn();
    ASSERT_EQ(5u, high.size());  // an arrow and a tick for each value, the bar
    // The bar is the last item. It starts at 0.2 + 1.005 * 0.4 = 0.6020, the first value
    // unchanged, and ends at 0.2 + 1.01 * 0.4 = 0.6040, because 1.2 is held at the limit 1.01.
    EXPECT_EQ("line id 4 order 17.0000 flags 5 fg 1004 bg -1 mode 0 at 0.0000 0.0000 0.0000 | from 0.1250 0.6020 0.0000 "
              "to 0.1250 0.6040 0.0000 pen 0",
              high[4]);
}

TEST_F(CellCharts, AHistogramStopsAfterAPositionPastTheCell)
{
    g.display_modes[0] = 0x40;
    // Each row is a position and a height. The row at 1.2 is the first one past the cell: it still
    // makes an item, flattened to no width on the right edge, and the rows behind it are not
    // reached.
    add(s().histograms, "h", 1005, {{0.25f, 0.5f}, {0.75f, 2.0f}, {1.2f, 0.25f}, {1.5f, 0.9f}, {-1, 1}});
    // Position 0.25 is x 0.1250, the middle of the first bin, and 0.75 is x 0.1750, the middle of
    // the second. The height 2.0 is cut to the cell's top, 0.6000. The order is 28 plus the height
    // after that cut, so 0.5, 1 and 0.25 give 28.5, 29 and 28.25.
    EXPECT_EQ(
        std::vector<std::string>({
            "polygon id 4 order 28.5000 flags 7 fg -1 bg 1005 mode 0 at 0.0000 0.0000 0.0000 | points 4 (0.1000 0.2000 "
            "0.0000) (0.1000 0.4000 0.0000) (0.1500 0.4000 0.0000) (0.1500 0.2000 0.0000)",
            // The next position lies past the cell: this bin reaches its right edge.
            "polygon id 4 order 29.0000 flags 7 fg -1 bg 1005 mode 0 at 0.0000 0.0000 0.0000 | points 4 (0.1500 0.2000 "
            "0.0000) (0.1500 0.6000 0.0000) (0.2000 0.6000 0.0000) (0.2000 0.2000 0.0000)",
            "polygon id 4 order 28.2500 flags 7 fg -1 bg 1005 mode 0 at 0.0000 0.0000 0.0000 | points 4 (0.2000 0.2000 "
            "0.0000) (0.2000 0.3000 0.0000) (0.2000 0.3000 0.0000) (0.2000 0.2000 0.0000)",
        }),
        drawn());
    // Negative positions are skipped; the last bin is one bin wide.
    s().histograms.clear();
    // The row at -0.5 leaves no item, so a single polygon remains, for the row at 0.5.
    add(s().histograms, "h", 1005, {{-0.5f, 1}, {0.5f, 1}});
    EXPECT_EQ(std::vector<std::string>({
                  "polygon id 4 order 29.0000 flags 7 fg -1 bg 1005 mode 0 at 0.0000 0.0000 0.0000 | points 4 (0.1000 "
                  "0.2000 0.0000) (0.1000 0.6000 0.0000) (0.1500 0.6000 0.0000) (0.1500 0.2000 0.0000)",
              }),
              drawn());
}

TEST_F(CellCharts, LineGraphsNeedTwoColumnsAndLieAtDepthZero)
{
    g.display_modes[0] = 0x80;
    s().z = 0.3f;
    // One column is one point, which makes no line. This drawable stays in the list below and
    // still adds nothing.
    add(s().line_graphs, "one", 1002, {{0.5f}});
    EXPECT_TRUE(drawn().empty());
    // Each row becomes its own polyline in the drawable's colour, and the columns are spread
    // evenly over the width: 0.1000, 0.1500, 0.2000. Values outside 0 to 1 are held at the edges,
    // so 2.0 lands on 0.6000 and -1.0 on 0.2000, while 0.25 gives 0.3000.
    add(s().line_graphs, "two", 1003, {{0.0f, 0.5f, 2.0f}, {-1.0f, 0.25f, 1.0f}});
    // The items stand at the subgraph's z of 0.3 and their points at -0.3, which adds up to depth
    // 0.
    EXPECT_EQ(std::vector<std::string>({
                  "polyline id 4 order 20.0000 flags 5 fg 1003 bg -1 mode 0 at 0.0000 0.0000 0.3000 | points 3 "
                  "(0.1000 0.2000 -0.3000) (0.1500 0.4000 -0.3000) (0.2000 0.6000 -0.3000)",
                  "polyline id 4 order 20.0000 flags 5 fg 1003 bg -1 mode 0 at 0.0000 0.0000 0.3000 | points 3 "
                  "(0.1000 0.2000 -0.3000) (0.1500 0.3000 -0.3000) (0.2000 0.6000 -0.3000)",
              }),
              drawn());
}

TEST_F(CellCharts, FunctionCurvesAreAlwaysDrawnWithTheirName)
{
    // No mode is switched on here, so the fixture's cleared masks show that curves depend on none.
    // Each row is one point: x 0.5 and y 1 land on 0.1500 and 0.6000 in the cell. The name belongs
    // to the middle row, moved by -0.015 and 0.05, which gives 0.4850 and 1.0500.
    add(s().curves, "low", 1006, {{0.0f, 0.0f, 0}, {0.5f, 1.0f, 0}, {1.0f, 0.0f, 0}});
    EXPECT_EQ(std::vector<std::string>({
                  "polyline id -1 order 6.0000 flags 7 fg 1006 bg -1 mode 0 at 0.0000 0.0000 0.5000 | points 3 "
                  "(0.1000 0.2000 0.0000) (0.1500 0.6000 0.0000) (0.2000 0.2000 0.0000)",
                  // At the middle point without the cell's scaling.
                  "text id -1 order 6.0000 flags 7 fg 1006 bg -1 mode 0 at 0.4850 1.0500 0.5000 | box 0.0000 0.0000 "
                  "0.0000 size 0.0000 0.0000 noclip 1 \"low\"",
              }),
              drawn());
}

TEST_F(CellCharts, TheLabelBlockJoinsTheEnabledListsInItsOwnOrder)
{
    s().value_labels = {"v1", "v2"};
    s().labels = {"r"};
    s().record_labels = {"rec"};
    s().group_names = {"grp"};
    // The bits choose the lists but not their order: value labels, labels, group names and record
    // labels follow each other, so the record label comes last even though its list was filled
    // before the group names. A null text means that no item at all is expected, which includes a
    // bit outside the four, 0x10.
    struct block_case {
        uint32_t mask2;
        const char *text;
    } cases[] = {
        {0xF, "\"v1\\nv2\\nr\\ngrp\\nrec\""},
        {0x4 | 0x2, "\"r\\nrec\""},
        {0x8, "\"grp\""},
        {0x10, nullptr},
        {0, nullptr},
    };
    for (const block_case &c : cases) {
        g.display_modes[2] = c.mask2;
        const std::vector<std::string> lines = drawn();
        if (!c.text) {
            EXPECT_TRUE(lines.empty()) << c.mask2;
            continue;
        }
        // All enabled lists share one text item, joined by line breaks. The test has to stop here
        // if there is none, since the first line is read next.
        ASSERT_EQ(1u, lines.size());
        // On a white box (bg 1001), readable over the cell's bars.
        EXPECT_EQ(std::string("text id 4 order 16.0000 flags 5 fg -1 bg 1001 mode 0 at 0.0000 0.0000 0.0000 | box 0.1000 "
                              "0.2000 0.0000 size 0.1000 0.4000 noclip 0 ") +
                      c.text,
                  lines[0]);
    }
    s().value_labels.clear();
    s().labels.clear();
    s().record_labels.clear();
    s().group_names.clear();
    // All four bits are on but there is nothing to show, so even the white box is left out.
    g.display_modes[2] = 0xF;
    EXPECT_TRUE(drawn().empty());
}

TEST_F(CellCharts, SubAxesTakeTheTicksOfTheirSubgraphsSpec)
{
    g.display_modes[0] = 0x200;
    // Builds a spec by hand: number carries the tick count, and the range goes into scale slot 0,
    // the slot that the subgraph's layer 0 uses.
    auto sub_axis = [&](const char *axis, int32_t index, int ticks, float lo, float hi) {
        auto spec = std::make_unique<primitive_spec>();
        spec->type = PRIM_SAXIS;
        spec->name = axis;
        spec->index = index;
        spec->number = ticks;
        EXPECT_EQ(0, set_primitive_scale(*spec, 0, lo, hi));
        g.specs.push_back(std::move(spec));
    };
    EXPECT_EQ(2u, drawn().size());  // the two axis lines alone
    sub_axis("x", 7, 5, 0, 1);      // another subgraph's
    sub_axis("x", 0, 2, 10, 20);
    sub_axis("y", -1, 3, 0, 1);  // every subgraph's
    const std::vector<std::string> lines = drawn();
    // Two axis lines, then a line and a text for every tick: 2 for x and 3 for y, 12 in all. The
    // spec for index 7 adds nothing. The one for index 0 applies although the subgraph's id is 4,
    // so the id is not what it is matched against.
    ASSERT_EQ(2u + 2 * 2 + 3 * 2, lines.size());
    EXPECT_EQ("line id -1 order 20.0000 flags 7 fg -1 bg -1 mode 0 at 0.0000 0.0000 0.0000 | from 0.1000 0.2000 0.0000 "
              "to 0.2000 0.2000 0.0000 pen 0",
              lines[0]);
    // Items 2 to 5 are the x ticks, a line and a text each. Item 5 is therefore the text of the
    // second tick, at the right end of the cell with the upper end of the scale, 20.
    EXPECT_EQ("text id -1 order 0.0000 flags 7 fg -1 bg -1 mode 0 at 0.2000 0.2000 0.0000 | box 0.0000 -0.0200 0.0000 "
              "size 0.0000 0.0000 noclip 1 \"20.00\"",
              lines[5]);
    // The y ticks start at item 6, so item 8 is the line of the second of three, halfway up at 0.2
    // + 0.2 = 0.4000.
    EXPECT_EQ("line id -1 order 0.0000 flags 7 fg -1 bg -1 mode 0 at 0.1000 0.4000 0.0000 | from 0.0000 0.0000 0.0000 "
              "to -0.0300 0.0000 0.0000 pen 0",
              lines[8]);
    // A subgraph on a layer without a scale gets no ticks.
    s().layer = 1;
    // The specs hold slot 0 only, so get_primitive_scale refuses slot 1. The two axis lines do not
    // depend on a scale and remain.
    EXPECT_EQ(2u, drawn().size());
}

}  // namespace
}  // namespace ril
