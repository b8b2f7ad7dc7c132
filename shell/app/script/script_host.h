// The main window as the form-description pass, the kinds' builders and the
// /ui mirror see it: what they read of it and the handlers the described
// components' events reach. TMainForm implements it; nothing below the
// forms knows the main window itself.
#pragma once

#include <QString>

class QMenu;
class QObject;
class QTabWidget;
class QWidget;
class TRILCore;
class TRILGraphicView;
class TScriptComponents;

class ScriptHost {
public:
    // The object the components' event connections live with.
    virtual QObject *EventReceiver() = 0;
    // The built components, in creation order.
    virtual TScriptComponents &Components() = 0;
    virtual const TScriptComponents &Components() const = 0;
    // The program folder with its trailing "/": file keys are looked for
    // there first.
    virtual QString ProgramFolder() const = 0;
    // The settings' font size; 0 or less: none.
    virtual int FontSize() const = 0;
    // Whether windows are pages of the main window's page control.
    virtual bool Tabbed() const = 0;
    virtual QTabWidget *PageControl() const = 0;
    // The menu a window's entry goes to: Tools or Forms.
    virtual QMenu *WindowsMenu(bool Tools) const = 0;
    // The window keys of Section (HeldKeysOnly: a key the section lacks
    // leaves the window's own value), and the window kept among those whose
    // keys are written at the end.
    virtual void LoadFormSettings(const QString &Section, QWidget *Form, bool HeldKeysOnly) = 0;
    virtual void KeepSettingsOf(QWidget *Form) = 0;
    // The engine component.
    virtual TRILCore &Core() = 0;

    // The handlers of the described components; the sender is the component.
    virtual void ScriptEditChange(QObject *Sender) = 0;
    virtual void ScriptSpinEditChanged(QObject *Sender, int Value) = 0;
    virtual void ScriptScrollBarChange(QObject *Sender) = 0;
    virtual void ScriptTrackBarChange(QObject *Sender) = 0;
    virtual void ScriptMemoChange(QObject *Sender) = 0;
    virtual void ScriptCheckBoxClick(QObject *Sender) = 0;
    virtual void ScriptRadioButtonClick(QObject *Sender) = 0;
    virtual void ScriptListBoxClick(QObject *Sender) = 0;
    virtual void ScriptComboBoxSelect(QObject *Sender) = 0;
    virtual void ScriptRadioGroupClick(QObject *Sender) = 0;
    virtual void ScriptTabControlChange(QObject *Sender) = 0;
    virtual void ScriptCheckListBoxClickCheck(QObject *Sender) = 0;
    // Row counts the header row as 0.
    virtual void ScriptGridSetEditText(QObject *Sender, int Column, int Row, const QString &Text) = 0;
    virtual void ScriptButtonClick(QObject *Sender) = 0;
    virtual void ScriptMenuItemClick(QObject *Sender) = 0;
    virtual void ScriptTimerTimer(QObject *Sender) = 0;
    virtual void ScriptFormShow(QObject *Sender) = 0;
    virtual void ScriptFormHide(QObject *Sender) = 0;
    virtual void FormsMenuItemClick(QObject *Sender) = 0;
    virtual void ShowFormButtonClick(QObject *Sender) = 0;
    virtual void ShowFormMenuItemClick(QObject *Sender) = 0;
    virtual void HideFormButtonClick(QObject *Sender) = 0;
    virtual void HideFormMenuItemClick(QObject *Sender) = 0;
    virtual void FlipFormButtonClick(QObject *Sender) = 0;
    virtual void FlipFormMenuItemClick(QObject *Sender) = 0;
    virtual void CopyFrameToClipboard(QObject *Sender) = 0;
    virtual void PasteClipboardAsFrame(QObject *Sender) = 0;
    virtual void OpenDialogButtonClick(QObject *Sender) = 0;
    virtual void SaveDialogButtonClick(QObject *Sender) = 0;
    virtual void HelpDialogButtonClick(QObject *Sender) = 0;
    virtual void ScriptGraphicViewClick(TRILGraphicView *View) = 0;

protected:
    ~ScriptHost() = default;
};

// A handler of a component that takes only its sender.
using ComponentHandler = void (ScriptHost::*)(QObject *);
