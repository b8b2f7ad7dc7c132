// The views in real windows under an X server of their own: what a person
// sees after a command and with a frame shown.
#include "core/engine_binding.h"
#include "core/shell_hooks.h"
#include "host/ril_core.h"
#include "protocol/name_space.h"
#include "testing/pixel_helpers.h"
#include "testing/shell_test.h"
#include "views/drop_down_combo_box.h"
#include "views/ril_command_view.h"
#include "views/ril_grid_view.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTimer>
#include <QLineEdit>
#include <QScrollBar>
#include <QListWidget>
#include <QTableWidget>
#include <QTest>

#include <algorithm>

namespace {

class ViewsWindowTest : public ShellTest {
protected:
    ViewsWindowTest() { core.Initialize(QStringLiteral("/nonexistent/"), QString(), QString(), 10); }

    TRILCore core;
};

TEST_F(ViewsWindowTest, TheConsoleShowsTheLastLineAndNothingBelowIt)
{
    TRILCommandView console;
    console.resize(600, 300);
    GrabShownWidget(&console);
    console.CommandLine->setText(QStringLiteral("echo hello"));
    QTest::keyClick(console.CommandLine, Qt::Key_Return);
    ASSERT_EQ(console.OutputList->count(), 2);

    const QImage picture = GrabShownWidget(&console);
    KeepPicture(picture, QStringLiteral("console_echo_hello"));
    ASSERT_FALSE(picture.isNull());
    const QListWidgetItem *last = console.OutputList->item(1);
    const QRect lastRow = console.OutputList->visualItemRect(last).translated(
        console.OutputList->viewport()->mapTo(&console, QPoint(0, 0)));
    EXPECT_GT(DarkPixels(picture, lastRow), 10);
    const QRect below(lastRow.left(), lastRow.bottom() + 1, lastRow.width(),
                      console.OutputList->geometry().bottom() - lastRow.bottom() - 4);
    EXPECT_EQ(DarkPixels(picture, below), 0);
}

TEST_F(ViewsWindowTest, AGridOfThreeByThreeHasInkInEveryCell)
{
    core.RunCommand(QStringLiteral("@setdata -f f.a -len 3 -t int -vals 0=1 1=22 2=333;"));
    core.RunCommand(QStringLiteral("@setdata -f f.b -len 3 -t float -vals 0=0.5 1=1.5 2=2.5;"));
    core.RunCommand(QStringLiteral("@setdata -f f.c -len 3 -t string -vals 0=\"x\" 1=\"yy\" 2=\"zzz\";"));
    TRILGridView grid;
    grid.resize(600, 300);
    grid.FrameBox->setEditText(QStringLiteral("f"));
    ASSERT_EQ(grid.Grid->rowCount(), 3);
    ASSERT_EQ(grid.Grid->columnCount(), 3);

    const QImage picture = GrabShownWidget(&grid);
    KeepPicture(picture, QStringLiteral("grid_three_by_three"));
    ASSERT_FALSE(picture.isNull());
    const QPoint cells = grid.Grid->viewport()->mapTo(&grid, QPoint(0, 0));
    for (int r = 0; r < 3; r++)
        for (int c = 0; c < 3; c++) {
            const QRect cell = grid.Grid->visualItemRect(grid.Grid->item(r, c)).translated(cells);
            EXPECT_GT(DarkPixels(picture, cell.adjusted(1, 1, -1, -1)), 0) << r << "," << c;
        }
}


// Lines longer than the console is wide, printed after short ones and past
// the height that brings the vertical scroll bar: each one can be read in
// full, by scrolling sideways, and none ends in an ellipsis.
TEST_F(ViewsWindowTest, EveryConsoleLineCanBeReadInFull)
{
    TRILCommandView console;
    console.resize(400, 200);
    GrabShownWidget(&console);
    const QString tail = QStringLiteral("the end of a long line");
    const QString wide = QStringLiteral("x").repeated(90) + u' ' + tail;
    console.PrintLine(QStringLiteral("short"));
    for (int i = 0; i < 30; i++)
        console.PrintLine(i % 10 == 5 ? wide : QStringLiteral("line %1").arg(i));
    QListWidget *list = console.OutputList;
    GrabShownWidget(&console);
    ASSERT_TRUE(list->verticalScrollBar()->isVisible());
    const QListWidgetItem *item = list->item(16);
    ASSERT_EQ(item->text(), wide);
    list->scrollToItem(item);
    QApplication::processEvents();
    // The line's whole width is within the list's reach.
    const int needed = list->fontMetrics().horizontalAdvance(wide);
    EXPECT_GE(list->visualItemRect(item).width(), needed);
    QScrollBar *sideways = list->horizontalScrollBar();
    ASSERT_GT(sideways->maximum(), 0);
    sideways->setValue(sideways->maximum());
    const QImage picture = GrabShownWidget(&console);
    KeepPicture(picture, QStringLiteral("console_long_line_end"));
    // Scrolled to its end, the row shows ink up to the end of the text.
    const QRect row = list->visualItemRect(item).translated(list->viewport()->mapTo(&console, QPoint(0, 0)));
    const QRect end(row.right() - list->fontMetrics().horizontalAdvance(tail), row.top(),
                    list->fontMetrics().horizontalAdvance(tail), row.height());
    EXPECT_GT(DarkPixels(picture, end.intersected(list->viewport()->geometry().translated(list->mapTo(&console, QPoint(0, 0))))), 30);
}

// As a person gets there: the output cut, a command run, the window made
// larger and back, then lines far wider than the console, each the widest
// so far. The list lays text out in fractions of a pixel; a widest line
// measured in whole ones came out a fraction too narrow and ended
// "END_OF_LONG_LI...". Scrolled fully right, each ends as typed: its last
// letter, not three dots, stands where its whole text reaches.
TEST_F(ViewsWindowTest, ALongLineAfterACutAndAResizeEndsAsTyped)
{
    TRILCommandView console;
    console.resize(620, 560);
    console.PrintLine(QStringLiteral("a banner"));
    GrabShownWidget(&console);
    console.ClearOutput();
    console.CommandLine->setText(QStringLiteral("ls /macros"));
    QTest::keyClick(console.CommandLine, Qt::Key_Return);
    for (const QSize size : {QSize(1000, 800), QSize(620, 560)}) {
        console.resize(size);
        GrabShownWidget(&console);
    }
    QListWidget *list = console.OutputList;
    const QString tail = QStringLiteral("END_OF_LONG_LINE");
    // The last line scrolled fully right, as drawn.
    const auto lastLineEndsAsTyped = [&](const QString &name) {
        QApplication::processEvents();
        list->horizontalScrollBar()->setValue(list->horizontalScrollBar()->maximum());
        const QImage picture = console.grab().toImage();
        const QListWidgetItem *item = list->item(list->count() - 1);
        EXPECT_TRUE(item->text().endsWith(tail)) << item->text().toStdString();
        const QPoint viewport = list->viewport()->mapTo(&console, QPoint(0, 0));
        const QRect row = list->visualItemRect(item).translated(viewport);
        const QRect line = row.intersected(QRect(viewport, list->viewport()->size()));
        int inkEnd = -1;
        for (int x = line.left(); x <= line.right(); x++)
            if (DarkPixels(picture, QRect(x, line.top(), 1, line.height())) > 0)
                inkEnd = x;
        EXPECT_NEAR(inkEnd, row.left() + list->fontMetrics().horizontalAdvance(item->text()), 6) << name.toStdString();
        // An "E" has ink in the upper half of its row; three dots have none.
        EXPECT_GT(DarkPixels(picture, QRect(inkEnd - 4, line.top(), 5, line.height() / 2)), 2) << name.toStdString();
        if (HasFailure())
            KeepPicture(picture, QStringLiteral("console_long_line_cut"));
        return !HasFailure();
    };
    const auto words = [&](int count) {
        QStringList some;
        for (int i = 0; i < count; i++)
            some.append(QStringLiteral("w%1x").arg(i * 7 % 13));
        return some.join(u' ') + u' ' + tail;
    };
    console.CommandLine->setText(QStringLiteral("echo ") + words(89));
    QTest::keyClick(console.CommandLine, Qt::Key_Return);
    ASSERT_TRUE(lastLineEndsAsTyped(QStringLiteral("echo")));
    // Each a different fraction of a pixel wide.
    for (int count = 92; count < 108; count++) {
        console.PrintLine(words(count));
        if (!lastLineEndsAsTyped(QString::number(count)))
            break;
    }
}

// The engine's home in the package folder, where help.txt is.
class HelpBoxWindowTest : public ShellTest {
protected:
    HelpBoxWindowTest() { core.Initialize(QStringLiteral("/nonexistent/"), QStringLiteral(RIL_PACKAGE_DIR), QString(), 10); }

    TRILCore core;
};

// F1's help box on the desktop: one line of the box per line of the help,
// none of them wrapped, and the box within the screen.
TEST_F(HelpBoxWindowTest, TheHelpBoxIsAsWideAsTheLongestLineOfTheHelp)
{
    const ShellHooks desktop = DesktopShellHooks();
    Hooks().messageBox = desktop.messageBox;
    Hooks().textBox = desktop.textBox;
    TRILCommandView console;
    console.resize(600, 300);
    GrabShownWidget(&console);
    const QStringList help = ReadHelp(QStringLiteral("runcmd"));
    ASSERT_GT(help.size(), 5) << help.join(u"|").toStdString();
    console.CommandLine->setText(QStringLiteral("runcmd"));
    bool seen = false;
    QTimer::singleShot(0, [&] {
        QWidget *box = QApplication::activeModalWidget();
        if (!box)
            return;
        seen = true;
        box->activateWindow();
        const QImage picture = GrabShownWidget(box);
        KeepPicture(picture, QStringLiteral("console_help_box"));
        // The widget that shows the text, and the room it gives a line.
        QWidget *shown = box->findChild<QPlainTextEdit *>();
        int room = shown ? static_cast<QPlainTextEdit *>(shown)->viewport()->width() : 0;
        if (!shown)
            for (QLabel *label : box->findChildren<QLabel *>())
                if (label->text().contains(QStringLiteral("runcmd"))) {
                    shown = label;
                    room = label->width();
                }
        EXPECT_TRUE(shown);
        if (shown) {
            int longest = 0;
            for (const QString &line : help)
                longest = std::max(longest, shown->fontMetrics().horizontalAdvance(line.trimmed()));
            EXPECT_GE(room, longest);
        }
        const QRect screen = box->screen()->availableGeometry();
        EXPECT_LE(box->width(), screen.width());
        EXPECT_LE(box->height(), screen.height());
        box->close();
    });
    QTest::keyClick(console.CommandLine, Qt::Key_F1);
    EXPECT_TRUE(seen);
}

}  // namespace
