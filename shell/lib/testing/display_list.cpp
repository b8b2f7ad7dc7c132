/*
 * Builds a singly linked list of drawing items out of zeroed heap blocks and frees it again. The
 * shape builders allocate a shape, pass it to Append, which links a new item at the tail, and then
 * set position or colours on the item they get back. Items do not move until the list is
 * destroyed, so a returned reference holds until then. At that point FreeShape uses the item's
 * kind to find the inner blocks to free.
 */
#include "testing/display_list.h"

#include <cstdlib>
#include <cstring>

namespace {

// Zeroed memory is relied on for null links, untouched fields and the text terminator. Blocks come
// from calloc, so they go back through std::free, not delete.
template <typename T>
T *allocate(size_t count = 1)
{
    return static_cast<T *>(std::calloc(count, sizeof(T)));
}

PointList *pointList(const DisplayList::Points &points)
{
    auto *list = allocate<PointList>();
    list->count = static_cast<int32_t>(points.size());
    list->points = allocate<ImagePoint *>(points.size());
    for (size_t i = 0; i < points.size(); i++) {
        list->points[i] = allocate<ImagePoint>();
        list->points[i]->x = points[i].first;
        list->points[i]->y = points[i].second;
    }
    return list;
}

// Frees the points and their pointer array but not the PointList itself, which FreeShape releases
// as the item's shape.
void freePointList(PointList *list)
{
    for (int32_t i = 0; i < list->count; i++)
        std::free(list->points[i]);
    std::free(list->points);
}

}  // namespace

DisplayList::~DisplayList()
{
    for (ImageItem *item = FHead; item;) {
        // The link lives inside the block about to be freed, so it is read first.
        ImageItem *next = item->next;
        FreeShape(item);
        std::free(item);
        item = next;
    }
}

// The casts depend on kind still matching the shape the item was built with. Changing kind on a
// returned item is only sound between kinds that share a shape type, such as polygon and polyline.
void DisplayList::FreeShape(ImageItem *item)
{
    // Shapeless items may carry any kind, ITEM_IMAGE included, so this must come before the casts.
    if (!item->shape)
        return;
    if (item->kind == ITEM_POLYGON || item->kind == ITEM_POLYLINE)
        freePointList(static_cast<PointList *>(item->shape));
    if (item->kind == ITEM_TEXT)
        std::free(static_cast<TextShape *>(item->shape)->text);
    if (item->kind == ITEM_IMAGE) {
        image_record *image = static_cast<ImageShape *>(item->shape)->image;
        for (int32_t row = 0; row < image->height; row++)
            std::free(image->rows[row]);
        std::free(image->rows);
        if (image->palette) {
            std::free(image->palette->red);
            std::free(image->palette->green);
            std::free(image->palette->blue);
            std::free(image->palette);
        }
        std::free(image);
    }
    std::free(item->shape);
}

ImageItem &DisplayList::Append(int kind, void *shape)
{
    auto *item = allocate<ImageItem>();
    // calloc would leave 0 here; -1 remains wherever a builder sets nothing, such as bg on a line
    // or a text.
    item->object_id = -1;
    item->fg = -1;
    item->bg = -1;
    item->kind = kind;
    item->shape = shape;
    (FTail ? FTail->next : FHead) = item;
    // The first item has no tail to hang on and becomes FHead. FTail moves only once the old tail
    // points at the new item.
    FTail = item;
    return *item;
}

ImageItem &DisplayList::Ellipse(float x, float y, float radius, int fg, int bg)
{
    auto *shape = allocate<EllipseShape>();
    shape->radius = radius;
    ImageItem &item = Append(ITEM_ELLIPSE, shape);
    item.x = x;
    item.y = y;
    item.fg = fg;
    item.bg = bg;
    return item;
}

ImageItem &DisplayList::Line(float x1, float y1, float x2, float y2, int fg, int penWidth)
{
    auto *shape = allocate<LineShape>();
    shape->x1 = x1;
    shape->y1 = y1;
    shape->x2 = x2;
    shape->y2 = y2;
    shape->pen_width = penWidth;
    ImageItem &item = Append(ITEM_LINE, shape);
    item.fg = fg;
    return item;
}

ImageItem &DisplayList::Polygon(const Points &points, int fg, int bg)
{
    ImageItem &item = Append(ITEM_POLYGON, pointList(points));
    item.fg = fg;
    item.bg = bg;
    return item;
}

ImageItem &DisplayList::Polyline(const Points &points, int fg)
{
    ImageItem &item = Append(ITEM_POLYLINE, pointList(points));
    item.fg = fg;
    return item;
}

ImageItem &DisplayList::Text(float x, float y, const char *text, int fg, float height)
{
    auto *shape = allocate<TextShape>();
    shape->height = height;
    shape->text = allocate<char>(std::strlen(text) + 1);
    // The terminator is the last zeroed byte: "ab" gets three bytes and two are copied.
    std::memcpy(shape->text, text, std::strlen(text));
    ImageItem &item = Append(ITEM_TEXT, shape);
    item.x = x;
    item.y = y;
    item.fg = fg;
    return item;
}

ImageItem &DisplayList::Image(int kind, int width, int height,
                              const std::vector<unsigned char> &pixels, int paletteCount)
{
    auto *image = allocate<image_record>();
    image->width = width;
    image->height = height;
    image->kind = kind;
    image->bytes_per_pixel = kind == IMAGE_TRUE_COLOUR ? 3 : 1;
    image->bits_per_pixel = 8 * image->bytes_per_pixel;
    // A true colour image 5 wide has 15 bytes a row, so row 2 starts at byte 30 of pixels, which
    // must hold height times rowBytes bytes.
    const size_t rowBytes = static_cast<size_t>(width) * static_cast<size_t>(image->bytes_per_pixel);
    image->rows = allocate<unsigned char *>(static_cast<size_t>(height));
    for (int row = 0; row < height; row++) {
        image->rows[row] = allocate<unsigned char>(rowBytes);
        std::memcpy(image->rows[row], pixels.data() + static_cast<size_t>(row) * rowBytes, rowBytes);
    }
    if (paletteCount > 0) {
        image->palette = allocate<image_palette>();
        image->palette->count = paletteCount;
        // The three tables get the same descending values, which makes the entries grey: a count
        // of 2 gives 255, then 254.
        unsigned char **tables[] = {&image->palette->red, &image->palette->green, &image->palette->blue};
        for (unsigned char **table : tables) {
            *table = allocate<unsigned char>(static_cast<size_t>(paletteCount));
            for (int i = 0; i < paletteCount; i++)
                (*table)[i] = static_cast<unsigned char>(255 - i);
        }
    }
    auto *shape = allocate<ImageShape>();
    shape->image = image;
    return Append(ITEM_IMAGE, shape);
}

ImageItem &DisplayList::Shapeless(int kind)
{
    return Append(kind, nullptr);
}
