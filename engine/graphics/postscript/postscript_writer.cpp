/*
 * Writes a list of image items as a PostScript drawing. write_postscript loads three fixed pieces
 * from the home directory, then puts the bounding box between the first two and a block for each
 * drawable item between the last two. Each block opens with clip, brush, colours and origin,
 * followed by the shape's own numbers, scaled from fractions of the drawing to whole units. All
 * output passes through ps_output, which buffers it and remembers a failed write, so the item
 * writers return nothing and the result is checked once at the end.
 */
#include "graphics/postscript/postscript_writer.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>

#include "graphics/postscript/postscript_colours.h"
#include "kernel/executor/executor.h"
#include "kernel/interpreter/messages.h"
#include "kernel/platform/error_detail.h"
#include "kernel/platform/file_status.h"
#include "ril.h"
#include "screen_colours.h"

namespace ril {

// ---- Output -------------------------------------------------------------------

void ps_output::text(const char *s, size_t n)
{
    // What is waiting goes out first, which keeps the order when a text larger than the whole
    // buffer is written directly below.
    if (buffer_.size() + n > capacity)
        flush();
    if (n > capacity) {
        // A short write only sets the flag. Writing goes on, and write_postscript reads the flag
        // when all is done.
        if (std::fwrite(s, 1, n, file_) != n)
            failed_ = true;
        return;
    }
    buffer_.append(s, n);
}

void ps_output::text(const char *s) { text(s, std::strlen(s)); }

void ps_output::integer(long long v)
{
    // Enough for any 64-bit value, which takes at most 20 characters with its sign.
    char digits[24];
    auto r = std::to_chars(digits, digits + sizeof digits, v);
    text(digits, static_cast<size_t>(r.ptr - digits));
}

void ps_output::fixed6(double v)
{
    // The largest double has 309 digits before the point; with sign, point and six decimals that
    // makes 317. Unlike printf, to_chars ignores the locale, so the decimal sign is a point
    // everywhere, as PostScript needs.
    char digits[400];
    auto r = std::to_chars(digits, digits + sizeof digits, v, std::chars_format::fixed, 6);
    text(digits, static_cast<size_t>(r.ptr - digits));
}

// Knows only %d, %ld and %%, and both number forms take a long long. Any other % is copied as it
// stands, and a number form with no value left writes nothing.
void ps_output::format(const char *format, std::initializer_list<long long> values)
{
    const long long *next = values.begin();
    const char *run = format;
    const char *p = format;
    while (*p) {
        size_t skip = 0;
        if (p[0] == '%' && p[1] == '%')
            skip = 2;
        else if (p[0] == '%' && p[1] == 'd')
            skip = 2;
        else if (p[0] == '%' && p[1] == 'l' && p[2] == 'd')
            skip = 3;
        if (!skip) {
            p++;
            continue;
        }
        // The plain text from run up to p has not been written yet; it goes out in one piece
        // before the value.
        text(run, static_cast<size_t>(p - run));
        if (skip == 2 && p[1] == '%')
            text("%", 1);
        else if (next != values.end())
            integer(*next++);
        p += skip;
        run = p;
    }
    text(run, static_cast<size_t>(p - run));
}

void ps_output::flush()
{
    if (buffer_.empty())
        return;
    if (std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size())
        failed_ = true;
    // Cleared after a failed write as well, so the same bytes are not tried twice.
    buffer_.clear();
}

// Cuts toward zero, so -2.7 gives -2. Converting a double that is out of range or not a number is
// undefined in C++, so these cases are settled before the cast.
long long ps_cut(double v)
{
    if (std::isnan(v))
        return 0;
    if (v >= static_cast<double>(INT32_MAX))
        return INT32_MAX;
    if (v <= static_cast<double>(INT32_MIN))
        return INT32_MIN;
    return static_cast<long long>(v);
}

// ---- Pieces of every item -------------------------------------------------------

namespace {

// The item's place: a shape offset scaled to the drawing, the origin left to
// the item's translation.
long long place(float anchor, float offset, int size)
{
    // Sum and product are taken in float and widened only for the cut; doing them in double could
    // move a point by one unit. An anchor of 0.25 with an offset of 0.5 in a size of 200 gives
    // 150.
    return ps_cut(static_cast<double>((anchor + offset) * static_cast<float>(size)));
}

void write_clip(ps_output &out, const ps_frame &f)
{
    // Widened before the additions, so the far corner cannot overflow an int. An origin of (10,
    // 20) with a size of 100 by 50 gives the corners (10, 20), (110, 20), (110, 70) and (10, 70).
    long long x0 = f.x0, y0 = f.y0, x1 = x0 + f.w, y1 = y0 + f.h;
    out.format("newpath\n%d %d moveto\n%d %d lineto\n", {x0, y0, x1, y0});
    out.format("%d %d lineto\n%d %d lineto\n", {x1, y1, x0, y1});
    out.text("closepath clip\n");
}

void write_rgb(ps_output &out, const PsColour &c, const char *setter)
{
    out.fixed6(c.red);
    out.text(" ");
    out.fixed6(c.green);
    out.text(" ");
    out.fixed6(c.blue);
    // The setter brings its own leading space and line end.
    out.text(setter);
}

// An item's colour: its name after the tag, then its components and the setter.
void write_item_colour(ps_output &out, int32_t colour, int32_t fallback, int mode, const char *tag,
                       const char *setter)
{
    PsColour c;
    ps_colour(colour, c, fallback, mode);
    out.text(tag);
    out.text(c.name);
    out.text("\n");
    write_rgb(out, c, setter);
}

void write_foreground(ps_output &out, const ImageItem &item)
{
    write_item_colour(out, item.fg, ps_default_foreground, item.colour_mode, "%I cfg ", " SetCFg\n");
}

void write_background(ps_output &out, const ImageItem &item)
{
    write_item_colour(out, item.bg, ps_default_background, item.colour_mode, "%I cbg ", " SetCBg\n");
}

void write_origin(ps_output &out, const ps_frame &f)
{
    out.format("[ 1 0 0 1 %d %d ] concat\n", {f.x0, f.y0});
}

// Everything of a block from "Begin" to the origin. fill: "1 SetP" (the
// background) or "none SetP" (nothing).
void write_block_head(ps_output &out, const char *kind, const ImageItem &item, const ps_frame &f,
                      const char *brush, bool fill)
{
    out.text("\nBegin %I ");
    out.text(kind);
    out.text("\n");
    // The clip names the origin in its corners, so it must come before write_origin moves the
    // coordinates. What follows the head is written without the origin, which would otherwise
    // count twice.
    write_clip(out, f);
    out.text("%I b 65535\n");
    // Written as it is, so a brush must end its own line.
    out.text(brush);
    write_foreground(out, item);
    write_background(out, item);
    out.text(fill ? "%I p\n1 SetP\n" : "none SetP %I p n\n");
    out.text("%I t\n");
    write_origin(out, f);
}

const char *thin_brush = "0.5 0 0 [] 0 SetB\n";

void write_points(ps_output &out, const ImageItem &item, const ps_frame &f, ImagePoint *const *points,
                  long long first, long long end)
{
    for (long long i = first; i < end; i++) {
        const ImagePoint *p = points[i];
        out.format("%d %d\n", {place(item.x, p->x, f.w), place(item.y, p->y, f.h)});
    }
}

// A point list that can be walked: a count and a pointer for each point.
bool points_usable(const PointList *list)
{
    if (!list || list->count <= 0 || !list->points)
        return false;
    // Every pointer is checked before a block is begun, so write_points can follow them unchecked
    // and no block breaks off halfway.
    for (int32_t i = 0; i < list->count; i++)
        if (!list->points[i])
            return false;
    return true;
}

}  // namespace

// ---- Item blocks -----------------------------------------------------------------

void write_ps_ellipse(ps_output &out, const ImageItem &item, const ps_frame &f)
{
    // The cast relies on the item's kind; write_item is what matches kinds to writers.
    const auto *s = static_cast<const EllipseShape *>(item.shape);
    write_block_head(out, "Elli", item, f, thin_brush, true);
    out.text("%I\n");
    // The one radius is scaled by width and height separately: 0.25 in a drawing of 200 by 100
    // gives 50 and 25, an ellipse.
    out.format("%d %d %d %d Elli\n",
               {place(item.x, s->dx, f.w), place(item.y, s->dy, f.h),
                ps_cut(static_cast<double>(static_cast<float>(f.w) * s->radius)),
                ps_cut(static_cast<double>(static_cast<float>(f.h) * s->radius))});
    out.text("%I 1\nEnd\n");
}

void write_ps_line(ps_output &out, const ImageItem &item, const ps_frame &f)
{
    const auto *s = static_cast<const LineShape *>(item.shape);
    std::string brush = thin_brush;
    // A width of 0 or less keeps the thin brush.
    if (s->pen_width > 0)
        brush = std::to_string(s->pen_width) + " 0 0 [] 0 SetB\n";
    write_block_head(out, "Line", item, f, brush.c_str(), false);
    out.text("%I\n");
    out.format("%d %d %d %d Line\n", {place(item.x, s->x1, f.w), place(item.y, s->y1, f.h),
                                      place(item.x, s->x2, f.w), place(item.y, s->y2, f.h)});
    out.text("%I 1\nEnd\n");
}

void write_ps_polygon(ps_output &out, const ImageItem &item, const ps_frame &f)
{
    const auto *s = static_cast<const PointList *>(item.shape);
    // Returns before anything is written, so an unusable polygon leaves no empty block behind.
    if (!points_usable(s) || s->count < 3)
        return;
    long long n = s->count;
    write_block_head(out, "Poly", item, f, thin_brush, true);
    out.format("%%I %d\n", {n});
    write_points(out, item, f, s->points, 0, n);
    out.format("%d Poly\n", {n});
    out.text("End\n");
}

// Blocks of at most 255 points; each further block starts at the previous
// block's last point, so the line stays whole.
void write_ps_polyline(ps_output &out, const ImageItem &item, const ps_frame &f)
{
    constexpr long long block = 255;
    const auto *s = static_cast<const PointList *>(item.shape);
    if (!points_usable(s))
        return;
    long long n = s->count;
    long long first = 0;
    while (first < n) {
        // With 600 points the blocks cover 0 to 254, 254 to 508 and 508 to 599, that is 255, 255
        // and 92 points.
        long long end = first + block < n ? first + block : n;
        long long count = end - first;
        write_block_head(out, "MLine", item, f, thin_brush, false);
        out.format("%%I %ld\n", {count});
        write_points(out, item, f, s->points, first, end);
        out.format("%ld MLine\n", {count});
        out.text("%I 1\nEnd\n");
        if (end == n || count < 2)
            break;
        // Reached only when points are left after this block, so the next one has at least two and
        // makes a line.
        first = end - 1;
    }
}

namespace {

// Parentheses and the backslash have a meaning inside a PostScript string and get a backslash
// before them.
void write_escaped(ps_output &out, const char *line, size_t n)
{
    const char *run = line;
    for (size_t i = 0; i < n; i++) {
        char c = line[i];
        if (c == '(' || c == ')' || c == '\\') {
            out.text(run, static_cast<size_t>(line + i - run));
            out.text("\\", 1);
            // The new run starts at the special character itself, which is written with the text
            // after it: "a(b" goes out as "a", a backslash, then "(b".
            run = line + i;
        }
    }
    out.text(run, static_cast<size_t>(line + n - run));
}

// Every line of a text gets a block with the same box and its own baseline. The gsave and grestore
// around it keep its clip and translation from reaching the next one.
void write_text_line(ps_output &out, const ImageItem &item, const ps_frame &f, const TextShape &s,
                     long long x, long long y, long long w, long long h, long long baseline,
                     const char *line, size_t n)
{
    out.text("\ngsave\nBegin %I Text\n");
    out.format("newpath\n%d %d moveto\n%d %d lineto\n", {x, y, x + w, y});
    out.format("%d %d lineto\n%d %d lineto\n", {x + w, y - h, x, y - h});
    out.text("closepath\n");
    if (!s.no_clip)
        out.text("clip\n");
    write_foreground(out, item);
    // A text with a background colour (the labels) stands on a box of it,
    // as on the screen; the fill choice is set for every text, since the
    // last item's stays in the dictionary.
    if (is_colour_code(item.bg)) {
        write_background(out, item);
        out.text("1 SetP\n");
    } else {
        out.text("none SetP\n");
    }
    out.format("%%I f -*-helvetica-medium-r-normal-*-%d-*-*-*-*-*-*-*\n", {f.fh});
    out.format("Helvetica %d SetF\n", {f.fh});
    out.text("%I t\n");
    out.format("[ 1 0 0 1 %d %d ] concat\n", {x, baseline});
    out.text("%I\n[\n(");
    write_escaped(out, line, n);
    out.text(")\n] Text\nEnd\ngrestore\n");
}

}  // namespace

void write_ps_text(ps_output &out, const ImageItem &item, const ps_frame &f)
{
    const auto *s = static_cast<const TextShape *>(item.shape);
    if (!s->text)
        return;
    long long w = ps_cut(static_cast<double>(static_cast<float>(f.w) * s->width));
    long long h = ps_cut(static_cast<double>(static_cast<float>(f.h) * s->height));
    long long x = place(item.x, s->dx, f.w);
    // The upper edge of the box, as y grows upwards and write_text_line goes down from it. With
    // f.h = 100, a place of 0.5 + 0.25 and a height of 0.125, h is 12 and y is 87, so the box
    // spans 75 to 87.
    long long y = ps_cut(static_cast<double>((item.y + s->dy) * static_cast<float>(f.h)) + static_cast<double>(h));
    if (f.w - x < w)
        w = f.w;
    // Keeps the lower edge from falling below the drawing: y = 5 with h = 12 leaves a height of 5.
    if (h > y)
        h = y;
    // The origin applies once, after the box is fitted to the drawing.
    x += f.x0;
    y += f.y0;
    long long baseline = y;
    const char *line = s->text;
    // Runs at least once, so an empty text still writes a block, and a line feed at the end adds
    // an empty last line.
    for (;;) {
        const char *lf = std::strchr(line, '\n');
        size_t n = lf ? static_cast<size_t>(lf - line) : std::strlen(line);
        write_text_line(out, item, f, *s, x, y, w, h, baseline, line, n);
        if (!lf)
            break;
        line = lf + 1;
        // One font height down for each line.
        baseline -= f.fh;
    }
}

// ---- Pieces and the whole drawing -------------------------------------------------

int load_piece(const std::string &path, std::string &piece)
{
    // Closes the file on every way out, the failed read included.
    std::unique_ptr<std::FILE, int (*)(std::FILE *)> in(open_file(path.c_str(), "rb"), std::fclose);
    if (!in) {
        msg_printf("Cannot open file %s", path.c_str());
        return ERR_FILE_OPEN;
    }
    // append_file adds to what the string holds, so old contents must go first.
    piece.clear();
    if (!append_file(in.get(), piece)) {
        msg_printf("Cannot read file %s", path.c_str());
        return ERR_FILE_OPEN;
    }
    return 0;
}

void copy_file_into(ps_output &out, const std::string &piece) { out.text(piece); }

namespace {

void write_item(ps_output &out, const ImageItem &item, const ps_frame &f)
{
    switch (item.kind) {
    case ITEM_ELLIPSE: write_ps_ellipse(out, item, f); break;
    case ITEM_LINE: write_ps_line(out, item, f); break;
    case ITEM_POLYGON: write_ps_polygon(out, item, f); break;
    case ITEM_TEXT: write_ps_text(out, item, f); break;
    case ITEM_POLYLINE: write_ps_polyline(out, item, f); break;
    default: break;  // images and bare items
    }
}

}  // namespace

int write_postscript(const ImageItem *head, const ps_frame &f, const char *file)
{
    static const char *const names[3] = {"ps_beg1", "ps_beg2", "ps_end"};
    std::string pieces[3];
    std::string home = home_directory();
    // All three pieces are read before the output is opened, so a missing one leaves an existing
    // drawing as it was. The names are joined to the home directory without a separator.
    for (int i = 0; i < 3; i++) {
        int rc = load_piece(home + names[i], pieces[i]);
        if (rc)
            return rc;
    }
    std::FILE *fp = open_file(file, "wb");
    if (!fp) {
        msg_printf("Cannot open file %s", file);
        return ERR_FILE_OPEN;
    }
    bool failed;
    {
        // The writer lives in a block of its own, so that it is gone before the file it writes to
        // is closed.
        ps_output out(fp);
        copy_file_into(out, pieces[0]);
        long long x0 = f.x0, y0 = f.y0;
        // Four percent signs become the two that a PostScript structure comment starts with.
        out.format("%%%%BoundingBox: %d %d %d %d\n", {x0, y0, x0 + f.w, y0 + f.h});
        copy_file_into(out, pieces[1]);
        // An item without a shape is skipped here, because the writers follow the shape pointer
        // unchecked.
        for (const ImageItem *item = head; item; item = item->next)
            if (item->shape)
                write_item(out, *item, f);
        copy_file_into(out, pieces[2]);
        // Must come before failed() is read, or an error in writing the last buffer would go
        // unseen.
        out.flush();
        failed = out.failed();
    }
    // fclose stands first, so the file is closed even after a failed write. It also reports errors
    // that show only when the C library writes out its own buffer.
    if (std::fclose(fp) != 0 || failed)
        return ERR_FILE_OPEN;
    return 0;
}

}  // namespace ril
