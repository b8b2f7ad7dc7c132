// The side bar's node, diagram, path, label and group tools on the fake
// engine: the lines each action sends, what the tools read back from
// "getg" and the listings, and what they leave in their controls.
#include "core/engine_binding.h"
#include "core/ril_core.h"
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

namespace {

enum Tool { NodeProperties = 2, Bars, Charts, Trajectories = 6, Contours, FieldLabels, RecordLabels, Grouping };

const char redraw[] = "@if -exist /g -cmd @draw /g:";

// A side bar for the graphic "/g"; the frame "d" has the fields x, y, z.
class NodeToolsTest : public ShellTest {
protected:
    NodeToolsTest()
    {
        core.Initialize(QStringLiteral("/nonexistent/"), QString(), QString(), 10);
        engine.AddGraphic("/g", 0, nullptr);
        engine.Script("@ls -fr d -f", {{"x", "y", "z"}, {}, 0, {}});
        bar.GraphicPath = QStringLiteral("/g");
        bar.resize(260, 500);
        bar.show();
        bar.FrameCombo->setEditText(QStringLiteral("d"));
        engine.lines.clear();
    }

    void Choose(int tool)
    {
        bar.ToolCombo->setCurrentIndex(tool);
    }

    // Selects the field list's rows without a click.
    void Select(std::initializer_list<int> rows)
    {
        bar.FieldList->clearSelection();
        for (int row : rows)
            bar.FieldList->item(row)->setSelected(true);
    }

    // A click on a row of the field list, as the user makes it.
    void ClickField(int row)
    {
        QListWidget *list = bar.FieldList;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    }

    void SelectRows(int tag, std::initializer_list<int> rows)
    {
        auto *list = bar.Control<QListWidget>(tag);
        ASSERT_TRUE(list);
        for (int row : rows)
            list->item(row)->setSelected(true);
    }

    QStringList Rows(int tag) const
    {
        QStringList rows;
        const auto *list = bar.Control<QListWidget>(tag);
        for (int row = 0; list && row < list->count(); row++)
            rows += list->item(row)->text();
        return rows;
    }

    void Click(int tag)
    {
        auto *button = bar.Control<QAbstractButton>(tag);
        ASSERT_TRUE(button) << tag;
        ASSERT_FALSE(button->isHidden()) << tag;
        QTest::mouseClick(button, Qt::LeftButton);
    }

    void Type(int tag, const char *text)
    {
        if (auto *edit = bar.Control<QLineEdit>(tag))
            edit->setText(QString::fromLatin1(text));
        else if (auto *combo = bar.Control<QComboBox>(tag))
            combo->setEditText(QString::fromLatin1(text));
        else
            FAIL() << tag;
    }

    QString Text(int tag) const
    {
        if (const auto *edit = bar.Control<QLineEdit>(tag))
            return edit->text();
        if (const auto *combo = bar.Control<QComboBox>(tag))
            return combo->currentText();
        return QStringLiteral("(none)");
    }

    void Check(int tag, bool on = true)
    {
        bar.Control<QCheckBox>(tag)->setChecked(on);
    }

    // Return in the control carrying Tag (a combo box's edit for a combo);
    // answers whether something took the key, so it went no further.
    bool PressReturn(int tag)
    {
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
        std::vector<std::string> sent;
        sent.swap(engine.lines);
        return sent;
    }

    FakeEngine engine;
    TRILCore core;
    TRILSideBarControl bar;
};

// Tool 2, "Set node properties".
enum {
    RectBox = 10022, CircleBox, SurfaceBox, SizeButton, SizeEdit, SizeAuto, ColourCombo = 10029, RgbBox,
    BgButton, BgEdit, BgAuto, UmatButton, UmatEdit, UmatAuto, DiamButton, DiamEdit, DiamAuto,
    ResetSize = 10041, ResetColour, RemoveUmat, RemoveDiam,
};

class NodePropertiesTest : public NodeToolsTest {
protected:
    NodePropertiesTest()
    {
        Choose(NodeProperties);
        Sent();
    }

    std::vector<bool> Shapes() const
    {
        std::vector<bool> marks;
        for (int tag : {RectBox, CircleBox, SurfaceBox})
            marks.push_back(bar.Control<QCheckBox>(tag)->isChecked());
        return marks;
    }
};

TEST_F(NodeToolsTest, TheLoaderShowsOneLineRepliesQuietly)
{
    engine.Script("@getg /g nshape", {{"nshape g circle"}, {}, 0, {}});
    engine.Script("@getg /g nsize", {{"nsize g -v 1.500000"}, {}, 0, {}});
    engine.Script("@getg /g ncolor", {{"ncolor g -fg black -bg red"}, {}, 0, {}});
    engine.Script("@getg /g ngray", {{" Returned error -3: Invalid parameter(s) for command", "ngray g -f d.x "}, {}, 0, {}});
    engine.Script("@getg /g ndiam", {{"ndiam g -f d.y  -sca som"}, {}, 0, {}});
    bar.Control<QCheckBox>(RectBox)->setChecked(true);
    Type(BgEdit, "mine");
    Choose(NodeProperties);
    // Only the five reads: showing the graphic's shape and colour sends nothing.
    EXPECT_THAT(Sent(), ElementsAre("@getg /g nshape", "@getg /g nsize", "@getg /g ncolor", "@getg /g ngray",
                                    "@getg /g ndiam"));
    EXPECT_EQ(bar.Control<QCheckBox>(RectBox)->isChecked(), false);
    EXPECT_EQ(bar.Control<QCheckBox>(CircleBox)->isChecked(), true);
    EXPECT_EQ(Text(SizeEdit), QStringLiteral("1.500000"));
    EXPECT_EQ(Text(ColourCombo), QStringLiteral("red"));
    EXPECT_EQ(Text(BgEdit), QStringLiteral("mine"));
    EXPECT_EQ(Text(DiamEdit), QStringLiteral("d.y"));
    EXPECT_FALSE(bar.FieldList->selectionMode() == QAbstractItemView::SingleSelection);

    // A colour the combo does not hold, and an empty engine, change nothing.
    engine.Script("@getg /g ncolor", {{"ncolor g -fg black -bg 77"}, {}, 0, {}});
    engine.Script("@getg /g nshape", {{}, {}, 0, {}});
    Choose(Bars);
    Choose(NodeProperties);
    EXPECT_EQ(Text(ColourCombo), QStringLiteral("red"));
    EXPECT_EQ(bar.Control<QCheckBox>(CircleBox)->isChecked(), true);
}

TEST_F(NodePropertiesTest, ShapeBoxesActAsOneChoice)
{
    Click(RectBox);
    EXPECT_THAT(Sent(), ElementsAre("@nshape /g rectangle", redraw));
    EXPECT_THAT(Shapes(), ElementsAre(true, false, false));
    Click(SurfaceBox);
    EXPECT_THAT(Sent(), ElementsAre("@nshape /g polygon", redraw));
    EXPECT_THAT(Shapes(), ElementsAre(false, false, true));
    // A click on the box already marked keeps its mark.
    Click(SurfaceBox);
    EXPECT_THAT(Sent(), ElementsAre("@nshape /g polygon", redraw));
    EXPECT_THAT(Shapes(), ElementsAre(false, false, true));
    Click(CircleBox);
    EXPECT_THAT(Sent(), ElementsAre("@nshape /g circle", redraw));
    EXPECT_THAT(Shapes(), ElementsAre(false, true, false));
}

TEST_F(NodePropertiesTest, SizeColourAndTheResets)
{
    Type(SizeEdit, "2.5");
    Click(SizeButton);
    EXPECT_THAT(Sent(), ElementsAre("@nsize /g -v 2.5", redraw));
    // Return sends the size only while SAuto is checked, and then takes the key.
    PressReturn(SizeEdit);
    EXPECT_THAT(Sent(), IsEmpty());
    Check(SizeAuto);
    EXPECT_TRUE(PressReturn(SizeEdit));
    EXPECT_THAT(Sent(), ElementsAre("@nsize /g -v 2.5", redraw));

    auto *colour = bar.Control<QComboBox>(ColourCombo);
    colour->setCurrentIndex(colour->findText(QStringLiteral("red")));
    EXPECT_THAT(Sent(), ElementsAre("@ncolor /g -bg red", redraw));
    // A typed text is no choice.
    colour->setEditText(QStringLiteral("green"));
    colour->setEditText(QStringLiteral("gr"));
    EXPECT_THAT(Sent(), IsEmpty());
    colour->setCurrentIndex(colour->findText(QStringLiteral("blue")));
    Sent();

    Click(ResetColour);
    EXPECT_THAT(Sent(), ElementsAre("@ncolor /g -bg white", redraw));
    EXPECT_EQ(colour->currentText(), QStringLiteral("blue"));
    Click(ResetSize);
    EXPECT_THAT(Sent(), ElementsAre("@nsize /g -v 1.0", redraw));
    EXPECT_EQ(Text(SizeEdit), QStringLiteral("1.0"));
    Click(RemoveUmat);
    Click(RemoveDiam);
    EXPECT_THAT(Sent(), ElementsAre("@umat /g -rm", redraw, "@ndiam /g -rm", redraw));
}

TEST_F(NodePropertiesTest, BackgroundAndDiameterFollowTheChosenField)
{
    Select({1});
    Click(BgButton);
    Click(DiamButton);
    EXPECT_THAT(Sent(), IsEmpty());
    EXPECT_EQ(Text(BgEdit), QStringLiteral("d.y"));
    EXPECT_EQ(Text(DiamEdit), QStringLiteral("d.y"));

    Check(RgbBox);
    EXPECT_TRUE(PressReturn(BgEdit));
    EXPECT_THAT(Sent(), ElementsAre("@ngray /g -f d.y -sca abs -min 0.0 -max 1.0 -rgb", redraw));
    bar.ScaleSom->setChecked(true);
    Check(RgbBox, false);
    EXPECT_TRUE(PressReturn(BgEdit));
    EXPECT_TRUE(PressReturn(DiamEdit));
    EXPECT_THAT(Sent(), ElementsAre("@ngray /g -f d.y -sca som", redraw, "@ndiam /g -f d.y -sca som", redraw));

    // Without a chosen field the buttons leave the edits alone; with no frame
    // named the field stands alone.
    bar.FieldList->clearSelection();
    Type(BgEdit, "kept");
    Click(BgButton);
    EXPECT_EQ(Text(BgEdit), QStringLiteral("kept"));
    bar.FrameCombo->setEditText(QString());
    bar.FieldList->addItem(QStringLiteral("w"));
    Select({0});
    Click(DiamButton);
    EXPECT_EQ(Text(DiamEdit), QStringLiteral("w"));
}

TEST_F(NodePropertiesTest, AUMatrixFromTheChosenFieldsOrFromNamedData)
{
    engine.SetGraphicMap("/g", "som");
    Select({2, 0});
    Click(UmatButton);
    EXPECT_THAT(Sent(), ElementsAre("@if -exist /g_umatflds -cmd @rm /g_umatflds:",
                                    "@if -exist /g_umat -cmd @rm /g_umat:",
                                    "@select /g_umatflds -f d.x", "@select /g_umatflds -f d.z",
                                    "@calcumat -s som -d /g_umatflds -umat /g_umat",
                                    "@umat /g -umat /g_umat", redraw));
    EXPECT_EQ(Text(UmatEdit), QStringLiteral("/g_umatflds"));

    Type(UmatEdit, "mydata");
    EXPECT_TRUE(PressReturn(UmatEdit));
    EXPECT_THAT(Sent(), ElementsAre("@if -exist /g_umat -cmd @rm /g_umat:",
                                    "@calcumat -s som -d mydata -umat /g_umat", "@umat /g -umat /g_umat",
                                    redraw));

    // Without a map the button still sends its lines, with no map name.
    engine.SetGraphicMap("/g", "");
    Select({1});
    Click(UmatButton);
    const std::vector<std::string> sent = Sent();
    EXPECT_THAT(sent, ::testing::Contains("@calcumat -s  -d /g_umatflds -umat /g_umat"));
}

TEST_F(NodePropertiesTest, AClickInTheFieldListAppliesWhatTheAutoBoxesAsk)
{
    ClickField(0);
    EXPECT_THAT(Sent(), IsEmpty());

    Check(BgAuto);
    Check(UmatAuto);
    Check(DiamAuto);
    // No map behind the graphic: the U-matrix is left out.
    ClickField(1);
    EXPECT_THAT(Sent(), ElementsAre("@ngray /g -f d.y -sca abs -min 0.0 -max 1.0", redraw,
                                    "@ndiam /g -f d.y -sca abs -min 0.0 -max 1.0", redraw));
    EXPECT_EQ(Text(BgEdit), QStringLiteral("d.y"));
    EXPECT_EQ(Text(DiamEdit), QStringLiteral("d.y"));

    engine.SetGraphicMap("/g", "som");
    Check(BgAuto, false);
    Check(DiamAuto, false);
    ClickField(2);
    EXPECT_THAT(Sent(), ElementsAre("@if -exist /g_umatflds -cmd @rm /g_umatflds:",
                                    "@if -exist /g_umat -cmd @rm /g_umat:", "@select /g_umatflds -f d.z",
                                    "@calcumat -s som -d /g_umatflds -umat /g_umat", "@umat /g -umat /g_umat",
                                    redraw));
}

// Tools 3 and 4, bars and charts in nodes.
enum { BarColour = 10046, BarRule = 10048, CreateBars, BarList, DeleteBars };
enum { ChartIndex = 10053, ChartColour = 10055, CreateChart, ChartList, DeleteCharts };

TEST_F(NodeToolsTest, BarsOfTheChosenFieldsAndTheirList)
{
    engine.Script("@getg /g bar", {{"bar g -inx 0 -f d.x -co red  -sca som -expr d.y > 0;",
                                    "bar g -inx 1 -f d.y -co red  -sca som", "bar g -inx 2 -f d.z -co red  -sca som"},
                                   {}, 0, {}});
    Choose(Bars);
    EXPECT_THAT(Sent(), ElementsAre("@getg /g bar"));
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
    EXPECT_THAT(Sent(), ElementsAre("@bar /g -f d.x -co red -expr d.y > 0; -sca som",
                                    "@bar /g -f d.y -co red -expr d.y > 0; -sca som",
                                    "@bar /g -f d.z -co red -expr d.y > 0; -sca som", redraw, "@getg /g bar"));

    Type(BarRule, "");
    Select({1});
    bar.ScaleAbs->setChecked(true);
    Click(CreateBars);
    EXPECT_THAT(Sent(), ElementsAre("@bar /g -f d.y -co red -sca abs -min 0.0 -max 1.0", redraw, "@getg /g bar"));

    SelectRows(BarList, {0, 2});
    Click(DeleteBars);
    EXPECT_THAT(Sent(), ElementsAre("@bar /g -f d.x -rm", "@bar /g -f d.z -rm", "@getg /g bar", redraw));

    Choose(Charts);
    EXPECT_EQ(bar.FieldList->selectionMode(), QAbstractItemView::SingleSelection);
}

TEST_F(NodeToolsTest, AChartOfTheFirstChosenField)
{
    engine.Script("@getg /g ldgrv", {{"ldgrv g -inx -1 -f d.x -co black  -sca data",
                                      "ldgrv g -inx 3 -f d.y -co blue  -sca som"}, {}, 0, {}});
    Choose(Charts);
    EXPECT_THAT(Sent(), ElementsAre("@getg /g ldgrv"));
    EXPECT_THAT(Rows(ChartList), ElementsAre("d.x black -1", "d.y blue 3"));

    Click(CreateChart);
    EXPECT_THAT(Sent(), IsEmpty());
    Select({1});
    Click(CreateChart);
    EXPECT_THAT(Sent(), ElementsAre("@ldgrv /g  -co black -f d.y -sca abs -min 0.0 -max 1.0", redraw,
                                    "@getg /g ldgrv"));
    Type(ChartIndex, "3");
    bar.Control<QComboBox>(ChartColour)->setCurrentIndex(4);
    bar.ScaleData->setChecked(true);
    Click(CreateChart);
    EXPECT_THAT(Sent(), ElementsAre("@ldgrv /g  -inx 3 -co blue -f d.y -sca data", redraw, "@getg /g ldgrv"));

    SelectRows(ChartList, {0, 1});
    Click(DeleteCharts);
    EXPECT_THAT(Sent(), ElementsAre("@ldgrv /g -f d.x -rm", "@ldgrv /g -f d.y -rm", "@getg /g ldgrv", redraw));
}

// Tool 6, trajectories.
enum {
    TrajName = 10075, TrajStart = 10077, TrajEnd = 10079, TrajStep = 10081, TrajColour = 10083,
    TrajLabelStep = 10085, TrajClassData = 10087, TrajData = 10089, TrajCount = 10091, CreateTraj, TrajList,
    DeleteTraj,
};

TEST_F(NodeToolsTest, TrajectoriesMoveTheirWindowAndListWhatTheGraphicHolds)
{
    engine.Script("@ls -c", {{"cl1", "cl2"}, {}, 0, {}});
    engine.Script("@ls -d", {{"d", "e"}, {}, 0, {}});
    engine.Script("@getg /g traj", {{"traj g -n tr0 -min 0 -max 10 -co black -step 0 -f d.x -c cl1",
                                     "traj g -n tr1 -min 5 -max 15 -co black -step 0"}, {}, 0, {}});
    Choose(Trajectories);
    EXPECT_THAT(Sent(), ElementsAre("@ls -c", "@ls -d", "@getg /g traj"));
    auto *classData = bar.Control<QComboBox>(TrajClassData);
    auto *data = bar.Control<QComboBox>(TrajData);
    EXPECT_EQ(classData->count(), 2);
    EXPECT_EQ(classData->currentText(), QStringLiteral("cl1"));
    EXPECT_EQ(data->count(), 3);
    EXPECT_EQ(data->currentText(), QString());
    EXPECT_THAT(Rows(TrajList), ElementsAre("tr0 d.x 0 10 black", "tr1  5 15 black"));

    Type(TrajClassData, "");
    Type(TrajEnd, "10");
    Type(TrajStep, "5");
    Type(TrajCount, "3");
    Click(CreateTraj);
    EXPECT_THAT(Sent(), ElementsAre("@traj /g -n tr0 -min 0 -max 10 -co black",
                                    "@traj /g -n tr1 -min 5 -max 15 -co black",
                                    "@traj /g -n tr2 -min 10 -max 20 -co black", "@getg /g traj", redraw));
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
    EXPECT_THAT(Sent(), ElementsAre("@traj /g -n run0 -min 15 -max 25 -co black -step 2 -f d.x -c cl2 -d e",
                                    "@getg /g traj", redraw));

    // A count of 0 or a start that is no integer sends and refreshes nothing.
    Type(TrajCount, "0");
    Click(CreateTraj);
    Type(TrajCount, "1");
    Type(TrajStart, "1.5");
    Click(CreateTraj);
    EXPECT_THAT(Sent(), IsEmpty());
    EXPECT_EQ(Text(TrajStart), QStringLiteral("1.5"));
    EXPECT_EQ(Text(TrajEnd), QStringLiteral("30"));

    SelectRows(TrajList, {1});
    Click(DeleteTraj);
    EXPECT_THAT(Sent(), ElementsAre("@traj /g -n tr1 -rm", "@getg /g traj", redraw));
}

// Tool 7, contours.
enum { CntrName = 10096, CntrColour = 10098, RelStart = 10100, RelEnd = 10102, HowMany = 10104, CreateCntr, CntrList, DeleteCntr };

class ContoursTest : public NodeToolsTest {
protected:
    ContoursTest()
    {
        engine.Script("@getg /g cntr", {{"cntr g -n cntr1 -f d.x -v 12.000000 -co black"}, {}, 0, {}});
        Choose(Contours);
        Sent();
    }

    // The field's range as fldstat leaves it.
    void Range(float low, float high)
    {
        engine.Script("@fldstat -d /_temp_data -min -max -dout /_temp_stat", {{}, {}, 0, [this, low, high] {
            engine.AddFrame("/_temp_stat");
            engine.AddFloatField("/_temp_stat", "min", {low});
            engine.AddFloatField("/_temp_stat", "max", {high});
        }});
    }

    static std::vector<std::string> RangeLines(const char *field)
    {
        return {"@if -exist /_temp_data -cmd @rm /_temp_data:", "@if -exist /_temp_stat -cmd @rm /_temp_stat:",
                std::string("@select /_temp_data -f ") + field, "@fldstat -d /_temp_data -min -max -dout /_temp_stat",
                "@if -exist /_temp_data -cmd @rm /_temp_data:"};
    }
};

TEST_F(ContoursTest, AbsoluteLevelsSpreadFromMinToMax)
{
    EXPECT_THAT(Rows(CntrList), ElementsAre("cntr1 d.x 12.000000 black"));
    Click(CreateCntr);
    EXPECT_THAT(Sent(), IsEmpty());

    Select({0});
    Type(HowMany, "3");
    Click(CreateCntr);
    EXPECT_THAT(Sent(), ElementsAre("@cntr /g -n cntr1 -f d.x -v 0.000000 -co black",
                                    "@cntr /g -n cntr2 -f d.x -v 0.500000 -co black",
                                    "@cntr /g -n cntr3 -f d.x -v 1.000000 -co black", "@getg /g cntr", redraw));
    for (const char *count : {"0", "x", ""}) {
        Type(HowMany, count);
        Click(CreateCntr);
        EXPECT_THAT(Sent(), IsEmpty()) << count;
    }

    SelectRows(CntrList, {0});
    Click(DeleteCntr);
    EXPECT_THAT(Sent(), ElementsAre("@cntr /g -n cntr1 -rm", "@getg /g cntr", redraw));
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
    std::vector<std::string> expected = RangeLines("d.y");
    for (const char *line : {"@if -exist /_temp_stat -cmd @rm /_temp_stat:",
                             "@cntr /g -n cntr1 -f d.y -v 12.000000 -co black",
                             "@cntr /g -n cntr2 -f d.y -v 14.000000 -co black",
                             "@cntr /g -n cntr3 -f d.y -v 16.000000 -co black",
                             "@cntr /g -n cntr4 -f d.y -v 18.000000 -co black", "@getg /g cntr", redraw})
        expected.push_back(line);
    EXPECT_EQ(Sent(), expected);

    // 1.5 counts as 1 and an end that is no number as 0: the two swap. SOM
    // spreads its levels over the field's range as DATA does.
    bar.ScaleSom->setChecked(true);
    Type(RelStart, "1.5");
    Type(RelEnd, "end");
    Type(HowMany, "2");
    Click(CreateCntr);
    const std::vector<std::string> sent = Sent();
    ASSERT_EQ(sent.size(), 10u);
    EXPECT_EQ(sent[6], "@cntr /g -n cntr1 -f d.y -v 10.000000 -co black");
    EXPECT_EQ(sent[7], "@cntr /g -n cntr2 -f d.y -v 20.000000 -co black");
}

TEST_F(ContoursTest, AFieldRangeThatCannotBeReadStopsWithABox)
{
    Select({0});
    bar.ScaleData->setChecked(true);
    Click(CreateCntr);
    EXPECT_EQ(Sent(), RangeLines("d.x"));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].first, QString());
    EXPECT_EQ(boxes[0].second, QStringLiteral("RIL_get_float(min) failed, error=%1").arg(ERR_NOT_FOUND));

    // A minimum but no maximum.
    engine.Script("@fldstat -d /_temp_data -min -max -dout /_temp_stat", {{}, {}, 0, [this] {
        engine.AddFrame("/_temp_stat");
        engine.AddFloatField("/_temp_stat", "min", {1});
    }});
    Click(CreateCntr);
    EXPECT_EQ(Sent(), RangeLines("d.x"));
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].second, QStringLiteral("RIL_get_float(max) failed, error=%1").arg(ERR_NOT_FOUND));
}

// Tools 8 and 9, labels.
enum { LabelLength = 10109, ApplyValues, ClearValues, RuleName = 10113, Rule = 10115, ApplyRule, RuleList, DeleteRules };
enum { Layer = 10120, MaxLabels = 10122, RecClassData = 10124, ApplyLabels, RemoveLabels };

TEST_F(NodeToolsTest, FieldValuesAndRuleLabels)
{
    engine.Script("@getg /g rlab", {{"rlab g -n big -expr d.x > 3; ", "rlab g -n small -expr d.x < 1;"}, {}, 0, {}});
    Choose(FieldLabels);
    EXPECT_THAT(Sent(), ElementsAre("@getg /g rlab"));
    EXPECT_THAT(Rows(RuleList), ElementsAre("big  d.x > 3;", "small  d.x < 1;"));

    Click(ApplyValues);
    Click(ClearValues);
    EXPECT_THAT(Sent(), IsEmpty());
    Select({1});
    Click(ApplyValues);
    Click(ClearValues);
    EXPECT_THAT(Sent(), ElementsAre("@fval /g -f d.y -len 0", redraw, "@fval /g -f d.y -rm", redraw));

    Type(RuleName, "big");
    Click(ApplyRule);
    EXPECT_THAT(Sent(), IsEmpty());
    Type(Rule, "d.x > 3;");
    Click(ApplyRule);
    EXPECT_THAT(Sent(), ElementsAre("@rlab /g -n big -expr d.x > 3;", redraw, "@getg /g rlab"));

    SelectRows(RuleList, {0, 1});
    Click(DeleteRules);
    EXPECT_THAT(Sent(), ElementsAre("@rlab /g -n big -rm", "@rlab /g -n small -rm", redraw, "@getg /g rlab"));
}

TEST_F(NodeToolsTest, RecordLabelsNeedAFieldAndALayer)
{
    engine.Script("@ls -c", {{"cl"}, {}, 0, {}});
    Choose(RecordLabels);
    EXPECT_THAT(Sent(), ElementsAre("@ls -c"));
    auto *classData = bar.Control<QComboBox>(RecClassData);
    ASSERT_EQ(classData->count(), 2);
    EXPECT_EQ(classData->currentText(), QString());

    Type(Layer, "2");
    Click(ApplyLabels);
    Select({0});
    Type(Layer, "");
    Click(ApplyLabels);
    EXPECT_THAT(Sent(), IsEmpty());
    Type(Layer, "2");
    Click(ApplyLabels);
    Type(MaxLabels, "5");
    classData->setCurrentIndex(1);
    Click(ApplyLabels);
    Click(RemoveLabels);
    // Max labels 5: the engine's -max keeps one label more.
    EXPECT_THAT(Sent(), ElementsAre("@reclab /g -f d.x -l 2", redraw, "@reclab /g -f d.x -l 2 -max 4 -c cl", redraw,
                                    "@reclab /g -rm", redraw));
}

// Tool 10, grouping of nodes.
enum { GroupClassData = 10128, AddClassData, ClassList, ClassEdit = 10132, SetGroup, DeleteGroups, ClearSelection,
       GroupColour = 10137, GroupRule = 10139, GroupByRule };

class GroupingTest : public NodeToolsTest {
protected:
    GroupingTest()
    {
        engine.Script("@ls -c", {{"groups", "other"}, {}, 0, {}});
        engine.Script("@ls -fr groups -f", {{"good", "bad"}, {}, 0, {}});
        Type(GroupClassData, "groups");
        Choose(Grouping);
        EXPECT_THAT(Sent(), ElementsAre("@ls -c", "@ls -fr groups -f"));
    }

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
    engine.Script("@ls -fr nosuch -f", {{" Returned error -11: Not found"}, {}, 0, {}});
    Type(GroupClassData, "nosuch");
    EXPECT_FALSE(PressReturn(GroupClassData));
    EXPECT_THAT(Sent(), ElementsAre("@ls -c", "@ls -fr nosuch -f"));
    EXPECT_THAT(Rows(ClassList), ElementsAre(" Returned error -11: Not found"));
    EXPECT_EQ(bar.Control<QComboBox>(GroupClassData)->currentIndex(), -1);

    // Return on a listed name selects it.
    Type(GroupClassData, "other");
    PressReturn(GroupClassData);
    EXPECT_EQ(bar.Control<QComboBox>(GroupClassData)->currentIndex(), 1);

    // No class data at all: nothing selected, no text.
    engine.Script("@ls -c", {{}, {}, 0, {}});
    PressReturn(GroupClassData);
    EXPECT_EQ(bar.Control<QComboBox>(GroupClassData)->currentIndex(), -1);
    EXPECT_EQ(Text(GroupClassData), QString());

    Sent();
    Type(GroupClassData, "new");
    Click(AddClassData);
    EXPECT_THAT(Sent(), ElementsAre("@addcld -c new", "@ls -c", "@ls -fr new -f"));
    EXPECT_EQ(Text(GroupClassData), QStringLiteral("new"));
}

TEST_F(GroupingTest, SetDeleteAndClearGroups)
{
    Click(SetGroup);
    EXPECT_THAT(Sent(), IsEmpty());
    Type(ClassEdit, "good");
    bar.Control<QComboBox>(GroupColour)->setCurrentIndex(4);
    Click(SetGroup);
    EXPECT_THAT(Sent(), ElementsAre("@if -exist groups.good -cmd @rm -fr groups good:",
                                    "@cpcl -cl /gCur.selection -cout groups -clout good",
                                    "@gcolor /g -cl groups.good -co blue", "@ls -c", "@ls -fr groups -f", redraw));

    SelectRows(ClassList, {0, 1});
    Click(DeleteGroups);
    EXPECT_THAT(Sent(), ElementsAre("@gcolor /g -cl groups.good -rm", "@rm -fr groups good",
                                    "@gcolor /g -cl groups.bad -rm", "@rm -fr groups bad", "@updgr /g gcolor",
                                    redraw, "@ls -c", "@ls -fr groups -f"));

    Click(ClearSelection);
    EXPECT_THAT(Sent(), ElementsAre("@gcolor /g -cl /gCur.selection -rm", "@updgr /g gcolor", redraw,
                                    "@rm -fr /gCur selection", "@ls -c", "@ls -fr groups -f"));

    Click(GroupByRule);
    EXPECT_THAT(Sent(), IsEmpty());
    Type(GroupRule, "d.x > 0.5;");
    Click(GroupByRule);
    EXPECT_THAT(Sent(), ElementsAre("@selcl -cout groups -clout good -expr d.x > 0.5;", "@ls -c", "@ls -fr groups -f"));
}

}  // namespace
