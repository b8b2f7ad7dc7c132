// The welcome page: Next asks for the folder to install into.
#pragma once

#include <QWizardPage>

class QLabel;
class QPushButton;
class InstallerWizard;

class TFormInstallerMain : public QWizardPage
{
    Q_OBJECT

public:
    explicit TFormInstallerMain(InstallerWizard *installer);

    QLabel *LabelLine1;
    QLabel *LabelLine2;
    QPushButton *BitBtn1;
    QPushButton *BitBtn2;

public slots:
    void BitBtn1Click();
    void BitBtn2Click();

private:
    InstallerWizard *m_installer;
};
