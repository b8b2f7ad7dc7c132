// Items and shapes of low level images.
//
// Every item block reaches past the item's own record: the shape made with
// it sits right behind the record, and an item made without one keeps one
// spare byte there. So no other block can start at that address, and a
// shape pointer equal to it always means "made with the item".
#include "graphics/views/image_items.h"

#include <cstring>
#include <new>

#include "kernel/images/image.h"
#include "kernel/platform/invariants.h"

namespace ril {
namespace {

// Builds, links and frees singly linked lists of drawable items, each shape sitting either in its
// item's block or in one of its own. The push functions that make a shape go through push_shaped,
// which allocates item and shape together, links the item and then fills in the shape. The set
// functions go through attach_shape, which allocates a shape alone and swaps it in for the old
// one. Both are given a byte count and a writer callback, and the two must agree. Freeing tells
// the layouts apart by address in release_shape.
static_assert(sizeof(ImageItem) % alignof(PointList) == 0 && sizeof(ImageItem) % alignof(TextShape) == 0 &&
                  sizeof(ImageItem) % alignof(ImageShape) == 0,
              "a shape right behind its item is aligned");

// Raw bytes: records are placed into them with placement new and give_back runs no destructor, so
// anything a record owns must be released by hand first. Exhausted memory gives null rather than
// an exception.
void *take_block(size_t bytes) { return ::operator new(bytes, std::nothrow); }
void give_back(void *block) { ::operator delete(block); }

void *shape_behind(ImageItem *item) { return reinterpret_cast<unsigned char *>(item) + sizeof(ImageItem); }

ImageItem *place_item(void *block, const item_place &at)
{
    ImageItem *item = new (block) ImageItem{};
    item->object_id = at.object_id;
    item->x = at.x;
    item->y = at.y;
    item->z = at.z;
    item->order = at.order;
    item->fg = at.fg;
    item->bg = at.bg;
    item->colour_mode = at.colour_mode;
    item->kind = ITEM_NO_SHAPE;
    item->shape = nullptr;
    item->flags = at.flags;
    item->next = nullptr;
    return item;
}

// ---- Shapes: the bytes each needs and how it is written into them -------------

size_t points_bytes(size_t count)
{
    // With 8-byte pointers and 12-byte points, for example, four points add 4 * 20 = 80 bytes to
    // the record. write_points relies on exactly this layout.
    return sizeof(PointList) + count * (sizeof(ImagePoint *) + sizeof(ImagePoint));
}

// The pointer array follows the record, the points follow the array.
void write_points(void *block, const point3 *points, size_t count)
{
    PointList *list = new (block) PointList{};
    unsigned char *bytes = static_cast<unsigned char *>(block);
    ImagePoint **pointers = reinterpret_cast<ImagePoint **>(bytes + sizeof(PointList));
    ImagePoint *stored = reinterpret_cast<ImagePoint *>(bytes + sizeof(PointList) + count * sizeof(ImagePoint *));
    for (size_t i = 0; i < count; i++) {
        pointers[i] = new (&stored[i]) ImagePoint{points[i].x, points[i].y, points[i].z};
    }
    list->count = static_cast<int32_t>(count);
    // Without points, the array address would be just the end of the record, so null is stored
    // instead.
    list->points = count ? pointers : nullptr;
}

// The final 1 is for the terminator: "abc" needs 4 bytes behind the record, and a null or empty
// text still needs 1.
size_t text_bytes(const char *text) { return sizeof(TextShape) + (text ? std::strlen(text) : 0) + 1; }

void write_text(void *block, float dx, float dy, float dz, float width, float height, int32_t no_clip,
                const char *text)
{
    TextShape *shape = new (block) TextShape{dx, dy, dz, width, height, no_clip, nullptr};
    char *stored = static_cast<char *>(block) + sizeof(TextShape);
    const size_t length = text ? std::strlen(text) : 0;
    // A null text has length 0, and memcpy must not be given a null pointer even for zero bytes.
    if (length)
        std::memcpy(stored, text, length);
    stored[length] = '\0';
    shape->text = stored;
}

// Stores the pointer without copying again, so from here on the shape owns the record and
// release_shape frees it.
void write_image(void *block, image_record *copy, int32_t x0, int32_t y0, int32_t width, int32_t height)
{
    new (block) ImageShape{copy, x0, y0, width, height};
}

// A new item with room for a shape of shape_bytes right behind it, pushed.
ImageItem *push_item_block(ImageItem **list, const item_place &at, size_t shape_bytes)
{
    void *block = take_block(sizeof(ImageItem) + (shape_bytes ? shape_bytes : 1));
    if (!block)
        return nullptr;
    ImageItem *item = place_item(block, at);
    // The item is linked while still without a shape; push_shaped fills that in afterwards, with
    // no step in between that can fail.
    push_image_item(item, list);
    return item;
}

// Frees the item's shape and leaves it without one.
void release_shape(ImageItem *item)
{
    if (!item->shape)
        return;
    // The image pointer lives inside the shape block, so the record has to go before the block
    // does. This also needs kind to still describe the current shape.
    if (item->kind == ITEM_IMAGE)
        free_image_record(static_cast<ImageShape *>(item->shape)->image);
    // A shape behind its item is no allocation of its own, and deleting an address inside a block
    // is undefined. If such a shape is replaced, its bytes stay unused until the item itself is
    // freed.
    if (item->shape != shape_behind(item))
        give_back(item->shape);
    item->shape = nullptr;
    item->kind = ITEM_NO_SHAPE;
}

// Gives the item a shape block of its own, written by write.
template <class Write>
int attach_shape(ImageItem *item, int32_t kind, size_t bytes, Write write)
{
    RIL_ASSERT(kind >= ITEM_ELLIPSE && kind <= ITEM_IMAGE);
    void *block = take_block(bytes);
    if (!block)
        return ERR_NO_MEMORY;
    write(block);
    // Released only once the new block is written, so a failed allocation leaves the item as it
    // was, and the writer may still read from the old shape, for instance when an item is given
    // its own text again.
    release_shape(item);
    // Has to follow release_shape, which resets both kind and shape.
    item->kind = kind;
    item->shape = block;
    return 0;
}

// Makes an item with its shape in one block, written by write, and pushes it.
template <class Write>
int push_shaped(ImageItem **list, const item_place &at, int32_t kind, size_t bytes, Write write)
{
    ImageItem *item = push_item_block(list, at, bytes);
    if (!item)
        return ERR_NO_MEMORY;
    // On success the new item is also the list's head, so a caller can reach its shape through
    // *list. On failure the head has not moved.
    item->shape = shape_behind(item);
    write(item->shape);
    item->kind = kind;
    return 0;
}

bool is_point_kind(int32_t kind) { return kind == ITEM_POLYGON || kind == ITEM_POLYLINE; }

}  // namespace

// ---- One step at a time ------------------------------------------------------------

int new_image_item(float x, float y, float z, int32_t fg, int32_t bg, int32_t object_id, float order,
                   int32_t flags, ImageItem **out)
{
    *out = nullptr;
    void *block = take_block(sizeof(ImageItem) + 1);
    if (!block)
        return ERR_NO_MEMORY;
    item_place at;
    at.x = x;
    at.y = y;
    at.z = z;
    at.fg = fg;
    at.bg = bg;
    at.object_id = object_id;
    at.order = order;
    at.flags = flags;
    *out = place_item(block, at);
    return 0;
}

int set_ellipse_shape(float dx, float dy, float dz, float radius, ImageItem *item)
{
    return attach_shape(item, ITEM_ELLIPSE, sizeof(EllipseShape),
                        [&](void *block) { new (block) EllipseShape{dx, dy, dz, radius}; });
}

int set_line_shape(float x1, float y1, float z1, float x2, float y2, float z2, ImageItem *item)
{
    return attach_shape(item, ITEM_LINE, sizeof(LineShape),
                        [&](void *block) { new (block) LineShape{x1, y1, z1, x2, y2, z2, 0}; });
}

int set_quad_shape(const point3 points[4], ImageItem *item) { return set_point_shape(ITEM_POLYGON, points, 4, item); }

int set_point_shape(int32_t kind, const point3 *points, size_t count, ImageItem *item)
{
    if (!is_point_kind(kind))
        return ERR_BAD_PARAMETERS;
    // The count is stored as an int32_t, so 2147483647 is the largest that fits. Testing it first
    // also keeps oversized counts out of points_bytes.
    if (count > INT32_MAX)
        return ERR_NO_MEMORY;
    return attach_shape(item, kind, points_bytes(count), [&](void *block) { write_points(block, points, count); });
}

int set_text_shape(float dx, float dy, float dz, float width, float height, int32_t no_clip, const char *text,
                   ImageItem *item)
{
    // The text is read twice, once to size the block and once to copy it, so it must not change
    // during the call.
    return attach_shape(item, ITEM_TEXT, text_bytes(text),
                        [&](void *block) { write_text(block, dx, dy, dz, width, height, no_clip, text); });
}

int set_image_shape(const image_record *image, int32_t x0, int32_t y0, int32_t width, int32_t height,
                    ImageItem *item)
{
    image_record *copy = nullptr;
    // The copy is made before attach_shape touches the item, so a failure here changes nothing.
    int r = copy_image_record(image, &copy);
    if (r)
        return r;
    r = attach_shape(item, ITEM_IMAGE, sizeof(ImageShape),
                     [&](void *block) { write_image(block, copy, x0, y0, width, height); });
    // No shape took the copy over, so it is still owned here. After a success the item owns it and
    // it must not be freed.
    if (r)
        free_image_record(copy);
    return r;
}

void push_image_item(ImageItem *item, ImageItem **head)
{
    if (!item)
        return;
    // Overwrites the item's successor, so an item that heads a chain would lose the rest of it;
    // prepend_image_list keeps the chain.
    item->next = *head;
    *head = item;
}

void prepend_image_list(ImageItem *first, ImageItem **head)
{
    if (!first)
        return;
    // Walks the whole first list, so the cost grows with that list and not with the one at head.
    // The two must not share items, or the join could close a loop.
    ImageItem *last = first;
    while (last->next)
        last = last->next;
    last->next = *head;
    *head = first;
}

void free_image_item(ImageItem *item)
{
    if (!item)
        return;
    // Needs the item's kind and address, so it comes before the item's own block is returned.
    release_shape(item);
    give_back(item);
}

void free_image_items(ImageItem **head)
{
    ImageItem *item = *head;
    *head = nullptr;
    while (item) {
        // Read before the item is freed, as its memory is gone afterwards.
        ImageItem *next = item->next;
        free_image_item(item);
        item = next;
    }
}

size_t count_image_items(const ImageItem *first)
{
    size_t count = 0;
    for (; first; first = first->next)
        count++;
    return count;
}

// ---- Whole items ---------------------------------------------------------------------

int push_bare_item(ImageItem **list, const item_place &at)
{
    return push_item_block(list, at, 0) ? 0 : static_cast<int>(ERR_NO_MEMORY);
}

int push_ellipse(ImageItem **list, const item_place &at, point3 centre, float radius)
{
    return push_shaped(list, at, ITEM_ELLIPSE, sizeof(EllipseShape),
                       [&](void *block) { new (block) EllipseShape{centre.x, centre.y, centre.z, radius}; });
}

int push_line(ImageItem **list, const item_place &at, point3 from, point3 to)
{
    return push_shaped(list, at, ITEM_LINE, sizeof(LineShape),
                       [&](void *block) { new (block) LineShape{from.x, from.y, from.z, to.x, to.y, to.z, 0}; });
}

int push_points(ImageItem **list, const item_place &at, int32_t kind, const point3 *points, size_t count)
{
    if (!is_point_kind(kind))
        return ERR_BAD_PARAMETERS;
    if (count > INT32_MAX)
        return ERR_NO_MEMORY;
    // The points are copied before the call returns, so the caller may reuse its array for the
    // next item.
    return push_shaped(list, at, kind, points_bytes(count), [&](void *block) { write_points(block, points, count); });
}

int push_text(ImageItem **list, const item_place &at, point3 box, float width, float height, int32_t no_clip,
              const char *text)
{
    return push_shaped(list, at, ITEM_TEXT, text_bytes(text), [&](void *block) {
        write_text(block, box.x, box.y, box.z, width, height, no_clip, text);
    });
}

int push_image(ImageItem **list, const item_place &at, const image_record *image, int32_t x0, int32_t y0,
               int32_t width, int32_t height)
{
    image_record *copy = nullptr;
    int r = copy_image_record(image, &copy);
    if (r)
        return r;
    r = push_shaped(list, at, ITEM_IMAGE, sizeof(ImageShape),
                    [&](void *block) { write_image(block, copy, x0, y0, width, height); });
    // A failed push leaves the list unchanged and the copy without an owner, so it is freed here.
    if (r)
        free_image_record(copy);
    return r;
}

}  // namespace ril
