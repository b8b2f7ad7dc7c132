// The fixture of the main window's tests: a program folder of its own, the
// fake engine, the fake prompter and the side windows the menus open.
#pragma once

#include "forms/main_form.h"
#include "settings/shell_config.h"
#include "testing/fake_engine.h"
#include "testing/fake_prompter.h"
#include "testing/shell_test.h"

#include <QByteArray>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class MainFormTest : public ShellTest {
protected:
    MainFormTest();
    ~MainFormTest() override;

    void WriteFile(const QString &name, const QByteArray &text);
    QByteArray ReadFile(const QString &name);
    // A macro file whose run prints "output of NAME" and shows in the
    // events, between the boxes.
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

    QTemporaryDir folder;
    ShellConfig config;
    FakeEngine engine;
    FakePrompter prompts;
    std::unique_ptr<TMainForm> form;
};

