/*
 * Builds the command texts the node-properties tool sends and reads back one-line replies. Nothing
 * is sent from here: the builders return finished lines, which the caller has to send in the order
 * given. The U-matrix builders share two names derived from the graphic's path, one for the matrix
 * and one for the frame of its fields.
 */
#include "sidebar/node_property_lines.h"

#include "protocol/option_words.h"
#include "sidebar/tool_support.h"

QString NodeShapeLine(const QString &Path, const QString &Shape)
{
    return QStringLiteral("@nshape ") + Path + u' ' + Shape;
}

QString NodeSizeLine(const QString &Path, const QString &Size)
{
    return QStringLiteral("@nsize ") + Path + QStringLiteral(" -v ") + Size;
}

QString NodeColourLine(const QString &Path, const QString &Colour)
{
    return QStringLiteral("@ncolor ") + Path + QStringLiteral(" -bg ") + Colour;
}

QString NodeBackgroundLine(const QString &Path, const QString &Field, const QString &Scaling,
                           bool Rgb)
{
    // Scaling goes in as it stands, between the field and the optional flag: Path "g", Field
    // "d.x", Scaling "som" and Rgb give "@ngray g -f d.x som -rgb".
    QString line = QStringLiteral("@ngray ") + Path + QStringLiteral(" -f ") + Field + u' ' + Scaling;
    if (Rgb)
        line += QStringLiteral(" -rgb");
    return line;
}

QString NodeDiameterLine(const QString &Path, const QString &Field, const QString &Scaling)
{
    return QStringLiteral("@ndiam ") + Path + QStringLiteral(" -f ") + Field + u' ' + Scaling;
}

QString ResetNodeSizeLine(const QString &Path)
{
    return NodeSizeLine(Path, QStringLiteral("1.0"));
}

QString ResetNodeColourLine(const QString &Path)
{
    return NodeColourLine(Path, QStringLiteral("white"));
}

QString RemoveUmatLine(const QString &Path)
{
    return QStringLiteral("@umat ") + Path + QStringLiteral(" -rm");
}

QString RemoveDiameterLine(const QString &Path)
{
    return QStringLiteral("@ndiam ") + Path + QStringLiteral(" -rm");
}

QString UmatFieldsName(const QString &Path)
{
    return Path + QStringLiteral("_umatflds");
}

namespace {

QStringList umatLines(const QString &path, const QString &data, const QString &somName)
{
    // The same suffix is spelled out in the removal lines of both callers, so a change here has to
    // be made there too.
    const QString umat = path + QStringLiteral("_umat");
    return {QStringLiteral("@calcumat -s ") + somName + QStringLiteral(" -d ") + data +
                QStringLiteral(" -umat ") + umat,
            QStringLiteral("@umat ") + path + QStringLiteral(" -umat ") + umat};
}

}  // namespace

QStringList UmatFromFieldsLines(const QString &Path, const QString &Frame,
                                const QStringList &Fields, const QString &SomName)
{
    const QString fields = UmatFieldsName(Path);
    // Both removals come before the selects, which build the fields frame anew, one line per
    // field. With no fields there is no select line, though the later lines still name the frame.
    QStringList lines{RemoveIfExistsLine(fields), RemoveIfExistsLine(Path + QStringLiteral("_umat"))};
    for (const QString &field : Fields)
        lines += QStringLiteral("@select ") + fields + QStringLiteral(" -f ") + Frame + u'.' + field;
    return lines + umatLines(Path, fields, SomName);
}

QStringList UmatFromDataLines(const QString &Path, const QString &Data, const QString &SomName)
{
    return QStringList{RemoveIfExistsLine(Path + QStringLiteral("_umat"))} +
           umatLines(Path, Data, SomName);
}

std::optional<QString> SingleReplyValue(const QStringList &Reply, QStringView Option)
{
    // The size test stands first because Reply[0] may not be read on an empty list.
    if (Reply.size() != 1 || FindOptionWord(Reply[0], Option) < 0)
        return std::nullopt;
    return OptionWordValue(Reply[0], Option);
}

bool ReplyHasShape(const QStringList &Reply, QStringView Shape)
{
    return Reply.size() == 1 && FindOptionWord(Reply[0], Shape) >= 0;
}
