// What the side bar's tools for diagrams in nodes send and read: bars
// ("bar") and line charts ("ldgrv") of a frame's fields, and the rows their
// lists show of what the graphic holds. Changes run echoed.
#pragma once

#include "protocol/scaling.h"

#include <QString>
#include <QStringList>

// One "@bar G -f FRAME.FIELD -co COLOUR[ -expr RULE] SCALING" per field, in
// the order given; Rule is sent as typed (with its closing ";") unless it
// is empty.
int ShowBars(const QString &Graphic, const QString &Frame, const QStringList &Fields, const QString &Colour,
             const QString &Rule, const Scaling &Choice);
int RemoveBar(const QString &Graphic, const QString &Field);
// A chart of Frame's field, in the subgraph Index or, when Index is empty,
// in all of them.
int ShowChart(const QString &Graphic, const QString &Index, const QString &Colour, const QString &Frame,
              const QString &Field, const Scaling &Choice);
int RemoveChart(const QString &Graphic, const QString &Field);

// The rows of a "bar" settings reply: field and colour of each line that
// names a field.
QStringList BarRows(const QStringList &Reply);
// The rows of an "ldgrv" reply: field, colour and index of each line that
// names a field.
QStringList ChartRows(const QStringList &Reply);
