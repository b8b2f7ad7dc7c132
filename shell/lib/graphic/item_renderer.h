// Draws an engine display list (a list of ImageItem records) onto a canvas:
// the view's back buffer and the SVG export share every rule.
#pragma once

#include "ril_graphics.h"

class QPainter;

// The two canvases differ only in the fill rule of polygons. A text item
// with a background colour stands on a box of it, on both.
enum class CanvasKind { BackBuffer, Metafile };

// Items in list order, later over earlier. A point (x, y) of the unit square
// becomes the pixel (XOffset + trunc(W x), YBase - trunc(H y)); an image item
// covers (0, 0, W, H) whatever its anchor.
void RenderImageToCanvas(QPainter &Canvas, int XOffset, int YBase, const ImageItem *Items, int H,
                         int W, CanvasKind Kind);

