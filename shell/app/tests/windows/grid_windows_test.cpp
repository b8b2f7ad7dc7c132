// A data grid of an application window on the real libril.so, used with
// clicks and keys through the X server: its Edit menu's copy and paste,
// and its record count on screen.
#include "testing/described_windows.h"
#include "testing/pixel_helpers.h"
#include "views/clipboard_frames.h"
#include "views/drop_down_combo_box.h"
#include "views/ril_grid_view.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <cmath>
#include <cstring>
#include <random>

namespace {

class GridWindowsTest : public DescribedWindowsTest {
protected:
    // The window W with the grid G, WIDTH wide (and the grid's further
    // keys), and the frames and controls the lines make.
    void StartGrid(int width, const QByteArray &lines, const QByteArray &gridKeys = {})
    {
        ASSERT_NO_FATAL_FAILURE(Start("#COMPONENT=TFORM;NAME=W;WIDTH=" + QByteArray::number(width + 16) +
                                      ";HEIGHT=320;\n"
                                      "#COMPONENT=TRILGRIDVIEW;PARENT=W;NAME=G;LEFT=8;TOP=8;WIDTH=" +
                                      QByteArray::number(width) + ";HEIGHT=300;" + gridKeys + "\n" + lines));
        grid = Find<TRILGridView>("G");
        ASSERT_NE(grid, nullptr);
        // All of it on the screen, below the main window.
        grid->window()->move(0, 500);
        QGuiApplication::sync();
    }

    // The Edit button clicked, then the item of its menu.
    void Menu(const char *caption)
    {
        ClickOn(grid->EditButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return grid->GridMenu->isVisible(); }, 5000)) << caption;
        ASSERT_TRUE(QTest::qWaitForWindowExposed(grid->GridMenu));
        for (QAction *item : grid->GridMenu->actions())
            if (item->text() == QLatin1String(caption)) {
                QGuiApplication::sync();
                input.Click(grid->GridMenu->mapToGlobal(grid->GridMenu->actionGeometry(item).center()));
                input.Sync();
            }
        ASSERT_TRUE(QTest::qWaitFor([&] { return !grid->GridMenu->isVisible(); }, 5000)) << caption;
    }

    // The frame box's text replaced by Name, typed a key each Gap
    // milliseconds while the windows go on with their events.
    void TypeFrameName(const char *name, int gap = 0)
    {
        ClickOn(grid->FrameBox);
        ASSERT_TRUE(QTest::qWaitFor([&] { return grid->FrameBox->hasFocus(); }, 5000));
        std::mt19937 random;
        WhileRunning([&](WindowSystemInput &hands) {
            hands.Type(QList<KeyStroke>{{Qt::Key_A, Qt::ControlModifier}} + TypedStrokes(QLatin1String(name)), gap,
                       gap, false, random);
        });
        ASSERT_TRUE(QTest::qWaitFor([&] { return grid->FrameBox->currentText() == QLatin1String(name); }, 5000))
            << grid->FrameBox->currentText().toStdString() << " for " << name;
    }

    TRILGridView *grid = nullptr;
};

// Whether two fields hold the same names, types and values, float for
// float by their bits (any NaN matches a NaN: the text of a copy writes
// each as "nan").
void ExpectSameFrame(const char *copyPath, const char *sourcePath)
{
    const std::optional<FrameMembers> copy = LookUpDataFrame(QLatin1String(copyPath));
    const std::optional<FrameMembers> source = LookUpDataFrame(QLatin1String(sourcePath));
    ASSERT_TRUE(copy) << copyPath;
    ASSERT_TRUE(source);
    ASSERT_EQ(copy->count, source->count) << copyPath;
    for (int f = 0; f < source->count; f++) {
        const name_entry *a = copy->members[f];
        const name_entry *b = source->members[f];
        SCOPED_TRACE(b->name);
        EXPECT_STREQ(a->name, b->name);
        ASSERT_EQ(a->type, b->type);
        ASSERT_EQ(a->count, b->count);
        for (int r = 0; r < b->count; r++) {
            if (b->type == TYPE_FLOAT) {
                const float x = static_cast<const float *>(a->data)[r];
                const float y = static_cast<const float *>(b->data)[r];
                if (std::isnan(y))
                    EXPECT_TRUE(std::isnan(x)) << r;
                else
                    EXPECT_EQ(std::memcmp(&x, &y, sizeof x), 0) << r << ": " << x << " for " << y;
            } else {
                EXPECT_EQ(MemberCellText(a, r), MemberCellText(b, r)) << r;
            }
        }
    }
}

// Edit, Copy; a new name typed; Edit, Paste: the frame comes back as it
// was, names, types and bits, floats of every kind included. So does one
// cell copied with Copy selection, as a frame of one field and one record.
TEST_F(GridWindowsTest, ACopiedFramePastesBackWithItsNamesTypesAndBits)
{
    ASSERT_NO_FATAL_FAILURE(StartGrid(600,
        "@setdata -f /src.n -len 4 -t int -vals 0=3 1=-2 2=0 3=-10000;\n"
        "@setdata -f /src.v -len 4 -t float -vals 0=1e-05 1=nan 2=inf 3=-0.0;\n"
        "@setdata -f /src.w -len 4 -t float -vals 0=2.0 1=-inf 2=3.4028235e+38 3=1.4e-45;\n"
        "@setdata -f /src.s -len 4 -t string -vals 0=\"a\" 1=\"b c\" 2=\"7\" 3=\"x\";\n"
        "@setdata -f /one.v -len 1 -t float -vals 0=1e-05;\n"));
    ASSERT_TRUE(grid->ShowFrame(QStringLiteral("/src")));
    ASSERT_NO_FATAL_FAILURE(Menu("Copy"));
    ASSERT_TRUE(clipboard);
    ASSERT_NO_FATAL_FAILURE(TypeFrameName("back"));
    ASSERT_NO_FATAL_FAILURE(Menu("Paste"));
    EXPECT_TRUE(boxes.empty()) << boxes.front().second.toStdString();
    ExpectSameFrame("/back", "/src");

    // One cell: with Edit unticked a click marks it.
    ASSERT_TRUE(grid->ShowFrame(QStringLiteral("/src")));
    ClickOn(grid->EditBox);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !grid->EditBox->isChecked(); }, 5000));
    QTableWidget *table = grid->Grid;
    const QRect cell = table->visualItemRect(table->item(0, 1));
    QGuiApplication::sync();
    input.Click(table->viewport()->mapToGlobal(cell.center()));
    input.Sync();
    ASSERT_TRUE(QTest::qWaitFor([&] { return table->selectedRanges().size() == 1; }, 5000));
    ASSERT_NO_FATAL_FAILURE(Menu("Copy selection"));
    ASSERT_NO_FATAL_FAILURE(TypeFrameName("cell"));
    ASSERT_NO_FATAL_FAILURE(Menu("Paste"));
    EXPECT_TRUE(boxes.empty()) << boxes.front().second.toStdString();
    ExpectSameFrame("/cell", "/one");
}

// Names typed into the frame box at 50 ms a key while a timer's event runs
// every 250 ms and makes or removes a frame of the grid's folder: at each
// pull the grid lists its frames anew, and every name stays as typed, also
// where a tick came while the box offered the rest of a frame's name
// ("/km/" completed to "/km/block"). Copy copies the frame typed, Paste
// makes the frame typed, and a Paste onto a name taken says which and why.
TEST_F(GridWindowsTest, ANameTypedWhileATimersEventsRunStaysAsTyped)
{
    ASSERT_NO_FATAL_FAILURE(StartGrid(600,
        "#COMPONENT=TTIMER;PARENT=W;NAME=Tick;INTERVAL=250;EVENT=True;\n"
        "BeginMacro TickEvent\n"
        "@if -exist /km/tick -cmd @rm -r /km/tick: -else @setdata -f /km/tick.t -len 1 -t int -vals 0=1;:\n"
        "@expr -fout /ticks -expr '/ticks' + 1;\n"
        "EndMacro\n"
        "@expr -fout /ticks -expr 0;\n"
        "@md /km\n"
        "@setdata -f /km/block.b -len 2 -t int -vals 0=1 1=2;\n"
        "@setdata -f /km/data.n -len 3 -t int -vals 0=3 1=-2 2=0;\n"
        "@setdata -f /km/data.v -len 3 -t float -vals 0=1.5 1=nan 2=-0.0;\n",
        "FOLDER=/km;"));
    const auto ticks = [&] { return Entry(QStringLiteral("/ticks")).value(1).toInt(); };
    const int ticksBefore = ticks();
    for (int round = 0; round < 3; round++) {
        SCOPED_TRACE(round);
        ASSERT_NO_FATAL_FAILURE(TypeFrameName("/km/data", 50));
        ASSERT_NO_FATAL_FAILURE(TypeFrameName("/km/newname", 50));
    }
    EXPECT_GE(ticks() - ticksBefore, 6) << "the timer's events ran while the names were typed";

    ASSERT_NO_FATAL_FAILURE(TypeFrameName("/km/data", 50));
    ASSERT_NO_FATAL_FAILURE(Menu("Copy"));
    ASSERT_TRUE(clipboard);
    EXPECT_TRUE(clipboard->startsWith(QStringLiteral("n\tv\r\n3\t1.5\r\n"))) << clipboard->toStdString();
    ASSERT_NO_FATAL_FAILURE(TypeFrameName("/km/newname", 50));
    ASSERT_NO_FATAL_FAILURE(Menu("Paste"));
    EXPECT_TRUE(boxes.empty()) << boxes.front().second.toStdString();
    ExpectSameFrame("/km/newname", "/km/data");

    ASSERT_NO_FATAL_FAILURE(TypeFrameName("/km/data", 50));
    ASSERT_NO_FATAL_FAILURE(Menu("Paste"));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].second.toStdString(),
              "Unable to create data frame /km/data: an entry of that name exists.");
}

// 100,000 records in a grid 776 pixels wide: the count beside the range
// shows whole, as the label draws it, with no button over it.
TEST_F(GridWindowsTest, TheRecordCountShowsWhole)
{
    ASSERT_NO_FATAL_FAILURE(StartGrid(776, "@setdata -f /big.x -len 100000 -t int -vals 0=0;\n"));
    ASSERT_TRUE(grid->ShowFrame(QStringLiteral("/big")));
    QLabel *count = grid->CountLabel;
    ASSERT_EQ(count->text(), QStringLiteral(" of 100000"));
    const QImage screen = GrabShownWidget(grid);
    KeepPicture(screen, QStringLiteral("grid_count_100000"));
    ASSERT_FALSE(screen.isNull());

    // The label alone, on the window's own background.
    QImage alone(count->size(), QImage::Format_RGB32);
    alone.fill(count->palette().color(QPalette::Window));
    count->render(&alone, QPoint(), QRegion(), QWidget::DrawChildren);
    KeepPicture(alone, QStringLiteral("grid_count_label_alone"));
    const int textWidth = count->fontMetrics().horizontalAdvance(count->text());
    ASSERT_LE(textWidth, count->width());
    int differing = 0;
    for (int y = 0; y < count->height(); y++)
        for (int x = 0; x < textWidth; x++)
            if (screen.pixel(count->x() + x, count->y() + y) != alone.pixel(x, y))
                differing++;
    EXPECT_EQ(differing, 0);
    EXPECT_GT(DarkPixels(alone, QRect(0, 0, textWidth, count->height())), 20);
}

}  // namespace
