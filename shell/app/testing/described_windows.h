// The fixture of the tests that drive a described application as a person
// does, on the real libril.so under an X server of their own: the main
// window with its console and the windows of a macro file, shown, and keys
// and clicks sent through the server.
#pragma once

#include "forms/main_form.h"
#include "testing/fake_prompter.h"
#include "testing/program_windows.h"
#include "testing/shell_test.h"
#include "testing/window_system_input.h"

#include <QByteArray>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>

class QWidget;

class DescribedWindowsTest : public ShellTest {
protected:
    ~DescribedWindowsTest() override;

    void Write(const char *name, const QByteArray &text);

    // The main window with its console and the described window W, both
    // shown. Settings: further lines of the settings' [MAIN]; with
    // "Tabbed=True" among them W is a page of the main window, and shown.
    void Start(const QByteArray &macroFile, const QByteArray &settings = {});

    template <typename T> T *Find(const char *name) const
    {
        return qobject_cast<T *>(form->FScriptComponents.At(form->FindScriptComponent(QLatin1String(name))));
    }

    // The window of Control active, the control with the focus.
    static void Focus(QWidget *Control);

    // Send runs on a thread of its own, as a person's hands do, while the
    // windows go on with their events here.
    void WhileRunning(const std::function<void(WindowSystemInput &)> &Send);

    // A click through the server on the middle of Control, once the
    // windows have taken what came before it.
    void ClickOn(QWidget *Control);

    QStringList ConsoleLines() const;
    // The engine's reply to getdata of Path.
    QStringList Entry(const QString &path);

    // Until Done holds, 20 s at the most: a wait that runs out shows in
    // the checks after it.
    static void WaitFor(const std::function<bool()> &Done);
    // Once Done holds, a while longer: nothing more may come.
    static void WaitUntil(const std::function<bool()> &Done);

    QTemporaryDir folder;
    FakePrompter prompts;
    ProgramWindows windows;
    std::unique_ptr<TMainForm> form;
    WindowSystemInput input;
};
