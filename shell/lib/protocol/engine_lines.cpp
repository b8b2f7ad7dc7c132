#include "protocol/engine_lines.h"

#include "core/engine_binding.h"
#include "core/text_lines.h"

int SendLine(const QString &Line)
{
    return RunEngineCommand(Line);
}

EngineReply AskLine(const QString &Line)
{
    // Without a root nothing runs, and CaptureList holds an earlier run's lines.
    if (!EngineRoot)
        return {ERR_NO_ROOT, {}, Line};
    const int code = RunEngineCommandCaptured(Line);
    return {code, CaptureList, Line};
}

EngineReply RunLine(const QString &Line, LineRun Run)
{
    if (Run == LineRun::Echoed)
        return {SendLine(Line), {}, Line};
    return AskLine(Line);
}

QStringList SplitReply(const EngineReply &Reply)
{
    if (Reply.Lines.isEmpty())
        return {};
    return SplitLines(Reply.Lines.join(u'\n') + u'\n');
}

QStringList ReplyLines(const EngineReply &Reply)
{
    return Reply.Code == 0 ? SplitReply(Reply) : QStringList();
}

QStringList ErrorReports(const EngineReply &Reply)
{
    QStringList reports;
    bool inReport = false;
    for (const QString &line : SplitReply(Reply)) {
        if (line.startsWith(QLatin1String(" Returned error")))
            inReport = true;
        else if (!line.startsWith(u' '))
            inReport = false;
        if (inReport)
            reports.append(line);
    }
    return reports;
}
