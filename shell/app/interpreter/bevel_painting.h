// The one-pixel bevel line of panels and bevels: light on the raised edges,
// dark on the shaded ones.
#pragma once

#include <QRect>

class QPainter;
class QPalette;

// A rectangle's outline, light at top and left when Raised (dark when
// lowered) and the other way at bottom and right.
void PaintBevelBox(QPainter &Painter, const QPalette &Palette, const QRect &Box, bool Raised);
