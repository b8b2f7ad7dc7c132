// The fixture of the main window's tests: a program folder of its own, the
// fake engine, the fake prompter and the side windows the menus open.
#pragma once

#include "forms/main_form.h"
#include "settings/shell_config.h"
#include "testing/fake_engine.h"
#include "testing/fake_prompter.h"
#include "testing/program_windows.h"
#include "testing/shell_test.h"

#include <QByteArray>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class MainFormTest : public ShellTest {
protected:
    MainFormTest();
    ~MainFormTest() override;

    void WriteFile(const QString &name, const QByteArray &text);
    QByteArray ReadFile(const QString &name);
    // A macro file whose run prints "output of NAME" and shows in the
    // events, between the boxes; in the program folder unless NAME has its
    // own.
    void MacroFile(const QString &name);

    template <typename Form = TMainForm>
    TMainForm &Start(const QStringList &parameters = {})
    {
        config.Parameters = parameters;
        form = std::make_unique<Form>(config);
        form->FormCreate();
        return *form;
    }

    QStringList ConsoleLines() const;  // without the banner

    // What an action is to send, as the protocol's calls, and the first line
    // of them.
    std::vector<std::string> Calls(const std::function<void()> &calls) { return engine.LinesOf(calls); }
    std::string Line(const std::function<void()> &call) { return engine.LinesOf(call).front(); }

    QTemporaryDir folder;
    ShellConfig config;
    FakeEngine engine;
    FakePrompter prompts;
    ProgramWindows windows;
    std::unique_ptr<TMainForm> form;
};

