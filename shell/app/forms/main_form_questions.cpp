// The application's questions with Yes and No: one an event leaves in
// /ui/questionmessage, asked once the pull after it is over (Yes runs the
// macro /ui/questionmacro names), and one the macro CloseQueryEvent may
// leave before the main window closes (No keeps the window open).
#include "forms/main_form.h"

#include "core/ril_core.h"
#include "mirror/ui_entries.h"

#include <QTimer>

namespace {

// The question and the macro to run on Yes, both taken out of /ui; no
// question when the text is missing, and then one read only.
std::optional<QString> takeQuestion(TMainForm &Main, QString &Macro)
{
    const QString textPath = UiPath(QStringLiteral("questionmessage"));
    const std::optional<QString> text = SingleValue(ReadEntry(Main, textPath));
    if (!text)
        return text;
    const QString macroPath = UiPath(QStringLiteral("questionmacro"));
    Macro = SingleValue(ReadEntry(Main, macroPath)).value_or(QString()).trimmed();
    RemoveEntry(Main, textPath, false);
    RemoveEntry(Main, macroPath, false);
    return text;
}

}  // namespace

void TMainForm::AskUiQuestion()
{
    QString macro;
    const std::optional<QString> text = takeQuestion(*this, macro);
    if (!text || !Prompts().Question(QStringLiteral("Question"), *text) || macro.isEmpty())
        return;
    // The answer ends the busy time of the event that asked: its macro is
    // an event of its own, with its push and pull.
    Timer->stop();
    FBusy = false;
    RunEventLine(QStringLiteral("@if -exist /macros/%1 -cmd @%1:").arg(macro));
}

bool TMainForm::CloseQuery()
{
    if (!FStarted)
        return true;
    QStringList lines;
    RILCore->RunCommandCaptured(QStringLiteral("@if -exist /macros/CloseQueryEvent -cmd @CloseQueryEvent:"),
                                lines);
    QString macro;
    const std::optional<QString> text = takeQuestion(*this, macro);
    return !text || Prompts().Question(QStringLiteral("Close"), *text);
}
