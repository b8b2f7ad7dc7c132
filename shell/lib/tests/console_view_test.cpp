// The console view on the fake engine: the keys, the timing, history, help
// and the clipboard.
#include "core/engine_binding.h"
#include "core/ril_core.h"
#include "testing/fake_engine.h"
#include "testing/shell_test.h"
#include "views/ril_command_view.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class ConsoleViewTest : public ShellTest {
protected:
    ConsoleViewTest()
    {
        core.Initialize(QStringLiteral("/nonexistent/"), QString(), QString(), 10);
        engine.lines.clear();
        console.resize(600, 300);
    }

    // Types the text into the command line and presses a key there.
    void Enter(const QString &text, Qt::Key key = Qt::Key_Return)
    {
        console.CommandLine->setText(text);
        QTest::keyClick(console.CommandLine, key);
    }

    QStringList Output() const
    {
        QStringList lines;
        for (int i = 0; i < console.OutputList->count(); i++)
            lines.append(console.OutputList->item(i)->text());
        return lines;
    }

    FakeEngine engine;
    TRILCore core;
    TRILCommandView console;
};

TEST_F(ConsoleViewTest, ReturnRunsTheLineButForTheQuitWords)
{
    struct Case {
        const char *text;
        bool sent;
        bool quits;
    };
    for (const Case c : {Case{"", false, false}, Case{"EXIT", false, true}, Case{"exit", false, true},
                         Case{"QUIT", false, true}, Case{"quit", false, true},
                         Case{"Exit", true, false}, Case{"ls -d", true, false}}) {
        engine.lines.clear();
        quits = 0;
        Enter(QString::fromLatin1(c.text));
        EXPECT_EQ(engine.lines.size(), c.sent ? 1u : 0u) << c.text;
        EXPECT_EQ(quits, c.quits ? 1 : 0) << c.text;
    }
    // The keypad's Enter runs nothing.
    engine.lines.clear();
    Enter(QStringLiteral("ls"), Qt::Key_Enter);
    EXPECT_THAT(engine.lines, IsEmpty());
}

TEST_F(ConsoleViewTest, ReturnShowsTheEchoAndTheTimeAndEmptiesTheLine)
{
    engine.Script("echo hello", {{"hello"}, {}, 0, [] { EXPECT_TRUE(QApplication::overrideCursor()); }});
    clockReadings = {1000, 76'900};
    Enter(QStringLiteral("echo hello"));
    EXPECT_EQ(Output(), QStringList({"RIL> echo hello", "hello"}));
    EXPECT_EQ(console.StatusLabel->text(), QStringLiteral("Time: 1m 15s "));
    EXPECT_TRUE(console.CommandLine->text().isEmpty());
    EXPECT_FALSE(QApplication::overrideCursor());
}

TEST_F(ConsoleViewTest, TheTimeIsShownInSecondsMinutesOrHours)
{
    struct Case {
        qint64 milliseconds;
        const char *text;
    };
    for (const Case c : {Case{400, "Time: 0s "}, Case{59'999, "Time: 59s "}, Case{60'000, "Time: 1m 0s "},
                         Case{75'000, "Time: 1m 15s "}, Case{3'599'000, "Time: 59m 59s "},
                         Case{3'725'000, "Time: 1h 2m 5s"}}) {
        clockReadings = {0, c.milliseconds};
        Enter(QStringLiteral("x"));
        EXPECT_EQ(console.StatusLabel->text(), QString::fromLatin1(c.text)) << c.milliseconds;
    }
}

TEST_F(ConsoleViewTest, F1ShowsTheHelpOfTheFirstWordAndKeepsTheLine)
{
    engine.Script("@help somtr", {{"  somtr -din frame  ", "trains a map"}, {}, 0, {}});
    Enter(QStringLiteral("   somtr -din d -l 3"), Qt::Key_F1);
    EXPECT_THAT(engine.lines, ElementsAre("@help somtr"));
    EXPECT_THAT(boxes, ElementsAre(std::pair(QStringLiteral("Help"),
                                             QStringLiteral("somtr -din frame\ntrains a map"))));
    EXPECT_EQ(console.CommandLine->text(), QStringLiteral("   somtr -din d -l 3"));
    EXPECT_THAT(Output(), IsEmpty());
}

TEST_F(ConsoleViewTest, UpAndDownRecallTheEchoedLines)
{
    for (const char *line : {"RIL> load a", "loaded", "RIL>  show   g ", "shown", "note"})
        console.PrintLine(QString::fromLatin1(line));
    auto recall = [this](Qt::Key key) {
        QTest::keyClick(console.CommandLine, key);
        return console.CommandLine->text();
    };
    EXPECT_EQ(recall(Qt::Key_Up), QStringLiteral("show   g"));
    EXPECT_EQ(recall(Qt::Key_Up), QStringLiteral("load a"));
    console.CommandLine->clear();
    EXPECT_EQ(recall(Qt::Key_Up), QString());  // nothing above line 0
    EXPECT_EQ(console.OutputList->currentRow(), 0);
    EXPECT_EQ(recall(Qt::Key_Down), QStringLiteral("show   g"));
    console.CommandLine->clear();
    EXPECT_EQ(recall(Qt::Key_Down), QString());  // nothing below the last echo

    // A new echo clears the selection: Up starts again from the bottom.
    console.PrintLine(QStringLiteral("RIL> draw g"));
    EXPECT_EQ(recall(Qt::Key_Up), QStringLiteral("draw g"));
}

TEST_F(ConsoleViewTest, CopyPutsTheCommaTextAndPasteTakesTheClipboard)
{
    for (const char *line : {"RIL> echo hi", "hi", "a,b", "say \"x\"", ""})
        console.PrintLine(QString::fromLatin1(line));
    console.CopyOutput();
    EXPECT_EQ(clipboard, QStringLiteral("\"RIL> echo hi\",hi,\"a,b\",\"say \"\"x\"\"\",\"\""));

    console.CommandLine->setText(QStringLiteral("kept"));
    clipboard.reset();
    console.PasteCommand();
    EXPECT_EQ(console.CommandLine->text(), QStringLiteral("kept"));
    clipboard = QStringLiteral("ls -d");
    console.PasteCommand();
    EXPECT_EQ(console.CommandLine->text(), QStringLiteral("ls -d"));

    console.ClearOutput();
    EXPECT_EQ(console.OutputList->count(), 0);
}

TEST_F(ConsoleViewTest, TheChildrenFollowTheViewsSize)
{
    console.show();
    console.resize(500, 200);
    EXPECT_EQ(console.OutputList->geometry(), QRect(0, 0, 500, 175));
    EXPECT_EQ(console.PromptLabel->geometry(), QRect(0, 179, 50, 21));
    EXPECT_EQ(console.CommandLine->geometry(), QRect(51, 179, 350, 21));
    EXPECT_EQ(console.StatusLabel->geometry(), QRect(401, 179, 100, 21));
    EXPECT_EQ(console.PromptLabel->text(), QStringLiteral("RIL > "));
}

}  // namespace
