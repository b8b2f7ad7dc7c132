// Mouse gestures in a graphic view and the click line they send, on the
// fake engine.
#include "core/engine_binding.h"
#include "graphic/ril_graphic_view.h"
#include "host/ril_core.h"
#include "protocol/click_macro.h"
#include "testing/fake_engine.h"
#include "testing/shell_test.h"
#include "toolbar/ril_tool_bar_control.h"
#include "views/ril_command_view.h"

#include <QAction>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using namespace Qt::StringLiterals;

namespace {

// Drives a shown view with QTest's mouse events and compares the lines that reach the fake engine.
// The core is declared last, so it is made after the engine and the folder it needs and destroyed
// before them.
class GraphicSelectionTest : public ShellTest {
protected:
    GraphicSelectionTest() { core.Initialize(folder.path() + u'/', QString(), QString(), 10); }

    // A shown view of /dir/g whose paint box is 400 x 200.
    std::unique_ptr<TRILGraphicView> MakeView()
    {
        auto view = std::make_unique<TRILGraphicView>();
        view->SetRILName(QStringLiteral("/dir/g"));
        // A view without a path sends no click lines, so the path is needed as well as the name.
        view->SetFullPath(QStringLiteral("/dir/g"));
        view->show();
        // View size less paint box size is what surrounds the box; adding 400 x 200 to it gives
        // the box just that size. It is measured after show(), when the layout has set real sizes.
        view->resize(view->size() - view->PaintBox->size() + QSize(400, 200));
        return view;
    }

    // The click lines sent so far.
    std::vector<std::string> ClickLines() const
    {
        std::vector<std::string> clicks;
        // The list also holds other commands, such as the redraws that sizing a view asks for.
        // Searching backwards from position 0 matches at the start of a line and nowhere else.
        for (const std::string &line : engine.lines)
            if (line.rfind("@GraphicClickEventHandler.cmd", 0) == 0)
                clicks.push_back(line);
        return clicks;
    }

    // The click line of a gesture on /dir/g, the record made of the key
    // state, the event flags, the area type and the pixels.
    std::string ClickLine(int keys, int flags, int area, std::initializer_list<QPoint> pixels)
    {
        ClickRecord record{keys, flags, area, {}};
        // The size must be that of the box from MakeView(), since the points hold fractions of it
        // as well as pixels.
        for (QPoint pixel : pixels)
            record.points.append(MakeClickPoint(pixel, 400, 200));
        // Sends the record through the same macro call as a view does and takes the first line
        // that comes out, so the tests do not spell out the line's format. The path is passed in
        // its two parts, folder and name.
        return engine.LinesOf([&] { RunClickMacro(u"/dir/"_s, u"g"_s, record, LineRun::Captured); }).front();
    }

    static void Drag(QWidget *box, QPoint from, QPoint to, Qt::KeyboardModifiers keys = {})
    {
        QTest::mousePress(box, Qt::LeftButton, keys, from);
        // A stop halfway gives the view a move before the final one. It leaves no trace in the
        // click line, which depends on the press and the release.
        QTest::mouseMove(box, (from + to) / 2);
        QTest::mouseMove(box, to);
        QTest::mouseRelease(box, Qt::LeftButton, keys, to);
    }

    FakeEngine engine;
    QTemporaryDir folder;
    TRILCore core;
};

// The click macro's lines and errors reach the console when clicks echo;
// when they do not, its error reports still do.
TEST_F(GraphicSelectionTest, AClickSendsItsPointAsFractionsAndPixelsAndItsErrorsShow)
{
    TRILCommandView console;
    auto view = MakeView();
    ASSERT_EQ(view->PaintBox->size(), QSize(400, 200));
    view->SetMouseEventFlags(1);
    const std::string line = ClickLine(0, 1, 0, {{100, 50}});
    // An error report of four lines stands between two plain ones, which shows both where the
    // report is taken to begin and where it ends.
    const std::vector<std::string> printed = {"handled",
                                              " Returned error -3: Invalid parameter(s) for command",
                                              "  Unknown option -dout for load",
                                              " In points.cmd, line 3: load x -dout /x",
                                              " Called from: /macros/gPointEvent",
                                              "after the error"};
    // The script answers to the whole line, so the texts are printed when the click sends exactly
    // this one.
    engine.Script(line, {printed, {}, 0, {}});
    struct Case {
        bool echo;
        QStringList shown;
    };
    const Case cases[] = {
        {true, {"handled", " Returned error -3: Invalid parameter(s) for command", "  Unknown option -dout for load",
                " In points.cmd, line 3: load x -dout /x", " Called from: /macros/gPointEvent", "after the error"}},
        {false, {" Returned error -3: Invalid parameter(s) for command", "  Unknown option -dout for load",
                 " In points.cmd, line 3: load x -dout /x", " Called from: /macros/gPointEvent"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.echo);
        EchoClickMacros = c.echo;
        // Drops what earlier cases printed, so that the list holds the lines of this click alone.
        console.ClearOutput();
        engine.lines.clear();
        QTest::mouseClick(view->PaintBox, Qt::LeftButton, {}, QPoint(100, 50));
        // The setting decides what is shown, not what is sent: the line goes out in both cases.
        EXPECT_THAT(ClickLines(), ElementsAre(line));
        QStringList shown;
        for (int i = 0; i < console.OutputList->count(); i++)
            shown.append(console.OutputList->item(i)->text());
        // Without echo, "handled" and "after the error" are left out and the four lines of the
        // report remain.
        EXPECT_EQ(shown, c.shown);
    }
}

TEST_F(GraphicSelectionTest, DragsMakeRectanglesWithOrderedCornersOrPoints)
{
    auto view = MakeView();
    view->SetMouseEventFlags(4);
    struct Case {
        QPoint from, to;
        std::string line;
    };
    // A rectangle's corners from its top left, clockwise; a drag of a pixel
    // is a point.
    const Case cases[] = {
        {{300, 20}, {100, 180}, ClickLine(0, 4, 1, {{100, 20}, {300, 20}, {300, 180}, {100, 180}})},
        {{50, 50}, {51, 51}, ClickLine(0, 4, 0, {{50, 50}})},
        {{10, 10}, {50, 250}, ClickLine(0, 4, 1, {{10, 10}, {50, 10}, {50, 250}, {10, 250}})},
    };
    // The first drag runs from top right to bottom left, yet its corners start at 100, 20, the
    // smaller x and y. The second moves one pixel each way and sends its press position. The third
    // ends at y 250, below a box 200 high, and keeps that value unclipped.
    for (const Case &c : cases) {
        // Counted anew each time, because the lines of earlier drags stay in the list.
        const size_t sent = ClickLines().size();
        Drag(view->PaintBox, c.from, c.to);
        ASSERT_EQ(ClickLines().size(), sent + 1);
        EXPECT_EQ(ClickLines().back(), c.line);
    }
}

TEST_F(GraphicSelectionTest, ShiftPressesCollectAPolygonThatAPlainReleaseEnds)
{
    auto view = MakeView();
    view->SetMouseEventFlags(1);
    QWidget *box = view->PaintBox;
    QTest::mouseClick(box, Qt::LeftButton, Qt::ShiftModifier, QPoint(10, 20));
    QTest::mouseClick(box, Qt::LeftButton, Qt::ShiftModifier, QPoint(110, 20));
    // Corners are only collected while Shift is held; nothing goes to the engine yet.
    EXPECT_THAT(ClickLines(), IsEmpty());
    // The open outline runs from corner to corner.
    EXPECT_EQ(box->grab().toImage().pixel(60, 20), qRgb(0, 0, 0));

    // Pressed without Shift, this adds the third corner, and its release closes the polygon.
    QTest::mousePress(box, Qt::LeftButton, {}, QPoint(110, 120));
    QTest::mouseRelease(box, Qt::LeftButton, Qt::ControlModifier, QPoint(110, 120));
    // The key state is that of the release: Ctrl gives 2, although the press had no key. The last
    // 2 before the corners is the area type of a polygon.
    EXPECT_THAT(ClickLines(), ElementsAre(ClickLine(2, 1, 2, {{10, 20}, {110, 20}, {110, 120}})));
    // The pixel lies on the edge from 10, 20 to 110, 20, so white means that the outline is gone
    // once the polygon is sent.
    EXPECT_EQ(box->grab().toImage().pixel(60, 20), qRgb(255, 255, 255));

    // The next press starts afresh.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, 2));
    // One point and area type 0: none of the polygon's corners is carried over.
    EXPECT_EQ(ClickLines().back(), ClickLine(0, 1, 0, {{4, 2}}));
}

TEST_F(GraphicSelectionTest, APolygonTakesNoCornerTheClickLineCouldNotCarry)
{
    auto view = MakeView();
    QWidget *box = view->PaintBox;
    // At about 25 characters a corner, 2047 characters hold some 80 corners, so 200 clicks go well
    // past the limit. The remainder keeps y between 1 and 150, inside the box.
    for (int i = 0; i < 200; i++)
        QTest::mouseClick(box, Qt::LeftButton, Qt::ShiftModifier, QPoint(1 + i, 1 + i % 150));
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(399, 199));
    ASSERT_EQ(ClickLines().size(), 1u);
    // The length check below uses sizeof, which counts the literal's closing null. That stands for
    // the blank after the command name, so the difference is the length of the arguments alone.
    const QString line = QString::fromStdString(ClickLines()[0]);
    EXPECT_TRUE(ClickMacroFits(QStringLiteral("/dir/"), QStringLiteral("g"), view->Click));
    // About one corner short of the limit: a corner adds about 25 characters.
    EXPECT_GT(line.size() - qsizetype(sizeof("@GraphicClickEventHandler.cmd")), 2047 - 30);
    EXPECT_EQ(view->Click.areaType, 2);
    // Fewer points than Shift clicks: corners that would not fit were refused, and the polygon was
    // still sent.
    EXPECT_LT(view->Click.points.size(), 200);
}

TEST_F(GraphicSelectionTest, OnlyTheLeftButtonMakesGesturesAndAViewWithoutPathSendsNothing)
{
    auto view = MakeView();
    QTest::mouseClick(view->PaintBox, Qt::RightButton, {}, QPoint(10, 10));
    QTest::mouseClick(view->PaintBox, Qt::MiddleButton, {}, QPoint(10, 10));
    EXPECT_THAT(ClickLines(), IsEmpty());

    TRILGraphicView unnamed;
    unnamed.resize(100, 100);
    unnamed.show();
    QTest::mouseClick(unnamed.PaintBox, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_THAT(ClickLines(), IsEmpty());
    // The gesture is recorded all the same; only the sending is left out.
    EXPECT_EQ(unnamed.Click.points.size(), 1);

    // A replaced handler gets the view and the click record.
    TRILGraphicView *clicked = nullptr;
    // The handler takes the place of the default one, so the click reaches this function and no
    // line goes to the engine.
    view->OnMouseClickEvent = [&](TRILGraphicView *Sender) { clicked = Sender; };
    QTest::mouseClick(view->PaintBox, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(clicked, view.get());
    EXPECT_THAT(ClickLines(), IsEmpty());
}

TEST_F(GraphicSelectionTest, TheToolBarsCheckMarksAreTheEventFlags)
{
    // Must come before the view is made, since a view gets its tool bar when it is constructed.
    core.SetTools(true);
    auto view = MakeView();
    ASSERT_TRUE(view->ToolBar);
    // All three marks are set at first: 1 + 2 + 4.
    EXPECT_EQ(view->ClickEventFlags(), 7);
    // 6 is 2 + 4, so the system mark, worth 1, goes off and the other two stay on.
    view->SetMouseEventFlags(6);
    EXPECT_EQ(view->GetMouseEventFlags(), 6);
    EXPECT_FALSE(view->ToolBar->MESystemItem->isChecked());
    EXPECT_TRUE(view->ToolBar->MEUserSystemItem->isChecked());
    EXPECT_TRUE(view->ToolBar->MEWindowSpecificItem->isChecked());
    // Takes 4 away from 6, and the click below carries the 2 that is left.
    view->ToolBar->MEWindowSpecificItem->setChecked(false);
    QTest::mouseClick(view->PaintBox, Qt::LeftButton, {}, QPoint(100, 50));
    EXPECT_EQ(ClickLines().back(), ClickLine(0, 2, 0, {{100, 50}}));
}

TEST_F(GraphicSelectionTest, EnginePathsSplitAtTheirLastSlash)
{
    struct Case {
        const char *path, *folder, *name;
    };
    // The folder part keeps its closing slash. A name without a slash gets the root as its folder,
    // a relative folder stays relative, and a dot splits nothing.
    const Case cases[] = {{"/ui/g", "/ui/", "g"}, {"/g", "/", "g"}, {"g", "/", "g"}, {"a/b.c", "a/", "b.c"}};
    for (const Case &c : cases) {
        QString folderPart, namePart;
        SplitEnginePath(QLatin1String(c.path), folderPart, namePart);
        EXPECT_EQ(folderPart, QLatin1String(c.folder)) << c.path;
        EXPECT_EQ(namePart, QLatin1String(c.name)) << c.path;
    }
}

}  // namespace
