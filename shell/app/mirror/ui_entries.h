// The engine side of the /ui mirror: the entries of one control written.
// The creating lines (protocol/entry_writes.h) run echoed; every text, flag
// and number a user typed goes in through the item exports after them, so
// no "$", "\", quote or ";" in a text changes a command. A failing export
// prints one line to the views and the mirror goes on. Reads are
// protocol/name_space.h's.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// "/ui/" and the component's name.
QString UiPath(const QString &Name);

// One string, one integer, "true" or "false".
void WriteText(const QString &Name, const QString &Text);
void WriteNumber(const QString &Name, int Value);
void WriteChecked(const QString &Name, bool Checked);
// The entry removed, then one string per line (none: no entry).
void WriteLines(const QString &Name, const QStringList &Lines);
// The frame removed, then the fields .checked (with Checked only),
// .selected and .items, one value per item (no items: an empty frame, which
// a macro fills with fields of its own).
void WriteList(const QString &Name, const QStringList &Items, const QList<bool> &Selected,
               const QList<bool> *Checked = nullptr);
// The cells of the data rows into the existing field Grid.Header, as its type
// reads them. False, after an error box, when a cell of a float field is no
// number: the cells after it are not written.
bool WriteGridColumn(const QString &Grid, const QString &Header, const QStringList &Cells, int FirstIndex = 0);
// A file dialog's choice into the removed entry: .items the names, each
// chosen (.selected 1), as a list's chosen items are.
void WriteFileNames(const QString &Name, const QStringList &Files);
