// The wizard, headless, with the folder chooser and the message boxes
// answered by the test; the copy page runs over a real package made by
// pakjoin from the test stage.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "core/copy_step.h"
#include "core/settings_file.h"
#include "form_installer_2nd.h"
#include "form_installer_3rd.h"
#include "form_installer_4th.h"
#include "form_installer_main.h"
#include "installer_wizard.h"
#include "path_button.h"
#include "path_text.h"
#include "scripted_dialogs.h"
#include "setup_fixtures.h"
#include "wizard_ticks.h"

using namespace ril::setup;
using ril::setup::testing::installed_tree;
using ril::setup::testing::raw_package;
using ril::setup::testing::Scratch;
using ril::setup::testing::tree_below;
using ril::setup::testing::tree_file;

namespace {

QString q(const std::string &s) { return QString::fromStdString(s); }

bool isBold(const QWidget *label) { return label->font().bold(); }

}  // namespace

class WizardTest : public QObject
{
    Q_OBJECT

private:
    ScriptedDialogs *dialogs = nullptr;
    InstallerWizard *wizard = nullptr;

    // Welcome -> target -> copy page, installing into parent + "/RIL".
    void enterCopyPage(const std::string &parent)
    {
        dialogs->folders << q(parent);
        dialogs->answers << true;
        wizard->formMain()->BitBtn2->click();
        wizard->form2nd()->BitBtn2->click();
    }

private slots:
    void init()
    {
        ::umask(022);
        dialogs = new ScriptedDialogs;
        wizard = new InstallerWizard(*dialogs);
        wizard->setPackagePath(QStringLiteral(SETUP_TEST_PACKAGE));
        wizard->show();
    }

    void cleanup()
    {
        delete wizard;
        delete dialogs;
    }

    void pagesShowTheirTexts()
    {
        QCOMPARE(wizard->windowTitle(), QStringLiteral("RIL installer v1.0"));
        const QWizardPage *pages[] = {wizard->formMain(), wizard->form2nd(), wizard->form3rd(), wizard->form4th()};
        const char *classes[] = {"TFormInstallerMain", "TFormInstaller2nd", "TFormInstaller3rd", "TFormInstaller4th"};
        for (int i = 0; i < 4; i++) {
            QCOMPARE(pages[i]->title(), QStringLiteral("RIL installer v1.0"));
            QCOMPARE(pages[i]->metaObject()->className(), classes[i]);
            QCOMPARE(wizard->page(i), pages[i]);
        }
        QCOMPARE(wizard->currentPage(), wizard->formMain());
        QVERIFY(isBold(wizard->formMain()->LabelLine1));
        QVERIFY(!isBold(wizard->formMain()->LabelLine2));
        QCOMPARE(wizard->formMain()->BitBtn2->text(), QStringLiteral("&Next >"));
        QCOMPARE(wizard->form2nd()->LabelRequiresSpaceMB->text(), QStringLiteral("0 MB"));
        QCOMPARE(wizard->form3rd()->ProgressBarFile->toolTip(), QStringLiteral("Portition of current file installed"));
        QCOMPARE(wizard->form3rd()->Timer->interval(), 20);
        QVERIFY(isBold(wizard->form4th()->LabelLine2));
    }

    void welcomeCancelEndsTheProgram()
    {
        QSignalSpy ended(wizard, &InstallerWizard::programEnded);
        wizard->formMain()->BitBtn1->click();
        QCOMPARE(ended.count(), 1);
        QCOMPARE(ended.at(0).at(0).toInt(), 0);
        QVERIFY(!wizard->isVisible());
    }

    void theChosenFolderGetsRil()
    {
        dialogs->folders << QString() << QStringLiteral("/");
        wizard->formMain()->BitBtn2->click();
        QCOMPARE(wizard->currentPage(), wizard->formMain());
        QCOMPARE(dialogs->prompts.value(0), QStringLiteral("Select directory to which install the RIL application:"));

        wizard->formMain()->BitBtn2->click();
        TFormInstaller2nd *target = wizard->form2nd();
        QCOMPARE(wizard->currentPage(), target);
        QCOMPARE(target->ButtonInstallDirectory->text(), QStringLiteral("/RIL"));
        QCOMPARE(target->LabelTotalSpaceMB->text(), q(megabytes_text(disk_space_at("/").total)));
        QCOMPARE(target->LabelDiskSpaceStatus->text(), QStringLiteral("Enough diskspace for installation."));

        dialogs->folders << QStringLiteral("/opt/") << QString();
        target->ButtonInstallDirectory->click();
        QCOMPARE(target->candidate(), QStringLiteral("/opt/RIL"));
        target->ButtonInstallDirectory->click();   // cancelled: no change
        QCOMPARE(target->candidate(), QStringLiteral("/opt/RIL"));
        target->BitBtn1->click();
        QCOMPARE(wizard->currentPage(), wizard->formMain());
        QVERIFY(dialogs->boxes.isEmpty());
    }

    void nextChecksSpaceAndFolder()
    {
        Scratch scratch;
        dialogs->folders << q(scratch.path() + "/no/such");
        wizard->formMain()->BitBtn2->click();
        TFormInstaller2nd *target = wizard->form2nd();
        const QString T = q(scratch.path() + "/no/such/RIL");

        target->showDiskSpace(disk_space{10 << 20, target->requiredSpace() - 1});
        QCOMPARE(target->LabelDiskSpaceStatus->text(), QStringLiteral("ERROR: Not enough diskspace for installation."));
        target->BitBtn2->click();
        QCOMPARE(dialogs->boxes.last().caption, QStringLiteral("Not enough diskspace"));
        QCOMPARE(dialogs->boxes.last().text, QStringLiteral("Please free some diskspace or select another drive"));
        QCOMPARE(wizard->currentPage(), target);

        target->RefreshDiskSpace();
        dialogs->answers << true;    // create it: its parent is missing
        target->BitBtn2->click();
        QCOMPARE(dialogs->boxes.at(1).text, QStringLiteral("Target directory ") + T +
                                                 QStringLiteral(" does not exist, do you want to create it?"));
        QCOMPARE(dialogs->boxes.last().caption, QStringLiteral("Error"));
        QCOMPARE(dialogs->boxes.last().text,
                 QStringLiteral("Unable to create target directory ") + T + QStringLiteral(": No such file or directory"));
        QCOMPARE(wizard->currentPage(), target);

        dialogs->folders << q(scratch.path());
        target->ButtonInstallDirectory->click();
        dialogs->answers << false;   // do not create it
        target->BitBtn2->click();
        QVERIFY(!folder_exists(scratch.path() + "/RIL"));
        QCOMPARE(wizard->currentPage(), target);

        ::mkdir((scratch.path() + "/RIL").c_str(), 0700);
        dialogs->answers << false;   // it exists: do not install there
        target->BitBtn2->click();
        QCOMPARE(dialogs->boxes.last().text, QStringLiteral("Target directory ") + q(scratch.path()) +
                                                 QStringLiteral("/RIL already exists, do you still want to install to the selected directory?"));
        QCOMPARE(dialogs->boxes.last().caption, QStringLiteral("Information"));
        QCOMPARE(wizard->currentPage(), target);
        QVERIFY(!wizard->hasEnded());
    }

    // The space asked for is what the package holds: a library of 3.99 MB
    // (in a folder of its own) does not fit 4 MB free.
    void theSpaceAskedForIsWhatThePackageHolds()
    {
        Scratch scratch;
        raw_package p;
        p.entry("lib\\libril.so", std::string(4183000, 'l'));
        wizard->setPackagePath(q(scratch.write("installer", p.file())));
        dialogs->folders << q(scratch.path());
        wizard->formMain()->BitBtn2->click();
        TFormInstaller2nd *target = wizard->form2nd();
        QCOMPARE(target->LabelRequiresSpaceMB->text(), QStringLiteral("5 MB"));

        target->showDiskSpace(disk_space{100 << 20, 4 << 20});
        QCOMPARE(target->LabelFreeSpaceMB->text(), QStringLiteral("4 MB"));
        QCOMPARE(target->LabelDiskSpaceStatus->text(), QStringLiteral("ERROR: Not enough diskspace for installation."));
        target->BitBtn2->click();
        QCOMPARE(dialogs->boxes.size(), 1);
        QCOMPARE(dialogs->boxes.last().caption, QStringLiteral("Not enough diskspace"));
        QCOMPARE(wizard->currentPage(), target);

        // The file's 1,022 blocks, the folder's, the target's and the
        // settings file's: 4,198,400 bytes.
        target->showDiskSpace(disk_space{100 << 20, 4198400});
        QCOMPARE(target->LabelDiskSpaceStatus->text(), QStringLiteral("Enough diskspace for installation."));
        dialogs->answers << false;   // do not make the target
        target->BitBtn2->click();
        QCOMPARE(dialogs->boxes.size(), 2);
        QCOMPARE(dialogs->boxes.last().caption, QStringLiteral("Information"));
    }

    void aMissingTargetIsMadeAndTheCopyStarts()
    {
        Scratch scratch;
        enterCopyPage(scratch.path());
        struct stat st;
        QCOMPARE(::stat((scratch.path() + "/RIL").c_str(), &st), 0);
        QCOMPARE(st.st_mode & 07777, 0755u);
        QCOMPARE(wizard->currentPage(), wizard->form3rd());
        QCOMPARE(wizard->target(), q(scratch.path() + "/RIL"));
        QVERIFY(wizard->form3rd()->Timer->isActive());
        QCOMPARE(wizard->form4th()->LabelLine2->text(), q(scratch.path() + "/RIL/rilshell"));
    }

    // A package that cannot be installed is refused by the welcome page's
    // Next, before a folder is asked for or made: so is one the copy step
    // would refuse (two files on one path, a name that leaves the folder).
    // The box says what is wrong: a package cut short (the installer file
    // was not copied whole) is not a missing one, and a corrupted one names
    // the entry at fault.
    void packageErrorsEndTheProgram()
    {
        Scratch scratch;
        const std::string whole = ril::setup::testing::read_file(SETUP_TEST_PACKAGE);
        const std::size_t first = get_u32le(reinterpret_cast<const unsigned char *>(whole.data()) + whole.size() - 8);
        const std::size_t pakjoin = ril::setup::testing::read_file(SETUP_TEST_STAGE "/bin/pakjoin").size();
        const QString cut = QStringLiteral("Install package is incomplete, the installer file was cut short: ");
        const QString again = QStringLiteral(" (please copy the installer again)");
        const std::pair<std::string, QString> cases[] = {
            {scratch.write("program", std::string(4000, 'p')),
             QStringLiteral("Install package not found (please run pakjoin.exe prior running install)")},
            {scratch.write("unpacked", whole.substr(0, first)),
             QStringLiteral("Install package not found (please run pakjoin.exe prior running install)")},
            {scratch.write("cut", whole.substr(0, first + std::string("bin\\pakjoin").size() + 5 + 1000)),
             cut + q("it breaks off after 1000 of the " + std::to_string(pakjoin) +
                     " bytes of bin/pakjoin; the rest of bin/pakjoin, any files after it and the package's end "
                     "record are missing") + again},
            {scratch.write("cut-end", whole.substr(0, whole.size() - 5)),
             cut + QStringLiteral("its files are whole, but the last 5 bytes of the package's 12-byte end "
                                  "record are missing") + again},
            {scratch.write("short", "0123456789a"),
             QStringLiteral("Install program is corrupted: it is only 11 bytes long, shorter than a package's "
                            "end record (12 bytes)")},
            {scratch.file("missing"),
             q("Install program cannot be read: " + scratch.file("missing") + ": No such file or directory")},
            {scratch.write("twice", raw_package().entry("bin\\rilshell", "1").entry("bin/rilshell", "2").file()),
             QStringLiteral("Install program is corrupted: more than one of its files would be installed as bin/rilshell")},
            {scratch.write("up", raw_package().entry("readme.txt", "1").entry("..\\outside", "2").file()),
             QStringLiteral("Install program is corrupted: the name \"../outside\" of the entry after readme.txt "
                            "has \"..\" in it, which leads out of the install folder")},
            {scratch.write("oversized", raw_package().entry("a", "1").entry_sized("b\\c", 70000, "cc").file()),
             QStringLiteral("Install program is corrupted: b/c holds 70000 bytes by its size, but only 2 are left "
                            "before the package's end record")},
        };
        for (const auto &[path, message] : cases) {
            cleanup();
            init();
            wizard->setPackagePath(q(path));
            QSignalSpy ended(wizard, &InstallerWizard::programEnded);
            dialogs->folders << q(scratch.path());
            dialogs->answers << true;
            wizard->formMain()->BitBtn2->click();
            QCOMPARE(dialogs->boxes.size(), 1);
            QCOMPARE(dialogs->boxes.last().caption, QStringLiteral("Error"));
            QCOMPARE(dialogs->boxes.last().text, message);
            QVERIFY(dialogs->prompts.isEmpty());
            QCOMPARE(ended.count(), 1);
            QCOMPARE(wizard->exitStatus(), 1);
            QVERIFY(!wizard->isVisible());
            QVERIFY(::access((scratch.path() + "/RIL").c_str(), F_OK) != 0);
        }
    }

    // A package that the copy page refuses after all (it changed since the
    // welcome page read it) ends the program: a target the wizard made goes,
    // a folder the user had stays with everything in it.
    void aStopAfterTheTargetPageRemovesOnlyAMadeTarget_data()
    {
        QTest::addColumn<bool>("existing");
        QTest::newRow("a target the wizard made") << false;
        QTest::newRow("a folder the user had") << true;
    }

    void aStopAfterTheTargetPageRemovesOnlyAMadeTarget()
    {
        QFETCH(bool, existing);
        Scratch scratch;
        const std::string T = scratch.path() + "/RIL";
        if (existing)
            scratch.write("RIL/empty/.keep", "");
        const auto before = existing ? tree_below(T) : std::map<std::string, tree_file>{};
        const std::string package = scratch.write("installer", raw_package().entry("a", "1").file());
        wizard->setPackagePath(q(package));
        dialogs->folders << q(scratch.path());
        wizard->formMain()->BitBtn2->click();
        QCOMPARE(wizard->currentPage(), wizard->form2nd());
        scratch.write("installer", raw_package().entry("a", "1").entry("a", "2").file());
        dialogs->answers << true;
        wizard->form2nd()->BitBtn2->click();
        QCOMPARE(dialogs->boxes.last().caption, QStringLiteral("Error"));
        QCOMPARE(dialogs->boxes.last().text,
                 QStringLiteral("Install program is corrupted: more than one of its files would be installed as a"));
        QVERIFY(wizard->hasEnded());
        QCOMPARE(wizard->exitStatus(), 1);
        if (existing)
            QCOMPARE(tree_below(T), before);
        else
            QVERIFY(::access(T.c_str(), F_OK) != 0);
    }

    // The installed tree equals the staged folder byte for byte, programs
    // 0755, other files 0644, folders 0755, but for rilshell.ini.
    void installsTheRealPackage()
    {
        Scratch scratch;
        enterCopyPage(scratch.path());
        const std::string T = scratch.path() + "/RIL";
        TFormInstaller3rd *copy = wizard->form3rd();
        copyToTheEnd(*wizard);
        QVERIFY(copy->isDone());
        QCOMPARE(copy->LabelHeadline->text(), QStringLiteral("Installation done"));
        QCOMPARE(copy->LabelFile->text(), QStringLiteral("Files installed, press Done-button"));
        QCOMPARE(copy->BitBtn1->text(), QStringLiteral("&Done"));
        QCOMPARE(copy->ProgressBarFile->value(), 100);
        QCOMPARE(copy->ProgressBarInstallationProcess->value(), 100);
        QCOMPARE(copy->ListBoxLog->item(0)->text(), q("Created directory " + T + "/bin"));
        QCOMPARE(copy->ListBoxLog->item(1)->text(), q("File " + T + "/bin/pakjoin installed"));

        copy->BitBtn1->click();
        QCOMPARE(wizard->currentPage(), wizard->form4th());
        std::map<std::string, tree_file> expected = installed_tree(SETUP_TEST_STAGE);
        expected["rilshell.ini"].bytes = settings_text();
        QCOMPARE(tree_below(T), expected);
        QCOMPARE(dialogs->boxes.size(), 1);   // the question whether to make the target

        QSignalSpy ended(wizard, &InstallerWizard::programEnded);
        wizard->form4th()->ButtonExit->click();
        QCOMPARE(ended.count(), 1);
        QCOMPARE(wizard->exitStatus(), 0);
    }

    // Ten thousand tiny files take a few ticks of the timer, not two each
    // (20,000 ticks of 20 ms): a tick copies for its slice, whatever the files.
    void manyTinyFilesTakeFewTicks()
    {
        Scratch scratch;
        const int files = 10000;
        raw_package p;
        for (int i = 0; i < files; i++)
            p.entry("d" + std::to_string(i % 10) + "\\f" + std::to_string(i), std::string(1, char('a' + i % 26)));
        wizard->setPackagePath(q(scratch.write("installer", p.file())));
        enterCopyPage(scratch.path());
        TFormInstaller3rd *copy = wizard->form3rd();
        copy->Timer->stop();
        int ticks = 0;
        while (ticks < 2 * files && !copy->isDone() && !wizard->hasEnded()) {
            copy->TimerTimer();
            ticks++;
        }
        qInfo("%d files in %d ticks", files, ticks);
        QVERIFY(copy->isDone());
        QVERIFY2(ticks <= files / 10, qPrintable(QString::number(ticks)));
        QCOMPARE(copy->ListBoxLog->count(), files + 10);
        const std::string T = scratch.path() + "/RIL";
        QCOMPARE(copy->ListBoxLog->item(files + 9)->text(), q("File " + T + "/d9/f9999 installed"));
        QCOMPARE(copy->ProgressBarInstallationProcess->value(), 100);
        std::size_t made = 0;
        for (auto it = std::filesystem::recursive_directory_iterator(T); it != decltype(it)(); ++it)
            made++;
        QCOMPARE(made, std::size_t(files + 10));
        QCOMPARE(ril::setup::testing::read_file(T + "/d9/f9999"), std::string("p"));
    }

    // While the cancel question is open the copy waits, whether Cancel or
    // closing the window asked it; No lets it go on by itself to the end,
    // and Done writes the settings file as after any copy.
    void theCancelQuestionPausesTheCopy()
    {
        Scratch scratch;
        enterCopyPage(scratch.path());
        const std::string T = scratch.path() + "/RIL";
        TFormInstaller3rd *copy = wizard->form3rd();
        copy->setSliceLength(std::chrono::seconds(0));   // a step a tick: the copy outlasts the question
        QVERIFY(QTest::qWaitFor([&] { return copy->copyState().copied > 0; }, 5000));
        QList<std::uint64_t> asked, answered;
        dialogs->whileAsking = [&] {
            asked << copy->copyState().copied;
            QTest::qWait(10 * copy->Timer->interval());
            answered << copy->copyState().copied;
        };
        dialogs->answers << false << false;
        copy->BitBtn1->click();
        wizard->close();
        QCOMPARE(dialogs->boxes.size(), 3);
        for (int i : {1, 2}) {
            QCOMPARE(dialogs->boxes.at(i).caption, QStringLiteral("Information"));
            QCOMPARE(dialogs->boxes.at(i).text, QStringLiteral("Do you want to cancel install process?"));
        }
        QCOMPARE(answered, asked);
        QVERIFY(wizard->isVisible());
        QVERIFY(!wizard->hasEnded());

        dialogs->whileAsking = nullptr;
        copy->setSliceLength(std::chrono::milliseconds(15));
        QVERIFY(QTest::qWaitFor([&] { return copy->isDone(); }, 30000));
        copy->BitBtn1->click();
        QCOMPARE(wizard->currentPage(), wizard->form4th());
        std::map<std::string, tree_file> expected = installed_tree(SETUP_TEST_STAGE);
        expected["rilshell.ini"].bytes = settings_text();
        QCOMPARE(tree_below(T), expected);
        wizard->form4th()->ButtonExit->click();
        QCOMPARE(wizard->exitStatus(), 0);
    }

    // Yes stops the copy and takes back what it installed, the unfinished
    // file included. A target the wizard made goes with it; in a folder the
    // user had, everything of the user's stays, and so do the files put in
    // place of files of the same name (what they replaced is gone). The
    // program ends with 1: nothing was installed.
    void cancelTakesBackTheInstall_data()
    {
        QTest::addColumn<bool>("existing");
        QTest::newRow("a target the wizard made") << false;
        QTest::newRow("a folder the user had") << true;
    }

    void cancelTakesBackTheInstall()
    {
        QFETCH(bool, existing);
        Scratch scratch;
        const std::string T = scratch.path() + "/RIL";
        std::map<std::string, tree_file> before;
        if (existing) {
            scratch.write("RIL/mine.txt", "the user's");
            scratch.write("RIL/datasets/own.dat", "the user's data");
            scratch.write("RIL/readme.txt", "the user's readme");
            before = tree_below(T);
        }
        enterCopyPage(scratch.path());
        TFormInstaller3rd *copy = wizard->form3rd();
        QVERIFY(copy->Timer->isActive());
        copy->Timer->stop();
        copy->setSliceLength(std::chrono::seconds(0));
        // Up to the middle of rilshell.ini, the last file but one, with the
        // timer running again when Cancel is pressed.
        const auto &state = copy->copyState();
        while (!wizard->hasEnded() &&
               !(state.current < state.index.entries.size() &&
                 state.index.entries[state.current].name == "rilshell.ini" && state.file.valid()))
            copy->TimerTimer();
        QVERIFY(!wizard->hasEnded());
        QVERIFY(tree_below(T).size() > before.size() + 5);
        copy->Timer->start();
        dialogs->answers << true;
        copy->BitBtn1->click();

        QVERIFY(wizard->hasEnded());
        QCOMPARE(wizard->exitStatus(), 1);
        QVERIFY(!copy->Timer->isActive());
        QCOMPARE(dialogs->boxes.at(1).text, QStringLiteral("Do you want to cancel install process?"));
        QCOMPARE(dialogs->boxes.size(), 3);
        QCOMPARE(dialogs->boxes.last().caption, QStringLiteral("Information"));
        if (!existing) {
            QVERIFY(!folder_exists(T));
            QVERIFY(::access(T.c_str(), F_OK) != 0);
            QCOMPARE(dialogs->boxes.last().text,
                     q("Install process cancelled. The folder " + T + " and everything installed in it were removed."));
            return;
        }
        std::map<std::string, tree_file> expected = before;
        expected["readme.txt"] = installed_tree(SETUP_TEST_STAGE).at("readme.txt");
        QCOMPARE(tree_below(T), expected);
        QCOMPARE(dialogs->boxes.last().text,
                 q("Install process cancelled. Everything installed in " + T +
                   " was removed but for 1 file put in place of one of the same name."));
    }

    // A copy error ends the program and takes back what was installed; the
    // box says so. Here the user's folder held a link where a folder goes.
    void aCopyErrorEndsTheProgram()
    {
        Scratch scratch;
        Scratch outside;
        const std::string T = scratch.path() + "/RIL";
        ::mkdir(T.c_str(), 0755);
        ::symlink(outside.path().c_str(), (T + "/help").c_str());
        const auto before = tree_below(T);
        enterCopyPage(scratch.path());
        copyToTheEnd(*wizard);
        QCOMPARE(dialogs->boxes.last().caption, QStringLiteral("Error"));
        QCOMPARE(dialogs->boxes.last().text, q("Unable to create directory " + T + "/help\n" +
                                               "Everything installed in " + T + " was removed."));
        QVERIFY(wizard->hasEnded());
        QCOMPARE(wizard->exitStatus(), 1);
        QVERIFY(tree_below(outside.path()).empty());
        QCOMPARE(tree_below(T), before);
    }

    // Closing the window once the copy is done ends the install as Done
    // does: the settings file is written, the exit status 0.
    void closingAfterTheCopyWritesTheSettingsFile()
    {
        Scratch scratch;
        enterCopyPage(scratch.path());
        QVERIFY(copyToTheEnd(*wizard));
        wizard->close();
        QVERIFY(wizard->hasEnded());
        QCOMPARE(wizard->exitStatus(), 0);
        QCOMPARE(ril::setup::testing::read_file(scratch.path() + "/RIL/rilshell.ini"), settings_text());
        QCOMPARE(dialogs->boxes.size(), 1);   // the question whether to make the target
    }

    void aSettingsFileThatCannotBeWrittenKeepsTheCopyPage()
    {
        Scratch scratch;
        enterCopyPage(scratch.path());
        copyToTheEnd(*wizard);
        const std::string ini = scratch.path() + "/RIL/rilshell.ini";
        ::unlink(ini.c_str());
        ::mkdir(ini.c_str(), 0755);
        wizard->form3rd()->BitBtn1->click();
        QCOMPARE(dialogs->boxes.last().caption, QStringLiteral("Error"));
        QCOMPARE(dialogs->boxes.last().text, q("Unable to write to file " + ini));
        QCOMPARE(wizard->currentPage(), wizard->form3rd());
        QVERIFY(!wizard->hasEnded());
        wizard->close();                      // tries once more, and says so
        QCOMPARE(dialogs->boxes.size(), 3);
        QCOMPARE(dialogs->boxes.last().text, q("Unable to write to file " + ini));
        QCOMPARE(wizard->exitStatus(), 1);
        QVERIFY(folder_exists(scratch.path() + "/RIL/bin"));   // the files stay: the copy was done
    }
};

QTEST_MAIN(WizardTest)
#include "wizard_test.moc"
