// Low level images: lists of ImageItem records (ril_graphics.h) that the
// renderers build and every painter, hit test and host reads.
//
// A list belongs to whoever holds its head (a structure's picture, a
// frame's); items are never shared between lists. An item and its shape are
// plain blocks: a shape is one block holding its points or its text, stored
// either right behind its item (the renderers make both at once, one
// allocation per item) or on its own (the set_*_shape makers). An image
// item holds its own copy of the image record. free_image_items knows both.
#pragma once

#include <cstddef>
#include <cstdint>

#include "graphics/structures/primitive_spec.h"
#include "ril_graphics.h"

namespace ril {

// ---- Items made one step at a time ---------------------------------------------

// A new item without shape (kind -1, colour mode 0, no successor). 0; -2.
int new_image_item(float x, float y, float z, int32_t fg, int32_t bg, int32_t object_id, float order,
                   int32_t flags, ImageItem **out);
// Each gives the item a shape of its kind, freeing a shape it had. 0; -2
// (the item keeps what it had).
int set_ellipse_shape(float dx, float dy, float dz, float radius, ImageItem *item);
int set_line_shape(float x1, float y1, float z1, float x2, float y2, float z2, ImageItem *item);
int set_quad_shape(const point3 points[4], ImageItem *item);
// kind ITEM_POLYGON or ITEM_POLYLINE; count 0 or more points.
int set_point_shape(int32_t kind, const point3 *points, size_t count, ImageItem *item);
// A copy of the text (null: an empty text).
int set_text_shape(float dx, float dy, float dz, float width, float height, int32_t no_clip,
                   const char *text, ImageItem *item);
// A copy of the image record.
int set_image_shape(const image_record *image, int32_t x0, int32_t y0, int32_t width, int32_t height,
                    ImageItem *item);

// Puts the item (none: nothing) at the head of the list.
void push_image_item(ImageItem *item, ImageItem **head);
// Puts the whole list that starts at first in front of the list at head.
void prepend_image_list(ImageItem *first, ImageItem **head);
// Frees one item with its shape (not its successors).
void free_image_item(ImageItem *item);
// Frees every item with its shape and empties the head.
void free_image_items(ImageItem **head);

// ---- Items made whole, pushed at the head of a list -----------------------------

// Everything of an item but its shape.
struct item_place {
    float x = 0;
    float y = 0;
    float z = 0;
    int32_t fg = -1;
    int32_t bg = -1;
    int32_t object_id = -1;
    float order = 0;
    int32_t flags = 0;
    uint8_t colour_mode = 0;
};

// Each makes one item with its shape in one block and pushes it. 0; -2
// (nothing pushed).
int push_bare_item(ImageItem **list, const item_place &at);
int push_ellipse(ImageItem **list, const item_place &at, point3 centre, float radius);
int push_line(ImageItem **list, const item_place &at, point3 from, point3 to);
int push_points(ImageItem **list, const item_place &at, int32_t kind, const point3 *points, size_t count);
int push_text(ImageItem **list, const item_place &at, point3 box, float width, float height, int32_t no_clip,
              const char *text);
int push_image(ImageItem **list, const item_place &at, const image_record *image, int32_t x0, int32_t y0,
               int32_t width, int32_t height);

// How many items the list holds.
size_t count_image_items(const ImageItem *first);

}  // namespace ril
