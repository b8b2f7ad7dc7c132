// The final page: where the shell program now lies; Exit ends the program.
#pragma once

#include <QWizardPage>

class QLabel;
class QPushButton;
class InstallerWizard;
class PathText;

class TFormInstaller4th : public QWizardPage
{
    Q_OBJECT

public:
    explicit TFormInstaller4th(InstallerWizard *installer);

    void showProgramPath(const QString &path);

    QLabel *LabelLine1;
    PathText *LabelLine2;
    QPushButton *ButtonExit;

public slots:
    void ButtonExitClick();

private:
    InstallerWizard *m_installer;
};
