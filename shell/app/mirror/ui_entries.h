// The engine side of the /ui mirror: the entries of one control written and
// read. The creating commands run echoed as lines; every text, flag and
// number a user typed goes in through the item exports after them, so no
// "$", "\", quote or ";" in a text changes a command. A failing export
// prints one line to the views and the mirror goes on. Reads run captured;
// a read whose command fails counts as no entry.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class ScriptHost;

// "/ui/" and the component's name.
QString UiPath(const QString &Name);

// One string, one integer, "true" or "false".
void WriteText(ScriptHost &Main, const QString &Name, const QString &Text);
void WriteNumber(ScriptHost &Main, const QString &Name, int Value);
void WriteChecked(ScriptHost &Main, const QString &Name, bool Checked);
// The entry removed, then one string per line (none: no entry).
void WriteLines(ScriptHost &Main, const QString &Name, const QStringList &Lines);
// The frame removed, then the fields .checked (with Checked only),
// .selected and .items, one value per item (no items: no frame).
void WriteList(ScriptHost &Main, const QString &Name, const QStringList &Items, const QList<bool> &Selected,
               const QList<bool> *Checked = nullptr);
// The cells of the data rows into the existing field Grid.Header, as its type
// reads them. False, after an error box, when a cell of a float field is no
// number: the cells after it are not written.
bool WriteGridColumn(ScriptHost &Main, const QString &Grid, const QString &Header, const QStringList &Cells,
                     int FirstIndex = 0);
// A file dialog's choice into the removed entry: .selected all 0 and
// .items the names.
void WriteFileNames(ScriptHost &Main, const QString &Name, const QStringList &Files);

// "@if -exist PATH -cmd @rm PATH:", echoed or captured.
void RemoveEntry(ScriptHost &Main, const QString &Path, bool Echo);
// The lines of a captured "@getdata": the type code, then one line per
// value; none when nothing has the path or the read fails.
QStringList ReadEntry(ScriptHost &Main, const QString &Path);
// The value of a reply of exactly two lines.
std::optional<QString> SingleValue(const QStringList &Reply);
// The member names of the frame at Path, in order ("@ls -fr" captured; a
// listing line's name stands after its first ".").
QStringList FrameFieldNames(ScriptHost &Main, const QString &Path);
