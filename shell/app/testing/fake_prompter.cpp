#include "testing/fake_prompter.h"

FakePrompter::FakePrompter()
{
    UsePrompter(this);
}

FakePrompter::~FakePrompter()
{
    UsePrompter(nullptr);
}

void FakePrompter::MessageBox(const QString &Title, const QString &Text, BoxIcon Icon)
{
    events.append((Icon == BoxIcon::Critical ? QStringLiteral("critical ") : QStringLiteral("box ")) + Title +
                  QStringLiteral(": ") + Text);
}

std::optional<QString> FakePrompter::NextFile(const QString &Kind, const FileDialogSpec &Dialog)
{
    events.append(Kind + u' ' + Dialog.Title + QStringLiteral(" in ") + Dialog.InitialDir);
    if (files.empty())
        return std::nullopt;
    std::optional<QString> answer = files.front();
    files.pop_front();
    return answer;
}

std::optional<QString> FakePrompter::OpenFileName(const FileDialogSpec &Dialog)
{
    return NextFile(QStringLiteral("open"), Dialog);
}

std::optional<QString> FakePrompter::SaveFileName(const FileDialogSpec &Dialog)
{
    return NextFile(QStringLiteral("save"), Dialog);
}

std::optional<QString> FakePrompter::InputText(const QString &Title, const QString &Label,
                                               const QString &Initial)
{
    events.append(QStringLiteral("input ") + Title + QStringLiteral(": ") + Label);
    return Initial;
}

int FakePrompter::ShowModal(QDialog *Window)
{
    events.append(QStringLiteral("window ") + Window->windowTitle());
    return modal ? modal(Window) : int(QDialog::Rejected);
}
