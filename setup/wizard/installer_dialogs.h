// The folder chooser and the message boxes the installer opens, behind one
// small interface so that tests can answer them.
#pragma once

#include <QString>

class QWidget;

class InstallerDialogs
{
public:
    virtual ~InstallerDialogs() = default;

    // The folder the user chose, or an empty text when the user cancelled.
    virtual QString chooseFolder(QWidget *parent, const QString &prompt) = 0;
    // A box with OK and Cancel; true for OK.
    virtual bool askOkCancel(QWidget *parent, const QString &caption, const QString &text) = 0;
    // A box with OK alone.
    virtual void tell(QWidget *parent, const QString &caption, const QString &text) = 0;
};
