// The main window's side of the /ui mirror: the full push and pull, the
// event macros with the busy state that follows a pull, and the handlers of
// the described components.
#include "forms/main_form.h"
#include "forms/window_system_sync.h"

#include "core/engine_binding.h"
#include "core/number_texts.h"
#include "core/shell_hooks.h"
#include "descriptions/form_readers.h"
#include "graphic/ril_graphic_view.h"
#include "host/ril_core.h"
#include "interpreter/help_form.h"
#include "interpreter/kind_builders.h"
#include "interpreter/script_file_dialog.h"
#include "mirror/ui_entries.h"
#include "mirror/ui_mirror.h"
#include "protocol/click_macro.h"
#include "protocol/macros.h"
#include "protocol/name_space.h"
#include "views/clipboard_frames.h"

#include <QGuiApplication>
#include <QLocale>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>

#include <utility>

bool TMainForm::PushUIToEngine()
{
    for (qsizetype i = 0; i < FScriptComponents.size(); i++)
        if (!PushComponent(FScriptComponents[i]))
            return false;
    return true;
}

void TMainForm::PullUIFromEngine()
{
    if (!FEventUpdate || FBusy)
        return;
    // A pull started from inside this one does nothing.
    FEventUpdate = false;
    FBusy = true;
    for (qsizetype i = 0; i < FScriptComponents.size(); i++)
        PullComponent(*this, FScriptComponents[i]);
    // The event's own error message says what went wrong better than the
    // engine's report.
    if (ShowUiMessages())
        FEventFailure.clear();
    ShowEventFailure();
    FEventUpdate = true;
    Timer->start();
    AskUiQuestion();
}

namespace {

// The box text of an event whose line answered Reply, or nothing when it
// did not stop at an error (a plain "stop" is none): the report of the
// error that stopped it, without the shell's own line that ran the event.
QString failureText(const QString &event, const EngineReply &reply)
{
    if (reply.Code == 0 || reply.Code == ERR_HALTED)
        return {};
    QStringList report = LastErrorReport(reply);
    report.removeAll(QStringLiteral(" Called from: ") + reply.Line);
    if (report.isEmpty())
        report.append(QStringLiteral("Returned error %1").arg(reply.Code));
    QString text = QStringLiteral("The event %1 stopped at an error:").arg(event);
    for (const QString &line : report)
        text += u'\n' + line.trimmed();
    return text;
}

}  // namespace

void TMainForm::RunEventLine(const QString &Event, const std::function<EngineReply(LineRun)> &Run,
                             EventCause Cause)
{
    // While the line runs no handler acts and the windows' input waits
    // (TakeInput); the cursor shows at once that the window is busy, also
    // through a long training that prints nothing.
    Timer->stop();
    FBusy = true;
    FRunningEvent = true;
    FUserEvent = Cause == EventCause::User;
    SetBusyCursor();
    QGuiApplication::sync();
    // A grid cell that is no number ends the event, as its box says.
    if (FDelayedUpdate && !PushUIToEngine()) {
        EndEventLine();
        SetDefaultCursor();
        return;
    }
    // Only a user's event keeps its error reports: a timer's are not shown.
    const LineRun run = !FEchoEvents                  ? LineRun::Captured
                        : Cause == EventCause::User ? LineRun::EchoedKeepingErrors
                                                    : LineRun::Echoed;
    const EngineReply reply = Run(run);
    if (!FEchoEvents)
        FCaptureLines = SplitReply(reply);
    // A timer's event that fails is left to the console: a box at every
    // tick would keep the user from the window.
    if (Cause == EventCause::User)
        FEventFailure = failureText(Event, reply);
    EndEventLine();
    if (FEventUpdate)
        PullUIFromEngine();
    else
        SetDefaultCursor();
    ShowEventFailure();
}

void TMainForm::ShowEventFailure()
{
    if (FEventFailure.isEmpty())
        return;
    const QString text = std::exchange(FEventFailure, QString());
    Prompts().MessageBox(QStringLiteral("Error"), text, BoxIcon::Critical);
}

void TMainForm::EndEventLine()
{
    // The input that came while the line ran is taken from the window
    // system now: the clicks of an event the user started are dropped, so
    // none of them runs afterwards (a second Train click during a training
    // starts no second training); the rest waits until the pull has
    // settled, or without a pull until now.
    SyncWindowSystemInput();
    FRunningEvent = false;
    FUserEvent = false;
    FBusy = false;
    if (!FHeldInput.empty())
        QTimer::singleShot(0, this, &TMainForm::ReplayHeldInput);
}

void TMainForm::RunEventMacro(const QString &Name, EventCause Cause)
{
    const QString macro = Name + QStringLiteral("Event");
    RunEventLine(macro, [&macro](LineRun Run) { return RunDefinedMacro(macro, Run); }, Cause);
}

void TMainForm::TimerTimer()
{
    Timer->stop();
    FBusy = false;
    SetDefaultCursor();
    ReplayHeldInput();
}

const ScriptComponent *TMainForm::ScriptEntry(QObject *Sender) const
{
    const int index = FScriptComponents.IndexOf(Sender);
    return index < 0 ? nullptr : &FScriptComponents[index];
}

void TMainForm::ControlChanged(QObject *Sender)
{
    if (FBusy)
        return;
    const ScriptComponent *entry = ScriptEntry(Sender);
    if (!entry)
        return;
    const int tag = entry->Tag;
    if (!FDelayedUpdate)
        PushComponent(*entry);
    if (tag == 1)
        RunEventMacro(Sender->objectName());
}

void TMainForm::ComponentEvent(QObject *Sender, const QString &Suffix, EventCause Cause)
{
    if (FBusy)
        return;
    if (const ScriptComponent *entry = ScriptEntry(Sender); entry && entry->Tag == 1)
        RunEventMacro(Sender->objectName() + Suffix, Cause);
}

void TMainForm::ScriptEditChange(QObject *Sender)
{
    ControlChanged(Sender);
}

void TMainForm::ScriptSpinEditChanged(QObject *Sender, int)
{
    ControlChanged(Sender);
}

void TMainForm::ScriptScrollBarChange(QObject *Sender)
{
    ControlChanged(Sender);
}

void TMainForm::ScriptTrackBarChange(QObject *Sender)
{
    ControlChanged(Sender);
}

void TMainForm::ScriptMemoChange(QObject *Sender)
{
    ControlChanged(Sender);
}

void TMainForm::ScriptCheckBoxClick(QObject *Sender)
{
    ControlChanged(Sender);
}

// Checking one radio button unchecks the others of its parent: their
// entries say so too, or the next pull would check them again.
void TMainForm::ScriptRadioButtonClick(QObject *Sender)
{
    if (FBusy || !ScriptEntry(Sender))
        return;
    if (!FDelayedUpdate)
        for (QRadioButton *other : Sender->parent()->findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly))
            if (const ScriptComponent *entry = ScriptEntry(other); entry && other != Sender)
                PushComponent(*entry);
    ControlChanged(Sender);
}

void TMainForm::ScriptListBoxClick(QObject *Sender)
{
    ControlChanged(Sender);
}

void TMainForm::ScriptComboBoxSelect(QObject *Sender)
{
    ControlChanged(Sender);
}

void TMainForm::ScriptRadioGroupClick(QObject *Sender)
{
    ControlChanged(Sender);
}

void TMainForm::ScriptTabControlChange(QObject *Sender)
{
    ControlChanged(Sender);
}

void TMainForm::ScriptCheckListBoxClickCheck(QObject *Sender)
{
    ControlChanged(Sender);
}

void TMainForm::ScriptGridSetEditText(QObject *Sender, int Column, int Row, const QString &Text)
{
    if (FBusy)
        return;
    const ScriptComponent *entry = ScriptEntry(Sender);
    if (!entry)
        return;
    const int tag = entry->Tag;
    if (!FDelayedUpdate) {
        const QTableWidgetItem *header = static_cast<QTableWidget *>(Sender)->horizontalHeaderItem(Column);
        if (!WriteGridColumn(Sender->objectName(), header ? header->text() : QString(), {Text},
                             Row - 1))
            return;
    }
    if (tag == 1)
        RunEventMacro(Sender->objectName());
}

// The cell editor takes any text.
void TMainForm::ScriptGridGetEditMask(QObject *) {}

void TMainForm::ScriptButtonClick(QObject *Sender)
{
    ComponentEvent(Sender);
}

void TMainForm::ScriptMenuItemClick(QObject *Sender)
{
    ComponentEvent(Sender);
}

void TMainForm::ScriptTimerTimer(QObject *Sender)
{
    ComponentEvent(Sender, {}, EventCause::Timer);
}

void TMainForm::ScriptFormShow(QObject *Sender)
{
    ComponentEvent(Sender, QStringLiteral("Show"));
}

void TMainForm::ScriptFormHide(QObject *Sender)
{
    ComponentEvent(Sender, QStringLiteral("Hide"));
}

void TMainForm::TargetClick(QObject *Sender, void (*Act)(ScriptHost &, int))
{
    if (FBusy)
        return;
    if (const ScriptComponent *entry = ScriptEntry(Sender))
        Act(*this, entry->Tag);
    RunEventMacro(Sender->objectName());
}

void TMainForm::ShowFormButtonClick(QObject *Sender)
{
    TargetClick(Sender, ShowScriptWindow);
}

void TMainForm::ShowFormMenuItemClick(QObject *Sender)
{
    ShowFormButtonClick(Sender);
}

void TMainForm::HideFormButtonClick(QObject *Sender)
{
    TargetClick(Sender, HideScriptWindow);
}

void TMainForm::HideFormMenuItemClick(QObject *Sender)
{
    HideFormButtonClick(Sender);
}

// The button's PARENT goes, the target comes.
void TMainForm::FlipFormButtonClick(QObject *Sender)
{
    if (FBusy)
        return;
    if (const ScriptComponent *entry = ScriptEntry(Sender)) {
        const int target = entry->Tag;
        HideScriptWindow(*this, entry->Owner);
        ShowScriptWindow(*this, target);
    }
    RunEventMacro(Sender->objectName());
}

// A menu entry has no parent control to hide: it shows its target only.
void TMainForm::FlipFormMenuItemClick(QObject *Sender)
{
    ShowFormButtonClick(Sender);
}

void TMainForm::CopyFrameToClipboard(QObject *Sender)
{
    if (FBusy)
        return;
    const ScriptComponent *entry = ScriptEntry(Sender);
    if (!entry)
        return;
    // The event macro may fill the frame first.
    if (entry->Tag == 1)
        RunEventMacro(Sender->objectName());
    const QString path = UiPath(Sender->objectName());
    const std::optional<FrameMembers> frame = LookUpDataFrame(path);
    if (!frame) {
        ShowMessageBox(QStringLiteral("INFORMATION"),
                       QStringLiteral("Data frame(%1) is empty, nothing to copy.").arg(path));
        return;
    }
    if (frame->count > 0)
        Hooks().writeClipboard(FrameClipboardText(*frame));
}

void TMainForm::PasteClipboardAsFrame(QObject *Sender)
{
    if (FBusy)
        return;
    const ScriptComponent *entry = ScriptEntry(Sender);
    if (!entry)
        return;
    const int tag = entry->Tag;
    const QString number = QLocale().toString(1.01);
    if (!number.contains(u',') && !number.contains(u'.')) {
        ShowMessageBox(QStringLiteral("INFORMATION"),
                       QStringLiteral("Only comma(,) and dot(.) decimal floating-point value deliminators "
                                      "are supported."));
        return;
    }
    const QString path = UiPath(Sender->objectName());
    RemoveIfExists(path, LineRun::Echoed);
    const std::optional<QString> text = Hooks().readClipboard();
    if (!text) {
        ShowMessageBox(QStringLiteral("INFORMATION"), QStringLiteral("Clipboard format must be text."));
        return;
    }
    if (text->isEmpty()) {
        ShowMessageBox(QStringLiteral("INFORMATION"),
                       QStringLiteral("Clipboard is empty, nothing to paste."));
        return;
    }
    const QString initial = QStringLiteral("-10000");
    const QString answer =
        Prompts()
            .InputText(
                QStringLiteral("Missing data value"),
                QStringLiteral("Specify an unique missing data integer value (which must not exist in "
                               "data).\r\n(The value is used to encode blank values into RIL format.)"),
                initial)
            .value_or(initial);
    const QString missing = QString::number(ReadInteger(answer).value_or(-10000));
    if (PasteFrameText(path, *text, missing) && tag == 1)
        RunEventMacro(Sender->objectName());
}

void TMainForm::RunFileDialog(QObject *Sender, bool Save)
{
    if (FBusy)
        return;
    const ScriptComponent *entry = ScriptEntry(Sender);
    if (!entry)
        return;
    const int tag = entry->Tag;
    const QString name = Sender->objectName();
    RemoveIfExists(UiPath(name), LineRun::Echoed);
    auto *dialog = qobject_cast<TScriptFileDialog *>(
        FScriptComponents.At(FindScriptComponent(name + QStringLiteral("Dlg"))));
    if (!dialog)
        return;
    const std::optional<QString> file =
        Save ? Prompts().SaveFileName(dialog->Dialog) : Prompts().OpenFileName(dialog->Dialog);
    if (!file)
        return;
    WriteFileNames(name, {SlashPath(*file)});
    if (tag == 1)
        RunEventMacro(name);
}

void TMainForm::OpenDialogButtonClick(QObject *Sender)
{
    RunFileDialog(Sender, false);
}

void TMainForm::SaveDialogButtonClick(QObject *Sender)
{
    RunFileDialog(Sender, true);
}

void TMainForm::HelpDialogButtonClick(QObject *Sender)
{
    if (FBusy)
        return;
    const ScriptComponent *entry = ScriptEntry(Sender);
    if (!entry)
        return;
    const int tag = entry->Tag;
    const QString name = Sender->objectName();
    if (auto *help = qobject_cast<THelpForm *>(
            FScriptComponents.At(FindScriptComponent(name + QStringLiteral("Dlg")))))
        Prompts().ShowModal(help);
    if (tag == 1)
        RunEventMacro(name);
}

// No busy test: a click counts also while the window settles after a pull,
// but not while an event runs.
void TMainForm::ScriptGraphicViewClick(TRILGraphicView *View)
{
    if (FRunningEvent || View->GetFullPath().isEmpty())
        return;
    ClickRecord click = View->Click;
    click.eventFlags = View->GetMouseEventFlags();
    QString folder, name;
    SplitEnginePath(View->GetFullPath(), folder, name);
    EngineReply reply;
    RunEventLine(ClickHandlerName(),
                 [&](LineRun Run) { return reply = RunClickMacro(folder, name, click, Run); });
    // Run captured, a click that fails still says so on the console.
    if (!FEchoEvents)
        PrintLines(ErrorReports(reply));
}
