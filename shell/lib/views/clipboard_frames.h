// Data frames as clipboard text and back: a line of the field names, then
// a line a record; lines end with CR LF, cells are separated by a TAB, an
// empty cell stands for the missing-value code "-10000" unless the paste
// names another. A copy pastes back as the same frame: its names, and
// floats written so that they read as floats, to the bit. The grid view and
// the application's copy and paste share them.
#pragma once

#include "ril.h"

#include <QString>
#include <QStringView>

#include <optional>

// The members of a data frame, read in place.
struct FrameMembers {
    name_entry **members = nullptr;
    int count = 0;
};

// The data frame at Path (from the root), or nothing.
std::optional<FrameMembers> LookUpDataFrame(const QString &Path);

// Record Record of the member as the grid shows it: integers "%d", floats
// as the shortest text that reads back as the same float (152.7, not
// 152.699997), strings as they are. Empty for a null string, for a member that is
// no integer, float or string field, and past the member's own length.
QString MemberCellText(const name_entry *Member, int Record);

// The whole frame: the names line, then one line per record of the last
// field.
QString FrameClipboardText(const FrameMembers &Frame);
// Fields FirstField..LastField of records FirstRecord..LastRecord, as the
// whole frame's: no TAB after a line's last cell, which would paste as one
// more field.
QString SelectionClipboardText(const FrameMembers &Frame, int FirstField, int LastField,
                               int FirstRecord, int LastRecord);

// 1 integer, 2 float, 3 string: a text of digits, "-" and "." is a number,
// a float when it holds a "."; any other float text (an exponent, inf,
// nan) is a float too.
int ClassifyCell(QStringView Text);

// Makes the data frame at Path (from the root) from clipboard text that is
// not empty, one field per column, typed by its cells (a column takes the
// widest kind of its cells); an empty cell stands for Missing. A first line
// of names above records names the fields: each of its cells a text that is
// no number, no two alike, as a copy writes them. Without one the fields
// are "Var<k>", k from 0, and every line is a record. Every failure is
// shown in a box; what was made before it stays. Answers whether the frame
// was made in full.
bool PasteFrameText(const QString &Path, const QString &Text, QStringView Missing);

// Makes the data frame FrameName (resolved against the current directory)
// from clipboard text, as PasteFrameText with the missing code -10000.
// Every failure is shown in a box; what was made before it stays. Answers
// whether the frame was made in full.
bool PasteClipboardFrame(const QString &FrameName, const std::optional<QString> &Clipboard);
