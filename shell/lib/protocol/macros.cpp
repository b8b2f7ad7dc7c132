/*
 * Runs macros and command files by name; those from /macros are wrapped in an existence test, so
 * an undefined one is not called.
 */
#include "protocol/macros.h"

EngineReply RunMacroFile(const QString &Name, LineRun Run)
{
    return RunLine(u'@' + Name, Run);
}

EngineReply RunCommandFile(const QString &Name, LineRun Run)
{
    return RunLine(Name, Run);
}

EngineReply RunDefinedMacro(const QString &Macro, LineRun Run)
{
    return RunLine(QStringLiteral("@if -exist /macros/%1 -cmd @%1:").arg(Macro), Run);
}

// The echo runs only for a defined macro, and contains compares whole lines, so a longer line
// holding the word does not count.
bool IsDefinedMacro(const QString &Macro)
{
    return ReplyLines(AskLine(QStringLiteral("@if -exist /macros/%1 -cmd @echo defined:").arg(Macro)))
        .contains(QStringLiteral("defined"));
}
