// The dialogs of a real run: Qt's folder chooser and message boxes.
#pragma once

#include "installer_dialogs.h"

class StandardDialogs : public InstallerDialogs
{
public:
    QString chooseFolder(QWidget *parent, const QString &prompt) override;
    bool askOkCancel(QWidget *parent, const QString &caption, const QString &text) override;
    void tell(QWidget *parent, const QString &caption, const QString &text) override;
};
