// Rotation and projection, depth order, clipping and fitting of lists.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

#include "graphics/structures/graphic_structure.h"
#include "graphics/views/image_items.h"
#include "graphics/views/view_3d.h"
#include "image_dump.h"

namespace ril {
namespace {

// The default flags 7 contain ITEM_ROTATE (2) and ITEM_SCALE (4) and have the anchor projected as
// well. With flags 0 an item passes through the projection unchanged.
item_place at(float x, float y, float z, float order = 0, int32_t flags = 7)
{
    item_place p;
    p.x = x;
    p.y = y;
    p.z = z;
    p.order = order;
    p.flags = flags;
    return p;
}

// Four decimals hide float rounding, so projected positions can be compared as text.
std::string anchor(const ImageItem *item)
{
    char text[96];
    std::snprintf(text, sizeof text, "%.4f %.4f %.4f", static_cast<double>(item->x), static_cast<double>(item->y),
                  static_cast<double>(item->z));
    return text;
}

TEST(View3d, ProjectsAnchorsAboutTheCentre)
{
    const float pi = std::numbers::pi_v<float>;
    // Worked for {0.2, 0.7, 0.1}: the offsets from the centre 0.5 are -0.3, 0.2 and -0.4. Depth
    // changes sign, giving 0.5 + 0.4 = 0.9. At distance 2 the first two are halved, giving 0.35
    // and 0.6, but depth is not divided. A quarter turn in xy moves an x offset of 0.5 to y as
    // -0.5, and one in yz moves a y offset of 0.2 into depth 0.3.
    struct projection {
        float xy, yz, dx, dy, dz;
        point3 from;
        const char *to;
    } cases[] = {
        {0, 0, 0, 0, 1.0f, {0.2f, 0.7f, 0.1f}, "0.2000 0.7000 0.9000"},  // the depth axis turns round
        {0, 0, 0, 0, 2.0f, {0.2f, 0.7f, 0.1f}, "0.3500 0.6000 0.9000"},  // offsets from the centre halved
        {0, 0, 0, 0, -2.0f, {0.2f, 0.7f, 0.1f}, "0.3500 0.6000 0.9000"}, // the distance's magnitude
        {pi / 2, 0, 0, 0, 1.0f, {1, 0.5f, 0.5f}, "0.5000 0.0000 0.5000"},
        {0, pi / 2, 0, 0, 1.0f, {0.5f, 0.7f, 0.5f}, "0.5000 0.5000 0.3000"},
        {0, 0, 0.1f, -0.2f, 1.0f, {0.5f, 0.5f, 0.5f}, "0.6000 0.3000 0.5000"},
    };
    for (const projection &c : cases) {
        owned_image list;
        ASSERT_EQ(0, push_bare_item(&list.head, at(c.from.x, c.from.y, c.from.z)));
        // The first two values shift the picture after the projection, but the third is the
        // viewing distance that divides the offsets, so it is not a shift in depth.
        const float offsets[3] = {c.dx, c.dy, c.dz};
        EXPECT_EQ(0, rotate_project_image(c.xy, c.yz, offsets, list.head));
        EXPECT_EQ(c.to, anchor(list.head)) << c.xy << " " << c.yz << " " << c.dz;
    }
}

TEST(View3d, ShapesTurnAndShrinkByTheirFlags)
{
    owned_image list;
    // A distance of 2 with both angles at 0 keeps the two effects apart: turning only flips the
    // sign of depth, and scaling only halves.
    const float offsets[3] = {0, 0, 2.0f};
    // ITEM_ROTATE alone gives 0.1 0.2 -0.3: turned but not shrunk. The next line has ITEM_SCALE
    // alone and gives 0.05 0.1 0.3: x and y shrink while depth keeps its size and sign.
    ASSERT_EQ(0, push_line(&list.head, at(0.5f, 0.5f, 0.5f, 0, ITEM_ROTATE), {0.1f, 0.2f, 0.3f}, {0, 0, 0}));
    ASSERT_EQ(0, push_line(&list.head, at(0.5f, 0.5f, 0.5f, 0, ITEM_SCALE), {0.1f, 0.2f, 0.3f}, {0, 0, 0}));
    // With both flags the centre is turned and all three of its coordinates follow the flags, so
    // depth 0.2 becomes -0.2 without being halved; the radius shrinks from 0.06 to 0.03.
    ASSERT_EQ(0, push_ellipse(&list.head, at(0.5f, 0.5f, 0.5f, 0, 7), {0.1f, 0, 0.2f}, 0.06f));
    ASSERT_EQ(0, push_text(&list.head, at(0.5f, 0.5f, 0.5f, 0, 7), {0.2f, 0.4f, 0.6f}, 0.1f, 0.3f, 0, "t"));
    const point3 pts[] = {{0.2f, 0.4f, 0.1f}};
    ASSERT_EQ(0, push_points(&list.head, at(0.5f, 0.5f, 0.5f, 0, 6), ITEM_POLYLINE, pts, 1));
    // Flags 0 leave both the anchor and the shape as they were pushed, although the anchor lies
    // off the centre.
    ASSERT_EQ(0, push_line(&list.head, at(0.2f, 0.2f, 0.2f, 0, 0), {0.1f, 0.2f, 0.3f}, {0, 0, 0}));
    rotate_project_image(0, 0, offsets, list.head);
    // Each push puts its item at the head of the list, so the expected text runs from the last
    // item made to the first.
    EXPECT_EQ(std::string("line id -1 order 0.0000 flags 0 fg -1 bg -1 mode 0 at 0.2000 0.2000 0.2000 | from 0.1000 "
                          "0.2000 0.3000 to 0.0000 0.0000 0.0000 pen 0\n"
                          "polyline id -1 order 0.0000 flags 6 fg -1 bg -1 mode 0 at 0.5000 0.5000 0.5000 | points 1 "
                          "(0.1000 0.2000 -0.1000)\n"
                          "text id -1 order 0.0000 flags 7 fg -1 bg -1 mode 0 at 0.5000 0.5000 0.5000 | box 0.1000 "
                          "0.2000 -0.3000 size 0.0500 0.1500 noclip 0 \"t\"\n"
                          "ellipse id -1 order 0.0000 flags 7 fg -1 bg -1 mode 0 at 0.5000 0.5000 0.5000 | centre "
                          "0.1000 0.0000 -0.2000 radius 0.0300\n"
                          "line id -1 order 0.0000 flags 4 fg -1 bg -1 mode 0 at 0.5000 0.5000 0.5000 | from 0.0500 "
                          "0.1000 0.3000 to 0.0000 0.0000 0.0000 pen 0\n"
                          "line id -1 order 0.0000 flags 2 fg -1 bg -1 mode 0 at 0.5000 0.5000 0.5000 | from 0.1000 "
                          "0.2000 -0.3000 to 0.0000 0.0000 0.0000 pen 0\n"),
              [&] {
                  std::string text;
                  for (const ImageItem *i : items_of(list.head))
                      text += dump_item(*i) + "\n";
                  return text;
              }());
}

TEST(View3d, ADistanceOfZeroSendsEveryProjectedItemOutOfRange)
{
    owned_image list;
    ASSERT_EQ(0, push_bare_item(&list.head, at(0.5f, 0.5f, 0.5f)));          // 0/0
    ASSERT_EQ(0, push_ellipse(&list.head, at(0.2f, 0.7f, 0), {}, 0.1f));     // x/0
    // This is the position of the vector view's placeholder. As its flags are 0 it is never
    // divided by the distance and has to survive the clipping below.
    ASSERT_EQ(0, push_bare_item(&list.head, at(0.85f, 1.0f, -100, 0, 0)));   // not projected
    const float offsets[3] = {0, 0, 0};
    // Dividing by zero yields infinity or not a number instead of stopping the program. A value
    // that is not a number fails every ordered comparison, so the clipping must treat it as out of
    // range explicitly or by the way its test is written.
    rotate_project_image(0, 0, offsets, list.head);
    EXPECT_EQ(0, clip_image(&list.head));
    ASSERT_EQ(1u, count_image_items(list.head));
    EXPECT_EQ("0.8500 1.0000 -100.0000", anchor(list.head));
}

TEST(View3d, SortsByDepthThenOrderAndAnEmptyListIsNoFailure)
{
    owned_image list;
    EXPECT_EQ(0, sort_image(&list.head));
    EXPECT_EQ(nullptr, list.head);

    // Larger depth comes first, and order breaks ties only, also with the larger value first: 60
    // precedes 30 at depth 0.3, while the item of order 100 still comes last because its depth is
    // -1.
    ASSERT_EQ(0, push_bare_item(&list.head, at(0, 0, 0.3f, 30)));
    ASSERT_EQ(0, push_bare_item(&list.head, at(0, 0, 0.3f, 60)));
    ASSERT_EQ(0, push_bare_item(&list.head, at(0, 0, 0.9f, 0)));
    ASSERT_EQ(0, push_bare_item(&list.head, at(0, 0, -1, 100)));
    ASSERT_EQ(0, sort_image(&list.head));
    std::vector<std::pair<float, float>> keys;
    for (const ImageItem *i : items_of(list.head))
        keys.push_back({i->z, i->order});
    EXPECT_EQ((std::vector<std::pair<float, float>>{{0.9f, 0}, {0.3f, 60}, {0.3f, 30}, {-1, 100}}), keys);
}

TEST(View3d, SortsLongListsWithManyEqualKeysKeepingEveryItem)
{
    // The fixed seed gives the same number sequence on each run, so a failure can be repeated.
    std::mt19937 random(5);
    // There are 7 depths and 5 orders, hence at most 35 different keys. With 5000 items that is
    // over 140 items per key on average, which puts the weight on ties.
    for (int size : {2, 3, 17, 5000}) {
        owned_image list;
        for (int i = 0; i < size; i++)
            ASSERT_EQ(0, push_bare_item(&list.head, at(0, 0, static_cast<float>(random() % 7) / 7,
                                                        static_cast<float>(random() % 5))));
        // An already sorted list and one in reverse must not degrade either.
        for (int pass = 0; pass < 3; pass++) {
            // The first pass sorts random input, the second a list that is already sorted, and the
            // third the reversed list built at the end of the second.
            ASSERT_EQ(0, sort_image(&list.head));
            EXPECT_TRUE(drawing_order_and_range(list.head)) << size;
            // Sorting relinks the items, so a list in proper order could still have lost some; the
            // count rules that out.
            EXPECT_EQ(static_cast<size_t>(size), count_image_items(list.head));
            if (pass == 1) {  // reverse the list
                ImageItem *reversed = nullptr;
                while (list.head) {
                    // The successor has to be read before the push, because pushing relinks the
                    // item to the head of the other list.
                    ImageItem *next = list.head->next;
                    push_image_item(list.head, &reversed);
                    list.head = next;
                }
                // The loop has emptied list.head, so handing the reversed chain back leaves each
                // item with exactly one owner.
                list.head = reversed;
            }
        }
    }
}

// The cases place the limit at 50000 in x and y: -50000 itself is kept and 49999 + 2 = 50001 is
// clipped. Offsets within a shape count together with the anchor, so a line end at 40000 + 20000
// goes although neither number is beyond the limit alone. Depth, a text's width and an ellipse's
// own centre and radius are not tested.
TEST(View3d, ClipsTestedCoordinatesOnlyAndKeepsTheOrderOfTheRest)
{
    owned_image list;
    const float nan = std::nanf("");
    struct item_case {
        const char *what;
        // A plain function pointer accepts only lambdas without captures, so the value that is not
        // a number is handed in as the second argument, and most cases ignore it.
        int (*make)(ImageItem **, float);
    } cases[] = {
        {"anchor at 60000: clipped", [](ImageItem **l, float) { return push_bare_item(l, at(60000, 0, 0)); }},
        {"anchor at -50000: kept", [](ImageItem **l, float) { return push_bare_item(l, at(-50000, 0, 0)); }},
        {"anchor y not a number: clipped", [](ImageItem **l, float n) { return push_bare_item(l, at(0, n, 0)); }},
        {"depth far away: kept", [](ImageItem **l, float) { return push_bare_item(l, at(0, 0, 1e9f)); }},
        {"line end at 40000 + 20000: clipped",
         [](ImageItem **l, float) { return push_line(l, at(40000, 0, 0), {}, {20000, 0, 0}); }},
        {"line end y 40000 - 20000: kept",
         [](ImageItem **l, float) { return push_line(l, at(0, 40000, 0), {}, {0, -20000, 0}); }},
        {"polygon point beyond: clipped",
         [](ImageItem **l, float) {
             // The anchor and the first point are in range; a single point beyond the limit is
             // enough to drop the whole item.
             const point3 p[] = {{0, 0, 0}, {0, -60000, 0}};
             return push_points(l, at(0, 0, 0), ITEM_POLYLINE, p, 2);
         }},
        {"text box origin inside, width beyond: kept",
         [](ImageItem **l, float) { return push_text(l, at(49999, 0, 0), {}, 10, 1, 0, "wide"); }},
        {"text box origin beyond: clipped",
         [](ImageItem **l, float) { return push_text(l, at(49999, 0, 0), {2, 0, 0}, 0, 0, 1, "t"); }},
        {"ellipse by its anchor alone: kept",
         [](ImageItem **l, float) { return push_ellipse(l, at(0, 0, 0), {90000, 0, 0}, 90000); }},
    };
    for (const item_case &c : cases)
        ASSERT_EQ(0, c.make(&list.head, nan));
    EXPECT_EQ(0, clip_image(&list.head));
    // The kept ones, in reverse of the order they were made.
    std::vector<const ImageItem *> kept = items_of(list.head);
    // Ten items go in and five remain. Clipping must not reorder them, so they still stand with
    // the last one made at the head.
    ASSERT_EQ(5u, kept.size());
    EXPECT_EQ(ITEM_ELLIPSE, kept[0]->kind);
    EXPECT_EQ(ITEM_TEXT, kept[1]->kind);
    EXPECT_EQ(ITEM_LINE, kept[2]->kind);
    // The two bare items left share a kind and are told apart by their coordinates: the far depth
    // first, then the anchor on the limit.
    EXPECT_EQ(1e9f, kept[3]->z);
    EXPECT_EQ(-50000.0f, kept[4]->x);
}

TEST(View3d, FittingScalesAnchorsAndShapesIntoARectangle)
{
    owned_image list;
    ASSERT_EQ(0, push_text(&list.head, at(1, 1, 0.5f), {0.2f, 0.4f, 0.1f}, 0.2f, 0.1f, 0, "t"));
    ASSERT_EQ(0, push_ellipse(&list.head, at(0.5f, 0, 0), {0.1f, 0.1f, 0.1f}, 0.1f));
    ASSERT_EQ(0, push_line(&list.head, at(0, 0, 0), {0.1f, 0.2f, 0.3f}, {1, 1, 1}));
    // Anchors move to 0.1 + 0.5x and 0.2 + 0.25y, so (1, 1) lands on (0.6, 0.45). Points within
    // shapes are relative to the anchor and are scaled without the shift: the line end (1, 1, 1)
    // becomes (0.5, 0.25, 1). Depth stays as it is, and the ellipse's radius shrinks by 0.25, from
    // 0.1 to 0.025.
    EXPECT_EQ(0, place_image_items(list.head, 0.1f, 0.2f, 0.5f, 0.25f));
    EXPECT_EQ(std::string("line id -1 order 0.0000 flags 7 fg -1 bg -1 mode 0 at 0.1000 0.2000 0.0000 | from 0.0500 "
                          "0.0500 0.3000 to 0.5000 0.2500 1.0000 pen 0\n"
                          "ellipse id -1 order 0.0000 flags 7 fg -1 bg -1 mode 0 at 0.3500 0.2000 0.0000 | centre "
                          "0.0500 0.0250 0.1000 radius 0.0250\n"
                          "text id -1 order 0.0000 flags 7 fg -1 bg -1 mode 0 at 0.6000 0.4500 0.5000 | box 0.1000 "
                          "0.1000 0.1000 size 0.1000 0.0500 noclip 0 \"t\"\n"),
              [&] {
                  std::string text;
                  for (const ImageItem *i : items_of(list.head))
                      text += dump_item(*i) + "\n";
                  return text;
              }());
}

}  // namespace
}  // namespace ril
