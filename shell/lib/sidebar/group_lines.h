// What the side bar's grouping tool sends: groups of a graphic's nodes kept
// as classes of a class data frame and coloured in the graphic ("gcolor").
// The nodes the user selected in the view are the class "selection" of the
// class data Path + "Cur".
#pragma once

#include <QString>
#include <QStringList>

QString AddClassDataLine(const QString &ClassData);
// The listings: the class data frames, and the classes of one of them.
QString ListClassDataLine();
QString ListClassesLine(const QString &ClassData);

// The selection becomes the class Group of ClassData (replacing a class of
// that name) and takes the colour.
QStringList SetGroupLines(const QString &Path, const QString &ClassData, const QString &Group,
                          const QString &Colour);
// The groups lose their colour and their class, then the graphic's colours
// are rebuilt.
QStringList DeleteGroupLines(const QString &Path, const QString &ClassData,
                             const QStringList &Groups);
// The selection's colour goes and the colours are rebuilt; the class goes
// after the graphic is drawn again (ClearSelectionClassLine).
QStringList ClearSelectionColourLines(const QString &Path);
QString ClearSelectionClassLine(const QString &Path);
// The records for which Rule holds become the class Group of ClassData.
QString GroupByRuleLine(const QString &ClassData, const QString &Group, const QString &Rule);
