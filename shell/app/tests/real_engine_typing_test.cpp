// A person's keys and clicks on described controls whose events run, on the
// real libril.so, in process: each change goes into /ui, the event's pull
// comes back, and what the person typed or chose stays as typed or chosen.
#include "forms/main_form.h"
#include "host/ril_core.h"
#include "testing/fake_prompter.h"
#include "testing/shell_test.h"
#include "views/ril_command_view.h"

#include <QApplication>
#include <QFile>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gmock/gmock.h>

#include <limits>
#include <memory>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {


class RealEngineTypingTest : public ShellTest {
protected:
    ~RealEngineTypingTest() override { form.reset(); }

    void Start(const QByteArray &macroFile)
    {
        Write("rilshell.ini", "[MAIN]\nMacrofile=app.cmd\n");
        Write("app.cmd", macroFile);
        form = std::make_unique<TMainForm>(ShellConfig{folder.path() + u'/', {}});
        form->FormCreate();
        ASSERT_TRUE(prompts.events.isEmpty()) << prompts.events.join(u'\n').toStdString();
        auto *window = Find<QWidget>("W");
        ASSERT_NE(window, nullptr);
        window->show();
        QApplication::setActiveWindow(window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }

    void Write(const char *name, const QByteArray &text)
    {
        QFile file(folder.filePath(QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    template <typename T> T *Find(const char *name) const
    {
        return qobject_cast<T *>(form->FScriptComponents.At(form->FindScriptComponent(QLatin1String(name))));
    }

    QStringList ConsoleLines() const
    {
        QStringList lines;
        for (int i = 0; i < form->FConsole->OutputList->count(); i++)
            lines.append(form->FConsole->OutputList->item(i)->text());
        return lines;
    }

    QStringList Entry(const QString &path)
    {
        QStringList lines;
        form->RILCore->RunCommandCaptured(QStringLiteral("@getdata ") + path, lines);
        return lines;
    }

    // Each key to whatever has the focus then, at a person's pace, and not
    // before the 10 ms a pull's settling takes are over. The wait comes after
    // the key, since a Tab may close the cell editor it went to.
    void Settle() const
    {
        QTest::qWait(20);
        EXPECT_TRUE(QTest::qWaitFor([this] { return !form->FBusy; }, 5000));
    }
    void Press(Qt::Key key) const
    {
        QTest::keyClick(QApplication::focusWidget(), key, {});
        Settle();
    }
    void Type(const QString &text) const
    {
        for (const QChar c : text) {
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
            Settle();
        }
    }

    QTemporaryDir folder;
    FakePrompter prompts;
    std::unique_ptr<TMainForm> form;
};

TEST_F(RealEngineTypingTest, KeysTypedInTheMiddleOfAnEditOrAMemoStayWhereTheyWereTyped)
{
    Start("#COMPONENT=TFORM;NAME=W;WIDTH=300;HEIGHT=200;\n"
          "#COMPONENT=TEDIT;PARENT=W;NAME=E;WIDTH=200;HEIGHT=24;TEXT=abcdef;EVENT=True;\n"
          "#COMPONENT=TMEMO;PARENT=W;NAME=M;TOP=40;WIDTH=200;HEIGHT=100;EVENT=True;\n"
          "setdata -f /ui/M -len 2 -t string -vals 0=\"abc\" 1=\"def\";\n");
    auto *edit = Find<QLineEdit>("E");
    edit->setFocus();
    edit->setCursorPosition(3);
    Type(QStringLiteral("XY"));
    EXPECT_EQ(edit->text(), QStringLiteral("abcXYdef"));
    EXPECT_EQ(edit->cursorPosition(), 5);
    EXPECT_THAT(Entry(QStringLiteral("/ui/E")), ElementsAre("3", "abcXYdef"));

    auto *memo = Find<QPlainTextEdit>("M");
    memo->setFocus();
    QTextCursor cursor = memo->textCursor();
    cursor.setPosition(2);
    memo->setTextCursor(cursor);
    Type(QStringLiteral("XY"));
    // A line end at the very end holds no line of /ui, but stays typed.
    cursor.movePosition(QTextCursor::End);
    memo->setTextCursor(cursor);
    Press(Qt::Key_Return);
    Type(QStringLiteral("g"));
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("abXYc\ndef\ng"));
    EXPECT_THAT(Entry(QStringLiteral("/ui/M")), ElementsAre("3", "abXYc", "def", "g"));
}

TEST_F(RealEngineTypingTest, CheckingOneRadioButtonWritesTheOthersUnchecked)
{
    Start("#COMPONENT=TFORM;NAME=W;WIDTH=300;HEIGHT=200;\n"
          "#COMPONENT=TRADIOBUTTON;PARENT=W;NAME=R1;WIDTH=100;HEIGHT=24;CAPTION=one;EVENT=True;\n"
          "#COMPONENT=TRADIOBUTTON;PARENT=W;NAME=R2;TOP=30;WIDTH=100;HEIGHT=24;CAPTION=two;EVENT=True;\n"
          "#COMPONENT=TRADIOBUTTON;PARENT=W;NAME=R3;TOP=60;WIDTH=100;HEIGHT=24;CAPTION=three;\n");
    auto *one = Find<QRadioButton>("R1");
    auto *two = Find<QRadioButton>("R2");
    QTest::mouseClick(two, Qt::LeftButton, {}, QPoint(8, 12));
    Settle();
    QTest::mouseClick(one, Qt::LeftButton, {}, QPoint(8, 12));
    Settle();
    EXPECT_TRUE(one->isChecked());
    EXPECT_FALSE(two->isChecked());
    EXPECT_THAT(Entry(QStringLiteral("/ui/R1")), ElementsAre("3", "true"));
    EXPECT_THAT(Entry(QStringLiteral("/ui/R2")), ElementsAre("3", "false"));
    EXPECT_THAT(Entry(QStringLiteral("/ui/R3")), ElementsAre("3", "false"));
}

// Tab commits a cell and moves on: the event's pull must leave the cell
// just left and the current one alone.
TEST_F(RealEngineTypingTest, EntriesTabbedThroughAGridLandInTheirOwnCells)
{
    Start("#COMPONENT=TFORM;NAME=W;WIDTH=300;HEIGHT=200;\n"
          "#COMPONENT=TSTRINGGRID;PARENT=W;NAME=G;WIDTH=280;HEIGHT=180;EVENT=True;\n"
          "setdata -f /ui/G.a -len 2 -t string -vals 0=\"\" 1=\"\";\n"
          "setdata -f /ui/G.b -len 2 -t string -vals 0=\"\" 1=\"\";\n"
          "setdata -f /ui/G.n -len 2 -t int -vals 0=0 1=0;\n");
    auto *grid = Find<QTableWidget>("G");
    ASSERT_EQ(grid->columnCount(), 3);
    grid->setFocus();
    grid->setCurrentCell(0, 0);
    Type(QStringLiteral("x"));
    Press(Qt::Key_Tab);
    Type(QStringLiteral("y"));
    Press(Qt::Key_Tab);
    Type(QStringLiteral("7"));
    Press(Qt::Key_Tab);
    Type(QStringLiteral("z"));
    Press(Qt::Key_Return);
    EXPECT_EQ(grid->item(0, 0)->text(), QStringLiteral("x"));
    EXPECT_EQ(grid->item(0, 1)->text(), QStringLiteral("y"));
    EXPECT_EQ(grid->item(0, 2)->text(), QStringLiteral("7"));
    EXPECT_EQ(grid->item(1, 0)->text(), QStringLiteral("z"));
    EXPECT_THAT(Entry(QStringLiteral("/ui/G.a")), ElementsAre("3", "x", "z"));
    EXPECT_THAT(Entry(QStringLiteral("/ui/G.b")), ElementsAre("3", "y", ""));
    EXPECT_THAT(Entry(QStringLiteral("/ui/G.n")), ElementsAre("1", "7", "0"));
}

// Keys typed while a timer's event runs, and while the pull after it
// settles, reach the console's line and a page's edit in their order once
// the event is over, and the edit's text reaches /ui: none is dropped with
// the event's clicks, and no later pull undoes what was typed.
TEST_F(RealEngineTypingTest, KeysTypedWhileATimersEventRunsArriveInTheirOrder)
{
    Start("#COMPONENT=TFORM;NAME=W;WIDTH=300;HEIGHT=200;\n"
          "#COMPONENT=TEDIT;PARENT=W;NAME=E;WIDTH=200;HEIGHT=24;\n"
          "#COMPONENT=TTIMER;PARENT=W;NAME=Tick;INTERVAL=1;EVENT=True;\n"
          "BeginMacro TickEvent\n"
          "echo tick\n"
          "EndMacro\n");
    auto *edit = Find<QLineEdit>("E");
    QLineEdit *line = form->FConsole->CommandLine;
    // The event's echo reaches the console while the event runs: the keys
    // come then, as a person's come while the window is busy.
    int eventsTypedIn = 0;
    const QMetaObject::Connection typing =
        QObject::connect(form->FConsole->OutputList->model(), &QAbstractItemModel::rowsInserted, [&] {
            if (!form->FRunningEvent || eventsTypedIn == 3)
                return;
            eventsTypedIn++;
            QTest::keyClicks(line, QStringLiteral("ab"));
            QTest::keyClicks(edit, QStringLiteral("xy"));
        });
    EXPECT_TRUE(QTest::qWaitFor([&] { return eventsTypedIn == 3; }, 5000));
    QObject::disconnect(typing);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->FBusy && !form->FRunningEvent; }, 5000));
    QTest::keyClicks(line, QStringLiteral("c"));
    QTest::keyClicks(edit, QStringLiteral("z"));
    // Further events come and go.
    const int lines = form->FConsole->OutputList->count();
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->FConsole->OutputList->count() > lines + 5; }, 5000));
    Settle();
    EXPECT_EQ(line->text(), QStringLiteral("abababc"));
    EXPECT_EQ(edit->text(), QStringLiteral("xyxyxyz"));
    EXPECT_THAT(Entry(QStringLiteral("/ui/E")), ElementsAre("3", "xyxyxyz"));
}

// An input method's text (a composed letter) given among keys while a
// timer's event runs lands between them, as it was given, not before the
// keys that wait.
TEST_F(RealEngineTypingTest, AnInputMethodsTextWaitsInItsOrderAmongTheKeys)
{
    Start("#COMPONENT=TFORM;NAME=W;WIDTH=300;HEIGHT=200;\n"
          "#COMPONENT=TEDIT;PARENT=W;NAME=E;WIDTH=200;HEIGHT=24;\n"
          "#COMPONENT=TTIMER;PARENT=W;NAME=Tick;INTERVAL=1;EVENT=True;\n"
          "BeginMacro TickEvent\n"
          "echo tick\n"
          "EndMacro\n");
    auto *edit = Find<QLineEdit>("E");
    edit->setFocus();
    bool given = false;
    const QMetaObject::Connection typing =
        QObject::connect(form->FConsole->OutputList->model(), &QAbstractItemModel::rowsInserted, [&] {
            if (!form->FRunningEvent || given)
                return;
            given = true;
            QTest::keyClicks(edit, QStringLiteral("ab"));
            QInputMethodEvent composed;
            composed.setCommitString(QStringLiteral("\u00e9"));
            QApplication::sendEvent(edit, &composed);
            QTest::keyClicks(edit, QStringLiteral("cd"));
        });
    EXPECT_TRUE(QTest::qWaitFor([&] { return given; }, 5000));
    QObject::disconnect(typing);
    EXPECT_TRUE(QTest::qWaitFor([&] { return edit->text().size() == 5; }, 5000));
    Settle();
    EXPECT_EQ(edit->text().toStdString(), "ab\u00e9cd");
    EXPECT_THAT(Entry(QStringLiteral("/ui/E")), ElementsAre("3", QStringLiteral("ab\u00e9cd")));
}

// The lowest number a spin edit or a track bar holds reaches /ui: at the
// start, and by Home on a bar of the full range, whose event's pull then
// leaves it there.
TEST_F(RealEngineTypingTest, TheLowestNumberReachesUiAndStays)
{
    Start("#COMPONENT=TFORM;NAME=W;WIDTH=300;HEIGHT=200;\n"
          "#COMPONENT=TSPINEDIT;PARENT=W;NAME=S;WIDTH=200;HEIGHT=24;MIN=-2147483648;MAX=0;VALUE=-2147483648;\n"
          "#COMPONENT=TTRACKBAR;PARENT=W;NAME=T;TOP=40;WIDTH=200;HEIGHT=30;MIN=-2147483648;MAX=2147483647;"
          "POSITION=5;EVENT=True;\n");
    const int lowest = std::numeric_limits<int>::min();
    EXPECT_EQ(Find<QSpinBox>("S")->value(), lowest);
    EXPECT_THAT(Entry(QStringLiteral("/ui/S")), ElementsAre("1", "-2147483648"));
    auto *bar = Find<QSlider>("T");
    bar->setFocus();
    Press(Qt::Key_Home);
    EXPECT_EQ(bar->value(), lowest);
    EXPECT_THAT(Entry(QStringLiteral("/ui/T")), ElementsAre("1", "-2147483648"));
    Press(Qt::Key_End);
    EXPECT_THAT(Entry(QStringLiteral("/ui/T")), ElementsAre("1", "2147483647"));
    for (const QString &printed : ConsoleLines())
        EXPECT_FALSE(printed.contains(QStringLiteral("error"))) << printed.toStdString();
}

// Yes to an event's question runs the macro /ui/questionmacro names; a name
// of no macro, or none, is said in a box instead of nothing happening.
TEST_F(RealEngineTypingTest, YesToAQuestionRunsItsMacroOrSaysWhichOneIsMissing)
{
    Start("#COMPONENT=TFORM;NAME=W;WIDTH=300;HEIGHT=200;\n"
          "BeginMacro Next\n"
          "@expr -fout /ui/ran -expr 1;\n"
          "EndMacro\n");
    struct Case {
        const char *macro;
        QStringList boxes;
        bool ran;
    };
    const Case cases[] = {
        {"Next", {}, true},
        {"Nxet", {"critical Error: The macro Nxet that /ui/questionmacro names for Yes does not exist."}, false},
        {nullptr, {"critical Error: /ui/questionmacro names no macro for Yes to run."}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.macro ? c.macro : "no macro");
        form->RILCore->RunCommand(QStringLiteral("@if -exist /ui/ran -cmd @rm /ui/ran:"));
        form->RILCore->RunCommand(QStringLiteral("@expr -fout /ui/questionmessage -expr \"Go on?\";"));
        if (c.macro)
            form->RILCore->RunCommand(QStringLiteral("@expr -fout /ui/questionmacro -expr \"%1\";")
                                          .arg(QLatin1String(c.macro)));
        prompts.events.clear();
        form->RunEventMacro(QStringLiteral("Ask"));
        Settle();
        EXPECT_EQ(prompts.events, QStringList{QStringLiteral("question Question: Go on?")} + c.boxes);
        EXPECT_EQ(Entry(QStringLiteral("/ui/ran")).contains(QStringLiteral("1")), c.ran);
    }
}

}  // namespace
