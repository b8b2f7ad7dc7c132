// Hand-built display lists for the fake engine: every item, shape, point,
// text, image row and palette table is allocated to its exact size, so a
// read past one trips AddressSanitizer. The list owns all of it.
#pragma once

#include "ril_graphics.h"

#include <utility>
#include <vector>

class DisplayList {
public:
    using Points = std::vector<std::pair<float, float>>;

    DisplayList() = default;
    ~DisplayList();
    DisplayList(const DisplayList &) = delete;
    DisplayList &operator=(const DisplayList &) = delete;

    // Each adds an item at the end of the list and answers it, so a test can
    // change a field the helper does not take.
    ImageItem &Ellipse(float x, float y, float radius, int fg, int bg);
    ImageItem &Line(float x1, float y1, float x2, float y2, int fg, int penWidth = 0);
    ImageItem &Polygon(const Points &points, int fg, int bg);
    ImageItem &Polyline(const Points &points, int fg);
    // The text's lower-left corner at (x, y); its box height is height.
    ImageItem &Text(float x, float y, const char *text, int fg, float height = 0);
    // An image of the kind; pixels holds width * height values (three bytes
    // each for true colour). A palette of paletteCount grey entries.
    ImageItem &Image(int kind, int width, int height, const std::vector<unsigned char> &pixels,
                     int paletteCount = 0);
    // An item of any kind with no shape.
    ImageItem &Shapeless(int kind);

    const ImageItem *Head() const { return FHead; }

private:
    ImageItem &Append(int kind, void *shape);
    static void FreeShape(ImageItem *item);

    ImageItem *FHead = nullptr;
    ImageItem *FTail = nullptr;
};
