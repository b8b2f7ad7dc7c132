/*
 * Builds one engine command per axis change and runs it echoed through SendLine, answering the
 * engine's result code. Setting and removing share a command word: for a removal, -rm takes the
 * place of the field and scaling. Values enter the line as given, so callers supply them in the
 * form the engine reads. Where arg is used, the values go in by a single call, so a %1 inside a
 * name stays plain text.
 */
#include "protocol/axis_settings.h"

#include "protocol/engine_lines.h"

namespace {

// Brings its own leading space, so an empty index leaves no gap and index 2 adds " -inx 2".
QString indexOption(const QString &index)
{
    return index.isEmpty() ? QString() : QStringLiteral(" -inx ") + index;
}

}  // namespace

int SetAxisScale(const QString &Graphic, const QString &Axis, const std::optional<QString> &Field,
                 const Scaling &Choice)
{
    if (Field)
        return SendLine(
            QStringLiteral("@axis %1 -ax %2 -f %3 %4").arg(Graphic, Axis, *Field, ScalingOptions(Choice)));
    return SendLine(QStringLiteral("@axis %1 -ax %2 %3").arg(Graphic, Axis, ScalingOptions(Choice)));
}

int RemoveAxis(const QString &Graphic, const QString &Axis)
{
    return SendLine(QStringLiteral("@axis %1 -ax %2 -rm").arg(Graphic, Axis));
}

int PlaceNodes(const QString &Graphic, const QString &Axis, const QString &Field)
{
    return SendLine(QStringLiteral("@nplc %1 -ax %2 -f %3").arg(Graphic, Axis, Field));
}

int RemoveNodePlacement(const QString &Graphic, const QString &Axis)
{
    return SendLine(QStringLiteral("@nplc %1 -ax %2 -rm").arg(Graphic, Axis));
}

int PlaceData(const QString &Graphic, const QString &Frame, const QString &Axis, const QString &Field,
              const QString &Colour)
{
    return SendLine(
        QStringLiteral("@datplc %1 -n %2 -ax %3 -f %4 -co %5").arg(Graphic, Frame, Axis, Field, Colour));
}

// The placement is named by its frame alone; neither axis nor field is sent.
int RemoveDataPlacement(const QString &Graphic, const QString &Frame)
{
    return SendLine(QStringLiteral("@datplc %1 -n %2 -rm").arg(Graphic, Frame));
}

int SetScatterAxis(const QString &Graphic, const QString &Axis, const QString &Index, const QString &Field,
                   const Scaling &Choice)
{
    // The index and field are appended after arg has run. The field stands before the scaling here
    // and after it in SetSubaxis.
    return SendLine(QStringLiteral("@saxis %1 -ax %2").arg(Graphic, Axis) + indexOption(Index) +
                    QStringLiteral(" -f ") + Field + u' ' + ScalingOptions(Choice));
}

int SetSubaxis(const QString &Graphic, const QString &Index, const QString &Axis, const Scaling &Choice,
               const QString &Field)
{
    return SendLine(QStringLiteral("@saxis ") + Graphic + indexOption(Index) + QStringLiteral(" -ax ") +
                    Axis + u' ' + ScalingOptions(Choice) + QStringLiteral(" -f ") + Field);
}

int RemoveSubaxes(const QString &Graphic, const QString &Index, const QString &Axis)
{
    // With an empty index the line is "@saxis G -ax x -rm", which names no single sub-axis.
    return SendLine(QStringLiteral("@saxis ") + Graphic + indexOption(Index) + QStringLiteral(" -ax ") +
                    Axis + QStringLiteral(" -rm"));
}

int PlaceScatterData(const QString &Graphic, const QString &Frame, const QString &Axis, const QString &Field,
                     const QString &ClassData, const QString &Colour)
{
    return SendLine(QStringLiteral("@ndatplc %1 -n %2 -ax %3 -f %4 -c %5 -co %6")
                        .arg(Graphic, Frame, Axis, Field, ClassData, Colour));
}

int RemoveScatterData(const QString &Graphic, const QString &Frame)
{
    return SendLine(QStringLiteral("@ndatplc %1 -n %2 -rm").arg(Graphic, Frame));
}
