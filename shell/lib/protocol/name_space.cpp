#include "protocol/name_space.h"

namespace {

// A listing's names as printed; none when the engine refused the line.
QStringList listing(const QString &line)
{
    EngineReply reply = AskLine(line);
    return reply.Code == 0 ? std::move(reply.Lines) : QStringList();
}

}  // namespace

void ClearNameSpace()
{
    SendLine(QStringLiteral("@cd /"));
    SendLine(QStringLiteral("@rm -r *"));
}

void MakeUiFolder()
{
    SendLine(QStringLiteral("@mkdir ui"));
}

QString ResolveEnginePath(const QString &Name)
{
    if (Name.startsWith(u'/'))
        return Name;
    const EngineReply reply = AskLine(QStringLiteral("@pwd"));
    if (reply.Code != 0 || reply.Lines.isEmpty())
        return Name;
    QString path = reply.Lines.first();
    if (!path.endsWith(u'/'))
        path += u'/';
    return path + Name;
}

QStringList ListDataFrames()
{
    return listing(QStringLiteral("@ls -d"));
}

QStringList ListClassData()
{
    return listing(QStringLiteral("@ls -c"));
}

QStringList ListFrameMembers(const QString &Frame)
{
    return listing(QStringLiteral("@ls -fr ") + Frame);
}

QStringList ListFrameFields(const QString &Frame)
{
    return listing(QStringLiteral("@ls -fr ") + Frame + QStringLiteral(" -f"));
}

QStringList FrameFieldNames(const QString &Path)
{
    QStringList names;
    for (const QString &line : ReplyLines(AskLine(QStringLiteral("@ls -fr ") + Path)))
        names.append(line.mid(line.indexOf(u'.') + 1));
    return names;
}

QStringList ListGraphicStructures()
{
    return ReplyLines(AskLine(QStringLiteral("@ls -stn 500")));
}

QStringList ReadEntryData(const QString &Path)
{
    return ReplyLines(AskLine(QStringLiteral("@getdata ") + Path));
}

std::optional<QString> SingleValue(const QStringList &Reply)
{
    if (Reply.size() != 2)
        return std::nullopt;
    return Reply[1];
}

void RemoveIfExists(const QString &Path, LineRun Run)
{
    RunLine(QStringLiteral("@if -exist %1 -cmd @rm %1:").arg(Path), Run);
}

QStringList ReadHelp(const QString &Word)
{
    return AskLine(QStringLiteral("@help ") + Word).Lines;
}
