// What the side bar's grouping tool sends: groups of a graphic's nodes kept
// as classes of a class data frame and coloured in the graphic ("gcolor").
// The nodes the user selected in the view are the class "selection" of the
// class data Graphic + "Cur". Every change runs echoed; the listings are
// ListClassData and ListFrameFields (name_space.h).
#pragma once

#include <QString>
#include <QStringList>

// "@addcld -c CLASSDATA".
int AddClassData(const QString &ClassData);
// The selection becomes the class Group of ClassData (replacing a class of
// that name) and takes the colour.
int SetGroup(const QString &Graphic, const QString &ClassData, const QString &Group, const QString &Colour);
// The groups lose their colour and their class, then the graphic's colours
// are rebuilt ("@updgr G gcolor").
int DeleteGroups(const QString &Graphic, const QString &ClassData, const QStringList &Groups);
// The selection's colour goes and the colours are rebuilt; the class goes
// after the graphic is drawn again (ClearSelectionClass).
int ClearSelectionColour(const QString &Graphic);
int ClearSelectionClass(const QString &Graphic);
// "@selcl -cout CLASSDATA -clout GROUP -expr RULE": the records for which
// Rule holds become the class Group of ClassData.
int GroupByRule(const QString &ClassData, const QString &Group, const QString &Rule);
