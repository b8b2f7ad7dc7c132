// The installer's window: a wizard of four pages (welcome, target, copy,
// final). Each page has its own buttons; the wizard's are not shown. The
// wizard holds what the pages share: the dialogs, the package's path, the
// target folder and the end of the program.
#pragma once

#include <QString>
#include <QWizard>
#include <cstdint>

#include "core/file_io.h"
#include "core/package_index.h"

class InstallerDialogs;
class TFormInstallerMain;
class TFormInstaller2nd;
class TFormInstaller3rd;
class TFormInstaller4th;

class InstallerWizard : public QWizard
{
    Q_OBJECT

public:
    explicit InstallerWizard(InstallerDialogs &dialogs, QWidget *parent = nullptr);

    InstallerDialogs &dialogs() const { return m_dialogs; }

    // The file that carries the package: the installer's own executable.
    QString packagePath() const { return m_packagePath; }
    void setPackagePath(const QString &path) { m_packagePath = path; }

    // Opens and indexes the package; answers the text of its fault, empty
    // when it can be installed.
    QString openPackage(ril::setup::unique_fd &package, ril::setup::package_index &index) const;
    // Reads the package before a folder is asked for or made: a fault shows
    // its box and ends the program. Keeps the space the package asks for.
    bool checkPackage();
    std::uint64_t requiredSpace() const { return m_requiredSpace; }

    // The target folder, set when the copy page is entered; made tells
    // whether the wizard made it.
    QString target() const { return m_target; }
    void setTarget(const QString &target, bool made)
    {
        m_target = target;
        m_targetMade = made;
    }
    // Removes the target folder when the wizard made it and it is empty;
    // true when it did.
    bool takeBackTarget();

    TFormInstallerMain *formMain() const { return m_formMain; }
    TFormInstaller2nd *form2nd() const { return m_form2nd; }
    TFormInstaller3rd *form3rd() const { return m_form3rd; }
    TFormInstaller4th *form4th() const { return m_form4th; }

    // An error box: caption "Error", OK.
    void showError(const QString &text);
    // The question Cancel asks; true for OK.
    bool askToCancel(QWidget *parent);
    // Stops copying, closes the window and reports the exit status, once.
    // An install that did not end is taken back first.
    void endProgram(int status);
    bool hasEnded() const { return m_ended; }
    int exitStatus() const { return m_exitStatus; }

signals:
    void programEnded(int status);

protected:
    // Closing the window or Escape, as the page's Cancel: the target page
    // (which has none of its own) asks first, the copy page too while
    // copying.
    void reject() override;
    void showEvent(QShowEvent *event) override;

private:
    InstallerDialogs &m_dialogs;
    QString m_packagePath;
    std::uint64_t m_requiredSpace = 0;
    QString m_target;
    bool m_targetMade = false;
    TFormInstallerMain *m_formMain;
    TFormInstaller2nd *m_form2nd;
    TFormInstaller3rd *m_form3rd;
    TFormInstaller4th *m_form4th;
    bool m_centred = false;
    bool m_ended = false;
    int m_exitStatus = 0;
};
