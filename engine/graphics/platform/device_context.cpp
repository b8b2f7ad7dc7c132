// Drawing for the engine's own windows, on Cairo image surfaces.
#include "graphics/platform/device_context.h"

#include <cmath>
#include <limits>

namespace ril {

namespace {

void use_colour(cairo_t *cr, rgb_colour c)
{
    // Cairo takes each channel from 0 to 1, so a byte of 51 becomes 0.2 and 255 becomes exactly 1.
    cairo_set_source_rgb(cr, c.red / 255.0, c.green / 255.0, c.blue / 255.0);
}

// set_pen stores at least 1, but the field can also be written directly, so 0 or less counts as 1
// here too.
int effective_pen_width(const RilDC *dc) { return dc->pen_width > 0 ? dc->pen_width : 1; }

// Odd widths are centred on a pixel's middle so that the stroke covers
// whole pixels.
double stroke_offset(int width) { return (width % 2) ? 0.5 : 0.0; }

// Colour and width are sent to Cairo at each stroke, because fills and text replace the same
// source colour. The stroke also consumes the path and its current point.
void stroke_with_pen(RilDC *dc)
{
    const int width = effective_pen_width(dc);
    use_colour(dc->cr, dc->pen_colour);
    cairo_set_line_width(dc->cr, width);
    cairo_stroke(dc->cr);
}

// The fields of the context are only a record; Cairo draws with the new font once this has run. A
// size of 0 or less draws at the default size while font_pixels keeps the number it was given.
void apply_font(RilDC *dc)
{
    cairo_select_font_face(dc->cr, dc->font_face.c_str(), CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(dc->cr, dc->font_pixels > 0 ? dc->font_pixels : default_font_pixels);
}

}  // namespace

int cut_to_pixel(double value)
{
    // NaN compares false with both bounds below and would reach the cast, which is undefined for
    // it.
    if (std::isnan(value))
        return 0;
    // Converting a double outside the int range is undefined, so the bounds are tested first: 3e9
    // gives 2147483647, while -2.7 passes both tests and is cut to -2.
    if (value >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (value <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int>(value);
}

RilDC *create_dc(cairo_surface_t *surface)
{
    if (!surface || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
        return nullptr;
    cairo_t *cr = cairo_create(surface);
    // cairo_create answers a context in error rather than null, and that context still has to be
    // destroyed.
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
        cairo_destroy(cr);
        return nullptr;
    }
    auto *dc = new RilDC;
    // With a reference of its own the context can outlive the window's hold on the surface, for
    // example when a resize replaces it during drawing.
    dc->surface = cairo_surface_reference(surface);
    dc->cr = cr;
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    // Text takes its antialiasing from the font options, not from the setting for shapes above, so
    // both are turned off. The context copies the options, which can then be freed.
    cairo_font_options_t *options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_NONE);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
    dc->font_face = default_font_face;
    dc->font_pixels = default_font_pixels;
    apply_font(dc);
    return dc;
}

void delete_dc(RilDC *dc)
{
    // Null is accepted, so release_dc can pass on whatever get_dc answered.
    if (!dc)
        return;
    cairo_surface_flush(dc->surface);
    cairo_destroy(dc->cr);
    cairo_surface_destroy(dc->surface);
    delete dc;
}

int dc_width(const RilDC *dc) { return cairo_image_surface_get_width(dc->surface); }
int dc_height(const RilDC *dc) { return cairo_image_surface_get_height(dc->surface); }
int dpi_y(const RilDC *) { return 96; }

void set_pen(RilDC *dc, rgb_colour colour, int width)
{
    dc->pen_colour = colour;
    dc->pen_width = width > 0 ? width : 1;
}

void set_brush(RilDC *dc, rgb_colour colour)
{
    // Choosing a colour also ends the effect of set_no_brush.
    dc->brush_colour = colour;
    dc->brush_none = false;
}

void set_no_brush(RilDC *dc) { dc->brush_none = true; }
void set_text_colour(RilDC *dc, rgb_colour colour) { dc->text_colour = colour; }

void fill_rect(RilDC *dc, int x, int y, int w, int h, rgb_colour colour)
{
    if (w <= 0 || h <= 0)
        return;
    // Integer coordinates are pixel borders, so no half-pixel shift is needed: x 2 with width 3
    // covers columns 2, 3 and 4. The fill clears the path, so a point set by move_to is lost.
    use_colour(dc->cr, colour);
    cairo_rectangle(dc->cr, x, y, w, h);
    cairo_fill(dc->cr);
}

void ellipse(RilDC *dc, int left, int top, int right, int bottom)
{
    // A degenerate box would make a singular matrix, which breaks the context
    // for good.
    if (static_cast<long long>(right) - left < 1 || static_cast<long long>(bottom) - top < 1)
        return;
    cairo_t *cr = dc->cr;
    // The sums are made in double because left + right can exceed an int. A box from 0 to 10 has
    // its centre at 5 and a radius of 5.
    const double cx = (static_cast<double>(left) + right) / 2.0;
    const double cy = (static_cast<double>(top) + bottom) / 2.0;
    const double rx = (static_cast<double>(right) - left) / 2.0;
    const double ry = (static_cast<double>(bottom) - top) / 2.0;
    auto add_path = [&](double shrink) {
        if (rx == ry) {
            cairo_new_sub_path(cr);
            cairo_arc(cr, cx, cy, rx - shrink, 0, 2 * M_PI);
            cairo_close_path(cr);
            return;
        }
        // The path keeps its points as already transformed, so restoring the matrix here leaves
        // the ellipse in place and later drawing unscaled.
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, rx - shrink, ry - shrink);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_close_path(cr);
        cairo_restore(cr);
    };
    cairo_new_path(cr);
    add_path(0.0);
    if (!dc->brush_none) {
        use_colour(cr, dc->brush_colour);
        // The path is kept, since it is also the outer edge of the ring.
        cairo_fill_preserve(cr);
    }
    // The outline is the ring between the box and the box shrunk by the pen
    // width, filled: much cheaper than stroking a curve.
    const int width = effective_pen_width(dc);
    // With a radius of 5 and a pen of 2 the inner edge has radius 3. A pen as wide as either
    // radius gets no inner edge, and the pen colour then covers the whole shape.
    if (rx > width && ry > width)
        add_path(width);
    // Both edges run the same way round, so the winding rule would fill the hole as well. The rule
    // belongs to the context and is put back afterwards for later fills.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    use_colour(cr, dc->pen_colour);
    cairo_fill(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

void move_to(RilDC *dc, int x, int y)
{
    // The offset comes from the pen in force now, so the pen should be set before moving: a later
    // change between odd and even widths does not shift this point.
    const double off = stroke_offset(effective_pen_width(dc));
    cairo_new_path(dc->cr);
    cairo_move_to(dc->cr, x + off, y + off);
}

void line_to(RilDC *dc, int x, int y)
{
    const double off = stroke_offset(effective_pen_width(dc));
    // Without a current point the line starts at its own end: nothing is drawn, and the call only
    // sets the point.
    if (!cairo_has_current_point(dc->cr))
        cairo_move_to(dc->cr, x + off, y + off);
    cairo_line_to(dc->cr, x + off, y + off);
    stroke_with_pen(dc);
    // The stroke cleared the path, so the end is set again for the next line_to to continue from.
    cairo_move_to(dc->cr, x + off, y + off);
}

void polyline(RilDC *dc, const std::vector<pixel_point> &points)
{
    if (points.empty())
        return;
    // A 1-pixel line along y 2 is centred on 2.5 and so covers exactly row 2. A single point draws
    // nothing.
    const double off = stroke_offset(effective_pen_width(dc));
    cairo_new_path(dc->cr);
    cairo_move_to(dc->cr, points[0].x + off, points[0].y + off);
    for (size_t i = 1; i < points.size(); i++)
        cairo_line_to(dc->cr, points[i].x + off, points[i].y + off);
    stroke_with_pen(dc);
}

void polygon(RilDC *dc, const std::vector<pixel_point> &points)
{
    if (points.empty())
        return;
    cairo_t *cr = dc->cr;
    if (!dc->brush_none) {
        cairo_new_path(cr);
        cairo_move_to(cr, points[0].x + 0.5, points[0].y + 0.5);
        for (size_t i = 1; i < points.size(); i++)
            cairo_line_to(cr, points[i].x + 0.5, points[i].y + 0.5);
        cairo_close_path(cr);
        // Where the polygon crosses itself, areas enclosed twice stay unfilled.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        use_colour(cr, dc->brush_colour);
        cairo_fill(cr);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    }
    // The fill consumed the path, so the outline builds it again.
    cairo_new_path(cr);
    cairo_move_to(cr, points[0].x + 0.5, points[0].y + 0.5);
    for (size_t i = 1; i < points.size(); i++)
        cairo_line_to(cr, points[i].x + 0.5, points[i].y + 0.5);
    cairo_close_path(cr);
    use_colour(cr, dc->pen_colour);
    // The outline is 1 pixel wide whatever pen_width says, which is why the offset is a fixed 0.5.
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

font_choice select_font(RilDC *dc, const std::string &face, int pixels)
{
    // The old choice is copied before it is overwritten. Nested selections must be restored in
    // reverse order.
    font_choice previous{dc->font_face, dc->font_pixels};
    dc->font_face = face;
    dc->font_pixels = pixels;
    apply_font(dc);
    return previous;
}

void restore_font(RilDC *dc, const font_choice &previous)
{
    dc->font_face = previous.face;
    dc->font_pixels = previous.pixels;
    apply_font(dc);
}

int line_height(RilDC *dc)
{
    cairo_font_extents_t extents;
    cairo_font_extents(dc->cr, &extents);
    // Each part is rounded up by itself to agree with text_line, which places the baseline at the
    // rounded ascent: 12.1 and 3.2 give 13 + 4 = 17, where rounding the sum would give 16.
    return cut_to_pixel(std::ceil(extents.ascent) + std::ceil(extents.descent));
}

int text_width(RilDC *dc, const std::string &text)
{
    cairo_text_extents_t extents;
    cairo_text_extents(dc->cr, text.c_str(), &extents);
    // The advance, unlike the extent of the ink, counts trailing spaces.
    return cut_to_pixel(std::ceil(extents.x_advance));
}

void text_line(RilDC *dc, int x, int y, const std::string &text, int clip_x, int clip_y, int clip_w,
               int clip_h)
{
    if (text.empty())
        return;
    cairo_t *cr = dc->cr;
    // A Cairo clip can only shrink, so the saved state is what removes it after the text. A box of
    // width or height 0 hides the text entirely.
    cairo_save(cr);
    if (clip_w >= 0 && clip_h >= 0) {
        cairo_rectangle(cr, clip_x, clip_y, clip_w, clip_h);
        cairo_clip(cr);
    }
    cairo_font_extents_t extents;
    cairo_font_extents(cr, &extents);
    use_colour(cr, dc->text_colour);
    cairo_new_path(cr);
    // Cairo places text by its baseline, so y, the top of the line, is moved down by the ascent.
    cairo_move_to(cr, x, y + std::ceil(extents.ascent));
    cairo_show_text(cr, text.c_str());
    cairo_restore(cr);
}

void stretch_image(RilDC *dc, const std::vector<uint32_t> &pixels, int width, int height, int x, int y,
                   int w, int h)
{
    // A vector shorter than width by height would be read past its end. The product is made in
    // size_t because it can exceed an int.
    if (width <= 0 || height <= 0 || w <= 0 || h <= 0 ||
        pixels.size() < static_cast<size_t>(width) * static_cast<size_t>(height))
        return;
    cairo_surface_t *source = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    if (cairo_surface_status(source) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(source);
        return;
    }
    cairo_surface_flush(source);
    unsigned char *data = cairo_image_surface_get_data(source);
    const int stride = cairo_image_surface_get_stride(source);
    for (int row = 0; row < height; row++) {
        // Rows of the surface are stride bytes apart, which may be more than width * 4, while the
        // source rows follow each other directly.
        auto *out = reinterpret_cast<uint32_t *>(data + static_cast<size_t>(row) * static_cast<size_t>(stride));
        for (int col = 0; col < width; col++)
            out[col] = pixels[static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(col)];
    }
    // Cairo has to be told that its pixels were written directly, or it may go on using what it
    // knew before.
    cairo_surface_mark_dirty(source);
    cairo_t *cr = dc->cr;
    cairo_save(cr);
    // The clip is set before the scaling, so it is in pixels of the destination.
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    cairo_translate(cr, x, y);
    // An image 4 wide drawn over 8 pixels is scaled by 2, so each source pixel covers two columns.
    cairo_scale(cr, static_cast<double>(w) / width, static_cast<double>(h) / height);
    cairo_set_source_surface(cr, source, 0, 0);
    // The filter belongs to the pattern made by the call above, so it can only be set after it.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(source);
}

}  // namespace ril
