// A white ARGB32 surface with a device context over it, for pixel checks of
// the painter and the windows. A test that fails leaves its surface as a PNG
// in paint_failures/ of the working directory.
#pragma once

#include <cairo.h>

#include "graphics/platform/device_context.h"
#include "screen_colours.h"

namespace ril {

struct pixel_box {
    int left = 0;
    int top = 0;
    int right = -1;  // inclusive; right < left when empty
    int bottom = -1;
    bool empty() const { return right < left; }
};

rgb_colour surface_pixel(cairo_surface_t *surface, int x, int y);
// The bounding box of every pixel that is not white.
pixel_box ink_box(cairo_surface_t *surface);
// Whether any non-white pixel lies outside the box (inclusive edges).
bool ink_outside(cairo_surface_t *surface, int left, int top, int right, int bottom);
void save_failed_surface(cairo_surface_t *surface);

class paint_surface {
public:
    paint_surface(int width, int height);
    ~paint_surface();
    paint_surface(const paint_surface &) = delete;
    paint_surface &operator=(const paint_surface &) = delete;

    RilDC *dc() { return dc_; }
    cairo_surface_t *surface() { return surface_; }
    rgb_colour pixel(int x, int y) { return surface_pixel(surface_, x, y); }
    pixel_box ink() { return ink_box(surface_); }

private:
    cairo_surface_t *surface_ = nullptr;
    RilDC *dc_ = nullptr;
};

}  // namespace ril
