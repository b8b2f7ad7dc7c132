// The device context of the engine's own windows: a Cairo context on an image
// surface with the drawing state the painter needs (pen, brush, font, text
// colour). Shapes and text are drawn without antialiasing so that pixels land
// where integer coordinates say.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/platform/screen_colours.h"

struct RilDC {
    cairo_surface_t *surface = nullptr;  // one reference held
    cairo_t *cr = nullptr;
    ril::rgb_colour pen_colour{};
    int pen_width = 1;
    ril::rgb_colour brush_colour{255, 255, 255};
    bool brush_none = false;
    std::string font_face;
    int font_pixels = 0;
    ril::rgb_colour text_colour{};
};

namespace ril {

inline constexpr const char *default_font_face = "DejaVu Sans";
inline constexpr int default_font_pixels = 13;

struct pixel_point {
    int x = 0;
    int y = 0;
};

// A context drawing into surface (a reference is taken). Null when Cairo
// cannot make one.
RilDC *create_dc(cairo_surface_t *surface);
void delete_dc(RilDC *dc);

int dc_width(const RilDC *dc);
int dc_height(const RilDC *dc);
// Vertical pixels per inch of every surface.
int dpi_y(const RilDC *dc);

// Width 0 means 1 pixel.
void set_pen(RilDC *dc, rgb_colour colour, int width);
void set_brush(RilDC *dc, rgb_colour colour);
void set_no_brush(RilDC *dc);
void set_text_colour(RilDC *dc, rgb_colour colour);

// The rectangle's left and top edges are inside, its right and bottom not.
void fill_rect(RilDC *dc, int x, int y, int w, int h, rgb_colour colour);
// The ellipse in the box (right and bottom edges excluded): filled with the
// brush, outlined with the pen.
void ellipse(RilDC *dc, int left, int top, int right, int bottom);
void move_to(RilDC *dc, int x, int y);
// A pen line from the current point; the end becomes the current point.
void line_to(RilDC *dc, int x, int y);
void polyline(RilDC *dc, const std::vector<pixel_point> &points);
// Even-odd fill with the brush, then a 1-pixel outline with the pen.
void polygon(RilDC *dc, const std::vector<pixel_point> &points);

// The font drawn with from now on; the previous one is handed back.
struct font_choice {
    std::string face;
    int pixels = 0;
};
font_choice select_font(RilDC *dc, const std::string &face, int pixels);
void restore_font(RilDC *dc, const font_choice &previous);
// Ascent plus descent of the current font, in whole pixels.
int line_height(RilDC *dc);
// How far the text advances in the current font, in whole pixels.
int text_width(RilDC *dc, const std::string &text);
// One line of text, transparent, its top-left corner at (x, y). A clip box
// of width or height below 0 means no clipping.
void text_line(RilDC *dc, int x, int y, const std::string &text, int clip_x, int clip_y, int clip_w,
               int clip_h);

// Pixels as 0x00RRGGBB, width by height, row after row, stretched
// nearest-neighbour over the rectangle.
void stretch_image(RilDC *dc, const std::vector<uint32_t> &pixels, int width, int height, int x, int y,
                   int w, int h);

// A float pixel position cut toward zero, clamped to the int32 range first
// (NaN gives 0).
int cut_to_pixel(double value);

}  // namespace ril
