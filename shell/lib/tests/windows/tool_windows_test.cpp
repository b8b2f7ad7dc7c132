// The tool bar and the camera window on screen under an X server of their
// own: the speed buttons' glyphs, and the axes the camera's rotator draws.
#include "camera/ril_camera_form.h"
#include "core/engine_binding.h"
#include "graphic/ril_graphic_view.h"
#include "host/ril_core.h"
#include "testing/fake_engine.h"
#include "testing/pixel_helpers.h"
#include "testing/shell_test.h"
#include "toolbar/ril_tool_bar_control.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

class ToolWindowsTest : public ShellTest {
protected:
    ToolWindowsTest() { core.Initialize(QStringLiteral("/nonexistent/"), QString(), QString(), 10); }

    FakeEngine engine;
    TRILCore core;
};

// Dark pixels of row y from x0 to x1 (both included).
int DarkInRow(const QImage &image, int y, int x0, int x1)
{
    return DarkPixels(image, QRect(QPoint(x0, y), QPoint(x1, y)));
}

TEST_F(ToolWindowsTest, TheRotatorDrawsTheAxesAsTheAnglesTurnThem)
{
    TRILCameraForm *form = CameraForm;
    const QImage flat = GrabShownWidget(form->Rotator);
    ASSERT_EQ(flat.size(), QSize(100, 100));
    KeepPicture(flat, QStringLiteral("rotator-0-0"));

    // +X: a solid line two pixels wide from the centre to (80, 50); -X
    // dotted to (20, 50); the letter X beyond the end of +X.
    const int solid = DarkInRow(flat, 49, 54, 78) + DarkInRow(flat, 50, 54, 78) + DarkInRow(flat, 51, 54, 78);
    EXPECT_GE(solid, 2 * 25);
    const int dotted = DarkInRow(flat, 50, 22, 46);
    EXPECT_GT(dotted, 4);
    EXPECT_LT(dotted, 22);
    EXPECT_GT(DarkPixels(flat, QRect(83, 48, 14, 20)), 5);
    // Nothing on the rotator's far corner.
    EXPECT_EQ(DarkPixels(flat, QRect(0, 80, 15, 20)), 0);

    // Under 90/-90 the +X axis shrinks to the centre and the solid line to
    // (80, 50) is Y's: the same lines, another letter at their end.
    form->ButtonPreset2->click();
    const QImage turned = GrabShownWidget(form->Rotator);
    KeepPicture(turned, QStringLiteral("rotator-90-270"));
    EXPECT_GE(DarkInRow(turned, 49, 54, 78) + DarkInRow(turned, 50, 54, 78) + DarkInRow(turned, 51, 54, 78), 2 * 25);
    const QRect letter(83, 48, 14, 20);
    EXPECT_GT(DarkPixels(turned, letter), 5);
    EXPECT_NE(flat.copy(letter), turned.copy(letter));
}

TEST_F(ToolWindowsTest, EverySpeedButtonShowsItsGlyphAndADownButtonLooksDown)
{
    core.SetTools(true);
    TRILGraphicView view;
    view.resize(640, 200);
    view.PopupMenuClick(view.PopupMenu->actions()[0]);
    TRILToolBarControl *bar = view.ToolBar;
    ASSERT_FALSE(bar->isHidden());

    const QImage up = GrabShownWidget(bar);
    KeepPicture(up, QStringLiteral("tool-bar"));
    for (QToolButton *button : bar->SpeedButtons)
        EXPECT_GT(DarkPixels(up, button->geometry()), 8) << button->toolTip().toStdString();

    QTest::mouseClick(bar->SpeedButtons[TRILToolBarControl::AXIS], Qt::LeftButton);
    ASSERT_TRUE(bar->SpeedButtons[TRILToolBarControl::AXIS]->isChecked());
    const QImage down = GrabShownWidget(bar);
    const QRect axis = bar->SpeedButtons[TRILToolBarControl::AXIS]->geometry();
    const QRect data = bar->SpeedButtons[TRILToolBarControl::DATA]->geometry();
    EXPECT_NE(up.copy(axis), down.copy(axis));
    EXPECT_EQ(up.copy(data), down.copy(data));
}

}  // namespace
