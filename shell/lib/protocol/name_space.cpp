/*
 * Wraps the engine's name-space commands, one function for each question or change. Listings come
 * back as whole replies, so their callers decide what to do with error lines, while
 * FrameFieldNames and ReadEntryData drop refused replies through ReplyLines.
 */
#include "protocol/name_space.h"

int ClearNameSpace()
{
    // The "*" below carries no path, so the folder change must come before it.
    const int code = SendLine(QStringLiteral("@cd /"));
    return FirstRefusal(code, SendLine(QStringLiteral("@rm -r *")));
}

int MakeUiFolder()
{
    return SendLine(QStringLiteral("@mkdir ui"));
}

QString ResolveEnginePath(const QString &Name)
{
    if (Name.startsWith(u'/'))
        return Name;
    const EngineReply reply = AskLine(QStringLiteral("@pwd"));
    if (reply.Code != 0 || reply.Lines.isEmpty())
        return Name;
    // The root already ends in "/", so "x" becomes "/x" there, and "/ui/x" in the folder "/ui".
    QString path = reply.Lines.first();
    if (!path.endsWith(u'/'))
        path += u'/';
    return path + Name;
}

EngineReply ListDataFrames()
{
    return AskLine(QStringLiteral("@ls -d"));
}

EngineReply ListDataFramesIn(const QString &Folder)
{
    return AskLine(QStringLiteral("@ls -d ") + Folder);
}

EngineReply ListClassData()
{
    return AskLine(QStringLiteral("@ls -c"));
}

EngineReply ListFrameMembers(const QString &Frame)
{
    return AskLine(QStringLiteral("@ls -fr ") + Frame);
}

EngineReply ListFrameFields(const QString &Frame)
{
    return AskLine(QStringLiteral("@ls -fr ") + Frame + QStringLiteral(" -f"));
}

QStringList FrameFieldNames(const QString &Path)
{
    QStringList names;
    // Cuts at the first dot only: "f.a.b" gives "a.b". A line without a dot stays whole, as
    // indexOf gives -1 and the cut starts at 0.
    for (const QString &line : ReplyLines(AskLine(QStringLiteral("@ls -fr ") + Path)))
        names.append(line.mid(line.indexOf(u'.') + 1));
    return names;
}

EngineReply ListGraphicStructures()
{
    return AskLine(QStringLiteral("@ls -stn 500"));
}

QStringList ReadEntryData(const QString &Path)
{
    return ReplyLines(AskLine(QStringLiteral("@getdata ") + Path));
}

std::optional<QString> SingleValue(const QStringList &Reply)
{
    // Entry 0 is the type, entry 1 the value. An entry with several values gives nothing rather
    // than its first.
    if (Reply.size() != 2)
        return std::nullopt;
    return Reply[1];
}

int RemoveIfExists(const QString &Path, LineRun Run)
{
    return RunLine(QStringLiteral("@if -exist %1 -cmd @rm %1:").arg(Path), Run).Code;
}

QStringList ReadHelp(const QString &Word)
{
    return AskLine(QStringLiteral("@help ") + Word).Lines;
}
