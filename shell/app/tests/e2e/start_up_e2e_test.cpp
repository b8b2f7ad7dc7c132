// rilshell as a person starts it, from a copy of the staged folder: the
// start-up files run, the missing ones are reported in order, SIGTERM ends
// the program cleanly and the settings file is rewritten around its keys.
#include "testing/staged_shell.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

TEST(StartUpEndToEndTest, MacroFilesRunMissingOnesAreReportedAndTheSettingsAreRewritten)
{
    StagedShell shell;
    ASSERT_TRUE(shell.Ready());
    shell.WriteFile(QStringLiteral("rilshell.ini"), "; written by the test\n"
                                                    "[PATH]\n"
                                                    "Path=\n"
                                                    "[FORM]\n"
                                                    "FontSize=11\n"
                                                    "[MAIN]\n"
                                                    "Macrofile=first.cmd,gone.cmd,,last.cmd\n"
                                                    "Echoevents=0\n"
                                                    "Left=30\n"
                                                    "[kov_Form]\n"
                                                    "Left=3\n");
    shell.WriteFile(QStringLiteral("first.cmd"), "mkdir first\n");
    shell.WriteFile(QStringLiteral("last.cmd"), "cmdlog -o done.txt\n"
                                                "if -exist /ui -cmd echo has ui:\n"
                                                "if -exist /first -cmd echo has first:\n"
                                                "cmdlog -off\n");
    ASSERT_TRUE(shell.Start());
    ASSERT_TRUE(shell.WaitForFile(QStringLiteral("done.txt"))) << shell.ErrorOutput().constData();
    EXPECT_EQ(shell.Terminate(), 0) << shell.ErrorOutput().constData();

    const std::string done = shell.ReadFile(QStringLiteral("done.txt")).toStdString();
    EXPECT_THAT(done, HasSubstr("\nhas ui\n"));
    EXPECT_THAT(done, HasSubstr("\nhas first\n"));
    EXPECT_THAT(shell.PromptLog(), ElementsAre("Error: Macrofile gone.cmd cannot be found.",
                                               "Error: Macrofile  cannot be found."));
    // The program's own folder is kept as no folder at all: a copy of the
    // program uses its own. The keys the file held are written back (the
    // window was centred, away from Left=30); the window was not moved
    // or resized, so no other key is added.
    const QString ini = QString::fromUtf8(shell.ReadFile(QStringLiteral("rilshell.ini")));
    for (const QString &line :
         {QStringLiteral("; written by the test"), QStringLiteral("[PATH]\nPath=\n[FORM]\n"),
          QStringLiteral("FontSize=11"), QStringLiteral("Macrofile=first.cmd,gone.cmd,,last.cmd"),
          QStringLiteral("Echoevents=0"), QStringLiteral("\nLeft="), QStringLiteral("[kov_Form]\nLeft=3")})
        EXPECT_TRUE(ini.contains(line)) << line.toStdString() << " in\n" << ini.toStdString();
    EXPECT_FALSE(ini.contains(QStringLiteral("Left=30"))) << ini.toStdString();
    for (const char *never : {"NoMain", "Echostart", "InitialUpdate", "EventUpdate", "DelayedUpdate", "ProgPath",
                              "IncludePath", "Caption", "Top=", "Width", "Height", "WindowState", "Position",
                              "Tabbed"})
        EXPECT_FALSE(ini.contains(QLatin1String(never))) << never << " in\n" << ini.toStdString();
}

TEST(StartUpEndToEndTest, ParametersReplaceTheListAndRunInTheProgramFolder)
{
    StagedShell shell;
    ASSERT_TRUE(shell.Ready());
    shell.WriteFile(QStringLiteral("rilshell.ini"), "[MAIN]\nMacrofile=never.cmd\n");
    // A relative file name lands in the program folder, the working folder.
    shell.WriteFile(QStringLiteral("run.cmd"), "echo ran\n");
    // A name with its folder runs where it lies.
    QTemporaryDir elsewhere;
    const QString app = elsewhere.filePath(QStringLiteral("app.cmd"));
    QFile appFile(app);
    ASSERT_TRUE(appFile.open(QIODevice::WriteOnly));
    appFile.write("cmdlog -o done.txt\nrun.cmd\necho app ran\ncmdlog -off\n");
    appFile.close();
    // The toolkit's own options are no macro file names.
    ASSERT_TRUE(shell.Start({QStringLiteral("-platform"), QStringLiteral("offscreen"),
                             QStringLiteral("gone.cmd"), app}));
    ASSERT_TRUE(shell.WaitForFile(QStringLiteral("done.txt"))) << shell.ErrorOutput().constData();
    EXPECT_EQ(shell.Terminate(), 0) << shell.ErrorOutput().constData();
    const std::string done = shell.ReadFile(QStringLiteral("done.txt")).toStdString();
    EXPECT_THAT(done, HasSubstr("\nran\n"));
    EXPECT_THAT(done, HasSubstr("\napp ran\n"));
    EXPECT_THAT(shell.PromptLog(), ElementsAre("Error: Macrofile gone.cmd cannot be found."));
}

// The engine has no way to stop a macro: the program writes what it would
// write at its end and ends itself.
TEST(StartUpEndToEndTest, SigtermEndsTheProgramAndWritesTheSettingsWhileAnEventMacroNeverEnds)
{
    StagedShell shell;
    ASSERT_TRUE(shell.Ready());
    shell.WriteFile(QStringLiteral("rilshell.ini"), "; kept as it was \xe4\n"
                                                    "[PATH]\n"
                                                    "Path=\n"
                                                    "[MAIN]\n"
                                                    "Macrofile=app.cmd\n"
                                                    "Left=30\n");
    shell.WriteFile(QStringLiteral("app.cmd"), "#COMPONENT=TFORM;NAME=W;WIDTH=200;HEIGHT=100;SAVESETTINGS=True;\n"
                                               "#COMPONENT=TTIMER;PARENT=W;NAME=Tick;INTERVAL=50;EVENT=True;\n"
                                               "BeginMacro TickEvent\n"
                                               "cmdlog -o looping.txt\n"
                                               "echo looping\n"
                                               "cmdlog -off\n"
                                               "@while -expr 1; -cmd @expr -fout /x -expr 1;:\n"
                                               "EndMacro\n");
    ASSERT_TRUE(shell.Start());
    ASSERT_TRUE(shell.WaitForFile(QStringLiteral("looping.txt"))) << shell.ErrorOutput().constData();
    EXPECT_EQ(shell.Terminate(10000), 0) << shell.ErrorOutput().constData();
    const QByteArray ini = shell.ReadFile(QStringLiteral("rilshell.ini"));
    EXPECT_TRUE(ini.startsWith("; kept as it was \xe4\n")) << ini.constData();
    for (const QString &line : {QStringLiteral("[PATH]\nPath=\n[MAIN]"), QStringLiteral("[W]\nCaption=\nLeft="),
                                QStringLiteral("Width=200\nHeight=100\n")})
        EXPECT_TRUE(QString::fromLatin1(ini).contains(line)) << line.toStdString() << " in\n" << ini.constData();
    EXPECT_FALSE(ini.contains("Left=30")) << ini.constData();
    // Keys the file lacked and the user did not change are not added.
    for (const char *never : {"ProgPath", "Caption=RIL", "Tabbed"})
        EXPECT_FALSE(ini.contains(never)) << never << " in\n" << ini.constData();
}

// A box that waits for a person holds no SIGTERM back: at the start-up,
// for a file that is not there or a wrong description line, and at the end,
// when the settings cannot be written.
TEST(StartUpEndToEndTest, SigtermEndsTheProgramWhileABoxWaits)
{
    struct Case {
        const char *name;
        QByteArray macroFiles;
        QStringList arguments;
    };
    const Case cases[] = {
        {"a file not found at the start", "Macrofile=first.cmd,gone.cmd\n", {}},
        {"a wrong description line", "Macrofile=first.cmd,bad.cmd\n", {}},
        {"settings that cannot be written at the end", "", {QStringLiteral("first.cmd")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        StagedShell shell;
        ASSERT_TRUE(shell.Ready());
        if (c.macroFiles.isEmpty())
            ASSERT_TRUE(QFile::remove(shell.Folder() + QStringLiteral("rilshell.ini")) &&
                        QDir(shell.Folder()).mkdir(QStringLiteral("rilshell.ini")));
        else
            shell.WriteFile(QStringLiteral("rilshell.ini"), "[MAIN]\n" + c.macroFiles);
        shell.WriteFile(QStringLiteral("first.cmd"), "cmdlog -o started.txt\necho started\ncmdlog -off\n");
        shell.WriteFile(QStringLiteral("bad.cmd"), "#COMPONENT=TBUTTON;NAME=B;\n");
        shell.ShowBoxes();
        ASSERT_TRUE(shell.Start(c.arguments));
        ASSERT_TRUE(shell.WaitForFile(QStringLiteral("started.txt"))) << shell.ErrorOutput().constData();
        EXPECT_EQ(shell.Terminate(5000), 0) << shell.ErrorOutput().constData();
    }
}

}  // namespace
