/*
 * Puts the program's boxes, file dialogs and modal windows to one replaceable object. Prompts()
 * gives the installed prompter, or the desktop's while none is installed. Desktop runs real Qt
 * dialogs; LogPrompter writes a line to its file and returns a fixed answer. Once
 * RouteShellHooksToPrompts() has run, the shell hooks end at the same object.
 */
#include "prompts/prompter.h"

#include "core/message_box.h"
#include "core/shell_hooks.h"
#include "core/text_box.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>

namespace {

// "*.*" would ask for a dot in every name.
QString anyName(QString patterns)
{
    return patterns.replace(QStringLiteral("*.*"), QStringLiteral("*"));
}

// Folder and name are joined as they stand, so InitialDir has to end with its slash: "/data/" and
// "a.txt" give "/data/a.txt".
QString startPath(const FileDialogSpec &dialog)
{
    if (dialog.FileName.isEmpty())
        return dialog.InitialDir;
    return dialog.InitialDir.isEmpty() ? dialog.FileName : dialog.InitialDir + dialog.FileName;
}

// A text's own "(patterns)" at its end, which the described patterns
// replace.
QString withoutPatterns(const QString &text)
{
    // The search runs from the right, so "Data (old) (*.a)" becomes "Data (old)". A text that does
    // not end in ")" comes back as it was, outer blanks included.
    const QString trimmed = text.trimmed();
    const qsizetype open = trimmed.lastIndexOf(u'(');
    if (!trimmed.endsWith(u')') || open < 0)
        return text;
    return trimmed.first(open).trimmed();
}

// The one file chosen, or nothing when cancelled.
std::optional<QString> runFileDialog(const FileDialogSpec &spec, bool save)
{
    const std::unique_ptr<QFileDialog> dialog = MakeFileDialog(spec, save);
    // An accepted dialog with no file selected counts as cancelled, which also keeps first() off
    // an empty list.
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return std::nullopt;
    return dialog->selectedFiles().first();
}

class Desktop : public Prompter {
public:
    void MessageBox(const QString &Title, const QString &Text, BoxIcon Icon) override
    {
        // Indexed by BoxIcon, so the order has to follow its enumerators.
        const QStyle::StandardPixmap icons[] = {QStyle::SP_MessageBoxInformation, QStyle::SP_MessageBoxWarning,
                                                QStyle::SP_MessageBoxCritical};
        MakeMessageBox(QApplication::activeWindow(), icons[int(Icon)], Title, Text, QDialogButtonBox::Ok,
                       QDialogButtonBox::Ok)
            ->exec();
    }

    void TextBox(const QString &Title, const QString &Text) override
    {
        MakeTextBox(QApplication::activeWindow(), Title, Text)->exec();
    }

    std::optional<QString> OpenFileName(const FileDialogSpec &Dialog) override
    {
        return runFileDialog(Dialog, false);
    }

    std::optional<QString> SaveFileName(const FileDialogSpec &Dialog) override
    {
        return runFileDialog(Dialog, true);
    }

    std::optional<QString> InputText(const QString &Title, const QString &Label,
                                     const QString &Initial) override
    {
        // Tells a cancelled dialog from an empty text that was confirmed.
        bool ok = false;
        const QString text = QInputDialog::getText(QApplication::activeWindow(), Title, Label,
                                                   QLineEdit::Normal, Initial, &ok);
        if (!ok)
            return std::nullopt;
        return text;
    }

    int ShowModal(QDialog *Window) override { return Window->exec(); }

    bool Question(const QString &Title, const QString &Text) override
    {
        // Any result but Yes is a no, closing the box included.
        return MakeMessageBox(QApplication::activeWindow(), QStyle::SP_MessageBoxQuestion, Title, Text,
                              QDialogButtonBox::Yes | QDialogButtonBox::No, QDialogButtonBox::No)
                   ->exec() == QDialogButtonBox::Yes;
    }
};

// Not owned; null stands for the desktop's prompter.
Prompter *current = nullptr;

}  // namespace

QString QtFileFilter(const QString &Filter)
{
    const QStringList parts = Filter.split(u'|');
    QStringList entries;
    // Parts go in pairs of text and patterns. "Text (*.a;*.b)|*.a;*.b|All (*.*)" has three parts:
    // the first pair gives "Text (*.a *.b)", with a blank because Qt separates patterns that way,
    // and the last text has no partner and gives "All (*)".
    for (qsizetype i = 0; i < parts.size(); i += 2)
        entries.append(i + 1 < parts.size() ? withoutPatterns(parts[i]) + QStringLiteral(" (") +
                                                  anyName(parts[i + 1]).replace(u';', u' ') + u')'
                                            : anyName(parts[i]));
    return entries.join(QStringLiteral(";;"));
}

std::unique_ptr<QFileDialog> MakeFileDialog(const FileDialogSpec &Spec, bool Save)
{
    auto dialog = std::make_unique<QFileDialog>(QApplication::activeWindow(), Spec.Title, startPath(Spec),
                                                QtFileFilter(Spec.Filter));
    dialog->setAcceptMode(Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog->setFileMode(Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog->setDefaultSuffix(Spec.DefaultExt);
    const QStringList filters = dialog->nameFilters();
    // FilterIndex counts from 1: with three filters, 3 picks filters[2], while 0, 1 and 4 leave
    // Qt's own first choice.
    if (Spec.FilterIndex > 1 && Spec.FilterIndex <= filters.size())
        dialog->selectNameFilter(filters[Spec.FilterIndex - 1]);
    return dialog;
}

bool Prompter::Question(const QString &, const QString &)
{
    return true;
}

void Prompter::TextBox(const QString &Title, const QString &Text)
{
    // LogPrompter has no TextBox of its own, so its text boxes reach the log through this call to
    // its MessageBox.
    MessageBox(Title, Text, BoxIcon::Information);
}

Prompter &DesktopPrompter()
{
    // Made at the first call and kept until the program exits, so the reference stays valid.
    static Desktop desktop;
    return desktop;
}

Prompter &Prompts()
{
    return current ? *current : DesktopPrompter();
}

void UsePrompter(Prompter *Replacement)
{
    current = Replacement;
}

void LogPrompter::Append(const QString &Title, const QString &Text) const
{
    // Opened and closed for each entry, so lines already written survive a process that ends
    // through _exit(). An entry is dropped without notice when the file cannot be opened.
    QFile file(FFileName);
    if (file.open(QIODevice::Append))
        file.write((Title + QStringLiteral(": ") + Text + u'\n').toUtf8());
}

void LogPrompter::MessageBox(const QString &Title, const QString &Text, BoxIcon)
{
    Append(Title, Text);
}

std::optional<QString> LogPrompter::CancelFileDialog(const FileDialogSpec &Dialog) const
{
    Append(Dialog.Title, QStringLiteral("(file dialog) ") + Dialog.InitialDir);
    return std::nullopt;
}

std::optional<QString> LogPrompter::OpenFileName(const FileDialogSpec &Dialog)
{
    return CancelFileDialog(Dialog);
}

std::optional<QString> LogPrompter::SaveFileName(const FileDialogSpec &Dialog)
{
    return CancelFileDialog(Dialog);
}

std::optional<QString> LogPrompter::InputText(const QString &Title, const QString &Label,
                                              const QString &Initial)
{
    Append(Title, Label);
    return Initial;
}

int LogPrompter::ShowModal(QDialog *Window)
{
    // The window is not run at all; Rejected is the answer of a dialog that was dismissed.
    Append(Window->windowTitle(), QStringLiteral("(window)"));
    return QDialog::Rejected;
}

bool LogPrompter::Question(const QString &Title, const QString &Text)
{
    Append(Title, Text + QStringLiteral(" (Yes)"));
    return true;
}

void RouteShellHooksToPrompts()
{
    // The hooks look Prompts() up when they run, so they need not be set again after
    // UsePrompter().
    Hooks().messageBox = [](const QString &Title, const QString &Text) {
        Prompts().MessageBox(Title, Text, BoxIcon::Information);
    };
    Hooks().textBox = [](const QString &Title, const QString &Text) { Prompts().TextBox(Title, Text); };
    Hooks().saveFileName = [](const QString &Filter, const QString &DefaultSuffix) {
        FileDialogSpec dialog;
        dialog.Title = QStringLiteral("Save as");
        dialog.Filter = Filter;
        dialog.DefaultExt = DefaultSuffix;
        // An empty name is how this hook reports a cancelled dialog.
        return Prompts().SaveFileName(dialog).value_or(QString());
    };
}
