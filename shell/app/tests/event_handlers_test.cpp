// The handlers of the value controls, buttons, windows, grids and graphic
// views on the fake engine: what a change writes, when the event macro runs,
// and what the busy state and DelayedUpdate leave out.
#include "core/engine_binding.h"
#include "graphic/ril_graphic_view.h"
#include "mirror/control_values.h"
#include "testing/form_pass_fixture.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <gmock/gmock.h>

#include <string>
#include <vector>

using K = TComponentKind;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

namespace {

const char *const controls = "#COMPONENT=TFORM;NAME=W;\n"
                             "#COMPONENT=TEDIT;PARENT=W;NAME=E;EVENT=True;\n"
                             "#COMPONENT=TEDIT;PARENT=W;NAME=Quiet;\n"
                             "#COMPONENT=TSPINEDIT;PARENT=W;NAME=S;EVENT=True;\n"
                             "#COMPONENT=TCHECKBOX;PARENT=W;NAME=C;\n"
                             "#COMPONENT=TMEMO;PARENT=W;NAME=M;\n"
                             "#COMPONENT=TBUTTON;PARENT=W;NAME=Go;EVENT=True;\n"
                             "#COMPONENT=TBUTTON;PARENT=W;NAME=Still;\n";

std::string macro(const std::string &name)
{
    return "@if -exist /macros/" + name + "Event -cmd @" + name + "Event:";
}

class EventHandlersTest : public FormPassTest {
protected:
    EventHandlersTest()
    {
        Start();
        Parse(controls);
        // No pull: the lines of the handlers alone.
        form->FEventUpdate = false;
        engine.lines.clear();
        engine.calls.clear();
    }

    // The lines up to the first read of a pull.
    std::vector<std::string> LinesBeforePull() const
    {
        std::vector<std::string> lines;
        for (const std::string &line : engine.lines) {
            if (line.rfind("@getdata", 0) == 0)
                break;
            lines.push_back(line);
        }
        return lines;
    }
};

TEST_F(EventHandlersTest, AChangeWritesItsValueAndRunsTheEventOnlyWithEventTrue)
{
    struct Case {
        std::function<void()> act;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {[&] { Find<QLineEdit>("Quiet")->setText("q $x"); }, {"@expr -fout /ui/Quiet -expr \"\";"}},
        {[&] { Find<QLineEdit>("E")->setText("a"); }, {"@expr -fout /ui/E -expr \"\";", macro("E")}},
        {[&] { Find<QSpinBox>("S")->setValue(12); }, {"@expr -fout /ui/S -expr 12;", macro("S")}},
        {[&] { Find<QCheckBox>("C")->setChecked(true); }, {"@expr -fout /ui/C -expr \"true\";"}},
        {[&] { Find<QPlainTextEdit>("M")->setPlainText("l1\n"); },
         {"@if -exist /ui/M -cmd @rm /ui/M:", "@setdata -f /ui/M -len 1 -t string -vals 0=\"\";"}},
        {[&] { Find<QAbstractButton>("Go")->click(); }, {macro("Go")}},
        {[&] { Find<QAbstractButton>("Still")->click(); }, {}},
    };
    for (const Case &c : cases) {
        engine.lines.clear();
        c.act();
        EXPECT_EQ(engine.lines, c.lines) << (c.lines.empty() ? "" : c.lines.front());
    }
    EXPECT_THAT(engine.calls, Contains("RIL_set_string /ui/Quiet 0 q $x"));
}

// The open button's dialog takes the name "OpenDlg" after the edit: each
// handler finds its own component, not the last one of its name.
TEST_F(EventHandlersTest, AControlNamedLikeAnotherOnesDialogStillWritesItsEntry)
{
    Parse("#COMPONENT=TEDIT;PARENT=W;NAME=OpenDlg;EVENT=True;\n"
          "#COMPONENT=TOPENDIALOG;PARENT=W;NAME=Open;\n");
    ASSERT_THAT(ParseErrors(), IsEmpty());
    engine.lines.clear();
    auto *edit = Find<QWidget>("W")->findChild<QLineEdit *>("OpenDlg");
    ASSERT_NE(edit, nullptr);
    edit->setText("typed");
    EXPECT_THAT(engine.lines, ElementsAre("@expr -fout /ui/OpenDlg -expr \"\";", macro("OpenDlg")));
    EXPECT_THAT(engine.calls, Contains("RIL_set_string /ui/OpenDlg 0 typed"));
    prompts.events.clear();
    Find<QAbstractButton>("Open")->click();
    EXPECT_THAT(prompts.events, ElementsAre("open Open in " + form->FPath));
}

TEST_F(EventHandlersTest, WithDelayedUpdateTypingWritesNothingAndAnEventPushesEverything)
{
    form->FDelayedUpdate = true;
    Find<QLineEdit>("Quiet")->setText("typed");
    Find<QSpinBox>("S")->setValue(3);
    EXPECT_THAT(engine.lines,
                ElementsAre("@expr -fout /ui/E -expr \"\";", "@expr -fout /ui/Quiet -expr \"\";",
                            "@expr -fout /ui/S -expr 3;", "@expr -fout /ui/C -expr \"false\";",
                            "@if -exist /ui/M -cmd @rm /ui/M:", macro("S")));
    engine.lines.clear();
    Find<QAbstractButton>("Go")->click();
    EXPECT_EQ(engine.lines.back(), macro("Go"));
    EXPECT_EQ(engine.lines.size(), 6u);
}

TEST_F(EventHandlersTest, WhileBusyNoHandlerWritesOrRunsAnything)
{
    form->FBusy = true;
    Find<QLineEdit>("E")->setText("during a pull");
    Find<QSpinBox>("S")->setValue(40);
    Find<QAbstractButton>("Go")->click();
    EXPECT_THAT(engine.lines, IsEmpty());
}

TEST_F(EventHandlersTest, AnEventPullsAndThePullsOwnChangesRunNothing)
{
    form->FEventUpdate = true;
    engine.Script("@getdata /ui/Quiet", {{}, {"3", "from the engine"}, 0, {}});
    engine.Script("@getdata /ui/E", {{}, {"3", "pulled"}, 0, {}});
    Find<QAbstractButton>("Go")->click();
    EXPECT_EQ(Find<QLineEdit>("E")->text(), "pulled");
    EXPECT_EQ(Find<QLineEdit>("Quiet")->text(), "from the engine");
    EXPECT_THAT(engine.lines, Not(Contains(macro("E"))));
    EXPECT_THAT(engine.lines, Not(Contains("@expr -fout /ui/E -expr \"\";")));
    EXPECT_TRUE(form->FBusy);
    QTest::qWait(50);
    EXPECT_FALSE(form->FBusy);
}

TEST_F(EventHandlersTest, WindowsAndPagesRunTheirShowAndHideMacros)
{
    Parse("#COMPONENT=TFORM;NAME=Win;EVENT=True;VISIBLE=False;\n"
          "#COMPONENT=TTABBEDFORM;NAME=Page;EVENT=True;\n"
          "#COMPONENT=TTABBEDFORM;NAME=Other;\n");
    // Pages show and hide only inside a shown window.
    form->show();
    engine.lines.clear();
    Find<QWidget>("Win")->show();
    Find<QWidget>("Win")->hide();
    form->FPageControl->setCurrentWidget(Find<QWidget>("Page"));
    form->FPageControl->setCurrentWidget(Find<QWidget>("Other"));
    EXPECT_THAT(engine.lines,
                ElementsAre(macro("WinShow"), macro("WinHide"), macro("PageShow"), macro("PageHide")));
}

// The grid's cell is written into its field at the data row's index,
// unrounded; a float column's text that is no number is refused with a box
// and runs no event.
TEST_F(EventHandlersTest, AGridCellIsStoredAtItsDataIndexByTheFieldType)
{
    engine.AddFrame("/ui/G");
    name_entry *values = engine.AddFloatField("/ui/G", "x", {0, 0, 0});
    auto *grid = new QTableWidget(Find<QWidget>("W"));
    grid->setObjectName("G");
    grid->setColumnCount(1);
    grid->setHorizontalHeaderLabels({"x"});
    form->FScriptComponents.Append(grid, K::TSTRINGGRID, 1, 0);

    form->ScriptGridSetEditText(grid, 0, 1, "0.123456");
    form->ScriptGridSetEditText(grid, 0, 3, "2.5");
    EXPECT_EQ(static_cast<float *>(values->data)[0], 0.123456f);
    EXPECT_EQ(static_cast<float *>(values->data)[2], 2.5f);
    EXPECT_THAT(engine.lines, ElementsAre(macro("G"), macro("G")));

    engine.lines.clear();
    form->ScriptGridSetEditText(grid, 0, 2, "abc");
    EXPECT_EQ(static_cast<float *>(values->data)[1], 0.0f);
    EXPECT_THAT(engine.lines, IsEmpty());
    EXPECT_THAT(prompts.events, ElementsAre("critical Error: 'abc' is not a valid floating point value."));
}

TEST_F(EventHandlersTest, AGraphicViewClickSendsItsFlagsAndRunsEvenWhileBusy)
{
    auto *view = new TRILGraphicView(Find<QWidget>("W"));
    view->SetFullPath("/ui/Map");
    view->SetMouseEventFlags(5);
    view->Click.keyState = 2;
    view->Click.eventFlags = 1;
    view->Click.points = {MakeClickPoint(QPoint(100, 50), 400, 200)};
    form->FBusy = true;
    form->FDelayedUpdate = true;
    form->FEchoEvents = false;
    engine.lines.clear();
    form->ScriptGraphicViewClick(view);
    const std::string click = "@GraphicClickEventHandler.cmd /ui/ Map 2 5 0 1 0.250000 0.750000 100 50";
    ASSERT_FALSE(engine.lines.empty());
    EXPECT_EQ(engine.lines.front(), "@expr -fout /ui/E -expr \"\";");
    EXPECT_EQ(engine.lines.back(), click);
}

}  // namespace
