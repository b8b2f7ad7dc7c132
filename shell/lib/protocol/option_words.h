// Option values in the settings lines the engine writes back ("bar g -f d.x
// -co red -expr 'd.x';"): an option is found only as a whole word after the
// command word and the graphic's name, so "-c" is not found inside "-co" and
// "-n" not inside a graphic called "/ui/som-net". The status window, the tool
// bar, the side bar and the camera window read their lines through these
// (protocol/graphic_state.h reads the lines).
#pragma once

#include <QString>
#include <QStringView>

// Where the first whole word Option starts after the line's second word, or
// -1 when it does not occur there (or Option is empty).
qsizetype FindOptionWord(QStringView Line, QStringView Option);

// The value of Option: the text that starts one character after the option
// word and runs to the next blank or the end of the line; for "-expr" to the
// next ";" (kept, so the list option stays closed when the value is sent
// back) or the end. Empty when the option does not occur.
QString OptionWordValue(QStringView Line, QStringView Option);

// The values of every "-f" option of the line, joined by single blanks
// (a range plot names its fields as consecutive "-f" options).
QString FieldListValue(QStringView Line);

// The Index-th blank-separated word of the line (from 0), or empty.
QString LineWord(QStringView Line, int Index);

// Whether Option occurs as a whole word after the line's second word.
bool HasOptionWord(QStringView Line, QStringView Option);

// The word after Option, blanks skipped (the side bar's reading: "-f  d.x"
// gives "d.x"); empty when the option does not occur.
QString OptionWord(QStringView Line, QStringView Option);

// The word at or after the 1-based Position (blanks skipped), or empty.
QString ReadWord(QStringView Line, int Position);

// The axis (0 x, 1 y, 2 z) a settings line names one blank after "-ax", or
// -1.
int LineAxis(QStringView Line);
