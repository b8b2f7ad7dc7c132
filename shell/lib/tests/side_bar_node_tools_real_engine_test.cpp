// The side bar's grouping and contour tools on the real libril.so, in
// process: a group made from a clicked node, and contours over an integer
// field's range from a subdirectory.
#include "core/engine_api.h"
#include "core/engine_binding.h"
#include "graphic/ril_form.h"
#include "graphic/ril_graphic_view.h"
#include "host/ril_core.h"
#include "sidebar/ril_side_bar_control.h"
#include "testing/graphic_windows.h"
#include "testing/shell_test.h"
#include "views/drop_down_combo_box.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class NodeToolsRealEngineTest : public ShellTest {
protected:
    NodeToolsRealEngineTest() { core.Initialize(folder.path() + u'/', QString(), folder.path(), 10); }

    QStringList Captured(const QString &line)
    {
        QStringList lines;
        core.RunCommandCaptured(line, lines);
        return lines;
    }

    void Click(TRILSideBarControl &bar, int tag)
    {
        QTest::mouseClick(bar.Control<QAbstractButton>(tag), Qt::LeftButton);
    }

    QTemporaryDir folder;
    TRILCore core;
};

TEST_F(NodeToolsRealEngineTest, ASetGroupHoldsTheClickedNodeAndColoursIt)
{
    core.SetTools(true);
    ASSERT_TRUE(MakeMapGraphic(core));
    core.RunCommand(QStringLiteral("show g"));
    ASSERT_EQ(OpenGraphicWindows().size(), 1);
    auto *view = OpenGraphicWindows()[0]->findChild<TRILGraphicView *>();
    ASSERT_TRUE(view && view->SideBar);
    view->SetMouseEventFlags(1);
    const int w = view->PaintBox->width(), h = view->PaintBox->height();
    QTest::mouseClick(view->PaintBox, Qt::LeftButton, {}, QPoint(3 * w / 4, h / 4));

    TRILSideBarControl &bar = *view->SideBar;
    bar.ToolCombo->setCurrentIndex(10);
    bar.Control<QComboBox>(10128)->setEditText(QStringLiteral("groups"));
    Click(bar, 10129);
    bar.Control<QLineEdit>(10132)->setText(QStringLiteral("good"));
    Click(bar, 10133);

    EXPECT_THAT(Captured(QStringLiteral("@ls -fr groups -f")), ElementsAre("good"));
    // The selection keeps its own colour until it is cleared.
    EXPECT_THAT(Captured(QStringLiteral("@getg /g gcolor")),
                ElementsAre("gcolor /g -cl /gCur.selection -co black", "gcolor /g -cl groups.good -co black"));
    // The class list shows the group.
    const auto *classes = bar.Control<QListWidget>(10130);
    ASSERT_EQ(classes->count(), 1);
    EXPECT_EQ(classes->item(0)->text(), QStringLiteral("good"));
}

TEST_F(NodeToolsRealEngineTest, DataContoursFromASubdirectoryKeepTheFieldAnInteger)
{
    ASSERT_TRUE(MakeMapGraphic(core));
    EXPECT_THAT(Captured(QStringLiteral("@setdata -f n.i -len 5 -t int -vals 0=10 1=12 2=15 3=17 4=20;")), IsEmpty());
    core.RunCommand(QStringLiteral("@mkdir sub"));
    core.RunCommand(QStringLiteral("@cd sub"));

    TRILSideBarControl bar;
    bar.GraphicPath = QStringLiteral("/g");
    bar.ToolCombo->setCurrentIndex(7);
    bar.FrameCombo->setEditText(QStringLiteral("/n"));
    const QList<QListWidgetItem *> field = bar.FieldList->findItems(QStringLiteral("i"), Qt::MatchExactly);
    ASSERT_EQ(field.size(), 1);
    field[0]->setSelected(true);
    bar.ScaleData->setChecked(true);
    bar.Control<QLineEdit>(10100)->setText(QStringLiteral("0.2"));
    bar.Control<QLineEdit>(10102)->setText(QStringLiteral("0.8"));
    bar.Control<QLineEdit>(10104)->setText(QStringLiteral("4"));
    Click(bar, 10105);

    EXPECT_THAT(boxes, IsEmpty());
    QStringList levels;
    for (const QString &line : Captured(QStringLiteral("@getg /g cntr")))
        levels += line.section(u' ', 7, 7);
    EXPECT_THAT(levels, ElementsAre("12.000000", "14.000000", "16.000000", "18.000000"));
    const auto *list = bar.Control<QListWidget>(10106);
    EXPECT_EQ(list->count(), 4);

    // Neither temporary frame is left, here or at the root, and the field is
    // still an integer field.
    EXPECT_THAT(Captured(QStringLiteral("@ls -d")), IsEmpty());
    const QStringList frames = Captured(QStringLiteral("@ls -d /"));
    EXPECT_TRUE(frames.contains(QStringLiteral("n")));
    EXPECT_FALSE(frames.contains(QStringLiteral("_temp_data")));
    EXPECT_FALSE(frames.contains(QStringLiteral("_temp_stat")));
    int type = 0, usage = 0, count = 0;
    void *data = nullptr;
    ASSERT_EQ(Engine().RIL_get_item(&EngineRoot, "/n.i", &type, &usage, &count, &data), 0);
    EXPECT_EQ(type, TYPE_INT);
}

// The contour list follows the graphic: contours made or removed elsewhere
// (the Status window, a command) show once the graphic is drawn again or
// its window becomes active, and a selection in the list stays.
TEST_F(NodeToolsRealEngineTest, TheContourListFollowsChangesMadeElsewhere)
{
    core.SetTools(true);
    ASSERT_TRUE(MakeMapGraphic(core));
    core.RunCommand(QStringLiteral("show g"));
    ASSERT_EQ(OpenGraphicWindows().size(), 1);
    QWidget *window = OpenGraphicWindows()[0];
    auto *view = window->findChild<TRILGraphicView *>();
    ASSERT_TRUE(view && view->SideBar);
    TRILSideBarControl &bar = *view->SideBar;
    bar.ToolCombo->setCurrentIndex(7);
    bar.show();
    auto *list = bar.Control<QListWidget>(10106);
    ASSERT_EQ(list->count(), 0);
    const auto rows = [list] {
        QStringList names;
        for (int i = 0; i < list->count(); i++)
            names.append(list->item(i)->text().section(u' ', 0, 0));
        return names;
    };

    for (const char *line : {"@cntr g -n cntr1 -f n.v -v 0.3", "@cntr g -n cntr2 -f n.v -v 0.6", "@draw g"})
        ASSERT_THAT(Captured(QLatin1String(line)), IsEmpty()) << line;
    ASSERT_THAT(rows(), ElementsAre("cntr1", "cntr2"));
    list->item(0)->setSelected(true);
    for (const char *line : {"@cntr g -n cntr2 -rm", "@draw g"})
        ASSERT_THAT(Captured(QLatin1String(line)), IsEmpty()) << line;
    EXPECT_THAT(rows(), ElementsAre("cntr1"));
    EXPECT_TRUE(list->item(0)->isSelected());

    // Removed with no redraw (as the Status window's Delete does): the list
    // is read again when the graphic's window is activated.
    ASSERT_THAT(Captured(QStringLiteral("@cntr g -n cntr1 -rm")), IsEmpty());
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    EXPECT_THAT(rows(), IsEmpty());

    // A hidden side bar reads its lists when it is shown again.
    bar.hide();
    ASSERT_THAT(Captured(QStringLiteral("@cntr g -n cntr3 -f n.v -v 0.5")), IsEmpty());
    bar.show();
    EXPECT_THAT(rows(), ElementsAre("cntr3"));
}

}  // namespace
