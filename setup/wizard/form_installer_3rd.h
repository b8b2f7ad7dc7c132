// The copy page: opens the package when shown, then copies it into the target
// folder for a slice of each timer tick, with two progress bars and a log.
#pragma once

#include <chrono>

#include <QWizardPage>

#include "core/copy_step.h"

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTimer;
class InstallerWizard;

class TFormInstaller3rd : public QWizardPage
{
    Q_OBJECT

public:
    explicit TFormInstaller3rd(InstallerWizard *installer);

    void initializePage() override;
    // Opens the package and starts copying; an error ends the program.
    void FormShow();
    // Closing the window: while copying, asks whether to cancel; once the
    // copy is done, writes the settings file as Done does.
    void FormClose();
    // Stops the timer and the copy: the unfinished file is removed, the
    // package released.
    void stopCopying();
    // Stops a copy that has not ended and takes back what it installed, the
    // target folder too when the wizard made it; answers what was done, for
    // the user to be told. Nothing more happens when called again.
    QString takeBackInstall();
    // The copy state, for tests and for the settings file.
    const ril::setup::copy_state &copyState() const { return m_state; }
    bool isDone() const { return m_done; }
    // How long one tick copies: most of the timer's 20 ms, the rest left to
    // the window, so Cancel and repainting wait at most one slice. Tests
    // that need a copy to stay unfinished set 0, one chunk or file a tick.
    void setSliceLength(std::chrono::steady_clock::duration slice) { m_slice = slice; }

    QLabel *LabelHeadline;
    QLabel *LabelFile;
    QProgressBar *ProgressBarFile;
    QLabel *LabelInstallationProcess;
    QProgressBar *ProgressBarInstallationProcess;
    QLabel *LabelInstallationLog;
    QListWidget *ListBoxLog;
    QPushButton *BitBtn1;
    QTimer *Timer;

public slots:
    void TimerTimer();
    void BitBtn1Click();

private:
    void showReport(const ril::setup::tick_report &report);
    // Writes the settings file into the target; false after its error box.
    bool writeSettings();
    void askToCancel();

    InstallerWizard *m_installer;
    ril::setup::copy_state m_state;
    std::chrono::steady_clock::duration m_slice = std::chrono::milliseconds(15);
    bool m_busy = false;
    bool m_asking = false;      // the cancel question is open: the copy waits
    bool m_done = false;
};
