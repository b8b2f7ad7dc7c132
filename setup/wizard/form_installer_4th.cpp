/*
 * Tells the user where the installed program lies and ends the installer with status 0.
 */
#include "form_installer_4th.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "installer_wizard.h"
#include "page_widgets.h"
#include "path_text.h"

TFormInstaller4th::TFormInstaller4th(InstallerWizard *installer)
    : m_installer(installer)
{
    setTitle(QStringLiteral("RIL installer v1.0"));
    LabelLine1 = makeLabel(this, "LabelLine1",
                           "RIL was successfully installed. You may now start the program by running:", true);
    LabelLine2 = new PathText(this);
    LabelLine2->setObjectName(QStringLiteral("LabelLine2"));
    ButtonExit = makeButton(this, "ButtonExit", "&Exit");
    connect(ButtonExit, &QPushButton::clicked, this, &TFormInstaller4th::ButtonExitClick);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(LabelLine1);
    layout->addWidget(LabelLine2);
    layout->addStretch();
    layout->addLayout(buttonRow({ButtonExit}));
}

// The target page's Next calls this before the copy starts, so the path is in place well before
// the page is shown.
void TFormInstaller4th::showProgramPath(const QString &path)
{
    LabelLine2->setPlainText(path);
}

void TFormInstaller4th::ButtonExitClick()
{
    // The copy is done by the time the wizard gets here, so endProgram leaves the installed files
    // in place.
    m_installer->endProgram(0);
}
