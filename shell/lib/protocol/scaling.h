// How a setting scales its field, as a line sends it ("-sca WORD") and as
// the engine writes it back in a settings line.
#pragma once

#include <QString>
#include <QStringList>

// "som", "som2", "data", "vec", or "abs" with its limits as typed; no
// word: none chosen (the engine's default).
struct Scaling {
    QString Word;
    QString Minimum, Maximum;
};

// "-sca WORD", "-sca abs -min MIN -max MAX", or nothing when no word is
// chosen.
QString ScalingOptions(const Scaling &Choice);

// The scaling a settings line names after "-sca" (the limits only for
// "abs"); no word when it names none.
Scaling ParseScaling(const QString &Line);
// The scaling of the first line for axis letter Axis (and, when Index is
// not empty, of sub-axis index Index); no word when none.
Scaling LookupAxisScaling(const QStringList &Lines, QChar Axis, const QString &Index);
