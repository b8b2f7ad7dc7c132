// What the graphic tests share: the graphic windows open now, and a small
// map graphic built on the real engine.
#pragma once

#include <QList>

class TRILCore;
class TRILForm;

// The graphic windows open now, in no particular order.
QList<TRILForm *> OpenGraphicWindows();

// "g" over a map of 1 + 4 neurons, shown at layer 1, its nodes coloured by
// n.v (0, 0.1, 0.4, 0.7, 1) on the colour ramp; false when a command failed.
bool MakeMapGraphic(TRILCore &Core);
