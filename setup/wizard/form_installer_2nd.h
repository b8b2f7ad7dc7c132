// The target page: the folder to install into, and the space of its disk.
#pragma once

#include <QWizardPage>

#include "core/install_target.h"

class QLabel;
class QPushButton;
class InstallerWizard;
class PathButton;

class TFormInstaller2nd : public QWizardPage
{
    Q_OBJECT

public:
    explicit TFormInstaller2nd(InstallerWizard *installer);

    // The target the page offers: the folder button's caption.
    QString candidate() const { return m_candidate; }
    void setCandidate(const QString &target);

    // Reads the space of the target's disk, beside the space the package
    // asks for (read when the welcome page checked it).
    void RefreshDiskSpace();
    // Shows the space of the target's disk beside the space asked for, and
    // keeps it for Next.
    void showDiskSpace(const ril::setup::disk_space &space);
    // The space the package asks for, as read by the last refresh.
    std::uint64_t requiredSpace() const { return m_required; }
    // Closing the window or Escape: the page has no Cancel of its own, so it
    // asks as the copy page's Cancel does; OK ends the program, nothing
    // installed.
    void FormClose();

    QLabel *LabelInstallDirectory;
    PathButton *ButtonInstallDirectory;
    QLabel *LabelTotalSpace;
    QLabel *LabelTotalSpaceMB;
    QLabel *LabelFreeSpace;
    QLabel *LabelFreeSpaceMB;
    QLabel *LabelRequiredSpace;
    QLabel *LabelRequiresSpaceMB;
    QLabel *LabelDiskSpaceStatus;
    QPushButton *BitBtn1;
    QPushButton *BitBtn2;

public slots:
    void ButtonInstallDirectoryClick();
    void BitBtn1Click();
    void BitBtn2Click();

private:
    InstallerWizard *m_installer;
    QString m_candidate;
    ril::setup::disk_space m_space;
    std::uint64_t m_required = 0;
};
