// The containers and decorations: sizes and alignment, the splitter's drag,
// the page control's pages, the scroll box's inner area, and the frame a
// handle panel leaves in the engine.
#include "interpreter/script_bevel.h"
#include "interpreter/script_page.h"
#include "interpreter/script_panel.h"
#include "interpreter/script_scroll_box.h"
#include "interpreter/script_splitter.h"
#include "protocol/entry_writes.h"
#include "protocol/name_space.h"
#include "testing/form_pass_fixture.h"

#include <QApplication>
#include <QGroupBox>
#include <QLayout>
#include <QMainWindow>
#include <QMouseEvent>
#include <QTabBar>
#include <QTabWidget>

#include <gmock/gmock.h>

#include <cstdlib>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using namespace Qt::StringLiterals;

namespace {

// The client area of window W with its aligned controls placed.
QWidget *placedClient(QObject *window)
{
    QWidget *client = static_cast<QMainWindow *>(window)->centralWidget();
    // Qt lays widgets out when events are processed. Activating the layout places them at once, so
    // a test can read the geometry without running the event loop.
    client->layout()->activate();
    return client;
}

// A drag of the left button from the splitter's middle by Shift pixels.
void drag(QWidget *splitter, QPoint shift)
{
    const QPoint from = splitter->rect().center();
    const auto send = [splitter](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        // The position is given relative to the splitter and on the screen. The screen position is
        // worked out anew for each event, since the splitter may have moved in between.
        QMouseEvent event(type, at, splitter->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(splitter, &event);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton);
    send(QEvent::MouseMove, from + shift, Qt::LeftButton);
    // At a release Qt names the released button but no longer lists it among the held ones, hence
    // NoButton here.
    send(QEvent::MouseButtonRelease, from + shift, Qt::NoButton);
}

TEST_F(FormPassTest, ASplitterIsFiveByFiveAndResizesTheNeighbourBeforeIt)
{
    StartRecording();
    // LEFT and TOP also matter for the aligned controls: LEFT=100 puts Split to the right of Side,
    // and TOP=200 puts Over above Foot, which has TOP=220.
    Parse("#COMPONENT=TFORM;NAME=W;WIDTH=400;HEIGHT=300;\n"
          "#COMPONENT=TSPLITTER;PARENT=W;NAME=Loose;LEFT=50;TOP=60;\n"
          "#COMPONENT=TPANEL;PARENT=W;NAME=Side;ALIGN=alLeft;WIDTH=100;\n"
          "#COMPONENT=TSPLITTER;PARENT=W;NAME=Split;ALIGN=alLeft;LEFT=100;MINSIZE=40;AUTOSNAP=False;"
          "RESIZESTYLE=rsUpdate;\n"
          "#COMPONENT=TPANEL;PARENT=W;NAME=Foot;ALIGN=alBottom;TOP=220;HEIGHT=80;\n"
          "#COMPONENT=TSPLITTER;PARENT=W;NAME=Over;ALIGN=alBottom;TOP=200;BEVELED=True;\n"
          "#COMPONENT=TPANEL;PARENT=W;NAME=Rest;ALIGN=alClient;\n");
    EXPECT_THAT(ParseErrors(), IsEmpty());
    QWidget *client = placedClient(Find(QStringLiteral("W")));
    EXPECT_EQ(Find<QWidget>(QStringLiteral("Loose"))->geometry(), QRect(50, 60, 5, 5));
    auto *split = Find<TScriptSplitter>(QStringLiteral("Split"));
    // The bottom controls take their height over the full width first: 300 less 80 for Foot and 5
    // for Over leaves 215 for Split, which keeps its own width of 5.
    EXPECT_EQ(split->geometry(), QRect(100, 0, 5, 300 - 80 - 5));
    // The cursor follows the alignment: a splitter at the left is dragged sideways, one at the
    // bottom up and down.
    EXPECT_EQ(split->cursor().shape(), Qt::SplitHCursor);
    EXPECT_EQ(split->MinSize, 40);
    EXPECT_EQ(Find<TScriptSplitter>(QStringLiteral("Over"))->cursor().shape(), Qt::SplitVCursor);
    EXPECT_TRUE(Find<TScriptSplitter>(QStringLiteral("Over"))->Beveled);

    auto *side = Find<QWidget>(QStringLiteral("Side"));
    auto *rest = Find<QWidget>(QStringLiteral("Rest"));
    // Side grows from 100 to 130, Split follows to 130, and Rest begins after the splitter's 5
    // pixels at 135. The new places are read without another activate().
    drag(split, {30, 0});
    EXPECT_EQ(side->width(), 130);
    EXPECT_EQ(split->x(), 130);
    EXPECT_EQ(rest->x(), 135);
    // Never below the least size without AutoSnap.
    drag(split, {-200, 0});
    // 130 less 200 would be -70, so the width stops at MINSIZE=40.
    EXPECT_EQ(side->width(), 40);

    // A bottom splitter grows its neighbour as it moves up; with AutoSnap a
    // drag below the least size takes the neighbour down to nothing.
    auto *over = Find<TScriptSplitter>(QStringLiteral("Over"));
    auto *foot = Find<QWidget>(QStringLiteral("Foot"));
    drag(over, {0, -20});
    EXPECT_EQ(foot->height(), 100);
    // Foot grows upwards and keeps its lower edge on the window's. QRect::bottom() is the last row
    // inside the rectangle, hence the -1.
    EXPECT_EQ(foot->geometry().bottom(), client->height() - 1);
    // Foot would be left with 100 - 90 = 10 pixels, which is under the least size. Over has no
    // AUTOSNAP key, so snapping is on by default and the height becomes 0, not the least size.
    drag(over, {0, 90});
    EXPECT_EQ(foot->height(), 0);
}

TEST_F(FormPassTest, PanelsHaveAFixedTagTheirCaptionAndBevelsInside)
{
    StartRecording();
    Parse("#COMPONENT=TFORM;NAME=W;\n"
          "#COMPONENT=TPANEL;PARENT=W;NAME=P;LEFT=5;TOP=6;WIDTH=70;HEIGHT=40;CAPTION=Map;"
          "BEVELOUTER=bvRaised;BEVELINNER=bvLowered;BEVELWIDTH=2;ALIGNMENT=taLeftJustify;\n"
          "#COMPONENT=TPANEL;PARENT=P;NAME=Inner;ALIGN=alClient;\n"
          "#COMPONENT=TGROUPBOX;PARENT=W;NAME=G;CAPTION=Options;HINT=h;\n"
          "#COMPONENT=TBEVEL;PARENT=W;NAME=B;SHAPE=bsTopLine;STYLE=bsRaised;\n"
          "#COMPONENT=TBEVEL;PARENT=W;NAME=Plain;\n");
    EXPECT_THAT(ParseErrors(), IsEmpty());
    auto *panel = Find<TScriptPanel>(QStringLiteral("P"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->Caption(), QStringLiteral("Map"));
    EXPECT_EQ(panel->geometry(), QRect(5, 6, 70, 40));
    EXPECT_EQ(form->FScriptComponents[form->FindScriptComponent(QStringLiteral("P"))].Tag, 0);
    panel->layout()->activate();
    // Two bevels of width 2 take 4 pixels on each side, so the aligned child starts at 4, 4 and
    // measures 70 - 8 = 62 by 40 - 8 = 32.
    EXPECT_EQ(Find<QWidget>(QStringLiteral("Inner"))->geometry(), QRect(4, 4, 62, 32));
    EXPECT_EQ(Find<QGroupBox>(QStringLiteral("G"))->title(), QStringLiteral("Options"));
    EXPECT_EQ(Find<TScriptBevel>(QStringLiteral("B"))->Shape, TBevelShape::bsTopLine);
    EXPECT_EQ(Find<TScriptBevel>(QStringLiteral("B"))->Style, TBevelStyle::bsRaised);
    // Without SHAPE and STYLE a bevel is a lowered box.
    EXPECT_EQ(Find<TScriptBevel>(QStringLiteral("Plain"))->Shape, TBevelShape::bsBox);
    EXPECT_EQ(Find<TScriptBevel>(QStringLiteral("Plain"))->Style, TBevelStyle::bsLowered);
}

// The caption is drawn in the text colour, whatever bevel was drawn last
// (a lowered bevel ends with the light shade).
TEST_F(FormPassTest, APanelsCaptionIsDrawnInTheTextColourOnEveryBevel)
{
    StartRecording();
    Parse("#COMPONENT=TFORM;NAME=W;VISIBLE=False;\n"
          "#COMPONENT=TPANEL;PARENT=W;NAME=Low;WIDTH=120;HEIGHT=40;CAPTION=MMMM;BEVELINNER=bvLowered;\n"
          "#COMPONENT=TPANEL;PARENT=W;NAME=High;TOP=50;WIDTH=120;HEIGHT=40;CAPTION=MMMM;BEVELOUTER=bvRaised;\n"
          "#COMPONENT=TPANEL;PARENT=W;NAME=Flat;TOP=100;WIDTH=120;HEIGHT=40;CAPTION=MMMM;\n");
    for (const char *name : {"Low", "High", "Flat"}) {
        auto *panel = Find<TScriptPanel>(QLatin1String(name));
        ASSERT_NE(panel, nullptr) << name;
        // grab() renders a widget that is not on the screen, so the window can stay hidden.
        const QImage picture = panel->grab().toImage();
        // Pixels near the text colour, inside the bevels.
        const QColor text = panel->palette().color(QPalette::WindowText);
        int inText = 0;
        for (int y = 5; y < picture.height() - 5; y++)
            for (int x = 5; x < picture.width() - 5; x++) {
                const QColor pixel(picture.pixel(x, y));
                // Lightness runs from 0 to 255. The tolerance of 60 also counts the softened edges
                // of the letters, which are not drawn in the pure text colour.
                if (std::abs(pixel.lightness() - text.lightness()) < 60)
                    inText++;
            }
        // More than 20 pixels are asked for, so that a few stray ones do not pass for a caption.
        // The wide letters of MMMM give plenty.
        EXPECT_GT(inText, 20) << name;
    }
}

TEST_F(FormPassTest, AHandlePanelPublishesItsFrameOnceAfterItsAlignment)
{
    StartRecording();
    // Drops what the engine received before, because the checks below address its lines by index.
    engine.lines.clear();
    Parse("#COMPONENT=TFORM;NAME=W;WIDTH=400;HEIGHT=300;\n"
          "#COMPONENT=THANDLEPANEL;PARENT=W;NAME=View;LEFT=8;TOP=16;WIDTH=320;HEIGHT=200;\n"
          "#COMPONENT=THANDLEPANEL;PARENT=W;NAME=View;LEFT=1;\n"
          "#COMPONENT=THANDLEPANEL;PARENT=W;NAME=Left;LEFT=-5;\n"
          "#COMPONENT=THANDLEPANEL;PARENT=W;NAME=Whole;ALIGN=alClient;LEFT=3;WIDTH=9;\n");
    // The second View is refused for its name. It must neither publish a frame nor change the
    // first one's.
    EXPECT_THAT(ParseErrors(), ElementsAre("Error: Defined NAME \"View\" is previously known. | Line: "
                                           "COMPONENT=THANDLEPANEL;PARENT=W;NAME=View;LEFT=1;"));
    const QWidget *view = Find<QWidget>(QStringLiteral("View"));
    ASSERT_NE(view, nullptr);
    const quint32 handle = quint32(view->winId());
    // Three panels with six lines each: one removal and five fields. The refused View adds none.
    ASSERT_EQ(engine.lines.size(), 18u);
    // The old entry is removed before the fields are made, so nothing from an earlier panel of
    // that name is left under it.
    EXPECT_EQ(std::vector<std::string>(engine.lines.begin(), engine.lines.begin() + 6), Calls([handle] {
                  RemoveIfExists(u"/ui/View"_s, LineRun::Echoed);
                  MakeIntField(u"/ui/View.handle"_s, 1, handle);
                  MakeIntField(u"/ui/View.left"_s, 1, 8);
                  MakeIntField(u"/ui/View.top"_s, 1, 16);
                  MakeIntField(u"/ui/View.width"_s, 1, 320);
                  MakeIntField(u"/ui/View.height"_s, 1, 200);
              }));
    // Numbers go out unsigned.
    EXPECT_EQ(engine.lines[8], Line([] { MakeIntField(u"/ui/Left.left"_s, 1, 4294967291u); }));
    // The client-aligned panel reports the window's client area.
    EXPECT_EQ(engine.lines[14], Line([] { MakeIntField(u"/ui/Whole.left"_s, 1, 0); }));
    // LEFT=3 and WIDTH=9 give way to the alignment. Publishing before the panel is aligned would
    // send those numbers instead.
    EXPECT_EQ(engine.lines[16], Line([] { MakeIntField(u"/ui/Whole.width"_s, 1, 400); }));
    EXPECT_EQ(engine.lines[17], Line([] { MakeIntField(u"/ui/Whole.height"_s, 1, 300); }));
    // A handle panel gets Tag 1 without an EVENT key, unlike the plain panel, which has 0.
    EXPECT_EQ(form->FScriptComponents[form->FindScriptComponent(QStringLiteral("View"))].Tag, 1);
}

TEST_F(FormPassTest, APageControlsPagesComeFromItsTabSheets)
{
    StartRecording();
    Parse("#COMPONENT=TFORM;NAME=W;\n"
          "#COMPONENT=TPAGECONTROL;PARENT=W;NAME=Pages;WIDTH=300;HEIGHT=200;ACTIVEPAGEINDEX=1;\n"
          "#COMPONENT=TTABSHEET;PARENT=Pages;NAME=First;CAPTION=One;EVENT=True;\n"
          "#COMPONENT=TTABSHEET;PARENT=Pages;NAME=Second;CAPTION=Two;HINT=h;\n"
          "#COMPONENT=TLABEL;PARENT=Second;NAME=OnSecond;\n"
          "#COMPONENT=TGROUPBOX;PARENT=W;NAME=G;\n"
          "#COMPONENT=TTABSHEET;PARENT=G;NAME=Astray;\n"
          "#COMPONENT=TPAGECONTROL;PARENT=W;NAME=Bare;STYLE=tsNoTabs;\n");
    // A tab sheet needs a page control as its parent. A group box exists under that name but is
    // refused as well.
    EXPECT_THAT(ParseErrors(),
                ElementsAre("Error: Defined PARENT \"G\" cannot hold a TTABSHEET. | Line: "
                            "COMPONENT=TTABSHEET;PARENT=G;NAME=Astray;"));
    auto *pages = Find<QTabWidget>(QStringLiteral("Pages"));
    ASSERT_EQ(pages->count(), 2);
    // The index came before the pages: the first page added is current.
    EXPECT_EQ(pages->currentIndex(), 0);
    EXPECT_EQ(pages->tabText(1), QStringLiteral("Two"));
    auto *second = Find<TScriptPage>(QStringLiteral("Second"));
    EXPECT_EQ(pages->widget(1), second);
    // Controls on a page are children of its client widget, not of the page itself.
    EXPECT_EQ(Find<QWidget>(QStringLiteral("OnSecond"))->parentWidget(), second->Client());
    EXPECT_TRUE(Find<QTabWidget>(QStringLiteral("Bare"))->tabBar()->isHidden());

    recording->handled.clear();
    // Each switch reports the page that is left before the page that appears. Second has no EVENT
    // key, yet its calls are recorded like First's.
    pages->setCurrentIndex(1);
    pages->setCurrentIndex(0);
    EXPECT_THAT(recording->handled, ElementsAre("ScriptFormHide First", "ScriptFormShow Second",
                                                "ScriptFormHide Second", "ScriptFormShow First"));
}

TEST_F(FormPassTest, AScrollBoxsInnerAreaHoldsItsControls)
{
    StartRecording();
    Parse("#COMPONENT=TFORM;NAME=W;\n"
          "#COMPONENT=TSCROLLBOX;PARENT=W;NAME=S;WIDTH=100;HEIGHT=100;HINT=h;\n"
          "#COMPONENT=TLABEL;PARENT=S;NAME=Far;LEFT=300;TOP=200;WIDTH=50;HEIGHT=40;\n"
          "#COMPONENT=TPANEL;PARENT=S;NAME=Top;ALIGN=alTop;HEIGHT=20;\n");
    EXPECT_THAT(ParseErrors(), IsEmpty());
    auto *box = Find<TScriptScrollBox>(QStringLiteral("S"));
    ASSERT_NE(box, nullptr);
    auto *far = Find<QWidget>(QStringLiteral("Far"));
    EXPECT_EQ(far->parentWidget(), box->Client());
    // The inner area reaches to the far corner of the label: 300 + 50 = 350 wide and 200 + 40 =
    // 240 high. That is more than the box's 100 by 100.
    EXPECT_EQ(box->Client()->minimumSize(), QSize(350, 240));
    far->move(10, 10);
    // Moving the label shrinks the area again, to 10 + 50 = 60 by 10 + 40 = 50, with no call in
    // between: the area follows its controls.
    EXPECT_EQ(box->Client()->minimumSize(), QSize(60, 50));
}

}  // namespace
