// Items and shapes of low level images: every kind made one step at a time
// or whole, the list operations, and freeing (the sanitizer build checks
// that nothing leaks or is freed twice).
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "graphics/structures/graphic_structure.h"
#include "graphics/views/image_items.h"
#include "image_dump.h"
#include "kernel/images/image.h"

namespace ril {
namespace {

// Sets position, id, order and flags only. The colours and the colour mode keep the defaults of
// item_place, which the dumps below show as -1, -1 and 0.
item_place at(float x, float y, float z, int32_t id = -1, float order = 0)
{
    item_place p;
    p.x = x;
    p.y = y;
    p.z = z;
    p.object_id = id;
    p.order = order;
    p.flags = 7;
    return p;
}

// Makes a grey image whose pixels tell their own place: the value is 10 times the row plus the
// column, so row 2, column 1 holds 21. The caller frees the record.
image_record *small_image(int width, int height)
{
    image_record *image = nullptr;
    // EXPECT and not ASSERT, because an ASSERT returns without a value and cannot be used in a
    // function that returns one.
    EXPECT_EQ(0, create_image_record("pic", width, height, IMAGE_GREY, &image));
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++)
            image->rows[y][x] = static_cast<unsigned char>(10 * y + x);
    return image;
}

TEST(ImageItems, EachMakerGivesItsKindAndShapeOneStepAtATime)
{
    owned_image list;
    ImageItem *item = nullptr;
    ASSERT_EQ(0, new_image_item(0.1f, 0.2f, 0.3f, 1000, 1001, 7, 30, 7, &item));
    // A new item has no kind and no shape yet, so the text ends with the separator and a space.
    EXPECT_EQ("none id 7 order 30.0000 flags 7 fg 1000 bg 1001 mode 0 at 0.1000 0.2000 0.3000 | ", dump_item(*item));
    EXPECT_EQ(nullptr, item->next);
    push_image_item(item, &list.head);

    // The last corner has a z of its own, so a maker that dropped z or reordered the corners would
    // show in the dump.
    const point3 quad[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0.5f}};
    const point3 two[] = {{0, 0, 0}, {0.5f, 0.5f, 0}};
    image_record *picture = small_image(3, 2);
    // One signature for all makers lets lambdas without captures sit in one table as plain
    // function pointers. Each takes the quad, the two points and the picture and uses only what
    // its kind needs.
    struct maker {
        int (*make)(ImageItem *, const point3 *, const point3 *, const image_record *);
        const char *shape;
    };
    const maker makers[] = {
        {[](ImageItem *i, const point3 *, const point3 *, const image_record *) {
             return set_ellipse_shape(0.1f, 0, 0, 0.05f, i);
         },
         "ellipse | centre 0.1000 0.0000 0.0000 radius 0.0500"},
        {[](ImageItem *i, const point3 *, const point3 *, const image_record *) {
             // No pen width is passed here, and the dump expects 0 for it.
             return set_line_shape(0, 0, 0, 1, 2, 3, i);
         },
         "line | from 0.0000 0.0000 0.0000 to 1.0000 2.0000 3.0000 pen 0"},
        {[](ImageItem *i, const point3 *q, const point3 *, const image_record *) { return set_quad_shape(q, i); },
         "polygon | points 4 (0.0000 0.0000 0.0000) (1.0000 0.0000 0.0000) (1.0000 1.0000 0.0000) (0.0000 1.0000 "
         "0.5000)"},
        {[](ImageItem *i, const point3 *, const point3 *t, const image_record *) {
             return set_point_shape(ITEM_POLYLINE, t, 2, i);
         },
         "polyline | points 2 (0.0000 0.0000 0.0000) (0.5000 0.5000 0.0000)"},
        {[](ImageItem *i, const point3 *, const point3 *, const image_record *) {
             return set_text_shape(0, -0.1f, 0, 0.2f, 0.1f, 0, "two\nlines", i);
         },
         "text | box 0.0000 -0.1000 0.0000 size 0.2000 0.1000 noclip 0 \"two\\nlines\""},
        {[](ImageItem *i, const point3 *, const point3 *, const image_record *p) {
             // The part starts at column 1, row 0 and is 2 by 2, so it reaches exactly to the
             // right and lower edge of the 3x2 picture.
             return set_image_shape(p, 1, 0, 2, 2, i);
         },
         "image | image 3x2 part 1 0 2 2"},
    };
    for (const maker &m : makers) {
        ASSERT_EQ(0, new_image_item(0, 0, 0, -1, -1, -1, 0, 0, &item));
        // The item joins the list before it gets a shape, so the list already holds it if a maker
        // fails and the ASSERT leaves the test.
        push_image_item(item, &list.head);
        ASSERT_EQ(0, m.make(item, quad, two, picture));
        // Giving the item a second shape frees the first.
        ASSERT_EQ(0, m.make(item, quad, two, picture));
        std::string line = dump_item(*item);
        // Keeps the first word and everything from the separator on, dropping id, order, flags,
        // colours and position. A line item is thus reduced to "line | from ...", which is the
        // form used in the table.
        line = line.substr(0, line.find(' ')) + line.substr(line.find(" | "));
        EXPECT_EQ(m.shape, line);
    }
    free_image_record(picture);
    // One item without a shape and one from each of the six makers.
    EXPECT_EQ(7u, count_image_items(list.head));
    // Only point kinds are taken here, so a text kind is refused even though four good points are
    // given.
    EXPECT_EQ(ERR_BAD_PARAMETERS, set_point_shape(ITEM_TEXT, quad, 4, item));
    free_image_items(&list.head);
    // Freeing also clears the head, which leaves the list empty instead of pointing at freed
    // items.
    EXPECT_EQ(nullptr, list.head);
}

TEST(ImageItems, WholeItemsCarryTheirShapeAndAnImageItemItsOwnCopy)
{
    owned_image list;
    image_record *picture = small_image(4, 3);
    item_place p = at(0, 1, 100, -1, 120);
    // Replaces the 7 that the helper sets, so that the dump shows flags coming from the place and
    // not from a fixed value.
    p.flags = 0;
    ASSERT_EQ(0, push_image(&list.head, p, picture, 0, 0, 4, 3));
    // The entry's record may go at any time; the item's copy stays readable.
    free_image_record(picture);
    const ImageShape &shown = *static_cast<const ImageShape *>(list.head->shape);
    // Read after the original record was freed: 10 * 2 + 1 is the pixel at row 2, column 1, so the
    // pixels must have been copied and not just pointed to.
    EXPECT_EQ(21, shown.image->rows[2][1]);
    EXPECT_STREQ("pic", shown.image->name);

    item_place node = at(0.5f, 0.5f, 0, 3, 30);
    node.colour_mode = 1;
    node.bg = 40;
    ASSERT_EQ(0, push_ellipse(&list.head, node, {}, 0.05f));
    // A null text is accepted and reads as an empty one in the dump.
    ASSERT_EQ(0, push_text(&list.head, at(0, 0, 0), {0.1f, 0, 0}, 0, 0, 1, nullptr));
    // No points at all is also valid: a null array with count 0 gives a polygon with "points 0".
    ASSERT_EQ(0, push_points(&list.head, at(0, 0, 0), ITEM_POLYGON, nullptr, 0));
    ASSERT_EQ(0, push_bare_item(&list.head, at(0.85f, 1, -100)));
    // The expected lines run from the newest item to the oldest, since each push puts its item at
    // the head.
    EXPECT_EQ(std::vector<std::string>({
                  "none id -1 order 0.0000 flags 7 fg -1 bg -1 mode 0 at 0.8500 1.0000 -100.0000 | ",
                  "polygon id -1 order 0.0000 flags 7 fg -1 bg -1 mode 0 at 0.0000 0.0000 0.0000 | points 0",
                  "text id -1 order 0.0000 flags 7 fg -1 bg -1 mode 0 at 0.0000 0.0000 0.0000 | box 0.1000 0.0000 "
                  "0.0000 size 0.0000 0.0000 noclip 1 \"\"",
                  "ellipse id 3 order 30.0000 flags 7 fg -1 bg 40 mode 1 at 0.5000 0.5000 0.0000 | centre 0.0000 "
                  "0.0000 0.0000 radius 0.0500",
                  "image id -1 order 120.0000 flags 0 fg -1 bg -1 mode 0 at 0.0000 1.0000 100.0000 | image 4x3 part 0 "
                  "0 4 3",
              }),
              [&] {
                  std::vector<std::string> lines;
                  for (const ImageItem *i : items_of(list.head))
                      lines.push_back(dump_item(*i));
                  return lines;
              }());
    // A shape made with its item can still be replaced by one of its own.
    ASSERT_EQ(0, set_line_shape(0, 0, 0, 1, 1, 1, list.head->next->next->next));
    EXPECT_EQ(ITEM_LINE, list.head->next->next->next->kind);
}

TEST(ImageItems, PushPutsAnItemInFrontAndPrependPutsAWholeListInFront)
{
    owned_image front, back;
    // Pushing 1, 2, 3 makes the list read 3, 2, 1, and the next loop makes the other read 5, 4.
    // Prepending keeps the inner order of both lists.
    for (int id : {1, 2, 3})
        ASSERT_EQ(0, push_bare_item(&back.head, at(0, 0, 0, id)));
    for (int id : {4, 5})
        ASSERT_EQ(0, push_bare_item(&front.head, at(0, 0, 0, id)));
    // A null item is ignored; the five ids checked below show that nothing was added.
    push_image_item(nullptr, &back.head);
    prepend_image_list(front.head, &back.head);
    // The items now belong to the other list. If this head still pointed at them, two owners would
    // hold the same items.
    front.head = nullptr;  // moved
    std::vector<int32_t> ids;
    for (const ImageItem *i : items_of(back.head))
        ids.push_back(i->object_id);
    EXPECT_EQ((std::vector<int32_t>{5, 4, 3, 2, 1}), ids);
    // Prepending an empty list must leave the target as it is, not cut it off.
    prepend_image_list(nullptr, &back.head);
    EXPECT_EQ(5u, count_image_items(back.head));
}

}  // namespace
}  // namespace ril
