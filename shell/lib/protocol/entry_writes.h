// The entries the shell makes for the /ui mirror and the handle panels. A
// line makes the entry with placeholder values; the texts and numbers a
// user typed go in afterwards through the item exports, never into a line.
// All run echoed.
#pragma once

#include <QString>

// "@setdata -f PATH -len COUNT -t string -vals 0=\"\";".
void MakeStringField(const QString &Path, qsizetype Count);
// "@setdata -f PATH -len COUNT -t int -vals 0=FIRST;".
void MakeIntField(const QString &Path, qsizetype Count, quint32 First = 0);
// "@expr -fout PATH -expr \"\";": one empty text.
void MakeEmptyText(const QString &Path);
// "@expr -fout PATH -expr VALUE;": one number.
void MakeNumber(const QString &Path, int Value);
// "@expr -fout PATH -expr \"true\";" or "false".
void MakeTruth(const QString &Path, bool Value);
