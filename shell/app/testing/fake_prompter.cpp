/*
 * Stands in for the user: each call first records an event, then answers at once from a queue or a
 * test's function, so no dialog blocks a test. The queues are used from the front, and an empty
 * one gives a fixed default answer.
 */
#include "testing/fake_prompter.h"

namespace {

// The first queued answer, taken off the queue; a queued cancel is an empty
// optional. Copied out as a flag and a string, because GCC 12 at -O2 reports
// a copied optional<QString> as maybe uninitialised.
std::optional<QString> TakeFirst(std::deque<std::optional<QString>> &Queue)
{
    // The queue must not be empty here; both callers check that first.
    const bool given = Queue.front().has_value();
    const QString text = Queue.front().value_or(QString());
    Queue.pop_front();
    if (!given)
        return std::nullopt;
    return text;
}

}  // namespace

FakePrompter::FakePrompter()
{
    // The object registers its own address, so it must stay alive and in place until the
    // destructor takes it out.
    UsePrompter(this);
}

FakePrompter::~FakePrompter()
{
    UsePrompter(nullptr);
}

void FakePrompter::MessageBox(const QString &Title, const QString &Text, BoxIcon Icon)
{
    // A critical box titled "Parse error!" with the text "Bad" gives "critical Parse error!: Bad".
    events.append((Icon == BoxIcon::Critical ? QStringLiteral("critical ") : QStringLiteral("box ")) + Title +
                  QStringLiteral(": ") + Text);
}

std::optional<QString> FakePrompter::NextFile(const QString &Kind, const FileDialogSpec &Dialog)
{
    events.append(Kind + u' ' + Dialog.Title + QStringLiteral(" in ") + Dialog.InitialDir);
    if (files.empty())
        return std::nullopt;
    return TakeFirst(files);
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
    // Unlike a file dialog, an unprepared input box counts as accepted; a cancel has to be queued
    // as an empty optional.
    if (inputs.empty())
        return Initial;
    return TakeFirst(inputs);
}

bool FakePrompter::Question(const QString &Title, const QString &Text)
{
    events.append(QStringLiteral("question ") + Title + QStringLiteral(": ") + Text);
    if (answers.empty())
        return true;
    const bool yes = answers.front();
    answers.pop_front();
    return yes;
}

int FakePrompter::ShowModal(QDialog *Window)
{
    events.append(QStringLiteral("window ") + Window->windowTitle());
    // The window is not shown here; the function gets it, and its return value is the dialog's
    // result.
    return modal ? modal(Window) : int(QDialog::Rejected);
}
