// Graphic frames: members and places, the composed picture (compared with a
// dump file in tests/dumps, RIL_UPDATE_GOLDEN=1 rewrites it), and what the
// host exports and the connectors read of a frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphic_host.h"
#include "graphics/views/graphic_frames.h"
#include "graphics/structures/graphic_settings.h"
#include "graphics/views/image_items.h"
#include "graphics/views/renderers.h"
#include "graphics/builders/update_cycle.h"
#include "image_dump.h"
#include "graphics/views/view_3d.h"
#include "kernel/namespace/frames.h"
#include "kernel/namespace/namespace.h"
#include "testing/golden_text.h"

namespace ril {
namespace {

class Frames : public GraphicHost {
protected:
    // "a": a data graph of two records; "b": one of a single record; the frame "page".
    void SetUp() override
    {
        // The base set-up comes first because everything after it works on its name space.
        GraphicHost::SetUp();
        data_graph({0.25f, 0.75f}, {0.25f, 0.75f});
        // data_graph always builds "g"; after the rename the tests must ask for structure("a"), as
        // the default path no longer finds it.
        ASSERT_EQ(0, run("ren g a").result);
        ASSERT_EQ(0, run("setdata -f e.x -len 1 -t float -vals 0=0.5;").result);
        ASSERT_EQ(0, run("setdata -f e.y -len 1 -t float -vals 0=0.5;").result);
        // The output of the line on failure names the command that was refused.
        for (const char *line : {"mkgrp b -d e", "axis b -ax x -sca abs -min 0 -max 1", "axis b -ax y -sca abs",
                                 "nplc b -ax x -f e.x", "nplc b -ax y -f e.y", "viewp a -dz 100", "viewp b -dz 100",
                                 "mkgf -gf page"})
            ASSERT_EQ(0, run(line).result) << line;
    }

    graphic_frame *frame(const char *path = "page")
    {
        // The usage goes in as the type wanted, so a path that is missing or names something else
        // ends in null.
        int usage = USAGE_GRAPHIC_FRAME;
        void *record = nullptr;
        return get_struct_data(sys(), path, &usage, &record) == 0 ? static_cast<graphic_frame *>(record) : nullptr;
    }

    // The structure's picture as a frame member draws it, on its own.
    void alone(const char *path, owned_image &image)
    {
        // Renders into the caller's image and leaves the structure's stored picture alone. The
        // path must name an existing structure, because the lookup result is dereferenced at once.
        EXPECT_EQ(0, render_net_view(*structure(path), 0, &image.head));
    }

    static std::string dump_file(const char *name)
    {
        // Built from the source directory, so the dump is found without regard to the working
        // directory.
        return std::string(RIL_SOURCE_DIR) + "/engine/graphics/tests/dumps/" + name + ".dump";
    }
};

TEST_F(Frames, MembersAreAddedOnceAndPlacedAsGiven)
{
    // Adding "a" a second time with title 0 succeeds but leaves both the member list and the first
    // title flag as they were.
    EXPECT_EQ(0, add_frame_member(sys(), "page", "a", 1));
    EXPECT_EQ(0, add_frame_member(sys(), "page", "a", 0));  // changes nothing
    EXPECT_EQ(0, add_frame_member(sys(), "page", "b", 0));
    // Asserted, since the lines after it index into members.
    ASSERT_EQ(2u, frame()->members.size());
    EXPECT_EQ(1, frame()->members[0].title);

    // Rectangles are stored without a test; title -1 keeps the flag.
    EXPECT_EQ(0, set_frame_member_place(sys(), "page", "a", 2.0f, -1.0f, 0.5f, 0.25f, -1));
    float x0, y0, x1, y1;
    ASSERT_EQ(0, get_frame_member_place(sys(), "page", "a", &x0, &y0, &x1, &y1));
    EXPECT_EQ((std::vector<float>{2.0f, -1.0f, 0.5f, 0.25f}), (std::vector<float>{x0, y0, x1, y1}));
    EXPECT_EQ(1, frame()->members[0].title);
    // Only the flag is of interest here: -noname turns the title off.
    EXPECT_EQ(0, run("setgfplc -gf page -g a -noname").result);
    EXPECT_EQ(0, frame()->members[0].title);
    // The command starts from the full unit square, not from the stored place: the earlier 2, -1
    // and 0.25 become 0, 0 and 1.
    EXPECT_EQ(0, run("setgfplc -gf page -g a -x1 0.5").result);  // defaults for the rest, flag kept
    ASSERT_EQ(0, RIL_get_grpfrm_place(host(), "page", "a", &x0, &y0, &x1, &y1));
    EXPECT_EQ((std::vector<float>{0.0f, 0.0f, 0.5f, 1.0f}), (std::vector<float>{x0, y0, x1, y1}));
    EXPECT_EQ(0, frame()->members[0].title);

    // Member names are compared with their case.
    EXPECT_EQ(ERR_NO_GRAPHIC_IN_FRAME, set_frame_member_place(sys(), "page", "A", 0, 0, 1, 1, 1));
    // "e" exists in the name space but is no member, and that gives the frame's own error.
    EXPECT_EQ(ERR_NO_GRAPHIC_IN_FRAME, get_frame_member_place(sys(), "page", "e", &x0, &y0, &x1, &y1));
    // Three refusals: a path that does not exist, a data frame offered as a member, and a graphic
    // structure used as the frame.
    EXPECT_EQ(ERR_NOT_FOUND, add_frame_member(sys(), "page", "nosuch", 1));
    EXPECT_EQ(ERR_TYPE_OR_USAGE, add_frame_member(sys(), "page", "e", 1));
    EXPECT_EQ(ERR_TYPE_OR_USAGE, add_frame_member(sys(), "a", "b", 1));
    // None of the refused calls left a member behind.
    EXPECT_EQ(2u, frame()->members.size());
}

TEST_F(Frames, AnEmptyFrameComposesNothing)
{
    EXPECT_EQ(0, render_graphic_frame(sys(), "page"));
    // Starts as a pointer that is not null, so the null seen below must have been written by
    // get_frame_image.
    ImageItem *head = reinterpret_cast<ImageItem *>(&head);
    EXPECT_EQ(0, get_frame_image(sys(), "page", &head));
    EXPECT_EQ(nullptr, head);
}

// The last member's title and items come first; each member's items are its
// own picture fitted into its rectangle, and the member's own picture stays.
TEST_F(Frames, MembersComposeLastFirstWithTitlesInFront)
{
    ASSERT_EQ(0, run("addgf -gf page -g a").result);
    ASSERT_EQ(0, run("addgf -gf page -g b").result);
    ASSERT_EQ(0, run("setgfplc -gf page -g b -x0 0.5 -y0 0.5").result);
    // Gives "a" a stored picture, whose first item is remembered to show that composing does not
    // replace it.
    ASSERT_EQ(0, run("setimg a").result);
    ImageItem *own = structure("a")->image.head;

    ASSERT_EQ(0, RIL_set_grpfrm_lowlevelimg(host(), "page"));
    ImageItem *head = nullptr;
    ASSERT_EQ(0, RIL_get_grpfrm_lowlevelimg(host(), "page", &head));
    const std::vector<const ImageItem *> items = items_of(head);
    owned_image a, b;
    alone("a", a);
    alone("b", b);
    const std::vector<const ImageItem *> a_items = items_of(a.head), b_items = items_of(b.head);
    // The items of both members plus one title for each.
    ASSERT_EQ(b_items.size() + a_items.size() + 2, items.size());
    // With an empty list the loops below would pass without comparing anything.
    ASSERT_FALSE(a_items.empty());
    ASSERT_FALSE(b_items.empty());

    // The kind is tested before the shape is cast, and && stops there for other items, so only
    // text items are read as TextShape.
    auto is_title = [](const ImageItem *item, const char *name, float x, float y) {
        return item->kind == ITEM_TEXT && item->x == x && item->y == y && item->z == -100.0f &&
               item->object_id == -1 && std::string(static_cast<const TextShape *>(item->shape)->text) == name &&
               static_cast<const TextShape *>(item->shape)->no_clip == 1;
    };
    EXPECT_TRUE(is_title(items[0], "b", 0.5f, 0.5f));
    for (size_t k = 0; k < b_items.size(); k++) {
        const ImageItem *placed = items[1 + k];
        // The rectangle of "b" runs from 0.5 to 1, so a picture coordinate of 0.5 lands on 0.75.
        EXPECT_FLOAT_EQ(0.5f + 0.5f * b_items[k]->x, placed->x) << k;
        EXPECT_FLOAT_EQ(0.5f + 0.5f * b_items[k]->y, placed->y) << k;
        EXPECT_EQ(b_items[k]->object_id, placed->object_id);
    }
    // Two titles and the items of "b" precede the items of "a". With five items in "b", its title
    // is at 0, its items at 1 to 5, the title of "a" at 6 and the items of "a" from 7.
    const size_t a_start = 2 + b_items.size();
    EXPECT_TRUE(is_title(items[a_start - 1], "a", 0.0f, 0.0f));
    for (size_t k = 0; k < a_items.size(); k++) {
        // "a" fills the whole frame, so its coordinates must come through exactly and are not
        // compared with a tolerance.
        EXPECT_EQ(a_items[k]->x, items[a_start + k]->x) << k;
        EXPECT_EQ(a_items[k]->y, items[a_start + k]->y) << k;
    }
    EXPECT_EQ(own, structure("a")->image.head);
    EXPECT_TRUE(matches_golden_file(dump_file("frame_two_members"), dump_image(head)));
}

TEST_F(Frames, PlacingMapsTheUnitSquareIntoTheRectangle)
{
    ImageItem *list = nullptr;
    // Pushing puts an item at the head, so the list reads (1,1) first and (0,0) second.
    ASSERT_EQ(0, push_bare_item(&list, item_place{0, 0, 0}));
    ASSERT_EQ(0, push_bare_item(&list, item_place{1, 1, 0}));
    frame_member m;
    // Only the lower corner is moved; the upper one keeps its default of 1, which leaves a width
    // and height of 0.5.
    m.x0 = m.y0 = 0.5f;
    // What render_member does with a member's list.
    ASSERT_EQ(0, place_image_items(list, m.x0, m.y0, m.x1 - m.x0, m.y1 - m.y0));
    // 0.5 + 0.5 * 1 = 1, while the item at 0 moves to 0.5.
    EXPECT_EQ(1.0f, list->x);
    EXPECT_EQ(1.0f, list->y);
    EXPECT_EQ(0.5f, list->next->x);
    EXPECT_EQ(0.5f, list->next->y);
    free_image_items(&list);
}

TEST_F(Frames, UnboundMembersAreSkippedTitleIncluded)
{
    ASSERT_NE(nullptr, make("unbound"));  // bound to no source: no view
    // The title is asked for, to show that it is dropped along with the picture.
    ASSERT_EQ(0, add_frame_member(sys(), "page", "unbound", 1));
    ASSERT_EQ(0, add_frame_member(sys(), "page", "b", 0));
    // Skipping a member is no error.
    ASSERT_EQ(0, render_graphic_frame(sys(), "page"));
    owned_image b;
    alone("b", b);
    ImageItem *head = nullptr;
    ASSERT_EQ(0, get_frame_image(sys(), "page", &head));
    EXPECT_EQ(count_image_items(b.head), count_image_items(head));  // b without title, nothing of unbound
}

TEST_F(Frames, AMissingMemberStopsTheCompositionAndKeepsWhatWasMade)
{
    // Members are composed in the order they were added, so "b" is finished by the time the lookup
    // of "a" fails.
    ASSERT_EQ(0, add_frame_member(sys(), "page", "b", 1));
    ASSERT_EQ(0, add_frame_member(sys(), "page", "a", 1));
    // Removing the structure leaves its name in the frame; the gap shows only when the frame is
    // rendered.
    ASSERT_EQ(0, run("rm a").result);
    EXPECT_EQ(ERR_NOT_FOUND, render_graphic_frame(sys(), "page"));
    ImageItem *head = nullptr;
    ASSERT_EQ(0, get_frame_image(sys(), "page", &head));
    owned_image b;
    alone("b", b);
    // The items of "b" and its title, made before the failure.
    EXPECT_EQ(count_image_items(b.head) + 1, count_image_items(head));
    // A new composition starts over.
    ASSERT_EQ(0, run("rm page").result);
    // head still points at the composed items from above, so the failed call itself must set it to
    // null.
    EXPECT_EQ(ERR_NOT_FOUND, get_frame_image(sys(), "page", &head));
    EXPECT_EQ(nullptr, head);
}

// Connectors into another structure read its place in the frame they name.
TEST_F(Frames, ConnectorsFindTheirMembersPlaces)
{
    make_classes("cl", {{0}, {1}});
    // The setter accepts a frame that has no members yet; the update is what looks the places up.
    ASSERT_EQ(0, set_nconn_spec(sys(), "a", "c", "cl", "b", "page", -1, 0.0f, 1.01f, 0));
    EXPECT_EQ(ERR_NO_GRAPHIC_IN_FRAME, update_graphic(sys(), "a"));
    ASSERT_EQ(0, add_frame_member(sys(), "page", "a", 1));
    ASSERT_EQ(0, add_frame_member(sys(), "page", "b", 1));
    ASSERT_EQ(0, set_frame_member_place(sys(), "page", "b", 0.5f, 0.5f, 1.0f, 1.0f, -1));
    ASSERT_EQ(0, set_nconn_spec(sys(), "a", "c", "cl", "b", "page", -1, 0.0f, 1.01f, 0));
    ASSERT_EQ(0, update_graphic(sys(), "a"));
    // The target's position inside its own picture, before the frame's rectangle is applied.
    const subgraph &t = structure("b")->subgraphs[0];
    drawable *c = nullptr;
    ASSERT_EQ(0, find_drawable(structure("a")->subgraphs[0].links, "c", &c));
    // Class 0 has one member, hence one connector row.
    ASSERT_EQ(1, c->rows);
    // The connector ends where the frame draws the target: a subgraph at 0.5 in a member placed
    // from 0.5 to 1 is reached at 0.75.
    EXPECT_FLOAT_EQ(0.5f + 0.5f * t.x, c->values[0][0]);
    EXPECT_FLOAT_EQ(0.5f + 0.5f * t.y, c->values[0][1]);
}

}  // namespace
}  // namespace ril
