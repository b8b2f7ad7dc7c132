/*
 * Paints a bevel straight from the widget's current size, palette, Shape and Style on each paint
 * event, keeping nothing between paints.
 */
#include "interpreter/script_bevel.h"

#include "interpreter/bevel_painting.h"

#include <QPainter>

void TScriptBevel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const bool raised = Style == TBevelStyle::bsRaised;
    const QColor light = palette().color(QPalette::Light);
    const QColor dark = palette().color(QPalette::Dark);
    // A line is two pixels: the shaded one, then the lit one (the other way
    // when raised).
    const QColor &first = raised ? light : dark;
    // Sunk puts the dark shade first, raised the light one; swapping the pair here lets the edge
    // lines below share one drawing routine.
    const QColor &second = raised ? dark : light;
    const QRect box = rect();
    const auto line = [&](QPoint from, QPoint to, QPoint step) {
        painter.setPen(first);
        painter.drawLine(from, to);
        painter.setPen(second);
        painter.drawLine(from + step, to + step);
    };
    switch (Shape) {
    case TBevelShape::bsBox:
        PaintBevelBox(painter, palette(), box, raised);
        break;
    case TBevelShape::bsFrame:
        // Etched: the same box twice, one pixel apart, in opposite shades.
        PaintBevelBox(painter, palette(), box.adjusted(0, 0, -1, -1), raised);
        // Each box is one pixel short of the widget in both directions, so the shifted second one
        // still ends on the last row and column.
        PaintBevelBox(painter, palette(), box.adjusted(1, 1, 0, 0), !raised);
        break;
    case TBevelShape::bsTopLine:
        line(box.topLeft(), box.topRight(), {0, 1});
        break;
    case TBevelShape::bsBottomLine:
        // Starts one pixel in, as the second line lands one further: at height 10 the rows are 8
        // and 9, where starting at 9 would lose the second.
        line(box.bottomLeft() - QPoint(0, 1), box.bottomRight() - QPoint(0, 1), {0, 1});
        break;
    case TBevelShape::bsLeftLine:
        line(box.topLeft(), box.bottomLeft(), {1, 0});
        break;
    case TBevelShape::bsRightLine:
        line(box.topRight() - QPoint(1, 0), box.bottomRight() - QPoint(1, 0), {1, 0});
        break;
    case TBevelShape::bsSpacer:
        break;
    }
}
