// The main window: it starts the engine from the settings file, runs the
// start-up macro files, holds the console page and the menus, and writes its
// settings back when it is destroyed.
#pragma once

#include "prompts/prompter.h"
#include "protocol/engine_lines.h"
#include "script/script_components.h"
#include "script/script_host.h"
#include "settings/shell_config.h"

#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>

#include <deque>
#include <functional>
#include <memory>

class ConsoleHistory;
class IniFile;
class QAction;
class QEvent;
class QMenu;
class QMenuBar;
class QTabWidget;
class QTimer;
class TRILCommandView;
class TRILCore;
class TRILGraphicView;
class TScriptForm;
struct ScriptComponent;

class TMainForm : public QMainWindow, public ScriptHost {
    Q_OBJECT

public:
    // Builds the designed window and its engine component; FormCreate brings
    // the system up.
    explicit TMainForm(const ShellConfig &Config, QWidget *Owner = nullptr);
    // FormDestroy, then the engine shuts down.
    ~TMainForm() override;

    void FormCreate();
    void FormDestroy();

    // The lines the main console shows first: how to get help and how to
    // leave, as the runner's console says it.
    static QStringList ConsoleBanner();

    // The window keys of Section of the settings file; with HeldKeysOnly
    // a key the section lacks leaves the window's own value.
    void LoadFormSettings(const QString &Section, QWidget *Form, bool HeldKeysOnly = false) override;
    void SaveFormSettings(const QString &Section, QWidget *Form);
    // A window with SAVESETTINGS: its section is written when it is
    // destroyed, and kept among the writes of an end while the engine runs.
    void KeepSettingsOf(QWidget *Form) override;

    // What the described components see of the main window (ScriptHost).
    QObject *EventReceiver() override { return this; }
    TScriptComponents &Components() override { return FScriptComponents; }
    const TScriptComponents &Components() const override { return FScriptComponents; }
    QString ProgramFolder() const override { return FPath; }
    int FontSize() const override { return FFontSize; }
    bool Tabbed() const override { return FTabbed; }
    QTabWidget *PageControl() const override { return FPageControl; }
    QMenu *WindowsMenu(bool Tools) const override { return Tools ? Tools1 : Forms1; }
    TRILCore &Core() override { return *RILCore; }

    // The form-description pass over one macro file. It may throw; start-up
    // then reports the error and runs no further macro file. What the
    // controls it built show is in /ui afterwards, also after a throw, so
    // the file's lines and the first event find their values there.
    virtual void ParseFormDescriptions(const QString &FileName);
    // The index in FScriptComponents of the last component of that name, or -1.
    int FindScriptComponent(const QString &Name) const;
    // The /ui mirror: every control's value into /ui (false when a grid cell
    // could not be converted: the rest is not written), and /ui back into
    // the controls, then the message entries; the pull runs only with
    // FEventUpdate set and FBusy clear, and leaves FBusy set until Timer.
    bool PushUIToEngine();
    void PullUIFromEngine();
    // Whence an event comes: a person's click, key or choice, or a timer.
    enum class EventCause { User, Timer };
    // Runs /macros/<Name>Event when it exists, with the pushes and pulls the
    // flags ask for.
    void RunEventMacro(const QString &Name, EventCause Cause = EventCause::User);
    void TimerTimer();
    // The question an event left in /ui/questionmessage, asked with Yes and
    // No at the end of the pull; Yes runs the macro /ui/questionmacro names
    // as an event.
    void AskUiQuestion();
    // Runs the macro CloseQueryEvent when it exists; false when it left a
    // question that was answered No (the window then stays open).
    bool CloseQuery();

    // The handlers of the described components; the sender is the
    // component, listed under its name. None acts while FBusy is set but the
    // graphic view's click; a value control writes its /ui entry unless
    // FDelayedUpdate is set, and every one runs its event macro when its Tag
    // is 1.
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
    // One committed cell: Row counts the header row as 0, so data row Row is
    // table row Row - 1.
    void ScriptGridSetEditText(QObject *Sender, int Column, int Row, const QString &Text) override;
    virtual void ScriptGridGetEditMask(QObject *Sender);
    void ScriptButtonClick(QObject *Sender) override;
    void ScriptMenuItemClick(QObject *Sender) override;
    void ScriptTimerTimer(QObject *Sender) override;
    void ScriptFormShow(QObject *Sender) override;
    void ScriptFormHide(QObject *Sender) override;
    // Writes the window's section; also while busy, since it runs once, at
    // the end.
    void ScriptFormDestroy(QObject *Sender);
    // Shows the window or page named like the entry.
    void FormsMenuItemClick(QObject *Sender) override;
    // The show, hide and flip kinds act on the component at their Tag and
    // then run their event macro always.
    void ShowFormButtonClick(QObject *Sender) override;
    void ShowFormMenuItemClick(QObject *Sender) override;
    void HideFormButtonClick(QObject *Sender) override;
    void HideFormMenuItemClick(QObject *Sender) override;
    void FlipFormButtonClick(QObject *Sender) override;
    void FlipFormMenuItemClick(QObject *Sender) override;
    // The frame /ui/NAME to and from the clipboard.
    void CopyFrameToClipboard(QObject *Sender) override;
    void PasteClipboardAsFrame(QObject *Sender) override;
    // The button's NAME + "Dlg" component; its choice into /ui/NAME.
    void OpenDialogButtonClick(QObject *Sender) override;
    void SaveDialogButtonClick(QObject *Sender) override;
    void HelpDialogButtonClick(QObject *Sender) override;
    // The click macro of a script graphic view, between a push and a pull.
    void ScriptGraphicViewClick(TRILGraphicView *View) override;

    void MenuNewClick();
    void MenuOpenClick();
    void MenuOpenAllClick();
    void MenuSaveClick();
    void MenuSaveAllClick();
    void MenuCloseClick();
    void MenuCloseAllClick();
    void MenuExecutemacrofileClick();
    void MenuPrintClick();
    void MenuOptionsClick();
    void MenuExitClick();
    void MenuCutClick();
    void MenuCopyClick();
    void MenuPasteClick();
    void MenuRILHelpClick();
    void MenuRILSHELLHelpClick();
    void MenuApplicationHelpClick();
    void MenuAboutClick();

    QMenuBar *MainMenu;
    QMenu *MenuFile;
    QAction *MenuNew, *MenuOpen, *MenuOpenAll, *MenuSave, *MenuSaveAll, *MenuClose, *MenuCloseAll;
    QAction *MenuN1, *MenuExecutemacrofile, *MenuPrint, *MenuOptions, *MenuN2, *MenuExit;
    QMenu *Edit1;
    QAction *MenuCut, *MenuCopy, *MenuPaste;
    QMenu *Tools1;
    QMenu *Forms1;
    QMenu *MenuHelp;
    QAction *MenuRILHelp, *MenuRILSHELLHelp, *MenuApplicationHelp, *MenuN4, *MenuAbout;
    TRILCore *RILCore;
    FileDialogSpec OpenDialog;
    FileDialogSpec SaveDialog;
    QTimer *Timer;

    QString FPath;
    QString FProgPath;
    QString FIncludePath;
    bool FTabbed = false;
    QTabWidget *FPageControl = nullptr;
    TRILCommandView *FConsole = nullptr;
    // The described components in creation order. Their Qt parents delete
    // them; the windows, which have none, go last first at the end.
    TScriptComponents FScriptComponents;
    bool FEchoEvents = false;
    bool FEventUpdate = false;
    bool FBusy = false;
    // Set while an event's line runs: the windows' input waits until the
    // event is over, but for the clicks while an event the user started
    // runs, which are dropped.
    bool FRunningEvent = false;
    // The running event was started by the user, not by a timer.
    bool FUserEvent = false;
    QStringList FCaptureLines;
    // What the box of the event that just stopped at an error says.
    QString FEventFailure;
    bool FDelayedUpdate = false;
    int FFontSize = 0;

protected:
    void closeEvent(QCloseEvent *Event) override;
    // The menus' shortcuts win over the keys a focused control of this
    // window would take for itself (the console's Ctrl+A), but for the keys
    // a text field uses (an edit's, a memo's, a spin edit's, a combo box's
    // that takes typing): a console's command line keeps only Cut, Copy and
    // Paste, and Ctrl+A there is About.
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void CreateMenus();
    void DeleteScriptWindows();
    QAction *AddMenuItem(QMenu *Menu, const char *Name, const QString &Caption,
                         const QString &Hint, const QKeySequence &Shortcut, bool Visible,
                         void (TMainForm::*Handler)());
    void ReadPaths(const IniFile &Settings);
    // The program folder's rilshell.ini: read at the start and written at
    // the end, wherever Path points, so the program writes nothing outside
    // its own folder.
    QString SettingsFileName() const;
    // A key the end may write: the paths, the main window's keys and
    // Tabbed, each with its value.
    struct EndKey {
        QString Section;
        QString Key;
        QString Value;
        bool Held = false;
    };
    QList<EndKey> EndKeys() const;
    // What the end writes: of the end's keys, each one the settings file
    // held at the start or whose value changed since (the window moved or
    // was resized), and no other; with SavedWindows, the sections of the
    // windows with SAVESETTINGS.
    void WriteEndSettings(IniFile &Settings, bool SavedWindows) const;
    // Hands the end's writes over for an end from outside the event loop.
    void KeepEndSettings() const;
    void CreatePages(bool Console);
    void RunStartupFiles(const IniFile &Settings);
    void RunMacroFile(const QString &Name, bool Echo);
    void ShowHelpPage(const QString &Page, const QString &Caption, const QString &Missing);
    // The listed entry of the component, or null.
    const ScriptComponent *ScriptEntry(QObject *Sender) const;
    // The common rules of a value control: its write, then its event.
    void ControlChanged(QObject *Sender);
    // The event of a button, menu item or timer; of a window or page with
    // "Show" or "Hide" after its name.
    void ComponentEvent(QObject *Sender, const QString &Suffix = {}, EventCause Cause = EventCause::User);
    // The show and hide kinds: Act on the component at the sender's Tag,
    // then the event macro, always.
    void TargetClick(QObject *Sender, void (*Act)(ScriptHost &, int));
    // The steps around an event's command line: busy cursor, push, the line
    // echoed or captured, the input that came meanwhile held (its clicks
    // dropped when the user started the event), pull. An event the user
    // started that stops at an error says so in a box, naming Event, unless
    // it left an error message of its own.
    void RunEventLine(const QString &Event, const std::function<EngineReply(LineRun)> &Run,
                      EventCause Cause = EventCause::User);
    void EndEventLine();
    // The box of a failed event, once.
    void ShowEventFailure();
    // Input that comes while an event runs or its pull settles, or while
    // earlier input still waits, waits too, so no handler misses it, no
    // pull overwrites what it typed and none overtakes another; a click
    // (or a key on a button) while an event the user started runs is
    // dropped, as acting on it afterwards would start the event again (a
    // second Train click during a training). True when the input is taken.
    bool TakeInput(QObject *Watched, QEvent *Event);
    bool HoldInput(QObject *Watched, QEvent *Event);
    // Sends the input that waited, in its order, until an event starts
    // again.
    void ReplayHeldInput();
    void RunFileDialog(QObject *Sender, bool Save);

    // A key, a click, a turn of the wheel or an input method's text, as it
    // came to a window or control.
    struct HeldInput {
        QPointer<QObject> Target;
        std::unique_ptr<QEvent> Event;
    };

    ShellConfig FConfig;
    std::unique_ptr<ConsoleHistory> FHistory;
    std::deque<HeldInput> FHeldInput;
    bool FReplaying = false;
    // The end's keys as the start left them, each marked whether the
    // settings file held it.
    QList<EndKey> FStartKeys;
    bool FStarted = false;
    QList<QPointer<TScriptForm>> FSavedForms;
};

extern TMainForm *MainForm;
