// The side bar's axis, scatter and sub-axis tools on the fake engine: what
// their loaders read from the "getg" replies and the lines their buttons,
// axis pickers and automatic apply send.
#include "core/engine_binding.h"
#include "host/ril_core.h"
#include "protocol/axis_settings.h"
#include "protocol/graphic_state.h"
#include "protocol/name_space.h"
#include "sidebar/axis_tools.h"
#include "sidebar/ril_side_bar_control.h"
#include "testing/fake_engine.h"
#include "testing/shell_test.h"
#include "views/drop_down_combo_box.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using namespace Qt::StringLiterals;

namespace {

// A side bar on the graphic "/g" with the frame "d" of fields a and b.
class SideBarToolTest : public ShellTest {
protected:
    // The fields of "d" are scripted up front, so whenever a test names that frame the list fills
    // with the rows a and b. The log is cleared last, so the lines of the set-up don't count.
    SideBarToolTest()
    {
        core.Initialize(QStringLiteral("/nonexistent/"), QString(), QString(), 10);
        engine.AddGraphic("/g", 0, nullptr);
        Reply([&] { ListFrameFields(u"d"_s); }, {"a", "b"});
        bar.GraphicPath = QStringLiteral("/g");
        bar.show();
        engine.lines.clear();
    }

    // The values the engine answers to the line of the call.
    void Reply(const std::function<void()> &call, std::vector<std::string> values)
    {
        engine.ScriptCalls(call, {{}, std::move(values), 0, {}});
    }

    // What an action is to send, as the protocol's calls.
    std::vector<std::string> Calls(const std::function<void()> &calls) { return engine.LinesOf(calls); }
    // After every change the graphic is drawn again.
    void Redraw() { RedrawIfExists(g); }

    const QString g = u"/g"_s;
    // These are the scalings expected in the lines. The values of abs are the texts Min and Max
    // hold on a new side bar, so it stands for scaling controls nobody has touched.
    const Scaling none, som{u"som"_s, {}, {}}, abs{u"abs"_s, u"0.0"_s, u"1.0"_s};

    // Changing the index runs the loader of the tool, and the lines it sends are dropped here;
    // tests see its work in the fields instead. Choosing the tool already shown changes no index,
    // so no loader runs.
    void ChooseTool(int index)
    {
        bar.ToolCombo->setCurrentIndex(index);
        engine.lines.clear();
    }

    // Names the frame "d" (or none) without logging its listing.
    void ChooseFrame(const char *frame)
    {
        bar.FrameCombo->setEditText(QString::fromLatin1(frame));
        engine.lines.clear();
    }

    void Click(int tag)
    {
        QWidget *control = bar.Control<QWidget>(tag);
        // A failed assertion leaves only this helper, not the test that called it, so the tag is
        // printed to tell which click was lost.
        ASSERT_TRUE(control) << tag;
        QTest::mouseClick(control, Qt::LeftButton);
    }

    // Mouse events of a list go to its viewport, so the click is aimed there, at the middle of the
    // row's rectangle. Auto answers to such a click, which is why the tests for it don't just
    // select the item.
    void ClickRow(int row)
    {
        QListWidget *list = bar.FieldList;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    }

    QString Text(int tag) const
    {
        if (const auto *edit = bar.Control<QLineEdit>(tag))
            return edit->text();
        if (const auto *combo = bar.Control<QComboBox>(tag))
            return combo->currentText();
        return QStringLiteral("<none>");
    }

    void SetText(int tag, const char *text)
    {
        bar.Control<QLineEdit>(tag)->setText(QString::fromLatin1(text));
    }

    void Check(int tag) { bar.Control<QCheckBox>(tag)->setChecked(true); }

    // Bold type marks the active axis, on both its button and its field.
    bool Bold(int tag) const { return bar.Control<QWidget>(tag)->font().bold(); }

    QStringList Items(int tag) const
    {
        QStringList items;
        const auto *combo = bar.Control<QComboBox>(tag);
        for (int i = 0; i < combo->count(); i++)
            items.append(combo->itemText(i));
        return items;
    }

    FakeEngine engine;
    TRILCore core;
    TRILSideBarControl bar;
};

TEST_F(SideBarToolTest, ToolControlsAreMadeHiddenByTagAndShownATool)
{
    // Every tool's controls are made; only tool 0's show after the
    // construction, which ran no loader.
    for (int tag = 9997; tag <= 10166; tag++) {
        const QWidget *control = bar.Control<QWidget>(tag);
        ASSERT_TRUE(control) << tag;
        // isHidden reads the control's own flag. Tool 0 ends at 10009, so each control above that
        // must be hidden.
        EXPECT_EQ(control->isHidden(), tag > 10009) << tag;
    }
    // The 13 controls of tool 0 lie next to each other, so the first and last positions differ by
    // 12.
    EXPECT_EQ(bar.FindControlByTag(9997) + 12, bar.FindControlByTag(10009));
    EXPECT_EQ(bar.Control<QPushButton>(10006)->text(), QStringLiteral("Set axis scale"));
    EXPECT_EQ(bar.Control<QPushButton>(10006)->geometry(), QRect(0, 91, 170, 20));
    EXPECT_EQ(bar.Control<QCheckBox>(10009)->text(), QStringLiteral("Auto"));

    // The conventions: colour combos 80 wide with the ten words, combos
    // take typing, index combos hold the empty index.
    const auto *colour = bar.Control<QComboBox>(10068);
    EXPECT_EQ(colour->size(), QSize(80, 23));
    EXPECT_EQ(colour->count(), 10);
    EXPECT_EQ(colour->currentText(), QStringLiteral("black"));
    EXPECT_TRUE(bar.Control<QComboBox>(10070)->isEditable());
    EXPECT_THAT(Items(10154), ElementsAre(""));
    EXPECT_EQ(bar.Control<QLabel>(10065)->text(), QStringLiteral("Axis subgraph index:"));

    // Switching shows one tool's controls, by their own flag (also while
    // the side bar itself is hidden), and keeps the shared ones.
    bar.hide();
    // Raising a widget moves it within its parent's list of children. The switch below must still
    // find this control, so it can't count on the children's order.
    bar.Control<QWidget>(10147)->raise();
    ChooseTool(11);
    EXPECT_TRUE(bar.Control<QWidget>(10000)->isHidden());
    EXPECT_FALSE(bar.Control<QWidget>(10147)->isHidden());
    EXPECT_FALSE(bar.Control<QWidget>(10152)->isHidden());
    EXPECT_FALSE(bar.FieldList->isHidden());
    ChooseTool(6);
    EXPECT_TRUE(bar.Control<QWidget>(10147)->isHidden());
}

TEST_F(SideBarToolTest, NodeAxesAreReadFromTheNplcLines)
{
    // The path holds option texts; lines without "-f" are skipped.
    bar.GraphicPath = QStringLiteral("/ui/som-f-ax");
    Reply([&] { ReadSettings(u"/ui/som-f-ax"_s, u"nplc"_s); },
          {"nplc /ui/som-f-ax -ax y -f d.b", "nplc /ui/som-f-ax -ax z", "nplc /ui/som-f-ax -ax x -f som_x"});
    // The z line has no "-f" and is skipped, so this text must survive the load.
    SetText(10005, "kept");
    // Set to z, so that the 0 checked below shows that loading makes x the active axis again.
    bar.NodeAxis = 2;
    bar.LoadNodeAxes();
    EXPECT_EQ(Text(10001), QStringLiteral("som_x"));
    EXPECT_EQ(Text(10003), QStringLiteral("d.b"));
    EXPECT_EQ(Text(10005), QStringLiteral("kept"));
    EXPECT_EQ(bar.NodeAxis, 0);
    EXPECT_TRUE(Bold(10000) && Bold(10001));
    EXPECT_FALSE(Bold(10002) || Bold(10005));

    // Before the view names the graphic nothing is asked.
    engine.lines.clear();
    // An empty path stands for a side bar that has no graphic yet.
    bar.GraphicPath.clear();
    bar.LoadNodeAxes();
    EXPECT_THAT(engine.lines, IsEmpty());
}

TEST_F(SideBarToolTest, NodeButtonsSendTheActiveAxis)
{
    ChooseTool(0);
    // A click into a field makes its axis active, here y. The buttons below then act on y without
    // being told.
    Click(10003);
    EXPECT_EQ(bar.NodeAxis, 1);
    EXPECT_TRUE(Bold(10002) && Bold(10003));
    EXPECT_FALSE(Bold(10000));
    SetText(10003, "d.a");
    Click(10007);
    Click(10006);
    Click(10008);
    EXPECT_EQ(Text(10003), QString());
    // The field is empty after the removal, yet the scale is still sent, with an empty field name.
    // The main axis tool differs: it leaves the field out.
    Click(10006);
    EXPECT_EQ(engine.lines, Calls([&] {
                  PlaceNodes(g, u"y"_s, u"d.a"_s);
                  Redraw();
                  SetAxisScale(g, u"y"_s, u"d.a"_s, abs);
                  Redraw();
                  RemoveNodePlacement(g, u"y"_s);
                  Redraw();
                  SetAxisScale(g, u"y"_s, QString(), abs);
                  Redraw();
              }));

    // "som x" fills the active axis; X takes the bare field without a frame,
    // the qualified one with it.
    Click(10005);
    // This button writes "som_x" into whichever axis is active, here z; the x in the name doesn't
    // follow the axis.
    Click(9997);
    EXPECT_EQ(Text(10005), QStringLiteral("som_x"));
    bar.FieldList->addItems({QStringLiteral("a"), QStringLiteral("b")});
    bar.FieldList->item(1)->setSelected(true);
    Click(10000);
    EXPECT_EQ(Text(10001), QStringLiteral("b"));
    ChooseFrame("d");
    // Naming the frame refilled the list and dropped the earlier selection, so a row has to be
    // selected again.
    bar.FieldList->item(0)->setSelected(true);
    Click(10000);
    EXPECT_EQ(Text(10001), QStringLiteral("d.a"));
    EXPECT_EQ(bar.NodeAxis, 0);
}

TEST_F(SideBarToolTest, DataAxesShowOnlyTheChosenFramesLines)
{
    bar.GraphicPath = QStringLiteral("/ui/som-net");
    Reply([&] { ReadSettings(u"/ui/som-net"_s, u"datplc"_s); },
          {"datplc /ui/som-net -n e -ax x -f e.a -co green", "datplc /ui/som-net -n d -ax y -f d.b -co red"});
    ChooseTool(1);
    // Both lines of the reply name a frame and none is chosen yet, so nothing is shown.
    EXPECT_EQ(Text(10013), QString());
    // Choosing the frame e replaces this text with the field from the engine. Choosing d then
    // empties the edit, because d has no x line.
    SetText(10011, "typed");
    ChooseFrame("e");
    EXPECT_EQ(Text(10011), QStringLiteral("e.a"));
    EXPECT_EQ(Text(10013), QString());
    EXPECT_EQ(Text(10021), QStringLiteral("green"));
    ChooseFrame("d");
    EXPECT_EQ(Text(10011), QString());
    EXPECT_EQ(Text(10013), QStringLiteral("d.b"));
    EXPECT_EQ(Text(10021), QStringLiteral("red"));
    EXPECT_FALSE(Bold(10012));
    // The shown line belongs to y, but x stays the active axis: loading doesn't move the mark to
    // the axis it found.
    EXPECT_TRUE(Bold(10010));

    // A colour that is none of the ten leaves no colour chosen.
    Reply([&] { ReadSettings(u"/ui/som-net"_s, u"datplc"_s); },
          {"datplc /ui/som-net -n d -ax z -f d.a -co 7"});
    // The loader is called directly because the frame is still "d", and setting the same text
    // again would not be a change.
    LoadDataAxes(bar);
    EXPECT_EQ(Text(10015), QStringLiteral("d.a"));
    EXPECT_EQ(bar.Control<QComboBox>(10021)->currentIndex(), -1);
}

TEST_F(SideBarToolTest, AFieldClickAppliesTheDataAxisWithAuto)
{
    ChooseTool(1);
    bar.FrameCombo->setEditText(QStringLiteral("d"));
    Check(10019);
    Click(10013);
    // Index 4 in the list of ten colours is "blue", the word expected in the placement line.
    bar.Control<QComboBox>(10021)->setCurrentIndex(4);
    engine.lines.clear();
    ClickRow(1);
    EXPECT_EQ(Text(10013), QStringLiteral("d.b"));
    // With Auto one click sends two changes, the axis scale and then the placement, each followed
    // by its own redraw. Both use the field just clicked, so the edit is filled before anything is
    // sent.
    EXPECT_EQ(engine.lines, Calls([&] {
                  SetAxisScale(g, u"y"_s, u"d.b"_s, abs);
                  Redraw();
                  PlaceData(g, u"d"_s, u"y"_s, u"d.b"_s, u"blue"_s);
                  Redraw();
              }));

    engine.lines.clear();
    Click(10018);
    EXPECT_EQ(engine.lines, Calls([&] {
                  RemoveDataPlacement(g, u"d"_s);
                  Redraw();
              }));
    // Removing the placement also empties the field, so the side bar shows what the engine now
    // holds.
    EXPECT_EQ(Text(10013), QString());

    // Without Auto a click only selects.
    bar.Control<QCheckBox>(10019)->setChecked(false);
    engine.lines.clear();
    ClickRow(0);
    EXPECT_THAT(engine.lines, IsEmpty());
}

TEST_F(SideBarToolTest, AutoAppliesNodeAndMainAxesOnAFieldClick)
{
    bar.FrameCombo->setEditText(QStringLiteral("d"));
    ChooseTool(0);
    Check(10009);
    Click(10005);
    engine.lines.clear();
    ClickRow(0);
    EXPECT_EQ(Text(10005), QStringLiteral("d.a"));
    // For node axes Auto sends the placement alone; unlike the data axes, no scale goes with it.
    EXPECT_EQ(engine.lines, Calls([&] {
                  PlaceNodes(g, u"z"_s, u"d.a"_s);
                  Redraw();
              }));

    // Scripted before the tool is chosen, so the loader and the later clicks all get this reply.
    Reply([&] { ReadSettings(g, u"axis"_s); }, {"axis /g -ax y -f d.a  -sca som  -step 0 "});
    ChooseTool(11);
    Check(10149);
    Click(10144);
    engine.lines.clear();
    ClickRow(1);
    EXPECT_EQ(Text(10144), QStringLiteral("d.b"));
    EXPECT_TRUE(bar.ScaleSom->isChecked());
    // The axis is read before it is set. That reading checks the "som" button, so y keeps its own
    // scaling and only its field changes from d.a to d.b.
    EXPECT_EQ(engine.lines, Calls([&] {
                  ReadSettings(g, u"axis"_s);
                  SetAxisScale(g, u"y"_s, u"d.b"_s, som);
                  Redraw();
              }));
}

TEST_F(SideBarToolTest, SetAxesSendsTheFieldOnlyWhenThereIsOne)
{
    Reply([&] { ReadSettings(g, u"axis"_s); },
          {"axis /g -ax x  -sca abs  -min 0.000000 -max 1.000000 -step 0 ",
           "axis /g -ax z -f d.a  -sca data  -step 0 "});
    // The x line has no "-f", and here that empties the field, where the node axes tool keeps the
    // old text.
    SetText(10142, "old");
    ChooseTool(11);
    EXPECT_EQ(Text(10142), QString());
    EXPECT_EQ(Text(10146), QStringLiteral("d.a"));
    EXPECT_EQ(bar.MainAxis, 0);

    Click(10147);
    SetText(10142, "d.b");
    Click(10147);
    // The scale goes out with 0.0 and 1.0, the side bar's own texts, not the 0.000000 and 1.000000
    // of the reply: loading the tool fills the fields but leaves the scaling controls alone.
    EXPECT_EQ(engine.lines, Calls([&] {
                  SetAxisScale(g, u"x"_s, std::nullopt, abs);
                  Redraw();
                  SetAxisScale(g, u"x"_s, u"d.b"_s, abs);
                  Redraw();
              }));

    // A click into z shows its "data" scaling and leaves Min and Max.
    bar.MinEdit->setText(QStringLiteral("2"));
    engine.lines.clear();
    Click(10146);
    EXPECT_EQ(bar.MainAxis, 2);
    EXPECT_TRUE(bar.ScaleData->isChecked());
    EXPECT_EQ(bar.MinEdit->text(), QStringLiteral("2"));
    Click(10152);
    EXPECT_EQ(Text(10146), QStringLiteral("som_z"));
    Click(10148);
    EXPECT_EQ(Text(10146), QString());
    // The one reading belongs to the click into z. Writing "som_z" sends nothing, and removing the
    // axis empties its field.
    EXPECT_EQ(engine.lines, Calls([&] {
                  ReadSettings(g, u"axis"_s);
                  RemoveAxis(g, u"z"_s);
                  Redraw();
              }));
}

TEST_F(SideBarToolTest, ScatterToolLoadsItsCombosAndComposesItsLines)
{
    Reply([&] { ListClassData(); }, {"cl", "c2"});
    Reply([&] { ReadSettings(g, u"saxis"_s); },
          {"saxis /g -ax x -inx 2  -sca som  -step 0", "saxis /g -ax y -inx 2 -sca som"});
    // Set to z to show that choosing the tool makes x active again.
    bar.ScatterAxis = 2;
    ChooseTool(5);
    EXPECT_EQ(bar.ScatterAxis, 0);
    EXPECT_THAT(Items(10070), ElementsAre("cl", "c2"));
    // Both lines name the index 2, so it is listed once, after the empty index. The classes above
    // have no such empty item.
    EXPECT_THAT(Items(10066), ElementsAre("", "2"));

    // X with no frame named takes "." and the field.
    bar.FieldList->addItems({QStringLiteral("a"), QStringLiteral("b")});
    bar.FieldList->item(0)->setSelected(true);
    Click(10059);
    EXPECT_EQ(Text(10060), QStringLiteral(".a"));
    // Data can't be placed without a frame, so the click brings up a box instead.
    Click(10072);
    EXPECT_THAT(boxes, ElementsAre(std::pair(QStringLiteral("INFORMATION"), QStringLiteral("Please select a data frame."))));

    ChooseFrame("d");
    bar.FieldList->item(1)->setSelected(true);
    // This button fills the y field and also makes y the active axis, so the lines below are all
    // for y.
    Click(10061);
    EXPECT_EQ(Text(10062), QStringLiteral("d.b"));
    bar.ScaleSom->setChecked(true);
    engine.lines.clear();
    Click(10071);
    // Item 0 is the empty index, so item 1 is "2". The same button is clicked before and after,
    // once with an empty index and once with "2".
    bar.Control<QComboBox>(10066)->setCurrentIndex(1);
    Click(10071);
    Click(10072);
    // An emptied class makes the next click do nothing: only one placement is in the expected
    // lines, and the count of boxes below stays at 1.
    bar.Control<QComboBox>(10070)->setEditText(QString());
    Click(10072);
    Click(10073);
    EXPECT_EQ(engine.lines, Calls([&] {
                  SetScatterAxis(g, u"y"_s, QString(), u"d.b"_s, som);
                  Redraw();
                  SetScatterAxis(g, u"y"_s, u"2"_s, u"d.b"_s, som);
                  Redraw();
                  PlaceScatterData(g, u"d"_s, u"y"_s, u"d.b"_s, u"cl"_s, u"black"_s);
                  Redraw();
                  RemoveScatterData(g, u"d"_s);
                  Redraw();
              }));
    // Removing the scatter data keeps the field, unlike the removal in the data axes tool.
    EXPECT_EQ(Text(10062), QStringLiteral("d.b"));
    EXPECT_EQ(boxes.size(), 1u);

    // No selected row, no axis scale.
    bar.FieldList->clearSelection();
    engine.lines.clear();
    // The field still holds "d.b", but the button works from the selected row, and without one it
    // sends nothing.
    Click(10071);
    EXPECT_THAT(engine.lines, IsEmpty());
}

TEST_F(SideBarToolTest, SubaxesReadAndSendByTheIndex)
{
    Reply([&] { ReadSettings(g, u"saxis"_s); },
          {"saxis /g -ax x -inx 1 -f d.a  -sca data  -step 0",
           "saxis /g -ax x -inx 3 -f d.b  -sca abs  -min 2.000000 -max 5.000000 -step 0",
           "saxis /g -ax y -inx 7  -sca som  -step 0", "saxis /g -ax z -inx 7 -f d.a  -sca som -step 0"});
    ChooseTool(12);
    EXPECT_THAT(Items(10154), ElementsAre("", "1", "3", "7"));
    auto *index = bar.Control<QComboBox>(10154);

    // Return reads the fields of the index typed ("07" is 7), and the key
    // goes on to the combo; a non-integer reads nothing.
    SetText(10158, "old");
    index->setEditText(QStringLiteral("07"));
    engine.lines.clear();
    QTest::keyClick(index, Qt::Key_Return);
    EXPECT_EQ(engine.lines, Calls([&] { ReadSettings(g, u"saxis"_s); }));
    EXPECT_EQ(Text(10158), QString());
    EXPECT_EQ(Text(10160), QStringLiteral("d.a"));
    index->setEditText(QStringLiteral("x7"));
    engine.lines.clear();
    QTest::keyClick(index, Qt::Key_Enter);
    // An ordinary key must not start a reading either; only Return and Enter do.
    QTest::keyClick(index, Qt::Key_A);
    EXPECT_THAT(engine.lines, IsEmpty());

    // X with the index 3 shows the index-3 scaling and takes the bare row.
    bar.FieldList->addItems({QStringLiteral("a"), QStringLiteral("b")});
    bar.FieldList->item(0)->setSelected(true);
    index->setEditText(QStringLiteral("3"));
    // Two lines are for x, and the index 3 picks the second one: abs from 2 to 5. The field takes
    // the selected row without a frame.
    Click(10155);
    EXPECT_TRUE(bar.ScaleAbs->isChecked());
    EXPECT_EQ(bar.MaxEdit->text(), QStringLiteral("5.000000"));
    EXPECT_EQ(Text(10156), QStringLiteral("a"));

    // "Set subaxis" sends the row, not the field, and reloads.
    SetText(10156, "other");
    bar.ScaleSom->setChecked(true);
    engine.lines.clear();
    Click(10161);
    // The row "a" is sent although the edit says "other". The reading at the end is the reload,
    // which also puts the index back to empty.
    EXPECT_EQ(engine.lines, Calls([&] {
                  SetSubaxis(g, u"3"_s, u"x"_s, som, u"a"_s);
                  Redraw();
                  ReadSettings(g, u"saxis"_s);
              }));
    EXPECT_EQ(index->currentText(), QString());

    // Without an index: X shows the first x line and takes nothing; a
    // click into a field asks nothing.
    SetText(10156, "kept");
    engine.lines.clear();
    // Without an index this click only makes y active.
    Click(10158);
    EXPECT_EQ(bar.SubAxis, 1);
    // The first x line is the one for index 1, whose scaling is "data". The row "a" is still
    // selected, yet without an index it isn't taken over.
    Click(10155);
    EXPECT_TRUE(bar.ScaleData->isChecked());
    EXPECT_EQ(Text(10156), QStringLiteral("kept"));
    EXPECT_EQ(engine.lines, Calls([&] { ReadSettings(g, u"saxis"_s); }));

    // "Unset subaxes" without an index empties all three fields.
    SetText(10158, "y");
    SetText(10160, "z");
    engine.lines.clear();
    Click(10162);
    EXPECT_EQ(engine.lines, Calls([&] {
                  RemoveSubaxes(g, QString(), u"x"_s);
                  Redraw();
                  ReadSettings(g, u"saxis"_s);
              }));
    EXPECT_EQ(Text(10156) + Text(10158) + Text(10160), QString());
    // The active axis is still x, so "som_z" lands in the x field.
    Click(10166);
    EXPECT_EQ(Text(10156), QStringLiteral("som_z"));
}

TEST_F(SideBarToolTest, AutoSetsTheSubaxisFromAClickedRow)
{
    ChooseTool(12);
    Check(10163);
    bar.FieldList->addItems({QStringLiteral("a"), QStringLiteral("b")});
    bar.Control<QComboBox>(10154)->setEditText(QStringLiteral("2"));
    // No row is selected yet, so this click serves to make y the active axis.
    Click(10157);
    engine.lines.clear();
    ClickRow(1);
    EXPECT_EQ(Text(10158), QStringLiteral("b"));
    // The click reads the sub-axes, sets the new one and reads again for the reload. No reply is
    // scripted, so the first reading finds no scaling to show and the untouched abs is sent.
    EXPECT_EQ(engine.lines, Calls([&] {
                  ReadSettings(g, u"saxis"_s);
                  SetSubaxis(g, u"2"_s, u"y"_s, abs, u"b"_s);
                  Redraw();
                  ReadSettings(g, u"saxis"_s);
              }));
}

}  // namespace
