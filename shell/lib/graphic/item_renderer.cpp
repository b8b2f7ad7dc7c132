#include "graphic/item_renderer.h"

#include "core/engine_binding.h"
#include "graphic/graphic_colours.h"
#include "screen_colours.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPolygon>
#include <QRect>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace {

// At most this many corners of a polygon and characters of a text are drawn.
const int maxPolygonPoints = 1024;
const int maxTextLength = 1023;
// Text lines are this many pixels high and apart.
const int lineStep = 12;

// trunc toward zero of a value that may lie outside int's range or be NaN.
int truncToInt(double value)
{
    if (std::isnan(value))
        return 0;
    return static_cast<int>(std::trunc(std::clamp(value, double{INT_MIN}, double{INT_MAX})));
}

// Pixel positions stay within this distance of the origin, so that the
// sizes added to them (at most twice the drawing's width, or a text line's)
// still fit an int; a picture never reaches that far.
const int64_t pixelLimit = 1000000000;

int clampPixel(int64_t value)
{
    return static_cast<int>(std::clamp<int64_t>(value, -pixelLimit, pixelLimit));
}

// What every item of one drawing shares: the canvas, the mapping of the unit
// square onto pixels, and the pen and brush the last item left. Pen and
// brush change only when an item needs others: most neighbours share them.
struct Drawing {
    Drawing(QPainter &Canvas, int XOffset, int YBase, int H, int W, CanvasKind Kind)
        : canvas(Canvas), xOffset(XOffset), yBase(YBase), h(H), w(W), kind(Kind),
          metrics(Canvas.fontMetrics())
    {
        canvas.setPen(QPen(penColour, penWidth));
        canvas.setBrush(brushColour);
    }

    QPainter &canvas;
    int xOffset, yBase, h, w;
    CanvasKind kind;
    QFontMetrics metrics;
    QColor penColour = Qt::black;
    int penWidth = 1;
    QColor brushColour = Qt::white;
    QPolygon points;

    int column(double x) const { return clampPixel(int64_t{xOffset} + truncToInt(w * x)); }
    int row(double y) const { return clampPixel(int64_t{yBase} - truncToInt(h * y)); }
    QPoint pixel(double x, double y) const { return {column(x), row(y)}; }

    void drawWith(const QColor &colour, int width = 1)
    {
        if (colour == penColour && width == penWidth)
            return;
        penColour = colour;
        penWidth = width;
        canvas.setPen(QPen(colour, width));
    }

    void fillWith(const QColor &colour)
    {
        if (colour == brushColour)
            return;
        canvas.setBrush(colour);
        brushColour = colour;
    }
};

QColor penColour(const ImageItem &item)
{
    return ColourOfCode(item.fg, item.colour_mode, Qt::black);
}

void drawEllipse(Drawing &d, const ImageItem &item, const EllipseShape &shape)
{
    const double s = shape.radius;
    if (s > 1)
        return;
    double rx = 2, ry = 2;
    if (!(s <= 0)) {
        rx = std::max(d.w * s, 1.0);
        ry = std::max(d.h * s, 1.0);
    }
    const double cx = double{item.x} + shape.dx, cy = double{item.y} + shape.dy;
    const int left = clampPixel(int64_t{truncToInt(d.w * cx - rx)} + d.xOffset);
    const int top = clampPixel(int64_t{d.yBase} - truncToInt(d.h * cy + ry));
    const int width = truncToInt(2 * rx), height = truncToInt(2 * ry);
    d.drawWith(penColour(item));
    d.fillWith(ColourOfCode(item.bg, item.colour_mode, Qt::black));
    // The box's right and bottom edges lie outside the figure; a stroked
    // rectangle of Qt is one pixel larger than its size.
    d.canvas.drawEllipse(QRect(left, top, std::max(width - 1, 0), std::max(height - 1, 0)));
}

void drawLine(Drawing &d, const ImageItem &item, const LineShape &shape)
{
    d.drawWith(penColour(item), std::max(shape.pen_width, 1));
    d.canvas.drawLine(d.pixel(double{item.x} + shape.x1, double{item.y} + shape.y1),
                      d.pixel(double{item.x} + shape.x2, double{item.y} + shape.y2));
}

// The list's points into d.points, at most limit of them.
const QPolygon &pixelPoints(Drawing &d, const ImageItem &item, const PointList &list, int limit)
{
    const int count = std::min(list.count, limit);
    d.points.resize(count);
    for (int i = 0; i < count; i++) {
        const ImagePoint &p = *list.points[i];
        d.points[i] = d.pixel(double{item.x} + p.x, double{item.y} + p.y);
    }
    return d.points;
}

void drawPolygon(Drawing &d, const ImageItem &item, const PointList &list)
{
    if (list.count < 1 || !list.points)
        return;
    d.drawWith(penColour(item));
    d.fillWith(ColourOfCode(item.bg, item.colour_mode, Qt::white));
    const Qt::FillRule rule = d.kind == CanvasKind::Metafile ? Qt::OddEvenFill : Qt::WindingFill;
    d.canvas.drawPolygon(pixelPoints(d, item, list, maxPolygonPoints), rule);
}

void drawPolyline(Drawing &d, const ImageItem &item, const PointList &list)
{
    if (list.count < 1 || !list.points)
        return;
    d.drawWith(penColour(item));
    d.canvas.drawPolyline(pixelPoints(d, item, list, INT_MAX));
}

// Lines at each line feed; a final line feed starts no further line.
QStringList textLines(const char *text)
{
    const QString whole = QString::fromUtf8(text, qsizetype(strnlen(text, maxTextLength)));
    QStringList lines = whole.split(u'\n');
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

void drawText(Drawing &d, const ImageItem &item, const TextShape &shape)
{
    if (!shape.text)
        return;
    const int left = clampPixel(int64_t{truncToInt(d.w * (double{item.x} + shape.dx))} + d.xOffset);
    const int firstRow = clampPixel(int64_t{d.yBase} -
                                    truncToInt(d.h * (double{item.y} + shape.dy + shape.height)));
    // A text with a background colour (the labels) stands on a box of it,
    // as in the PostScript drawing; one without shows what lies under it.
    const bool boxed = ril::is_colour_code(item.bg);
    const QColor box = ColourOfCode(item.bg, item.colour_mode, Qt::white);
    d.drawWith(penColour(item));
    const QStringList lines = textLines(shape.text);
    for (qsizetype k = 0; k < lines.size(); k++) {
        const int top = clampPixel(int64_t{firstRow} + k * lineStep);
        if (boxed)
            d.canvas.fillRect(QRect(left, top, d.metrics.horizontalAdvance(lines[k]), lineStep), box);
        // From the baseline: no layout of a box is needed.
        d.canvas.drawText(QPoint(left, top + d.metrics.ascent()), lines[k]);
    }
}

// An image's pixels as a bitmap; indexes past the palette (or a palette
// image without one) are black.
QImage imageBitmap(const image_record &image)
{
    QImage bitmap(image.width, image.height, QImage::Format_RGB32);
    if (bitmap.isNull())
        return bitmap;
    bitmap.fill(Qt::black);
    const image_palette *palette = image.palette;
    for (int y = 0; y < image.height; y++) {
        const unsigned char *row = image.rows[y];
        auto *out = reinterpret_cast<QRgb *>(bitmap.scanLine(y));
        if (!row)
            continue;
        for (int x = 0; x < image.width; x++) {
            switch (image.kind) {
            case IMAGE_GREY:
                out[x] = qRgb(row[x], row[x], row[x]);
                break;
            case IMAGE_INDEXED:
                if (palette && row[x] < palette->count)
                    out[x] = qRgb(palette->red[row[x]], palette->green[row[x]], palette->blue[row[x]]);
                break;
            case IMAGE_TRUE_COLOUR:
                out[x] = qRgb(row[3 * x], row[3 * x + 1], row[3 * x + 2]);
                break;
            default:
                break;
            }
        }
    }
    return bitmap;
}

void drawImage(Drawing &d, const ImageShape &shape)
{
    const image_record *image = shape.image;
    if (!image || image->width <= 0 || image->height <= 0 || !image->rows)
        return;
    const QImage bitmap = imageBitmap(*image);
    if (bitmap.isNull()) {
        ShowMessageBox(QStringLiteral("Out of memory"), QStringLiteral("your system has run out of memory."));
        return;
    }
    if (bitmap.width() == d.w && bitmap.height() == d.h)
        d.canvas.drawImage(QPoint(0, 0), bitmap);
    else
        d.canvas.drawImage(QRect(0, 0, d.w, d.h), bitmap);
}

void drawItem(Drawing &d, const ImageItem &item)
{
    switch (item.kind) {
    case ITEM_ELLIPSE:
        drawEllipse(d, item, *static_cast<const EllipseShape *>(item.shape));
        break;
    case ITEM_LINE:
        drawLine(d, item, *static_cast<const LineShape *>(item.shape));
        break;
    case ITEM_POLYGON:
        drawPolygon(d, item, *static_cast<const PointList *>(item.shape));
        break;
    case ITEM_TEXT:
        drawText(d, item, *static_cast<const TextShape *>(item.shape));
        break;
    case ITEM_POLYLINE:
        drawPolyline(d, item, *static_cast<const PointList *>(item.shape));
        break;
    case ITEM_IMAGE:
        drawImage(d, *static_cast<const ImageShape *>(item.shape));
        break;
    default:
        break;
    }
}

}  // namespace

void RenderImageToCanvas(QPainter &Canvas, int XOffset, int YBase, const ImageItem *Items, int H,
                         int W, CanvasKind Kind)
{
    QFont font = Canvas.font();
    font.setPixelSize(lineStep);
    // Plain pixels in the item's colour, as on the engine's own painter.
    font.setStyleStrategy(QFont::NoAntialias);
    Canvas.setFont(font);
    Drawing d(Canvas, XOffset, YBase, H, W, Kind);
    for (const ImageItem *item = Items; item; item = item->next)
        if (item->shape)
            drawItem(d, *item);
}
