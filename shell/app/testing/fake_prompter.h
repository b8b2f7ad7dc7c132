// A prompter for tests: it records every box, dialog and window in one
// list of events, answers file dialogs from a queue and hands modal windows
// to a function of the test.
#pragma once

#include "prompts/prompter.h"

#include <QDialog>
#include <QStringList>

#include <deque>
#include <functional>
#include <optional>

class FakePrompter : public Prompter {
public:
    // Installs itself; the destructor puts the desktop's prompter back.
    FakePrompter();
    ~FakePrompter() override;
    FakePrompter(const FakePrompter &) = delete;
    FakePrompter &operator=(const FakePrompter &) = delete;

    void MessageBox(const QString &Title, const QString &Text, BoxIcon Icon) override;
    std::optional<QString> OpenFileName(const FileDialogSpec &Dialog) override;
    std::optional<QString> SaveFileName(const FileDialogSpec &Dialog) override;
    std::optional<QString> InputText(const QString &Title, const QString &Label,
                                     const QString &Initial) override;
    int ShowModal(QDialog *Window) override;
    bool Question(const QString &Title, const QString &Text) override;

    // "box Title: Text", "critical Title: Text", "open Title in Folder",
    // "input Title: Label", "window Title", "question Title: Text": in the
    // order they came. Tests may add their own.
    QStringList events;
    // Answers of the file dialogs in turn; cancelled once used up.
    std::deque<std::optional<QString>> files;
    // Answers of the input dialogs in turn; the initial text once used up.
    std::deque<std::optional<QString>> inputs;
    // Answers of the questions in turn (true: Yes); Yes once used up.
    std::deque<bool> answers;
    // Acts on a modal window while it is "shown"; Rejected without one.
    std::function<int(QDialog *)> modal;

private:
    std::optional<QString> NextFile(const QString &Kind, const FileDialogSpec &Dialog);
};
