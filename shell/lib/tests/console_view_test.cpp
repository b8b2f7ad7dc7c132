// The console view on the fake engine: the keys, the timing, history (also
// the one kept across sessions in the runner's file), help and the
// clipboard.
#include "core/engine_binding.h"
#include "host/ril_core.h"
#include "protocol/name_space.h"
#include "testing/fake_engine.h"
#include "testing/shell_test.h"
#include "views/console_history.h"
#include "views/ril_command_view.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using namespace Qt::StringLiterals;

namespace {

// Drives the view by key presses on its command line and reads the results from its widgets, the
// engine's lines and the recorded hooks. The view is declared last, so the engine and the core
// exist before it and outlive it.
class ConsoleViewTest : public ShellTest {
protected:
    ConsoleViewTest()
    {
        core.Initialize(QStringLiteral("/nonexistent/"), QString(), QString(), 10);
        // Tests compare or count the lines sent, so those of the start-up must not be among them.
        engine.lines.clear();
        console.resize(600, 300);
    }

    // Types the text into the command line and presses a key there.
    void Enter(const QString &text, Qt::Key key = Qt::Key_Return)
    {
        // Replaces the whole line, so nothing left over from an earlier command mixes with the new
        // text.
        console.CommandLine->setText(text);
        QTest::keyClick(console.CommandLine, key);
    }

    // Rows from top to bottom, echoes and engine output alike.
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

// The quit words count only in all small or all capital letters: "Exit" goes to the engine like
// any command. An empty line neither sends nor quits.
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
        // The terminate hook only counts and the view lives on, so the count must start again for
        // each case.
        quits = 0;
        Enter(QString::fromLatin1(c.text));
        EXPECT_EQ(engine.lines.size(), c.sent ? 1u : 0u) << c.text;
        EXPECT_EQ(quits, c.quits ? 1 : 0) << c.text;
    }
    // The keypad's Enter runs nothing.
    engine.lines.clear();
    // Qt tells the keypad's Key_Enter from the main Key_Return.
    Enter(QStringLiteral("ls"), Qt::Key_Enter);
    EXPECT_THAT(engine.lines, IsEmpty());
}

TEST_F(ConsoleViewTest, ReturnShowsTheEchoAndTheTimeAndEmptiesTheLine)
{
    // The callback runs while the engine handles the line, which is the only moment to see the
    // wait cursor; the last check makes sure it is gone afterwards.
    engine.Script("echo hello", {{"hello"}, {}, 0, [] { EXPECT_TRUE(QApplication::overrideCursor()); }});
    // One reading is taken before the command and one after: 76,900 - 1,000 = 75,900 ms, which is
    // 75 whole seconds or 1m 15s. The odd 900 ms are dropped, not rounded up.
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
    // The cases sit on the edges: 59,999 ms is still 59s and 60,000 is 1m 0s. 3,725,000 ms is 3600
    // + 120 + 5 seconds. The form with hours has no blank at its end, unlike the others.
    for (const Case c : {Case{400, "Time: 0s "}, Case{59'999, "Time: 59s "}, Case{60'000, "Time: 1m 0s "},
                         Case{75'000, "Time: 1m 15s "}, Case{3'599'000, "Time: 59m 59s "},
                         Case{3'725'000, "Time: 1h 2m 5s"}}) {
        // Each command uses up exactly these two readings, so none is left to shift the next case.
        clockReadings = {0, c.milliseconds};
        Enter(QStringLiteral("x"));
        EXPECT_EQ(console.StatusLabel->text(), QString::fromLatin1(c.text)) << c.milliseconds;
    }
}

TEST_F(ConsoleViewTest, F1ShowsTheHelpOfTheFirstWordAndKeepsTheLine)
{
    const auto help = [] { ReadHelp(u"somtr"_s); };
    // The blanks after "frame" are missing from the box while those before "somtr" stay: only the
    // end of the text is trimmed, and the lines are joined by a line break.
    engine.ScriptCalls(help, {{"  somtr -din frame  ", "trains a map"}, {}, 0, {}});
    // The blanks before the word must not hide it, and its options must not reach the help
    // request.
    Enter(QStringLiteral("   somtr -din d -l 3"), Qt::Key_F1);
    EXPECT_EQ(engine.lines, engine.LinesOf(help));
    EXPECT_THAT(boxes, ElementsAre(std::pair(QStringLiteral("Help"),
                                             QStringLiteral("  somtr -din frame\ntrains a map"))));
    EXPECT_EQ(console.CommandLine->text(), QStringLiteral("   somtr -din d -l 3"));
    EXPECT_THAT(Output(), IsEmpty());
}

TEST_F(ConsoleViewTest, UpAndDownRecallTheEchoedLines)
{
    // Only the two lines that begin with the prompt can be recalled. The second has extra blanks:
    // the outer ones are dropped and the three inside stay.
    for (const char *line : {"RIL> load a", "loaded", "RIL>  show   g ", "shown", "note"})
        console.PrintLine(QString::fromLatin1(line));
    auto recall = [this](Qt::Key key) {
        QTest::keyClick(console.CommandLine, key);
        return console.CommandLine->text();
    };
    EXPECT_EQ(recall(Qt::Key_Up), QStringLiteral("show   g"));
    EXPECT_EQ(recall(Qt::Key_Up), QStringLiteral("load a"));
    // Emptied first, because a line still reading "load a" would look the same whether or not Up
    // had recalled it again.
    console.CommandLine->clear();
    EXPECT_EQ(recall(Qt::Key_Up), QString());  // nothing above line 0
    EXPECT_EQ(console.OutputList->currentRow(), 0);
    // Down goes from row 0 to the echo in row 2, passing over the output between them.
    EXPECT_EQ(recall(Qt::Key_Down), QStringLiteral("show   g"));
    console.CommandLine->clear();
    EXPECT_EQ(recall(Qt::Key_Down), QString());  // nothing below the last echo

    // A new echo clears the selection: Up starts again from the bottom.
    console.PrintLine(QStringLiteral("RIL> draw g"));
    // Without the cleared selection, Up would go on from the older echo and miss this one.
    EXPECT_EQ(recall(Qt::Key_Up), QStringLiteral("draw g"));
}

TEST_F(ConsoleViewTest, CtrlDOnAnEmptyLineEndsTheProgram)
{
    // D without Control is an ordinary letter and must not quit, whatever the line holds.
    Enter(QStringLiteral("ls"), Qt::Key_D);
    EXPECT_EQ(quits, 0);
    console.CommandLine->setText(QStringLiteral("ls"));
    QTest::keyClick(console.CommandLine, Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(quits, 0);  // not on a line with text
    console.CommandLine->clear();
    QTest::keyClick(console.CommandLine, Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(quits, 1);
    EXPECT_THAT(engine.lines, IsEmpty());
}

// The runner's history file as editline writes it: blanks and backslashes
// as octal escapes after its first line.
const QByteArray runnerFile = "_HiStOrY_V2_\n"
                              "echo\\040a\\040b\\040\\040c\n"
                              "echo\\040back\\134slash\\040\"q\"\n";

TEST_F(ConsoleViewTest, UpRecallsTheLinesOfEarlierSessionsPastTheFirstEcho)
{
    QTemporaryDir home;
    const QString name = home.filePath(QStringLiteral("config/ril/history"));
    // Opening a file for writing creates the file but not its folders.
    QDir().mkpath(home.filePath(QStringLiteral("config/ril")));
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(runnerFile);
    // Closed so that the text is on disk before ConsoleHistory reads it.
    file.close();
    ConsoleHistory history(name);
    console.SetHistory(&history);
    console.PrintLine(QStringLiteral("RIL> ls"));
    auto recall = [this](Qt::Key key) {
        QTest::keyClick(console.CommandLine, key);
        return console.CommandLine->text();
    };
    EXPECT_EQ(recall(Qt::Key_Up), QStringLiteral("ls"));
    // Past the first echo, Up goes on into the file from its newest line to its oldest, with the
    // octal escapes turned back: 040 is a blank and 134 a backslash.
    EXPECT_EQ(recall(Qt::Key_Up), QStringLiteral("echo back\\slash \"q\""));
    EXPECT_EQ(recall(Qt::Key_Up), QStringLiteral("echo a b  c"));
    EXPECT_EQ(recall(Qt::Key_Up), QStringLiteral("echo a b  c"));  // the oldest
    EXPECT_EQ(recall(Qt::Key_Down), QStringLiteral("echo back\\slash \"q\""));
    EXPECT_EQ(recall(Qt::Key_Down), QStringLiteral("ls"));  // back to the echoed lines
    EXPECT_EQ(console.OutputList->currentRow(), 0);

    // A line run here is kept at once, as editline writes it, after the
    // earlier ones; it is recalled as an echo, not twice.
    Enter(QStringLiteral("echo \u00e9t\u00e9\tx"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), runnerFile + "echo\\040\\303\\251t\\303\\251\\011x\n");
    file.close();
    EXPECT_EQ(recall(Qt::Key_Up), QStringLiteral("echo \u00e9t\u00e9\tx"));
    EXPECT_EQ(recall(Qt::Key_Up), QStringLiteral("ls"));
    // The line just run is also the newest in the file, so it would turn up here a second time if
    // the file's lines were not told apart from the echoes.
    EXPECT_EQ(recall(Qt::Key_Up), QStringLiteral("echo back\\slash \"q\""));

    // The next session reads them all; the file keeps the last 1000 lines.
    EXPECT_EQ(ConsoleHistory(name).Lines(),
              QStringList({"echo a b  c", "echo back\\slash \"q\"", "echo \u00e9t\u00e9\tx"}));
    QStringList many;
    // Numbers 0 to 1004 and one appended line make 1006. Keeping the last 1000 drops 0 to 5, so
    // the first one left is "echo 6".
    for (int i = 0; i < 1005; i++)
        many.append(QStringLiteral("echo %1").arg(i));
    // WriteOnly empties the file first, so the earlier lines don't count towards the 1000.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(ConsoleHistory::Encode(many));
    file.close();
    ConsoleHistory(name).Append(QStringLiteral("echo last"));
    // A new object, so the lines come from the file and not from the memory of the one that
    // appended.
    const QStringList kept = ConsoleHistory(name).Lines();
    ASSERT_EQ(kept.size(), 1000);
    EXPECT_EQ(kept.first(), QStringLiteral("echo 6"));
    EXPECT_EQ(kept.last(), QStringLiteral("echo last"));
}

TEST(ConsoleHistory, ReadsEditlinesEscapesAndWritesOctalOnes)
{
    struct Case {
        const char *file;
        const char *line;
    };
    for (const Case c : {Case{"a\\040b", "a b"}, Case{"a\\\\b", "a\\b"}, Case{"\\101\\142", "Ab"},
                         Case{"a\\sb\\tc", "a b\tc"}, Case{"\\^A\\^?", "\x01\x7f"},
                         Case{"\\M-C\\M-)", "\u00e9"}, Case{"tail\\", "tail\\"}, Case{"\\4", "4"}}) {
        const QStringList lines = ConsoleHistory::Decode(QByteArray("_HiStOrY_V2_\n") + c.file + "\n");
        ASSERT_EQ(lines.size(), 1) << c.file;
        EXPECT_EQ(lines[0], QString::fromUtf8(c.line)) << c.file;
    }
    const QStringList lines = {"a b\\c", "\u00fc x", "#;:\"'"};
    EXPECT_EQ(ConsoleHistory::Decode(ConsoleHistory::Encode(lines)), lines);
    EXPECT_EQ(ConsoleHistory::Encode({"a b"}), QByteArray("_HiStOrY_V2_\na\\040b\n"));
    // A first line that is not the cookie counts as history, and empty lines are skipped.
    EXPECT_EQ(ConsoleHistory::Decode("no cookie\n\nsecond\n"), QStringList({"no cookie", "second"}));
    // Without a file name there is nowhere to write, which Append reports as false.
    EXPECT_FALSE(ConsoleHistory(QString()).Append(QStringLiteral("nowhere")));
}

TEST_F(ConsoleViewTest, CopyPutsTheCommaTextAndPasteTakesTheClipboard)
{
    for (const char *line : {"RIL> echo hi", "hi", "a,b", "say \"x\"", ""})
        console.PrintLine(QString::fromLatin1(line));
    console.CopyOutput();
    // One field per row: a blank, a comma or a quote puts the field in quotes, with inner quotes
    // doubled. The plain hi stays bare, and an empty row becomes a pair of quotes so that it isn't
    // lost.
    EXPECT_EQ(clipboard, QStringLiteral("\"RIL> echo hi\",hi,\"a,b\",\"say \"\"x\"\"\",\"\""));

    console.CommandLine->setText(QStringLiteral("kept"));
    // An absent text, unlike an empty one, must leave the command line alone.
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
    // Shown first because Qt holds back the resize event of a hidden widget until it is shown.
    console.show();
    console.resize(500, 200);
    // The bottom row is 21 high and starts at 200 - 21 = 179; the list ends 4 pixels above it. The
    // command line gets the width the others leave: 500 - 50 - 100 = 350.
    EXPECT_EQ(console.OutputList->geometry(), QRect(0, 0, 500, 175));
    EXPECT_EQ(console.PromptLabel->geometry(), QRect(0, 179, 50, 21));
    EXPECT_EQ(console.CommandLine->geometry(), QRect(51, 179, 350, 21));
    EXPECT_EQ(console.StatusLabel->geometry(), QRect(401, 179, 100, 21));
    EXPECT_EQ(console.PromptLabel->text(), QStringLiteral("RIL > "));
}

// At a font twice the desktop's the prompt's 50 by 21 pixels would cut it
// and the command line's text: the prompt takes its text's width, the line
// its text's height, and the lines printed end above them.
TEST_F(ConsoleViewTest, ALargerFontWidensThePromptAndHeightensItsLine)
{
    console.show();
    console.resize(500, 200);
    QFont large = console.font();
    // Relative to the desktop's font, so that the text outgrows the usual sizes whatever that font
    // is.
    large.setPointSize(2 * QApplication::font().pointSize());
    console.setFont(large);
    const QRect prompt = console.PromptLabel->geometry(), line = console.CommandLine->geometry();
    EXPECT_GE(prompt.width(), console.PromptLabel->sizeHint().width());
    EXPECT_GE(line.height(), console.CommandLine->fontMetrics().height() + 2);
    // QRect's bottom is the last row inside, so 199 touches the lower edge of a view 200 high.
    EXPECT_EQ(prompt.bottom(), 199);
    // For the same reason, adding 2 to the right edge leaves one pixel free, the gap that the
    // usual layout has between 49 and 51.
    EXPECT_EQ(line.left(), prompt.right() + 2);
    EXPECT_EQ(console.StatusLabel->geometry().right(), 500);
    EXPECT_LT(console.OutputList->geometry().bottom(), line.top());
}

}  // namespace
