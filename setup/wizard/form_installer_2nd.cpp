/*
 * Offers the folder to install into, compares the space on its disk with what the package needs,
 * and settles the target before the copy page opens. A folder chosen on the welcome page or with
 * this page's button goes through setCandidate, which refreshes the space figures; Next then
 * judges by the figures kept from that refresh. Once the user agrees, the target goes to the
 * wizard, where the copy page reads it, and the program's path goes to the final page.
 */
#include "form_installer_2nd.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "form_installer_4th.h"
#include "installer_dialogs.h"
#include "installer_wizard.h"
#include "page_widgets.h"
#include "path_button.h"

using namespace ril::setup;

// The space figures start as 0 MB placeholders and the status line starts empty; the welcome page
// calls setCandidate, which fills them, before it moves on to this page.
TFormInstaller2nd::TFormInstaller2nd(InstallerWizard *installer)
    : m_installer(installer)
{
    setTitle(QStringLiteral("RIL installer v1.0"));
    LabelInstallDirectory = makeLabel(this, "LabelInstallDirectory", "Install directory:", true);
    ButtonInstallDirectory = new PathButton(this);
    ButtonInstallDirectory->setObjectName(QStringLiteral("ButtonInstallDirectory"));
    LabelTotalSpace = makeLabel(this, "LabelTotalSpace", "Total space:");
    LabelTotalSpaceMB = makeLabel(this, "LabelTotalSpaceMB", "0 MB");
    LabelFreeSpace = makeLabel(this, "LabelFreeSpace", "Free space:");
    LabelFreeSpaceMB = makeLabel(this, "LabelFreeSpaceMB", "0 MB");
    LabelRequiredSpace = makeLabel(this, "LabelRequiredSpace", "Required space:");
    LabelRequiresSpaceMB = makeLabel(this, "LabelRequiresSpaceMB", "0 MB");
    LabelDiskSpaceStatus = makeLabel(this, "LabelDiskSpaceStatus", "", true);
    BitBtn1 = makeButton(this, "BitBtn1", "< &Back");
    BitBtn2 = makeButton(this, "BitBtn2", "&Next >");
    connect(ButtonInstallDirectory, &QPushButton::clicked, this, &TFormInstaller2nd::ButtonInstallDirectoryClick);
    connect(BitBtn1, &QPushButton::clicked, this, &TFormInstaller2nd::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFormInstaller2nd::BitBtn2Click);

    auto *space = new QGridLayout;
    space->addWidget(LabelTotalSpace, 0, 0);
    space->addWidget(LabelTotalSpaceMB, 0, 1);
    space->addWidget(LabelFreeSpace, 1, 0);
    space->addWidget(LabelFreeSpaceMB, 1, 1);
    space->addWidget(LabelRequiredSpace, 2, 0);
    space->addWidget(LabelRequiresSpaceMB, 2, 1);
    space->setColumnStretch(1, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(LabelInstallDirectory);
    layout->addWidget(ButtonInstallDirectory);
    layout->addLayout(space);
    layout->addWidget(LabelDiskSpaceStatus);
    layout->addStretch();
    layout->addLayout(buttonRow({BitBtn1, BitBtn2}));
}

void TFormInstaller2nd::setCandidate(const QString &target)
{
    // Stored first, since RefreshDiskSpace measures the disk of m_candidate.
    m_candidate = target;
    ButtonInstallDirectory->setPath(target);
    RefreshDiskSpace();
}

void TFormInstaller2nd::RefreshDiskSpace()
{
    // The wizard's figure is 0 until checkPackage has succeeded, so that must have run before.
    // m_required is set ahead of showDiskSpace, which compares against it.
    m_required = m_installer->requiredSpace();
    showDiskSpace(disk_space_at(m_candidate.toStdString()));
}

void TFormInstaller2nd::showDiskSpace(const disk_space &space)
{
    m_space = space;
    LabelTotalSpaceMB->setText(QString::fromStdString(megabytes_text(space.total)));
    LabelFreeSpaceMB->setText(QString::fromStdString(megabytes_text(space.free)));
    LabelRequiresSpaceMB->setText(QString::fromStdString(megabytes_up_text(m_required)));
    // The counts themselves are compared, not the megabyte texts, and an exact fit is enough: with
    // 500 required, 500 free passes and 499 does not.
    LabelDiskSpaceStatus->setText(space.free < m_required
                                      ? QStringLiteral("ERROR: Not enough diskspace for installation.")
                                      : QStringLiteral("Enough diskspace for installation."));
}

void TFormInstaller2nd::ButtonInstallDirectoryClick()
{
    QString folder = m_installer->dialogs().chooseFolder(
        this, QStringLiteral("Select directory to which install the RIL application:"));
    // An empty text means the chooser was cancelled: the old target and its figures stay.
    if (!folder.isEmpty())
        setCandidate(QString::fromStdString(install_target(folder.toStdString())));
}

void TFormInstaller2nd::FormClose()
{
    if (m_installer->askToCancel(this))
        m_installer->endProgram(0);
}

void TFormInstaller2nd::BitBtn1Click()
{
    m_installer->back();
}

void TFormInstaller2nd::BitBtn2Click()
{
    InstallerDialogs &dialogs = m_installer->dialogs();
    const QString info = QStringLiteral("Information");
    // Judges by the space read at the last refresh, not by a new reading: space freed meanwhile
    // counts once RefreshDiskSpace has run again.
    if (m_space.free < m_required) {
        dialogs.tell(this, QStringLiteral("Not enough diskspace"),
                     QStringLiteral("Please free some diskspace or select another drive"));
        return;
    }
    std::string target = m_candidate.toStdString();
    // Stays false for a folder that was there before, so that takeBackTarget never removes a
    // folder the user already had.
    bool made = false;
    if (folder_exists(target)) {
        if (!dialogs.askOkCancel(this, info, QStringLiteral("Target directory ") + m_candidate +
                                                 QStringLiteral(" already exists, do you still want to install to the selected directory?")))
            return;
    } else {
        if (!dialogs.askOkCancel(this, info, QStringLiteral("Target directory ") + m_candidate +
                                                 QStringLiteral(" does not exist, do you want to create it?")))
            return;
        // An empty reason means success. On failure the page stays open, so that another folder
        // can be chosen.
        const std::string reason = make_folder(target);
        if (!reason.empty()) {
            m_installer->showError(QStringLiteral("Unable to create target directory ") + m_candidate +
                                   QStringLiteral(": ") + QString::fromLocal8Bit(reason.c_str()));
            return;
        }
        made = true;
    }
    // The target must be in the wizard before next(): entering the copy page runs its FormShow,
    // which reads target() and starts the copy at once.
    m_installer->setTarget(m_candidate, made);
    m_installer->form4th()->showProgramPath(m_candidate + QStringLiteral("/rilshell"));
    m_installer->next();
}
