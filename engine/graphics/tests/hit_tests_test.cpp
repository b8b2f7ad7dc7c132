// Point and region hit tests and the point-in-polygon rule they share.
#include <gtest/gtest.h>

#include "graphics/structures/graphic_structure.h"
#include "graphics/views/hit_tests.h"
#include "graphics/views/image_items.h"

namespace ril {
namespace {

item_place at(float x, float y, int32_t id, float order = 30)
{
    item_place p;
    p.x = x;
    p.y = y;
    p.object_id = id;
    p.order = order;
    p.flags = 7;
    return p;
}

// A square node outline of side 2h around (x, y).
int push_square(ImageItem **list, float x, float y, float h, int32_t id)
{
    const point3 corners[] = {{-h, -h, 0}, {h, -h, 0}, {h, h, 0}, {-h, h, 0}};
    return push_points(list, at(x, y, id), ITEM_POLYGON, corners, 4);
}

TEST(HitTests, ThePointTestTakesTheLastHitInListOrder)
{
    owned_image list;
    // Pushed at the head: 7 ends up later in the list than 3.
    ASSERT_EQ(0, push_square(&list.head, 0.5f, 0.5f, 0.1f, 7));
    ASSERT_EQ(0, push_square(&list.head, 0.45f, 0.45f, 0.1f, 3));
    int32_t id = 0;
    EXPECT_EQ(0, find_object_at_point(0.5f, 0.5f, &id, list.head));
    EXPECT_EQ(7, id);
    EXPECT_EQ(0, find_object_at_point(0.37f, 0.37f, &id, list.head));
    EXPECT_EQ(3, id);
    EXPECT_EQ(ERR_NO_OBJECT_AT_POINT, find_object_at_point(0.9f, 0.9f, &id, list.head));
    EXPECT_EQ(-1, id);
    EXPECT_EQ(ERR_NO_OBJECT_AT_POINT, find_object_at_point(0.5f, 0.5f, &id, nullptr));
}

TEST(HitTests, EachKindIsHitByItsOwnRule)
{
    struct hit_case {
        const char *what;
        float x, y;
        int32_t expected;  // -1: nothing hit
    } cases[] = {
        {"ellipse, 0.04 from its centre", 0.54f, 0.5f, 1},
        {"ellipse, 0.06 from its centre", 0.56f, 0.5f, -1},
        {"ellipse with its centre offset", 0.2f, 0.79f, 2},
        {"text box", 0.31f, 0.12f, 3},
        {"text box edge", 0.5f, 0.2f, 3},
        {"text without box, off its corner", 0.801f, 0.8f, -1},
        {"text without box, at its corner", 0.8f, 0.8f, 4},
        {"link band without id", 0.1f, 0.5f, -1},
        {"line", 0.9f, 0.15f, -1},
        {"polyline", 0.9f, 0.45f, -1},
        {"item without shape", 0.7f, 0.5f, -1},
    };
    owned_image list;
    ASSERT_EQ(0, push_ellipse(&list.head, at(0.5f, 0.5f, 1), {}, 0.05f));
    ASSERT_EQ(0, push_ellipse(&list.head, at(0.1f, 0.8f, 2), {0.1f, 0, 0}, 0.02f));
    ASSERT_EQ(0, push_text(&list.head, at(0.3f, 0.1f, 3), {}, 0.2f, 0.1f, 0, "t"));
    ASSERT_EQ(0, push_text(&list.head, at(0.8f, 0.8f, 4), {}, 0, 0, 1, "t"));
    ASSERT_EQ(0, push_square(&list.head, 0.1f, 0.5f, 0.05f, -1));
    ASSERT_EQ(0, push_line(&list.head, at(0.8f, 0.1f, 5), {}, {0.2f, 0.1f, 0}));
    const point3 path[] = {{0, 0, 0}, {0.2f, 0, 0}, {0.2f, 0.1f, 0}, {0, 0.1f, 0}};
    ASSERT_EQ(0, push_points(&list.head, at(0.8f, 0.4f, 6), ITEM_POLYLINE, path, 4));
    ASSERT_EQ(0, push_bare_item(&list.head, at(0.7f, 0.5f, 8)));
    for (const hit_case &c : cases) {
        int32_t id = 0;
        const int r = find_object_at_point(c.x, c.y, &id, list.head);
        EXPECT_EQ(c.expected, id) << c.what;
        EXPECT_EQ(c.expected == -1 ? ERR_NO_OBJECT_AT_POINT : 0, r) << c.what;
    }
}

TEST(HitTests, PointInPolygonCountsCrossingsOnBothSidesOfBothPasses)
{
    const double square[] = {0, 0, 1, 0, 1, 1, 0, 1};
    const double notch[] = {0, 0, 1, 0, 1, 1, 0.5, 0.5, 0, 1};  // a V cut into the top
    struct inside_case {
        const double *polygon;
        int count;
        double x, y;
        int inside;
    } cases[] = {
        {square, 4, 0.5, 0.5, 1},
        {square, 4, 1.5, 0.5, 0},
        {square, 4, 0.5, -0.1, 0},
        // On the bottom border: one crossing on each side along y, and the
        // pass along x meets the edge itself.
        {square, 4, 0.5, 0, 1},
        {square, 4, 0, 0.5, 1},
        {notch, 5, 0.4, 0.3, 1},
        // Straight below the notch's vertex the vertical pass meets that
        // vertex on its line and counts neither of its edges.
        {notch, 5, 0.5, 0.3, 0},
        {notch, 5, 0.5, 0.7, 0},
        {notch, 5, 0.2, 0.6, 1},
        {square, 2, 0.5, 0.5, 0},  // too few corners to hold anything
        {square, 0, 0.5, 0.5, 0},
    };
    for (const inside_case &c : cases)
        EXPECT_EQ(c.inside, point_in_polygon(c.polygon, c.count, c.x, c.y)) << c.x << " " << c.y;
}

TEST(HitTests, TheRegionTestGivesEachIdOnceInListOrderByAnchors)
{
    owned_image list;
    // Made in reverse so that the list holds: outline 3, ring 3, bar 3,
    // outline 5, text 9 (anchor outside), outline 3 again, band (-1).
    ASSERT_EQ(0, push_square(&list.head, 0.2f, 0.2f, 0.05f, -1));
    ASSERT_EQ(0, push_square(&list.head, 0.3f, 0.3f, 0.05f, 3));
    ASSERT_EQ(0, push_text(&list.head, at(0.9f, 0.9f, 9), {-0.6f, -0.6f, 0}, 0.1f, 0.1f, 0, "outside"));
    ASSERT_EQ(0, push_square(&list.head, 0.6f, 0.6f, 0.05f, 5));
    ASSERT_EQ(0, push_square(&list.head, 0.3f, 0.3f, 0.02f, 3));
    ASSERT_EQ(0, push_ellipse(&list.head, at(0.3f, 0.3f, 3), {}, 0.08f));
    ASSERT_EQ(0, push_square(&list.head, 0.3f, 0.3f, 0.05f, 3));
    const float region[] = {0.1f, 0.1f, 0.8f, 0.1f, 0.8f, 0.8f, 0.1f, 0.8f};
    std::vector<int32_t> ids;
    EXPECT_EQ(0, find_objects_in_region(region, 4, ids, list.head));
    EXPECT_EQ((std::vector<int32_t>{3, 5}), ids);

    const float empty_corner[] = {0.0f, 0.9f, 0.05f, 0.9f, 0.05f, 1.0f};
    EXPECT_EQ(ERR_NO_OBJECT_IN_REGION, find_objects_in_region(empty_corner, 3, ids, list.head));
    EXPECT_TRUE(ids.empty());
    EXPECT_EQ(ERR_NO_OBJECT_IN_REGION, find_objects_in_region(region, 0, ids, list.head));
}

}  // namespace
}  // namespace ril
