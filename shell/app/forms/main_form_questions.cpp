// The application's questions with Yes and No: one an event leaves in
// /ui/questionmessage, asked once the pull after it is over (Yes runs the
// macro /ui/questionmacro names), and one the macro CloseQueryEvent may
// leave before the main window closes (No keeps the window open).
#include "forms/main_form.h"

#include "mirror/ui_entries.h"
#include "prompts/prompter.h"
#include "protocol/macros.h"
#include "protocol/name_space.h"

#include <QTimer>

namespace {

// The question and the macro to run on Yes, both taken out of /ui; no
// question when the text is missing, and then one read only.
std::optional<QString> takeQuestion(QString &Macro)
{
    const QString textPath = UiPath(QStringLiteral("questionmessage"));
    const std::optional<QString> text = SingleValue(ReadEntryData(textPath));
    if (!text)
        return text;
    const QString macroPath = UiPath(QStringLiteral("questionmacro"));
    Macro = SingleValue(ReadEntryData(macroPath)).value_or(QString()).trimmed();
    RemoveIfExists(textPath, LineRun::Captured);
    RemoveIfExists(macroPath, LineRun::Captured);
    return text;
}

// Whether Yes has a macro to run; else a box says why, or the answer would
// seem unheard.
bool yesHasMacro(const QString &macro)
{
    QString missing;
    if (macro.isEmpty())
        missing = QStringLiteral("/ui/questionmacro names no macro for Yes to run.");
    else if (!IsDefinedMacro(macro))
        missing = QStringLiteral("The macro %1 that /ui/questionmacro names for Yes does not exist.").arg(macro);
    if (missing.isEmpty())
        return true;
    Prompts().MessageBox(QStringLiteral("Error"), missing, BoxIcon::Critical);
    return false;
}

}  // namespace

void TMainForm::AskUiQuestion()
{
    QString macro;
    const std::optional<QString> text = takeQuestion(macro);
    if (!text || !Prompts().Question(QStringLiteral("Question"), *text) || !yesHasMacro(macro))
        return;
    // The answer ends the busy time of the event that asked: its macro is
    // an event of its own, with its push and pull.
    Timer->stop();
    FBusy = false;
    RunEventLine(macro, [&macro](LineRun Run) { return RunDefinedMacro(macro, Run); });
}

bool TMainForm::CloseQuery()
{
    if (!FStarted)
        return true;
    RunDefinedMacro(QStringLiteral("CloseQueryEvent"), LineRun::Captured);
    QString macro;
    const std::optional<QString> text = takeQuestion(macro);
    return !text || Prompts().Question(QStringLiteral("Close"), *text);
}
