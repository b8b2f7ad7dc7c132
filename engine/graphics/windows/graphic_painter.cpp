// Paints low level images and image entries through a device context.
#include "graphics/windows/graphic_painter.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "graphics/structures/graphics_services.h"
#include "graphics/structures/graphic_structure.h"
#include "screen_colours.h"
#include "kernel/images/image.h"
#include "kernel/namespace/frames.h"
#include "kernel/namespace/namespace.h"
#include "kernel/platform/profile.h"

namespace ril {

namespace {

constexpr rgb_colour white{255, 255, 255};
constexpr rgb_colour black{0, 0, 0};

// The sum of two pixel positions, clamped to the int range: far-off items
// stay far off instead of wrapping round.
int pixel_sum(long long a, long long b)
{
    const long long sum = a + b;
    return sum > INT_MAX ? INT_MAX : sum < INT_MIN ? INT_MIN : static_cast<int>(sum);
}

// Where the painter puts items: left x, bottom b, w by h pixels.
struct paint_area {
    int x;
    int b;
    int w;
    int h;

    // Item coordinates are fractions with y upwards while pixels count downwards, so py subtracts
    // from the bottom edge. With x 10 and w 200, fx 0.5 gives 110; with b 300 and h 100, fy 0.25
    // gives 275.
    int px(double fx) const { return pixel_sum(x, cut_to_pixel(fx * w)); }
    // Widened before the minus, because the negative of INT_MIN does not fit an int.
    int py(double fy) const { return pixel_sum(b, -static_cast<long long>(cut_to_pixel(fy * h))); }
};

void draw_ellipse_item(RilDC *dc, const paint_area &a, const ImageItem &item)
{
    const auto *shape = static_cast<const EllipseShape *>(item.shape);
    const double r = shape->radius;
    // A radius is a fraction of the area, and an ellipse with one above 1 is not drawn at all.
    if (r > 1)
        return;
    // A radius of zero or less still shows, as a dot of 2 pixels radius whatever the size of the
    // area. A positive one scales with width and height separately, so a circle becomes an ellipse
    // in an area that is not square.
    double rx = 2;
    double ry = 2;
    if (r > 0) {
        rx = r * a.w;
        ry = r * a.h;
    }
    const double cx = static_cast<double>(item.x) + shape->dx;
    const double cy = static_cast<double>(item.y) + shape->dy;
    // The box starts one radius left of and above the centre. With a.x 0, a.w 200, cx 0.5 and
    // radius 0.1, rx is 20 and the box runs from 80 to 120.
    const int left = pixel_sum(a.x, cut_to_pixel(a.w * cx - rx));
    const int top = pixel_sum(a.b, -static_cast<long long>(cut_to_pixel(a.h * cy + ry)));
    // Measured from the already cut left and top, so the fraction lost there is not carried into
    // the size.
    const int right = cut_to_pixel(left + 2 * rx);
    const int bottom = cut_to_pixel(top + 2 * ry);
    // For an ellipse a background of -1 means hollow; draw_polygon_item fills with white for the
    // same code.
    if (item.bg == -1)
        set_no_brush(dc);
    else
        set_brush(dc, colour_code_to_rgb(item.bg, item.colour_mode, white));
    set_pen(dc, colour_code_to_rgb(item.fg, 0, black), 1);
    ellipse(dc, left, top, right, bottom);
}

void draw_line_item(RilDC *dc, const paint_area &a, const ImageItem &item)
{
    const auto *shape = static_cast<const LineShape *>(item.shape);
    set_pen(dc, colour_code_to_rgb(item.fg, item.colour_mode, black), shape->pen_width);
    move_to(dc, a.px(static_cast<double>(item.x) + shape->x1), a.py(static_cast<double>(item.y) + shape->y1));
    line_to(dc, a.px(static_cast<double>(item.x) + shape->x2), a.py(static_cast<double>(item.y) + shape->y2));
}

// Turns the item's point list into pixels, for polylines and polygons alike. An empty or missing
// list gives an empty vector, on which both callers draw nothing.
std::vector<pixel_point> item_points(const paint_area &a, const ImageItem &item)
{
    const auto *list = static_cast<const PointList *>(item.shape);
    std::vector<pixel_point> out;
    if (list->count <= 0 || !list->points)
        return out;
    out.reserve(static_cast<size_t>(list->count));
    for (int32_t i = 0; i < list->count; i++) {
        const ImagePoint *p = list->points[i];
        // A null point is passed over, so its neighbours are joined directly.
        if (!p)
            continue;
        out.push_back({a.px(static_cast<double>(item.x) + p->x), a.py(static_cast<double>(item.y) + p->y)});
    }
    return out;
}

void draw_polyline_item(RilDC *dc, const paint_area &a, const ImageItem &item)
{
    std::vector<pixel_point> points = item_points(a, item);
    if (points.empty())
        return;
    set_pen(dc, colour_code_to_rgb(item.fg, item.colour_mode, black), 1);
    polyline(dc, points);
}

void draw_polygon_item(RilDC *dc, const paint_area &a, const ImageItem &item)
{
    std::vector<pixel_point> points = item_points(a, item);
    if (points.empty())
        return;
    // A polygon is filled in every case, and so hides whatever was painted before it under its
    // area.
    set_brush(dc, item.bg == -1 ? white : colour_code_to_rgb(item.bg, item.colour_mode, white));
    set_pen(dc, colour_code_to_rgb(item.fg, item.colour_mode, black), 1);
    polygon(dc, points);
}

void draw_text_item(RilDC *dc, const paint_area &a, const ImageItem &item, int line_pixels)
{
    const auto *shape = static_cast<const TextShape *>(item.shape);
    if (!shape->text)
        return;
    set_text_colour(dc, colour_code_to_rgb(item.fg, item.colour_mode, black));
    const double ax = static_cast<double>(item.x) + shape->dx;
    // The box's origin is its lower left corner, but lines are laid out from the top down, hence
    // the added height.
    const double top_of_box = static_cast<double>(item.y) + shape->dy + shape->height;
    const int left = pixel_sum(a.x, cut_to_pixel(ax * a.w));
    const int box_w = cut_to_pixel(static_cast<double>(a.w) * shape->width);
    const int box_h = cut_to_pixel(static_cast<double>(a.h) * shape->height);
    const double room = static_cast<double>(a.h) * shape->height;
    const char *line = shape->text;
    for (long k = 0;; k++) {
        // When clipping, a line is drawn only if it fits whole. A box 40 pixels high with 16 pixel
        // lines shows two, as a third would need 48; a box of height 0 shows none.
        if (!shape->no_clip && static_cast<double>(k + 1) * line_pixels > room)
            break;
        const char *end = std::strchr(line, '\n');
        const size_t length = end ? static_cast<size_t>(end - line) : std::strlen(line);
        // With a.b 400, a.h 400 and the box top at 0.5, the first line starts at pixel 200 and, at
        // 16 pixels a line, the second at 216.
        const int top = pixel_sum(cut_to_pixel(a.b + static_cast<double>(k) * line_pixels),
                                  -static_cast<long long>(cut_to_pixel(top_of_box * a.h)));
        if (shape->no_clip)
            text_line(dc, left, top, std::string(line, length), 0, 0, -1, -1);
        else
            text_line(dc, left, top, std::string(line, length), left, top, box_w, box_h);
        if (!end)
            break;
        line = end + 1;
    }
}

}  // namespace

// A point is 1/72 inch, so this is points * dpi / 72 rounded to the nearest pixel, halves away
// from zero. 10 points at 96 dpi: (960 + 36) / 72 gives 13. Negative sizes are rounded as their
// magnitude, since integer division cuts towards zero.
int points_to_pixels(int points, int dpi)
{
    const long long product = static_cast<long long>(points) * dpi;
    const long long half = 36;
    const long long rounded = product >= 0 ? (product + half) / 72 : -((-product + half) / 72);
    return static_cast<int>(rounded);
}

// Reads "face*points", split at the first star: "Sans*10" at 96 dpi gives face "Sans" and 13
// pixels. Without a star there is no setting; without digits after it the size is 0.
std::optional<font_setting> parse_font_setting(const std::string &value, int dpi)
{
    const size_t star = value.find('*');
    if (star == std::string::npos)
        return std::nullopt;
    font_setting out;
    out.face = value.substr(0, star);
    const long points = std::strtol(value.c_str() + star + 1, nullptr, 10);
    // Limited while still a long, as the number may not fit an int. A negative size ends up as its
    // magnitude in the next step.
    const int clamped = points > 10000 ? 10000 : points < -10000 ? -10000 : static_cast<int>(points);
    out.pixels = std::abs(points_to_pixels(clamped, dpi));
    return out;
}

std::optional<font_choice> select_graphics_font(RilDC *dc)
{
    std::optional<font_setting> setting = parse_font_setting(profile_string("RIL", "font", ""), dpi_y(dc));
    // Without a usable setting the context keeps the font it has, and the empty answer tells the
    // caller that there is nothing to restore.
    if (!setting)
        return std::nullopt;
    return select_font(dc, setting->face, setting->pixels);
}

void fill_graphic_background(RilDC *dc, int x, int y, int w, int h) { fill_rect(dc, x, y, w, h, white); }

void paint_image_items(RilDC *dc, int x, int b, int w, int h, const ImageItem *items)
{
    const paint_area area{x, b, w, h};
    std::optional<font_choice> previous = select_graphics_font(dc);
    // Measured after the font is selected, since the line spacing of texts depends on it.
    const int line_pixels = line_height(dc);
    // Items are painted in list order and later ones cover earlier ones, so the list should
    // already run from back to front, as sort_image leaves it.
    for (const ImageItem *item = items; item; item = item->next) {
        // Items may lack a shape, such as the placeholder of the vector view. The draw functions
        // read the shape without testing it, so this check must stay ahead of them.
        if (!item->shape)
            continue;
        switch (item->kind) {
        case ITEM_ELLIPSE: draw_ellipse_item(dc, area, *item); break;
        case ITEM_LINE: draw_line_item(dc, area, *item); break;
        case ITEM_POLYGON: draw_polygon_item(dc, area, *item); break;
        case ITEM_TEXT: draw_text_item(dc, area, *item, line_pixels); break;
        case ITEM_POLYLINE: draw_polyline_item(dc, area, *item); break;
        default: break;
        }
    }
    if (previous)
        restore_font(dc, *previous);
}

namespace {

// The colour of one pixel as 0x00RRGGBB. Indexes past the palette give
// black; an indexed image without a palette shows its bytes as grey.
uint32_t image_pixel(const image_record &image, const unsigned char *row, int col)
{
    // Red goes into the high byte: 255, 128, 0 becomes 0xFF8000.
    auto pack = [](unsigned r, unsigned g, unsigned b) { return (r << 16) | (g << 8) | b; };
    if (image.kind == IMAGE_TRUE_COLOUR) {
        const unsigned char *p = row + static_cast<size_t>(col) * 3;
        return pack(p[0], p[1], p[2]);
    }
    const unsigned v = row[col];
    if (image.kind == IMAGE_INDEXED)
        return palette_colour(image.palette, v);
    return pack(v, v, v);
}

// Guards paint_image_entry: sizes must be positive, the row table present, and a pixel must have
// at least the bytes image_pixel reads for its kind.
bool image_is_whole(const image_record &image)
{
    if (image.width <= 0 || image.height <= 0 || !image.rows)
        return false;
    const int32_t bytes = image.kind == IMAGE_TRUE_COLOUR ? 3 : 1;
    return image.bytes_per_pixel >= bytes;
}

}  // namespace

int paint_image_entry(RilDC *dc, root_handle root, const char *name, int x, int y, int w, int h)
{
    if (!name)
        return 1;
    int usage = USAGE_IMAGE;
    void *record = nullptr;
    if (get_struct_data(root, name, &usage, &record) || !record)
        return 1;
    const auto &image = *static_cast<const image_record *>(record);
    if (!image_is_whole(image))
        return 1;
    // Each factor is widened before multiplying, so the product is not computed in 32-bit int.
    std::vector<uint32_t> pixels(static_cast<size_t>(image.width) * static_cast<size_t>(image.height));
    for (int32_t row = 0; row < image.height; row++) {
        const unsigned char *bytes = image.rows[row];
        uint32_t *out = pixels.data() + static_cast<size_t>(row) * static_cast<size_t>(image.width);
        // A missing row is painted black instead of failing the whole image.
        for (int32_t col = 0; col < image.width; col++)
            out[col] = bytes ? image_pixel(image, bytes, col) : 0;
    }
    stretch_image(dc, pixels, image.width, image.height, x, y, w, h);
    return 0;
}

int find_picture_entry(root_handle root, const char *name, name_entry **entry)
{
    const int r = find_entry(root, name, entry);
    if (r)
        return r;
    // Only frames and graphics have a picture to paint. On this error *entry has already been set
    // to the entry found.
    if ((*entry)->usage != USAGE_GRAPHIC_FRAME && (*entry)->usage != USAGE_GRAPHIC)
        return ERR_TYPE_OR_USAGE;
    return 0;
}

int paint_graphic(RilDC *dc, root_handle root, const char *name, int x, int y, int w, int h)
{
    if (!name)
        return -2;
    name_entry *entry = nullptr;
    int r = find_picture_entry(root, name, &entry);
    if (r)
        return r;
    ImageItem *items = nullptr;
    graphic_structure *structure = nullptr;
    if (entry->usage == USAGE_GRAPHIC_FRAME) {
        // For a frame, structure stays null, so no background image is looked up below.
        r = get_frame_image(root, name, &items);
    } else {
        r = find_graphic_structure(root, name, &structure);
        if (!r)
            items = structure->image.head;
    }
    if (r)
        return r;
    // Filled only once the lookup has succeeded, so an unknown name leaves the area untouched. A
    // graphic without items still gets its background before -2 is returned.
    fill_graphic_background(dc, x, y, w, h);
    // The result is ignored on purpose of drawing on: if the image cannot be painted, the items
    // appear on plain white.
    if (structure && structure->bg_image_name && !structure->bg_image_path.empty())
        paint_image_entry(dc, root, structure->bg_image_path.c_str(), x, y, w, h);
    if (!items)
        return -2;
    // The painter measures upwards from the bottom edge, so it is given y + h rather than y.
    paint_image_items(dc, x, y + h, w, h, items);
    return 0;
}

}  // namespace ril
