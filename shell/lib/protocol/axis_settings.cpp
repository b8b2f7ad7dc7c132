#include "protocol/axis_settings.h"

#include "protocol/engine_lines.h"

namespace {

QString indexOption(const QString &index)
{
    return index.isEmpty() ? QString() : QStringLiteral(" -inx ") + index;
}

}  // namespace

void SetAxisScale(const QString &Graphic, const QString &Axis, const std::optional<QString> &Field,
                  const Scaling &Choice)
{
    if (Field)
        SendLine(QStringLiteral("@axis %1 -ax %2 -f %3 %4").arg(Graphic, Axis, *Field, ScalingOptions(Choice)));
    else
        SendLine(QStringLiteral("@axis %1 -ax %2 %3").arg(Graphic, Axis, ScalingOptions(Choice)));
}

void RemoveAxis(const QString &Graphic, const QString &Axis)
{
    SendLine(QStringLiteral("@axis %1 -ax %2 -rm").arg(Graphic, Axis));
}

void PlaceNodes(const QString &Graphic, const QString &Axis, const QString &Field)
{
    SendLine(QStringLiteral("@nplc %1 -ax %2 -f %3").arg(Graphic, Axis, Field));
}

void RemoveNodePlacement(const QString &Graphic, const QString &Axis)
{
    SendLine(QStringLiteral("@nplc %1 -ax %2 -rm").arg(Graphic, Axis));
}

void PlaceData(const QString &Graphic, const QString &Frame, const QString &Axis, const QString &Field,
               const QString &Colour)
{
    SendLine(QStringLiteral("@datplc %1 -n %2 -ax %3 -f %4 -co %5").arg(Graphic, Frame, Axis, Field, Colour));
}

void RemoveDataPlacement(const QString &Graphic, const QString &Frame)
{
    SendLine(QStringLiteral("@datplc %1 -n %2 -rm").arg(Graphic, Frame));
}

void SetScatterAxis(const QString &Graphic, const QString &Axis, const QString &Index, const QString &Field,
                    const Scaling &Choice)
{
    SendLine(QStringLiteral("@saxis %1 -ax %2").arg(Graphic, Axis) + indexOption(Index) + QStringLiteral(" -f ") +
             Field + u' ' + ScalingOptions(Choice));
}

void SetSubaxis(const QString &Graphic, const QString &Index, const QString &Axis, const Scaling &Choice,
                const QString &Field)
{
    SendLine(QStringLiteral("@saxis ") + Graphic + indexOption(Index) + QStringLiteral(" -ax ") + Axis + u' ' +
             ScalingOptions(Choice) + QStringLiteral(" -f ") + Field);
}

void RemoveSubaxes(const QString &Graphic, const QString &Index, const QString &Axis)
{
    SendLine(QStringLiteral("@saxis ") + Graphic + indexOption(Index) + QStringLiteral(" -ax ") + Axis +
             QStringLiteral(" -rm"));
}

void PlaceScatterData(const QString &Graphic, const QString &Frame, const QString &Axis, const QString &Field,
                      const QString &ClassData, const QString &Colour)
{
    SendLine(QStringLiteral("@ndatplc %1 -n %2 -ax %3 -f %4 -c %5 -co %6")
                 .arg(Graphic, Frame, Axis, Field, ClassData, Colour));
}

void RemoveScatterData(const QString &Graphic, const QString &Frame)
{
    SendLine(QStringLiteral("@ndatplc %1 -n %2 -rm").arg(Graphic, Frame));
}
