// A data grid of an application window on the real libril.so, used with
// clicks and keys through the X server: its Edit menu's copy and paste, its
// frame box under a timer that changes the frames, and its record count on
// screen.
#include "testing/described_windows.h"
#include "testing/pixel_helpers.h"
#include "views/clipboard_frames.h"
#include "views/drop_down_combo_box.h"
#include "views/ril_grid_view.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTableWidget>
#include <QTest>

#include <chrono>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <thread>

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

// A frame's name started in the frame box, which completes it inline
// ("/tt/ot" to "/tt/other", the rest selected), while a timer's event makes
// or removes /tt/tick every 100 ms, so that the box's list is renewed
// between the completion and the keys after it. Return 0.05 to 0.8 s later
// takes the name shown; so does a pick from the drop-down list by keys:
// alt+Down opens it on /tt/other, kept highlighted as the list changes,
// Down goes to /tt/zeta and Return takes it. The grid shows the frame the
// box names (data has 1 record, other 2, zeta 3).
TEST_F(GridWindowsTest, ACompletedNameIsTakenWhileATimerChangesTheList)
{
    ASSERT_NO_FATAL_FAILURE(StartGrid(600,
        "#COMPONENT=TTIMER;PARENT=W;NAME=Tick;INTERVAL=100;EVENT=True;\n"
        "BeginMacro TickEvent\n"
        "@if -exist /tt/tick -cmd @rm -r /tt/tick: -else @setdata -f /tt/tick.t -len 1 -t int -vals 0=1;:\n"
        "@expr -fout /ticks -expr '/ticks' + 1;\n"
        "EndMacro\n"
        "@expr -fout /ticks -expr 0;\n"
        "@md /tt\n"
        "@setdata -f /tt/data.d -len 1 -t int -vals 0=1;\n"
        "@setdata -f /tt/other.o -len 2 -t int -vals 0=1 1=2;\n"
        "@setdata -f /tt/zeta.z -len 3 -t int -vals 0=1 1=2 2=3;\n",
        "FOLDER=/tt;"));
    const auto ticks = [&] { return Entry(QStringLiteral("/ticks")).value(1).toInt(); };
    QLineEdit *edit = grid->FrameBox->lineEdit();
    std::mt19937 random;
    const auto startOther = [&] {
        ASSERT_TRUE(grid->ShowFrame(QStringLiteral("/tt/data")));
        ClickOn(grid->FrameBox);
        ASSERT_TRUE(QTest::qWaitFor([&] { return grid->FrameBox->hasFocus(); }, 5000));
        WhileRunning([&](WindowSystemInput &hands) {
            hands.Type(QList<KeyStroke>{{Qt::Key_A, Qt::ControlModifier}} + TypedStrokes(QStringLiteral("/tt/ot")), 30,
                       30, false, random);
        });
        ASSERT_TRUE(QTest::qWaitFor([&] { return edit->text() == QLatin1String("/tt/other"); }, 5000))
            << edit->text().toStdString();
        EXPECT_EQ(edit->selectedText(), QStringLiteral("her"));
    };
    const auto expectShown = [&](const char *name, int records) {
        EXPECT_EQ(grid->FrameBox->currentText().toStdString(), name);
        EXPECT_EQ(grid->FrameBox->itemText(grid->FrameBox->currentIndex()).toStdString(), name);
        EXPECT_EQ(grid->CountLabel->text().toStdString(), " of " + std::to_string(records));
    };

    const int ticksBefore = ticks();
    for (const int gap : {50, 200, 500, 800}) {
        SCOPED_TRACE(gap);
        ASSERT_NO_FATAL_FAILURE(startOther());
        WhileRunning([&](WindowSystemInput &hands) {
            std::this_thread::sleep_for(std::chrono::milliseconds(gap));
            hands.Type({{Qt::Key_Return, Qt::NoModifier}}, 0, 0, false, random);
        });
        // Taken, the name is no longer offered: nothing is selected.
        WaitUntil([&] { return !edit->hasSelectedText(); });
        expectShown("/tt/other", 2);
    }
    EXPECT_GE(ticks() - ticksBefore, 8) << "the timer's events ran while the names were typed";

    ASSERT_NO_FATAL_FAILURE(startOther());
    WhileRunning([&](WindowSystemInput &hands) { hands.Type({{Qt::Key_Down, Qt::AltModifier}}, 0, 0, false, random); });
    QAbstractItemView *list = grid->FrameBox->view();
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->isVisible(); }, 5000));
    const int ticksOpen = ticks();
    WaitFor([&] { return ticks() >= ticksOpen + 3; });
    ASSERT_GE(ticks(), ticksOpen + 3) << "the list was renewed while it was open";
    KeepPicture(GrabShownWidget(list->window()), QStringLiteral("grid_frame_list_under_a_timer"));
    EXPECT_EQ(list->currentIndex().data().toString().toStdString(), "/tt/other");
    WhileRunning([&](WindowSystemInput &hands) {
        hands.Type({{Qt::Key_Down, Qt::NoModifier}, {Qt::Key_Return, Qt::NoModifier}}, 300, 300, false, random);
    });
    WaitUntil([&] { return !list->isVisible(); });
    expectShown("/tt/zeta", 3);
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

struct BarCase {
    const char *name;
    int fontSize;  // 0: the desktop's own
    int width;
};

void PrintTo(const BarCase &c, std::ostream *out)
{
    *out << c.name;
}

class GridBarWindowsTest : public GridWindowsTest, public ::testing::WithParamInterface<BarCase> {};

// The bar above the grid, at the application's FontSize and in a narrow
// grid: on the screen every control of it shows as it draws itself alone,
// inside the grid and above its cells, none over another (a group that
// does not fit goes to a second row), and the texts "Name: ", "Range: ",
// the last record 999 of 1000, the count, the Edit button's and the Edit
// box's show whole.
TEST_P(GridBarWindowsTest, EveryControlOfTheBarShowsWhole)
{
    const BarCase bar = GetParam();
    const QByteArray settings = bar.fontSize > 0 ? "[FORM]\nFontSize=" + QByteArray::number(bar.fontSize) + "\n"
                                                 : QByteArray();
    ASSERT_NO_FATAL_FAILURE(Start("#COMPONENT=TFORM;NAME=W;WIDTH=" + QByteArray::number(bar.width + 16) +
                                  ";HEIGHT=320;\n"
                                  "#COMPONENT=TRILGRIDVIEW;PARENT=W;NAME=G;LEFT=8;TOP=8;WIDTH=" +
                                      QByteArray::number(bar.width) +
                                  ";HEIGHT=300;\n"
                                  "@setdata -f /big.x -len 1000 -t int -vals 0=0;\n",
                                  settings));
    grid = Find<TRILGridView>("G");
    ASSERT_NE(grid, nullptr);
    grid->window()->move(0, 500);
    QGuiApplication::sync();
    ASSERT_TRUE(grid->ShowFrame(QStringLiteral("/big")));
    if (bar.fontSize > 0) {
        ASSERT_EQ(grid->font().pointSize(), bar.fontSize);
    }
    ASSERT_EQ(grid->LastRecordEdit->value(), 999);
    const QImage screen = GrabShownWidget(grid);
    ASSERT_FALSE(screen.isNull());
    KeepPicture(screen, QStringLiteral("grid_bar_") + QLatin1String(bar.name));

    QWidget *const controls[] = {grid->NameLabel, grid->FrameBox,  grid->RangeLabel,
                                 grid->FirstRecordEdit, grid->DashLabel, grid->LastRecordEdit,
                                 grid->CountLabel, grid->EditButton, grid->EditBox};
    for (QWidget *control : controls) {
        const QRect place = control->geometry();
        SCOPED_TRACE(control->metaObject()->className() + std::string(" at ") + std::to_string(place.x()) + "," +
                     std::to_string(place.y()) + " " + std::to_string(place.width()) + "x" +
                     std::to_string(place.height()));
        EXPECT_TRUE(grid->rect().contains(place)) << "outside the grid";
        EXPECT_LE(place.bottom(), grid->Grid->geometry().top()) << "over the cells";
        // On the screen as it draws itself alone: nothing over it.
        QImage alone(place.size(), QImage::Format_RGB32);
        alone.fill(control->palette().color(QPalette::Window));
        control->render(&alone, QPoint(), QRegion(), QWidget::DrawChildren);
        int differing = 0;
        for (int y = 0; y < place.height(); y++)
            for (int x = 0; x < place.width(); x++)
                differing += !screen.rect().contains(place.topLeft() + QPoint(x, y)) ||
                             screen.pixel(place.topLeft() + QPoint(x, y)) != alone.pixel(x, y);
        EXPECT_EQ(differing, 0);
    }

    // Each text with all its ink: as wide as drawn alone, within where it is drawn.
    struct Text {
        QWidget *control;
        QString text;
        QRect area;  // where the control draws it, in the grid
        QPalette::ColorRole background;
    };
    QStyleOptionButton check;
    check.initFrom(grid->EditBox);
    const QRect checkText =
        grid->EditBox->style()->subElementRect(QStyle::SE_CheckBoxContents, &check, grid->EditBox);
    QStyleOptionButton button;
    button.initFrom(grid->EditButton);
    const QRect buttonText =
        grid->EditButton->style()->subElementRect(QStyle::SE_PushButtonContents, &button, grid->EditButton);
    const auto *lastEdit = grid->LastRecordEdit->findChild<QLineEdit *>();
    ASSERT_NE(lastEdit, nullptr);
    const Text texts[] = {
        {grid->NameLabel, grid->NameLabel->text(), grid->NameLabel->geometry(), QPalette::Window},
        {grid->RangeLabel, grid->RangeLabel->text(), grid->RangeLabel->geometry(), QPalette::Window},
        {grid->CountLabel, grid->CountLabel->text(), grid->CountLabel->geometry(), QPalette::Window},
        {grid->LastRecordEdit, QStringLiteral("999"),
         QRect(lastEdit->mapTo(grid, QPoint(0, 0)), lastEdit->size()), QPalette::Base},
        {grid->EditButton, QStringLiteral("Edit"), buttonText.translated(grid->EditButton->pos()), QPalette::Button},
        {grid->EditBox, QStringLiteral("Edit"), checkText.translated(grid->EditBox->pos()), QPalette::Window},
    };
    ASSERT_EQ(grid->CountLabel->text(), QStringLiteral(" of 1000"));
    for (const Text &t : texts) {
        SCOPED_TRACE(t.text.toStdString());
        const QImage alone = TextAlone(t.text, t.control->font(), t.control->palette().color(QPalette::ButtonText),
                                       t.control->palette().color(t.background));
        const QRect ink = InkBox(alone, alone.rect());
        const QRect shown = InkBox(screen, t.area);
        // Drawn at another fraction of a pixel, a text's ink may be a
        // pixel narrower or wider; a text cut loses a letter or more, or
        // reaches the edge of where it is drawn.
        EXPECT_NEAR(shown.width(), ink.width(), 1) << "the ink on the screen is cut";
        EXPECT_GT(shown.left(), t.area.left()) << "the ink reaches the left edge";
        EXPECT_LT(shown.right(), t.area.right()) << "the ink reaches the right edge";
    }
}

const BarCase barCases[] = {
    {"desktop_font_600", 0, 600}, {"font_11_600", 11, 600}, {"font_12_600", 12, 600},
    {"font_13_600", 13, 600},     {"font_14_600", 14, 600}, {"desktop_font_430", 0, 430},
    {"font_14_430", 14, 430},
};

INSTANTIATE_TEST_SUITE_P(Sizes, GridBarWindowsTest, ::testing::ValuesIn(barCases),
                         [](const ::testing::TestParamInfo<BarCase> &c) { return std::string(c.param.name); });

}  // namespace
