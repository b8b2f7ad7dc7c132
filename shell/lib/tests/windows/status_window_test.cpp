// The graphic status window on screen under an X server of its own: the
// rows of a graphic with two settings, and what a click on a row shows.
#include "core/engine_binding.h"
#include "host/ril_core.h"
#include "protocol/graphic_state.h"
#include "status/graphic_status_commands.h"
#include "status/ril_status_form.h"
#include "testing/fake_engine.h"
#include "testing/pixel_helpers.h"
#include "testing/shell_test.h"

#include <QComboBox>
#include <QItemSelectionModel>
#include <QTableWidget>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Clears the registered graphic status commands before a test and again after it, so what the
// constructor below registers for /g cannot leak into another test that runs in the same process.
struct FreshStatusTable {
    FreshStatusTable() { ForgetGraphicStatusCommands(); }
    ~FreshStatusTable() { ForgetGraphicStatusCommands(); }
};

class StatusWindowTest : public ShellTest {
protected:
    // Prepares a graphic /g with two settings before each test body: a traj line and a bar line,
    // each given as the scripted reply while ReadSettings runs. The form pointer is only borrowed
    // from the global StatusForm, which is read after core.Initialize.
    StatusWindowTest()
    {
        core.Initialize(QStringLiteral("/nonexistent/"), QString(), QString(), 10);
        form = StatusForm;
        engine.ScriptCalls([] { ReadSettings(u"/g"_s, u"traj"_s); },
                           {{}, {"traj g -n tr -min 0 -max 3 -co green -step 2 -c cl -d d"}, 0, {}});
        engine.ScriptCalls([] { ReadSettings(u"/g"_s, u"bar"_s); },
                           {{}, {"bar g -inx 0 -f d.x -co red  -sca data "}, 0, {}});
    }

    // Area of a widget inside the window, in the window's pixels.
    QRect InWindow(const QWidget *widget, const QRect &area) const
    {
        return QRect(widget->mapTo(form, area.topLeft()), area.size());
    }

    // Covers columns 0 to 2 of a row as one rectangle, shrunk by a pixel on each side so that
    // lines and frames at the edge are not counted as text.
    QRect RowArea(int row) const
    {
        QTableWidget *grid = form->StringGrid;
        const QRect first = grid->visualRect(grid->model()->index(row, 0));
        const QRect last = grid->visualRect(grid->model()->index(row, 2));
        return InWindow(grid->viewport(), first.united(last).adjusted(1, 1, -1, -1));
    }

    // Counts exact RGB matches only, so blended edge pixels of letters are left out. Clipping to
    // the image first keeps pixelColor within its valid range; an area wholly outside counts 0.
    int PixelsOfColour(const QImage &image, const QRect &area, QColor colour) const
    {
        int count = 0;
        const QRect inside = area.intersected(image.rect());
        for (int y = inside.top(); y <= inside.bottom(); y++)
            for (int x = inside.left(); x <= inside.right(); x++)
                if (image.pixelColor(x, y).rgb() == colour.rgb())
                    count++;
        return count;
    }

    // Members are built in this order and destroyed in reverse, so the status commands are cleared
    // before the engine and core exist and once more after both are gone.
    FreshStatusTable fresh;
    FakeEngine engine;
    TRILCore core;
    TRILStatusForm *form = nullptr;
};

TEST_F(StatusWindowTest, TwoSettingsMakeTwoRowsAndAClickedRowShowsItsControls)
{
    // As the tool bar's Status button does it; the window then shows the
    // bar, without selecting its row.
    form->show();
    form->SetGraphicPath(QStringLiteral("/g"));
    form->RefreshStatus();
    form->LoadFilterStates();
    QTableWidget *grid = form->StringGrid;
    ASSERT_EQ(grid->rowCount(), 2);
    // NoUpdate moves the current cell without selecting it, so row 1 has no highlight and the
    // later click on row 0 is a real change of row.
    grid->selectionModel()->setCurrentIndex(grid->model()->index(1, 0), QItemSelectionModel::NoUpdate);

    // The trajectory's Color combo box stands where the bar shows nothing.
    QComboBox *trajColour = nullptr;
    // Option -co alone does not settle which combo box is meant, so the position within the panel
    // decides as well.
    for (QWidget *control : form->Parameters().Controls)
        if (auto *combo = qobject_cast<QComboBox *>(control);
            combo && ControlOption(combo) == u"-co" && combo->geometry().topLeft() == QPoint(248, 2))
            trajColour = combo;
    ASSERT_TRUE(trajColour);
    ASSERT_TRUE(trajColour->isHidden());
    const QRect colourArea = InWindow(form->PanelParameterEdit, trajColour->geometry());

    const QImage before = GrabShownWidget(form);
    KeepPicture(before, QStringLiteral("status_two_settings"));
    ASSERT_FALSE(before.isNull());
    EXPECT_GT(DarkPixels(before, RowArea(0)), 20);
    EXPECT_GT(DarkPixels(before, RowArea(1)), 20);
    // RowArea is 2 pixels shorter than the cell, so adding 2 moves the strip down by a full cell
    // height: a 22 pixel area moves by 24. No ink there means no third row is drawn.
    const QRect third = RowArea(1).translated(0, RowArea(1).height() + 2);
    EXPECT_EQ(DarkPixels(before, third), 0);
    EXPECT_EQ(DarkPixels(before, colourArea), 0);

    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->model()->index(0, 1)).center());
    EXPECT_FALSE(trajColour->isHidden());
    const QImage after = GrabShownWidget(form);
    KeepPicture(after, QStringLiteral("status_row_clicked"));
    ASSERT_FALSE(after.isNull());
    const QColor highlight = grid->palette().color(QPalette::Active, QPalette::Highlight);
    const QRect firstRow = RowArea(0);
    // The text covers part of the highlight, so more than half of the area is asked for instead of
    // all of it.
    EXPECT_GT(PixelsOfColour(after, firstRow, highlight), firstRow.width() * firstRow.height() / 2);
    EXPECT_EQ(PixelsOfColour(after, RowArea(1), highlight), 0);
    EXPECT_GT(DarkPixels(after, colourArea), 20);
}

}  // namespace
