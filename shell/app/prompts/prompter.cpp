#include "prompts/prompter.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace {

// "*.*" would ask for a dot in every name.
QString anyName(QString patterns)
{
    return patterns.replace(QStringLiteral("*.*"), QStringLiteral("*"));
}

QString startPath(const FileDialogSpec &dialog)
{
    if (dialog.FileName.isEmpty())
        return dialog.InitialDir;
    return dialog.InitialDir.isEmpty() ? dialog.FileName : dialog.InitialDir + dialog.FileName;
}

// The one file chosen, or nothing when cancelled.
std::optional<QString> runFileDialog(const FileDialogSpec &spec, QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(QApplication::activeWindow(), spec.Title, startPath(spec), QtFileFilter(spec.Filter));
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setDefaultSuffix(spec.DefaultExt);
    const QStringList filters = dialog.nameFilters();
    if (spec.FilterIndex > 1 && spec.FilterIndex <= filters.size())
        dialog.selectNameFilter(filters[spec.FilterIndex - 1]);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}

class Desktop : public Prompter {
public:
    void MessageBox(const QString &Title, const QString &Text, BoxIcon Icon) override
    {
        const QMessageBox::Icon icons[] = {QMessageBox::Information, QMessageBox::Warning,
                                           QMessageBox::Critical};
        QMessageBox box(icons[int(Icon)], Title, Text, QMessageBox::Ok, QApplication::activeWindow());
        box.exec();
    }

    std::optional<QString> OpenFileName(const FileDialogSpec &Dialog) override
    {
        return runFileDialog(Dialog, QFileDialog::AcceptOpen);
    }

    std::optional<QString> SaveFileName(const FileDialogSpec &Dialog) override
    {
        return runFileDialog(Dialog, QFileDialog::AcceptSave);
    }

    std::optional<QString> InputText(const QString &Title, const QString &Label,
                                     const QString &Initial) override
    {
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
        QMessageBox box(QMessageBox::Question, Title, Text, QMessageBox::Yes | QMessageBox::No,
                        QApplication::activeWindow());
        box.setDefaultButton(QMessageBox::No);
        return box.exec() == QMessageBox::Yes;
    }
};

Prompter *current = nullptr;

}  // namespace

QString QtFileFilter(const QString &Filter)
{
    const QStringList parts = Filter.split(u'|');
    QStringList entries;
    for (qsizetype i = 0; i < parts.size(); i += 2)
        entries.append(i + 1 < parts.size()
                           ? parts[i] + QStringLiteral(" (") + anyName(parts[i + 1]).replace(u';', u' ') + u')'
                           : anyName(parts[i]));
    return entries.join(QStringLiteral(";;"));
}

bool Prompter::Question(const QString &, const QString &)
{
    return true;
}

Prompter &DesktopPrompter()
{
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
    Append(Window->windowTitle(), QStringLiteral("(window)"));
    return QDialog::Rejected;
}

bool LogPrompter::Question(const QString &Title, const QString &Text)
{
    Append(Title, Text + QStringLiteral(" (Yes)"));
    return true;
}
