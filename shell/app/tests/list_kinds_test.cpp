// The list, grid and range kinds: their keys and defaults as tables of
// description lines, the items they start with, and the range kinds'
// directions.
#include "mirror/control_values.h"
#include "testing/form_pass_fixture.h"

#include <QButtonGroup>
#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QListWidget>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Collects the texts in row order, so an ElementsAre on the result checks the order shown as well
// as the contents. An empty list gives an empty result.
QStringList listTexts(const QListWidget *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); i++)
        texts.append(list->item(i)->text());
    return texts;
}

// The same in index order for a combo box. An item without text stays in the result as "", which
// matters for an ITEMS value that begins with a bar.
QStringList comboTexts(const QComboBox *combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); i++)
        texts.append(combo->itemText(i));
    return texts;
}

// Five list boxes on one form differ just in their keys, so each default shows beside its
// opposite. ITEMS is split at the bars and each text loses the blanks around it: "pear| apple
// |fig" gives three items, with "apple" bare. SORTED then puts them in order, while Multi, which
// lacks it, keeps "b" before "a".
TEST_F(FormPassTest, ListBoxesTakeTheirItemsSortingAndSelectionMode)
{
    StartRecording();
    Parse("#COMPONENT=TFORM;NAME=W;\n"
          "#COMPONENT=TLISTBOX;PARENT=W;NAME=Empty;\n"
          "#COMPONENT=TLISTBOX;PARENT=W;NAME=Sorted;ITEMS=pear| apple |fig;SORTED=True;HINT=fruit;\n"
          "#COMPONENT=TLISTBOX;PARENT=W;NAME=Multi;ITEMS=b|a;MULTISELECT=True;\n"
          "#COMPONENT=TLISTBOX;PARENT=W;NAME=Extended;MULTISELECT=True;EXTENDEDSELECT=True;\n"
          "#COMPONENT=TLISTBOX;PARENT=W;NAME=Single;EXTENDEDSELECT=True;\n");
    EXPECT_THAT(ParseErrors(), IsEmpty());
    EXPECT_EQ(Find<QListWidget>(QStringLiteral("Empty"))->count(), 0);
    auto *sorted = Find<QListWidget>(QStringLiteral("Sorted"));
    EXPECT_THAT(listTexts(sorted), ElementsAre("apple", "fig", "pear"));
    EXPECT_EQ(sorted->toolTip(), QStringLiteral("fruit"));
    // The pull's fill is sorted too.
    SetListItems(sorted, {QStringLiteral("zucchini"), QStringLiteral("fig"), QStringLiteral("banana")});
    EXPECT_THAT(listTexts(sorted), ElementsAre("banana", "fig", "zucchini"));
    EXPECT_THAT(listTexts(Find<QListWidget>(QStringLiteral("Multi"))), ElementsAre("b", "a"));

    // The mode comes from two keys together. MULTISELECT alone gives MultiSelection and with
    // EXTENDEDSELECT it gives ExtendedSelection, but EXTENDEDSELECT alone changes nothing: the box
    // named Single keeps the same single selection as Empty, which has neither key.
    const struct {
        const char *name;
        QAbstractItemView::SelectionMode mode;
    } modes[] = {{"Empty", QAbstractItemView::SingleSelection},
                 {"Multi", QAbstractItemView::MultiSelection},
                 {"Extended", QAbstractItemView::ExtendedSelection},
                 {"Single", QAbstractItemView::SingleSelection}};
    for (const auto &c : modes)
        EXPECT_EQ(Find<QListWidget>(QLatin1String(c.name))->selectionMode(), c.mode) << c.name;
}

// STYLE decides whether the combo box can be typed into: csDropDownList cannot, while csSimple and
// a missing STYLE can. No handler may run while the items are filled or sorted, which the last
// check of the test proves.
TEST_F(FormPassTest, ComboBoxStylesItemsAndSorting)
{
    StartRecording();
    Parse("#COMPONENT=TFORM;NAME=W;\n"
          "#COMPONENT=TCOMBOBOX;PARENT=W;NAME=Choose;STYLE=csDropDownList;ITEMS=|*=ALL;\n"
          "#COMPONENT=TCOMBOBOX;PARENT=W;NAME=Simple;STYLE=csSimple;ITEMS=one;AUTOCOMPLETE=True;\n"
          "#COMPONENT=TCOMBOBOX;PARENT=W;NAME=Plain;ITEMS=x|y;DROPDOWNCOUNT=3;\n"
          "#COMPONENT=TCOMBOBOX;PARENT=W;NAME=Sorted;ITEMS=c|a|b;SORTED=1;\n");
    EXPECT_THAT(ParseErrors(), IsEmpty());
    auto *choose = Find<QComboBox>(QStringLiteral("Choose"));
    EXPECT_FALSE(choose->isEditable());
    // The value "|*=ALL" starts with a bar, so the first item is empty. The "=" inside the second
    // item stays part of its text, since just the first "=" of a pair ends the key.
    EXPECT_THAT(comboTexts(choose), ElementsAre("", "*=ALL"));
    // Qt makes the first item current when items are added to an empty combo box, so -1 has to be
    // kept or restored by the build. The index is checked and not the text, because item 0 is
    // empty here and would read the same as no choice.
    EXPECT_EQ(choose->currentIndex(), -1);
    auto *simple = Find<QComboBox>(QStringLiteral("Simple"));
    EXPECT_TRUE(simple->isEditable());
    // An editable Qt combo box comes with a completer of its own. AUTOCOMPLETE=True keeps one, and
    // without that key it has to be taken away, which is why Plain expects null below.
    EXPECT_NE(simple->completer(), nullptr);
    EXPECT_EQ(simple->currentText(), QString());
    auto *plain = Find<QComboBox>(QStringLiteral("Plain"));
    EXPECT_TRUE(plain->isEditable());
    EXPECT_EQ(plain->completer(), nullptr);
    EXPECT_EQ(plain->maxVisibleItems(), 3);
    // Choose has no DROPDOWNCOUNT, so it shows this kind's default of 8 rows and not Qt's own 10.
    EXPECT_EQ(Find<QComboBox>(QStringLiteral("Choose"))->maxVisibleItems(), 8);

    auto *sorted = Find<QComboBox>(QStringLiteral("Sorted"));
    EXPECT_THAT(comboTexts(sorted), ElementsAre("a", "b", "c"));
    // The pull's fill is sorted too.
    SetComboItems(sorted, {QStringLiteral("z"), QStringLiteral("m"), QStringLiteral("b")});
    EXPECT_THAT(comboTexts(sorted), ElementsAre("b", "m", "z"));
    // The form's show is the sole handler call. Neither the items of the build nor the
    // SetComboItems call above may count as a choice of the user.
    EXPECT_THAT(recording->handled, ElementsAre("ScriptFormShow W"));
}

// The two forms differ in VISIBLE alone, and both combo boxes ask for DROPPEDDOWN. The popup is a
// window of its own, so a build that opened it without looking at the form would leave a list
// floating over a hidden form.
TEST_F(FormPassTest, AComboBoxDropsDownOnlyOnAWindowShownAlready)
{
    StartRecording();
    Parse("#COMPONENT=TFORM;NAME=Shown;\n"
          "#COMPONENT=TCOMBOBOX;PARENT=Shown;NAME=Open;ITEMS=a|b;DROPPEDDOWN=True;WIDTH=80;HEIGHT=24;\n"
          "#COMPONENT=TFORM;NAME=Hidden;VISIBLE=False;\n"
          "#COMPONENT=TCOMBOBOX;PARENT=Hidden;NAME=Closed;ITEMS=a|b;DROPPEDDOWN=True;WIDTH=80;HEIGHT=24;\n");
    EXPECT_TRUE(Find<QComboBox>(QStringLiteral("Open"))->view()->isVisible());
    EXPECT_FALSE(Find<QComboBox>(QStringLiteral("Closed"))->view()->isVisible());
    // An open popup takes the mouse and the keyboard, so it is closed before the test ends and its
    // form goes away.
    Find<QComboBox>(QStringLiteral("Open"))->hidePopup();
}

TEST_F(FormPassTest, RadioGroupsCheckListsAndTabsStartWithTheirItems)
{
    StartRecording();
    Parse("#COMPONENT=TFORM;NAME=W;\n"
          "#COMPONENT=TRADIOGROUP;PARENT=W;NAME=G;CAPTION=Scale;ITEMS=linear|log;HINT=h;\n"
          "#COMPONENT=TCHECKLISTBOX;PARENT=W;NAME=C;ITEMS=a|b|c;FLAT=False;\n"
          "#COMPONENT=TTABCONTROL;PARENT=W;NAME=T;ITEMS=One|Two;TABINDEX=1;\n"
          "#COMPONENT=TTABCONTROL;PARENT=W;NAME=U;ITEMS=One|Two;STYLE=tsButtons;\n");
    EXPECT_THAT(ParseErrors(), IsEmpty());
    auto *group = Find<QGroupBox>(QStringLiteral("G"));
    // The lines below read through the pointer, so a missing group has to end the test here.
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->title(), QStringLiteral("Scale"));
    EXPECT_THAT(RadioGroupItems(group), ElementsAre("linear", "log"));
    // The items are there but no button is checked: -1 stands for no choice, as in a combo box.
    EXPECT_EQ(RadioGroupIndex(group), -1);

    auto *checks = Find<QListWidget>(QStringLiteral("C"));
    // The loop below reads rows 0 to 2 without a null check, so a wrong count must stop the test
    // first.
    ASSERT_EQ(checks->count(), 3);
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(checks->item(i)->checkState(), Qt::Unchecked);
        EXPECT_TRUE(checks->item(i)->flags() & Qt::ItemIsUserCheckable);
    }
    auto *tabs = Find<QTabBar>(QStringLiteral("T"));
    EXPECT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("Two"));
    // TABINDEX counts from 0, so 1 is the tab "Two". U has no TABINDEX and starts on its first
    // tab, and its tsButtons style turns off the base line that T draws.
    EXPECT_EQ(tabs->currentIndex(), 1);
    EXPECT_TRUE(tabs->drawBase());
    EXPECT_EQ(Find<QTabBar>(QStringLiteral("U"))->currentIndex(), 0);
    EXPECT_FALSE(Find<QTabBar>(QStringLiteral("U"))->drawBase());
}

// Bare shows the defaults, Foreign a refused key and Sized the two keys for the cell size.
// DEFAULTWIDTH and DEFAULTHEIGHT set the size of a column and a row, apart from WIDTH and HEIGHT,
// which belong to the grid itself.
TEST_F(FormPassTest, AStringGridStartsEmptyEditableAndWithoutASelectedCell)
{
    StartRecording();
    Parse("#COMPONENT=TFORM;NAME=W;\n"
          "#COMPONENT=TSTRINGGRID;PARENT=W;NAME=Bare;\n"
          "#COMPONENT=TSTRINGGRID;PARENT=W;NAME=Foreign;DEFAULTCOLWIDTH=80;\n"
          "#COMPONENT=TSTRINGGRID;PARENT=W;NAME=Sized;WIDTH=300;HEIGHT=200;DEFAULTWIDTH=80;"
          "DEFAULTHEIGHT=30;\n");
    // Not a key of this kind: refused, not left to do nothing.
    EXPECT_THAT(ParseErrors(), ElementsAre("Error: A TSTRINGGRID has no key \"DEFAULTCOLWIDTH\". | Line: "
                                           "COMPONENT=TSTRINGGRID;PARENT=W;NAME=Foreign;DEFAULTCOLWIDTH=80;"));
    auto *bare = Find<QTableWidget>(QStringLiteral("Bare"));
    EXPECT_EQ(bare->rowCount(), 0);
    EXPECT_EQ(bare->columnCount(), 0);
    EXPECT_NE(bare->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_TRUE(bare->showGrid());
    EXPECT_EQ(bare->horizontalHeader()->defaultSectionSize(), 64);
    EXPECT_EQ(bare->verticalHeader()->defaultSectionSize(), 24);
    EXPECT_TRUE(bare->horizontalHeader()->sectionsMovable());
    // A line with an unknown key creates no control, not one that merely lacks the key. The lines
    // after it are still built, as Sized shows.
    EXPECT_EQ(Find(QStringLiteral("Foreign")), nullptr);

    auto *sized = Find<QTableWidget>(QStringLiteral("Sized"));
    EXPECT_EQ(sized->horizontalHeader()->defaultSectionSize(), 80);
    EXPECT_EQ(sized->verticalHeader()->defaultSectionSize(), 30);
    // Filled as the pull fills it: still nothing is selected, and a cell
    // takes typing.
    sized->setColumnCount(2);
    sized->setRowCount(3);
    // The sections were added after the build, so they take the default size set then: 80 wide and
    // 30 high. A size given to existing columns alone would miss them.
    EXPECT_EQ(sized->columnWidth(1), 80);
    EXPECT_EQ(sized->rowHeight(2), 30);
    EXPECT_EQ(sized->currentRow(), -1);
    EXPECT_TRUE(sized->selectedItems().isEmpty());
    EXPECT_EQ(sized->selectionMode(), QAbstractItemView::SingleSelection);
}

// A scroll bar is horizontal when it is wider than high: 200 by 17 is, 17 by 200 is not, and one
// without a size is vertical. A track bar ignores its size, so Track stays horizontal at 17 by 200
// and Upright is vertical at 200 by 17.
TEST_F(FormPassTest, AScrollBarsDirectionComesFromItsSizeATrackBarsFromItsOrientation)
{
    StartRecording();
    Parse("#COMPONENT=TFORM;NAME=W;\n"
          "#COMPONENT=TSCROLLBAR;PARENT=W;NAME=Wide;WIDTH=200;HEIGHT=17;\n"
          "#COMPONENT=TSCROLLBAR;PARENT=W;NAME=Tall;WIDTH=17;HEIGHT=200;MIN=-10;MAX=10;POSITION=3;"
          "SMALLCHANGE=2;LARGECHANGE=5;TRACK=False;\n"
          "#COMPONENT=TSCROLLBAR;PARENT=W;NAME=Unsized;\n"
          "#COMPONENT=TTRACKBAR;PARENT=W;NAME=Track;WIDTH=17;HEIGHT=200;POSITION=80;PAGESIZE=7;"
          "LINESIZE=3;FREQUENCY=10;\n"
          "#COMPONENT=TTRACKBAR;PARENT=W;NAME=Upright;WIDTH=200;HEIGHT=17;ORIENTATION=trVertical;"
          "TICKMARKS=tmBoth;\n"
          "#COMPONENT=TTRACKBAR;PARENT=W;NAME=Above;TICKMARKS=tmTopLeft;\n"
          "#COMPONENT=TTRACKBAR;PARENT=W;NAME=NoTicks;TICKMARKS=tmBoth;TICKSTYLE=tsNone;\n"
          "#COMPONENT=TTRACKBAR;PARENT=W;NAME=HighMin;MIN=200;\n");
    EXPECT_THAT(ParseErrors(), IsEmpty());
    EXPECT_EQ(Find<QScrollBar>(QStringLiteral("Wide"))->orientation(), Qt::Horizontal);
    EXPECT_EQ(Find<QScrollBar>(QStringLiteral("Unsized"))->orientation(), Qt::Vertical);
    EXPECT_EQ(Find<QScrollBar>(QStringLiteral("Unsized"))->value(), 50);
    auto *tall = Find<QScrollBar>(QStringLiteral("Tall"));
    EXPECT_EQ(tall->orientation(), Qt::Vertical);
    EXPECT_EQ(tall->minimum(), -10);
    EXPECT_EQ(tall->maximum(), 10);
    EXPECT_EQ(tall->value(), 3);
    EXPECT_EQ(tall->singleStep(), 2);
    EXPECT_EQ(tall->pageStep(), 5);
    EXPECT_FALSE(tall->hasTracking());

    auto *track = Find<QSlider>(QStringLiteral("Track"));
    EXPECT_EQ(track->orientation(), Qt::Horizontal);
    EXPECT_EQ(track->value(), 80);
    EXPECT_EQ(track->pageStep(), 7);
    EXPECT_EQ(track->singleStep(), 3);
    EXPECT_EQ(track->tickInterval(), 10);
    EXPECT_EQ(track->tickPosition(), QSlider::TicksBelow);
    EXPECT_EQ(Find<QSlider>(QStringLiteral("Upright"))->orientation(), Qt::Vertical);
    EXPECT_EQ(Find<QSlider>(QStringLiteral("Upright"))->tickPosition(), QSlider::TicksBothSides);
    EXPECT_EQ(Find<QSlider>(QStringLiteral("Above"))->tickPosition(), QSlider::TicksAbove);
    // TICKSTYLE=tsNone wins over TICKMARKS: the same line asks for ticks on both sides and still
    // gets none.
    EXPECT_EQ(Find<QSlider>(QStringLiteral("NoTicks"))->tickPosition(), QSlider::NoTicks);
    // The maximum comes first, so a minimum above it takes the maximum along.
    auto *highMin = Find<QSlider>(QStringLiteral("HighMin"));
    // Setting a minimum above the maximum makes Qt raise the maximum to it, so the range shrinks
    // to the single value 200 and the position is moved into it. In the other order the default
    // maximum, set last, would pull the minimum back down.
    EXPECT_EQ(highMin->minimum(), 200);
    EXPECT_EQ(highMin->maximum(), 200);
    EXPECT_EQ(highMin->value(), 200);
}

}  // namespace

namespace {

// One action on each kind must give one handler call. The calls are compared as a whole list, so a
// second call for one action, a missing one or another order fails the test.
TEST_F(FormPassTest, ChoicesEditsAndMovesReachTheirHandlersAfterTheBuild)
{
    StartRecording();
    Parse("#COMPONENT=TFORM;NAME=W;\n"
          "#COMPONENT=TLISTBOX;PARENT=W;NAME=L;ITEMS=a|b;EVENT=True;\n"
          "#COMPONENT=TCOMBOBOX;PARENT=W;NAME=C;ITEMS=a|b;WIDTH=80;HEIGHT=24;\n"
          "#COMPONENT=TRADIOGROUP;PARENT=W;NAME=G;ITEMS=a|b;WIDTH=80;HEIGHT=80;\n"
          "#COMPONENT=TCHECKLISTBOX;PARENT=W;NAME=K;ITEMS=a|b;\n"
          "#COMPONENT=TTABCONTROL;PARENT=W;NAME=T;ITEMS=a|b;\n"
          "#COMPONENT=TSTRINGGRID;PARENT=W;NAME=S;\n"
          "#COMPONENT=TSCROLLBAR;PARENT=W;NAME=B;\n"
          "#COMPONENT=TTRACKBAR;PARENT=W;NAME=R;\n");
    EXPECT_THAT(ParseErrors(), IsEmpty());
    // Drops what the build itself recorded, such as the form's show, so that what follows comes
    // from the actions below.
    recording->handled.clear();
    Find<QListWidget>(QStringLiteral("L"))->item(1)->setSelected(true);
    auto *combo = Find<QComboBox>(QStringLiteral("C"));
    // A choice fires, a change made by the program (the pull's) does not.
    combo->setCurrentIndex(0);
    // Down moves from item 0, set silently above, to item 1 as a user's key would, and that is the
    // one change of the combo box that is reported.
    QTest::keyClick(combo, Qt::Key_Down);
    QTest::mouseClick(RadioGroupButtons(Find<QGroupBox>(QStringLiteral("G")))->button(1), Qt::LeftButton);
    Find<QListWidget>(QStringLiteral("K"))->item(0)->setCheckState(Qt::Checked);
    Find<QTabBar>(QStringLiteral("T"))->setCurrentIndex(1);
    auto *grid = Find<QTableWidget>(QStringLiteral("S"));
    grid->setColumnCount(1);
    grid->setRowCount(2);
    // The grid takes ownership of the item. The handler is given the column first and then the row
    // counted from 1, so row 1, column 0 arrives as "0 2" before the text.
    grid->setItem(1, 0, new QTableWidgetItem(QStringLiteral("2.5")));
    Find<QScrollBar>(QStringLiteral("B"))->setValue(7);
    Find<QSlider>(QStringLiteral("R"))->setValue(9);
    EXPECT_THAT(recording->handled,
                ElementsAre("ScriptListBoxClick L", "ScriptComboBoxSelect C", "ScriptRadioGroupClick G",
                            "ScriptCheckListBoxClickCheck K", "ScriptTabControlChange T",
                            "ScriptGridSetEditText S 0 2 2.5", "ScriptScrollBarChange B",
                            "ScriptTrackBarChange R"));
    EXPECT_EQ(form->FScriptComponents[form->FindScriptComponent(QStringLiteral("L"))].Tag, 1);
}

}  // namespace
