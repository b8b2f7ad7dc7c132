// The spec list, scales, positions and the update cycle with its deleters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphic_dump.h"
#include "graphic_host.h"
#include "graphics/structures/graphic_settings.h"
#include "graphics/builders/update_cycle.h"
#include "testing/field_fixtures.h"

namespace ril {
namespace {

// Checks the specs that describe a diagram and the update that turns them into built data. The
// first half works on bare spec lists: merging by type, name and index, searching, flagging, scale
// slots and the order and numbers of a row. The second half runs on a host fixture, where setters
// and removers leave flags on the specs of a structure and update_graphic then builds or deletes
// accordingly, unlinking what it deletes. Tests therefore set or clear the flags by hand before a
// step whose effect on them is being checked. The last test covers how typed words select kinds
// for a rebuild.
primitive_spec spec_of(int type, const char *name, int index, int number = -1)
{
    primitive_spec spec;
    spec.type = type;
    spec.name = name;
    spec.index = index;
    spec.number = number;
    return spec;
}

// Flattens the list to one string per spec, in list order, so a single comparison checks places
// and numbers together. A bar "two" without an index and with number 0 reads "30 two -1 #0".
std::vector<std::string> keys_of(const spec_list &list)
{
    std::vector<std::string> keys;
    for (const auto &spec : list)
        keys.push_back(std::to_string(spec->type) + " " + spec->name + " " + std::to_string(spec->index) +
                       " #" + std::to_string(spec->number));
    return keys;
}

TEST(Specs, AFreshSpecHoldsTheInitialValues)
{
    primitive_spec spec;
    // Type and scales are dirtied first, so the test shows that initialising overwrites old
    // contents and also empties the scale table.
    spec.type = 3;
    spec.scales.resize(2);
    init_primitive_spec(spec);
    EXPECT_EQ("type -1 name \"\" index -1 field \"\" min_text \"\" max_text \"\" min 0 max 0 number -1 scaling -1 text \"\" fg -1 bg -1 option 0 flags 0 scales []",
              dump_spec(spec));
    // These members do not appear in the dump text above, so they are compared one by one.
    EXPECT_EQ(0.005f, spec.size);
    EXPECT_EQ(0, spec.shape);
    EXPECT_EQ('?', spec.marker);
    EXPECT_FALSE(spec.extra.has_value());
    EXPECT_TRUE(spec.scales.empty());
}

TEST(Specs, MergeReplacesTheSameKeyInPlaceAndAppendsAnotherIndex)
{
    spec_list list;
    primitive_spec first = spec_of(PRIM_SAXIS, "x", 0);
    first.text = "old";
    // The optional extra value is set here so that its absence after the second merge proves it
    // was replaced along with the text.
    first.extra = point3{1, 2, 3};
    ASSERT_EQ(0, merge_primitive_spec(first, list));
    ASSERT_EQ(0, merge_primitive_spec(spec_of(PRIM_AXIS, "y", -1), list));
    ASSERT_EQ(0, merge_primitive_spec(spec_of(PRIM_SAXIS, "x", 3), list));
    // Writes to the stored copy, not to first. Slot 0 was never written and so reads (0,0) in the
    // dump below, while slot 1 holds (0.5,2).
    ASSERT_EQ(0, set_primitive_scale(*list[0], 1, 0.5f, 2.0f));
    // A merge leaves the rebuild flag set. Clearing it here means the flags 1 in the later dump
    // can come from the second merge alone.
    list[0]->flags = 0;

    primitive_spec again = spec_of(PRIM_SAXIS, "x", 0, 7);
    again.field = "f";
    again.fg = 4;
    again.flags = SPEC_DELETE;  // not taken over
    ASSERT_EQ(0, merge_primitive_spec(again, list));
    // The key is type, name and index together: x with index 0 keeps its first place and takes
    // number 7, while x with index 3 stays a spec of its own.
    EXPECT_EQ((std::vector<std::string>{"9 x 0 #7", "0 y -1 #-1", "9 x 3 #-1"}), keys_of(list));
    // The merge takes field, number and colour from the new spec and drops the old text, but the
    // scale written into the stored spec survives. The flags are 1, not the SPEC_DELETE the source
    // carried.
    EXPECT_EQ("type 9 name \"x\" index 0 field \"f\" min_text \"\" max_text \"\" min 0 max 0 number 7 scaling -1 text \"\" fg 4 bg -1 option 0 flags 1 scales [(0,0) (0.5,2)]",
              dump_spec(*list[0]));
    EXPECT_FALSE(list[0]->extra.has_value());

    // The list owns copies: changing the source afterwards changes nothing.
    first.text = "changed";
    ASSERT_EQ(0, merge_primitive_spec(spec_of(PRIM_AXIS, "z", -1), list));
    primitive_spec *found = nullptr;
    ASSERT_EQ(0, find_primitive_spec(PRIM_AXIS, "z", -1, list, nullptr, &found));
    // Pointer equality shows that the search hands out the list's own object, so a caller can
    // change the stored spec through it.
    EXPECT_EQ(list[3].get(), found);
}

TEST(Specs, FindWalksAKindWithAfter)
{
    spec_list list;
    for (const auto &spec : {spec_of(PRIM_BAR, "a", -1), spec_of(PRIM_AXIS, "x", -1), spec_of(PRIM_BAR, "b", -1),
                             spec_of(PRIM_BAR, "c", 2)})
        ASSERT_EQ(0, merge_primitive_spec(spec, list));
    std::vector<std::string> seen;
    primitive_spec *spec = nullptr;
    // A null start searches from the front, and passing the last hit continues behind it. Index -1
    // matches any index here, which is why c with index 2 is found as well, and the axis x between
    // the bars is skipped.
    for (int r = find_primitive_spec(PRIM_BAR, "*", -1, list, nullptr, &spec); r == 0;
         r = find_primitive_spec(PRIM_BAR, "*", -1, list, spec, &spec))
        seen.push_back(spec->name);
    EXPECT_EQ((std::vector<std::string>{"a", "b", "c"}), seen);

    EXPECT_EQ(0, find_primitive_spec(PRIM_ANY, "*", 2, list, nullptr, &spec));
    EXPECT_EQ("c", spec->name);
    EXPECT_EQ(0, find_primitive_spec(PRIM_ANY, "x", -1, list, nullptr, &spec));
    EXPECT_EQ(PRIM_AXIS, spec->type);
    // The type restricts the search too, and no bar has this name. The out pointer still held the
    // axis from the search before, so the null check that follows shows that a failed search
    // clears it.
    EXPECT_EQ(ERR_GENERAL, find_primitive_spec(PRIM_BAR, "X", -1, list, nullptr, &spec));
    EXPECT_EQ(nullptr, spec);
    primitive_spec stranger = spec_of(PRIM_BAR, "q", -1);
    // The start spec must be a member of the list. With a stranger the search fails instead of
    // beginning at the front, although three bars would match.
    EXPECT_EQ(ERR_GENERAL, find_primitive_spec(PRIM_BAR, "*", -1, list, &stranger, &spec));

    EXPECT_EQ(ERR_GENERAL, unlink_primitive_spec(&stranger, list));
    // Removing the axis from the middle closes the gap and leaves the bars in their order.
    EXPECT_EQ(0, unlink_primitive_spec(list[1].get(), list));
    EXPECT_EQ((std::vector<std::string>{"30 a -1 #-1", "30 b -1 #-1", "30 c 2 #-1"}), keys_of(list));
}

TEST(Specs, FlagsMatchDifferentlyForRebuildAndDeletion)
{
    spec_list list;
    for (const auto &spec : {spec_of(PRIM_BAR, "a", -1), spec_of(PRIM_BAR, "b", 1), spec_of(PRIM_AXIS, "a", 1)})
        ASSERT_EQ(0, merge_primitive_spec(spec, list));
    // Merging marked the specs for rebuild, so the flags are reset to make the next marks visible.
    for (auto &spec : list)
        spec->flags = 0;

    // For a rebuild, PRIM_ANY matches each type and index -1 each index, so the bar a and the axis
    // a with index 1 are both marked while b is not.
    flag_primitive_specs_for_rebuild(PRIM_ANY, "a", -1, list);
    EXPECT_EQ((std::vector<int32_t>{1, 0, 1}), (std::vector<int32_t>{list[0]->flags, list[1]->flags, list[2]->flags}));

    // Deletion needs the type itself; a pending rebuild is replaced.
    flag_primitive_specs_for_deletion(spec_of(PRIM_ANY, "*", -1), list);
    EXPECT_EQ((std::vector<int32_t>{1, 0, 1}), (std::vector<int32_t>{list[0]->flags, list[1]->flags, list[2]->flags}));
    // The name is a wildcard but index 1 is exact, so b becomes 2 and a, whose index is -1, keeps
    // its 1. The axis has index 1 too but the wrong type.
    flag_primitive_specs_for_deletion(spec_of(PRIM_BAR, "*", 1), list);
    EXPECT_EQ((std::vector<int32_t>{1, 2, 1}), (std::vector<int32_t>{list[0]->flags, list[1]->flags, list[2]->flags}));
    // Here a goes from 1 to 2, not to 3: the deletion mark takes the place of the rebuild mark
    // instead of being added to it.
    flag_primitive_specs_for_deletion(spec_of(PRIM_BAR, "a", -1), list);
    EXPECT_EQ((std::vector<int32_t>{2, 2, 1}), (std::vector<int32_t>{list[0]->flags, list[1]->flags, list[2]->flags}));
}

TEST(Specs, ScaleSlotsGrowAndCountUpToTheLastWritten)
{
    primitive_spec spec;
    float min = -1, max = -1;
    // Writing slot 2 of an empty table makes three slots, and the skipped ones read as (0,0).
    ASSERT_EQ(0, set_primitive_scale(spec, 2, 3.0f, 4.0f));
    EXPECT_EQ(3, spec.scale_count);
    EXPECT_EQ(0, get_primitive_scale(spec, 1, &min, &max));
    EXPECT_EQ(std::make_pair(0.0f, 0.0f), std::make_pair(min, max));
    // The count follows the last write, not the highest slot: writing slot 1 lowers it from 3 to
    // 2, and slot 2 can no longer be read.
    ASSERT_EQ(0, set_primitive_scale(spec, 1, 5.0f, 6.0f));
    EXPECT_EQ(2, spec.scale_count);
    EXPECT_EQ(ERR_GENERAL, get_primitive_scale(spec, 2, &min, &max));
    EXPECT_EQ(ERR_GENERAL, get_primitive_scale(spec, -1, &min, &max));

    // A slot below 0 would land before the table: refused, nothing stored.
    EXPECT_EQ(ERR_GENERAL, set_primitive_scale(spec, -1, 9.0f, 9.0f));
    EXPECT_EQ(2, spec.scale_count);

    // Entries behind the count are kept and count again when the table grows.
    ASSERT_EQ(0, set_primitive_scale(spec, 3, 7.0f, 8.0f));
    EXPECT_EQ(0, get_primitive_scale(spec, 2, &min, &max));
    EXPECT_EQ(std::make_pair(3.0f, 4.0f), std::make_pair(min, max));
}

TEST(Specs, RenumberingSortsARowByNumberAndNumbersItDensely)
{
    spec_list list;
    for (const auto &spec : {spec_of(PRIM_BAR, "five", -1, 5), spec_of(PRIM_BAR, "two", -1, 2),
                             spec_of(PRIM_BAR, "nine", -1, 9)})
        ASSERT_EQ(0, merge_primitive_spec(spec, list));
    // Numbers 5, 2 and 9 only give the order; afterwards they are 0, 1 and 2, and the specs
    // themselves have moved in the list.
    renumber_positions(PRIM_BAR, "*", -1, list);
    EXPECT_EQ((std::vector<std::string>{"30 two -1 #0", "30 five -1 #1", "30 nine -1 #2"}), keys_of(list));
}

// Specs of other kinds standing between the row's specs keep their places;
// specs flagged for deletion take no number.
TEST(Specs, RenumberingSortsARowThatOtherSpecsInterrupt)
{
    spec_list list;
    for (const auto &spec : {spec_of(PRIM_BAR, "a", -1, 1), spec_of(PRIM_AXIS, "x", -1, 3), spec_of(PRIM_BAR, "b", -1, 2),
                             spec_of(PRIM_BAR, "gone", -1, 3), spec_of(PRIM_BAR, "c", -1, 0)})
        ASSERT_EQ(0, merge_primitive_spec(spec, list));
    list[3]->flags = SPEC_DELETE;
    // The live bars hold list places 0, 2 and 4 with numbers 1, 2 and 0. Sorted, c, a and b fill
    // those same places and become 0, 1 and 2, while x and gone keep both place and number 3.
    renumber_positions(PRIM_BAR, "*", -1, list);
    EXPECT_EQ((std::vector<std::string>{"30 c -1 #0", "0 x -1 #3", "30 a -1 #1", "30 gone -1 #3", "30 b -1 #2"}),
              keys_of(list));
}

TEST(Specs, MakingRoomMovesAnExistingSpecAndPutsANewOneLast)
{
    spec_list list;
    for (const auto &spec : {spec_of(PRIM_BAR, "a", -1, 0), spec_of(PRIM_BAR, "b", -1, 1), spec_of(PRIM_BAR, "c", -1, 2)})
        ASSERT_EQ(0, merge_primitive_spec(spec, list));
    // A move takes three calls in this order: make room, merge the spec with its wanted number,
    // then renumber. The merge finds c by its key, so the row still has three specs.
    make_room_for_position(PRIM_BAR, "*", "c", 0, list);
    ASSERT_EQ(0, merge_primitive_spec(spec_of(PRIM_BAR, "c", -1, 0), list));
    renumber_positions(PRIM_BAR, "*", -1, list);
    EXPECT_EQ((std::vector<std::string>{"30 c -1 #0", "30 a -1 #1", "30 b -1 #2"}), keys_of(list));

    // The same steps towards the end: a leaves place 1 for place 2, and b closes up to 1.
    make_room_for_position(PRIM_BAR, "*", "a", 2, list);
    ASSERT_EQ(0, merge_primitive_spec(spec_of(PRIM_BAR, "a", -1, 2), list));
    renumber_positions(PRIM_BAR, "*", -1, list);
    EXPECT_EQ((std::vector<std::string>{"30 c -1 #0", "30 b -1 #1", "30 a -1 #2"}), keys_of(list));

    // The name new is not in the row yet, so asking for position 0 does not put it in front: it
    // ends last with number 3.
    make_room_for_position(PRIM_BAR, "*", "new", 0, list);
    ASSERT_EQ(0, merge_primitive_spec(spec_of(PRIM_BAR, "new", -1, 0), list));
    renumber_positions(PRIM_BAR, "*", -1, list);
    EXPECT_EQ((std::vector<std::string>{"30 c -1 #0", "30 b -1 #1", "30 a -1 #2", "30 new -1 #3"}), keys_of(list));
}

using Update = GraphicHost;

TEST_F(Update, BuildsDeletesAndUnlinksWhatIsFlagged)
{
    graphic_structure *g = make("g");
    ASSERT_EQ(0, put_float_field(sys(), "f", {1, 2}));
    ASSERT_EQ(0, set_nsize_spec(sys(), "g", 0.5f, 0));
    ASSERT_EQ(0, set_ndiam_spec(sys(), "g", "f", SCALING_DATA, nullptr, nullptr));
    ASSERT_EQ(0, set_axis_spec(sys(), "g", "x", SCALING_DATA, "f", nullptr, nullptr, 0));
    // With both flags set, deletion wins: the spec is gone after the update and not built again.
    g->specs[1]->flags = SPEC_REBUILD | SPEC_DELETE;
    // A spec without flags is neither built nor deleted, but it stays in the list.
    g->specs[2]->flags = 0;
    ASSERT_EQ(0, update_graphic(sys(), "g"));
    // The two blanks in the first key enclose an empty name.
    EXPECT_EQ((std::vector<std::string>{"11  -1 0", "0 x -1 0"}), spec_keys(*g));
    EXPECT_TRUE(printed().empty());
}

// Every flagged spec is worked on whatever the others answer; the first
// failure is the answer, each failure prints its warning.
TEST_F(Update, GoesOnAfterFailuresAndAnswersTheFirst)
{
    graphic_structure *g = make("g");
    for (const char *name : {"bad.", "good", "worse."})
        ASSERT_EQ(0, set_rlab_spec(sys(), "g", name, "1"));
    EXPECT_EQ(ERR_BAD_NAME, update_graphic(sys(), "g"));  // building fails alike
    // Drops the warnings from the failed build, so the list compared below holds those of the
    // deletion alone.
    clear_printed();
    // The removers answer 0 even for the bad names, because the failure surfaces later, when
    // update_graphic works on the marked specs.
    ASSERT_EQ(0, remove_rlab_spec(sys(), "g", "bad."));
    ASSERT_EQ(0, remove_rlab_spec(sys(), "g", "good"));
    ASSERT_EQ(0, remove_rlab_spec(sys(), "g", "worse."));
    EXPECT_EQ(ERR_BAD_NAME, update_graphic(sys(), "g"));
    // Specs whose deletion failed are unlinked too, so a later update does not try them again.
    EXPECT_TRUE(g->specs.empty());
    EXPECT_EQ((std::vector<std::string>{"Warning from g: primitive 31 bad. could not be deleted",
                                        "Warning from g: primitive 31 worse. could not be deleted"}),
              printed());
}

TEST_F(Update, UnknownTypeCodesBuildAndDeleteNothing)
{
    graphic_structure *g = make("g");
    ASSERT_EQ(0, add_subgraph(sys(), "g", nullptr));
    const std::string before = dump_subgraphs(*g)[0];
    name_entry *directory = nullptr;
    ASSERT_EQ(0, structure_directory(*g, &directory));
    // These codes are passed straight to the builder and the deleter, bypassing the spec list.
    // Both answer 0, and the unchanged dump shows that the subgraph was left alone.
    for (int type : {3, 12, 99, 1000, -5}) {
        primitive_spec spec = spec_of(type, "x", -1);
        EXPECT_EQ(0, build_primitive(&directory, spec, *g));
        EXPECT_EQ(0, delete_primitive(&directory, spec, *g));
    }
    EXPECT_EQ(before, dump_subgraphs(*g)[0]);
    // No bar spec was added, and a rebuild that matches nothing still counts as success.
    EXPECT_EQ(0, rebuild_primitive_kind(*g, PRIM_BAR, "*"));
}

TEST_F(Update, TwoSubAxesOfOneNameAreDeletedByIndexOrTogether)
{
    graphic_structure *g = make("g");
    ASSERT_EQ(0, put_float_field(sys(), "f", {1, 2}));
    ASSERT_EQ(0, set_saxis_spec(sys(), "g", 0, "x", SCALING_DATA, "f", nullptr, nullptr, 0));
    ASSERT_EQ(0, set_saxis_spec(sys(), "g", 3, "x", SCALING_DATA, "f", nullptr, nullptr, 0));
    ASSERT_EQ(0, update_graphic(sys(), "g"));
    // Both sub-axes are called x, so the index 3 decides which one goes and the one with index 0
    // stays.
    flag_primitive_specs_for_deletion(spec_of(PRIM_SAXIS, "x", 3), g->specs);
    ASSERT_EQ(0, update_graphic(sys(), "g"));
    EXPECT_EQ((std::vector<std::string>{"9 x 0 0"}), spec_keys(*g));

    ASSERT_EQ(0, set_saxis_spec(sys(), "g", 3, "x", SCALING_DATA, "f", nullptr, nullptr, 0));
    // Index 2 belongs to neither spec, which are 0 and 3, yet both sub-axes named x are gone after
    // the update.
    ASSERT_EQ(0, remove_saxis_spec(sys(), "g", 2, "x"));
    ASSERT_EQ(0, update_graphic(sys(), "g"));
    EXPECT_TRUE(g->specs.empty());
}

// What deleting each kind undoes in the built data.
TEST_F(Update, DeletersUndoWhatTheirKindBuilt)
{
    graphic_structure *g = make("g");
    for (int i = 0; i < 3; i++)
        ASSERT_EQ(0, add_subgraph(sys(), "g", nullptr));
    // Gives the third subgraph an index that differs from its place 2, so a spec with index 5 can
    // reach it only through the index.
    g->subgraphs[2].index = 5;
    for (subgraph &s : g->subgraphs) {
        s.x = s.y = s.z = 0.5f;
        s.fill_colour = 7;
        s.diameter = 3;
        s.shape_data = {1, 2};
        // The label r appears twice, to show that its deleter removes each occurrence and leaves
        // q.
        s.labels = {"r", "q", "r"};
        s.record_labels = {"1"};
        for (drawable_list *list : {&s.bars, &s.ranges, &s.links, &s.line_graphs}) {
            drawable *d = nullptr;
            // Two drawables per list let the test tell deleting by name from emptying the list.
            ASSERT_EQ(0, find_or_add_drawable(*list, "v", &d));
            ASSERT_EQ(0, find_or_add_drawable(*list, "w", &d));
        }
    }
    for (drawable_list *list : {&g->data_points, &g->trajectories, &g->contours}) {
        drawable *d = nullptr;
        ASSERT_EQ(0, find_or_add_drawable(*list, "v", &d));
    }
    ASSERT_EQ(0, new_link_set("topo", g->topo_links));
    ASSERT_EQ(0, new_link_set("sons", g->son_links));
    ASSERT_EQ(0, add_free_text(*g, 0, 0, 0, 1, 1, "t"));
    make_frame("p", {{0}, {0}, {0}});
    for (const char *name : {"v", "w"})
        ASSERT_EQ(0, add_free_polygon(sys(), *g, name, "p", 0, 0));

    // Each entry names something filled in above, except the last: a trajectory that was never
    // built must be deleted without an error or a warning.
    const std::vector<primitive_spec> deleted = {
        spec_of(PRIM_NPLC, "y", -1),    spec_of(PRIM_NGRAY, "", -1),  spec_of(PRIM_NDIAM, "", -1),
        spec_of(PRIM_UMAT, "", -1),     spec_of(PRIM_BAR, "v", -1),   spec_of(PRIM_RNGPLT, "v", -1),
        spec_of(PRIM_NCONN, "v", -1),   spec_of(PRIM_LDGRV, "v", 5),  spec_of(PRIM_LDGR, "w", -1),
        spec_of(PRIM_RLAB, "rules.r", -1), spec_of(PRIM_RECLAB, "", -1, 1), spec_of(PRIM_DATPLC, "v", 0),
        spec_of(PRIM_TRAJ, "v", -1),    spec_of(PRIM_CNTR, "v", -1),  spec_of(PRIM_TOPO, "", -1),
        spec_of(PRIM_SONS, "", -1),     spec_of(PRIM_FREETEXT, "t", -1), spec_of(PRIM_FREEPOLYGON, "v", -1),
        spec_of(PRIM_TRAJ, "never built", -1),
    };
    for (const primitive_spec &spec : deleted)
        ASSERT_EQ(0, merge_primitive_spec(spec, g->specs));
    // Plain assignment replaces the rebuild flag left by the merge, so the update has nothing to
    // build.
    for (auto &spec : g->specs)
        spec->flags = SPEC_DELETE;
    ASSERT_EQ(0, update_graphic(sys(), "g"));
    EXPECT_TRUE(g->specs.empty());

    for (size_t k = 0; k < 3; k++) {
        const subgraph &s = g->subgraphs[k];
        // Deleting the y placement resets y to 0 and leaves x and z at 0.5, while diameter and
        // fill return to 1 and -1. The cut of 59 characters is the length of the expected text.
        EXPECT_EQ("at (0.5,0,0.5) size 0 diameter 1 shape 0 corners [] fill -1",
                  dump_subgraph(s).substr(dump_subgraph(s).find("at "), 59));
        EXPECT_TRUE(s.shape_data.empty());
        EXPECT_EQ(std::vector<std::string>{"q"}, s.labels);
        // The record label spec has index -1 but number 1, and the labels vanish in the second
        // subgraph alone.
        EXPECT_EQ(k == 1, s.record_labels.empty());
        ASSERT_EQ(1u, s.bars.size());
        EXPECT_EQ("w", s.bars[0]->name);
        EXPECT_EQ(1u, s.ranges.size());
        EXPECT_EQ(1u, s.links.size());
        // Line graph w is deleted in each subgraph, v just where the index is 5. That leaves one
        // in the first two subgraphs and none in the third.
        EXPECT_EQ(k == 2 ? 0u : 1u, s.line_graphs.size());
    }
    EXPECT_TRUE(g->data_points.empty());
    EXPECT_TRUE(g->trajectories.empty());
    EXPECT_TRUE(g->contours.empty());
    EXPECT_FALSE(g->topo_links.has_value());
    EXPECT_FALSE(g->son_links.has_value());
    EXPECT_TRUE(g->free_texts.empty());
    ASSERT_EQ(1u, g->free_polygons.size());
    EXPECT_EQ("w", g->free_polygons[0].name);
    EXPECT_TRUE(printed().empty());
}

TEST(Kinds, AWordSelectsTheKindsItIsAPrefixOf)
{
    // The word must be a prefix of the kind's name, not the reverse: ldgr selects two kinds, while
    // barx and allx select none. The letter a works as a prefix of all. Results follow the order
    // of the words first, so hst before bar gives PRIM_HST first.
    const std::vector<std::pair<const char *, std::vector<int32_t>>> cases = {
        {"r", {PRIM_RNGPLT, PRIM_RLAB, PRIM_RECLAB}},
        {"a", {PRIM_BAR, PRIM_LDGR, PRIM_LDGRC, PRIM_RNGPLT, PRIM_RLAB, PRIM_FVAL, PRIM_RECLAB, PRIM_GCOLOR, PRIM_FUNC1, PRIM_HST}},
        {"all", {PRIM_BAR, PRIM_LDGR, PRIM_LDGRC, PRIM_RNGPLT, PRIM_RLAB, PRIM_FVAL, PRIM_RECLAB, PRIM_GCOLOR, PRIM_FUNC1, PRIM_HST}},
        {"ldgr", {PRIM_LDGR, PRIM_LDGRC}},
        {"ldgrcld ldgrv allx barx", {}},
        {"  hst  bar ", {PRIM_HST, PRIM_BAR}},
        {"f g", {PRIM_FVAL, PRIM_FUNC1, PRIM_GCOLOR}},
        {"", {}},
    };
    for (const auto &[words, types] : cases) {
        std::vector<int32_t> selected;
        // Words that match nothing, and an empty string, also answer 0 and leave the selection
        // empty.
        ASSERT_EQ(0, rebuild_kind_types(words, selected));
        EXPECT_EQ(types, selected) << words;
    }
}

}  // namespace
}  // namespace ril
