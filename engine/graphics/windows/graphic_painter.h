// The device-context painter: pictures of graphic structures and frames,
// and image entries, drawn into a RilDC.
#pragma once

#include <optional>
#include <string>

#include "graphics/platform/device_context.h"
#include "ril_graphics.h"

namespace ril {

// The picture of the structure or frame at name, in the rectangle: white
// first, then the structure's background image, then the items. 0; -2 with
// no name or no items; the lookup's code; -118 for another usage.
int paint_graphic(RilDC *dc, root_handle root, const char *name, int x, int y, int w, int h);
// The entry at name when it is a picture (a graphic structure or frame): 0;
// else the lookup's code, -118 for another usage.
int find_picture_entry(root_handle root, const char *name, name_entry **entry);
// The image entry stretched over the rectangle. 0; 1 when it is missing.
int paint_image_entry(RilDC *dc, root_handle root, const char *name, int x, int y, int w, int h);

void fill_graphic_background(RilDC *dc, int x, int y, int w, int h);
// Every item with a shape, in list order, with the profile font; left x,
// bottom b.
void paint_image_items(RilDC *dc, int x, int b, int w, int h, const ImageItem *items);

// The profile font "Face*points" as a face and a pixel height at dpi; none
// for a value without "*" or an empty one.
struct font_setting {
    std::string face;
    int pixels = 0;
};
std::optional<font_setting> parse_font_setting(const std::string &value, int dpi);
// Points times dpi over 72, rounded half away from zero.
int points_to_pixels(int points, int dpi);
// Selects the profile's font; the previous one when it did.
std::optional<font_choice> select_graphics_font(RilDC *dc);

}  // namespace ril
