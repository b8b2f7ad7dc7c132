#include "prompts/prompter.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace {

// "Text (*.a)|*.a|Other|*" as the file dialog's "Text (*.a);;Other (*)".
QString qtFilter(const QString &filter)
{
    const QStringList parts = filter.split(u'|');
    QStringList entries;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(u';', u' ');
        // "*.*" would ask for a dot in every name.
        patterns.replace(QStringLiteral("*.*"), QStringLiteral("*"));
        entries.append(parts[i] + QStringLiteral(" (") + patterns + u')');
    }
    return entries.join(QStringLiteral(";;"));
}

QString startPath(const FileDialogSpec &dialog)
{
    if (dialog.FileName.isEmpty())
        return dialog.InitialDir;
    return dialog.InitialDir.isEmpty() ? dialog.FileName : dialog.InitialDir + dialog.FileName;
}

std::optional<QString> chosen(const QString &name)
{
    if (name.isEmpty())
        return std::nullopt;
    return name;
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
        return chosen(QFileDialog::getOpenFileName(QApplication::activeWindow(), Dialog.Title,
                                                   startPath(Dialog), qtFilter(Dialog.Filter)));
    }

    std::optional<QString> SaveFileName(const FileDialogSpec &Dialog) override
    {
        return chosen(QFileDialog::getSaveFileName(QApplication::activeWindow(), Dialog.Title,
                                                   startPath(Dialog), qtFilter(Dialog.Filter)));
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
};

Prompter *current = nullptr;

}  // namespace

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
