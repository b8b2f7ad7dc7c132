// Data frames as clipboard text and back: lines end with CR LF, cells are
// separated by a TAB, an empty cell stands for the missing-value code
// "-10000" unless the paste names another. The grid view and the
// application's copy and paste share them.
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
// field, without a TAB after the last cell.
QString FrameClipboardText(const FrameMembers &Frame);
// Fields FirstField..LastField of records FirstRecord..LastRecord, each cell
// (names included) followed by a TAB.
QString SelectionClipboardText(const FrameMembers &Frame, int FirstField, int LastField,
                               int FirstRecord, int LastRecord);

// 1 integer, 2 float, 3 string: a text of digits, "-" and "." is a number,
// a float when it holds a "."; any other float text (an exponent, inf,
// nan) is a float too.
int ClassifyCell(QStringView Text);

// Makes the data frame at Path (from the root) from clipboard text that is
// not empty, one field "Var<k>" per column, typed by its cells; an empty
// cell stands for Missing. Every failure is shown in a box; what was made
// before it stays. Answers whether the frame was made in full.
bool PasteFrameText(const QString &Path, const QString &Text, QStringView Missing);

// Makes the data frame FrameName (resolved against the current directory)
// from clipboard text, one field "Var<k>" per column, typed by its cells.
// Every failure is shown in a box; what was made before it stays. Answers
// whether the frame was made in full.
bool PasteClipboardFrame(const QString &FrameName, const std::optional<QString> &Clipboard);
