// The side bar's frame on the fake engine: its shared controls, the frame
// chooser and field list, the scaling choice, the readers of settings lines
// and the shared operations every tool uses.
#include "camera/ril_camera_form.h"
#include "core/engine_binding.h"
#include "host/ril_core.h"
#include "protocol/graphic_state.h"
#include "protocol/name_space.h"
#include "sidebar/ril_side_bar_control.h"
#include "sidebar/side_bar_tools.h"
#include "testing/fake_engine.h"
#include "testing/shell_test.h"
#include "views/drop_down_combo_box.h"

#include <QComboBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpontaneKeyEvent>
#include <QTest>
#include <QWheelEvent>
#include <QToolButton>

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using namespace Qt::StringLiterals;

namespace {

QStringList Items(const QComboBox *combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); i++)
        items.append(combo->itemText(i));
    return items;
}

QStringList Rows(const QListWidget *list)
{
    QStringList rows;
    for (int i = 0; i < list->count(); i++)
        rows.append(list->item(i)->text());
    return rows;
}

// A side bar on the graphic "/g" over the map "som".
class SideBarTest : public ShellTest {
protected:
    // The graphic and its map are set up before the side bar gets its path. Clearing the log last
    // leaves each test with only the lines its own actions send.
    SideBarTest()
    {
        core.Initialize(QStringLiteral("/nonexistent/"), QString(), QString(), 10);
        engine.AddGraphic("/g", 0, nullptr);
        engine.SetGraphicMap("/g", "som");
        bar.GraphicPath = QStringLiteral("/g");
        bar.show();
        engine.lines.clear();
    }

    // What an action is to send, as the protocol's calls.
    std::vector<std::string> Calls(const std::function<void()> &calls) { return engine.LinesOf(calls); }

    const QString g = u"/g"_s;

    // The values the engine answers to the line of the call.
    void Reply(const std::function<void()> &call, std::vector<std::string> values)
    {
        // The values take the second place of the scripted reply, with 0 as its return code. The
        // error reply further down fills the first place instead and carries -10000.
        engine.ScriptCalls(call, {{}, std::move(values), 0, {}});
    }

    // The side bar is declared last and so destroyed first, while the core and the fake engine
    // still exist.
    FakeEngine engine;
    TRILCore core;
    TRILSideBarControl bar;
};

TEST_F(SideBarTest, TheSharedControlsStandAsMade)
{
    EXPECT_EQ(bar.ControlKind, 2);
    EXPECT_EQ(bar.Panel->width(), 260);
    EXPECT_EQ(bar.ToolLabel->text(), QStringLiteral("Tool:"));
    EXPECT_FALSE(bar.ToolCombo->isEditable());
    EXPECT_EQ(bar.ToolCombo->count(), 13);
    EXPECT_EQ(bar.ToolCombo->maxVisibleItems(), 13);
    EXPECT_EQ(bar.ToolCombo->currentIndex(), 0);
    EXPECT_EQ(bar.ToolCombo->currentText(), QStringLiteral("Set nodes on axes"));
    EXPECT_EQ(bar.ToolCombo->itemText(5), QStringLiteral("Scatter plot in nodes"));
    EXPECT_EQ(bar.ToolCombo->itemText(12), QStringLiteral("Set subaxes"));
    EXPECT_EQ(bar.ToolCombo->geometry(), QRect(32, 2, 225, 23));

    EXPECT_TRUE(bar.FrameCombo->isEditable());
    // Before any popup the list holds one blank item, yet none is chosen and the edit text is
    // empty.
    EXPECT_THAT(Items(bar.FrameCombo), ElementsAre(" "));
    EXPECT_EQ(bar.FrameCombo->currentIndex(), -1);
    EXPECT_EQ(bar.FrameCombo->currentText(), QString());
    EXPECT_EQ(bar.FieldList->count(), 0);
    EXPECT_EQ(bar.FieldList->selectionMode(), QAbstractItemView::SingleSelection);

    EXPECT_TRUE(bar.ScaleAbs->isChecked());
    EXPECT_EQ(bar.ScaleSom2->toolTip(), QStringLiteral("like som, but empty neurons are skipped"));
    // VEC keeps its row; its caption takes the room it needs.
    EXPECT_EQ(bar.ScaleVec->y(), 420);
    EXPECT_GE(bar.ScaleVec->width(), 39);
    EXPECT_EQ(bar.MinEdit->text(), QStringLiteral("0.0"));
    EXPECT_EQ(bar.MaxEdit->text(), QStringLiteral("1.0"));
    EXPECT_EQ(bar.MaxLabel->text(), QStringLiteral("Max:"));
    EXPECT_FALSE(bar.RotateButton->icon().isNull());
    EXPECT_EQ(bar.RotateButton->geometry(), QRect(0, 446, 49, 41));

    // Every tool's range is set; no shared control carries a tool's tag.
    EXPECT_EQ(bar.ToolTagRanges[0], std::pair(9997, 10009));
    EXPECT_EQ(bar.ToolTagRanges[3], std::pair(10045, 10051));
    EXPECT_EQ(bar.ToolTagRanges[12], std::pair(10153, 10166));
    // The result is a position, not a tag, so 0 is a hit here and -1 means not found. 9996 lies
    // just below the first tool's range.
    EXPECT_EQ(bar.FindControlByTag(0), 0);
    EXPECT_EQ(bar.FindControlByTag(9996), -1);
    EXPECT_THAT(boxes, IsEmpty());
}

TEST_F(SideBarTest, TheScalingTextFollowsTheCheckedButton)
{
    struct Case {
        QRadioButton *button;
        const char *minimum, *maximum, *options;
    };
    // Only "abs" carries Min and Max; the other words drop them even when the edits hold text. The
    // edit texts go in unchanged: an empty minimum and " x" give "-min  -max  x", with two spaces
    // in both places.
    const Case cases[] = {
        {bar.ScaleAbs, "2", "7.5", "-sca abs -min 2 -max 7.5"},
        {bar.ScaleAbs, "", " x", "-sca abs -min  -max  x"},
        {bar.ScaleSom, "2", "7.5", "-sca som"},
        {bar.ScaleSom2, "2", "7.5", "-sca som2"},
        {bar.ScaleData, "2", "7.5", "-sca data"},
        {bar.ScaleVec, "2", "7.5", "-sca vec"},
    };
    for (const Case &c : cases) {
        c.button->setChecked(true);
        bar.MinEdit->setText(QString::fromLatin1(c.minimum));
        bar.MaxEdit->setText(QString::fromLatin1(c.maximum));
        EXPECT_EQ(ScalingOptions(bar.ChosenScaling()), QString::fromLatin1(c.options));
    }
}

TEST_F(SideBarTest, ShowScalingChecksOnlyTheEngineWords)
{
    struct Case {
        Scaling shown;
        QRadioButton *checked;
        const char *minimum, *maximum;
    };
    // The cases run in order on one side bar, so each row also checks what the row before left
    // behind. "SOM" in capitals and the empty word match nothing, and the data button stays
    // checked. Only "abs" writes the edits: the 9s sent with "data" leave -1.5 and 3 standing,
    // while "abs" with empty values clears both.
    const Case cases[] = {
        {{"abs", "-1.5", "3"}, bar.ScaleAbs, "-1.5", "3"},
        {{"data", "9", "9"}, bar.ScaleData, "-1.5", "3"},
        {{"SOM", "", ""}, bar.ScaleData, "-1.5", "3"},
        {{"", "", ""}, bar.ScaleData, "-1.5", "3"},
        {{"som2", "", ""}, bar.ScaleSom2, "-1.5", "3"},
        {{"vec", "", ""}, bar.ScaleVec, "-1.5", "3"},
        {{"som", "", ""}, bar.ScaleSom, "-1.5", "3"},
        {{"abs", "", ""}, bar.ScaleAbs, "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.shown.Word.toStdString());
        bar.ShowScaling(c.shown);
        EXPECT_TRUE(c.checked->isChecked());
        EXPECT_EQ(bar.MinEdit->text(), QString::fromLatin1(c.minimum));
        EXPECT_EQ(bar.MaxEdit->text(), QString::fromLatin1(c.maximum));
    }
}

TEST_F(SideBarTest, TheFrameListIsTheEnginesFramesOrOneBlank)
{
    bar.FrameCombo->setEditText(QStringLiteral("d"));
    engine.lines.clear();
    // No reply is scripted yet, so the engine names no frames and the list falls back to its
    // single blank item.
    bar.FrameCombo->showPopup();
    EXPECT_THAT(Items(bar.FrameCombo), ElementsAre(" "));
    bar.FrameCombo->hidePopup();

    Reply([&] { ListDataFrames(); }, {"d", "e"});
    bar.FrameCombo->showPopup();
    bar.FrameCombo->hidePopup();
    EXPECT_THAT(Items(bar.FrameCombo), ElementsAre("d", "e"));
    // The typed frame stays, and refilling the list runs no frame change.
    EXPECT_EQ(bar.FrameCombo->currentText(), QStringLiteral("d"));
    // One listing for each of the two popups and nothing more. Had refilling changed the frame, a
    // field listing for it would stand among these lines.
    EXPECT_EQ(engine.lines, Calls([&] {
                  ListDataFrames();
                  ListDataFrames();
              }));
}

TEST_F(SideBarTest, EachFrameTextListsItsFieldsEvenAnEngineError)
{
    Reply([&] { ListFrameFields(u"d"_s); }, {"a", "b"});
    engine.ScriptCalls([&] { ListFrameFields(u"dx"_s); }, {{" Returned error -3: no frame"}, {}, -10000, {}});
    // Typing two letters makes two frame texts, "d" and then "dx", and each is looked up at once.
    QTest::keyClicks(bar.FrameCombo, QStringLiteral("dx"));
    EXPECT_EQ(engine.lines, Calls([&] {
                  ListFrameFields(u"d"_s);
                  ListFrameFields(u"dx"_s);
              }));
    // The engine's error text becomes a row of the list, in place of the fields of "d" shown one
    // letter earlier.
    EXPECT_THAT(Rows(bar.FieldList), ElementsAre(" Returned error -3: no frame"));
    QTest::keyClick(bar.FrameCombo, Qt::Key_Backspace);
    EXPECT_THAT(Rows(bar.FieldList), ElementsAre("a", "b"));
}

// The wheel over a combo box that has no focus scrolls the side bar and
// leaves the combo's choice alone.
TEST_F(SideBarTest, TheWheelOverAnUnfocusedComboScrollsTheSideBar)
{
    // The height is cut to 200 so that the panel no longer fits and there is something to scroll;
    // the assertion on the scroll bar's maximum below guards this.
    bar.resize(bar.width(), 200);
    QApplication::processEvents();
    Reply([&] { ListDataFrames(); }, {"d", "e", "f"});
    bar.FrameCombo->showPopup();
    bar.FrameCombo->hidePopup();
    // The middle of three frames is chosen, so a wheel step in either direction would show as a
    // changed choice.
    bar.FrameCombo->setCurrentIndex(1);
    bar.ToolCombo->setCurrentIndex(0);
    QScrollBar *scroll = bar.Scroller->verticalScrollBar();
    ASSERT_GT(scroll->maximum(), 0);
    for (QComboBox *combo : {static_cast<QComboBox *>(bar.FrameCombo), bar.ToolCombo}) {
        SCOPED_TRACE(combo == bar.ToolCombo ? "tool" : "frame");
        ASSERT_FALSE(combo->hasFocus());
        // StrongFocus takes focus by Tab and click but not by the wheel. With WheelFocus the first
        // turn over the combo could give it focus.
        EXPECT_EQ(combo->focusPolicy(), Qt::StrongFocus);
        // Back to the top for each combo, so the second cannot pass on the scrolling done by the
        // first.
        scroll->setValue(0);
        const QPoint middle = combo->rect().center();
        // An angle of -120 is one notch of an ordinary wheel, turned downwards.
        QWheelEvent wheel(middle, combo->mapToGlobal(middle), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        // As the desktop delivers it: a wheel the combo does not take goes
        // on to its parents.
        QSpontaneKeyEvent::setSpontaneous(&wheel);
        // Handed to notify directly because sendEvent would clear the spontaneous flag set just
        // above.
        qApp->notify(combo, &wheel);
        EXPECT_GT(scroll->value(), 0);
    }
    EXPECT_EQ(bar.FrameCombo->currentText(), u"e"_s);
    EXPECT_EQ(bar.ToolCombo->currentIndex(), 0);
}

TEST_F(SideBarTest, ToolsSetTheFieldListsSelection)
{
    bar.ToolCombo->setCurrentIndex(3);
    EXPECT_EQ(bar.FieldList->selectionMode(), QAbstractItemView::ExtendedSelection);
    bar.ToolCombo->setCurrentIndex(4);
    EXPECT_EQ(bar.FieldList->selectionMode(), QAbstractItemView::SingleSelection);
    bar.ToolCombo->setCurrentIndex(2);
    EXPECT_EQ(bar.FieldList->selectionMode(), QAbstractItemView::ExtendedSelection);
    for (int single : {0, 1, 5, 11, 12}) {
        // Each pass goes through tool 2 first, which switches the list to extended selection. The
        // single-selection tool must then set the mode back itself and cannot pass on what an
        // earlier tool left.
        bar.ToolCombo->setCurrentIndex(2);
        bar.ToolCombo->setCurrentIndex(single);
        EXPECT_EQ(bar.FieldList->selectionMode(), QAbstractItemView::SingleSelection) << single;
    }
}

TEST_F(SideBarTest, CombosAreFilledFromTheEngine)
{
    QComboBox colours;
    TRILSideBarControl::FillColorCombo(&colours);
    EXPECT_THAT(Items(&colours), ElementsAre("black", "white", "red", "green", "blue", "yellow", "magenta",
                                             "brown", "orange", "cyan"));
    EXPECT_EQ(colours.currentIndex(), 0);
    EXPECT_EQ(colours.maxVisibleItems(), 10);

    // The text typed stays when the engine lists it; else the first item.
    QComboBox classes;
    classes.setEditable(true);
    Reply([&] { ListClassData(); }, {"c1", "c2"});
    classes.setEditText(QStringLiteral("c2"));
    // With false as the second argument the list starts with an empty item; with true, as below,
    // it holds only the engine's lines.
    bar.FillCombo(&classes, false, ListClassData().Lines);
    EXPECT_THAT(Items(&classes), ElementsAre("", "c1", "c2"));
    EXPECT_EQ(classes.currentText(), QStringLiteral("c2"));
    // "c9" is not among the engine's classes, so the refill drops it and takes the first one,
    // "c1".
    classes.setEditText(QStringLiteral("c9"));
    bar.FillCombo(&classes, true, ListClassData().Lines);
    EXPECT_THAT(Items(&classes), ElementsAre("c1", "c2"));
    EXPECT_EQ(classes.currentText(), QStringLiteral("c1"));
    Reply([&] { ListClassData(); }, {});
    // With no classes at all there is no first item to fall back on, so the typed text goes too.
    bar.FillCombo(&classes, true, ListClassData().Lines);
    EXPECT_EQ(classes.count(), 0);
    EXPECT_EQ(classes.currentText(), QString());

    // Sub-axis indices: distinct, in order of first appearance.
    Reply([&] { ReadSettings(g, u"saxis"_s); },
          {"saxis /g -ax x -inx 3 -f a  -sca som  -step 0", "saxis /g-inx -ax y -inx 1  -sca som  -step 0",
           "saxis /g -ax y -inx 3  -sca som  -step 0", "something else"});
    QComboBox indices;
    indices.addItem(QStringLiteral("7"));
    bar.FillSubaxisIndexCombo(&indices);
    EXPECT_THAT(Items(&indices), ElementsAre("", "3", "1"));
}

TEST_F(SideBarTest, TheMapNameComesFromTheGraphic)
{
    EXPECT_EQ(bar.GetSomName(), QStringLiteral("som"));
    engine.SetGraphicMap("/g", "");
    EXPECT_EQ(bar.GetSomName(), QString());
    // A graphic the engine does not know gives an empty name, the same as a graphic without a map.
    bar.GraphicPath = QStringLiteral("/none");
    EXPECT_EQ(bar.GetSomName(), QString());
}

TEST_F(SideBarTest, TheSelectedFieldInItsThreeForms)
{
    using Bar = TRILSideBarControl;
    bar.FieldList->addItems({QStringLiteral("a"), QStringLiteral("b")});
    // With no row selected the result is a null string, not merely an empty one, so callers can
    // tell "no field" apart.
    EXPECT_TRUE(bar.SelectedField(Bar::Qualified).isNull());
    bar.FieldList->item(1)->setSelected(true);
    EXPECT_EQ(bar.SelectedField(Bar::Qualified), QStringLiteral("b"));
    // With no frame named, this form still writes the dot, while Qualified drops it together with
    // the frame.
    EXPECT_EQ(bar.SelectedField(Bar::AlwaysQualified), QStringLiteral(".b"));
    EXPECT_EQ(bar.SelectedField(Bar::Bare), QStringLiteral("b"));
    // Naming a frame normally asks the engine for its fields and refills the list. Blocking the
    // combo's signals keeps the rows added by hand and the selection on "b".
    const QSignalBlocker quiet(bar.FrameCombo);
    bar.FrameCombo->setEditText(QStringLiteral("d"));
    EXPECT_EQ(bar.SelectedField(Bar::Qualified), QStringLiteral("d.b"));
    EXPECT_EQ(bar.SelectedField(Bar::AlwaysQualified), QStringLiteral("d.b"));
    EXPECT_EQ(bar.SelectedField(Bar::Bare), QStringLiteral("b"));
}

TEST_F(SideBarTest, RotateOpensTheCameraOnTheGraphic)
{
    // A size of its own, so the check on the form's font shows that the form follows this setting.
    GraphicFontSize = 13;
    QTest::mouseClick(bar.RotateButton, Qt::LeftButton);
    // Must hold before the form is used below, since the lines after it read through the pointer.
    ASSERT_TRUE(CameraForm);
    EXPECT_TRUE(CameraForm->isVisible());
    EXPECT_EQ(CameraForm->windowTitle(), QStringLiteral("Graph viewp: /g"));
    EXPECT_EQ(CameraForm->font().pointSize(), 13);
    // Opening the camera only reads the viewpoint; it changes nothing in the engine and asks for
    // no redraw.
    EXPECT_EQ(engine.lines, Calls([&] { ReadViewpoint(g); }));
}

}  // namespace
