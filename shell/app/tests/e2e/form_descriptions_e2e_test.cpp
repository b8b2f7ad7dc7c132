// rilshell builds the windows its macro files describe: every failing
// description line gives one box, in order, and a window that keeps its
// settings writes its section when the program ends.
#include "testing/staged_shell.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;

namespace {

TEST(FormDescriptionsEndToEndTest, FailingLinesGiveOneBoxEachAndASavedWindowWritesItsSection)
{
    StagedShell shell;
    ASSERT_TRUE(shell.Ready());
    // The section name joins the application's name and the window's name. Width=210 is there
    // before the start, to show that a stored value is used where the description gives none.
    shell.WriteFile(QStringLiteral("rilshell.ini"), "[MAIN]\n"
                                                    "Macrofile=app.cmd\n"
                                                    "[kov_Kept]\n"
                                                    "Width=210\n");
    // While APPNAME is kov, names get the prefix kov_. The empty APPNAME ends that, so Tools1 is
    // looked up bare and meets a name already in use. The log file comes last, so it appears only
    // after the lines above have been handled.
    shell.WriteFile(
        QStringLiteral("app.cmd"),
        "#APPNAME=kov;\n"
        "#COMPONENT=TFORM;NAME=Main;LEFT=20;TOP=30;WIDTH=300;HEIGHT=200;CAPTION=Survey;SAVESETTINGS=True;\n"
        "#COMPONENT=TFORM;NAME=Kept;HEIGHT=90;SAVESETTINGS=True;VISIBLE=False;\n"
        "#COMPONENT=TLABEL;PARENT=Gone;NAME=L;\n"
        "#COMPONENT=TBUTTON;PARENT=Main;NAME=Go;CAPTION=Go;\n"
        "#COMPONENT=TBUTTON;PARENT=Main;NAME=Go;\n"
        "#COMPONENT=TEDIT;NAME=E;\n"
        "#APPNAME=;\n"
        "#COMPONENT=TFORM;NAME=Tools1;\n"
        "cmdlog -o done.txt\n"
        "echo built\n"
        "cmdlog -off\n");
    ASSERT_TRUE(shell.Start());
    ASSERT_TRUE(shell.WaitForFile(QStringLiteral("done.txt"))) << shell.ErrorOutput().constData();
    // The program has to end before the settings file is read, since the sections are written at
    // its end.
    EXPECT_EQ(shell.Terminate(), 0) << shell.ErrorOutput().constData();

    // Each failing line gives three log lines. The error shows the prefixed name, the quoted line
    // shows the name as written, and the line count includes the APPNAME lines.
    EXPECT_THAT(shell.PromptLog(),
                ElementsAre("Parse error!: Error: Defined PARENT \"kov_Gone\" is not previously known.\r",
                            "Line: COMPONENT=TLABEL;PARENT=Gone;NAME=L;\r", "File: app.cmd, line 4",
                            "Parse error!: Error: Defined NAME \"kov_Go\" is previously known.\r",
                            "Line: COMPONENT=TBUTTON;PARENT=Main;NAME=Go;\r", "File: app.cmd, line 6",
                            "Parse error!: Error: Parameter PARENT is not present.\r",
                            "Line: COMPONENT=TEDIT;NAME=E;\r", "File: app.cmd, line 7",
                            "Parse error!: Error: Defined NAME \"Tools1\" is already in use.\r",
                            "Line: COMPONENT=TFORM;NAME=Tools1;\r", "File: app.cmd, line 9"));
    const QString ini = QString::fromUtf8(shell.ReadFile(QStringLiteral("rilshell.ini")));
    const qsizetype main = ini.indexOf(QStringLiteral("[kov_Main]"));
    const qsizetype kept = ini.indexOf(QStringLiteral("[kov_Kept]"));
    ASSERT_GE(main, 0) << ini.toStdString();
    ASSERT_GE(kept, 0) << ini.toStdString();
    // The two sections may stand in either order: a section ends where the other begins, or at the
    // end of the file, which mid() takes for a length of -1.
    const QString mainSection = ini.mid(main, kept > main ? kept - main : -1);
    for (const char *line : {"Caption=Survey", "Width=300", "Height=200", "Position=poDesigned"})
        EXPECT_TRUE(mainSection.contains(QLatin1String(line))) << line << " in\n" << ini.toStdString();
    const QString keptSection = ini.mid(kept, main > kept ? main - kept : -1);
    // Width comes from the file and Height from the description. The line break after Caption=
    // makes sure that the caption is empty.
    for (const char *line : {"Width=210", "Height=90", "Caption=\n"})
        EXPECT_TRUE(keptSection.contains(QLatin1String(line))) << line << " in\n" << ini.toStdString();
}

}  // namespace
