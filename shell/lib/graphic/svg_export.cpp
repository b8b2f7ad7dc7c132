#include "graphic/svg_export.h"

#include "graphic/item_renderer.h"

#include <QBuffer>
#include <QFile>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgGenerator>

namespace {

// The generator gives the picture's size in millimetres; the file states it
// in pixels, as large as its view box.
QByteArray withPixelSize(QByteArray svg, int width, int height)
{
    static const QRegularExpression size(QStringLiteral("<svg width=\"[^\"]*\" height=\"[^\"]*\""));
    const QString header = QString::fromUtf8(svg.left(512));
    const QRegularExpressionMatch found = size.match(header);
    if (!found.hasMatch())
        return svg;
    const QByteArray pixels = QStringLiteral("<svg width=\"%1\" height=\"%2\"").arg(width).arg(height).toUtf8();
    return svg.replace(found.capturedStart(), found.capturedLength(), pixels);
}

}  // namespace

bool WriteSvgMetafile(const QString &FileName, const ImageItem *Items, int Width, int Height)
{
    // Drawn into memory first: the generator reports no write errors.
    QBuffer picture;
    QSvgGenerator generator;
    generator.setOutputDevice(&picture);
    generator.setSize(QSize(Width, Height));
    generator.setViewBox(QRect(0, 0, Width, Height));
    generator.setTitle(QStringLiteral("RIL"));
    generator.setDescription(QStringLiteral("RIL metafile export"));
    QPainter canvas;
    if (!canvas.begin(&generator))
        return false;
    RenderImageToCanvas(canvas, 0, Height, Items, Height, Width, CanvasKind::Metafile);
    canvas.end();

    QFile file(FileName);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(withPixelSize(picture.data(), Width, Height)) >= 0 && file.flush();
}
