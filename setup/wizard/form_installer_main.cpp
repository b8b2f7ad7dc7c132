/*
 * Greets the user, checks the package and asks for a folder before the target page opens. Next
 * moves on when both steps succeed; Cancel ends the program with status 0.
 */
#include "form_installer_main.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/install_target.h"
#include "form_installer_2nd.h"
#include "installer_dialogs.h"
#include "installer_wizard.h"
#include "page_widgets.h"

TFormInstallerMain::TFormInstallerMain(InstallerWizard *installer)
    : m_installer(installer)
{
    setTitle(QStringLiteral("RIL installer v1.0"));
    LabelLine1 = makeLabel(this, "LabelLine1", "This program installs RIL program to your system.", true);
    LabelLine2 = makeLabel(this, "LabelLine2",
                           "Press Next-button to continue installation or Cancel-button to exit.");
    BitBtn1 = makeButton(this, "BitBtn1", "Cancel");
    BitBtn2 = makeButton(this, "BitBtn2", "&Next >");
    // Return presses Next here, as the wizard itself sets no default button.
    BitBtn2->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, &TFormInstallerMain::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFormInstallerMain::BitBtn2Click);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(LabelLine1);
    layout->addWidget(LabelLine2);
    layout->addStretch();
    layout->addLayout(buttonRow({BitBtn1, BitBtn2}));
}

void TFormInstallerMain::BitBtn1Click()
{
    m_installer->endProgram(0);
}

void TFormInstallerMain::BitBtn2Click()
{
    // Must come before setCandidate, which compares the disk with the space this check stores;
    // without it the requirement would still be 0 and no disk would seem too small. On false the
    // program has already ended.
    if (!m_installer->checkPackage())
        return;
    QString folder = m_installer->dialogs().chooseFolder(
        this, QStringLiteral("Select directory to which install the RIL application:"));
    // The chooser was cancelled: the page stays, and Next can be pressed again.
    if (folder.isEmpty())
        return;
    m_installer->form2nd()->setCandidate(
        QString::fromStdString(ril::setup::install_target(folder.toStdString())));
    m_installer->next();
}
