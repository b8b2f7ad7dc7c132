// The handlers of the value controls, buttons, windows, grids and graphic
// views on the fake engine: what a change writes, when the event macro runs,
// and what the busy state and DelayedUpdate leave out.
#include "core/engine_binding.h"
#include "graphic/ril_graphic_view.h"
#include "mirror/control_values.h"
#include "protocol/click_macro.h"
#include "protocol/entry_writes.h"
#include "protocol/macros.h"
#include "protocol/name_space.h"
#include "testing/form_pass_fixture.h"
#include "views/ril_command_view.h"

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
using namespace Qt::StringLiterals;

namespace {

// Controls with and without EVENT=True stand side by side: E against Quiet, and Go against Still.
// A test can thus tell the write of a value from the run of an event macro.
const char *const controls = "#COMPONENT=TFORM;NAME=W;\n"
                             "#COMPONENT=TEDIT;PARENT=W;NAME=E;EVENT=True;\n"
                             "#COMPONENT=TEDIT;PARENT=W;NAME=Quiet;\n"
                             "#COMPONENT=TSPINEDIT;PARENT=W;NAME=S;EVENT=True;\n"
                             "#COMPONENT=TCHECKBOX;PARENT=W;NAME=C;\n"
                             "#COMPONENT=TMEMO;PARENT=W;NAME=M;\n"
                             "#COMPONENT=TBUTTON;PARENT=W;NAME=Go;EVENT=True;\n"
                             "#COMPONENT=TBUTTON;PARENT=W;NAME=Still;\n";

// The event of the component Name.
void Event(const char *name)
{
    // The macro's name is the component's name with "Event" behind it: Event("S") runs SEvent, and
    // Event("WinShow") runs WinShowEvent.
    RunDefinedMacro(QLatin1String(name) + u"Event"_s, LineRun::Captured);
}

class EventHandlersTest : public FormPassTest {
protected:
    EventHandlersTest()
    {
        Start();
        Parse(controls);
        // No pull: the lines of the handlers alone.
        form->FEventUpdate = false;
        // Start-up and the description pass have used the engine by now. Both records are emptied
        // last, so that each test sees the traffic of its own actions alone.
        engine.lines.clear();
        engine.calls.clear();
    }

    // The lines up to the first read of a pull.
    std::vector<std::string> LinesBeforePull()
    {
        const std::string read = Line([] { ReadEntryData(QString()); });
        std::vector<std::string> lines;
        for (const std::string &line : engine.lines) {
            if (line.rfind(read, 0) == 0)
                break;
            lines.push_back(line);
        }
        return lines;
    }
};

TEST_F(EventHandlersTest, AChangeWritesItsValueAndRunsTheEventOnlyWithEventTrue)
{
    // act works the control as a user would; sent makes the protocol calls that the handler should
    // have made for it.
    struct Case {
        std::function<void()> act;
        std::function<void()> sent;
    };
    const Case cases[] = {
        {[&] { Find<QLineEdit>("Quiet")->setText("q $x"); }, [] { MakeEmptyText(u"/ui/Quiet"_s); }},
        {[&] { Find<QLineEdit>("E")->setText("a"); },
         [] {
             MakeEmptyText(u"/ui/E"_s);
             Event("E");
         }},
        {[&] { Find<QSpinBox>("S")->setValue(12); },
         [] {
             MakeNumber(u"/ui/S"_s, 12);
             Event("S");
         }},
        {[&] { Find<QCheckBox>("C")->setChecked(true); }, [] { MakeTruth(u"/ui/C"_s, true); }},
        {[&] { Find<QPlainTextEdit>("M")->setPlainText("l1\n"); },
         [] {
             // A memo is written as a string field with one element per line, after the old entry
             // is removed. The text "l1\n" gives length 1: the line end at its close does not
             // start a second element.
             RemoveIfExists(u"/ui/M"_s, LineRun::Echoed);
             MakeStringField(u"/ui/M"_s, 1);
         }},
        {[&] { Find<QAbstractButton>("Go")->click(); }, [] { Event("Go"); }},
        {[&] { Find<QAbstractButton>("Still")->click(); }, [] {}},
    };
    for (const Case &c : cases) {
        engine.lines.clear();
        c.act();
        // The expected lines come from the protocol functions themselves, so the test fixes which
        // calls are made and in what order, not how their text is spelled.
        const std::vector<std::string> expected = Calls(c.sent);
        // An empty expectation, as for the button Still, has no front element to print, hence the
        // check before front().
        EXPECT_EQ(engine.lines, expected) << (expected.empty() ? "" : expected.front());
    }
    // The command line only makes an empty text entry. The text itself goes through
    // RIL_set_string, so the blank and the "$" in "q $x" arrive unchanged.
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
    // The name now stands for two components, so the edit is taken from the window's own children
    // by type and name.
    auto *edit = Find<QWidget>("W")->findChild<QLineEdit *>("OpenDlg");
    ASSERT_NE(edit, nullptr);
    edit->setText("typed");
    EXPECT_EQ(engine.lines, Calls([] {
                  MakeEmptyText(u"/ui/OpenDlg"_s);
                  Event("OpenDlg");
              }));
    EXPECT_THAT(engine.calls, Contains("RIL_set_string /ui/OpenDlg 0 typed"));
    // The box record is emptied so that the only event left to compare is the dialog this click
    // opens.
    prompts.events.clear();
    Find<QAbstractButton>("Open")->click();
    EXPECT_THAT(prompts.events, ElementsAre("open Open in " + form->FPath));
}

TEST_F(EventHandlersTest, WithDelayedUpdateTypingWritesNothingAndAnEventPushesEverything)
{
    form->FDelayedUpdate = true;
    Find<QLineEdit>("Quiet")->setText("typed");
    Find<QSpinBox>("S")->setValue(3);
    // Setting the text of Quiet sends nothing by itself. The spin box has an event, so its change
    // pushes every value control in the order of description, and the macro runs last. The empty
    // memo is only removed: it has no line to make a field for.
    EXPECT_EQ(engine.lines, Calls([] {
                  MakeEmptyText(u"/ui/E"_s);
                  MakeEmptyText(u"/ui/Quiet"_s);
                  MakeNumber(u"/ui/S"_s, 3);
                  MakeTruth(u"/ui/C"_s, false);
                  RemoveIfExists(u"/ui/M"_s, LineRun::Echoed);
                  Event("S");
              }));
    engine.lines.clear();
    Find<QAbstractButton>("Go")->click();
    EXPECT_EQ(engine.lines.back(), Line([] { Event("Go"); }));
    // Five pushed controls, E, Quiet, S, C and M, give one line each, and the event macro gives
    // the sixth. The buttons have no value to push.
    EXPECT_EQ(engine.lines.size(), 6u);
}

TEST_F(EventHandlersTest, WhileBusyNoHandlerWritesOrRunsAnything)
{
    // The flag is set by hand here. In a real pull it keeps the values that arrive from being
    // taken for the user's changes.
    form->FBusy = true;
    Find<QLineEdit>("E")->setText("during a pull");
    Find<QSpinBox>("S")->setValue(40);
    Find<QAbstractButton>("Go")->click();
    EXPECT_THAT(engine.lines, IsEmpty());
}

TEST_F(EventHandlersTest, AnEventPullsAndThePullsOwnChangesRunNothing)
{
    form->FEventUpdate = true;
    // Each read gets a scripted reply whose second value is the text that should end up in the
    // control.
    engine.ScriptCalls([] { ReadEntryData(u"/ui/Quiet"_s); }, {{}, {"3", "from the engine"}, 0, {}});
    engine.ScriptCalls([] { ReadEntryData(u"/ui/E"_s); }, {{}, {"3", "pulled"}, 0, {}});
    Find<QAbstractButton>("Go")->click();
    EXPECT_EQ(Find<QLineEdit>("E")->text(), "pulled");
    EXPECT_EQ(Find<QLineEdit>("Quiet")->text(), "from the engine");
    // E has EVENT=True, so text set by the pull would run its macro and write the entry back if
    // the busy state did not hold its handler off.
    EXPECT_THAT(engine.lines, Not(Contains(Line([] { Event("E"); }))));
    EXPECT_THAT(engine.lines, Not(Contains(Line([] { MakeEmptyText(u"/ui/E"_s); }))));
    // The busy state outlasts the click itself. It ends only once the event loop has run, which
    // the wait below allows for.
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
    // The lines are cleared after the main window is shown, so that only the four changes below
    // are counted.
    engine.lines.clear();
    Find<QWidget>("Win")->show();
    Find<QWidget>("Win")->hide();
    form->FPageControl->setCurrentWidget(Find<QWidget>("Page"));
    // Turning to Other hides Page and so runs PageHide. Other has no EVENT, so its own showing
    // adds no line.
    form->FPageControl->setCurrentWidget(Find<QWidget>("Other"));
    EXPECT_EQ(engine.lines, Calls([] {
                  Event("WinShow");
                  Event("WinHide");
                  Event("PageShow");
                  Event("PageHide");
              }));
}

// The grid's cell is written into its field at the data row's index,
// unrounded; a float column's text that is no number is refused with a box
// and runs no event.
TEST_F(EventHandlersTest, AGridCellIsStoredAtItsDataIndexByTheFieldType)
{
    // The entry and its float field x with three values must exist first, since the handler stores
    // into them.
    engine.AddFrame("/ui/G");
    name_entry *values = engine.AddFloatField("/ui/G", "x", {0, 0, 0});
    // The grid is made by hand and then registered. Its object name leads to /ui/G and the macro
    // GEvent, and the heading x names the field of column 0.
    auto *grid = new QTableWidget(Find<QWidget>("W"));
    grid->setObjectName("G");
    grid->setColumnCount(1);
    grid->setHorizontalHeaderLabels({"x"});
    form->FScriptComponents.Append(grid, K::TSTRINGGRID, 1, 0);

    // The arguments are column, then row. Row 0 is the heading, so row 1 is stored at data index
    // 0, and row 3 at index 2.
    form->ScriptGridSetEditText(grid, 0, 1, "0.123456");
    form->ScriptGridSetEditText(grid, 0, 3, "2.5");
    EXPECT_EQ(static_cast<float *>(values->data)[0], 0.123456f);
    EXPECT_EQ(static_cast<float *>(values->data)[2], 2.5f);
    EXPECT_EQ(engine.lines, Calls([] {
                  Event("G");
                  Event("G");
              }));

    engine.lines.clear();
    form->ScriptGridSetEditText(grid, 0, 2, "abc");
    // The refused text leaves the old 0 at index 1 untouched.
    EXPECT_EQ(static_cast<float *>(values->data)[1], 0.0f);
    EXPECT_THAT(engine.lines, IsEmpty());
    EXPECT_THAT(prompts.events, ElementsAre("critical Error: 'abc' is not a valid floating point value."));
}

TEST_F(EventHandlersTest, AGraphicViewClickSendsItsFlagsAndRunsEvenWhileBusy)
{
    auto *view = new TRILGraphicView(Find<QWidget>("W"));
    view->SetFullPath("/ui/Map");
    // The record below carries event flags 1 while the view has 5. The values differ on purpose,
    // so the line sent shows which of them was used.
    view->SetMouseEventFlags(5);
    view->Click.keyState = 2;
    view->Click.eventFlags = 1;
    view->Click.points = {MakeClickPoint(QPoint(100, 50), 400, 200)};
    form->FBusy = true;
    form->FDelayedUpdate = true;
    form->FEchoEvents = false;
    // The view's record with the view's own event flags.
    ClickRecord click = view->Click;
    click.eventFlags = 5;
    // The line is worked out first because the scripted answer below is tied to exactly this text.
    const std::string clickLine = Line([&] { RunClickMacro(u"/ui/"_s, u"Map"_s, click, LineRun::Captured); });
    // Run captured, the click's output stays out of the console but its
    // error does not.
    engine.Script(clickLine, {{"hit 3", " Returned error -104: No entry", "  No entry named /nosuch",
                               " Called from: /macros/MapPointEvent", "after"},
                              {},
                              0,
                              {}});
    // The console must exist before the click, or there would be nothing to collect the error
    // lines.
    TRILCommandView console;
    engine.lines.clear();
    form->ScriptGraphicViewClick(view);
    ASSERT_FALSE(engine.lines.empty());
    // With DelayedUpdate the click first pushes the controls, beginning with E, even though the
    // window is busy. The click macro comes last.
    EXPECT_EQ(engine.lines.front(), Line([] { MakeEmptyText(u"/ui/E"_s); }));
    EXPECT_EQ(engine.lines.back(), clickLine);
    QStringList shown;
    for (int i = 0; i < console.OutputList->count(); i++)
        shown.append(console.OutputList->item(i)->text());
    // The error is the line with its number and the two indented lines that follow it. They must
    // be the last three shown, so the unindented "after" ends the error.
    EXPECT_EQ(shown.mid(shown.size() - 3), QStringList({" Returned error -104: No entry", "  No entry named /nosuch",
                                                        " Called from: /macros/MapPointEvent"}));
    EXPECT_FALSE(shown.contains(QStringLiteral("hit 3")));
    EXPECT_FALSE(shown.contains(QStringLiteral("after")));
}

}  // namespace
