// rilshell runs a described timer's event macro tick after tick: the values
// the macro leaves in /ui reach a string grid, a combo box and a list box,
// and with DelayedUpdate they go back to /ui before the next tick; a handle
// panel's frame is in /ui; writing 0 to the timer's entry stops it.
#include "testing/staged_shell.h"

#include <QTest>

#include <gmock/gmock.h>

using ::testing::HasSubstr;
using ::testing::Not;

namespace {

const char application[] =
    "#COMPONENT=TFORM;NAME=W;WIDTH=400;HEIGHT=300;\n"
    "#COMPONENT=TTIMER;PARENT=W;NAME=Tick;INTERVAL=40;EVENT=True;\n"
    "#COMPONENT=TSTRINGGRID;PARENT=W;NAME=Grid;WIDTH=200;HEIGHT=100;\n"
    "#COMPONENT=TCOMBOBOX;PARENT=W;NAME=Combo;STYLE=csDropDownList;TOP=110;WIDTH=100;HEIGHT=24;\n"
    "#COMPONENT=TLISTBOX;PARENT=W;NAME=List;TOP=140;WIDTH=100;HEIGHT=60;\n"
    "#COMPONENT=THANDLEPANEL;PARENT=W;NAME=View;LEFT=8;TOP=16;WIDTH=120;HEIGHT=80;\n"
    "setdata -f /ui/ticks -len 1 -t int -vals 0=0;\n"
    "BeginMacro FillUi\n"
    "setdata -f /ui/Grid.a -len 2 -t int -vals 0=7 1=8;\n"
    "setdata -f /ui/Grid.b -len 2 -t float -vals 0=0.123456 1=2.5;\n"
    "setdata -f /ui/Grid.c -len 2 -t string -vals 0=\"x y\" 1=\"z\";\n"
    "setdata -f /ui/Combo.items -len 3 -t string -vals 0=\"one\" 1=\"two\" 2=\"three\";\n"
    "setdata -f /ui/Combo.selected -len 3 -t int -vals 0=0 1=1 2=1;\n"
    "setdata -f /ui/List.items -len 3 -t string -vals 0=\"red\" 1=\"green\" 2=\"blue\";\n"
    "setdata -f /ui/List.selected -len 3 -t int -vals 0=1 1=0 2=1;\n"
    "EndMacro\n"
    "BeginMacro ShowUi\n"
    "viewdata /ui/Grid\n"
    "viewdata /ui/Combo.selected\n"
    "viewdata /ui/List.selected\n"
    "viewdata /ui/View\n"
    "EndMacro\n"
    "BeginMacro StopTicks\n"
    "expr -fout /ui/Tick -expr 0;\n"
    "cmdlog -o done.txt\n"
    "echo stopped\n"
    "EndMacro\n"
    "BeginMacro TickEvent\n"
    "expr -fout /ui/ticks -expr '/ui/ticks' + 1;\n"
    "cmdlog -o ticks.log\n"
    "echo tick ${/ui/ticks}\n"
    "if -expr '/ui/ticks' = 1; -cmd FillUi:\n"
    "if -expr '/ui/ticks' = 2; -cmd ShowUi:\n"
    "cmdlog -off\n"
    "if -expr '/ui/ticks' = 3; -cmd StopTicks:\n"
    "cmdlog -off\n"
    "EndMacro\n";

TEST(TimerKindsEndToEndTest, ATimersMacroFillsControlsTheirValuesGoBackAndAZeroStopsIt)
{
    StagedShell shell;
    ASSERT_TRUE(shell.Ready());
    shell.WriteFile(QStringLiteral("rilshell.ini"), "[MAIN]\n"
                                                    "Macrofile=app.cmd\n"
                                                    "DelayedUpdate=True\n");
    shell.WriteFile(QStringLiteral("app.cmd"), application);
    ASSERT_TRUE(shell.Start());
    ASSERT_TRUE(shell.WaitForFile(QStringLiteral("done.txt"))) << shell.ErrorOutput().constData();
    // Ten intervals more: a timer still running would tick again.
    QTest::qWait(400);
    EXPECT_EQ(shell.Terminate(), 0) << shell.ErrorOutput().constData();
    EXPECT_TRUE(shell.PromptLog().isEmpty()) << shell.PromptLog().join(u'\n').toStdString();

    const std::string log = shell.ReadFile(QStringLiteral("ticks.log")).toStdString();
    EXPECT_THAT(log, HasSubstr("tick 1"));
    EXPECT_THAT(log, HasSubstr("tick 3"));
    EXPECT_THAT(log, Not(HasSubstr("tick 4")));
    // Pulled on the first tick and pushed back before the second: the grid
    // as it was, its floats unrounded; the combo box and the single-choice
    // list hold one choice, the last one.
    EXPECT_THAT(log, HasSubstr("a\n1\n7\n8\nb\n2\n0.123456\n2.5\nc\n3\nx y\nz\n"));
    EXPECT_THAT(log, HasSubstr("viewdata /ui/Combo.selected\n1\n0\n0\n1\n"));
    EXPECT_THAT(log, HasSubstr("viewdata /ui/List.selected\n1\n0\n0\n1\n"));
    EXPECT_THAT(log, HasSubstr("left\n1\n8\ntop\n1\n16\nwidth\n1\n120\nheight\n1\n80\n"));
}

}  // namespace
