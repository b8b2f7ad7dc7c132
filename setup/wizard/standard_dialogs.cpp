#include "standard_dialogs.h"

#include <QFileDialog>
#include <QMessageBox>

QString StandardDialogs::chooseFolder(QWidget *parent, const QString &prompt)
{
    return QFileDialog::getExistingDirectory(parent, prompt, QString(), QFileDialog::ShowDirsOnly);
}

bool StandardDialogs::askOkCancel(QWidget *parent, const QString &caption, const QString &text)
{
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Ok | QMessageBox::Cancel, parent);
    return box.exec() == QMessageBox::Ok;
}

void StandardDialogs::tell(QWidget *parent, const QString &caption, const QString &text)
{
    QMessageBox::Icon icon = caption == QLatin1String("Error") ? QMessageBox::Critical : QMessageBox::Information;
    QMessageBox box(icon, caption, text, QMessageBox::Ok, parent);
    box.exec();
}
