/*
 * Lets tests check two results of reading form descriptions: which handler a component's event
 * reaches, and which errors were reported. The recording form replaces the handlers with ones that
 * only append a line to a list, so their usual effects do not happen. The errors are not stored
 * separately: they are picked out of the prompter's events each time a test asks. A main window
 * must have been started before Parse is called.
 */
#include "testing/form_pass_fixture.h"

#include "graphic/ril_graphic_view.h"

namespace {

QString call(const char *handler, const QObject *sender)
{
    // The sender must not be null. A component without an object name leaves just the handler's
    // name and a space.
    return QLatin1String(handler) + u' ' + sender->objectName();
}

}  // namespace

void RecordingForm::ScriptEditChange(QObject *Sender)
{
    handled.append(call("ScriptEditChange", Sender));
}
void RecordingForm::ScriptScrollBarChange(QObject *Sender)
{
    handled.append(call("ScriptScrollBarChange", Sender));
}
void RecordingForm::ScriptTrackBarChange(QObject *Sender)
{
    handled.append(call("ScriptTrackBarChange", Sender));
}
void RecordingForm::ScriptMemoChange(QObject *Sender)
{
    handled.append(call("ScriptMemoChange", Sender));
}
void RecordingForm::ScriptCheckBoxClick(QObject *Sender)
{
    handled.append(call("ScriptCheckBoxClick", Sender));
}
void RecordingForm::ScriptRadioButtonClick(QObject *Sender)
{
    handled.append(call("ScriptRadioButtonClick", Sender));
}
void RecordingForm::ScriptListBoxClick(QObject *Sender)
{
    handled.append(call("ScriptListBoxClick", Sender));
}
void RecordingForm::ScriptComboBoxSelect(QObject *Sender)
{
    handled.append(call("ScriptComboBoxSelect", Sender));
}
void RecordingForm::ScriptRadioGroupClick(QObject *Sender)
{
    handled.append(call("ScriptRadioGroupClick", Sender));
}
void RecordingForm::ScriptTabControlChange(QObject *Sender)
{
    handled.append(call("ScriptTabControlChange", Sender));
}
void RecordingForm::ScriptCheckListBoxClickCheck(QObject *Sender)
{
    handled.append(call("ScriptCheckListBoxClickCheck", Sender));
}
void RecordingForm::ScriptGridGetEditMask(QObject *Sender)
{
    handled.append(call("ScriptGridGetEditMask", Sender));
}
void RecordingForm::ScriptButtonClick(QObject *Sender)
{
    handled.append(call("ScriptButtonClick", Sender));
}
void RecordingForm::ScriptMenuItemClick(QObject *Sender)
{
    handled.append(call("ScriptMenuItemClick", Sender));
}
// Each call adds a line, so a timer that keeps ticking can repeat its entry.
void RecordingForm::ScriptTimerTimer(QObject *Sender)
{
    handled.append(call("ScriptTimerTimer", Sender));
}
void RecordingForm::ScriptFormShow(QObject *Sender)
{
    handled.append(call("ScriptFormShow", Sender));
}
void RecordingForm::ScriptFormHide(QObject *Sender)
{
    handled.append(call("ScriptFormHide", Sender));
}
// Buttons and menu items are recorded under different names, so a test can tell which of the two
// handlers an item was connected to.
void RecordingForm::ShowFormButtonClick(QObject *Sender)
{
    handled.append(call("ShowFormButtonClick", Sender));
}
void RecordingForm::ShowFormMenuItemClick(QObject *Sender)
{
    handled.append(call("ShowFormMenuItemClick", Sender));
}
void RecordingForm::HideFormButtonClick(QObject *Sender)
{
    handled.append(call("HideFormButtonClick", Sender));
}
void RecordingForm::HideFormMenuItemClick(QObject *Sender)
{
    handled.append(call("HideFormMenuItemClick", Sender));
}
void RecordingForm::FlipFormButtonClick(QObject *Sender)
{
    handled.append(call("FlipFormButtonClick", Sender));
}
void RecordingForm::FlipFormMenuItemClick(QObject *Sender)
{
    handled.append(call("FlipFormMenuItemClick", Sender));
}
// The clipboard is neither read nor written by this and the next handler.
void RecordingForm::CopyFrameToClipboard(QObject *Sender)
{
    handled.append(call("CopyFrameToClipboard", Sender));
}
void RecordingForm::PasteClipboardAsFrame(QObject *Sender)
{
    handled.append(call("PasteClipboardAsFrame", Sender));
}
// No dialog opens from here, so these calls leave no event with the prompter.
void RecordingForm::OpenDialogButtonClick(QObject *Sender)
{
    handled.append(call("OpenDialogButtonClick", Sender));
}
void RecordingForm::SaveDialogButtonClick(QObject *Sender)
{
    handled.append(call("SaveDialogButtonClick", Sender));
}
void RecordingForm::HelpDialogButtonClick(QObject *Sender)
{
    handled.append(call("HelpDialogButtonClick", Sender));
}
void RecordingForm::ScriptSpinEditChanged(QObject *Sender, int Value)
{
    // The value follows the name: "ScriptSpinEditChanged Spin1 5".
    handled.append(call("ScriptSpinEditChanged", Sender) + u' ' + QString::number(Value));
}
void RecordingForm::ScriptGridSetEditText(QObject *Sender, int Column, int Row, const QString &Text)
{
    // Column 2, row 3 and "abc" give "ScriptGridSetEditText Grid1 2 3 abc". The text is added
    // after the numbers are filled in, so a "%1" inside it stays as typed.
    handled.append(call("ScriptGridSetEditText", Sender) + QStringLiteral(" %1 %2 ").arg(Column).arg(Row) +
                   Text);
}
void RecordingForm::ScriptGraphicViewClick(TRILGraphicView *View)
{
    // Passing the view as a QObject needs its full class, hence the include of its header.
    handled.append(call("ScriptGraphicViewClick", View));
}

RecordingForm &FormPassTest::StartRecording(const QByteArray &settings)
{
    // Written before the start, so that the form can find it; without settings no file is written
    // here.
    if (!settings.isEmpty())
        WriteFile(QStringLiteral("rilshell.ini"), settings);
    // The cast holds because Start was asked for this very type.
    recording = static_cast<RecordingForm *>(&Start<RecordingForm>());
    return *recording;
}

void FormPassTest::Parse(const QByteArray &lines)
{
    WriteFile(QStringLiteral("forms.cmd"), lines);
    form->ParseFormDescriptions(folder.filePath(QStringLiteral("forms.cmd")));
}

namespace {

// The text of each "Parse error!" box, split before its place.
QList<QStringList> parseBoxes(const QStringList &events)
{
    // This must match the line the prompter builds for a critical box: the kind, the title, a
    // colon and a space.
    const QString title = QStringLiteral("critical Parse error!: ");
    const QString place = QStringLiteral("\r\nFile: ");
    QList<QStringList> boxes;
    for (const QString &event : events)
        if (event.startsWith(title)) {
            const QString text = event.sliced(title.size());
            const qsizetype at = text.lastIndexOf(place);
            // A box without a place still gets an empty second part, so both callers can index the
            // pair without checking.
            boxes.append(at < 0 ? QStringList{text, QString()}
                                : QStringList{text.first(at), text.sliced(at + place.size())});
        }
    return boxes;
}

}  // namespace

std::vector<std::string> FormPassTest::ParseErrors() const
{
    std::vector<std::string> errors;
    // The replacement changes this temporary list only, not the recorded events. Boxes of earlier
    // passes still among the events are returned too.
    for (QStringList &box : parseBoxes(prompts.events))
        errors.push_back(box[0].replace(QStringLiteral("\r\n"), QStringLiteral(" | ")).toStdString());
    return errors;
}

std::vector<std::string> FormPassTest::ParseErrorPlaces() const
{
    std::vector<std::string> places;
    for (const QStringList &box : parseBoxes(prompts.events))
        places.push_back(box[1].toStdString());
    return places;
}
