// The side bar of a graphic window under an X server of its own: its axis
// tools place the nodes of a data frame, and the picture shows them there.
#include "core/engine_binding.h"
#include "core/ril_core.h"
#include "graphic/ril_form.h"
#include "graphic/ril_graphic_view.h"
#include "sidebar/ril_side_bar_control.h"
#include "testing/graphic_windows.h"
#include "testing/pixel_helpers.h"
#include "testing/shell_test.h"
#include "views/drop_down_combo_box.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

namespace {

class SideBarWindowTest : public ShellTest {
protected:
    SideBarWindowTest() { core.Initialize(folder.path() + u'/', QString(), folder.path(), 10); }

    QTemporaryDir folder;
    TRILCore core;
};

TEST_F(SideBarWindowTest, TheAxisToolsPlaceTheNodesOfAFrameOnTheirAxes)
{
    core.SetTools(true);
    for (const char *line : {"@setdata -f d.x -len 2 -t float -vals 0=0.1 1=0.9;",
                             "@setdata -f d.y -len 2 -t float -vals 0=0.5 1=0.5;", "@mkgrp g -d d"})
        ASSERT_EQ(RunEngineCommandCaptured(QLatin1String(line)), 0) << line;
    core.RunCommand(QStringLiteral("show g"));
    ASSERT_EQ(OpenGraphicWindows().size(), 1);
    auto *view = OpenGraphicWindows()[0]->findChild<TRILGraphicView *>();
    ASSERT_TRUE(view && view->SideBar);
    view->PopupMenuClick(view->PopupMenu->actions()[1]);
    TRILSideBarControl *bar = view->SideBar;
    ASSERT_FALSE(bar->isHidden());

    bar->FrameCombo->setEditText(QStringLiteral("d"));
    ASSERT_EQ(bar->FieldList->count(), 2);
    const auto pick = [bar](int row, int button) {
        QListWidget *list = bar->FieldList;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
        QTest::mouseClick(bar->Control<QWidget>(button), Qt::LeftButton);
    };
    // "Set axes": x and y on d.x and d.y, ABS 0.0 to 1.0.
    bar->ToolCombo->setCurrentIndex(11);
    pick(0, 10141);
    QTest::mouseClick(bar->Control<QWidget>(10147), Qt::LeftButton);
    pick(1, 10143);
    QTest::mouseClick(bar->Control<QWidget>(10147), Qt::LeftButton);
    // "Set nodes on axes": the nodes placed by the same fields.
    bar->ToolCombo->setCurrentIndex(0);
    pick(0, 10000);
    QTest::mouseClick(bar->Control<QWidget>(10007), Qt::LeftButton);
    pick(1, 10002);
    QTest::mouseClick(bar->Control<QWidget>(10007), Qt::LeftButton);

    const QImage picture = GrabShownWidget(view->PaintBox);
    KeepPicture(picture, QStringLiteral("side_bar_nodes_on_axes"));
    const int w = picture.width(), h = picture.height();
    const auto around = [w, h](double x, double y) {
        const int r = w / 12;
        return QRect(int(x * w) - r, int(y * h) - r, 2 * r + 1, 2 * r + 1);
    };
    EXPECT_GT(DarkPixels(picture, around(0.1, 0.5)), 20);
    EXPECT_GT(DarkPixels(picture, around(0.9, 0.5)), 20);
    EXPECT_EQ(picture.pixel(w / 2, h / 2), qRgb(255, 255, 255));
    EXPECT_EQ(DarkPixels(picture, QRect(w / 2 - 5, h / 2 - 5, 11, 11)), 0);

    const QImage side = GrabShownWidget(bar);
    KeepPicture(side, QStringLiteral("side_bar"));
    EXPECT_GT(DarkPixels(side, bar->ToolCombo->geometry()), 20);
    EXPECT_GT(DarkPixels(side, bar->FieldList->geometry()), 10);
}


// A window made small by the graphic's "_size" field: the side bar scrolls,
// so the frame, the field list and the scaling below the tools stay within
// reach, and the picture keeps its size.
TEST_F(SideBarWindowTest, ASmallWindowScrollsTheSideBarToEveryControl)
{
    core.SetTools(true);
    for (const char *line : {"@setdata -f d.x -len 2 -t float -vals 0=0.1 1=0.9;", "@mkgrp g -d d",
                             "@setdata -f g_size -len 2 -t int -vals 0=662 1=334;"})
        ASSERT_EQ(RunEngineCommandCaptured(QLatin1String(line)), 0) << line;
    core.RunCommand(QStringLiteral("show g"));
    ASSERT_EQ(OpenGraphicWindows().size(), 1);
    auto *view = OpenGraphicWindows()[0]->findChild<TRILGraphicView *>();
    ASSERT_TRUE(view && view->SideBar);
    view->PopupMenuClick(view->PopupMenu->actions()[1]);
    TRILSideBarControl *bar = view->SideBar;
    const QImage top = GrabShownWidget(bar);
    KeepPicture(top, QStringLiteral("side_bar_small_window"));
    EXPECT_EQ(view->PaintBox->size(), QSize(662, 334));
    auto *scroller = bar->findChild<QScrollArea *>();
    ASSERT_TRUE(scroller);
    ASSERT_LT(bar->height(), scroller->widget()->height());
    QScrollBar *scroll = scroller->verticalScrollBar();
    EXPECT_TRUE(scroll->isVisible());
    // The panel keeps its whole width beside the scroll bar.
    EXPECT_GE(scroller->viewport()->width(), scroller->widget()->width());

    // Scrolled to the end, the frame, the field list and the scaling show.
    scroll->setValue(scroll->maximum());
    const QRect seen = scroller->viewport()->rect();
    for (QWidget *control : {static_cast<QWidget *>(bar->FrameCombo), static_cast<QWidget *>(bar->FieldList),
                             static_cast<QWidget *>(bar->ScaleAbs), static_cast<QWidget *>(bar->MaxEdit)}) {
        const QRect place(control->mapTo(scroller->viewport(), QPoint(0, 0)), control->size());
        EXPECT_TRUE(seen.contains(place)) << control->metaObject()->className();
    }
    // A right click on the panel's empty space still opens the view's menu.
    const QPoint spot(200, 200);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, spot, scroller->widget()->mapToGlobal(spot));
    QApplication::sendEvent(scroller->widget(), &menu);
    EXPECT_TRUE(view->PopupMenu->isVisible());
    view->PopupMenu->hide();

    const QImage bottom = GrabShownWidget(bar);
    KeepPicture(bottom, QStringLiteral("side_bar_small_window_scrolled"));
    const QRect max(bar->MaxEdit->mapTo(bar, QPoint(0, 0)), bar->MaxEdit->size());
    EXPECT_GT(DarkPixels(bottom, max), 10);
}

}  // namespace
