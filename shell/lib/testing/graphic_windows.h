// What the graphic tests share: the graphic windows open now, and a small
// map graphic built on the real engine.
#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QRgb>
#include <QString>

#include <vector>

class TRILCore;
class TRILForm;
class TRILGraphicView;

// A node as the engine last built it: its id, its centre in paint-box
// pixels and its fill colour.
struct DrawnNode {
    int id;
    QPoint centre;
    QRgb colour;
};

// A text line as the engine last built it: its text, its colour and the
// box the view draws it in (paint-box pixels, 12 pixels high).
struct DrawnText {
    QString text;
    QRect box;
    QRgb colour;
};

// The graphic windows open now, in no particular order.
QList<TRILForm *> OpenGraphicWindows();

// "g" over a map of 1 + 4 neurons, shown at layer 1, its nodes coloured by
// n.v (0, 0.1, 0.4, 0.7, 1) on the colour ramp; false when a command failed.
bool MakeMapGraphic(TRILCore &Core);

// The filled nodes of the display list the engine last built for Path, as
// the view paints them.
std::vector<DrawnNode> DrawnNodes(const TRILGraphicView &View, const char *Path);

// The text lines of the display list the engine last built for Path, each
// where the view draws it.
std::vector<DrawnText> DrawnTexts(const TRILGraphicView &View, const char *Path);
