/*
 * Runs command lines and shapes what they print into replies. RunLine picks the way: echoed
 * through SendLine, captured through AskLine, or echoed with an observer that sifts out error
 * reports. The same reader can later find the reports in a captured reply, and SplitReply turns
 * printed texts into lines.
 */
#include "protocol/engine_lines.h"

#include "core/engine_binding.h"
#include "core/text_lines.h"

namespace {

// Picks the lines of error reports out of printed texts, text by text.
struct ErrorReportReader {
    QStringList reports;
    // Kept between calls to Read, so a report spread over several printed texts is gathered whole.
    bool inReport = false;

    void Read(const QString &Text)
    {
        // An empty text is an empty line, which ends a report.
        const QStringList lines = Text.isEmpty() ? QStringList{QString()} : SplitLines(Text);
        for (const QString &line : lines) {
            // This test comes first because a report's head also starts with a space. Other
            // indented lines leave the state as it is.
            if (line.startsWith(QLatin1String(" Returned error")))
                inReport = true;
            else if (!line.startsWith(u' '))
                inReport = false;
            if (inReport)
                reports.append(line);
        }
    }
};

}  // namespace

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
    switch (Run) {
    case LineRun::Echoed:
        return {SendLine(Line), {}, Line};
    case LineRun::Captured:
        return AskLine(Line);
    case LineRun::EchoedKeepingErrors:
        break;
    }
    ErrorReportReader reader;
    const int code = RunEngineCommandObserved(Line, [&reader](const QString &Text) { reader.Read(Text); });
    return {code, reader.reports, Line};
}

QStringList SplitReply(const EngineReply &Reply)
{
    // Joining nothing would leave a lone line break, which would read as an empty line.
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
    ErrorReportReader reader;
    for (const QString &text : Reply.Lines)
        reader.Read(text);
    return reader.reports;
}

QStringList LastErrorReport(const EngineReply &Reply)
{
    QStringList reports = ErrorReports(Reply);
    for (qsizetype i = reports.size() - 1; i >= 0; i--)
        if (reports[i].startsWith(QLatin1String(" Returned error")))
            return reports.mid(i);
    return {};
}
