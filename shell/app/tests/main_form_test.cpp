// The main window on the fake engine: start-up from the settings file and
// the command line, the flags, the shut-down writes and the window keys.
#include "forms/main_form.h"
#include "core/engine_binding.h"
#include "protocol/macros.h"
#include "protocol/name_space.h"
#include "settings/ini_file.h"
#include "testing/main_form_fixture.h"
#include "views/ril_command_view.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QListWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gmock/gmock.h>

#include <functional>
#include <memory>
#include <stdexcept>

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

using namespace Qt::StringLiterals;

namespace {

// A pass over the descriptions that fails for one file, as a bad line does.
class FailingPassForm : public TMainForm {
public:
    using TMainForm::TMainForm;
    // Takes the place of the real pass and does not call it, so other files pass without their
    // descriptions being read. Just a name ending in bad.cmd throws, which also fits a name given
    // with its folder.
    void ParseFormDescriptions(const QString &FileName) override
    {
        if (FileName.endsWith(QStringLiteral("bad.cmd")))
            throw std::runtime_error("A description line of bad.cmd is wrong.");
    }
};

// tools.cmd is the one file written here, so the window runs on its defaults: the program folder
// serves as the path, the engine's program path and its include path, and no box complains about
// the missing settings file.
TEST_F(MainFormTest, WithoutSettingsTheConsoleToolsAndUiAreThereAndNoBox)
{
    WriteFile(QStringLiteral("tools.cmd"), "# tools\n");
    TMainForm &main = Start();
    EXPECT_EQ(main.windowTitle(), QStringLiteral("RIL"));
    EXPECT_EQ(main.size(), QSize(640, 480));
    ASSERT_EQ(main.FPageControl->count(), 1);
    EXPECT_EQ(main.FPageControl->tabText(0), QStringLiteral("MAIN"));
    EXPECT_NE(main.FConsole, nullptr);
    EXPECT_EQ(main.FPath, config.ProgramFolder);
    EXPECT_EQ(EngineProgPath, config.ProgramFolder);
    EXPECT_EQ(EngineIncludePath, config.ProgramFolder);
    // Line turns the protocol call into the line it sends, so the test compares with what the
    // program's own function produces and does not spell out the command.
    EXPECT_THAT(engine.lines, Contains(Line([] { MakeUiFolder(); })));
    EXPECT_THAT(engine.lines, Contains(Line([] { RunMacroFile(u"tools.cmd"_s, LineRun::Captured); })));
    EXPECT_THAT(prompts.events, IsEmpty());
    EXPECT_TRUE(main.FEchoEvents);
    EXPECT_TRUE(main.FEventUpdate);
    EXPECT_FALSE(main.FDelayedUpdate);
    EXPECT_FALSE(main.FTabbed);
}

// The MAIN console opens with how to get help and how to leave, and keeps
// its lines in the history file the program names (the runner's), where the
// lines of earlier sessions wait for Up.
TEST_F(MainFormTest, TheMainConsoleSaysHowToGetHelpAndKeepsItsLinesAcrossSessions)
{
    // The path and the file have to be there before Start, so that the console finds the earlier
    // session's line when it is made.
    config.HistoryFile = folder.filePath(QStringLiteral("history"));
    // A blank is kept as \040, its octal code, after a first line that marks the format.
    // "echo\040before" therefore comes back as "echo before" on Up.
    WriteFile(QStringLiteral("history"), "_HiStOrY_V2_\necho\\040before\n");
    TMainForm &main = Start();
    QStringList shown;
    for (int i = 0; i < main.FConsole->OutputList->count(); i++)
        shown.append(main.FConsole->OutputList->item(i)->text());
    const QStringList banner = TMainForm::ConsoleBanner();
    // Just the start of the output is compared, since other lines may follow the banner.
    ASSERT_EQ(shown.mid(0, banner.size()), banner);
    for (const char *told : {"\"help\"", "\"help WORD\"", "F1", "\"exit\"", "\"quit\"", "Ctrl-D"})
        EXPECT_TRUE(banner.join(u' ').contains(QLatin1String(told))) << told;

    QTest::keyClick(main.FConsole->CommandLine, Qt::Key_Up);
    EXPECT_EQ(main.FConsole->CommandLine->text(), QStringLiteral("echo before"));
    main.FConsole->CommandLine->setText(QStringLiteral("echo now"));
    QTest::keyClick(main.FConsole->CommandLine, Qt::Key_Return);
    // The new line is in the file as soon as Return is pressed, with the window still open. It
    // comes after the old one and has its blank coded the same way.
    EXPECT_EQ(ReadFile(QStringLiteral("history")),
              QByteArray("_HiStOrY_V2_\necho\\040before\necho\\040now\n"));
}

// Files named as parameters take the place of the Macrofile key, even when they are missing: with
// b.cmd in the settings and gone.cmd as parameter, b.cmd does not run. A missing file gives its
// box in its turn and the files after it still run.
TEST_F(MainFormTest, MacroFilesRunInOrderAndMissingOnesGiveABoxEach)
{
    struct Case {
        QByteArray macrofile;
        QStringList parameters;
        QStringList events;
    };
    // A file named with its folder is run where it lies, in the program
    // folder or elsewhere.
    QTemporaryDir other;
    const QString full = folder.filePath(QStringLiteral("a.cmd"));
    const QString elsewhere = other.filePath(QStringLiteral("app.cmd"));
    const QString gone = other.filePath(QStringLiteral("gone.cmd"));
    // Macrofile is split at commas, with blanks around a name dropped and quotes keeping the blank
    // inside "x y.cmd". An empty place counts as a name: "a.cmd,,b.cmd" and "a.cmd," both give a
    // box whose text has two blanks where the name would stand.
    const Case cases[] = {
        {"a.cmd,,b.cmd", {}, {"run a.cmd", "critical Error: Macrofile  cannot be found.", "run b.cmd"}},
        {"b.cmd , a.cmd", {}, {"run b.cmd", "run a.cmd"}},
        {"\"x y.cmd\",none.cmd", {}, {"run x y.cmd", "critical Error: Macrofile none.cmd cannot be found."}},
        {"b.cmd", {"a.cmd"}, {"run a.cmd"}},
        {"b.cmd", {full, elsewhere}, {"run " + full, "run " + elsewhere}},
        {"b.cmd", {gone}, {"critical Error: Macrofile " + gone + " cannot be found."}},
        {"a.cmd,", {}, {"run a.cmd", "critical Error: Macrofile  cannot be found."}},
    };
    MacroFile(QStringLiteral("a.cmd"));
    MacroFile(QStringLiteral("b.cmd"));
    MacroFile(QStringLiteral("x y.cmd"));
    MacroFile(full);
    MacroFile(elsewhere);
    for (const Case &c : cases) {
        WriteFile(QStringLiteral("rilshell.ini"), "[MAIN]\nMacrofile=" + c.macrofile + "\n");
        // The runs and the boxes happen inside Start, so the list has to be emptied before it and
        // not after.
        prompts.events.clear();
        Start(c.parameters);
        EXPECT_EQ(prompts.events, c.events) << c.macrofile.constData();
        // The window goes first and the engine binding after it, so that each case starts with a
        // new window on a fresh binding.
        form.reset();
        ResetEngineBinding();
    }
}

// Tabbed is on for "true" but not for "yes". The other flags checked here are off for "0" and
// "false" and on for a different word, so "yes" switches NoMain on and even "no" leaves Echoevents
// on.
TEST_F(MainFormTest, FlagWordsFollowTheirTwoRules)
{
    MacroFile(QStringLiteral("a.cmd"));
    WriteFile(QStringLiteral("rilshell.ini"), "[MAIN]\nMacrofile=a.cmd\nTabbed=yes\nNoMain=yes\n"
                                              "InitialUpdate=yes\nEventUpdate=yes\nEchoevents=no\n"
                                              "DelayedUpdate=yes\n");
    TMainForm &main = Start();
    EXPECT_FALSE(main.FTabbed);
    // NoMain=yes leaves out the console and its page, so later code has to expect a null FConsole
    // and a page control without pages.
    EXPECT_EQ(main.FConsole, nullptr);
    EXPECT_EQ(main.FPageControl->count(), 0);
    EXPECT_TRUE(main.FEventUpdate);
    EXPECT_TRUE(main.FEchoEvents);
    EXPECT_TRUE(main.FDelayedUpdate);
    // The first window has to end before the settings are replaced, because its end writes into
    // the same file.
    form.reset();
    ResetEngineBinding();

    WriteFile(QStringLiteral("rilshell.ini"), "[MAIN]\nMacrofile=a.cmd\nTabbed=true\nNoMain=0\n"
                                              "EventUpdate=false\nEchoevents=0\nEchostart=0\n"
                                              "InitialUpdate=no\n");
    TMainForm &second = Start();
    EXPECT_TRUE(second.FTabbed);
    EXPECT_FALSE(second.FEventUpdate);
    EXPECT_FALSE(second.FEchoEvents);
    EXPECT_FALSE(second.FDelayedUpdate);
    // Echostart 0: the file's output is captured, not shown (no pull reads
    // into the capture after it).
    EXPECT_THAT(second.FCaptureLines, Contains("output of a.cmd"));
    EXPECT_THAT(ConsoleLines(), Not(Contains("output of a.cmd")));
}

// Without settings the output of a start file goes to the console. Echostart=0 in the test above
// is what sends it to the capture.
TEST_F(MainFormTest, EchoedStartFilesPrintIntoTheConsole)
{
    MacroFile(QStringLiteral("a.cmd"));
    Start({QStringLiteral("a.cmd")});
    EXPECT_THAT(ConsoleLines(), Contains("output of a.cmd"));
}

// The descriptions of a file are read before it runs, so bad.cmd gives its exception's text in a
// box and no "run bad.cmd". The exception ends the whole list: b.cmd does not run either, but
// start-up goes on and the window is usable.
TEST_F(MainFormTest, AFailingDescriptionPassStopsTheFilesButNotTheFlags)
{
    MacroFile(QStringLiteral("a.cmd"));
    MacroFile(QStringLiteral("bad.cmd"));
    MacroFile(QStringLiteral("b.cmd"));
    WriteFile(QStringLiteral("rilshell.ini"), "[MAIN]\nMacrofile=a.cmd,bad.cmd,b.cmd\nEchoevents=1\n");
    TMainForm &main = Start<FailingPassForm>();
    EXPECT_THAT(prompts.events,
                ElementsAre("run a.cmd", "critical Error: A description line of bad.cmd is wrong."));
    EXPECT_TRUE(main.FEchoEvents);
    EXPECT_TRUE(main.FEventUpdate);
}

// A Latin-1 caption shows as written, and its line, which the end writes
// unchanged, keeps its bytes.
TEST_F(MainFormTest, ShutDownWritesItsKeysAndKeepsEveryOtherLine)
{
    // The text mixes things that must survive untouched, such as the comment, the CR LF line ends,
    // the unreadable FontSize and the Left of another section, with window keys that the end
    // replaces. In "\xc4rger" the escape stops at the r, which is no hexadecimal digit.
    const QByteArray before = "; the settings\r\n"
                              "[PATH]\r\n"
                              "Path=\r\n"
                              "[FORM]\r\n"
                              "FontSize=x\r\n"
                              "[MAIN]\r\n"
                              "Macrofile=a.cmd\r\n"
                              "Echostart=0\r\n"
                              "Caption=Survey \xc4rger\r\n"
                              "Left=10\r\n"
                              "Top=20\r\n"
                              "Width=300\r\n"
                              "Height=200\r\n"
                              "Position=poDesigned\r\n"
                              "WindowState=huge\r\n"
                              "Tabbed=1\r\n"
                              "[kov_Form]\r\n"
                              "Left=5\r\n";
    MacroFile(QStringLiteral("a.cmd"));
    WriteFile(QStringLiteral("rilshell.ini"), before);
    TMainForm &main = Start();
    EXPECT_EQ(main.windowTitle(), u"Survey \u00c4rger"_s);
    EXPECT_EQ(main.pos(), QPoint(10, 20));
    EXPECT_EQ(main.size(), QSize(300, 200));
    // "huge" names no state, so the window opens in the normal one, and the end then writes
    // wsNormal in its place.
    EXPECT_EQ(main.windowState(), Qt::WindowNoState);
    // These two changes are what the end has to bring into the file: Width 300 becomes 320, Height
    // 200 becomes 240 and Tabbed=1 becomes False.
    main.resize(320, 240);
    main.FTabbed = false;
    // Destroying the window is what writes the settings, so the file can be read just after this.
    form.reset();
    EXPECT_EQ(ReadFile(QStringLiteral("rilshell.ini")),
              "; the settings\r\n"
              "[PATH]\r\n"
              "Path=\r\n"
              "[FORM]\r\n"
              "FontSize=x\r\n"
              "[MAIN]\r\n"
              "Macrofile=a.cmd\r\n"
              "Echostart=0\r\n"
              "Caption=Survey \xc4rger\r\n"
              "Left=10\r\n"
              "Top=20\r\n"
              "Width=320\r\n"
              "Height=240\r\n"
              "Position=poDesigned\r\n"
              "WindowState=wsNormal\r\n"
              "Tabbed=False\r\n"
              "[kov_Form]\r\n"
              "Left=5\r\n");
}

// Of the keys the file lacks the end adds only those whose value the user
// changed: the place once the window moved, the size once it was resized,
// the state once it was maximised; a file of other keys stays as it was.
TEST_F(MainFormTest, TheEndAddsOnlyTheWindowKeysTheUserChanged)
{
    const QByteArray before = "[MAIN]\nMacrofile=a.cmd\n";
    MacroFile(QStringLiteral("a.cmd"));
    struct Case {
        const char *change;
        std::function<void(TMainForm &)> act;
        QByteArray added;
    };
    // Each case makes one change and names the keys it may add. The first changes nothing and so
    // must leave the file as it was, although the window has a place and a size that could be
    // written.
    const Case cases[] = {
        {"none", [](TMainForm &) {}, ""},
        {"moved", [](TMainForm &main) { main.move(main.pos() + QPoint(7, 9)); }, "Left=\nTop=\n"},
        {"resized", [](TMainForm &main) { main.resize(main.width() - 20, main.height() - 10); },
         "Width=\nHeight=\n"},
        {"maximised", [](TMainForm &main) { main.setWindowState(Qt::WindowMaximized); }, "WindowState=\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.change);
        WriteFile(QStringLiteral("rilshell.ini"), before);
        TMainForm &main = Start();
        c.act(main);
        form.reset();
        const QByteArray written = ReadFile(QStringLiteral("rilshell.ini"));
        // The keys added, without their values.
        QByteArray keys;
        // Looks at the text after the old contents and cuts each line behind its "=": for
        // "Left=17" the sign is at 4, and the first 5 characters are "Left=". The values depend on
        // the screen and are left out of the comparison.
        for (const QByteArray &line : written.sliced(before.size()).split('\n'))
            if (!line.isEmpty())
                keys += line.first(line.indexOf('=') + 1) + '\n';
        EXPECT_TRUE(written.startsWith(before)) << written.constData();
        EXPECT_EQ(keys, c.added) << written.constData();
    }
}

// Whether the rectangle of x, y, width and height lies on the desktop (an
// empty one too).
bool OnDesktop(const QRect &desktop, qint64 x, qint64 y, qint64 width, qint64 height)
{
    // The sums are made in 64 bits, since 2147483647 + 300 does not fit an int. An edge that
    // touches the desktop's edge counts as inside: on a desktop 800 wide from 0, x 500 with width
    // 300 reaches 800 and passes.
    return width >= 0 && height >= 0 && x >= desktop.x() && y >= desktop.y() &&
           x + width <= qint64(desktop.x()) + desktop.width() && y + height <= qint64(desktop.y()) + desktop.height();
}

// Window keys of any integer leave the main window on the desktop, and what
// is written back at shut-down lies on it too.
TEST_F(MainFormTest, WindowKeysBeyondTheDesktopAreKeptOnIt)
{
    const QRect desktop = QGuiApplication::primaryScreen()->availableVirtualGeometry();
    // The ends of the 32-bit range in the place and the size, each with another Position, so that
    // adding or centring without a wider type or a limit would wrap around or leave the desktop.
    const char *const cases[] = {
        "Left=10\nTop=20\nWidth=2147483647\nHeight=-2147483648\nPosition=poScreenCenter\n",
        "Left=2147483647\nTop=-2147483648\nWidth=300\nHeight=200\nPosition=poDesigned\n",
        "Left=-2147483648\nTop=2147483647\nWidth=2147483647\nHeight=2147483647\nPosition=poDesktopCenter\n",
    };
    for (const char *keys : cases) {
        SCOPED_TRACE(keys);
        WriteFile(QStringLiteral("rilshell.ini"), QByteArray("[MAIN]\n") + keys);
        TMainForm &main = Start();
        EXPECT_TRUE(OnDesktop(desktop, main.x(), main.y(), main.width(), main.height()))
            << main.x() << " " << main.y() << " " << main.width() << " " << main.height();
        form.reset();
        IniFile written(folder.filePath(QStringLiteral("rilshell.ini")));
        const auto key = [&](const char *name) {
            // A missing key reads as -1. For Width and Height that fails the check below, so the
            // test also needs the end to have written a size.
            return written.ReadInteger(QStringLiteral("MAIN"), QLatin1String(name), -1);
        };
        EXPECT_TRUE(OnDesktop(desktop, key("Left"), key("Top"), key("Width"), key("Height")));
    }
}

// The settings file is the program folder's, wherever Path points: the
// window keys come from it and the end writes into it, nothing elsewhere.
TEST_F(MainFormTest, TheSettingsFileIsTheProgramFoldersWhereverPathPoints)
{
    // Two settings files differ in Caption and Left, "Here" with 7 and "There" with 9, so each
    // value tells which file it was read from.
    QTemporaryDir other;
    const QString otherPath = other.path() + u'/';
    WriteFile(QStringLiteral("rilshell.ini"), "[PATH]\nPath=" + otherPath.toUtf8() +
                                                  "\nProgPath=C:\\ril\\\n[MAIN]\nCaption=Here\n"
                                                  "Position=poDesigned\nLeft=7\n");
    QFile elsewhere(other.filePath(QStringLiteral("rilshell.ini")));
    ASSERT_TRUE(elsewhere.open(QIODevice::WriteOnly));
    elsewhere.write("[MAIN]\nCaption=There\nPosition=poDesigned\nLeft=9\n");
    elsewhere.close();
    TMainForm &main = Start();
    EXPECT_EQ(main.FPath, otherPath);
    EXPECT_EQ(main.windowTitle(), QStringLiteral("Here"));
    EXPECT_EQ(main.pos().x(), 7);
    // The engine is given forward slashes, while FProgPath keeps the text as the file has it. That
    // is why the end can write the backslashes back unchanged.
    EXPECT_EQ(EngineProgPath, QStringLiteral("C:/ril/"));
    EXPECT_EQ(main.FProgPath, QStringLiteral("C:\\ril\\"));
    form.reset();
    const IniFile written(folder.filePath(QStringLiteral("rilshell.ini")));
    EXPECT_EQ(written.ReadString(QStringLiteral("PATH"), QStringLiteral("Path"), {}), otherPath);
    EXPECT_EQ(written.ReadString(QStringLiteral("PATH"), QStringLiteral("ProgPath"), {}),
              QStringLiteral("C:\\ril\\"));
    // The file had no Tabbed key and the end does not add one.
    EXPECT_FALSE(written.HasKey(QStringLiteral("MAIN"), QStringLiteral("Tabbed")));
    ASSERT_TRUE(elsewhere.open(QIODevice::ReadOnly));
    EXPECT_EQ(elsewhere.readAll(), "[MAIN]\nCaption=There\nPosition=poDesigned\nLeft=9\n");
}

// Folders inside the program folder are kept relative to it, so a copied
// or moved program uses its own folder; an older file's absolute paths to
// the program folder become relative at the end.
TEST_F(MainFormTest, FoldersInsideTheProgramFolderAreKeptRelativeToIt)
{
    // The program folder ends with a slash, as the joined paths below need: here + "apps/" has to
    // be one folder further down.
    const QString here = config.ProgramFolder;
    struct Case {
        QString path, includePath;
        QString folder, engineInclude;
        QByteArray writtenPath, writtenInclude;
    };
    // Each row gives the keys as written, the folders in use and the keys after the end. A folder
    // inside the program folder loses that prefix. The program folder itself becomes empty when it
    // stands alone, but "." as a part of a list, so that the list keeps its place: here + ";."
    // turns into ".;.". Folders elsewhere stay absolute.
    const Case cases[] = {
        {u""_s, u""_s, here, here, "", ""},
        {u"apps/"_s, u".;apps"_s, here + u"apps/"_s, u".;apps"_s, "apps/", ".;apps"},
        {u"apps"_s, u"/usr/share/ril/"_s, here + u"apps/"_s, u"/usr/share/ril/"_s, "apps/", "/usr/share/ril/"},
        {here, here + u";."_s, here, here + u";."_s, "", ".;."},
        {here + u"apps/"_s, here, here + u"apps/"_s, here, "apps/", ""},
        {u"/elsewhere/"_s, here + u"lib/;/opt/x"_s, u"/elsewhere/"_s, here + u"lib/;/opt/x"_s, "/elsewhere/",
         "lib/;/opt/x"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path.toStdString() + " " + c.includePath.toStdString());
        // ProgPath gets the same text as Path, so one expected folder serves for both keys.
        WriteFile(QStringLiteral("rilshell.ini"), "[PATH]\nPath=" + c.path.toUtf8() + "\nProgPath=" +
                                                      c.path.toUtf8() + "\nIncludePath=" +
                                                      c.includePath.toUtf8() + "\n");
        TMainForm &main = Start();
        EXPECT_EQ(main.FPath, c.folder);
        EXPECT_EQ(EngineProgPath, c.folder);
        EXPECT_EQ(EngineIncludePath, c.engineInclude);
        form.reset();
        ResetEngineBinding();
        // The whole file is compared, so the end may add no other key or section to it.
        EXPECT_EQ(ReadFile(QStringLiteral("rilshell.ini")), "[PATH]\nPath=" + c.writtenPath + "\nProgPath=" +
                                                                c.writtenPath + "\nIncludePath=" + c.writtenInclude +
                                                                "\n");
    }
}

TEST_F(MainFormTest, AFailedSettingsWriteShowsABox)
{
    // A folder with the name of the settings file makes the write fail whatever the user's rights
    // are, while start-up still works as if there were no settings.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("rilshell.ini")));
    TMainForm &main = Start();
    // A moved window has its place to write.
    main.move(main.pos() + QPoint(5, 5));
    // Start-up may have recorded boxes of its own, and the check below is about the one from the
    // end.
    prompts.events.clear();
    form.reset();
    EXPECT_THAT(prompts.events, ElementsAre("critical Error: Cannot write the settings file " +
                                            config.ProgramFolder + "rilshell.ini."));
}

}  // namespace
