/*
 * Puts the installer's questions and messages in modal dialogs, so each call returns only once the
 * user has closed its dialog.
 */
#include "standard_dialogs.h"

#include <QFileDialog>

#include "message_box.h"

QString StandardDialogs::chooseFolder(QWidget *parent, const QString &prompt)
{
    // Cancelling gives an empty string.
    return QFileDialog::getExistingDirectory(parent, prompt, QString(), QFileDialog::ShowDirsOnly);
}

bool StandardDialogs::askOkCancel(QWidget *parent, const QString &caption, const QString &text)
{
    MessageBox box(QStyle::SP_MessageBoxQuestion, caption, text, QDialogButtonBox::Ok | QDialogButtonBox::Cancel,
                   parent);
    // Escape and the close button answer QDialog::Rejected, which counts as a no just as Cancel
    // does.
    return box.exec() == QDialogButtonBox::Ok;
}

void StandardDialogs::tell(QWidget *parent, const QString &caption, const QString &text)
{
    // The caption alone chooses the icon, compared with regard to case.
    const QStyle::StandardPixmap icon = caption == QLatin1String("Error") ? QStyle::SP_MessageBoxCritical
                                                                          : QStyle::SP_MessageBoxInformation;
    MessageBox box(icon, caption, text, QDialogButtonBox::Ok, parent);
    box.exec();
}
