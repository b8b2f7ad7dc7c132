// The release package as a person installs and starts it: the wizard, over
// ril_installer (the staged folder packed by pakjoin), copies it into a
// scratch target and writes the settings file; the installed rilshell then
// starts there, headless, with the shell's end-to-end harness. This is the
// one setup test that runs the shell.
#include <sys/stat.h>

#include <QPushButton>
#include <QTest>

#include "core/settings_file.h"
#include "form_installer_2nd.h"
#include "form_installer_3rd.h"
#include "form_installer_4th.h"
#include "form_installer_main.h"
#include "installer_wizard.h"
#include "scripted_dialogs.h"
#include "setup_fixtures.h"
#include "testing/staged_shell.h"
#include "wizard_ticks.h"

using namespace ril::setup;
using ril::setup::testing::installed_tree;
using ril::setup::testing::Scratch;
using ril::setup::testing::tree_below;
using ril::setup::testing::tree_file;

class InstalledShellTest : public QObject
{
    Q_OBJECT

private slots:
    // The installed tree is the staged folder with the 24-line settings
    // file; the shell started in it runs vore.cmd without a single box
    // (no "Macrofile vore.cmd cannot be found.") and ends on SIGTERM with
    // status 0, writing its settings back around the installer's lines.
    void theInstalledShellStartsWithoutABox()
    {
        ::umask(022);
        Scratch scratch;
        ScriptedDialogs dialogs;
        InstallerWizard wizard(dialogs);
        wizard.setPackagePath(QStringLiteral(RIL_INSTALLER_PACKAGE));
        wizard.show();
        dialogs.folders << QString::fromStdString(scratch.path());
        dialogs.answers << true;             // make the target
        wizard.formMain()->BitBtn2->click();
        wizard.form2nd()->BitBtn2->click();
        QVERIFY(copyToTheEnd(wizard));
        wizard.form3rd()->BitBtn1->click();  // Done
        QCOMPARE(wizard.currentPage(), wizard.form4th());
        QCOMPARE(dialogs.boxes.size(), 1);

        const std::string T = scratch.path() + "/RIL";
        std::map<std::string, tree_file> expected = installed_tree(RIL_STAGE_DIR);
        QVERIFY(expected.count("vore.cmd") == 1);
        expected["rilshell.ini"].bytes = settings_text();
        QVERIFY(tree_below(T) == expected);

        // A last start-up file runs the shipped examples as the console
        // does in the installed folder, then tells when vore.cmd has run,
        // and what it made: its macros, and /vore/ok from ok_matrix.dat in
        // the program folder.
        StagedShell shell(QString::fromStdString(T));
        QVERIFY(shell.Ready());
        QByteArray settings = shell.ReadFile(QStringLiteral("rilshell.ini"));
        settings.replace("Macrofile=vore.cmd\r\n", "Macrofile=vore.cmd,started.cmd\r\n");
        shell.WriteFile(QStringLiteral("rilshell.ini"), settings);
        shell.WriteFile(QStringLiteral("started.cmd"), "echo -on\n"
                                                       "stop -off\n"
                                                       "cmdlog -o examples.txt\n"
                                                       "runcmd examples/survey.cmd\n"
                                                       "runcmd $~examples/clusters_map.cmd\n"
                                                       "runcmd $~examples/shapes.cmd\n"
                                                       "cmdlog -o started.txt\n"
                                                       "if -exist /macros/vore_TrainEvent -cmd echo has macros:\n"
                                                       "if -exist /vore/ok -cmd echo has ok:\n"
                                                       "cmdlog -off\n");
        QVERIFY(shell.Start());
        QVERIFY2(shell.WaitForFile(QStringLiteral("started.txt")), shell.ErrorOutput().constData());
        QCOMPARE(shell.Terminate(), 0);
        QCOMPARE(shell.PromptLog(), QStringList());
        const QByteArray started = shell.ReadFile(QStringLiteral("started.txt"));
        QVERIFY2(started.contains("\nhas macros\n") && started.contains("\nhas ok\n"), started.constData());
        const QByteArray examples = shell.ReadFile(QStringLiteral("examples.txt"));
        QVERIFY2(examples.contains("The completed survey is in survey_imputed.txt.") &&
                     !examples.contains("Returned error"),
                 examples.constData());
        for (const char *made : {"survey_imputed.txt", "clusters_map.eps", "shapes_mask.gif"})
            QVERIFY2(!shell.ReadFile(QString::fromLatin1(made)).isEmpty(), made);
        const QString ini = QString::fromUtf8(shell.ReadFile(QStringLiteral("rilshell.ini")));
        // The installed folder's own paths stay unnamed: a copy of it runs
        // from where it lies.
        for (const QString &line : {QStringLiteral("Path=\r\nProgPath=\r\nIncludePath=\r\n"),
                                    QStringLiteral("Tabbed=True")})
            QVERIFY2(ini.contains(line), qPrintable(line + QStringLiteral(" in\n") + ini));
    }
};

QTEST_MAIN(InstalledShellTest)
#include "installed_shell_test.moc"
