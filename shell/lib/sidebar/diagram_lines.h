// What the side bar's tools for diagrams in nodes send and read: bars
// ("bar") and line charts ("ldgrv") of a frame's fields, and the rows their
// lists show of what the graphic holds.
#pragma once

#include <QString>
#include <QStringList>

// One bar line per field of Frame, in the order given; Rule is sent after
// " -expr " as typed (with its closing ";") unless it is empty.
QStringList BarLines(const QString &Path, const QString &Frame, const QStringList &Fields,
                     const QString &Colour, const QString &Rule, const QString &Scaling);
QString RemoveBarLine(const QString &Path, const QString &Field);
// A chart of Frame's field, in the subgraph Index or, when Index is empty,
// in all of them.
QString ChartLine(const QString &Path, const QString &Index, const QString &Colour,
                  const QString &Frame, const QString &Field, const QString &Scaling);
QString RemoveChartLine(const QString &Path, const QString &Field);

// The rows of a "bar" reply: field and colour of each line that names a
// field (a failed listing prints lines that do not).
QStringList BarRows(const QStringList &Reply);
// The rows of an "ldgrv" reply: field, colour and index of each line that
// names a field.
QStringList ChartRows(const QStringList &Reply);
