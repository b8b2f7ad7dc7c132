// A person's keys and clicks as the X server brings them, on the real
// libril.so, while described timers run their events: every key reaches
// the control that had the focus, in its order, and every click runs its
// button's event, but for the clicks and keys on a button given while an
// event the user started runs, which are dropped.
#include "forms/main_form.h"
#include "testing/described_windows.h"
#include "views/ril_command_view.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QApplication>
#include <QFile>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <gmock/gmock.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <ostream>
#include <random>
#include <thread>

namespace {

// The text of every key press the window system brought, by the window it
// came to: what the controls must show, auto-repeated keys included.
class KeysFromTheServer : public QObject {
public:
    KeysFromTheServer() { qApp->installEventFilter(this); }

    bool eventFilter(QObject *Watched, QEvent *Event) override
    {
        if (Watched->isWindowType() && Event->type() == QEvent::KeyPress && Event->spontaneous())
            typed[Watched] += static_cast<QKeyEvent *>(Event)->text();
        return false;
    }

    QHash<QObject *, QString> typed;
};

// The clicks the window system brought to a window: how many, and how many
// of them came, press or release, while an event the user started ran,
// where they are dropped by design (on a loaded machine a click held
// through a timer's event may run its event late enough to meet the next).
class ClicksFromTheServer : public QObject {
public:
    ClicksFromTheServer(const TMainForm &Form, QObject *Window) : form(Form), window(Window)
    {
        qApp->installEventFilter(this);
    }

    bool eventFilter(QObject *Watched, QEvent *Event) override
    {
        if (Watched != window || !Event->spontaneous())
            return false;
        switch (Event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            duringOwnEvent = duringOwnEvent || (form.FRunningEvent && form.FUserEvent);
            break;
        case QEvent::MouseButtonRelease:
            clicks++;
            if (duringOwnEvent || (form.FRunningEvent && form.FUserEvent))
                dropped++;
            duringOwnEvent = false;
            break;
        default:
            break;
        }
        return false;
    }

    int clicks = 0;
    int dropped = 0;

private:
    const TMainForm &form;
    QObject *window;
    bool duringOwnEvent = false;
};

class InputWindowsTest : public DescribedWindowsTest {
protected:
    // The described window shown, and the keys the server brings
    // recorded from then on.
    void Start(const QByteArray &macroFile, const QByteArray &settings = {})
    {
        ASSERT_NO_FATAL_FAILURE(DescribedWindowsTest::Start(macroFile, settings));
        keys = std::make_unique<KeysFromTheServer>();
    }

    std::unique_ptr<KeysFromTheServer> keys;
};

struct Pace {
    const char *name;
    int interval;
    int minGap, maxGap;
    bool overlapping;
};

// A person at 60 to 80 ms a key, and a fast typist at 5 to 12 ms whose
// keys overlap, each while a timer's event comes every 100 ms or all the
// time.
const Pace paces[] = {
    {"human_100ms_timer", 100, 60, 80, false},
    {"human_1ms_timer", 1, 60, 80, false},
    {"fast_100ms_timer", 100, 5, 12, true},
    {"fast_1ms_timer", 1, 5, 12, true},
};

// The pace by its name in the tests' names.
void PrintTo(const Pace &pace, std::ostream *out)
{
    *out << pace.name;
}

class TypingWindowsTest : public InputWindowsTest, public ::testing::WithParamInterface<Pace> {};

QList<KeyStroke> Keys(std::initializer_list<KeyStroke> strokes)
{
    return strokes;
}

QList<KeyStroke> Repeated(const KeyStroke &stroke, int times)
{
    return QList<KeyStroke>(times, stroke);
}

// A timer's event writes a label; meanwhile the console runs typed lines,
// recalls one with Up and Down, shows a word's help with F1 and ends with
// Ctrl-D on the emptied line, and the window's edit takes a sentence and a
// key held down until it repeats.
TEST_P(TypingWindowsTest, EveryKeyReachesItsControlInItsOrder)
{
    const Pace pace = GetParam();
    ASSERT_NO_FATAL_FAILURE(Start(QByteArrayLiteral("#COMPONENT=TFORM;NAME=W;WIDTH=300;HEIGHT=120;\n"
                            "#COMPONENT=TEDIT;PARENT=W;NAME=E;WIDTH=280;HEIGHT=24;\n"
                            "#COMPONENT=TLABEL;PARENT=W;NAME=L;TOP=40;WIDTH=200;HEIGHT=24;\n"
                            "#COMPONENT=TTIMER;PARENT=W;NAME=Tick;INTERVAL=") +
          QByteArray::number(pace.interval) +
          ";EVENT=True;\n"
          "BeginMacro TickEvent\n"
          "@expr -fout /ui/L -expr \"tick\";\n"
          "EndMacro\n"));
    const QString sentence = QStringLiteral("the quick brown fox jumps over the lazy dog");
    std::mt19937 random(7);
    const auto type = [&](WindowSystemInput &hands, const QList<KeyStroke> &strokes) {
        hands.Type(strokes, pace.minGap, pace.maxGap, pace.overlapping, random);
    };

    QLineEdit *line = form->FConsole->CommandLine;
    ASSERT_NO_FATAL_FAILURE(Focus(line));
    WhileRunning([&](WindowSystemInput &hands) {
        type(hands, TypedStrokes(QStringLiteral("echo H1 ") + sentence) + Keys({{Qt::Key_Return, {}}}));
        type(hands, TypedStrokes(QStringLiteral("echo H2")) + Keys({{Qt::Key_Return, {}}}));
        type(hands, TypedStrokes(QStringLiteral("echo H3")) + Keys({{Qt::Key_Return, {}}}));
        type(hands, Keys({{Qt::Key_Up, {}}, {Qt::Key_Up, {}}, {Qt::Key_Down, {}}, {Qt::Key_Return, {}}}));
        type(hands, TypedStrokes(QStringLiteral("fldstat")) + Keys({{Qt::Key_F1, {}}}));
        type(hands, Repeated({Qt::Key_Backspace, {}}, 7) + Keys({{Qt::Key_D, Qt::ControlModifier}}));
    });
    WaitUntil([&] { return quits > 0; });
    const QStringList lines = ConsoleLines();
    EXPECT_EQ(lines.count(QStringLiteral("H1 ") + sentence), 1) << lines.join(u'\n').toStdString();
    EXPECT_EQ(lines.count(QStringLiteral("H2")), 1);
    EXPECT_EQ(lines.count(QStringLiteral("H3")), 2);
    EXPECT_FALSE(lines.join(u'\n').contains(QStringLiteral("Returned error"))) << lines.join(u'\n').toStdString();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].first, QStringLiteral("Help"));
    EXPECT_TRUE(boxes[0].second.startsWith(QStringLiteral("fldstat"))) << boxes[0].second.toStdString();
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(line->text().toStdString(), "");

    auto *edit = Find<QLineEdit>("E");
    ASSERT_NO_FATAL_FAILURE(Focus(edit));
    WhileRunning([&](WindowSystemInput &hands) {
        type(hands, TypedStrokes(sentence));
        hands.Hold({Qt::Key_X, {}}, 1200);
    });
    const QString typed = keys->typed.value(edit->window()->windowHandle());
    WaitUntil([&] { return edit->text() == typed; });
    EXPECT_EQ(edit->text().toStdString(), typed.toStdString());
    EXPECT_TRUE(typed.startsWith(sentence + QStringLiteral("xx"))) << typed.toStdString();
    EXPECT_EQ(typed.mid(sentence.size()).count(u'x'), typed.size() - sentence.size());
    EXPECT_THAT(Entry(QStringLiteral("/ui/E")), ::testing::ElementsAre(QStringLiteral("3"), typed));
}

INSTANTIATE_TEST_SUITE_P(Paces, TypingWindowsTest, ::testing::ValuesIn(paces),
                         [](const ::testing::TestParamInfo<Pace> &pace) { return std::string(pace.param.name); });

// Clicks 0.3 s apart on a button of a window whose timer's event runs all
// the time: each one runs the button's event once it is over, but for one
// that comes while the button's own event still runs.
TEST_F(InputWindowsTest, ClicksDuringATimersEventsEachRunTheButtonsEvent)
{
    ASSERT_NO_FATAL_FAILURE(Start("#COMPONENT=TFORM;NAME=W;WIDTH=300;HEIGHT=120;\n"
          "#COMPONENT=TBUTTON;PARENT=W;NAME=Go;WIDTH=100;HEIGHT=30;CAPTION=Go;EVENT=True;\n"
          "#COMPONENT=TLABEL;PARENT=W;NAME=L;TOP=40;WIDTH=200;HEIGHT=24;\n"
          "#COMPONENT=TTIMER;PARENT=W;NAME=Tick;INTERVAL=1;EVENT=True;\n"
          "BeginMacro TickEvent\n"
          "@expr -fout /ui/L -expr \"tick\";\n"
          "EndMacro\n"
          "BeginMacro GoEvent\n"
          "@echo go\n"
          "EndMacro\n"));
    auto *go = Find<QAbstractButton>("Go");
    const QPoint centre = go->mapToGlobal(go->rect().center());
    const ClicksFromTheServer seen(*form, go->window()->windowHandle());
    const int clicks = 12;
    WhileRunning([&](WindowSystemInput &hands) {
        for (int i = 0; i < clicks; i++) {
            hands.Click(centre);
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        }
    });
    WaitUntil([&] {
        return seen.clicks == clicks && ConsoleLines().count(QStringLiteral("go")) >= clicks - seen.dropped;
    });
    EXPECT_EQ(seen.clicks, clicks);
    EXPECT_EQ(ConsoleLines().count(QStringLiteral("go")), clicks - seen.dropped);
    EXPECT_LE(seen.dropped, clicks / 4);
}

// A click or Space on the button, given while an event runs: after a
// timer's event it runs the button's event; during the button's own event
// it is dropped, so a second click starts no second run.
TEST_F(InputWindowsTest, AClickWaitsForATimersEventButIsDroppedDuringTheUsersOwn)
{
    ASSERT_NO_FATAL_FAILURE(Start("#COMPONENT=TFORM;NAME=W;WIDTH=300;HEIGHT=120;\n"
          "#COMPONENT=TBUTTON;PARENT=W;NAME=Go;WIDTH=100;HEIGHT=30;CAPTION=Go;EVENT=True;\n"
          "#COMPONENT=TTIMER;PARENT=W;NAME=Tick;INTERVAL=50;EVENT=True;\n"
          "BeginMacro TickEvent\n"
          "@echo tick\n"
          "EndMacro\n"
          "BeginMacro GoEvent\n"
          "@echo go\n"
          "EndMacro\n"));
    auto *go = Find<QAbstractButton>("Go");
    ASSERT_NO_FATAL_FAILURE(Focus(go));
    const QPoint centre = go->mapToGlobal(go->rect().center());
    struct Case {
        const char *name;
        // The event during which the input comes, by the line it prints.
        const char *during;
        bool space;
        int runs;
    };
    const Case cases[] = {
        {"click_during_timer", "tick", false, 1},
        {"space_during_timer", "tick", true, 1},
        {"click_during_own_event", "go", false, 1},
        {"space_during_own_event", "go", true, 1},
    };
    // The input is given from inside the event, once its line is printed,
    // and has reached the application's connection before the event ends.
    QString armed;
    bool space = false;
    std::mt19937 random;
    const QMetaObject::Connection giving =
        QObject::connect(form->FConsole->OutputList->model(), &QAbstractItemModel::rowsInserted, [&] {
            const QStringList lines = ConsoleLines();
            if (armed.isEmpty() || !form->FRunningEvent || lines.last() != armed)
                return;
            armed.clear();
            if (space)
                input.Type(Keys({{Qt::Key_Space, {}}}), 0, 0, false, random);
            else
                input.Click(centre);
            input.Sync();
        });
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const qsizetype before = ConsoleLines().count(QStringLiteral("go"));
        space = c.space;
        armed = QLatin1String(c.during);
        if (armed == u"go")
            input.Click(centre);
        WaitUntil([&] { return armed.isEmpty() && ConsoleLines().count(QStringLiteral("go")) >= before + c.runs; });
        EXPECT_TRUE(armed.isEmpty());
        EXPECT_EQ(ConsoleLines().count(QStringLiteral("go")), before + c.runs);
    }
    QObject::disconnect(giving);
}

// A click on a button that starts a job leaves the focus where it was:
// keys typed while the job runs reach the edit once it is over, and none
// of them (a blank neither) presses the button again. The kinds a click
// starts a job with: a button, a bit button, a check box.
TEST_F(InputWindowsTest, KeysTypedDuringAButtonsJobReachTheFieldThatHadTheFocus)
{
    ASSERT_NO_FATAL_FAILURE(Start("#COMPONENT=TFORM;NAME=W;WIDTH=400;HEIGHT=120;\n"
          "#COMPONENT=TEDIT;PARENT=W;NAME=E;WIDTH=200;HEIGHT=24;\n"
          "#COMPONENT=TBUTTON;PARENT=W;NAME=Go;TOP=40;WIDTH=80;HEIGHT=30;CAPTION=Go;EVENT=True;\n"
          "#COMPONENT=TBITBTN;PARENT=W;NAME=Bit;LEFT=100;TOP=40;WIDTH=80;HEIGHT=30;CAPTION=Bit;EVENT=True;\n"
          "#COMPONENT=TCHECKBOX;PARENT=W;NAME=Tick;LEFT=200;TOP=40;WIDTH=80;HEIGHT=30;CAPTION=Tick;EVENT=True;\n"
          "BeginMacro GoEvent\n@echo job\nEndMacro\n"
          "BeginMacro BitEvent\n@echo job\nEndMacro\n"
          "BeginMacro TickEvent\n@echo job\nEndMacro\n"));
    auto *edit = Find<QLineEdit>("E");
    // The keys are typed from inside the job, once its line is printed, and
    // have reached the application's connection before it ends.
    bool armed = false;
    std::mt19937 random;
    const QMetaObject::Connection typing =
        QObject::connect(form->FConsole->OutputList->model(), &QAbstractItemModel::rowsInserted, [&] {
            if (!armed || !form->FRunningEvent || ConsoleLines().last() != u"job")
                return;
            armed = false;
            input.Type(TypedStrokes(QStringLiteral("ab c")), 0, 0, false, random);
            input.Sync();
        });
    for (const char *name : {"Go", "Bit", "Tick"}) {
        SCOPED_TRACE(name);
        edit->clear();
        ASSERT_NO_FATAL_FAILURE(Focus(edit));
        const qsizetype before = ConsoleLines().count(QStringLiteral("job"));
        armed = true;
        ClickOn(Find<QWidget>(name));
        // A blank that pressed the button would have done so before the
        // last key reached the edit.
        WaitFor([&] { return !armed && edit->text() == u"ab c"; });
        EXPECT_FALSE(armed);
        EXPECT_EQ(edit->text().toStdString(), "ab c");
        EXPECT_TRUE(edit->hasFocus());
        EXPECT_EQ(ConsoleLines().count(QStringLiteral("job")), before + 1);
    }
    QObject::disconnect(typing);
}

// Ctrl+A in a text field of an application page selects its text, in a
// combo box that takes typing as in an edit and a spin edit: the main
// window's About (Ctrl+A elsewhere) does not take it. A typed text reaches
// the combo box's entry only by naming an item.
TEST_F(InputWindowsTest, CtrlASelectsAllInEveryTextFieldOfAPage)
{
    ASSERT_NO_FATAL_FAILURE(Start("#COMPONENT=TFORM;NAME=W;WIDTH=400;HEIGHT=200;\n"
          "#COMPONENT=TCOMBOBOX;PARENT=W;NAME=C;WIDTH=200;HEIGHT=24;ITEMS=one|two;\n"
          "#COMPONENT=TEDIT;PARENT=W;NAME=E;TOP=40;WIDTH=200;HEIGHT=24;\n"
          "#COMPONENT=TSPINEDIT;PARENT=W;NAME=S;TOP=80;WIDTH=100;HEIGHT=24;MAX=100000;\n", "Tabbed=True\n"));
    auto *combo = Find<QComboBox>("C");
    auto *edit = Find<QLineEdit>("E");
    auto *spin = Find<QSpinBox>("S");
    ASSERT_TRUE(combo->isEditable());
    struct Case {
        QWidget *field;
        std::function<QString()> text;
        const char *typed, *replacement;
    };
    const Case cases[] = {
        {combo, [&] { return combo->currentText(); }, "abc", "tw"},
        {edit, [&] { return edit->text(); }, "abc", "x"},
        {spin, [&] { return spin->cleanText(); }, "123", "7"},
    };
    std::mt19937 random;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        ASSERT_NO_FATAL_FAILURE(Focus(c.field));
        WhileRunning([&](WindowSystemInput &hands) {
            hands.Type(TypedStrokes(QLatin1String(c.typed)) + Keys({{Qt::Key_A, Qt::ControlModifier}}) +
                           TypedStrokes(QLatin1String(c.replacement)),
                       20, 40, false, random);
        });
        WaitFor([&] { return c.text() == QLatin1String(c.replacement); });
        EXPECT_EQ(c.text().toStdString(), c.replacement);
        EXPECT_TRUE(prompts.events.isEmpty()) << prompts.events.join(u'\n').toStdString();
    }

    // "tw" names no item: /ui keeps the items, none chosen; Return after
    // "two" chooses that item.
    EXPECT_THAT(Entry(QStringLiteral("/ui/C.selected")), ::testing::ElementsAre(QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("0")));
    ASSERT_NO_FATAL_FAILURE(Focus(combo));
    WhileRunning([&](WindowSystemInput &hands) {
        hands.Type(TypedStrokes(QStringLiteral("o")) + Keys({{Qt::Key_Return, {}}}), 20, 40, false, random);
    });
    WaitFor([&] { return combo->currentIndex() == 1; });
    EXPECT_EQ(combo->currentIndex(), 1);
    EXPECT_THAT(Entry(QStringLiteral("/ui/C.selected")), ::testing::ElementsAre(QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("1")));
}

// Counts the paints of a widget that come while an event runs and after
// Line was printed: the window painted during a job.
class PaintsDuringAJob : public QObject {
public:
    PaintsDuringAJob(const TMainForm &Form, const QString &Line) : form(Form), line(Line) {}
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *Event) override
    {
        const QListWidget *console = form.FConsole->OutputList;
        if (Event->type() == QEvent::Paint && form.FRunningEvent && console->count() > 0 &&
            console->item(console->count() - 1)->text() == line)
            paints++;
        return false;
    }

private:
    const TMainForm &form;
    QString line;
};

// What the reference says of progress during a job: a button's job that
// runs a second, with a timer ticking every 50 ms. The console shows the
// job's lines as they come, painted while the job runs; no timer's event
// runs inside the job, and the ticks that fell in it are dropped, not run
// one after another once it is over.
TEST_F(InputWindowsTest, DuringAJobTheConsoleShowsItsLinesAndATimersTicksAreDropped)
{
    // The job ends once the file is there, or after 200,000 steps at most
    // (many seconds in any build, so the file ends it).
    const QString stop = folder.filePath(QStringLiteral("stop.txt"));
    ASSERT_NO_FATAL_FAILURE(Start("#COMPONENT=TFORM;NAME=W;WIDTH=300;HEIGHT=120;\n"
          "#COMPONENT=TBUTTON;PARENT=W;NAME=Go;WIDTH=100;HEIGHT=30;CAPTION=Go;EVENT=True;\n"
          "#COMPONENT=TTIMER;PARENT=W;NAME=Tick;INTERVAL=50;EVENT=True;\n"
          "@expr -fout /ticks -expr 0;\n"
          "@expr -fout /atend -expr -1;\n"
          "@expr -fout /steps -expr 0;\n"
          "BeginMacro TickEvent\n@expr -fout /ticks -expr '/ticks' + 1;\nEndMacro\n"
          "BeginMacro GoStep\n"
          "echo step\n"
          "@expr -fout /steps -expr '/steps' + 1;\n"
          "@if -file " + stop.toUtf8() + " -cmd @expr -fout /go -expr 0;:\n"
          "@if -expr '/steps' > 200000; -cmd @expr -fout /go -expr 0;:\n"
          "EndMacro\n"
          "BeginMacro GoEvent\n"
          "@expr -fout /atstart -expr '/ticks';\n"
          "@expr -fout /go -expr 1;\n"
          "@while -expr '/go' = 1; -cmd @GoStep:\n"
          "@expr -fout /atend -expr '/ticks';\n"
          "EndMacro\n"));
    const auto value = [&](const char *path) { return Entry(QLatin1String(path)).value(1).toInt(); };
    WaitFor([&] { return value("/ticks") >= 3; });
    auto *go = Find<QWidget>("Go");
    const QPoint centre = go->mapToGlobal(go->rect().center());
    PaintsDuringAJob painted(*form, QStringLiteral("step"));
    form->FConsole->OutputList->viewport()->installEventFilter(&painted);
    WhileRunning([&](WindowSystemInput &hands) {
        hands.Click(centre);
        hands.Sync();
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
        QFile file(stop);
        static_cast<void>(file.open(QIODevice::WriteOnly));
    });
    WaitFor([&] { return value("/atend") >= 0; });
    const int atEnd = value("/atend");
    const int afterJob = value("/ticks");
    QTest::qWait(200);
    const int later = value("/ticks");
    form->FConsole->OutputList->viewport()->removeEventFilter(&painted);

    EXPECT_GT(ConsoleLines().count(QStringLiteral("step")), 1);
    EXPECT_LE(value("/steps"), 200000) << "the job did not see the file";
    EXPECT_GT(painted.paints, 0) << "the console was not painted while the job ran";
    EXPECT_EQ(atEnd, value("/atstart")) << "a timer's event ran inside the job";
    // Some 20 ticks fell in the job: at most the one after it ran at once,
    // then a tick each 50 ms.
    EXPECT_LE(afterJob - atEnd, 1);
    EXPECT_LE(later - afterJob, 6);
    EXPECT_GE(later - afterJob, 1) << "the timer stopped";
}

}  // namespace
