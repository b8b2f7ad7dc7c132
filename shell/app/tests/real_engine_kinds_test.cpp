// The described list, range and container kinds on the real libril.so, in
// process: as their descriptions build them, a push then a pull leaves each
// as it was, and what a macro leaves in /ui reaches the kinds that only
// read it.
#include "forms/main_form.h"
#include "host/ril_core.h"
#include "interpreter/script_panel.h"
#include "mirror/control_values.h"
#include "testing/fake_prompter.h"
#include "testing/shell_test.h"

#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QListWidget>
#include <QScrollBar>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>

#include <gmock/gmock.h>

#include <memory>

using ::testing::ElementsAre;

namespace {

// Each parent stands before the lines that name it: W comes first, and Pages comes before its two
// sheets. List and Combo are given unsorted items with SORTED=True, so c|a|b is expected on screen
// as a, b, c and z|y|x as x, y, z. Tick starts disabled, which lets a test see a value from /ui
// start it.
const char described[] =
    "#COMPONENT=TFORM;NAME=W;\n"
    "#COMPONENT=TLISTBOX;PARENT=W;NAME=List;ITEMS=c|a|b;SORTED=True;MULTISELECT=True;\n"
    "#COMPONENT=TCOMBOBOX;PARENT=W;NAME=Combo;ITEMS=z|y|x;SORTED=True;\n"
    "#COMPONENT=TRADIOGROUP;PARENT=W;NAME=Group;ITEMS=one|two|three;\n"
    "#COMPONENT=TCHECKLISTBOX;PARENT=W;NAME=Checks;ITEMS=p|q|r;\n"
    "#COMPONENT=TTABCONTROL;PARENT=W;NAME=Tabs;ITEMS=first|second;\n"
    "#COMPONENT=TSTRINGGRID;PARENT=W;NAME=Grid;\n"
    "#COMPONENT=TSCROLLBAR;PARENT=W;NAME=Scroll;\n"
    "#COMPONENT=TTRACKBAR;PARENT=W;NAME=Track;\n"
    "#COMPONENT=TGROUPBOX;PARENT=W;NAME=Box;CAPTION=box;\n"
    "#COMPONENT=TPANEL;PARENT=W;NAME=Pan;CAPTION=panel;\n"
    "#COMPONENT=THANDLEPANEL;PARENT=W;NAME=Han;LEFT=3;TOP=4;WIDTH=50;HEIGHT=60;\n"
    "#COMPONENT=TPAGECONTROL;PARENT=W;NAME=Pages;\n"
    "#COMPONENT=TTABSHEET;PARENT=Pages;NAME=One;CAPTION=one;\n"
    "#COMPONENT=TTABSHEET;PARENT=Pages;NAME=Two;CAPTION=two;\n"
    "#COMPONENT=TTIMER;PARENT=W;NAME=Tick;ENABLED=False;\n"
    "#COMPONENT=TTEXTVIEWER;PARENT=W;NAME=Viewer;\n";

class RealEngineKindsTest : public ShellTest {
protected:
    RealEngineKindsTest()
    {
        // QTemporaryDir::path() has no slash at its end, so one is added.
        form = std::make_unique<TMainForm>(ShellConfig{folder.path() + u'/', {}});
        form->FormCreate();
        QFile file(folder.filePath(QStringLiteral("kinds.cmd")));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(described);
        // Closing flushes the buffered text to disk before ParseFormDescriptions opens the file by
        // its name.
        file.close();
        form->ParseFormDescriptions(file.fileName());
        // The controls changed below write nothing of their own.
        form->FDelayedUpdate = true;
        form->FEventUpdate = true;
    }

    // The window is destroyed here, while the prompter and the folder it was given still exist.
    ~RealEngineKindsTest() override { form.reset(); }

    template <typename T> T *Find(const char *name) const
    {
        // The cast gives null when the control is of another class than T, and the tests use most
        // results unchecked, so both the name and the class must match the description.
        return qobject_cast<T *>(form->FScriptComponents.At(form->FindScriptComponent(QLatin1String(name))));
    }

    void Run(const char *line) { form->RILCore->RunCommand(QString::fromUtf8(line)); }

    void Pull()
    {
        // The settling step is called directly after the pull, so the tests can check the controls
        // at once without running an event loop.
        form->PullUIFromEngine();
        form->TimerTimer();
    }

    QTemporaryDir folder;
    FakePrompter prompts;
    std::unique_ptr<TMainForm> form;
};

TEST_F(RealEngineKindsTest, APushThenAPullLeavesTheDescribedKindsAsTheyWere)
{
    // The described items go to /ui first: a pull rebuilds the items.
    ASSERT_TRUE(form->PushUIToEngine());
    // Each vector under /ui/Grid becomes a column and its values the rows: n is column 0 and x is
    // column 1.
    Run("@setdata -f /ui/Grid.n -len 2 -t int -vals 0=1 1=-2;");
    Run("@setdata -f /ui/Grid.x -len 2 -t float -vals 0=0.123456 1=-2.5;");
    Pull();
    auto *grid = Find<QTableWidget>("Grid");
    ASSERT_EQ(grid->columnCount(), 2);
    // Row 1 of column 1 is the second value of x, so -2.5 becomes 7.25 on screen only. The next
    // push has to carry the edited cell into /ui.
    grid->item(1, 1)->setText(QStringLiteral("7.25"));

    auto *list = Find<QListWidget>("List");
    // Rows count in sorted order: 0 and 2 are a and c, not the c and b of the description.
    list->item(0)->setSelected(true);
    list->item(2)->setSelected(true);
    auto *combo = Find<QComboBox>("Combo");
    combo->setCurrentIndex(1);
    auto *group = Find<QGroupBox>("Group");
    SetRadioGroupIndex(group, 2);
    auto *checks = Find<QListWidget>("Checks");
    // The checked row and the selected row differ, so a push or pull that mixed up the two sets of
    // flags would fail the checks at the end.
    checks->item(1)->setCheckState(Qt::Checked);
    checks->item(2)->setSelected(true);
    auto *tabs = Find<QTabBar>("Tabs");
    tabs->setCurrentIndex(1);
    Find<QScrollBar>("Scroll")->setValue(33);
    Find<QSlider>("Track")->setValue(44);
    ASSERT_TRUE(form->PushUIToEngine());

    // Every control is moved away from the pushed state with no push after it. A pull that did
    // nothing would therefore fail the expectations below.
    list->clearSelection();
    combo->setCurrentIndex(-1);
    SetRadioGroupIndex(group, -1);
    checks->item(1)->setCheckState(Qt::Unchecked);
    checks->clearSelection();
    tabs->setCurrentIndex(0);
    Find<QScrollBar>("Scroll")->setValue(1);
    Find<QSlider>("Track")->setValue(1);
    // Dropping the columns deletes their cells, so the pull has to build the grid anew. Cells are
    // fetched again with item() afterwards, because pointers taken earlier would dangle.
    grid->setColumnCount(0);
    Pull();

    EXPECT_THAT(ListItems(list), ElementsAre("a", "b", "c"));
    EXPECT_THAT(ListSelection(list), ElementsAre(true, false, true));
    EXPECT_THAT(ComboItems(combo), ElementsAre("x", "y", "z"));
    EXPECT_EQ(combo->currentIndex(), 1);
    EXPECT_EQ(RadioGroupIndex(group), 2);
    EXPECT_THAT(ListChecks(checks), ElementsAre(false, true, false));
    EXPECT_THAT(ListSelection(checks), ElementsAre(false, false, true));
    EXPECT_EQ(tabs->currentIndex(), 1);
    EXPECT_EQ(Find<QScrollBar>("Scroll")->value(), 33);
    EXPECT_EQ(Find<QSlider>("Track")->value(), 44);
    ASSERT_EQ(grid->columnCount(), 2);
    // All six decimals return, and the edited 7.25 stands where the engine was first given -2.5.
    EXPECT_EQ(grid->item(0, 1)->text(), QStringLiteral("0.123456"));
    EXPECT_EQ(grid->item(1, 1)->text(), QStringLiteral("7.25"));
    EXPECT_TRUE(prompts.events.isEmpty()) << prompts.events.join(u'\n').toStdString();
}

TEST_F(RealEngineKindsTest, WhatAMacroLeavesInUiReachesTheKindsThatOnlyRead)
{
    // The handle panel's frame is there from its build.
    QStringList frame;
    // This test never pushes, so the width of 50 can only have reached /ui while the description
    // was built. The captured answer has a line of its own ahead of the values, 1 for this int
    // entry.
    form->RILCore->RunCommandCaptured(QStringLiteral("@getdata /ui/Han.width"), frame);
    EXPECT_THAT(frame, ElementsAre("1", "50"));
    QFile page(folder.filePath(QStringLiteral("page.txt")));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    // The page is written into the form's own folder, since /ui/Viewer is given only the bare name
    // page.txt.
    page.write("page text");
    page.close();
    Run("@setdata -f /ui/Box -len 1 -t string -vals 0=\"framed\";");
    Run("@setdata -f /ui/Pan -len 1 -t string -vals 0=\"inside\";");
    Run("@setdata -f /ui/Two -len 1 -t string -vals 0=\"second\";");
    // Pages count from 0, so 1 chooses the second sheet, whose title the line before has changed.
    Run("@setdata -f /ui/Pages -len 1 -t int -vals 0=1;");
    // A number above 0 sets the interval and also starts the timer, although it was described as
    // disabled.
    Run("@setdata -f /ui/Tick -len 1 -t int -vals 0=250;");
    Run("@setdata -f /ui/Viewer -len 1 -t string -vals 0=\"page.txt\";");
    // Only the left edge is written; the width is checked below to still be the described 50.
    Run("@setdata -f /ui/Han.left -len 1 -t int -vals 0=11;");
    Pull();
    EXPECT_EQ(Find<QGroupBox>("Box")->title(), QStringLiteral("framed"));
    EXPECT_EQ(Find<TScriptPanel>("Pan")->Caption(), QStringLiteral("inside"));
    auto *pages = Find<QTabWidget>("Pages");
    EXPECT_EQ(pages->tabText(1), QStringLiteral("second"));
    EXPECT_EQ(pages->currentIndex(), 1);
    auto *tick = Find<QTimer>("Tick");
    EXPECT_TRUE(tick->isActive());
    EXPECT_EQ(tick->interval(), 250);
    EXPECT_EQ(Find<QTextBrowser>("Viewer")->toPlainText(), QStringLiteral("page text"));
    EXPECT_EQ(Find<QWidget>("Han")->x(), 11);
    EXPECT_EQ(Find<QWidget>("Han")->width(), 50);
    // The one-shot entries are gone, so the next pull changes nothing.
    for (const char *entry : {"/ui/Pages", "/ui/Tick", "/ui/Viewer"}) {
        // An entry that is gone answers with no lines at all, not even the one ahead of the
        // values.
        QStringList lines;
        form->RILCore->RunCommandCaptured(QStringLiteral("@getdata ") + QLatin1String(entry), lines);
        EXPECT_TRUE(lines.isEmpty()) << entry;
    }
    // The pull used up the earlier entry, so Tick is set afresh; 0 stops the running timer.
    Run("@setdata -f /ui/Tick -len 1 -t int -vals 0=0;");
    Pull();
    EXPECT_FALSE(tick->isActive());
}

}  // namespace
