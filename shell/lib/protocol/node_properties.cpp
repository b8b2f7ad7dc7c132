/*
 * Sets the look of a graphic's nodes with single engine lines, and shows a U-matrix through a
 * longer series. That series works with two frames named after the graphic, "_umatflds" for the
 * chosen fields and "_umat" for the result, so each graphic has its own pair and a new run
 * replaces the old one. FirstRefusal folds the codes together, and the remaining lines go out
 * after a refusal too. The reply readers at the end accept one-line replies only.
 */
#include "protocol/node_properties.h"

#include "protocol/engine_lines.h"
#include "protocol/name_space.h"
#include "protocol/option_words.h"

int SetNodeShape(const QString &Graphic, const QString &Shape)
{
    return SendLine(QStringLiteral("@nshape ") + Graphic + u' ' + Shape);
}

int SetNodeSize(const QString &Graphic, const QString &Size)
{
    return SendLine(QStringLiteral("@nsize ") + Graphic + QStringLiteral(" -v ") + Size);
}

int SetNodeColour(const QString &Graphic, const QString &Colour)
{
    return SendLine(QStringLiteral("@ncolor ") + Graphic + QStringLiteral(" -bg ") + Colour);
}

int SetNodeBackground(const QString &Graphic, const QString &Field, const Scaling &Choice, bool Rgb)
{
    QString line =
        QStringLiteral("@ngray ") + Graphic + QStringLiteral(" -f ") + Field + u' ' + ScalingOptions(Choice);
    if (Rgb)
        line += QStringLiteral(" -rgb");
    return SendLine(line);
}

int SetNodeDiameter(const QString &Graphic, const QString &Field, const Scaling &Choice)
{
    return SendLine(QStringLiteral("@ndiam ") + Graphic + QStringLiteral(" -f ") + Field + u' ' +
                    ScalingOptions(Choice));
}

int ResetNodeSize(const QString &Graphic)
{
    return SetNodeSize(Graphic, QStringLiteral("1.0"));
}

int ResetNodeColour(const QString &Graphic)
{
    return SetNodeColour(Graphic, QStringLiteral("white"));
}

int RemoveUmat(const QString &Graphic)
{
    return SendLine(QStringLiteral("@umat ") + Graphic + QStringLiteral(" -rm"));
}

int RemoveNodeDiameter(const QString &Graphic)
{
    return SendLine(QStringLiteral("@ndiam ") + Graphic + QStringLiteral(" -rm"));
}

QString UmatFieldsName(const QString &Graphic)
{
    return Graphic + QStringLiteral("_umatflds");
}

namespace {

// Computes into the graphic's "_umat" frame first, then tells the graphic to show that frame. Both
// callers remove an old "_umat" beforehand.
int computeUmat(const QString &graphic, const QString &data, const QString &somName)
{
    const QString umat = graphic + QStringLiteral("_umat");
    const int code = SendLine(QStringLiteral("@calcumat -s ") + somName + QStringLiteral(" -d ") + data +
                              QStringLiteral(" -umat ") + umat);
    return FirstRefusal(code,
                        SendLine(QStringLiteral("@umat ") + graphic + QStringLiteral(" -umat ") + umat));
}

}  // namespace

int ShowUmatFromFields(const QString &Graphic, const QString &Frame, const QStringList &Fields,
                       const QString &SomName)
{
    const QString fields = UmatFieldsName(Graphic);
    // Starts from an empty field frame: the selections below add to it one by one, so fields of an
    // earlier choice would otherwise stay in the computation.
    int code = RemoveIfExists(fields, LineRun::Echoed);
    code = FirstRefusal(code, RemoveIfExists(Graphic + QStringLiteral("_umat"), LineRun::Echoed));
    // For graphic "g", frame "d" and fields "a" and "b" this sends "@select g_umatflds -f d.a" and
    // then the same with "d.b", which keeps the caller's order.
    for (const QString &field : Fields)
        code = FirstRefusal(code, SendLine(QStringLiteral("@select ") + fields + QStringLiteral(" -f ") +
                                           Frame + u'.' + field));
    return FirstRefusal(code, computeUmat(Graphic, fields, SomName));
}

int ShowUmatFromData(const QString &Graphic, const QString &Data, const QString &SomName)
{
    int code = 0;
    // Removes the old result only. Data belongs to the caller and is read by the computation, so
    // it must not be the graphic's own "_umat" frame.
    code = FirstRefusal(code, RemoveIfExists(Graphic + QStringLiteral("_umat"), LineRun::Echoed));
    code = FirstRefusal(code, computeUmat(Graphic, Data, SomName));
    return code;
}

std::optional<QString> SingleReplyValue(const QStringList &Reply, QStringView Option)
{
    // The option is looked for separately because OptionWordValue gives an empty text both for a
    // missing option and for one without a value. Here the first gives nothing, the second an
    // empty text.
    if (Reply.size() != 1 || FindOptionWord(Reply[0], Option) < 0)
        return std::nullopt;
    return OptionWordValue(Reply[0], Option);
}

bool ReplyHasShape(const QStringList &Reply, QStringView Shape)
{
    // The search starts at the third word, so a graphic that is itself named "circle" is not taken
    // for the shape.
    return Reply.size() == 1 && FindOptionWord(Reply[0], Shape) >= 0;
}
