// The fixture of the form-description tests: the main window on the fake
// engine, a macro file of description lines, and a main window that records
// which handler each component event reaches.
#pragma once

#include "testing/main_form_fixture.h"

#include <QByteArray>
#include <QStringList>

#include <string>
#include <vector>

class RecordingForm : public TMainForm {
public:
    using TMainForm::TMainForm;

    void ScriptEditChange(QObject *Sender) override;
    void ScriptSpinEditChanged(QObject *Sender, int Value) override;
    void ScriptScrollBarChange(QObject *Sender) override;
    void ScriptTrackBarChange(QObject *Sender) override;
    void ScriptMemoChange(QObject *Sender) override;
    void ScriptCheckBoxClick(QObject *Sender) override;
    void ScriptRadioButtonClick(QObject *Sender) override;
    void ScriptListBoxClick(QObject *Sender) override;
    void ScriptComboBoxSelect(QObject *Sender) override;
    void ScriptRadioGroupClick(QObject *Sender) override;
    void ScriptTabControlChange(QObject *Sender) override;
    void ScriptCheckListBoxClickCheck(QObject *Sender) override;
    // "ScriptGridSetEditText Name Column Row Text".
    void ScriptGridSetEditText(QObject *Sender, int Column, int Row, const QString &Text) override;
    void ScriptGridGetEditMask(QObject *Sender) override;
    void ScriptButtonClick(QObject *Sender) override;
    void ScriptMenuItemClick(QObject *Sender) override;
    void ScriptTimerTimer(QObject *Sender) override;
    void ScriptFormShow(QObject *Sender) override;
    void ScriptFormHide(QObject *Sender) override;
    void ShowFormButtonClick(QObject *Sender) override;
    void ShowFormMenuItemClick(QObject *Sender) override;
    void HideFormButtonClick(QObject *Sender) override;
    void HideFormMenuItemClick(QObject *Sender) override;
    void FlipFormButtonClick(QObject *Sender) override;
    void FlipFormMenuItemClick(QObject *Sender) override;
    void CopyFrameToClipboard(QObject *Sender) override;
    void PasteClipboardAsFrame(QObject *Sender) override;
    void OpenDialogButtonClick(QObject *Sender) override;
    void SaveDialogButtonClick(QObject *Sender) override;
    void HelpDialogButtonClick(QObject *Sender) override;
    void ScriptGraphicViewClick(TRILGraphicView *View) override;

    // "Handler Name" per call, in order.
    QStringList handled;
};

class FormPassTest : public MainFormTest {
protected:
    // Starts the recording main window (with rilshell.ini when given).
    RecordingForm &StartRecording(const QByteArray &settings = {});
    // Writes the lines to forms.cmd and runs the pass over it.
    void Parse(const QByteArray &lines);
    // The component of that full name, or null.
    template <typename T = QObject> T *Find(const QString &name) const
    {
        const int index = form->FindScriptComponent(name);
        return index < 0 ? nullptr : qobject_cast<T *>(form->FScriptComponents.At(index));
    }
    // The "Parse error!" boxes, each "text | line" with the CR LF shown as
    // " | ", without the place of the line.
    std::vector<std::string> ParseErrors() const;
    // Their places, each "FILE, line N".
    std::vector<std::string> ParseErrorPlaces() const;

    RecordingForm *recording = nullptr;
};
