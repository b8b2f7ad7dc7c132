// The shipped application in this process, as a person starts it: a copy of
// the staged folder, made the working folder as the program does, its own
// rilshell.ini, and the main window built from it on the real engine. Boxes
// and file dialogs go to a FakePrompter; widgets are found by their names.
#pragma once

#include "core/shell_hooks.h"
#include "forms/main_form.h"
#include "testing/fake_prompter.h"
#include "testing/staged_shell.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <ostream>

class QWidget;

// Texts as texts in the tests' failure messages.
inline void PrintTo(const QString &Text, std::ostream *Out)
{
    *Out << '"' << Text.toStdString() << '"';
}

class StagedApplication {
public:
    // Copies the staged folder; Ready() tells whether that worked.
    StagedApplication() = default;
    // Destroys the main window (which writes its settings), then puts the
    // working folder and the message box back.
    ~StagedApplication();
    StagedApplication(const StagedApplication &) = delete;
    StagedApplication &operator=(const StagedApplication &) = delete;

    bool Ready() const { return FCopy.Ready(); }
    // The copy's folder, with its trailing "/".
    QString Folder() const { return FCopy.Folder(); }
    // Writes Key=Value into [MAIN] (or Section) of the copy's rilshell.ini;
    // before Start.
    void SetMainKey(const QString &Key, const QString &Value) const;
    void SetKey(const QString &Section, const QString &Key, const QString &Value) const;

    // Builds the main window (Form: TMainForm or a class derived from it)
    // and runs its start-up; answers it.
    template <typename Form = TMainForm> TMainForm &Start()
    {
        Enter();
        FMain = std::make_unique<Form>(ShellConfig{Folder(), {}});
        FMain->FormCreate();
        return *FMain;
    }
    TMainForm &Main() const { return *FMain; }

    // The described component of that full name, or null.
    QWidget *Widget(const QString &Name) const;
    template <typename T> T *Control(const QString &Name) const { return qobject_cast<T *>(Widget(Name)); }
    // Brings the page or window that holds the component to the front.
    void ShowHolder(const QString &Name) const;
    // A click on the button as a person makes it, on its page; returns once
    // the event and its pull are over. False when there is no such button.
    bool Click(const QString &Name) const;
    // The combo box's item chosen as from its drop-down list; false when
    // there is no such box or item.
    bool Choose(const QString &Name, const QString &Item) const;
    // Waits until the main window takes events again (the pull's busy time).
    void Settle() const;

    // The values of an engine entry, one text each; none when it is missing.
    QStringList Values(const QString &Path) const;
    // The record count of a data frame: the length of its first field.
    int Records(const QString &Path) const;
    // The names in an engine folder ("ls"), without "." and "..".
    QStringList FolderNames(const QString &Folder) const;
    // The /ui paths of the described components that are Limit characters
    // or longer: "/ui/" and the name, with ".selected" for the kinds with
    // items and the file dialogs, ".height" for a handle panel, and each
    // present column of a grid.
    QStringList LongUiPaths(int Limit) const;

    // The boxes shown since the last call ("box Title: Text", "critical
    // Title: Text"); every event of the prompter is taken with them.
    QStringList TakeBoxes();

    FakePrompter prompts;

private:
    void Enter();

    // The end-to-end harness's copy; its program is not started here.
    StagedShell FCopy;
    QString FOldFolder;
    ShellHooks FSavedHooks;
    std::unique_ptr<TMainForm> FMain;
};
