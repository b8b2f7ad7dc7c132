// Label texts, group colours and free items, built through their settings
// and the update.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphic_dump.h"
#include "graphic_host.h"
#include "graphics/structures/graphic_settings.h"
#include "testing/field_fixtures.h"

namespace ril {
namespace {

// Puts a list of texts into one string for comparison: two labels give "[a|b]" and no labels give
// "[]". A single empty label gives "[]" too, so the size has to be checked where that difference
// matters.
std::string joined(const std::vector<std::string> &texts)
{
    std::string out = "[";
    for (size_t i = 0; i < texts.size(); i++)
        out += (i ? "|" : "") + texts[i];
    return out + "]";
}

// Fixture with four subgraphs at the corners of a square. Their coordinates also serve as data:
// the field "d.x" holds 0.25, 0.75, 0.25, 0.75, one value for each subgraph. Tests change settings
// first and then call update(), which builds the labels the checks read.
class LabelBuilders : public GraphicHost {
protected:
    void SetUp() override
    {
        GraphicHost::SetUp();
        g = data_graph({0.25f, 0.75f, 0.25f, 0.75f}, {0.25f, 0.25f, 0.75f, 0.75f});
    }

    int update() { return update_graphic(sys(), "g"); }

    graphic_structure *g = nullptr;
};

TEST_F(LabelBuilders, RuleLabelsAreReplacedNotRepeated)
{
    ASSERT_EQ(0, put_int_field(sys(), "pick", {1, 0, 1, 1}));
    ASSERT_EQ(0, put_int_field(sys(), "other", {0, 1, 1, 0}));
    // A label put there by hand and not by a rule. It has to survive while the rule's own labels
    // come and go.
    g->subgraphs[0].labels = {"kept"};
    ASSERT_EQ(0, set_rlab_spec(sys(), "g", "rules.hot", "'pick'"));
    ASSERT_EQ(0, update());
    // The same rule name with a new expression replaces the old rule. "hot" moves from subgraphs
    // 0, 2, 3 to 1 and 2, and subgraph 2, chosen both times, carries it once. The label is the
    // last part of "rules.hot".
    ASSERT_EQ(0, set_rlab_spec(sys(), "g", "rules.hot", "'other'"));
    ASSERT_EQ(0, update());
    EXPECT_EQ("[kept]", joined(g->subgraphs[0].labels));
    EXPECT_EQ("[hot]", joined(g->subgraphs[1].labels));
    EXPECT_EQ("[hot]", joined(g->subgraphs[2].labels));
    EXPECT_EQ("[]", joined(g->subgraphs[3].labels));

    // The expression names a float field, so it is no yes-or-no rule. Setting it is accepted; the
    // fault shows only at the update, which evaluates it.
    ASSERT_EQ(0, set_rlab_spec(sys(), "g", "cold", "'d.x'"));
    EXPECT_EQ(ERR_EXPR_NOT_BOOLEAN, update());
    // The failed update left both rules set, so each is removed before an update can succeed
    // again.
    ASSERT_EQ(0, remove_rlab_spec(sys(), "g", "rules.hot"));
    ASSERT_EQ(0, remove_rlab_spec(sys(), "g", "cold"));
    ASSERT_EQ(0, update());
    EXPECT_EQ("[]", joined(g->subgraphs[1].labels));
}

TEST_F(LabelBuilders, ValueLabelsOfEveryTypeAndPrefix)
{
    ASSERT_EQ(0, put_int_field(sys(), "n", {7, -8, 9, 10}));
    // One missing string and one of 300 characters: the first gives a label with a prefix and
    // nothing after it, the second is cut to 255 characters, not counting the prefix.
    ASSERT_EQ(0, put_string_field(sys(), "names", {"alpha", std::nullopt, std::string(300, 'w'), "d"}));
    // The last two numbers are the prefix length and the decimals. Prefix 0 writes no name and no
    // colon, 3 turns "names" into "nam:", and the decimals have no effect on the integer and
    // string fields.
    ASSERT_EQ(0, set_fval_spec(sys(), "g", "d.x", 0, 3));
    ASSERT_EQ(0, set_fval_spec(sys(), "g", "n", 1, 2));
    ASSERT_EQ(0, set_fval_spec(sys(), "g", "names", 3, 2));
    ASSERT_EQ(0, update());
    EXPECT_EQ("[0.250|n:7|nam:alpha]", joined(g->subgraphs[0].value_labels));
    EXPECT_EQ("[0.750|n:-8|nam:]", joined(g->subgraphs[1].value_labels));
    EXPECT_EQ("nam:" + std::string(255, 'w'), g->subgraphs[2].value_labels.at(2));

    // Deleting one spec leaves exactly the others' labels.
    ASSERT_EQ(0, remove_fval_spec(sys(), "g", "n"));
    ASSERT_EQ(0, update());
    EXPECT_EQ("[0.250|nam:alpha]", joined(g->subgraphs[0].value_labels));
    EXPECT_EQ("[0.250|nam:" + std::string(255, 'w') + "]", joined(g->subgraphs[2].value_labels));
}

TEST_F(LabelBuilders, ValueLabelDecimalsAreClamped)
{
    const struct {
        int decimals;
        const char *label;
    } cases[] = {
        {2, "0.25"},
        {0, "0"},
        {-7, "0"},
        {40, "0.250000000000000000000000000000"},  // 30 decimals
        {2147483647, "0.250000000000000000000000000000"},
    };
    // Each pass sets the same field again, and the single expected label shows that the new
    // setting replaces the old one. Below 0 the decimals count as 0 and above 30 as 30, so 0.25
    // becomes "0" for -7.
    for (const auto &c : cases) {
        ASSERT_EQ(0, set_fval_spec(sys(), "g", "d.x", 0, c.decimals));
        ASSERT_EQ(0, update());
        EXPECT_EQ(std::string("[") + c.label + "]", joined(g->subgraphs[0].value_labels)) << c.decimals;
    }
    // Values near the top of the float range, asked for with 30 decimals: 3e38 alone has 39 digits
    // before the point, so the label runs to 70 characters.
    ASSERT_EQ(0, put_float_field(sys(), "big", {3e38f, -1e30f, 0.5f, 0.5f}));
    ASSERT_EQ(0, set_fval_spec(sys(), "g", "d.x", 0, 30));
    ASSERT_EQ(0, set_fval_spec(sys(), "g", "big", 2, 30));
    ASSERT_EQ(0, update());
    EXPECT_EQ(2u, g->subgraphs[1].value_labels.size());
    // Only the prefix and the sign are compared, because the float nearest to -1e30 is not exactly
    // that number and its later digits would differ.
    EXPECT_EQ("bi:-", g->subgraphs[1].value_labels[1].substr(0, 4));
}

TEST_F(LabelBuilders, RecordLabelsWalkClassMembersUpToTheMost)
{
    ASSERT_EQ(0, put_float_field(sys(), "r", {0.25f, 1.5f, 2, 3, 4, 5, 6, 7, 8, 9.125f}));
    // One class for each subgraph: a long one, one with two record numbers outside the field's ten
    // values, an empty one and a single record.
    make_classes("cl", {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {-1, 99, 9}, {}, {1}});
    // The numbers after the field give the subgraph, with -1 for all, and the most. A most of 3
    // leaves four labels here, for members 0 to 3 of the ten.
    ASSERT_EQ(0, set_reclab_spec(sys(), "g", "r", -1, -1, 3, "cl"));
    ASSERT_EQ(0, update());
    EXPECT_EQ("[ 0.25| 1.50| 2.00| 3.00]", joined(g->subgraphs[0].record_labels));
    EXPECT_EQ("[ 9.12]", joined(g->subgraphs[1].record_labels));  // records -1 and 99 skipped
    EXPECT_EQ("[]", joined(g->subgraphs[2].record_labels));

    // One subgraph, no most, the structure's class data: the others lose theirs.
    ASSERT_EQ(0, put_int_field(sys(), "k", {10, 11, 12, 13, 14, 15, 16, 17, 18, 19}));
    ASSERT_EQ(0, set_cldata_source(sys(), "g", "cl"));
    ASSERT_EQ(0, remove_reclab_spec(sys(), "g"));
    ASSERT_EQ(0, update());
    // With null for the class data, the source set on the structure is used. Subgraph 3 has the
    // single member 1, and record 1 of "k" is 11.
    ASSERT_EQ(0, set_reclab_spec(sys(), "g", "k", -1, 3, -1, nullptr));
    ASSERT_EQ(0, update());
    EXPECT_EQ("[11]", joined(g->subgraphs[3].record_labels));
    EXPECT_EQ("[]", joined(g->subgraphs[0].record_labels));

    // A frame is no label field; the fault shows at the first label.
    ASSERT_EQ(0, set_reclab_spec(sys(), "g", "d", -1, -1, -1, "cl"));
    EXPECT_EQ(ERR_DATA_TYPES, update());
}

TEST_F(LabelBuilders, GroupColoursGoOnPastAFailingGroup)
{
    // Subgraph 2 is in both groups and subgraph 1 in neither, which covers a double and an empty
    // result in one update.
    make_classes("grp", {{0, 2}, {2, 3}});
    ASSERT_EQ(0, set_gcolor_spec(sys(), "g", "grp.neuron_0", 1002));
    ASSERT_EQ(0, set_gcolor_spec(sys(), "g", "grp.missing", 1003));
    ASSERT_EQ(0, set_gcolor_spec(sys(), "g", "grp.neuron_1", 1004));
    // Clears what was printed before, so that the warning found below comes from this update.
    clear_printed();
    ASSERT_EQ(0, update());
    EXPECT_NE(std::string::npos, printed_text().find("Warning: graphics primitive 40 grp.missing failed"));
    // The colours follow the order of the settings. The missing group between them adds no entry,
    // so colours and names stay paired by index.
    EXPECT_EQ(std::vector<int32_t>({1002, 1004}), g->subgraphs[2].group_colours);
    EXPECT_EQ("[neuron_0|neuron_1]", joined(g->subgraphs[2].group_names));
    EXPECT_EQ("[neuron_1]", joined(g->subgraphs[3].group_names));
    EXPECT_TRUE(g->subgraphs[1].group_colours.empty());

    ASSERT_EQ(0, remove_gcolor_spec(sys(), "g", "grp.neuron_0"));
    ASSERT_EQ(0, remove_gcolor_spec(sys(), "g", "grp.missing"));
    ASSERT_EQ(0, update());
    EXPECT_EQ(std::vector<int32_t>({1004}), g->subgraphs[2].group_colours);
    EXPECT_TRUE(g->subgraphs[0].group_colours.empty());
}

TEST_F(LabelBuilders, FreeTextsAppendAndFreePolygonsGoByName)
{
    ASSERT_EQ(0, set_freetext_spec(sys(), "g", "t", 0.1f, 0.2f, -100.0f, 1002, -1, "hello"));
    ASSERT_EQ(0, update());
    // The same name and text a second time does not replace the first: after two rounds of setting
    // and updating there are two copies.
    ASSERT_EQ(0, set_freetext_spec(sys(), "g", "t", 0.1f, 0.2f, -100.0f, 1002, -1, "hello"));
    ASSERT_EQ(0, update());
    ASSERT_EQ(2u, g->free_texts.size());
    EXPECT_EQ("hello", g->free_texts[1].text);
    EXPECT_EQ(-100.0f, g->free_texts[1].position.z);
    // Removal takes no text name, and after the update both copies are gone.
    ASSERT_EQ(0, remove_freetext_spec(sys(), "g"));
    ASSERT_EQ(0, update());
    EXPECT_TRUE(g->free_texts.empty());

    // A polygon's frame needs three fields, one for each coordinate. "tri" has them with three
    // values each, which gives three points.
    make_frame("tri", {{0, 1, 0}, {0, 0, 1}, {0, 0, 0}});
    ASSERT_EQ(0, set_freepolygon_spec(sys(), "g", "p", "tri", 1002, 1003));
    ASSERT_EQ(0, set_freepolygon_spec(sys(), "g", "q", "tri", 1002, 1003));
    ASSERT_EQ(0, update());
    ASSERT_EQ(2u, g->free_polygons.size());
    EXPECT_EQ(3u, g->free_polygons[0].points.size());
    // A null name is taken as an empty name, not as all polygons. The call still answers 0
    // although nothing matches, and both polygons stay.
    ASSERT_EQ(0, remove_freepolygon_spec(sys(), "g", nullptr));  // no polygon has an empty name
    ASSERT_EQ(0, update());
    EXPECT_EQ(2u, g->free_polygons.size());
    ASSERT_EQ(0, remove_freepolygon_spec(sys(), "g", "p"));
    ASSERT_EQ(0, update());
    ASSERT_EQ(1u, g->free_polygons.size());
    EXPECT_EQ("q", g->free_polygons[0].name);

    // Setting the polygon does not look at its frame; the update reads the fields and refuses the
    // two-field "d".
    ASSERT_EQ(0, set_freepolygon_spec(sys(), "g", "bad", "d", 1, 1));  // two fields
    EXPECT_EQ(ERR_BAD_PARAMETERS, update());
}

}  // namespace
}  // namespace ril
