// Form-description lines and the readers of their values. A description line
// is a macro-file line that begins with "#"; its fields are 'KEY=value;'.
// The readers are pure: a missing key gives the caller's default text, and a
// value that does not convert falls back as each reader says.
#pragma once

#include "descriptions/form_enums.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>

// A normalised line and its copy with ASCII letters upper-cased; a line is
// read for many keys, so it is folded once.
struct DescLine {
    QString Text;
    QString Folded;
};

// Whether "#" is the line's very first character.
bool IsDescLine(QStringView Line);
// Drops the "#", trims characters of code 32 or less at both ends and
// appends one ";".
DescLine NormaliseDescLine(QStringView Line);
// Folds a line that is normalised already.
DescLine FoldDescLine(const QString &Normalised);
// The line as its file holds it, but for the "#" and the blanks around it:
// without the ";" NormaliseDescLine appended.
QString WrittenText(const DescLine &Line);

// The text after the first "KEY=" anywhere in the line (so NAME is also found
// inside APPNAME=), up to the next ";" that is not the line's last
// character: a last field without its own ";" reads as empty.
QString GetDescValue(const DescLine &Line, const QString &Key, const QString &Default);
// "TRUE" in any case or "1" is true, "FALSE" or "0" false; anything else
// gives the default text's truth.
bool GetDescBool(const DescLine &Line, const QString &Key, const QString &Default);
// Decimal, or hexadecimal after "$", "x" or "0x", within 32 bits; otherwise
// the default text converted the same way, otherwise 0.
int32_t GetDescInt(const DescLine &Line, const QString &Key, const QString &Default);
// The integer conversion of GetDescInt, for one text.
bool ReadDescInteger(QStringView Text, int32_t &Value);

// The enumeration readers: the value compared whole, without case, with the
// member names; an unknown word gives the reader's fallback (the first member
// unless noted).
TAlign GetDescAlign(const DescLine &Line, const QString &Key, const QString &Default);
// Fallback poDefault.
TPosition GetDescPosition(const DescLine &Line, const QString &Key, const QString &Default);
TWindowState GetDescWindowState(const DescLine &Line, const QString &Key, const QString &Default);
TAlignment GetDescAlignment(const DescLine &Line, const QString &Key, const QString &Default);
TTextLayout GetDescTextLayout(const DescLine &Line, const QString &Key, const QString &Default);
TBevelCut GetDescBevelCut(const DescLine &Line, const QString &Key, const QString &Default);
TBitBtnKind GetDescBitBtnKind(const DescLine &Line, const QString &Key, const QString &Default);
// Fallback blGlyphTop.
TButtonLayout GetDescButtonLayout(const DescLine &Line, const QString &Key, const QString &Default);
TBevelShape GetDescBevelShape(const DescLine &Line, const QString &Key, const QString &Default);
TBevelStyle GetDescBevelStyle(const DescLine &Line, const QString &Key, const QString &Default);
// Fallback rsUpdate.
TResizeStyle GetDescResizeStyle(const DescLine &Line, const QString &Key, const QString &Default);
TTabStyle GetDescTabStyle(const DescLine &Line, const QString &Key, const QString &Default);
TTrackBarOrientation GetDescOrientation(const DescLine &Line, const QString &Key,
                                        const QString &Default);
TTickMark GetDescTickMarks(const DescLine &Line, const QString &Key, const QString &Default);
// Fallback tsAuto.
TTickStyle GetDescTickStyle(const DescLine &Line, const QString &Key, const QString &Default);

// The lists of words a key's value is one of: the truth values ("True",
// "False", "1", "0") and each enumeration's member names.
enum class DescWords {
    Truth,
    Align,
    Alignment,
    TextLayout,
    ButtonLayout,
    BitBtnKind,
    BevelCut,
    BevelShape,
    BevelStyle,
    ResizeStyle,
    TabStyle,
    ComboStyle,
    Orientation,
    TickMarks,
    TickStyle,
    WindowState,
    Position
};
// Whether Text is one of the words, compared whole, without case, as the
// readers compare it.
bool IsDescWord(DescWords Words, const QString &Text);
// The words as a box names them.
QStringList DescWordNames(DescWords Words);

// The position and window-state words alone, for the settings file: an
// unknown word answers false and leaves Value.
bool ReadPositionWord(const QString &Word, TPosition &Value);
bool ReadWindowStateWord(const QString &Word, TWindowState &Value);
QString PositionWord(TPosition Value);
QString WindowStateWord(TWindowState Value);

// Takes the first "|"-separated item off List and answers it trimmed; a
// trailing "|" leaves an empty list.
QString SplitItemList(QString &List);

// Every "\" turned into "/".
QString SlashPath(const QString &Text);

// ASCII letters upper-cased; every other character kept, so the length stays.
QString FoldAscii(QStringView Text);
// Characters of code 32 or less trimmed at both ends.
QString TrimControls(QStringView Text);
