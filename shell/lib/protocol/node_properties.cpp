#include "protocol/node_properties.h"

#include "protocol/engine_lines.h"
#include "protocol/name_space.h"
#include "protocol/option_words.h"

void SetNodeShape(const QString &Graphic, const QString &Shape)
{
    SendLine(QStringLiteral("@nshape ") + Graphic + u' ' + Shape);
}

void SetNodeSize(const QString &Graphic, const QString &Size)
{
    SendLine(QStringLiteral("@nsize ") + Graphic + QStringLiteral(" -v ") + Size);
}

void SetNodeColour(const QString &Graphic, const QString &Colour)
{
    SendLine(QStringLiteral("@ncolor ") + Graphic + QStringLiteral(" -bg ") + Colour);
}

void SetNodeBackground(const QString &Graphic, const QString &Field, const Scaling &Choice, bool Rgb)
{
    QString line = QStringLiteral("@ngray ") + Graphic + QStringLiteral(" -f ") + Field + u' ' +
                   ScalingOptions(Choice);
    if (Rgb)
        line += QStringLiteral(" -rgb");
    SendLine(line);
}

void SetNodeDiameter(const QString &Graphic, const QString &Field, const Scaling &Choice)
{
    SendLine(QStringLiteral("@ndiam ") + Graphic + QStringLiteral(" -f ") + Field + u' ' + ScalingOptions(Choice));
}

void ResetNodeSize(const QString &Graphic)
{
    SetNodeSize(Graphic, QStringLiteral("1.0"));
}

void ResetNodeColour(const QString &Graphic)
{
    SetNodeColour(Graphic, QStringLiteral("white"));
}

void RemoveUmat(const QString &Graphic)
{
    SendLine(QStringLiteral("@umat ") + Graphic + QStringLiteral(" -rm"));
}

void RemoveNodeDiameter(const QString &Graphic)
{
    SendLine(QStringLiteral("@ndiam ") + Graphic + QStringLiteral(" -rm"));
}

QString UmatFieldsName(const QString &Graphic)
{
    return Graphic + QStringLiteral("_umatflds");
}

namespace {

void computeUmat(const QString &graphic, const QString &data, const QString &somName)
{
    const QString umat = graphic + QStringLiteral("_umat");
    SendLine(QStringLiteral("@calcumat -s ") + somName + QStringLiteral(" -d ") + data + QStringLiteral(" -umat ") +
             umat);
    SendLine(QStringLiteral("@umat ") + graphic + QStringLiteral(" -umat ") + umat);
}

}  // namespace

void ShowUmatFromFields(const QString &Graphic, const QString &Frame, const QStringList &Fields,
                        const QString &SomName)
{
    const QString fields = UmatFieldsName(Graphic);
    RemoveIfExists(fields, LineRun::Echoed);
    RemoveIfExists(Graphic + QStringLiteral("_umat"), LineRun::Echoed);
    for (const QString &field : Fields)
        SendLine(QStringLiteral("@select ") + fields + QStringLiteral(" -f ") + Frame + u'.' + field);
    computeUmat(Graphic, fields, SomName);
}

void ShowUmatFromData(const QString &Graphic, const QString &Data, const QString &SomName)
{
    RemoveIfExists(Graphic + QStringLiteral("_umat"), LineRun::Echoed);
    computeUmat(Graphic, Data, SomName);
}

std::optional<QString> SingleReplyValue(const QStringList &Reply, QStringView Option)
{
    if (Reply.size() != 1 || FindOptionWord(Reply[0], Option) < 0)
        return std::nullopt;
    return OptionWordValue(Reply[0], Option);
}

bool ReplyHasShape(const QStringList &Reply, QStringView Shape)
{
    return Reply.size() == 1 && FindOptionWord(Reply[0], Shape) >= 0;
}
