// The side bar's node, diagram, path, label and group tools on the fake
// engine: the lines each action sends, what the tools read back from
// "getg" and the listings, and what they leave in their controls.
#include "core/engine_binding.h"
#include "host/ril_core.h"
#include "protocol/diagrams.h"
#include "protocol/graphic_state.h"
#include "protocol/groups.h"
#include "protocol/labels.h"
#include "protocol/name_space.h"
#include "protocol/node_properties.h"
#include "protocol/paths.h"
#include "sidebar/ril_side_bar_control.h"
#include "testing/fake_engine.h"
#include "testing/shell_test.h"
#include "views/drop_down_combo_box.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTest>

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using namespace Qt::StringLiterals;

namespace {

// The values are indexes into the side bar's ToolCombo, so they must follow the order of its
// entries. Index 5 has no name here, which is why Trajectories restarts the count at 6; from there
// Grouping comes out as 10.
enum Tool { NodeProperties = 2, Bars, Charts, Trajectories = 6, Contours, FieldLabels, RecordLabels, Grouping };

// A side bar for the graphic "/g"; the frame "d" has the fields x, y, z.
class NodeToolsTest : public ShellTest {
protected:
    // The order matters. The listing of "d" is scripted before the frame is named, because naming
    // the frame is what fills the field list with x, y and z as rows 0, 1 and 2. The lines sent
    // during this set-up are dropped last, so a test starts with an empty record.
    NodeToolsTest()
    {
        core.Initialize(QStringLiteral("/nonexistent/"), QString(), QString(), 10);
        engine.AddGraphic("/g", 0, nullptr);
        engine.ScriptCalls([&] { ListFrameFields(u"d"_s); }, {{"x", "y", "z"}, {}, 0, {}});
        bar.GraphicPath = QStringLiteral("/g");
        bar.resize(260, 500);
        bar.show();
        bar.FrameCombo->setEditText(QStringLiteral("d"));
        engine.lines.clear();
    }

    // A combo box signals only a change of index, so choosing the tool that is already open does
    // not load it again. A test that wants a second load has to go by way of another tool.
    void Choose(int tool)
    {
        bar.ToolCombo->setCurrentIndex(tool);
    }

    // Selects the field list's rows without a click.
    void Select(std::initializer_list<int> rows)
    {
        // The old selection goes first, so the rows given are the whole selection afterwards.
        // SelectRows has no such step and adds to what is already selected.
        bar.FieldList->clearSelection();
        for (int row : rows)
            bar.FieldList->item(row)->setSelected(true);
    }

    // A click on a row of the field list, as the user makes it.
    void ClickField(int row)
    {
        QListWidget *list = bar.FieldList;
        // An item view takes its mouse events on the viewport, and visualItemRect answers in
        // viewport coordinates, so the centre of the row can be used as it is. The bar has to be
        // shown and large enough for the row to be visible.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    }

    // Adds rows to the selection of the list carrying the tag. The assertion leaves only this
    // helper: after a missing list the test is marked as failed but still runs on.
    void SelectRows(int tag, std::initializer_list<int> rows)
    {
        auto *list = bar.Control<QListWidget>(tag);
        ASSERT_TRUE(list);
        for (int row : rows)
            list->item(row)->setSelected(true);
    }

    // Gives the texts from top to bottom. A tag that has no list also gives an empty result, so an
    // IsEmpty check alone does not prove that the list exists.
    QStringList Rows(int tag) const
    {
        QStringList rows;
        const auto *list = bar.Control<QListWidget>(tag);
        for (int row = 0; list && row < list->count(); row++)
            rows += list->item(row)->text();
        return rows;
    }

    // Presses the button through real mouse events, which are handled before mouseClick returns,
    // so the lines it causes can be read at once. The check for a hidden button catches a tag
    // whose control belongs to a tool that is not open.
    void Click(int tag)
    {
        auto *button = bar.Control<QAbstractButton>(tag);
        ASSERT_TRUE(button) << tag;
        ASSERT_FALSE(button->isHidden()) << tag;
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // Sets the text in one step, trying a line edit first and then an editable combo box. No key
    // is pressed, so whatever a tool does on Return needs PressReturn afterwards.
    void Type(int tag, const char *text)
    {
        if (auto *edit = bar.Control<QLineEdit>(tag))
            edit->setText(QString::fromLatin1(text));
        else if (auto *combo = bar.Control<QComboBox>(tag))
            combo->setEditText(QString::fromLatin1(text));
        else
            FAIL() << tag;
    }

    // Reads back what Type writes, with the same order of control types. A tag with neither
    // control gives "(none)", which differs from the empty string of a control that is merely
    // blank.
    QString Text(int tag) const
    {
        if (const auto *edit = bar.Control<QLineEdit>(tag))
            return edit->text();
        if (const auto *combo = bar.Control<QComboBox>(tag))
            return combo->currentText();
        return QStringLiteral("(none)");
    }

    // Sets the mark directly and not by a click, so handlers tied to a click do not run. The tests
    // use it for options that a later action reads, such as SizeAuto before Return.
    void Check(int tag, bool on = true)
    {
        bar.Control<QCheckBox>(tag)->setChecked(on);
    }

    // Return in the control carrying Tag (a combo box's edit for a combo);
    // answers whether something took the key, so it went no further.
    bool PressReturn(int tag)
    {
        // For a combo box the key has to go to its inner line edit, since that is the widget that
        // has the focus while the user types.
        QWidget *target = bar.Control<QWidget>(tag);
        if (auto *combo = bar.Control<QComboBox>(tag))
            target = combo->lineEdit();
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(target, &key);
        return key.isAccepted();
    }

    // The lines sent since the last call.
    std::vector<std::string> Sent()
    {
        // The swap hands over the recorded lines and leaves the record empty, so two checks never
        // see the same line. A call whose result is ignored is used to drop lines a test does not
        // care about. As C++ does not fix the order in which EXPECT_EQ's arguments are evaluated,
        // the comparisons with Calls rely on LinesOf leaving this record as it was.
        std::vector<std::string> sent;
        sent.swap(engine.lines);
        return sent;
    }

    // What an action is to send, as the protocol's calls.
    std::vector<std::string> Calls(const std::function<void()> &calls) { return engine.LinesOf(calls); }
    // After every change the graphic is drawn again.
    void Redraw() { RedrawIfExists(g); }
    // A run of trajectories of "/g" in black, as the tool composes it.
    TrajectoryRequest TrajectoryRun(const QString &name, const QString &start, const QString &end,
                                   const QString &step, const QString &count) const
    {
        // Label step, field, class data and data stay at their defaults here, which stands for a
        // run where the user left those controls empty. A test that fills them sets the members on
        // the returned request.
        TrajectoryRequest request;
        request.Path = g;
        request.Name = name;
        request.Colour = u"black"_s;
        request.Start = start;
        request.End = end;
        request.Step = step;
        request.Count = count;
        return request;
    }

    const QString g = u"/g"_s;
    // The scalings the actions are expected to pass on. Only "abs" carries bounds, and its 0.0 and
    // 1.0 are the limits the tests expect as long as they do not touch the bar's own.
    const Scaling none, som{u"som"_s, {}, {}}, byData{u"data"_s, {}, {}}, abs{u"abs"_s, u"0.0"_s, u"1.0"_s};
    // Members are destroyed in the reverse of this order: first the bar, then the core, and the
    // engine last. Keep the engine declared ahead of the two that are used with it.
    FakeEngine engine;
    TRILCore core;
    TRILSideBarControl bar;
};

// Tool 2, "Set node properties".
enum {
    // These are control tags, counted up from the last explicit value, so SizeEdit is 10026 and
    // DiamAuto is 10039. Adding a name in the middle shifts the ones behind it up to the next
    // explicit value.
    RectBox = 10022, CircleBox, SurfaceBox, SizeButton, SizeEdit, SizeAuto, ColourCombo = 10029, RgbBox,
    BgButton, BgEdit, BgAuto, UmatButton, UmatEdit, UmatAuto, DiamButton, DiamEdit, DiamAuto,
    ResetSize = 10041, ResetColour, RemoveUmatButton, RemoveDiam,
};

// Opens the tool and drops the lines its loading sends, so that the tests see only what their own
// actions cause. The loading itself is checked on the base fixture, which can script the replies
// before the tool opens.
class NodePropertiesTest : public NodeToolsTest {
protected:
    NodePropertiesTest()
    {
        Choose(NodeProperties);
        Sent();
    }

    // The marks of the three shape boxes in the order rectangle, circle, surface, so one
    // comparison shows both which box is marked and that the others are not.
    std::vector<bool> Shapes() const
    {
        std::vector<bool> marks;
        for (int tag : {RectBox, CircleBox, SurfaceBox})
            marks.push_back(bar.Control<QCheckBox>(tag)->isChecked());
        return marks;
    }
};

// Scripts the five settings before the tool opens, then checks both the reads and the controls
// they fill. Two controls are given other contents beforehand, to tell a value that was loaded
// from one that was left alone.
TEST_F(NodeToolsTest, TheLoaderShowsOneLineRepliesQuietly)
{
    // Ties an answer to the line that ReadSettings itself sends for this kind, so the test need
    // not spell out the command. A later call for the same kind replaces the answer, as the second
    // half of the test needs.
    const auto reply = [this](const char *kind, FakeEngine::Answer answer) {
        engine.ScriptCalls([this, kind] { ReadSettings(g, QLatin1String(kind)); }, answer);
    };
    reply("nshape", {{"nshape g circle"}, {}, 0, {}});
    reply("nsize", {{"nsize g -v 1.500000"}, {}, 0, {}});
    reply("ncolor", {{"ncolor g -fg black -bg red"}, {}, 0, {}});
    // An error reply runs over two lines and names no background setting to show, although its
    // second line contains "-f d.x". The edit must therefore keep the text "mine" and not pick up
    // d.x.
    reply("ngray", {{" Returned error -3: Invalid parameter(s) for command", "ngray g -f d.x "}, {}, 0, {}});
    reply("ndiam", {{"ndiam g -f d.y  -sca som"}, {}, 0, {}});
    // RectBox is marked first so that the "circle" reply has something to undo: loading has to
    // clear this box as well as mark the other.
    bar.Control<QCheckBox>(RectBox)->setChecked(true);
    Type(BgEdit, "mine");
    Choose(NodeProperties);
    // Only the five reads: showing the graphic's shape and colour sends nothing.
    EXPECT_EQ(Sent(), Calls([&] {
                  for (const char *kind : {"nshape", "nsize", "ncolor", "ngray", "ndiam"})
                      ReadSettings(g, QLatin1String(kind));
              }));
    EXPECT_EQ(bar.Control<QCheckBox>(RectBox)->isChecked(), false);
    EXPECT_EQ(bar.Control<QCheckBox>(CircleBox)->isChecked(), true);
    EXPECT_EQ(Text(SizeEdit), QStringLiteral("1.500000"));
    EXPECT_EQ(Text(ColourCombo), QStringLiteral("red"));
    EXPECT_EQ(Text(BgEdit), QStringLiteral("mine"));
    EXPECT_EQ(Text(DiamEdit), QStringLiteral("d.y"));
    // More than one field may be chosen in this tool, because a U-matrix can be made from several
    // fields.
    EXPECT_FALSE(bar.FieldList->selectionMode() == QAbstractItemView::SingleSelection);

    // A colour the combo does not hold, and an empty engine, change nothing.
    reply("ncolor", {{"ncolor g -fg black -bg 77"}, {}, 0, {}});
    reply("nshape", {{}, {}, 0, {}});
    // The detour over Bars makes the index change, so that the second choice loads the settings
    // again with the new replies.
    Choose(Bars);
    Choose(NodeProperties);
    EXPECT_EQ(Text(ColourCombo), QStringLiteral("red"));
    EXPECT_EQ(bar.Control<QCheckBox>(CircleBox)->isChecked(), true);
}

// The boxes are check boxes that behave like radio buttons. A click on a marked check box would
// normally clear it, so the tool has to set the mark again; it also sends the shape again. The
// surface box stands for the engine's "polygon".
TEST_F(NodePropertiesTest, ShapeBoxesActAsOneChoice)
{
    Click(RectBox);
    EXPECT_EQ(Sent(), Calls([&] {
                  SetNodeShape(g, u"rectangle"_s);
                  Redraw();
              }));
    EXPECT_THAT(Shapes(), ElementsAre(true, false, false));
    Click(SurfaceBox);
    EXPECT_EQ(Sent(), Calls([&] {
                  SetNodeShape(g, u"polygon"_s);
                  Redraw();
              }));
    EXPECT_THAT(Shapes(), ElementsAre(false, false, true));
    // A click on the box already marked keeps its mark.
    Click(SurfaceBox);
    EXPECT_EQ(Sent(), Calls([&] {
                  SetNodeShape(g, u"polygon"_s);
                  Redraw();
              }));
    EXPECT_THAT(Shapes(), ElementsAre(false, false, true));
    Click(CircleBox);
    EXPECT_EQ(Sent(), Calls([&] {
                  SetNodeShape(g, u"circle"_s);
                  Redraw();
              }));
    EXPECT_THAT(Shapes(), ElementsAre(false, true, false));
}

TEST_F(NodePropertiesTest, SizeColourAndTheResets)
{
    Type(SizeEdit, "2.5");
    Click(SizeButton);
    EXPECT_EQ(Sent(), Calls([&] {
                  SetNodeSize(g, u"2.5"_s);
                  Redraw();
              }));
    // Return sends the size only while SAuto is checked, and then takes the key.
    PressReturn(SizeEdit);
    // The edit still holds 2.5 and SizeAuto is not marked yet, so Return alone must send nothing.
    EXPECT_THAT(Sent(), IsEmpty());
    Check(SizeAuto);
    EXPECT_TRUE(PressReturn(SizeEdit));
    EXPECT_EQ(Sent(), Calls([&] {
                  SetNodeSize(g, u"2.5"_s);
                  Redraw();
              }));

    auto *colour = bar.Control<QComboBox>(ColourCombo);
    // Setting the index stands for a choice from the drop-down list, and the colour goes out at
    // once without a button.
    colour->setCurrentIndex(colour->findText(QStringLiteral("red")));
    EXPECT_EQ(Sent(), Calls([&] {
                  SetNodeColour(g, u"red"_s);
                  Redraw();
              }));
    // A typed text is no choice.
    colour->setEditText(QStringLiteral("green"));
    // Changing the edit text leaves the current index where it was, so neither text counts as a
    // choice and no colour is sent.
    colour->setEditText(QStringLiteral("gr"));
    EXPECT_THAT(Sent(), IsEmpty());
    // Blue is chosen only to have a known text in the combo box; its lines are dropped. The check
    // after the reset then shows that the graphic's colour is reset while the combo box goes on
    // showing blue.
    colour->setCurrentIndex(colour->findText(QStringLiteral("blue")));
    Sent();

    Click(ResetColour);
    EXPECT_EQ(Sent(), Calls([&] {
                  ResetNodeColour(g);
                  Redraw();
              }));
    EXPECT_EQ(colour->currentText(), QStringLiteral("blue"));
    Click(ResetSize);
    EXPECT_EQ(Sent(), Calls([&] {
                  ResetNodeSize(g);
                  Redraw();
              }));
    // Unlike the colour, the size control follows its reset: the typed 2.5 gives way to 1.0.
    EXPECT_EQ(Text(SizeEdit), QStringLiteral("1.0"));
    Click(RemoveUmatButton);
    Click(RemoveDiam);
    // Both clicks are compared in one go, which also shows that each removal is followed by its
    // own redraw and that the two are not gathered into one.
    EXPECT_EQ(Sent(), Calls([&] {
                  RemoveUmat(g);
                  Redraw();
                  RemoveNodeDiameter(g);
                  Redraw();
              }));
}

TEST_F(NodePropertiesTest, BackgroundAndDiameterFollowTheChosenField)
{
    Select({1});
    // The two buttons only copy the chosen field into their edits, as frame, dot and field: "d"
    // and "y" give "d.y". Return in the edit is what sends the setting.
    Click(BgButton);
    Click(DiamButton);
    EXPECT_THAT(Sent(), IsEmpty());
    EXPECT_EQ(Text(BgEdit), QStringLiteral("d.y"));
    EXPECT_EQ(Text(DiamEdit), QStringLiteral("d.y"));

    // The RGB mark is passed on as the last argument of the background call. Here Return works
    // with BgAuto unmarked, unlike Return in the size edit, which needs SizeAuto.
    Check(RgbBox);
    EXPECT_TRUE(PressReturn(BgEdit));
    EXPECT_EQ(Sent(), Calls([&] {
                  SetNodeBackground(g, u"d.y"_s, abs, true);
                  Redraw();
              }));
    bar.ScaleSom->setChecked(true);
    Check(RgbBox, false);
    EXPECT_TRUE(PressReturn(BgEdit));
    EXPECT_TRUE(PressReturn(DiamEdit));
    EXPECT_EQ(Sent(), Calls([&] {
                  SetNodeBackground(g, u"d.y"_s, som, false);
                  Redraw();
                  SetNodeDiameter(g, u"d.y"_s, som);
                  Redraw();
              }));

    // Without a chosen field the buttons leave the edits alone; with no frame
    // named the field stands alone.
    bar.FieldList->clearSelection();
    Type(BgEdit, "kept");
    Click(BgButton);
    EXPECT_EQ(Text(BgEdit), QStringLiteral("kept"));
    // Naming no frame also empties the field list, so the added "w" becomes row 0. With no frame
    // to put in front, the edit gets "w" and not ".w".
    bar.FrameCombo->setEditText(QString());
    bar.FieldList->addItem(QStringLiteral("w"));
    Select({0});
    Click(DiamButton);
    EXPECT_EQ(Text(DiamEdit), QStringLiteral("w"));
}

TEST_F(NodePropertiesTest, AUMatrixFromTheChosenFieldsOrFromNamedData)
{
    engine.SetGraphicMap("/g", "som");
    // The rows are selected as 2 and then 0, yet the fields are expected as x, z: they are sent in
    // the order of the list and not in the order of selection.
    Select({2, 0});
    Click(UmatButton);
    EXPECT_EQ(Sent(), Calls([&] {
                  ShowUmatFromFields(g, u"d"_s, {u"x"_s, u"z"_s}, u"som"_s);
                  Redraw();
              }));
    // After building the matrix the button leaves the name of its data in the edit. This is the
    // graphic's path with "_umatflds" added, so "/g" gives "/g_umatflds".
    EXPECT_EQ(Text(UmatEdit), QStringLiteral("/g_umatflds"));

    Type(UmatEdit, "mydata");
    EXPECT_TRUE(PressReturn(UmatEdit));
    EXPECT_EQ(Sent(), Calls([&] {
                  ShowUmatFromData(g, u"mydata"_s, u"som"_s);
                  Redraw();
              }));

    // Without a map the button still sends its lines, with no map name.
    engine.SetGraphicMap("/g", "");
    Select({1});
    Click(UmatButton);
    EXPECT_EQ(Sent(), Calls([&] {
                  ShowUmatFromFields(g, u"d"_s, {u"y"_s}, QString());
                  Redraw();
              }));
}

// Uses real clicks, because the automatic actions answer a click in the list and not a selection
// made by code. Marking the automatic boxes sends nothing by itself.
TEST_F(NodePropertiesTest, AClickInTheFieldListAppliesWhatTheAutoBoxesAsk)
{
    ClickField(0);
    EXPECT_THAT(Sent(), IsEmpty());

    Check(BgAuto);
    Check(UmatAuto);
    Check(DiamAuto);
    // No map behind the graphic: the U-matrix is left out.
    ClickField(1);
    // The background goes before the diameter, each with its own redraw. The U-matrix is left out
    // here even though its box is marked, while the tool's button would send its lines without a
    // map as well.
    EXPECT_EQ(Sent(), Calls([&] {
                  SetNodeBackground(g, u"d.y"_s, abs, false);
                  Redraw();
                  SetNodeDiameter(g, u"d.y"_s, abs);
                  Redraw();
              }));
    EXPECT_EQ(Text(BgEdit), QStringLiteral("d.y"));
    EXPECT_EQ(Text(DiamEdit), QStringLiteral("d.y"));

    engine.SetGraphicMap("/g", "som");
    // Only the U-matrix box stays marked, so the click on row 2 shows that part alone, now that
    // the graphic has a map.
    Check(BgAuto, false);
    Check(DiamAuto, false);
    ClickField(2);
    EXPECT_EQ(Sent(), Calls([&] {
                  ShowUmatFromFields(g, u"d"_s, {u"z"_s}, u"som"_s);
                  Redraw();
              }));
}

// Tools 3 and 4, bars and charts in nodes.
enum { BarColour = 10046, BarRule = 10048, CreateBars, BarList, DeleteBars };
// The tags run on from the last explicit value: CreateChart is 10056, ChartList 10057 and
// DeleteCharts 10058.
enum { ChartIndex = 10053, ChartColour = 10055, CreateChart, ChartList, DeleteCharts };

TEST_F(NodeToolsTest, BarsOfTheChosenFieldsAndTheirList)
{
    // The first reply carries a rule after "-expr" and the others do not. A row shows the field
    // and the colour only, so all three come out alike. The same answer serves each later read, so
    // the list is filled with these three rows again after an action.
    engine.ScriptCalls([&] { ReadSettings(g, u"bar"_s); },
                       {{"bar g -inx 0 -f d.x -co red  -sca som -expr d.y > 0;",
                         "bar g -inx 1 -f d.y -co red  -sca som", "bar g -inx 2 -f d.z -co red  -sca som"},
                        {},
                        0,
                        {}});
    Choose(Bars);
    EXPECT_EQ(Sent(), Calls([&] { ReadSettings(g, u"bar"_s); }));
    EXPECT_THAT(Rows(BarList), ElementsAre("d.x red", "d.y red", "d.z red"));
    EXPECT_EQ(bar.FieldList->selectionMode(), QAbstractItemView::ExtendedSelection);

    // Nothing without a chosen field.
    Click(CreateBars);
    EXPECT_THAT(Sent(), IsEmpty());

    Select({0, 1, 2});
    bar.Control<QComboBox>(BarColour)->setCurrentIndex(2);
    Type(BarRule, "d.y > 0;");
    bar.ScaleSom->setChecked(true);
    Click(CreateBars);
    // Creating redraws the graphic and then reads the list again, whereas deleting reads the list
    // first and redraws last. The comparisons are exact, so either order is fixed by this test.
    EXPECT_EQ(Sent(), Calls([&] {
                  ShowBars(g, u"d"_s, {u"x"_s, u"y"_s, u"z"_s}, u"red"_s, u"d.y > 0;"_s, som);
                  Redraw();
                  ReadSettings(g, u"bar"_s);
              }));

    Type(BarRule, "");
    Select({1});
    bar.ScaleAbs->setChecked(true);
    Click(CreateBars);
    EXPECT_EQ(Sent(), Calls([&] {
                  ShowBars(g, u"d"_s, {u"y"_s}, u"red"_s, QString(), abs);
                  Redraw();
                  ReadSettings(g, u"bar"_s);
              }));

    // Rows 0 and 2 are taken and the middle one is left out, to show that just the selected rows
    // are removed. The field comes from the row's text: "d.x red" gives d.x.
    SelectRows(BarList, {0, 2});
    Click(DeleteBars);
    EXPECT_EQ(Sent(), Calls([&] {
                  RemoveBar(g, u"d.x"_s);
                  RemoveBar(g, u"d.z"_s);
                  ReadSettings(g, u"bar"_s);
                  Redraw();
              }));

    // A chart is made from one field, so moving on from Bars has to narrow the field list from
    // extended to single selection.
    Choose(Charts);
    EXPECT_EQ(bar.FieldList->selectionMode(), QAbstractItemView::SingleSelection);
}

TEST_F(NodeToolsTest, AChartOfTheFirstChosenField)
{
    // A reply names index, field and colour in that order, while a row shows field, colour and
    // index. An index of -1 is shown as it stands.
    engine.ScriptCalls([&] { ReadSettings(g, u"ldgrv"_s); }, {{"ldgrv g -inx -1 -f d.x -co black  -sca data",
                                                               "ldgrv g -inx 3 -f d.y -co blue  -sca som"},
                                                              {},
                                                              0,
                                                              {}});
    Choose(Charts);
    EXPECT_EQ(Sent(), Calls([&] { ReadSettings(g, u"ldgrv"_s); }));
    EXPECT_THAT(Rows(ChartList), ElementsAre("d.x black -1", "d.y blue 3"));

    Click(CreateChart);
    EXPECT_THAT(Sent(), IsEmpty());
    Select({1});
    Click(CreateChart);
    EXPECT_EQ(Sent(), Calls([&] {
                  // The index edit has not been filled, so the call gets an empty index and not a
                  // number made up by the tool. The colour is the combo box's first setting,
                  // black.
                  ShowChart(g, QString(), u"black"_s, u"d"_s, u"y"_s, abs);
                  Redraw();
                  ReadSettings(g, u"ldgrv"_s);
              }));
    Type(ChartIndex, "3");
    bar.Control<QComboBox>(ChartColour)->setCurrentIndex(4);
    bar.ScaleData->setChecked(true);
    Click(CreateChart);
    EXPECT_EQ(Sent(), Calls([&] {
                  ShowChart(g, u"3"_s, u"blue"_s, u"d"_s, u"y"_s, byData);
                  Redraw();
                  ReadSettings(g, u"ldgrv"_s);
              }));

    SelectRows(ChartList, {0, 1});
    Click(DeleteCharts);
    EXPECT_EQ(Sent(), Calls([&] {
                  RemoveChart(g, u"d.x"_s);
                  RemoveChart(g, u"d.y"_s);
                  ReadSettings(g, u"ldgrv"_s);
                  Redraw();
              }));
}

// Tool 6, trajectories.
enum {
    // The tags go up in twos as far as TrajCount; CreateTraj, TrajList and DeleteTraj then follow
    // as 10092 to 10094.
    TrajName = 10075, TrajStart = 10077, TrajEnd = 10079, TrajStep = 10081, TrajColour = 10083,
    TrajLabelStep = 10085, TrajClassData = 10087, TrajData = 10089, TrajCount = 10091, CreateTraj, TrajList,
    DeleteTraj,
};

TEST_F(NodeToolsTest, TrajectoriesMoveTheirWindowAndListWhatTheGraphicHolds)
{
    engine.ScriptCalls([&] { ListClassData(); }, {{"cl1", "cl2"}, {}, 0, {}});
    engine.ScriptCalls([&] { ListDataFrames(); }, {{"d", "e"}, {}, 0, {}});
    engine.ScriptCalls([&] { ReadSettings(g, u"traj"_s); },
                       {{"traj g -n tr0 -min 0 -max 10 -co black -step 0 -f d.x -c cl1",
                         "traj g -n tr1 -min 5 -max 15 -co black -step 0"},
                        {},
                        0,
                        {}});
    Choose(Trajectories);
    EXPECT_EQ(Sent(), Calls([&] {
                  ListClassData();
                  ListDataFrames();
                  ReadSettings(g, u"traj"_s);
              }));
    auto *classData = bar.Control<QComboBox>(TrajClassData);
    auto *data = bar.Control<QComboBox>(TrajData);
    // The class data box holds just the two names and starts on the first. The data box has a
    // blank entry in front, which makes three, and starts on the blank, so no data is used unless
    // the user picks some.
    EXPECT_EQ(classData->count(), 2);
    EXPECT_EQ(classData->currentText(), QStringLiteral("cl1"));
    EXPECT_EQ(data->count(), 3);
    EXPECT_EQ(data->currentText(), QString());
    // The second trajectory has no field, so its row has two spaces after the name where the field
    // would be.
    EXPECT_THAT(Rows(TrajList), ElementsAre("tr0 d.x 0 10 black", "tr1  5 15 black"));

    // The class data box has to be emptied because it opened on "cl1", which would otherwise go
    // into the request. The name "tr" and the start "0" are not typed: they are the tool's own
    // defaults.
    Type(TrajClassData, "");
    Type(TrajEnd, "10");
    Type(TrajStep, "5");
    Type(TrajCount, "3");
    Click(CreateTraj);
    EXPECT_EQ(Sent(), Calls([&] {
                  SendTrajectories(TrajectoryRun(u"tr"_s, u"0"_s, u"10"_s, u"5"_s, u"3"_s));
                  ReadSettings(g, u"traj"_s);
                  Redraw();
              }));
    // The window moves on by step times count, here 5 * 3 = 15, so 0 to 10 becomes 15 to 25. A
    // further run can then follow the last one without typing.
    EXPECT_EQ(Text(TrajStart), QStringLiteral("15"));
    EXPECT_EQ(Text(TrajEnd), QStringLiteral("25"));

    // Everything given: label step, field, class data and data, in that order.
    Select({0});
    Type(TrajName, "run");
    Type(TrajLabelStep, "2");
    Type(TrajClassData, "cl2");
    Type(TrajData, "e");
    Type(TrajCount, "1");
    Click(CreateTraj);
    EXPECT_EQ(Sent(), Calls([&] {
                  TrajectoryRequest request = TrajectoryRun(u"run"_s, u"15"_s, u"25"_s, u"5"_s, u"1"_s);
                  request.LabelStep = u"2"_s;
                  request.Field = u"d.x"_s;
                  request.ClassData = u"cl2"_s;
                  request.Data = u"e"_s;
                  SendTrajectories(request);
                  ReadSettings(g, u"traj"_s);
                  Redraw();
              }));

    // A count of 0 or a start that is no integer sends and refreshes nothing.
    Type(TrajCount, "0");
    Click(CreateTraj);
    Type(TrajCount, "1");
    // The run before this moved the window by 5 * 1, from 15 to 25 on to 20 to 30. The start is
    // overwritten here, so only the end of 30 still shows that move, and the refused clicks must
    // change neither edit.
    Type(TrajStart, "1.5");
    Click(CreateTraj);
    EXPECT_THAT(Sent(), IsEmpty());
    EXPECT_EQ(Text(TrajStart), QStringLiteral("1.5"));
    EXPECT_EQ(Text(TrajEnd), QStringLiteral("30"));

    SelectRows(TrajList, {1});
    Click(DeleteTraj);
    EXPECT_EQ(Sent(), Calls([&] {
                  RemoveTrajectory(g, u"tr1"_s);
                  ReadSettings(g, u"traj"_s);
                  Redraw();
              }));
}

// Tool 7, contours.
enum { CntrName = 10096, CntrColour = 10098, RelStart = 10100, RelEnd = 10102, HowMany = 10104, CreateCntr, CntrList, DeleteCntr };

// Opens the contour tool with one contour listed and drops the lines of that loading. The helpers
// stand in for the engine's field statistics, which the tool needs when levels are spread over the
// data's range.
class ContoursTest : public NodeToolsTest {
protected:
    ContoursTest()
    {
        engine.ScriptCalls([&] { ReadSettings(g, u"cntr"_s); },
                           {{"cntr g -n cntr1 -f d.x -v 12.000000 -co black"}, {}, 0, {}});
        Choose(Contours);
        Sent();
    }

    // The field's range as fldstat leaves it.
    void Range(float low, float high)
    {
        // The limits are captured by value because the action runs only when the tool sends the
        // line, long after this method has returned.
        ScriptRange([this, low, high] {
            engine.AddFrame("/_temp_stat");
            engine.AddFloatField("/_temp_stat", "min", {low});
            engine.AddFloatField("/_temp_stat", "max", {high});
        });
    }

    // What the engine does when it computes the field's range (the last of
    // the range's lines).
    void ScriptRange(const std::function<void()> &action)
    {
        // The action is tied to the fourth line, index 3, and runs when that line is sent. The
        // lines are built for field x, yet a test uses the script with field y, so it relies on
        // this last line being the same whatever the field.
        const std::vector<std::string> lines = Calls([&] { ComputeFieldRange(u"d"_s, u"x"_s); });
        engine.Script(lines[3], {{}, {}, 0, action});
    }

    // The lines that compute the range and nothing more, for tests where the tool stops right
    // after them.
    std::vector<std::string> RangeLines(const char *field)
    {
        return Calls([field] { ComputeFieldRange(u"d"_s, QString::fromLatin1(field)); });
    }
};

// Under ABS the levels spread over the part of Min to Max between the
// relative start and end, all of it by default.
TEST_F(ContoursTest, AbsoluteLevelsSpreadFromMinToMax)
{
    EXPECT_THAT(Rows(CntrList), ElementsAre("cntr1 d.x 12.000000 black"));
    Click(CreateCntr);
    EXPECT_THAT(Sent(), IsEmpty());

    Select({0});
    Type(HowMany, "3");
    Click(CreateCntr);
    EXPECT_EQ(Sent(), Calls([&] {
                  SendContours(g, u"cntr"_s, u"d"_s, u"x"_s, u"black"_s, AbsoluteSpacing(0, 1, 3), 3);
                  ReadSettings(g, u"cntr"_s);
                  Redraw();
              }));
    Type(RelStart, "0.25");
    Type(RelEnd, "0.75");
    Click(CreateCntr);
    EXPECT_EQ(Sent(), Calls([&] {
                  // The pair is the first level and the distance between levels. Three levels from
                  // 0.25 to 0.75 lie (0.75 - 0.25) / 2 = 0.25 apart, giving 0.25, 0.5 and 0.75.
                  SendContours(g, u"cntr"_s, u"d"_s, u"x"_s, u"black"_s, {0.25f, 0.25f}, 3);
                  ReadSettings(g, u"cntr"_s);
                  Redraw();
              }));
    Type(RelStart, "0.0");
    Type(RelEnd, "1.0");
    // Zero, a text that is no number and an empty edit are all refused before anything is sent,
    // the list refresh and the redraw included.
    for (const char *count : {"0", "x", ""}) {
        Type(HowMany, count);
        Click(CreateCntr);
        EXPECT_THAT(Sent(), IsEmpty()) << count;
    }

    SelectRows(CntrList, {0});
    Click(DeleteCntr);
    EXPECT_EQ(Sent(), Calls([&] {
                  RemoveContour(g, u"cntr1"_s);
                  ReadSettings(g, u"cntr"_s);
                  Redraw();
              }));
}

TEST_F(ContoursTest, DataLevelsSpreadOverThePartOfTheFieldsRange)
{
    Range(10, 20);
    Select({1});
    bar.ScaleData->setChecked(true);
    Type(RelStart, "0.2");
    Type(RelEnd, "0.8");
    Type(HowMany, "4");
    Click(CreateCntr);
    // The range is 10 to 20, and the part from 0.2 to 0.8 of it runs from 12 to 18. Four levels
    // there lie 2 apart: 12, 14, 16 and 18. The temporary range is removed before the contours are
    // sent.
    EXPECT_EQ(Sent(), Calls([&] {
                  ComputeFieldRange(u"d"_s, u"y"_s);
                  RemoveFieldRange();
                  SendContours(g, u"cntr"_s, u"d"_s, u"y"_s, u"black"_s, RelativeSpacing(10, 20, 0.2f, 0.8f, 4), 4);
                  ReadSettings(g, u"cntr"_s);
                  Redraw();
              }));

    // 1.5 counts as 1 and an end that is no number as 0: the two swap. SOM
    // spreads its levels over the field's range as DATA does.
    bar.ScaleSom->setChecked(true);
    Type(RelStart, "1.5");
    Type(RelEnd, "end");
    Type(HowMany, "2");
    Click(CreateCntr);
    // After the swap the part is the whole range, 0 to 1, so two levels start at 10 and lie 10
    // apart: 10 and 20.
    EXPECT_EQ(Sent(), Calls([&] {
                  ComputeFieldRange(u"d"_s, u"y"_s);
                  RemoveFieldRange();
                  SendContours(g, u"cntr"_s, u"d"_s, u"y"_s, u"black"_s, {10, 10}, 2);
                  ReadSettings(g, u"cntr"_s);
                  Redraw();
              }));
}

TEST_F(ContoursTest, AFieldRangeThatCannotBeReadStopsWithABox)
{
    // No range is scripted, so the engine accepts the lines but has no "/_temp_stat" to read from.
    // The minimum is read first and fails, and then no contour, list refresh or redraw follows.
    Select({0});
    bar.ScaleData->setChecked(true);
    Click(CreateCntr);
    EXPECT_EQ(Sent(), RangeLines("x"));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].first, QString());
    EXPECT_EQ(boxes[0].second, QStringLiteral("RIL_get_float(min) failed, error=%1").arg(ERR_NOT_FOUND));

    // A minimum but no maximum.
    ScriptRange([this] {
        // With a minimum in place the first read succeeds and the second one fails, so the box has
        // to name "max".
        engine.AddFrame("/_temp_stat");
        engine.AddFloatField("/_temp_stat", "min", {1});
    });
    Click(CreateCntr);
    EXPECT_EQ(Sent(), RangeLines("x"));
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].second, QStringLiteral("RIL_get_float(max) failed, error=%1").arg(ERR_NOT_FOUND));
}

// Tools 8 and 9, labels.
enum { LabelLength = 10109, ApplyValues, ClearValues, RuleName = 10113, Rule = 10115, ApplyRule, RuleList, DeleteRules };
// ApplyLabels is 10125 and RemoveLabels 10126, straight after the class data box.
enum { Layer = 10120, MaxLabels = 10122, RecClassData = 10124, ApplyLabels, RemoveLabels };

TEST_F(NodeToolsTest, FieldValuesAndRuleLabels)
{
    // The first rule ends in a space that its row must not show. A row is the name, two spaces and
    // the rule.
    engine.ScriptCalls([&] { ReadSettings(g, u"rlab"_s); },
                       {{"rlab g -n big -expr d.x > 3; ", "rlab g -n small -expr d.x < 1;"}, {}, 0, {}});
    Choose(FieldLabels);
    EXPECT_EQ(Sent(), Calls([&] { ReadSettings(g, u"rlab"_s); }));
    EXPECT_THAT(Rows(RuleList), ElementsAre("big  d.x > 3;", "small  d.x < 1;"));

    Click(ApplyValues);
    Click(ClearValues);
    EXPECT_THAT(Sent(), IsEmpty());
    Select({1});
    Click(ApplyValues);
    Click(ClearValues);
    EXPECT_EQ(Sent(), Calls([&] {
                  // The "0" is what the label length edit holds when nobody has typed in it.
                  ShowFieldValues(g, u"d.y"_s, u"0"_s);
                  Redraw();
                  RemoveFieldValues(g, u"d.y"_s);
                  Redraw();
              }));

    // A name without a rule is not enough to send a label, so the first click does nothing.
    Type(RuleName, "big");
    Click(ApplyRule);
    EXPECT_THAT(Sent(), IsEmpty());
    Type(Rule, "d.x > 3;");
    Click(ApplyRule);
    EXPECT_EQ(Sent(), Calls([&] {
                  ShowRuleLabel(g, u"big"_s, u"d.x > 3;"_s);
                  Redraw();
                  ReadSettings(g, u"rlab"_s);
              }));

    SelectRows(RuleList, {0, 1});
    Click(DeleteRules);
    // Here deleting redraws before the list is read, the other way round from bars, charts,
    // trajectories and contours.
    EXPECT_EQ(Sent(), Calls([&] {
                  RemoveRuleLabel(g, u"big"_s);
                  RemoveRuleLabel(g, u"small"_s);
                  Redraw();
                  ReadSettings(g, u"rlab"_s);
              }));
}

TEST_F(NodeToolsTest, RecordLabelsNeedAFieldAndALayer)
{
    engine.ScriptCalls([&] { ListClassData(); }, {{"cl"}, {}, 0, {}});
    Choose(RecordLabels);
    EXPECT_EQ(Sent(), Calls([&] { ListClassData(); }));
    auto *classData = bar.Control<QComboBox>(RecClassData);
    // One class data name gives two entries, since a blank one comes first and is the current one.
    // Class data is therefore optional for these labels.
    ASSERT_EQ(classData->count(), 2);
    EXPECT_EQ(classData->currentText(), QString());

    Type(Layer, "2");
    // At this click there is a layer but no chosen field. It sends nothing and opens no box, as
    // the check further down finds just the one box about the layer.
    Click(ApplyLabels);
    Select({0});
    Type(Layer, "");
    Click(ApplyLabels);
    EXPECT_THAT(Sent(), IsEmpty());
    // Without a layer nothing is sent, and the click says why.
    EXPECT_THAT(boxes, ElementsAre(std::pair(QStringLiteral("INFORMATION"),
                                             QStringLiteral("Give the Layer whose nodes get the labels."))));
    Type(Layer, "2");
    Click(ApplyLabels);
    Type(MaxLabels, "5");
    classData->setCurrentIndex(1);
    Click(ApplyLabels);
    Click(RemoveLabels);
    // Max labels 5: the engine's -max keeps one label more.
    EXPECT_EQ(Sent(), Calls([&] {
                  // With the maximum and the class data left blank, both are passed on as empty
                  // strings.
                  ShowRecordLabels(g, u"d.x"_s, u"2"_s, QString(), QString());
                  Redraw();
                  ShowRecordLabels(g, u"d.x"_s, u"2"_s, u"4"_s, u"cl"_s);
                  Redraw();
                  RemoveRecordLabels(g);
                  Redraw();
              }));
}

// Tool 10, grouping of nodes.
enum { GroupClassData = 10128, AddClassDataButton, ClassList, ClassEdit = 10132, SetGroupButton, DeleteGroupsButton, ClearSelection,
       GroupColour = 10137, GroupRule = 10139, GroupByRuleButton };

// Starts with the class data "groups" named and its two classes listed, so a test can act on them
// at once.
class GroupingTest : public NodeToolsTest {
protected:
    // The name is typed before the tool is opened, because opening lists the classes of whatever
    // name is there. The check uses EXPECT, as GoogleTest's ASSERT macros cannot be used in a
    // constructor.
    GroupingTest()
    {
        engine.ScriptCalls([&] { ListClassData(); }, {{"groups", "other"}, {}, 0, {}});
        engine.ScriptCalls([&] { ListFrameFields(u"groups"_s); }, {{"good", "bad"}, {}, 0, {}});
        Type(GroupClassData, "groups");
        Choose(Grouping);
        EXPECT_EQ(Sent(), Lists(u"groups"_s));
    }

    // The listings that refresh the tool: the class data, and the classes
    // of the one named.
    std::vector<std::string> Lists(const QString &classData)
    {
        return Calls([classData] {
            ListClassData();
            ListFrameFields(classData);
        });
    }

    // The drop-down entries of a combo box from top to bottom, which Text does not show, as it
    // gives only the current text.
    QStringList Items(int tag) const
    {
        QStringList items;
        const auto *combo = bar.Control<QComboBox>(tag);
        for (int i = 0; i < combo->count(); i++)
            items += combo->itemText(i);
        return items;
    }
};

TEST_F(GroupingTest, TheClassDataAndItsClassesAreListed)
{
    EXPECT_THAT(Items(GroupClassData), ElementsAre("groups", "other"));
    EXPECT_EQ(Text(GroupClassData), QStringLiteral("groups"));
    EXPECT_THAT(Rows(ClassList), ElementsAre("good", "bad"));

    // Return on a name the engine does not know: the class list shows what
    // the failed listing printed, and the key goes on.
    engine.ScriptCalls([&] { ListFrameFields(u"nosuch"_s); },
                       {{" Returned error -11: Not found"}, {}, 0, {}});
    Type(GroupClassData, "nosuch");
    EXPECT_FALSE(PressReturn(GroupClassData));
    EXPECT_EQ(Sent(), Lists(u"nosuch"_s));
    EXPECT_THAT(Rows(ClassList), ElementsAre(" Returned error -11: Not found"));
    // The unknown name is not among the listed ones, so no entry may stay selected.
    EXPECT_EQ(bar.Control<QComboBox>(GroupClassData)->currentIndex(), -1);

    // Return on a listed name selects it.
    Type(GroupClassData, "other");
    PressReturn(GroupClassData);
    EXPECT_EQ(bar.Control<QComboBox>(GroupClassData)->currentIndex(), 1);

    // No class data at all: nothing selected, no text.
    engine.ScriptCalls([&] { ListClassData(); }, {{}, {}, 0, {}});
    // The edit held "other", a name that was selected a moment ago. With an empty listing both the
    // selection and the text have to go.
    PressReturn(GroupClassData);
    EXPECT_EQ(bar.Control<QComboBox>(GroupClassData)->currentIndex(), -1);
    EXPECT_EQ(Text(GroupClassData), QString());

    Sent();
    Type(GroupClassData, "new");
    Click(AddClassDataButton);
    std::vector<std::string> added = Calls([&] { AddClassData(u"new"_s); });
    for (const std::string &line : Lists(u"new"_s))
        added.push_back(line);
    EXPECT_EQ(Sent(), added);
    // The scripted list of class data is still empty at this point, yet the name survives. Adding
    // keeps the typed text, whereas Return with the same empty listing cleared it.
    EXPECT_EQ(Text(GroupClassData), QStringLiteral("new"));
}

// Opened with no class data named, the tool lists the class data and no
// classes: nothing is asked of an empty name.
TEST_F(GroupingTest, WithNoClassDataNamedNoClassesAreListed)
{
    // Moves to another tool first, so that choosing Grouping again is a change of index and loads
    // it afresh.
    Choose(Contours);
    Type(GroupClassData, "");
    // If the tool did ask for the classes of an empty name, this error text would turn up as a row
    // in the class list and the last check would fail.
    engine.ScriptCalls([&] { ListFrameFields(QString()); }, {{"-104 No entry named -f"}, {}, -104, {}});
    Sent();
    Choose(Grouping);
    EXPECT_EQ(Sent(), Calls([] { ListClassData(); }));
    EXPECT_THAT(Rows(ClassList), IsEmpty());
}

TEST_F(GroupingTest, SetDeleteAndClearGroups)
{
    // No class has been named yet, so the button has nothing to set and sends nothing.
    Click(SetGroupButton);
    EXPECT_THAT(Sent(), IsEmpty());
    Type(ClassEdit, "good");
    bar.Control<QComboBox>(GroupColour)->setCurrentIndex(4);
    Click(SetGroupButton);
    // Setting a group refreshes the two lists before the redraw, while deleting groups redraws
    // first and refreshes afterwards.
    EXPECT_EQ(Sent(), Calls([&] {
                  SetGroup(g, u"groups"_s, u"good"_s, u"blue"_s);
                  ListClassData();
                  ListFrameFields(u"groups"_s);
                  Redraw();
              }));

    SelectRows(ClassList, {0, 1});
    Click(DeleteGroupsButton);
    EXPECT_EQ(Sent(), Calls([&] {
                  DeleteGroups(g, u"groups"_s, {u"good"_s, u"bad"_s});
                  Redraw();
                  ListClassData();
                  ListFrameFields(u"groups"_s);
              }));

    Click(ClearSelection);
    // The redraw comes between the two steps: the selection's colour is cleared and the graphic
    // drawn, and only then is the selection's class cleared and the lists read again.
    EXPECT_EQ(Sent(), Calls([&] {
                  ClearSelectionColour(g);
                  Redraw();
                  ClearSelectionClass(g);
                  ListClassData();
                  ListFrameFields(u"groups"_s);
              }));

    Click(GroupByRuleButton);
    EXPECT_THAT(Sent(), IsEmpty());
    Type(GroupRule, "d.x > 0.5;");
    Click(GroupByRuleButton);
    // The class "good" is still in the class edit from the first part of this test. Grouping by a
    // rule ends with the listings and sends no redraw.
    std::vector<std::string> grouped = Calls([&] { GroupByRule(u"groups"_s, u"good"_s, u"d.x > 0.5;"_s); });
    for (const std::string &line : Lists(u"groups"_s))
        grouped.push_back(line);
    EXPECT_EQ(Sent(), grouped);
}

}  // namespace
