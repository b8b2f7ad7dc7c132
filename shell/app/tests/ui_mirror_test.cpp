// The /ui mirror on the fake engine: the exact lines and item stores of a
// push for every mirrored kind, what a pull makes of the engine's replies,
// the message entries, the busy state and the event macro's steps.
#include "core/engine_binding.h"
#include "forms/main_form.h"
#include "mirror/control_values.h"
#include "protocol/entry_writes.h"
#include "protocol/macros.h"
#include "protocol/name_space.h"
#include "testing/main_form_fixture.h"
#include "views/ril_command_view.h"
#include "views/drop_down_combo_box.h"
#include "views/ril_grid_view.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>

#include <gmock/gmock.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <string>
#include <vector>

using K = TComponentKind;
using ::testing::Contains;
using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

using namespace Qt::StringLiterals;

namespace {

// The tests put Qt widgets on the form's component list, script what the fake engine answers, and
// run a push, a pull or an event macro. Results are read back from the widgets, the engine's lines
// and calls, the recorded prompts and the console. Expected engine lines are made by calling the
// protocol functions inside Calls or Line, so a test need not spell out their text. A pull leaves
// the form busy, so a test that pulls again first runs TimerTimer or clears FBusy by hand.
class UiMirrorTest : public MainFormTest {
protected:
    // Start runs in the constructor, so a test body can use the form and the engine at once.
    UiMirrorTest() { Start(); }
    // Deleting the holder deletes the widgets made on it, before the base class's destructor runs.
    ~UiMirrorTest() override { holder.reset(); }

    // A control made as its kind's builder would, listed on the form.
    template <typename W> W *Add(K kind, const char *name, int tag = 0)
    {
        // The holder owns the control as its Qt parent, so the returned pointer stays good until
        // the holder goes.
        auto *control = new W(holder.get());
        control->setObjectName(QLatin1String(name));
        form->FScriptComponents.Append(control, kind, tag, -1);
        return control;
    }

    // Lines and item stores from here on.
    void ClearLogs()
    {
        engine.lines.clear();
        engine.calls.clear();
    }

    // A scripted reply to the read of Path: the type code and the values.
    void Reply(const std::string &path, std::vector<std::string> values, int result = 0)
    {
        // The read is named by the call that makes it, not by its text. In the tests below the
        // type code 1 goes with integers, 2 with floats and 3 with strings: {"3", "u", "v"} is a
        // field of the two strings u and v. An empty list of values stands for an entry that is
        // not there.
        engine.ScriptCalls([&] { ReadEntryData(QString::fromStdString(path)); },
                           {{}, std::move(values), result, {}});
    }

    // Keeps the calls whose name begins with RIL_set_, in the order they were made. A search with
    // rfind from position 0 can match only at the very start, which makes it a test for a prefix.
    std::vector<std::string> Stores() const
    {
        std::vector<std::string> stores;
        for (const std::string &call : engine.calls)
            if (call.rfind("RIL_set_", 0) == 0)
                stores.push_back(call);
        return stores;
    }

    // The common parent of the widgets that Add makes. It is held by pointer so that the
    // destructor can release them all at a point it chooses.
    std::unique_ptr<QWidget> holder = std::make_unique<QWidget>();
};

// The push goes through the components in the order they were listed, so the expected lines and
// stores follow the order of the Add calls. Lab and Tim have none: a label's caption and a timer
// are not pushed.
TEST_F(UiMirrorTest, APushWritesEveryKindWithItsLinesAndStoresTheTextsThroughTheExports)
{
    Add<QLabel>(K::TLABEL, "Lab")->setText("caption");
    // Dollar, quote, backslash and semicolon would each need care inside a command line. The text
    // goes through RIL_set_string instead and must arrive exactly as typed.
    Add<QLineEdit>(K::TEDIT, "E")->setText("a$b\"c\\d;e");
    Add<QSpinBox>(K::TSPINEDIT, "S")->setValue(7);
    Add<QScrollBar>(K::TSCROLLBAR, "SB")->setValue(3);
    Add<QSlider>(K::TTRACKBAR, "TB")->setValue(4);
    Add<QCheckBox>(K::TCHECKBOX, "C")->setChecked(true);
    Add<QRadioButton>(K::TRADIOBUTTON, "R");
    // The closing line break does not make a third string: the field gets two elements, x and $y.
    Add<QPlainTextEdit>(K::TMEMO, "M")->setPlainText("x\n$y\n");
    auto *list = Add<QListWidget>(K::TLISTBOX, "L");
    list->setSelectionMode(QAbstractItemView::MultiSelection);
    SetListItems(list, {"p", "q;"});
    list->item(1)->setSelected(true);
    auto *combo = Add<QComboBox>(K::TCOMBOBOX, "CB");
    SetComboItems(combo, {"r", "s", "t"});
    combo->setCurrentIndex(2);
    auto *group = Add<QGroupBox>(K::TRADIOGROUP, "RG");
    SetRadioGroupItems(group, {"u", "v"});
    SetRadioGroupIndex(group, 0);
    auto *tabs = Add<QTabBar>(K::TTABCONTROL, "T");
    SetTabItems(tabs, {"One", "Two"});
    tabs->setCurrentIndex(1);
    auto *checks = Add<QListWidget>(K::TCHECKLISTBOX, "CL");
    SetListItems(checks, {"w"}, true);
    checks->item(0)->setCheckState(Qt::Checked);
    // A list without items is pushed as an empty frame, with neither .selected nor .items.
    Add<QListWidget>(K::TLISTBOX, "Empty");
    Add<QTimer>(K::TTIMER, "Tim");
    ClearLogs();

    EXPECT_TRUE(form->PushUIToEngine());
    // The one-value kinds, then each list-like kind removed and made anew.
    EXPECT_EQ(engine.lines, Calls([] {
                  // The command only makes an empty text; the words themselves follow as a store.
                  MakeEmptyText(u"/ui/E"_s);
                  MakeNumber(u"/ui/S"_s, 7);
                  MakeNumber(u"/ui/SB"_s, 3);
                  MakeNumber(u"/ui/TB"_s, 4);
                  MakeTruth(u"/ui/C"_s, true);
                  MakeTruth(u"/ui/R"_s, false);
                  RemoveIfExists(u"/ui/M"_s, LineRun::Echoed);
                  MakeStringField(u"/ui/M"_s, 2);
                  // The .selected field has one flag for each item and is not an index, so it is
                  // as long as .items.
                  for (const auto &[name, count] : {std::pair(u"/ui/L"_s, 2), std::pair(u"/ui/CB"_s, 3),
                                                    std::pair(u"/ui/RG"_s, 2), std::pair(u"/ui/T"_s, 2)}) {
                      RemoveIfExists(name, LineRun::Echoed);
                      MakeIntField(name + u".selected"_s, count);
                      MakeStringField(name + u".items"_s, count);
                  }
                  RemoveIfExists(u"/ui/CL"_s, LineRun::Echoed);
                  MakeIntField(u"/ui/CL.checked"_s, 1);
                  MakeIntField(u"/ui/CL.selected"_s, 1);
                  MakeStringField(u"/ui/CL.items"_s, 1);
                  RemoveIfExists(u"/ui/Empty"_s, LineRun::Echoed);
                  MakeEmptyFrame(u"/ui/Empty"_s);
              }));
    // The combo box at index 2 of three items stores the flags 0, 0, 1, and the radio group at
    // index 0 of two stores 1, 0. In the check list w is ticked but not selected, so .checked
    // holds 1 while .selected holds 0.
    EXPECT_THAT(Stores(), ElementsAre("RIL_set_string /ui/E 0 a$b\"c\\d;e", "RIL_set_string /ui/M 0 x",
                                      "RIL_set_string /ui/M 1 $y", "RIL_set_int /ui/L.selected 0 0",
                                      "RIL_set_int /ui/L.selected 1 1", "RIL_set_string /ui/L.items 0 p",
                                      "RIL_set_string /ui/L.items 1 q;", "RIL_set_int /ui/CB.selected 0 0",
                                      "RIL_set_int /ui/CB.selected 1 0", "RIL_set_int /ui/CB.selected 2 1",
                                      "RIL_set_string /ui/CB.items 0 r", "RIL_set_string /ui/CB.items 1 s",
                                      "RIL_set_string /ui/CB.items 2 t", "RIL_set_int /ui/RG.selected 0 1",
                                      "RIL_set_int /ui/RG.selected 1 0", "RIL_set_string /ui/RG.items 0 u",
                                      "RIL_set_string /ui/RG.items 1 v", "RIL_set_int /ui/T.selected 0 0",
                                      "RIL_set_int /ui/T.selected 1 1", "RIL_set_string /ui/T.items 0 One",
                                      "RIL_set_string /ui/T.items 1 Two", "RIL_set_int /ui/CL.checked 0 1",
                                      "RIL_set_int /ui/CL.selected 0 0", "RIL_set_string /ui/CL.items 0 w"));
}

// A store the engine refuses is one line in the console; the next
// component is still written.
TEST_F(UiMirrorTest, AFailingStoreIsReportedAndThePushGoesOn)
{
    // Nothing was added to the engine under /ui/Gone, so the store of its text is refused with
    // -104. The frame and the fields of L are added by hand, so its stores succeed.
    Add<QLineEdit>(K::TEDIT, "Gone")->setText("lost");
    engine.AddFrame("/ui/L");
    engine.AddStringField("/ui/L", "items", {nullptr});
    engine.AddIntField("/ui/L", "selected", {0});
    SetListItems(Add<QListWidget>(K::TLISTBOX, "L"), {"kept"});
    // A refused store does not make the push return false, unlike the bad float cell in the grid
    // test below.
    EXPECT_TRUE(form->PushUIToEngine());
    EXPECT_THAT(ConsoleLines(), ElementsAre("Cannot set item 0 of /ui/Gone: error -104"));
    EXPECT_STREQ(static_cast<char **>(engine.Member("/ui/L.items")->data)[0], "kept");
}

// The grid's fields are typed by the engine: each column stores its cells
// by its field's type, unrounded, into the fields that exist; a column
// without a field writes nothing.
TEST_F(UiMirrorTest, AGridPushStoresEachColumnByItsFieldTypeWithoutRounding)
{
    engine.AddFrame("/ui/G");
    // Each field has two elements, one for each row of the grid. The fourth column gets no field,
    // so its z cells have nowhere to go.
    name_entry *ints = engine.AddIntField("/ui/G", "n", {0, 0});
    name_entry *floats = engine.AddFloatField("/ui/G", "x", {0, 0});
    name_entry *texts = engine.AddStringField("/ui/G", "s", {nullptr, nullptr});
    auto *grid = Add<QTableWidget>(K::TSTRINGGRID, "G");
    grid->setColumnCount(4);
    grid->setRowCount(2);
    grid->setHorizontalHeaderLabels({"n", "x", "s", "none"});
    // The text abc is no whole number and is stored as 0 in the integer field, without a box. The
    // value 0.123456 has six decimals so that any rounding on the way would show.
    const char *cells[2][4] = {{"12", "0.123456", "a $b", "z"}, {"abc", "2.5", "\"q\"", "z"}};
    for (int r = 0; r < 2; r++)
        for (int c = 0; c < 4; c++)
            grid->setItem(r, c, new QTableWidgetItem(QString::fromUtf8(cells[r][c])));
    ClearLogs();

    EXPECT_TRUE(form->PushUIToEngine());
    // The frame is neither removed nor made anew: the push sends no command and only stores into
    // the fields that are there.
    EXPECT_THAT(engine.lines, IsEmpty());
    EXPECT_EQ(static_cast<int32_t *>(ints->data)[0], 12);
    EXPECT_EQ(static_cast<int32_t *>(ints->data)[1], 0);
    EXPECT_EQ(static_cast<float *>(floats->data)[0], 0.123456f);
    EXPECT_EQ(static_cast<float *>(floats->data)[1], 2.5f);
    EXPECT_STREQ(static_cast<char **>(texts->data)[0], "a $b");
    EXPECT_STREQ(static_cast<char **>(texts->data)[1], "\"q\"");
    EXPECT_THAT(prompts.events, IsEmpty());

    // A float cell that is no number: its box, and nothing after it.
    grid->item(0, 1)->setText("1,5");
    // This change is the witness for the early stop. Column x comes before column s, so the push
    // ends at 1,5 and the engine still holds the old text of s.
    grid->item(0, 2)->setText("changed");
    EXPECT_FALSE(form->PushUIToEngine());
    EXPECT_THAT(prompts.events, ElementsAre("critical Error: '1,5' is not a valid floating point value."));
    EXPECT_STREQ(static_cast<char **>(texts->data)[0], "a $b");
}

// All replies are scripted first, and a single pull then goes over the whole list. Several replies
// do not fit their control on purpose, to pin down what remains in that case.
TEST_F(UiMirrorTest, APullSetsEveryKindFromItsReplies)
{
    auto *label = Add<QLabel>(K::TLABEL, "Lab");
    auto *button = Add<QPushButton>(K::TBUTTON, "Btn");
    auto *bit = Add<QToolButton>(K::TBITBTN, "Bit");
    auto *box = Add<QGroupBox>(K::TGROUPBOX, "Box");
    auto *panel = Add<QFrame>(K::TPANEL, "Pan");
    auto *pages = new QTabWidget(holder.get());
    // A sheet's caption is shown on its tab, so the pull has to reach the tab widget from the
    // sheet. The sheet is listed by hand because Add would make it a child of the holder and not
    // of the tab widget.
    auto *sheet = new QWidget();
    sheet->setObjectName("Sheet");
    pages->addTab(sheet, "old");
    form->FScriptComponents.Append(sheet, K::TTABSHEET, 0, -1);
    for (const char *name : {"Lab", "Btn", "Bit", "Box", "Pan", "Sheet"})
        Reply(std::string("/ui/") + name, {"3", std::string("is ") + name});

    auto *edit = Add<QLineEdit>(K::TEDIT, "E");
    Reply("/ui/E", {"3", "a $b \"c\""});
    auto *spin = Add<QSpinBox>(K::TSPINEDIT, "S");
    spin->setRange(5, 50);
    spin->setValue(20);
    // The word is no number. The expected 5 is the lower end of the range; had the reply been
    // ignored, the value would still be 20.
    Reply("/ui/S", {"3", "many"});
    auto *slider = Add<QSlider>(K::TTRACKBAR, "TB");
    Reply("/ui/TB", {"1", "42"});
    auto *memo = Add<QPlainTextEdit>(K::TMEMO, "M");
    // The empty string in the middle must survive as an empty line of the memo.
    Reply("/ui/M", {"3", "one", "", "three"});
    auto *check = Add<QCheckBox>(K::TCHECKBOX, "C");
    Reply("/ui/C", {"3", "TRUE"});
    auto *radio = Add<QRadioButton>(K::TRADIOBUTTON, "R");
    radio->setChecked(true);
    // The word names neither truth value. The button was checked before and must still be checked
    // afterwards.
    Reply("/ui/R", {"3", "maybe"});
    auto *list = Add<QListWidget>(K::TLISTBOX, "L");
    list->setSelectionMode(QAbstractItemView::MultiSelection);
    Reply("/ui/L.items", {"3", "a", "b", "c"});
    Reply("/ui/L.selected", {"1", "1", "0", "1"});
    auto *single = Add<QListWidget>(K::TLISTBOX, "L1");
    Reply("/ui/L1.items", {"3", "a", "b", "c"});
    // Where only one item can be chosen, the last flag that is set wins: 1, 1, 0 chooses item 1
    // here, and 0, 1, 1 chooses item 2 in the combo box below.
    Reply("/ui/L1.selected", {"1", "1", "1", "0"});
    auto *combo = Add<QComboBox>(K::TCOMBOBOX, "CB");
    Reply("/ui/CB.items", {"3", "x", "y", "z"});
    Reply("/ui/CB.selected", {"1", "0", "1", "1"});
    auto *group = Add<QGroupBox>(K::TRADIOGROUP, "RG");
    Reply("/ui/RG.items", {"3", "u", "v"});
    Reply("/ui/RG.selected", {"1", "1", "0"});
    auto *checks = Add<QListWidget>(K::TCHECKLISTBOX, "CL");
    Reply("/ui/CL.items", {"3", "p", "q"});
    Reply("/ui/CL.checked", {"1", "0", "1"});
    auto *tabs = Add<QTabBar>(K::TTABCONTROL, "T");
    // The pulled items replace the tabs that were there, so this one must be gone afterwards.
    SetTabItems(tabs, {"gone"});
    Reply("/ui/T.items", {"3", "One", "Two"});
    Reply("/ui/T.selected", {"1", "0", "1"});
    auto *handle = Add<QFrame>(K::THANDLEPANEL, "H");
    // Each part of the place and size starts with a value of its own, so the result shows what
    // became of it. The left edge takes 10. The top has no number and becomes 0. The width has two
    // values, which is not a single value, and stays 3. The height has no number and becomes 100.
    handle->setGeometry(1, 2, 3, 4);
    Reply("/ui/H.left", {"1", "10"});
    Reply("/ui/H.top", {"1", "x"});
    Reply("/ui/H.width", {"1", "30", "31"});
    Reply("/ui/H.height", {"1", "y"});

    form->PullUIFromEngine();
    for (auto [control, caption] :
         std::vector<std::pair<QString, QString>>{{"Lab", label->text()},
                                                  {"Btn", button->text()},
                                                  {"Bit", bit->text()},
                                                  {"Box", box->title()},
                                                  {"Pan", panel->property("Caption").toString()},
                                                  {"Sheet", pages->tabText(0)}})
        EXPECT_EQ(caption, "is " + control);
    EXPECT_EQ(edit->text(), "a $b \"c\"");
    EXPECT_EQ(spin->value(), 5);
    EXPECT_EQ(slider->value(), 42);
    EXPECT_EQ(memo->toPlainText(), "one\n\nthree");
    EXPECT_TRUE(check->isChecked());
    EXPECT_TRUE(radio->isChecked());
    EXPECT_EQ(ListItems(list), QStringList({"a", "b", "c"}));
    EXPECT_EQ(ListSelection(list), QList<bool>({true, false, true}));
    EXPECT_EQ(ListSelection(single), QList<bool>({false, true, false}));
    EXPECT_EQ(ComboItems(combo), QStringList({"x", "y", "z"}));
    EXPECT_EQ(combo->currentIndex(), 2);
    EXPECT_EQ(RadioGroupItems(group), QStringList({"u", "v"}));
    EXPECT_EQ(RadioGroupIndex(group), 0);
    EXPECT_EQ(ListChecks(checks), QList<bool>({false, true}));
    EXPECT_EQ(TabItems(tabs), QStringList({"One", "Two"}));
    EXPECT_EQ(tabs->currentIndex(), 1);
    EXPECT_EQ(handle->geometry(), QRect(10, 0, 3, 100));
    // The pull leaves the form busy with its timer running; FBusy falls when TimerTimer runs.
    EXPECT_TRUE(form->FBusy);
    EXPECT_TRUE(form->FEventUpdate);
    EXPECT_TRUE(form->Timer->isActive());
}

// Entries that are gone, or reads that fail, leave single values alone and
// empty the lists; an engine error line is never taken for a value.
TEST_F(UiMirrorTest, MissingEntriesAndFailedReadsCountAsNoEntry)
{
    auto *edit = Add<QLineEdit>(K::TEDIT, "E");
    edit->setText("kept");
    // The engine prints an error line, gives no values and returns a failure. The edit must keep
    // its text and not show that line.
    engine.ScriptCalls([&] { ReadEntryData(u"/ui/E"_s); },
                       {{" Returned error -209: not a field"}, {}, -10000, {}});
    // Nothing is scripted for S and L, so their reads find no entry at all, the other way for a
    // value to be missing.
    auto *spin = Add<QSpinBox>(K::TSPINEDIT, "S");
    spin->setValue(9);
    auto *list = Add<QListWidget>(K::TLISTBOX, "L");
    SetListItems(list, {"old"});
    auto *grid = Add<QTableWidget>(K::TSTRINGGRID, "G");
    grid->setColumnCount(2);
    grid->setRowCount(3);
    // A grid pull first asks for the names of the frame's fields. When that fails there are no
    // columns, and the grid of two columns and three rows shrinks to none of either.
    engine.ScriptCalls([&] { FrameFieldNames(u"/ui/G"_s); },
                       {{" Returned error -104: no such entry"}, {}, -10000, {}});

    form->PullUIFromEngine();
    EXPECT_EQ(edit->text(), "kept");
    EXPECT_EQ(spin->value(), 9);
    EXPECT_EQ(list->count(), 0);
    EXPECT_EQ(grid->columnCount(), 0);
    EXPECT_EQ(grid->rowCount(), 0);
}

TEST_F(UiMirrorTest, AHandlePanelsPlaceAndSizeFromUiStayWithinTheBound)
{
    auto *handle = Add<QFrame>(K::THANDLEPANEL, "H");
    // The values go up to both ends of a 32-bit integer. A position is held between -8192 and 8192
    // and a size to at most 8192, so 40000 and 20000 both come out as 8192.
    Reply("/ui/H.left", {"1", "2147483647"});
    Reply("/ui/H.top", {"1", "-2147483648"});
    Reply("/ui/H.width", {"1", "40000"});
    Reply("/ui/H.height", {"1", "20000"});
    form->PullUIFromEngine();
    EXPECT_EQ(handle->geometry(), QRect(8192, -8192, 8192, 8192));
}

// A .selected flag goes with the item of /ui at its index, whatever order a
// sorted box shows the items in; the push writes the shown order with the
// flags that go with it.
TEST_F(UiMirrorTest, ASortedBoxChoosesTheItemItsFlagStandsBesideBothWays)
{
    auto *combo = Add<QComboBox>(K::TCOMBOBOX, "CB");
    combo->setProperty("Sorted", true);
    auto *list = Add<QListWidget>(K::TLISTBOX, "LB");
    list->setProperty("Sorted", true);
    list->setSelectionMode(QAbstractItemView::MultiSelection);
    Reply("/ui/CB.items", {"3", "pear", "apple", "fig"});
    // The flag belongs to pear, item 0 in /ui. The box shows apple, fig, pear, so the choice must
    // land on index 2; using the flag's index on the shown order would choose apple.
    Reply("/ui/CB.selected", {"1", "1", "0", "0"});
    Reply("/ui/LB.items", {"3", "pear", "apple", "fig"});
    // These flags belong to apple and fig, which the sorted list shows at 0 and 1, hence true,
    // true, false below.
    Reply("/ui/LB.selected", {"1", "0", "1", "1"});
    form->PullUIFromEngine();
    EXPECT_EQ(ComboItems(combo), QStringList({"apple", "fig", "pear"}));
    EXPECT_EQ(combo->currentText(), "pear");
    EXPECT_EQ(ListItems(list), QStringList({"apple", "fig", "pear"}));
    EXPECT_EQ(ListSelection(list), QList<bool>({true, true, false}));

    ClearLogs();
    ASSERT_TRUE(form->PushUIToEngine());
    // The engine now gets the items as apple, fig, pear, and the combo box's flag moves with pear
    // from index 0 to 2. Items and flags are written in the same order, so a later pull would
    // choose the same items again.
    EXPECT_THAT(Stores(), ElementsAre("RIL_set_int /ui/CB.selected 0 0", "RIL_set_int /ui/CB.selected 1 0",
                                      "RIL_set_int /ui/CB.selected 2 1", "RIL_set_string /ui/CB.items 0 apple",
                                      "RIL_set_string /ui/CB.items 1 fig", "RIL_set_string /ui/CB.items 2 pear",
                                      "RIL_set_int /ui/LB.selected 0 1", "RIL_set_int /ui/LB.selected 1 1",
                                      "RIL_set_int /ui/LB.selected 2 0", "RIL_set_string /ui/LB.items 0 apple",
                                      "RIL_set_string /ui/LB.items 1 fig", "RIL_set_string /ui/LB.items 2 pear"));
}

TEST_F(UiMirrorTest, AGridPullTakesItsColumnsFromTheFrameAndItsRowsFromTheLongestField)
{
    auto *grid = Add<QTableWidget>(K::TSTRINGGRID, "G");
    // The names come back as full paths, and the header shows only the part after the frame's
    // name.
    engine.ScriptCalls([&] { FrameFieldNames(u"/ui/G"_s); }, {{"/ui/G.name", "/ui/G.value"}, {}, 0, {}});
    Reply("/ui/G.name", {"3", "alpha", "b"});
    // This field has three values and the other two, so the grid gets three rows, and the last
    // cell of the shorter column is left without an item.
    Reply("/ui/G.value", {"2", "0.123456", "2.000000", "3.500000"});
    grid->setCurrentCell(0, 0);

    form->PullUIFromEngine();
    ASSERT_EQ(grid->columnCount(), 2);
    ASSERT_EQ(grid->rowCount(), 3);
    EXPECT_EQ(grid->horizontalHeaderItem(0)->text(), "name");
    EXPECT_EQ(grid->horizontalHeaderItem(1)->text(), "value");
    EXPECT_EQ(grid->item(0, 0)->text(), "alpha");
    EXPECT_EQ(grid->item(2, 1)->text(), "3.500000");
    EXPECT_EQ(grid->item(2, 0), nullptr);
    // A column is as wide as its longest text, counted in characters that each take an X and one
    // pixel more. That is 5 for alpha and 8 for 0.123456; the headers name and value are no longer
    // than that.
    const int x = grid->fontMetrics().horizontalAdvance(u'X') + 1;
    EXPECT_EQ(grid->columnWidth(0), x * 5);
    EXPECT_EQ(grid->columnWidth(1), x * 8);
    EXPECT_EQ(grid->verticalHeader()->defaultSectionSize(), grid->fontMetrics().height() + 4);
    EXPECT_TRUE(grid->selectedItems().isEmpty());
    EXPECT_EQ(grid->currentRow(), -1);
}

TEST_F(UiMirrorTest, OneShotEntriesActAndAreRemovedWhateverTheyHeld)
{
    auto *timer = Add<QTimer>(K::TTIMER, "Tim");
    timer->setInterval(1000);
    timer->start();
    auto *pages = Add<QTabWidget>(K::TPAGECONTROL, "P");
    pages->addTab(new QWidget(), "a");
    pages->addTab(new QWidget(), "b");
    auto *browser = Add<QTextBrowser>(K::TTEXTBROWSER, "V");
    WriteFile("page.html", "<p>the page</p>");
    // The three strings are what /ui holds in this round; the other members are the state expected
    // after the pull.
    struct Case {
        std::string timer, page, file;
        bool active;
        int interval, current;
        bool shown;
    };
    // The rows run on the same widgets, so each starts from what the one before left. The second
    // sets 250 ms, page 1 and the file. In the third, -3 is no interval and 7 is no page, so both
    // stay as they were. In the fourth, 0 stops the timer, whose interval still reads 250.
    const Case cases[] = {
        {"abc", "x", "none.html", true, 1000, 0, false},
        {"250", "1", "page.html", true, 250, 1, true},
        {"-3", "7", "page.html", true, 250, 1, true},
        {"0", "0", "page.html", false, 250, 0, true},
    };
    for (const Case &c : cases) {
        Reply("/ui/Tim", {"3", c.timer});
        Reply("/ui/P", {"3", c.page});
        Reply("/ui/V", {"3", c.file});
        ClearLogs();
        // Ends the busy state of the pull before; otherwise this pull would do nothing.
        form->TimerTimer();
        form->PullUIFromEngine();
        EXPECT_EQ(timer->isActive(), c.active) << c.timer;
        EXPECT_EQ(timer->interval(), c.interval) << c.timer;
        EXPECT_EQ(pages->currentIndex(), c.current) << c.page;
        EXPECT_EQ(browser->toPlainText().contains("the page"), c.shown) << c.file;
        // The removal is expected for unusable values too. An entry left behind would act again on
        // the next pull.
        for (const char *name : {"Tim", "P", "V"})
            EXPECT_THAT(engine.lines, Contains(Line([name] {
                            RemoveIfExists(u"/ui/"_s + QLatin1String(name), LineRun::Captured);
                        })));
    }
}

// A grid view shows the frame its entry names, and the entry goes; without
// one the view keeps its frame.
TEST_F(UiMirrorTest, AGridViewShowsTheFrameItsEntryNamesAndTheEntryIsRemoved)
{
    engine.AddFrame("/stats");
    engine.AddIntField("/stats", "n", {1, 2, 3});
    auto *view = Add<TRILGridView>(K::TRILGRIDVIEW, "GV");
    Reply("/ui/GV", {"3", "/stats"});
    ClearLogs();
    form->TimerTimer();
    form->PullUIFromEngine();
    EXPECT_EQ(view->FrameBox->currentText(), u"/stats"_s);
    // One row for each of the three elements of n.
    EXPECT_EQ(view->Grid->rowCount(), 3);
    EXPECT_THAT(engine.lines, Contains(Line([] { RemoveIfExists(u"/ui/GV"_s, LineRun::Captured); })));

    Reply("/ui/GV", {});
    form->TimerTimer();
    // The removal line of the first pull is still in the log and must go, or the check for its
    // absence below would fail.
    ClearLogs();
    form->PullUIFromEngine();
    EXPECT_EQ(view->FrameBox->currentText(), u"/stats"_s);
    EXPECT_THAT(engine.lines, Not(Contains(Line([] { RemoveIfExists(u"/ui/GV"_s, LineRun::Captured); }))));
}

// A path that names no data frame (none there, or a field) leaves the grid
// empty: a box says which path /ui named, and the entry goes all the same.
TEST_F(UiMirrorTest, AGridViewEntryThatNamesNoFrameSaysSoInABox)
{
    engine.AddFrame("/stats");
    engine.AddIntField("/stats", "n", {1, 2, 3});
    auto *view = Add<TRILGridView>(K::TRILGRIDVIEW, "GV");
    struct Case {
        const char *path;
        int rows;
        QStringList boxes;
    };
    // The good path comes last, to show that the view fills again after two refused paths and then
    // opens no box.
    const Case cases[] = {
        {"/t31/nosuchframe", 0, {"critical Error: The data frame /t31/nosuchframe that /ui/GV names does not exist."}},
        {"/stats.n", 0, {"critical Error: The data frame /stats.n that /ui/GV names does not exist."}},
        {"/stats", 3, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        Reply("/ui/GV", {"3", c.path});
        // Prompts add up from one case to the next, and each case is compared with its own boxes
        // only.
        prompts.events.clear();
        ClearLogs();
        form->TimerTimer();
        form->PullUIFromEngine();
        EXPECT_EQ(view->Grid->rowCount(), c.rows);
        EXPECT_EQ(prompts.events, c.boxes);
        EXPECT_THAT(engine.lines, Contains(Line([] { RemoveIfExists(u"/ui/GV"_s, LineRun::Captured); })));
    }
}

TEST_F(UiMirrorTest, AMessageOfOneValueIsShownAndRemovedAndOneOfTwoStays)
{
    // A message counts only when its entry has exactly one value. The two values of the warning
    // therefore open no box, and its entry is not removed.
    Reply("/ui/errormessage", {"3", "bad $input"});
    Reply("/ui/warningmessage", {"3", "one", "two"});
    Reply("/ui/informationmessage", {"3", "done"});
    // The fake engine prints a line for this removal, which lets the console check at the end see
    // that the output was echoed.
    engine.ScriptCalls([&] { RemoveIfExists(u"/ui/errormessage"_s, LineRun::Echoed); },
                       {{"removed"}, {}, 0, {}});
    form->PullUIFromEngine();
    EXPECT_THAT(prompts.events, ElementsAre("critical Error: bad $input", "box Message: done"));
    const auto removal = [this](const char *name) {
        return Line([name] { RemoveIfExists(u"/ui/"_s + QLatin1String(name), LineRun::Echoed); });
    };
    EXPECT_THAT(engine.lines, Contains(removal("errormessage")));
    EXPECT_THAT(engine.lines, Contains(removal("informationmessage")));
    EXPECT_THAT(engine.lines, Not(Contains(removal("warningmessage"))));
    // The removals are echoed.
    EXPECT_THAT(ConsoleLines(), ElementsAre("removed"));
}

TEST_F(UiMirrorTest, APullRunsOnlyWhenAskedForAndNotWhileBusy)
{
    // The reply stays scripted after it was read, so every pull that really runs opens the box
    // once more. The number of boxes is the number of pulls that ran.
    Reply("/ui/errormessage", {"3", "shown once"});
    form->FEventUpdate = false;
    form->PullUIFromEngine();
    EXPECT_THAT(prompts.events, IsEmpty());

    form->FEventUpdate = true;
    form->PullUIFromEngine();
    // The pull just before left the form busy, so this one must do nothing.
    form->PullUIFromEngine();
    EXPECT_THAT(prompts.events, ElementsAre("critical Error: shown once"));
    EXPECT_TRUE(form->FBusy);
    // The timer is stopped and its handler called directly, so the end of the busy state does not
    // depend on time passing.
    form->Timer->stop();
    form->TimerTimer();
    EXPECT_FALSE(form->FBusy);
    form->PullUIFromEngine();
    EXPECT_EQ(prompts.events.size(), 2);
}

TEST_F(UiMirrorTest, AQuestionIsAskedAfterThePullAndYesRunsItsMacroAsAnEvent)
{
    // Kept as text so that the runs of Next can be counted among the engine's lines.
    const std::string next = Line([] { RunDefinedMacro(u"Next"_s, LineRun::Captured); });
    // The engine has to report the macro as defined, since the form asks about it before running
    // it.
    engine.ScriptCalls([] { IsDefinedMacro(u"Next"_s); }, {{"defined"}, {}, 0, {}});
    Reply("/ui/questionmessage", {"3", "Go on?"});
    Reply("/ui/questionmacro", {"3", "Next"});
    // No: nothing runs. Yes: the macro runs with a pull of its own, which
    // finds the scripted question again and is answered No.
    struct Case {
        // The answers are given in turn, one for each question.
        std::deque<bool> answers;
        size_t questions;
        bool ran;
    };
    // The closing false ends the chain: the replies stay scripted after the entries are removed,
    // so another yes would run Next and ask once more.
    const Case cases[] = {{{false}, 1, false}, {{true, false}, 2, true}};
    for (const Case &c : cases) {
        ClearLogs();
        prompts.events.clear();
        prompts.answers = c.answers;
        // The case before left the form busy, which would keep this event from pulling.
        form->FEventUpdate = true;
        form->FBusy = false;
        form->RunEventMacro("Go");
        EXPECT_EQ(prompts.events.size(), c.questions);
        EXPECT_THAT(prompts.events, Each(QString("question Question: Go on?")));
        EXPECT_EQ(std::count(engine.lines.begin(), engine.lines.end(), next), c.ran ? 1 : 0);
        // Both entries go whatever the answer was, so an old question does not come up again.
        for (const char *entry : {"/ui/questionmessage", "/ui/questionmacro"})
            EXPECT_THAT(engine.lines,
                        Contains(Line([entry] { RemoveIfExists(QLatin1String(entry), LineRun::Captured); })));
    }
}

TEST_F(UiMirrorTest, AnEventMacroRunsBetweenThePushAndThePullTheFlagsAskFor)
{
    // The event is run under the name Go, and the macro sent to the engine is GoEvent.
    const auto macro = [] { RunDefinedMacro(u"GoEvent"_s, LineRun::Captured); };
    engine.ScriptCalls(macro, {{"macro output"}, {}, 0, {}});
    Add<QSpinBox>(K::TSPINEDIT, "S")->setValue(3);
    Reply("/ui/S", {"1", "8"});
    struct Case {
        // The first flag asks for a push before the macro, the second sends the macro's output to
        // the console, and the third asks for a pull after it.
        bool delayed, echo, update;
        std::vector<std::string> lines;
        bool inConsole;
    };
    // In the first row the macro comes first, as there is no push, and the pull then reads the
    // spin edit and the message entries. The question's macro is not read, because there is no
    // question. In the second row the push comes first and nothing follows the macro.
    const Case cases[] = {
        {false, true, true, Calls([&] {
             macro();
             for (const char *entry : {"/ui/S", "/ui/errormessage", "/ui/warningmessage",
                                       "/ui/informationmessage", "/ui/questionmessage"})
                 ReadEntryData(QLatin1String(entry));
         }),
         true},
        // The first event's pull set the spin edit to 8.
        {true, false, false, Calls([&] {
             MakeNumber(u"/ui/S"_s, 8);
             macro();
         }),
         false},
    };
    for (const Case &c : cases) {
        form->FDelayedUpdate = c.delayed;
        form->FEchoEvents = c.echo;
        form->FEventUpdate = c.update;
        form->FBusy = false;
        form->FConsole->ClearOutput();
        ClearLogs();
        form->RunEventMacro("Go");
        EXPECT_EQ(engine.lines, c.lines);
        EXPECT_EQ(ConsoleLines().contains("macro output"), c.inConsole);
        // Output that is not echoed is kept in FCaptureLines. That is the second row, where no
        // pull comes after the macro; in the first row the output went to the console.
        EXPECT_EQ(form->FCaptureLines.contains("macro output"), !c.inConsole && !c.update);
        // Only an event that pulled leaves the form busy.
        EXPECT_EQ(form->FBusy, c.update);
    }
}

// The mirror reads and writes a kind through the class its builder makes:
// a component of another class stops a test build at once, naming the
// invariant, where a cast would read foreign memory.
TEST_F(UiMirrorTest, AComponentNotOfItsKindsClassStopsATestBuild)
{
#ifdef NDEBUG
    GTEST_SKIP() << "invariants are compiled away in Release";
#else
    // This style starts the test program anew for the child, instead of going on in a fork of a
    // process that may have other threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A spin box is listed under the kind whose widget is a QLineEdit in the tests above.
    Add<QSpinBox>(K::TEDIT, "E");
    // The text is a regular expression matched against what the child writes to its error output,
    // so the star and the parentheses are escaped.
    EXPECT_DEATH(form->PushUIToEngine(), "invariant broken: qobject_cast<T \\*>\\(component\\) != nullptr");
#endif
}

}  // namespace
