/*
 * Holds the four pages together and owns the one way out of the program. The pages reach each
 * other and the dialogs through the wizard, which also keeps the required space and the target
 * folder from one page to the next. The ways of leaving lead to endProgram, which keeps a finished
 * install, takes back an unfinished one and emits programEnded once.
 */
#include "installer_wizard.h"

#include <fcntl.h>

#include <cerrno>
#include <cstring>

#include <QFile>
#include <QScreen>

#include "core/install_target.h"
#include "core/package_index.h"
#include "form_installer_2nd.h"
#include "form_installer_3rd.h"
#include "form_installer_4th.h"
#include "form_installer_main.h"
#include "installer_dialogs.h"

// The pages receive the wizard while it is still being built, so their constructors may store the
// pointer but must not call through it.
InstallerWizard::InstallerWizard(InstallerDialogs &dialogs, QWidget *parent)
    : QWizard(parent),
      m_dialogs(dialogs),
      m_packagePath(QString::fromUtf8(ril::setup::own_executable_path())),
      m_formMain(new TFormInstallerMain(this)),
      m_form2nd(new TFormInstaller2nd(this)),
      m_form3rd(new TFormInstaller3rd(this)),
      m_form4th(new TFormInstaller4th(this))
{
    setWindowTitle(QStringLiteral("RIL installer v1.0"));
    QPalette silver = palette();
    silver.setColor(QPalette::Window, QColor(192, 192, 192));
    setPalette(silver);
    // The pages carry their own buttons; the wizard's stay hidden and never
    // take Return.
    setButtonLayout({});
    setOption(QWizard::NoDefaultButton);
    // next() and back() follow the order in which the pages are added.
    addPage(m_formMain);
    addPage(m_form2nd);
    addPage(m_form3rd);
    addPage(m_form4th);
}

// The caller owns the opened file through package. The index is also passed to package_message
// when the status is a fault.
QString InstallerWizard::openPackage(ril::setup::unique_fd &package, ril::setup::package_index &index) const
{
    using namespace ril::setup;
    package = unique_fd(::open(QFile::encodeName(m_packagePath).constData(), O_RDONLY | O_CLOEXEC));
    if (!package.valid())
        return QStringLiteral("Install program cannot be read: ") + m_packagePath + QStringLiteral(": ") +
               QString::fromLocal8Bit(std::strerror(errno));
    package_status status = read_package_index(package.get(), index);
    if (status == package_status::ok)
        return {};
    return QString::fromStdString(package_message(status, index));
}

bool InstallerWizard::checkPackage()
{
    // Both are local: the copy page opens the package again for itself.
    ril::setup::unique_fd package;
    ril::setup::package_index index;
    const QString fault = openPackage(package, index);
    if (!fault.isEmpty()) {
        showError(fault);
        endProgram(1);
        return false;
    }
    m_requiredSpace = ril::setup::required_space(index);
    return true;
}

void InstallerWizard::showError(const QString &text)
{
    m_dialogs.tell(this, QStringLiteral("Error"), text);
}

bool InstallerWizard::askToCancel(QWidget *parent)
{
    return m_dialogs.askOkCancel(parent, QStringLiteral("Information"),
                                 QStringLiteral("Do you want to cancel install process?"));
}

void InstallerWizard::endProgram(int status)
{
    // The first call wins: later ones change neither the status nor the files, and emit no second
    // signal.
    if (m_ended)
        return;
    m_ended = true;
    m_exitStatus = status;
    // Goes by whether the copy finished, not by status: a finished copy whose settings file could
    // not be written ends with 1 but keeps its files.
    if (m_form3rd->isDone())
        m_form3rd->stopCopying();
    else
        m_form3rd->takeBackInstall();
    hide();
    emit programEnded(status);
}

bool InstallerWizard::takeBackTarget()
{
    // A folder the wizard did not make is not even tried. When removal fails, m_targetMade stays
    // true, so a later call can try again.
    if (!m_targetMade || !ril::setup::remove_empty_folder(m_target.toStdString()))
        return false;
    m_targetMade = false;
    return true;
}

void InstallerWizard::reject()
{
    // QWizard::reject is not called, so the window closes through endProgram alone and stays open
    // when the user declines to cancel.
    if (currentPage() == m_form3rd)
        m_form3rd->FormClose();
    else if (currentPage() == m_form2nd)
        m_form2nd->FormClose();
    else
        endProgram(0);
}

void InstallerWizard::showEvent(QShowEvent *event)
{
    QWizard::showEvent(event);
    // Centres the window at its first showing, so a later one leaves it where the user moved it.
    // With no screen the flag stays false and the next showing tries again.
    if (m_centred || !screen())
        return;
    m_centred = true;
    QRect frame = frameGeometry();
    // A frame of 600 by 400 on a free area of 1920 by 1080 starting at 0,0 gets its top left
    // corner at 660,340.
    frame.moveCenter(screen()->availableGeometry().center());
    move(frame.topLeft());
}
