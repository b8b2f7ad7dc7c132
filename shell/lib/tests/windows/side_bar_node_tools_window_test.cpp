// The side bar of a map's graphic window under an X server of its own: the
// nodes take the colour chosen in "Set node properties", and a group made
// from a clicked node keeps its colour once the selection is cleared.
#include "core/ril_core.h"
#include "graphic/ril_form.h"
#include "graphic/ril_graphic_view.h"
#include "sidebar/ril_side_bar_control.h"
#include "testing/graphic_windows.h"
#include "testing/pixel_helpers.h"
#include "testing/shell_test.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

#include <map>
#include <vector>

namespace {

const QRgb white = qRgb(255, 255, 255);

class NodeToolsWindowTest : public ShellTest {
protected:
    NodeToolsWindowTest()
    {
        core.Initialize(folder.path() + u'/', QString(), folder.path(), 10);
        core.SetTools(true);
    }

    // "g" over a map of 1 + 4 neurons, shown at layer 1, in a window with
    // its side bar.
    TRILGraphicView *ShowMap()
    {
        for (const char *line :
             {"@setdata -f d.x -len 8 -t float -vals 0=0.1 1=0.9 2=0.1 3=0.9 4=0.5 5=0.3 6=0.6 7=0.05;",
              "@setdata -f d.y -len 8 -t float -vals 0=0.1 1=0.1 2=0.9 3=0.9 4=0.5 5=0.6 6=0.3 7=0.95;",
              "@somtr -d d -l 2 -sout m", "@mkgrp g -s m", "@layer g -l 1"}) {
            QStringList lines;
            if (core.RunCommandCaptured(QLatin1String(line), lines) != 0)
                return nullptr;
        }
        core.RunCommand(QStringLiteral("show g"));
        if (OpenGraphicWindows().size() != 1)
            return nullptr;
        auto *view = OpenGraphicWindows()[0]->findChild<TRILGraphicView *>();
        for (QAction *item : view->PopupMenu->actions())
            if (item->text() == QStringLiteral("Sidebar"))
                view->PopupMenuClick(item);
        return view;
    }

    // The colour of each node's centre in a picture of the paint box, by
    // node.
    std::map<int, QRgb> Centres(const TRILGraphicView &view, const QString &picture)
    {
        const QImage image = GrabShownWidget(view.PaintBox);
        KeepPicture(image, picture);
        std::map<int, QRgb> colours;
        for (const DrawnNode &node : DrawnNodes(view, "/g"))
            colours[node.id] = image.pixel(node.centre);
        return colours;
    }

    // Pure blue pixels within 60 of each node's centre, by node.
    static std::map<int, int> BluePixels(const TRILGraphicView &view)
    {
        const QImage image = GrabShownWidget(view.PaintBox);
        std::map<int, int> counts;
        for (const DrawnNode &node : DrawnNodes(view, "/g")) {
            const QRect area = QRect(node.centre - QPoint(60, 60), QSize(121, 121)).intersected(image.rect());
            for (int y = area.top(); y <= area.bottom(); y++)
                for (int x = area.left(); x <= area.right(); x++)
                    counts[node.id] += image.pixel(x, y) == qRgb(0, 0, 255);
        }
        return counts;
    }

    template <typename T> T *Control(const TRILGraphicView &view, int tag)
    {
        return view.SideBar->Control<T>(tag);
    }

    QTemporaryDir folder;
    TRILCore core;
};

TEST_F(NodeToolsWindowTest, TheNodesTakeTheChosenColourAndBMakesThemWhite)
{
    TRILGraphicView *view = ShowMap();
    ASSERT_TRUE(view && view->SideBar && !view->SideBar->isHidden());
    view->SideBar->ToolCombo->setCurrentIndex(2);
    auto *colour = Control<QComboBox>(*view, 10029);
    ASSERT_TRUE(colour);
    // The tool's controls are on screen: the shape boxes' captions hold ink.
    const QImage side = GrabShownWidget(view->SideBar);
    KeepPicture(side, QStringLiteral("side-bar-node-properties"));
    EXPECT_GT(DarkPixels(side, Control<QWidget>(*view, 10022)->geometry()), 10);
    EXPECT_GT(DarkPixels(side, colour->geometry()), 10);
    colour->setCurrentIndex(colour->findText(QStringLiteral("red")));
    const std::map<int, QRgb> red = Centres(*view, QStringLiteral("side-bar-nodes-red"));
    ASSERT_EQ(red.size(), 4u);
    for (const auto &[node, centre] : red)
        EXPECT_EQ(centre, qRgb(255, 0, 0)) << node;

    QTest::mouseClick(Control<QAbstractButton>(*view, 10042), Qt::LeftButton);
    const std::map<int, QRgb> cleared = Centres(*view, QStringLiteral("side-bar-nodes-white"));
    ASSERT_EQ(cleared.size(), 4u);
    for (const auto &[node, centre] : cleared)
        EXPECT_EQ(centre, white) << node;
}

TEST_F(NodeToolsWindowTest, AGroupOfAClickedNodeKeepsItsColourWhenTheSelectionIsCleared)
{
    TRILGraphicView *view = ShowMap();
    ASSERT_TRUE(view && view->SideBar);
    const std::vector<DrawnNode> nodes = DrawnNodes(*view, "/g");
    ASSERT_EQ(nodes.size(), 4u);
    view->SetMouseEventFlags(1);
    QTest::mouseClick(view->PaintBox, Qt::LeftButton, {}, nodes[0].centre);

    view->SideBar->ToolCombo->setCurrentIndex(10);
    Control<QComboBox>(*view, 10128)->setEditText(QStringLiteral("groups"));
    QTest::mouseClick(Control<QAbstractButton>(*view, 10129), Qt::LeftButton);
    Control<QLineEdit>(*view, 10132)->setText(QStringLiteral("good"));
    auto *colour = Control<QComboBox>(*view, 10137);
    colour->setCurrentIndex(colour->findText(QStringLiteral("blue")));
    QTest::mouseClick(Control<QAbstractButton>(*view, 10133), Qt::LeftButton);
    QTest::mouseClick(Control<QAbstractButton>(*view, 10135), Qt::LeftButton);

    const std::map<int, QRgb> centres = Centres(*view, QStringLiteral("side-bar-group-blue"));
    ASSERT_EQ(centres.size(), 4u);
    // The other nodes stay white; the group's node is counted below (its
    // centre may fall between two lines of its hatching).
    for (const auto &[node, centre] : centres)
        EXPECT_TRUE(node == nodes[0].id || centre == white) << node;
    // The group's colour is its frame and hatching; no other node has any.
    for (const auto &[node, count] : BluePixels(*view))
        EXPECT_TRUE(node == nodes[0].id ? count > 200 : count == 0) << node << " " << count;
}

}  // namespace
