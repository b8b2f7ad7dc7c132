/*
 * Copies the package into the target folder in short slices driven by a timer, so that the window
 * can still answer, and takes the work back when it fails or is cancelled. FormShow opens the
 * package and fills m_state; a timer tick then passes m_state to copy_slice and shows the report
 * it returns. m_done changes what the page's one button does: before it is set the button asks
 * whether to cancel, afterwards it writes the settings file and moves on. m_busy and m_asking keep
 * a tick from copying while an earlier tick or the cancel question is still open.
 */
#include "form_installer_3rd.h"

#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "core/settings_file.h"
#include "installer_dialogs.h"
#include "installer_wizard.h"
#include "page_widgets.h"

using namespace ril::setup;

namespace {

QProgressBar *makeBar(QWidget *parent, const char *name, const char *hint)
{
    auto *bar = new QProgressBar(parent);
    bar->setObjectName(QString::fromUtf8(name));
    // The same scale as the bar figures in a tick_report, which showReport passes on without
    // converting them.
    bar->setRange(0, 100);
    bar->setValue(0);
    bar->setTextVisible(false);
    bar->setToolTip(QString::fromUtf8(hint));
    return bar;
}

}  // namespace

TFormInstaller3rd::TFormInstaller3rd(InstallerWizard *installer)
    : m_installer(installer)
{
    setTitle(QStringLiteral("RIL installer v1.0"));
    LabelHeadline = makeLabel(this, "LabelHeadline", "Installing, please wait...", true);
    LabelFile = makeLabel(this, "LabelFile", "File:");
    ProgressBarFile = makeBar(this, "ProgressBarFile", "Portition of current file installed");
    LabelInstallationProcess = makeLabel(this, "LabelInstallationProcess", "INSTALLATION PROCESS:", true);
    ProgressBarInstallationProcess =
        makeBar(this, "ProgressBarInstallationProcess", "Portition of installation process done");
    LabelInstallationLog = makeLabel(this, "LabelInstallationLog", "Installation log:");
    ListBoxLog = new QListWidget(this);
    ListBoxLog->setObjectName(QStringLiteral("ListBoxLog"));
    ListBoxLog->setToolTip(QStringLiteral("List of files which have been installed already"));
    // One line of text each: the list never measures its thousands of lines
    // again when a tick adds some.
    ListBoxLog->setUniformItemSizes(true);
    BitBtn1 = makeButton(this, "BitBtn1", "&Cancel");
    Timer = new QTimer(this);
    Timer->setInterval(20);
    connect(Timer, &QTimer::timeout, this, &TFormInstaller3rd::TimerTimer);
    connect(BitBtn1, &QPushButton::clicked, this, &TFormInstaller3rd::BitBtn1Click);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(LabelHeadline);
    layout->addWidget(LabelFile);
    layout->addWidget(ProgressBarFile);
    layout->addWidget(LabelInstallationProcess);
    layout->addWidget(ProgressBarInstallationProcess);
    layout->addWidget(LabelInstallationLog);
    layout->addWidget(ListBoxLog, 1);
    layout->addLayout(buttonRow({BitBtn1}));
}

// QWizard calls this when next() enters the page, so the copy starts without a further click.
void TFormInstaller3rd::initializePage()
{
    FormShow();
}

void TFormInstaller3rd::FormShow()
{
    ListBoxLog->clear();
    unique_fd package;
    package_index index;
    // The package is opened and indexed anew, as checkPackage kept nothing but the required space;
    // a fault can therefore still turn up here.
    const QString fault = m_installer->openPackage(package, index);
    if (!fault.isEmpty()) {
        m_installer->showError(fault);
        // The target page may already have made the folder; endProgram takes it away again,
        // through takeBackInstall, if it is empty.
        m_installer->endProgram(1);
        return;
    }
    QString target = m_installer->target();
    // The index and the open package are handed over to m_state, so neither local may be used
    // after this call.
    if (!start_copy(m_state, std::move(index), std::move(package), target.toStdString())) {
        m_installer->showError(QStringLiteral("Unable to create directory ") + target);
        m_installer->endProgram(1);
        return;
    }
    Timer->start();
}

void TFormInstaller3rd::TimerTimer()
{
    // A tick can arrive while a box opened by an earlier one runs its event loop, or once the copy
    // has ended; it must then leave m_state alone.
    if (!m_state.copying || m_busy || m_asking)
        return;
    m_busy = true;
    tick_report report = copy_slice(m_state, m_slice);
    showReport(report);
    if (!report.error.empty()) {
        // Taken back before the box opens, so that the message can tell what became of the files.
        // endProgram calls takeBackInstall again, which then finds nothing left to do.
        const QString takenBack = takeBackInstall();
        m_installer->showError(QString::fromStdString(report.error) + QLatin1Char('\n') + takenBack);
        m_installer->endProgram(1);
    }
    m_busy = false;
}

void TFormInstaller3rd::showReport(const tick_report &report)
{
    QStringList lines;
    lines.reserve(static_cast<qsizetype>(report.log.size()));
    for (const std::string &line : report.log)
        lines << QString::fromStdString(line);
    ListBoxLog->addItems(lines);
    if (!report.log.empty())
        ListBoxLog->scrollToBottom();
    // An empty label or a negative bar means no news in this tick, and the page keeps what it
    // shows: a bar at 40 stays there when the report says -1.
    if (!report.file_label.empty())
        LabelFile->setText(QString::fromStdString(report.file_label));
    if (report.file_bar >= 0)
        ProgressBarFile->setValue(report.file_bar);
    if (report.overall_bar >= 0)
        ProgressBarInstallationProcess->setValue(report.overall_bar);
    if (report.done) {
        Timer->stop();
        // From here on endProgram keeps the installed files instead of taking them back.
        m_done = true;
        LabelHeadline->setText(QStringLiteral("Installation done"));
        LabelFile->setText(QStringLiteral("Files installed, press Done-button"));
        BitBtn1->setText(QStringLiteral("&Done"));
    }
}

void TFormInstaller3rd::BitBtn1Click()
{
    if (!m_done) {
        askToCancel();
        return;
    }
    // A failed write leaves the page open after its error box, so Done can be pressed again.
    if (writeSettings())
        m_installer->next();
}

bool TFormInstaller3rd::writeSettings()
{
    // The file is written by way of target_dir in m_state; the target's path serves the error
    // text.
    if (write_settings_file(m_state.target_dir.get()))
        return true;
    m_installer->showError(QStringLiteral("Unable to write to file ") + m_installer->target() +
                           QStringLiteral("/rilshell.ini"));
    return false;
}

void TFormInstaller3rd::FormClose()
{
    // Past this test the copy has either finished or never got going. Status 0 needs both a
    // finished copy and a written settings file; if that write fails the status is 1, yet the
    // copied files stay.
    if (m_state.copying) {
        askToCancel();
        return;
    }
    // Closed once the files are in: the install ends as Done ends it, with
    // its settings file.
    m_installer->endProgram(m_done && writeSettings() ? 0 : 1);
}

void TFormInstaller3rd::askToCancel()
{
    // The box runs its own event loop, in which the timer would copy on:
    // the copy waits for the answer.
    m_asking = true;
    Timer->stop();
    const bool cancel = m_installer->askToCancel(this);
    m_asking = false;
    // The program may have ended while the box was open. Its end has already dealt with the files,
    // so the timer must not start again and no second message may follow.
    if (m_installer->hasEnded())
        return;
    if (!cancel) {
        if (m_state.copying)
            Timer->start();
        return;
    }
    // Comes before the message, which quotes its result.
    const QString takenBack = takeBackInstall();
    m_installer->dialogs().tell(this, QStringLiteral("Information"),
                                QStringLiteral("Install process cancelled. ") + takenBack);
    m_installer->endProgram(1);
}

void TFormInstaller3rd::stopCopying()
{
    // endProgram calls this for a finished install, where takeBackInstall would remove the files
    // just installed.
    Timer->stop();
    stop_copy(m_state);
}

namespace {

QString countOf(std::size_t n, const char *one, const char *many)
{
    // Only 1 takes the singular: 1 gives "1 file ...", 2 gives "2 files ...".
    return QString::number(n) + QLatin1Char(' ') + QString::fromUtf8(n == 1 ? one : many);
}

}  // namespace

QString TFormInstaller3rd::takeBackInstall()
{
    Timer->stop();
    // The files must go first, because takeBackTarget removes the folder only when it is empty. If
    // something is left in it, that call answers false and the texts further down report the
    // counts.
    const take_back_report back = take_back_copy(m_state);
    const QString target = m_installer->target();
    if (m_installer->takeBackTarget())
        return QStringLiteral("The folder ") + target + QStringLiteral(" and everything installed in it were removed.");
    if (back.removed == 0 && back.replaced == 0 && back.stuck == 0)
        return QStringLiteral("Nothing had been installed in ") + target + QStringLiteral(" yet.");
    QStringList kept;
    if (back.replaced > 0)
        kept << countOf(back.replaced, "file put in place of one of the same name",
                        "files put in place of ones of the same name");
    if (back.stuck > 0)
        kept << countOf(back.stuck, "file or folder that could not be removed",
                        "files or folders that could not be removed");
    // With replaced 1 and stuck 2 the text ends "was removed but for 1 file put in place of one of
    // the same name and 2 files or folders that could not be removed." With both at 0 it ends
    // after "was removed".
    QString text = QStringLiteral("Everything installed in ") + target + QStringLiteral(" was removed");
    if (!kept.isEmpty())
        text += QStringLiteral(" but for ") + kept.join(QStringLiteral(" and "));
    text += QLatin1Char('.');
    return text;
}
