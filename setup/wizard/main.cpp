// installer: the setup program. Copies the package appended to its own
// executable into a folder the user picks.
#include <QApplication>

#include "installer_wizard.h"
#include "standard_dialogs.h"

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Installer"));
    // The program ends through the wizard alone, with its exit status.
    QApplication::setQuitOnLastWindowClosed(false);
    StandardDialogs dialogs;
    InstallerWizard wizard(dialogs);
    QObject::connect(&wizard, &InstallerWizard::programEnded, &app,
                     [](int status) { QCoreApplication::exit(status); });
    wizard.show();
    return QApplication::exec();
}
