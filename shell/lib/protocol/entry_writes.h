// The entries the shell makes for the /ui mirror and the handle panels. A
// line makes the entry with placeholder values; the texts and numbers a
// user typed go in afterwards through the item exports, never into a line.
// All run echoed.
#pragma once

#include <QString>

// "@setdata -f PATH -len COUNT -t string -vals 0=\"\";".
int MakeStringField(const QString &Path, qsizetype Count);
// "@setdata -f PATH -len COUNT -t int -vals 0=FIRST;".
int MakeIntField(const QString &Path, qsizetype Count, quint32 First = 0);
// "@expr -fout PATH -expr \"\";": one empty text.
int MakeEmptyText(const QString &Path);
// "@expr -fout PATH -expr VALUE;": one number (the lowest one written
// "-2147483647-1").
int MakeNumber(const QString &Path, int Value);
// "@expr -fout PATH -expr \"true\";" or "false".
int MakeTruth(const QString &Path, bool Value);
// "@select PATH -f": a data frame without fields.
int MakeEmptyFrame(const QString &Path);
