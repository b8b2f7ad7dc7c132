// rilshell runs an application's event macros: a tabbed start shows the
// application's page, whose Show macro finds the texts of its controls in
// /ui exactly as typed and answers with a message box.
#include "testing/staged_shell.h"

#include <QElapsedTimer>
#include <QThread>

#include <gmock/gmock.h>

using ::testing::Contains;

namespace {

bool waitForPrompt(const StagedShell &shell, const QString &line)
{
    QElapsedTimer clock;
    clock.start();
    while (!shell.PromptLog().contains(line)) {
        if (clock.elapsed() > 30000)
            return false;
        QThread::msleep(20);
    }
    return true;
}

TEST(EventsEndToEndTest, APagesShowMacroReadsTheTextsVerbatimAndItsMessageIsShown)
{
    StagedShell shell;
    ASSERT_TRUE(shell.Ready());
    shell.WriteFile(QStringLiteral("rilshell.ini"), "[MAIN]\n"
                                                    "Macrofile=app.cmd\n"
                                                    "Tabbed=True\n"
                                                    "DelayedUpdate=True\n"
                                                    // An initial pull would empty the memo: /ui
                                                    // has no entry of it yet.
                                                    "InitialUpdate=False\n");
    shell.WriteFile(QStringLiteral("app.cmd"),
                    "#COMPONENT=TFORM;NAME=Page;EVENT=True;CAPTION=Survey;\n"
                    "#COMPONENT=TEDIT;PARENT=Page;NAME=Name;TEXT=a $b \"c\" d\\e;\n"
                    "#COMPONENT=TMEMO;PARENT=Page;NAME=Notes;LINES=x $y|\"q\"|back\\slash;\n"
                    "BeginMacro PageShowEvent\n"
                    "cmdlog -o ui.log\n"
                    "viewdata /ui/Name\n"
                    "viewdata /ui/Notes\n"
                    "cmdlog -off\n"
                    "expr -fout /ui/informationmessage -expr \"shown\";\n"
                    "EndMacro\n");
    ASSERT_TRUE(shell.Start());
    ASSERT_TRUE(shell.WaitForFile(QStringLiteral("ui.log"))) << shell.ErrorOutput().constData();
    EXPECT_TRUE(waitForPrompt(shell, QStringLiteral("Message: shown")))
        << shell.PromptLog().join(u'\n').toStdString();
    EXPECT_EQ(shell.Terminate(), 0) << shell.ErrorOutput().constData();

    const QStringList log = QString::fromUtf8(shell.ReadFile(QStringLiteral("ui.log"))).split(u'\n');
    for (const char *text : {"a $b \"c\" d\\e", "x $y", "\"q\"", "back\\slash"})
        EXPECT_THAT(log, Contains(QString::fromUtf8(text))) << text << " in\n"
                                                            << log.join(u'\n').toStdString();
    EXPECT_EQ(shell.PromptLog().count(QStringLiteral("Message: shown")), 1);
}

}  // namespace
