// The structure record, its binders and sources, subgraphs, drawables, link
// sets and free items.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphic_dump.h"
#include "graphic_host.h"
#include "graphics/structures/graphic_settings.h"
#include "graphics/builders/update_cycle.h"
#include "kernel/namespace/frames.h"
#include "kernel/namespace/namespace.h"
#include "testing/field_fixtures.h"

namespace ril {
namespace {

using Structure = GraphicHost;

TEST_F(Structure, StartsWithTheInitialValuesAndIsReadableThroughItsHeader)
{
    graphic_structure *g = make("g");
    ASSERT_NE(nullptr, g);
    // A second create under a taken name is refused, and the first structure stays usable: the
    // rest of the test goes on reading it through g.
    EXPECT_EQ(ERR_ENTRY_EXISTS, create_graphic_structure(sys(), "g"));

    int usage = USAGE_GRAPHIC;
    void *record = nullptr;
    ASSERT_EQ(0, RIL_get_struct(host(), "g", &usage, &record));
    // The record handed out is the structure's own address, and it is read as a graphic_header
    // through a plain cast from void. That only works while the header sits at offset zero of
    // graphic_structure.
    const graphic_header *seen = static_cast<const graphic_header *>(record);
    EXPECT_EQ(static_cast<void *>(g), record);
    EXPECT_EQ(GRAPHIC_VIEW_UNBOUND, seen->view_mode);
    EXPECT_STREQ("", seen->som_name);
    EXPECT_EQ(root_entry(), seen->root);

    // home holds the creation directory as a list of names below the root, so a structure made in
    // the root has an empty one.
    EXPECT_TRUE(g->home.empty());
    // Both start at -1, a value the defaults do not have, so the zeros expected below prove that
    // get_viewpoint wrote them.
    float xy = -1, yz = -1;
    point3 offset;
    ASSERT_EQ(0, get_viewpoint(sys(), "g", &xy, &yz, &offset));
    EXPECT_EQ((std::vector<float>{0, 0, 1, 0, 0}), (std::vector<float>{offset.x, offset.y, offset.z, xy, yz}));
    EXPECT_EQ(-1, g->bg_width);
    EXPECT_EQ(-1, g->bg_height);
    uint32_t masks[4];
    for (int m = 0; m < 4; m++)
        ASSERT_EQ(0, get_display_mask(sys(), "g", m, &masks[m]));
    EXPECT_EQ(0xFFFFFFFFu, masks[0]);
    // The four masks do not share one default. Mask 1 starts with bit 0 alone, and mask 3 with
    // every bit except 16, 17 and 18; masks 0 and 2 are full.
    EXPECT_EQ(0x1u, masks[1]);
    EXPECT_EQ(0xFFFFFFFFu, masks[2]);
    EXPECT_EQ(0xFFF8FFFFu, masks[3]);
    EXPECT_TRUE(g->specs.empty());
    EXPECT_TRUE(g->subgraphs.empty());
}

TEST_F(Structure, OperationsAnswerTheLookupCodeForOtherEntries)
{
    // "d" exists but is a data frame, so graphic calls on it answer ERR_TYPE_OR_USAGE, while a
    // name with no entry answers ERR_NOT_FOUND. Callers can tell the two cases apart.
    make_frame("d", {{1, 2}});
    std::string text;
    int index = -1;
    EXPECT_EQ(ERR_NOT_FOUND, add_subgraph(sys(), "nothing", &index));
    EXPECT_EQ(ERR_NOT_FOUND, update_graphic(sys(), "nothing"));
    EXPECT_EQ(ERR_NOT_FOUND, get_som_source(sys(), "nothing", text));
    EXPECT_EQ(ERR_TYPE_OR_USAGE, set_nsize_spec(sys(), "d", 1.0f, 0));
    EXPECT_EQ(ERR_TYPE_OR_USAGE, init_vector_graphic(sys(), "d", nullptr));
    // A refused add_subgraph leaves the caller's index as it was.
    EXPECT_EQ(-1, index);
}

TEST_F(Structure, BindingAMapMakesOneSubgraphPerNeuronAndMergesTheMapDefaults)
{
    // The first array gives the neuron numbers and the second their layers, so neuron 0 lies in
    // layer 0 and neurons 1 to 4 in layer 1. The dumps of subgraphs 0 and 4 below check one of
    // each.
    make_map("m", {0, 1, 2, 3, 4}, {0, 1, 1, 1, 1});
    graphic_structure *g = make("g");
    ASSERT_EQ(0, init_som_graphic(sys(), "g", "m"));
    EXPECT_EQ(GRAPHIC_VIEW_NET, g->header.view_mode);
    EXPECT_STREQ("m", g->header.som_name);
    ASSERT_EQ(5u, g->subgraphs.size());
    EXPECT_EQ("id 0 index 0 layer 0 visible 1 at (0,0,0) size 0 diameter 1 shape 0 corners [] fill -1 ramp 0 line -1",
              dump_subgraph(g->subgraphs[0]));
    EXPECT_EQ("id 4 index 4 layer 1 visible 1 at (0,0,0) size 0 diameter 1 shape 0 corners [] fill -1 ramp 0 line -1",
              dump_subgraph(g->subgraphs[4]));
    // The comparison is sensitive to order: types 0 and 10 once each for x, y and z, then 14, 11
    // and 17. Adding a default or merging in another sequence changes this list even if each entry
    // is right.
    EXPECT_EQ((std::vector<std::string>{
                  "type 0 name \"x\" index -1 field \"som_x\" min_text \"0.0\" max_text \"1.0\" min 0 max 1 number 3 scaling 4 text \"\" fg -1 bg -1 option 0 flags 1 scales []",
                  "type 0 name \"y\" index -1 field \"som_y\" min_text \"0.0\" max_text \"1.0\" min 0 max 1 number 3 scaling 4 text \"\" fg -1 bg -1 option 0 flags 1 scales []",
                  "type 0 name \"z\" index -1 field \"som_z\" min_text \"0.0\" max_text \"1.0\" min 0 max 1 number 3 scaling 4 text \"\" fg -1 bg -1 option 0 flags 1 scales []",
                  "type 10 name \"x\" index -1 field \"som_x\" min_text \"\" max_text \"\" min 0 max 0 number -1 scaling -1 text \"\" fg -1 bg -1 option 0 flags 1 scales []",
                  "type 10 name \"y\" index -1 field \"som_y\" min_text \"\" max_text \"\" min 0 max 0 number -1 scaling -1 text \"\" fg -1 bg -1 option 0 flags 1 scales []",
                  "type 10 name \"z\" index -1 field \"som_z\" min_text \"\" max_text \"\" min 0 max 0 number -1 scaling -1 text \"\" fg -1 bg -1 option 0 flags 1 scales []",
                  "type 14 name \"\" index -1 field \"rectangle\" min_text \"\" max_text \"\" min 0 max 0 number -1 scaling -1 text \"\" fg -1 bg -1 option 0 flags 1 scales []",
                  "type 11 name \"\" index -1 field \"\" min_text \"\" max_text \"\" min 0.95 max 0 number -1 scaling 0 text \"\" fg -1 bg -1 option 0 flags 1 scales []",
                  "type 17 name \"\" index -1 field \"\" min_text \"\" max_text \"\" min 0 max 0 number -1 scaling -1 text \"\" fg 1000 bg 1001 option 0 flags 1 scales []",
              }),
              dump_specs(*g));
}

TEST_F(Structure, NeuronNumbersComeFromTheMapsNumberArray)
{
    make_map("m", {7, 9}, {2, 3});
    graphic_structure *g = make("g");
    ASSERT_EQ(0, init_som_graphic(sys(), "g", "m"));
    // Each subgraph contributes id, index and layer. The id is the map's number (7, 9), while the
    // index is the position (0, 1), so the two differ whenever a map is not numbered from zero.
    EXPECT_EQ((std::vector<int32_t>{7, 0, 2, 9, 1, 3}),
              (std::vector<int32_t>{g->subgraphs[0].id, g->subgraphs[0].index, g->subgraphs[0].layer,
                                    g->subgraphs[1].id, g->subgraphs[1].index, g->subgraphs[1].layer}));
}

TEST_F(Structure, BindingAMissingMapKeepsTheNameAndLeavesTheStructureUnbuilt)
{
    graphic_structure *g = make("g");
    EXPECT_EQ(ERR_NOT_FOUND, init_som_graphic(sys(), "g", "nomap"));
    // A failed binding is not rolled back: the source name and the view mode are already set when
    // the lookup fails, while subgraphs and specs are still untouched.
    EXPECT_STREQ("nomap", g->header.som_name);
    EXPECT_EQ(GRAPHIC_VIEW_NET, g->header.view_mode);
    EXPECT_TRUE(g->subgraphs.empty());
    EXPECT_TRUE(g->specs.empty());
}

TEST_F(Structure, BindingADataFrameMakesOneSubgraphPerRecord)
{
    // Each inner list is one field, and its values are the records. Two fields of four values
    // therefore give four subgraphs, not two.
    make_frame("d", {{1, 2, 3, 4}, {5, 6, 7, 8}});
    graphic_structure *g = make("g");
    ASSERT_EQ(0, init_data_graphic(sys(), "g", "d"));
    EXPECT_EQ(GRAPHIC_VIEW_NET, g->header.view_mode);
    EXPECT_EQ("d", g->data_name);
    ASSERT_EQ(4u, g->subgraphs.size());
    EXPECT_EQ(3, g->subgraphs[3].id);
    EXPECT_EQ(3, g->subgraphs[3].index);
    EXPECT_EQ((std::vector<std::string>{"14  -1 1", "17  -1 1", "11  -1 1"}), spec_keys(*g));
    // Entry 2 is the type 11 spec. Bound to a frame it starts with min 0.1 and scaling 1, where a
    // map binding gives it 0.95 and scaling 0.
    EXPECT_EQ(0.1f, g->specs[2]->min);
    EXPECT_EQ(1, g->specs[2]->scaling);

    // A frame that exists but has no fields is a different failure from a missing one:
    // ERR_LENGTH_MISMATCH against ERR_NOT_FOUND. Neither adds subgraphs before the lookup has
    // produced records to count.
    ASSERT_EQ(0, create_data_frame(sys(), "empty"));
    graphic_structure *e = make("e");
    EXPECT_EQ(ERR_LENGTH_MISMATCH, init_data_graphic(sys(), "e", "empty"));
    EXPECT_TRUE(e->subgraphs.empty());
    EXPECT_EQ(ERR_NOT_FOUND, init_data_graphic(sys(), "e", "nothing"));
}

TEST_F(Structure, TheVectorViewMakesNoSubgraphs)
{
    graphic_structure *g = make("g");
    // No entry called "vectors" is made in this test, yet the call succeeds: this binder stores
    // the name without requiring the source to exist.
    ASSERT_EQ(0, init_vector_graphic(sys(), "g", "vectors"));
    EXPECT_EQ(GRAPHIC_VIEW_VECTOR, g->header.view_mode);
    EXPECT_EQ("vectors", g->data_name);
    EXPECT_TRUE(g->subgraphs.empty());
    EXPECT_EQ((std::vector<std::string>{"14  -1 1", "17  -1 1", "11  -1 1"}), spec_keys(*g));
    // A null name means "keep the present source", so the structure can be bound again without
    // naming it.
    ASSERT_EQ(0, init_vector_graphic(sys(), "g", nullptr));
    EXPECT_EQ("vectors", g->data_name);
}

TEST_F(Structure, SourceNamesAreCutTo49Characters)
{
    const std::string long_name(70, 'n');
    // set_data_source checks that its source exists, so a frame is made under the same
    // 60-character name. The other two sources need none: the map name is kept even though its
    // lookup fails, and the cldata name is only stored.
    make_frame(long_name.substr(0, 60).c_str(), {});
    ASSERT_NE(nullptr, make("g"));
    EXPECT_EQ(ERR_NOT_FOUND, init_som_graphic(sys(), "g", long_name.c_str()));
    ASSERT_EQ(0, set_data_source(sys(), "g", long_name.substr(0, 60).c_str()));
    ASSERT_EQ(0, set_cldata_source(sys(), "g", long_name.c_str()));
    std::string som, data, cldata;
    ASSERT_EQ(0, get_som_source(sys(), "g", som));
    ASSERT_EQ(0, get_data_source(sys(), "g", data));
    ASSERT_EQ(0, get_cldata_source(sys(), "g", cldata));
    EXPECT_EQ(long_name.substr(0, 49), som);
    EXPECT_EQ(long_name.substr(0, 49), data);
    EXPECT_EQ(long_name.substr(0, 49), cldata);
}

TEST_F(Structure, TheDataSourceMustBeAFrame)
{
    make_frame("d", {{1, 2}});
    // "loose" is a field outside any frame. It is found, but has the wrong type, so the answer is
    // ERR_FRAME_TYPE, and the stored name stays unset after both refusals.
    ASSERT_EQ(0, put_float_field(sys(), "loose", {1, 2}));
    graphic_structure *g = make("g");
    EXPECT_EQ(ERR_NOT_FOUND, set_data_source(sys(), "g", "nothing"));
    EXPECT_EQ(ERR_FRAME_TYPE, set_data_source(sys(), "g", "loose"));
    EXPECT_EQ("", g->data_name);
    EXPECT_EQ(0, set_data_source(sys(), "g", "d"));
    EXPECT_EQ("d", g->data_name);
    EXPECT_EQ(0, set_cldata_source(sys(), "g", "not/looked/up"));
    EXPECT_EQ("not/looked/up", g->cldata_name);
}

TEST_F(Structure, AddedSubgraphsAreNumberedByPosition)
{
    graphic_structure *g = make("g");
    for (int expected = 0; expected < 3; expected++) {
        int index = -1;
        ASSERT_EQ(0, add_subgraph(sys(), "g", &index));
        EXPECT_EQ(expected, index);
    }
    EXPECT_EQ("id 2 index 2 layer 0 visible 1 at (0,0,0) size 0 diameter 1 shape 0 corners [] fill -1 ramp 0 line -1",
              dump_subgraph(g->subgraphs[2]));
    // Adding subgraphs by hand does not bind the structure; the view mode changes only through the
    // init calls.
    EXPECT_EQ(GRAPHIC_VIEW_UNBOUND, g->header.view_mode);
}

TEST_F(Structure, RemovingASubgraphShiftsTheRestWithTheirNumbers)
{
    graphic_structure *g = make("g");
    for (int i = 0; i < 10; i++)
        ASSERT_EQ(0, add_subgraph(sys(), "g", nullptr));
    // Positions outside the list are ignored and still answer 0. With ten subgraphs, 10 is the
    // first position past the end.
    for (int outside : {10, -1, 99})
        EXPECT_EQ(0, remove_subgraph(sys(), "g", outside));
    EXPECT_EQ(10u, g->subgraphs.size());

    ASSERT_EQ(0, remove_subgraph(sys(), "g", 5));
    ASSERT_EQ(9u, g->subgraphs.size());
    std::vector<int32_t> ids, indexes;
    for (const subgraph &s : g->subgraphs) {
        ids.push_back(s.id);
        indexes.push_back(s.index);
    }
    // The survivors keep their numbers, so position and number part ways after a removal: position
    // 5 now holds the subgraph with id 6 and index 6.
    EXPECT_EQ((std::vector<int32_t>{0, 1, 2, 3, 4, 6, 7, 8, 9}), ids);
    EXPECT_EQ(ids, indexes);
}

TEST_F(Structure, SettingASubgraphsNumberRunsTheUpdate)
{
    graphic_structure *g = make("g");
    for (int i = 0; i < 3; i++)
        ASSERT_EQ(0, add_subgraph(sys(), "g", nullptr));
    ASSERT_EQ(0, set_nsize_spec(sys(), "g", 0.5f, 1));
    EXPECT_EQ(ERR_GENERAL, set_subgraph_index(sys(), "g", 3, 7));
    EXPECT_EQ(ERR_GENERAL, set_subgraph_index(sys(), "g", -1, 7));
    // The spec is still waiting to be built, which shows that the two refused calls stopped before
    // the update. The accepted call below clears the flag.
    EXPECT_EQ(SPEC_REBUILD, g->specs[0]->flags);

    // The first number is the position in the list, the second the new number, which goes into
    // both id and index.
    ASSERT_EQ(0, set_subgraph_index(sys(), "g", 1, 7));
    EXPECT_EQ(7, g->subgraphs[1].id);
    EXPECT_EQ(7, g->subgraphs[1].index);
    EXPECT_EQ(0, g->specs[0]->flags);
}

TEST_F(Structure, DrawablesAreFoundAddedAndRemovedByName)
{
    drawable_list list;
    drawable *a = nullptr, *again = nullptr, *found = nullptr;
    ASSERT_EQ(0, find_or_add_drawable(list, "a", &a));
    EXPECT_EQ("a", a->name);
    EXPECT_EQ(-1, a->colour);
    EXPECT_EQ(-1, a->order);
    ASSERT_EQ(0, find_or_add_drawable(list, "b", &again));
    ASSERT_EQ(0, find_or_add_drawable(list, "a", &again));
    // The list reaches its drawables through pointers, so the address obtained for "a" still holds
    // after "b" was added, and asking for "a" again returns the same object.
    EXPECT_EQ(a, again);
    EXPECT_EQ(2u, list.size());

    EXPECT_EQ(0, find_drawable(list, "b", &found));
    EXPECT_EQ("b", found->name);
    EXPECT_EQ(ERR_GENERAL, find_drawable(list, "c", &found));
    // A failed search resets the output to null; found pointed at "b" until then.
    EXPECT_EQ(nullptr, found);
    EXPECT_EQ(ERR_GENERAL, remove_drawable(list, "c"));
    EXPECT_EQ(0, remove_drawable(list, "a"));
    ASSERT_EQ(1u, list.size());
    EXPECT_EQ("b", list[0]->name);
}

TEST_F(Structure, DrawableTablesGrowToTheCellWritten)
{
    drawable d;
    // Writing cell (2,1) of an empty table makes it 3 by 2, with zeros in the cells not written.
    ASSERT_EQ(0, set_drawable_value(d, 2, 1, 5.0f));
    EXPECT_EQ(3, d.rows);
    EXPECT_EQ(2, d.columns);
    EXPECT_EQ((std::vector<std::vector<float>>{{0, 0}, {0, 0}, {0, 5}}), d.values);

    // Growth in one direction keeps the other: column 3 widens each of the three rows to four
    // cells, and the 5 stays at row 2, column 1.
    ASSERT_EQ(0, set_drawable_value(d, 0, 3, 7.0f));
    EXPECT_EQ((std::vector<std::vector<float>>{{0, 0, 0, 7}, {0, 0, 0, 0}, {0, 5, 0, 0}}), d.values);
    EXPECT_EQ(4, d.columns);

    // A negative row or column would land before the table: refused.
    EXPECT_EQ(ERR_GENERAL, set_drawable_value(d, -1, 0, 1.0f));
    EXPECT_EQ(ERR_GENERAL, set_drawable_value(d, 0, -1, 1.0f));
    EXPECT_EQ(ERR_GENERAL, set_drawable_value(d, -2, -2, 1.0f));
    EXPECT_EQ(3, d.rows);
    EXPECT_EQ(4, d.columns);

    d.colour = 3;
    d.order = 2;
    d.marker = 'x';
    ASSERT_EQ(0, set_drawable_label(d, 1, "one"));
    // Clearing drops the data, meaning table, labels and sizes, but keeps the appearance, so a
    // drawable can be refilled without losing its colour, order and marker.
    clear_drawable(d);
    EXPECT_EQ(0, d.rows);
    EXPECT_EQ(0, d.columns);
    EXPECT_TRUE(d.values.empty());
    EXPECT_TRUE(d.labels.empty());
    EXPECT_EQ(3, d.colour);
    EXPECT_EQ(2, d.order);
    EXPECT_EQ('x', d.marker);
}

TEST_F(Structure, DrawableLabelsGrowWithEmptyEntriesBetween)
{
    drawable d;
    ASSERT_EQ(0, set_drawable_label(d, 2, "two"));
    ASSERT_EQ(3u, d.labels.size());
    EXPECT_FALSE(d.labels[0].has_value());
    EXPECT_FALSE(d.labels[1].has_value());
    EXPECT_EQ("two", d.labels[2].value());
    ASSERT_EQ(0, set_drawable_label(d, 0, "zero"));
    // A null label empties its slot but does not shorten the list, so the size is still 3 at the
    // end.
    ASSERT_EQ(0, set_drawable_label(d, 2, nullptr));
    EXPECT_EQ("zero", d.labels[0].value());
    EXPECT_FALSE(d.labels[2].has_value());
    EXPECT_EQ(ERR_GENERAL, set_drawable_label(d, -1, "before"));
    EXPECT_EQ(3u, d.labels.size());
}

TEST_F(Structure, DrawableOrderSortsTheListKeepingEqualOrders)
{
    drawable_list list;
    const std::vector<std::pair<const char *, int>> made = {{"a", 2}, {"b", 1}, {"c", 2}, {"d", 1}};
    for (const auto &[name, order] : made) {
        drawable *d = nullptr;
        ASSERT_EQ(0, find_or_add_drawable(list, name, &d));
        d->order = order;
    }
    // Writing order directly, as the loop does, sorts nothing; set_drawable_order does. With c at
    // 0 the orders are c 0, b 1, d 1, a 2. b stays ahead of d because it was added first, so the
    // sort must be stable.
    set_drawable_order(list, "c", 0);
    set_drawable_order(list, "nothing", 5);
    std::string names;
    for (const auto &d : list)
        names += d->name;
    EXPECT_EQ("cbda", names);
}

TEST_F(Structure, LinkSetsAndFreeTexts)
{
    graphic_structure *g = make("g");
    ASSERT_EQ(0, new_link_set("topo", g->topo_links));
    EXPECT_EQ("topo", g->topo_links->name);
    g->topo_links->pairs = {0, 1, 1, 2};
    // Clearing empties the pairs but leaves the set itself in place, so topo_links can still be
    // dereferenced.
    clear_link_set(*g->topo_links);
    EXPECT_TRUE(g->topo_links->pairs.empty());

    ASSERT_EQ(0, add_free_text(*g, 0.1f, 0.2f, 0.3f, 4, 5, "hello"));
    // A null text is accepted and still adds an item, hence the count of two.
    ASSERT_EQ(0, add_free_text(*g, 0, 0, 0, -1, -1, nullptr));
    ASSERT_EQ(2u, g->free_texts.size());
    EXPECT_EQ("hello", g->free_texts[0].text);
    EXPECT_EQ(0.3f, g->free_texts[0].position.z);
    EXPECT_EQ(5, g->free_texts[0].bg);
    clear_free_texts(*g);
    EXPECT_TRUE(g->free_texts.empty());
}

TEST_F(Structure, FreePolygonsComeFromFramesOfThreeFloatFields)
{
    graphic_structure *g = make("g");
    // The three fields supply x, y and z, and each record is one corner: record 2 gives (1, 1,
    // -1).
    make_frame("p", {{0, 1, 1}, {0, 0, 1}, {-1, -1, -1}});
    make_frame("two", {{0, 1}, {0, 1}});
    ASSERT_EQ(0, create_data_frame(sys(), "ints"));
    ASSERT_EQ(0, put_float_field(sys(), "ints.x", {0}));
    ASSERT_EQ(0, put_int_field(sys(), "ints.y", {0}));
    ASSERT_EQ(0, put_float_field(sys(), "ints.z", {0}));
    make_frame("empty", {{}, {}, {}});

    ASSERT_EQ(0, add_free_polygon(sys(), *g, "a", "p", 3, 4));
    ASSERT_EQ(1u, g->free_polygons.size());
    const free_polygon &a = g->free_polygons[0];
    ASSERT_EQ(3u, a.points.size());
    EXPECT_EQ((std::vector<float>{1, 1, -1}), (std::vector<float>{a.points[2].x, a.points[2].y, a.points[2].z}));
    EXPECT_EQ(3, a.fg);
    EXPECT_EQ(4, a.bg);

    EXPECT_EQ(ERR_BAD_PARAMETERS, add_free_polygon(sys(), *g, "b", "two", 0, 0));
    EXPECT_EQ(ERR_BAD_PARAMETERS, add_free_polygon(sys(), *g, "b", "ints", 0, 0));
    EXPECT_EQ(ERR_NOT_FOUND, add_free_polygon(sys(), *g, "b", "nothing", 0, 0));
    // A frame with three float fields but no records is valid input: the call succeeds and adds no
    // polygon, so the count stays at 1.
    EXPECT_EQ(0, add_free_polygon(sys(), *g, "b", "empty", 0, 0));
    EXPECT_EQ(1u, g->free_polygons.size());
}

TEST_F(Structure, FreePolygonsAreRemovedByName)
{
    graphic_structure *g = make("g");
    make_frame("p", {{0}, {0}, {0}});
    for (const char *name : {"a", "b", "a", "c"})
        ASSERT_EQ(0, add_free_polygon(sys(), *g, name, "p", 0, 0));
    // Names need not be unique. One call removes both polygons called "a" and leaves the others in
    // their order.
    remove_free_polygons(*g, "a");
    ASSERT_EQ(2u, g->free_polygons.size());
    EXPECT_EQ("b", g->free_polygons[0].name);
    EXPECT_EQ("c", g->free_polygons[1].name);
    remove_free_polygons(*g, "");
    EXPECT_TRUE(g->free_polygons.empty());
}

// The structure remembers the directory it was made in by path: once that
// directory is gone, lookups through it fail instead of reading freed entries.
TEST_F(Structure, ARemovedCreationDirectoryFailsTheUpdateAndTheStructureStillGoes)
{
    ASSERT_EQ(0, run("mkdir /a").result);
    ASSERT_EQ(0, run("mkdir /b").result);
    ASSERT_EQ(0, run("cd /a").result);
    ASSERT_EQ(0, create_graphic_structure(sys(), "/b/g"));
    graphic_structure *g = structure("/b/g");
    ASSERT_NE(nullptr, g);
    // home follows the directory that was current at creation, not the one the entry was put in:
    // the structure lives in /b but remembers /a.
    EXPECT_EQ(std::vector<std::string>{"a"}, g->home);
    name_entry *directory = nullptr;
    ASSERT_EQ(0, structure_directory(*g, &directory));
    EXPECT_EQ(find("/a")->data, directory);

    ASSERT_EQ(0, run("cd /").result);
    ASSERT_EQ(0, run("rm -r /a").result);
    ASSERT_EQ(0, set_bar_spec(sys(), "/b/g", "f", -1, 2, SCALING_DATA, nullptr, nullptr, nullptr));
    // The directory is resolved before any spec is built, so the failed update leaves the bar spec
    // marked for rebuilding and a later update can pick it up.
    EXPECT_EQ(ERR_NO_DIRECTORY, update_graphic(sys(), "/b/g"));
    EXPECT_EQ(SPEC_REBUILD, g->specs[0]->flags);
    EXPECT_EQ(ERR_NO_DIRECTORY, rebuild_primitive_kind(*g, PRIM_BAR, "*"));
    // Adding a subgraph looks nothing up through the creation directory, so it works while /a is
    // gone.
    EXPECT_EQ(0, add_subgraph(sys(), "/b/g", nullptr));

    // The new /a is a different entry under the same path. Since only the path is remembered, the
    // structure finds it, and the pending update now succeeds.
    ASSERT_EQ(0, run("mkdir /a").result);
    ASSERT_EQ(0, put_float_field(sys(), "/a/f", {1}));  // the bar's field, found through /a again
    EXPECT_EQ(0, update_graphic(sys(), "/b/g"));
    ASSERT_EQ(0, run("rm /b/g").result);
    EXPECT_FALSE(exists("/b/g"));
}

TEST_F(Structure, ADeepCreationDirectoryStillResolves)
{
    // Six names of 60 characters make a path of 366 characters with its slashes. Resolving home
    // must therefore not depend on a short path buffer.
    const std::string name(60, 'd');
    for (int level = 0; level < 6; level++) {
        ASSERT_EQ(0, run("mkdir " + name).result);
        ASSERT_EQ(0, run("cd " + name).result);
    }
    graphic_structure *g = make("g");
    ASSERT_EQ(6u, g->home.size());
    ASSERT_EQ(0, set_nsize_spec(sys(), "g", 1.0f, 0));
    EXPECT_EQ(0, update_graphic(sys(), "g"));
    EXPECT_EQ(0, g->specs[0]->flags);
}

TEST_F(Structure, FreeingReleasesEverythingItHolds)
{
    graphic_structure *g = make("g");
    make_frame("p", {{0, 1}, {0, 1}, {0, 1}});
    make_image("img", 4, 3);
    // The steps below put content into each kind of holder before the structure is removed. The
    // expectations only look at entries, so a missed release shows up under a memory checker; a
    // new owning member should be filled here too.
    for (int i = 0; i < 3; i++)
        ASSERT_EQ(0, add_subgraph(sys(), "g", nullptr));
    for (subgraph &s : g->subgraphs) {
        s.corners = {{0, 0, 0}, {1, 1, 1}};
        s.shape_data = {1, 2};
        for (drawable_list *list : {&s.bars, &s.line_graphs, &s.ranges, &s.histograms, &s.curves,
                                    &s.node_points, &s.links, &s.matrices}) {
            drawable *d = nullptr;
            ASSERT_EQ(0, find_or_add_drawable(*list, "d", &d));
            ASSERT_EQ(0, set_drawable_value(*d, 1, 1, 1.0f));
            ASSERT_EQ(0, set_drawable_label(*d, 1, "label"));
        }
        s.value_labels = {"v"};
        s.labels = {"l"};
        s.record_labels = {"r"};
        s.group_colours = {1};
        s.group_names = {"g"};
    }
    for (drawable_list *list : {&g->data_points, &g->trajectories, &g->contours, &g->vector_fields}) {
        drawable *d = nullptr;
        ASSERT_EQ(0, find_or_add_drawable(*list, "d", &d));
        ASSERT_EQ(0, set_drawable_value(*d, 2, 2, 1.0f));
    }
    ASSERT_EQ(0, new_link_set("topo", g->topo_links));
    ASSERT_EQ(0, new_link_set("sons", g->son_links));
    g->son_links->pairs = {0, 1};
    ASSERT_EQ(0, set_freetext_spec(sys(), "g", "t", 0, 0, 0, 1, 2, "text"));
    ASSERT_EQ(0, set_primitive_scale(*g->specs.back(), 3, 0, 1));
    ASSERT_EQ(0, add_free_text(*g, 0, 0, 0, 1, 2, "text"));
    ASSERT_EQ(0, add_free_polygon(sys(), *g, "a", "p", 1, 2));
    ASSERT_EQ(0, set_background_image(sys(), "g", "img", 0, 0, 0, 0));
    ASSERT_EQ(0, run("rm g").result);
    EXPECT_FALSE(exists("g"));
    // The background image is a separate entry that the structure refers to, so removing the
    // structure must not take it along.
    EXPECT_TRUE(exists("img"));
}

TEST_F(Structure, FreeingASubgraphKeepsItsNumbers)
{
    subgraph s;
    s.id = 4;
    s.corners = {{0, 0, 0}};
    drawable *d = nullptr;
    ASSERT_EQ(0, find_or_add_drawable(s.bars, "b", &d));
    // free_subgraph releases the contents but leaves the numbers, and the object remains usable.
    // Returning to the defaults, id -1 and diameter 1, takes a separate init_subgraph.
    free_subgraph(s);
    EXPECT_EQ(4, s.id);
    EXPECT_TRUE(s.corners.empty());
    EXPECT_TRUE(s.bars.empty());
    init_subgraph(s);
    EXPECT_EQ(-1, s.id);
    EXPECT_EQ(1.0f, s.diameter);
}

}  // namespace
}  // namespace ril
