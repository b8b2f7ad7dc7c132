/*
 * Draws the outline as two pairs of lines in two palette colours, which Raised swaps.
 */
#include "interpreter/bevel_painting.h"

#include <QPainter>
#include <QPalette>

void PaintBevelBox(QPainter &Painter, const QPalette &Palette, const QRect &Box, bool Raised)
{
    const QColor light = Palette.color(QPalette::Light);
    const QColor dark = Palette.color(QPalette::Dark);
    const QColor &topLeft = Raised ? light : dark;
    const QColor &bottomRight = Raised ? dark : light;
    Painter.setPen(topLeft);
    Painter.drawLine(Box.topLeft(), Box.topRight());
    Painter.drawLine(Box.topLeft(), Box.bottomLeft());
    // Drawn second, so the top-right and bottom-left corner pixels, which both pairs share, end in
    // this colour.
    Painter.setPen(bottomRight);
    Painter.drawLine(Box.bottomLeft(), Box.bottomRight());
    Painter.drawLine(Box.topRight(), Box.bottomRight());
}
