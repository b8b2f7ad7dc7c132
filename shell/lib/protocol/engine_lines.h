// How the protocol's lines run, the one place in the shell that hands the
// engine a line it made itself. A line runs echoed, so what the engine
// prints reaches the console views, or captured, so its caller reads it.
// Every function of protocol/ runs its lines one of these ways and answers
// what it read, or the engine's result code (of a change of several lines,
// the first refusal; the lines after it are sent all the same, as the shell
// always did); nothing outside protocol/ calls these.
#pragma once

#include <QString>
#include <QStringList>

// EchoedKeepingErrors: echoed, and the error reports printed kept in the
// reply, as an event needs them to say why it stopped.
enum class LineRun { Echoed, Captured, EchoedKeepingErrors };

// The engine's answer to a line: its result code and, when captured, its
// printed texts, one entry each (echoed keeping errors: the lines of its
// error reports); and the line itself, for a message that names it.
struct EngineReply {
    int Code = 0;
    QStringList Lines;
    QString Line;
};

// Echoed: the result code (ERR_NO_ROOT before the engine has a root).
int SendLine(const QString &Line);
// Captured.
EngineReply AskLine(const QString &Line);
// Any way (an echoed line's reply has no texts).
EngineReply RunLine(const QString &Line, LineRun Run);
// The result of a run of lines so far: the first refusal's code, or 0.
inline int FirstRefusal(int SoFar, int Code)
{
    return SoFar != 0 ? SoFar : Code;
}

// The reply's texts split at their line breaks.
QStringList SplitReply(const EngineReply &Reply);
// The same, but none when the engine refused the line.
QStringList ReplyLines(const EngineReply &Reply);
// The error reports among a reply's lines: each " Returned error" line and
// the indented lines that follow it (the detail, where the line stood and
// the lines that called it).
QStringList ErrorReports(const EngineReply &Reply);
// The last of them: the one that ended a run of lines.
QStringList LastErrorReport(const EngineReply &Reply);
