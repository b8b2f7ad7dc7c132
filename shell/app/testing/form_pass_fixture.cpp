#include "testing/form_pass_fixture.h"

namespace {

QString call(const char *handler, const QObject *sender)
{
    return QLatin1String(handler) + u' ' + sender->objectName();
}

}  // namespace

void RecordingForm::ScriptEditChange(QObject *Sender)
{
    handled.append(call("ScriptEditChange", Sender));
}
void RecordingForm::ScriptSpinEditChanged(QObject *Sender, int Value)
{
    handled.append(call("ScriptSpinEditChanged", Sender) + u' ' + QString::number(Value));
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
void RecordingForm::ScriptButtonClick(QObject *Sender)
{
    handled.append(call("ScriptButtonClick", Sender));
}
void RecordingForm::ScriptMenuItemClick(QObject *Sender)
{
    handled.append(call("ScriptMenuItemClick", Sender));
}
void RecordingForm::ScriptFormShow(QObject *Sender)
{
    handled.append(call("ScriptFormShow", Sender));
}
void RecordingForm::ScriptFormHide(QObject *Sender)
{
    handled.append(call("ScriptFormHide", Sender));
}
void RecordingForm::ShowFormButtonClick(QObject *Sender)
{
    handled.append(call("ShowFormButtonClick", Sender));
}
void RecordingForm::ShowFormMenuItemClick(QObject *Sender)
{
    handled.append(call("ShowFormMenuItemClick", Sender));
}
void RecordingForm::HideFormMenuItemClick(QObject *Sender)
{
    handled.append(call("HideFormMenuItemClick", Sender));
}
void RecordingForm::FlipFormMenuItemClick(QObject *Sender)
{
    handled.append(call("FlipFormMenuItemClick", Sender));
}

RecordingForm &FormPassTest::StartRecording(const QByteArray &settings)
{
    if (!settings.isEmpty())
        WriteFile(QStringLiteral("rilshell.ini"), settings);
    recording = static_cast<RecordingForm *>(&Start<RecordingForm>());
    return *recording;
}

void FormPassTest::Parse(const QByteArray &lines)
{
    WriteFile(QStringLiteral("forms.cmd"), lines);
    form->ParseFormDescriptions(folder.filePath(QStringLiteral("forms.cmd")));
}

std::vector<std::string> FormPassTest::ParseErrors() const
{
    std::vector<std::string> errors;
    for (const QString &event : prompts.events)
        if (event.startsWith(QStringLiteral("critical Parse error!: ")))
            errors.push_back(
                event.sliced(23).replace(QStringLiteral("\r\n"), QStringLiteral(" | ")).toStdString());
    return errors;
}
