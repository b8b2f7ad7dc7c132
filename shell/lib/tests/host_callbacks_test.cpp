// The show, showfz and update callbacks on the fake engine: which display
// list is built, which windows open and which views reload.
#include "host/host_callbacks.h"
#include "core/engine_binding.h"
#include "graphic/ril_form.h"
#include "graphic/ril_graphic_view.h"
#include "host/ril_core.h"
#include "protocol/graphic_state.h"
#include "protocol/name_space.h"
#include "testing/display_list.h"
#include "testing/fake_engine.h"
#include "testing/graphic_windows.h"
#include "testing/shell_test.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTemporaryDir>

#include <gmock/gmock.h>

#include <cstdlib>
#include <cstring>

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

using namespace Qt::StringLiterals;

namespace {

// Tests add graphics to the fake engine, call the callbacks as the engine would and inspect the
// windows, their views and the recorded calls. What a view drew is judged by the colour of its
// centre pixel. The core is held by pointer so that a test can end it while the engine still
// stands.
class HostCallbacksTest : public ShellTest {
protected:
    HostCallbacksTest()
    {
        core = std::make_unique<TRILCore>();
        core->Initialize(folder.path() + u'/', QString(), QString(), 10);
        // The ellipse covers the centre of the picture, where CentreOf looks, and shows there as
        // red. Tests that need to see a reload swap in a list with another colour.
        list.Ellipse(0.5f, 0.5f, 0.1f, 1002, 1002);
    }

    static int Show(const char *path, int hidden = 0)
    {
        return ShowGraphicCallback(&EngineRoot, path, 0, 0, 0, 0, nullptr, nullptr, hidden);
    }

    static TRILGraphicView *ViewOf(TRILForm *form) { return form->findChild<TRILGraphicView *>(); }

    // Reads the view's own back buffer, so the result does not depend on what the screen shows or
    // on other windows lying on top.
    static QRgb CentreOf(const TRILGraphicView *view)
    {
        return view->BackBuffer.pixel(view->PaintBox->width() / 2, view->PaintBox->height() / 2);
    }

    // Counts exact matches of the whole call text; 0 means the call has not been made so far.
    size_t CallCount(const std::string &call) const
    {
        return static_cast<size_t>(std::count(engine.calls.begin(), engine.calls.end(), call));
    }

    FakeEngine engine;
    QTemporaryDir folder;
    std::unique_ptr<TRILCore> core;
    DisplayList list;
};

TEST_F(HostCallbacksTest, ShowOpensACentredWindowWhoseViewShowsTheGraphic)
{
    engine.AddGraphic("/g", GRAPHIC_VIEW_NET, list.Head());
    EXPECT_EQ(Show("/g"), 0);
    ASSERT_EQ(OpenGraphicWindows().size(), 1);
    TRILForm *form = OpenGraphicWindows()[0];
    EXPECT_EQ(form->windowTitle(), QStringLiteral("/g"));
    EXPECT_EQ(form->Tag, -1);
    EXPECT_EQ(form->size(), QSize(580, 540));
    EXPECT_TRUE(form->isVisible());
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The distance is the sum of the horizontal and vertical offsets, and a few pixels are allowed
    // instead of an exact match.
    EXPECT_LE((form->geometry().center() - screen.center()).manhattanLength(), 4);
    TRILGraphicView *view = ViewOf(form);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->GetRILName(), QStringLiteral("/g"));
    EXPECT_EQ(view->GetFullPath(), QStringLiteral("/g"));
    EXPECT_EQ(ViewList.last(), view);
    EXPECT_EQ(CentreOf(view), qRgb(255, 0, 0));
    // The flag must be down again once the window is open, because a show that finds it set opens
    // nothing.
    EXPECT_FALSE(OpeningGraphicWindow);

    // Closing frees the window and its view.
    QPointer<TRILForm> closed = form;
    form->close();
    // The closed window is deleted by a posted event. No event loop runs here, so the event is
    // delivered by hand; without this the pointer would still be set.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(closed);
    EXPECT_THAT(ViewList, IsEmpty());
}

TEST_F(HostCallbacksTest, TheBuildFollowsTheGraphicsKindAndItsErrorsStillOpenTheWindow)
{
    // The -2 in viewMode is a marker of this test that selects AddGraphicFrame; it is not passed
    // to the engine as a mode.
    struct Case {
        const char *path;
        int viewMode;  // -2: a graphic frame
        int buildResult;
        std::string call;
        QString box;
    };
    // An unbound graphic is built as a vector one. A failed build is reported in words that fit
    // the kind (Netgraph, Vecgraph or Frame), yet the callback still returns 0 and the window
    // opens.
    const Case cases[] = {
        {"/net", GRAPHIC_VIEW_NET, 0, "RIL_set_graphic_lowlevelimg /net net", {}},
        {"/vec", GRAPHIC_VIEW_VECTOR, 0, "RIL_set_graphic_lowlevelimg /vec vec", {}},
        {"/unbound", GRAPHIC_VIEW_UNBOUND, 0, "RIL_set_graphic_lowlevelimg /unbound vec", {}},
        {"/frame", -2, 0, "RIL_set_grpfrm_lowlevelimg /frame", {}},
        {"/badnet", GRAPHIC_VIEW_NET, -5, "RIL_set_graphic_lowlevelimg /badnet net",
         QStringLiteral("Netgraph /badnet has an error -5.")},
        {"/badvec", GRAPHIC_VIEW_VECTOR, -3, "RIL_set_graphic_lowlevelimg /badvec vec",
         QStringLiteral("Vecgraph /badvec has an error -3.")},
        {"/badframe", -2, -2, "RIL_set_grpfrm_lowlevelimg /badframe",
         QStringLiteral("Frame /badframe has an error -2.")},
    };
    for (const Case &c : cases) {
        if (c.viewMode == -2)
            engine.AddGraphicFrame(c.path, list.Head());
        else
            engine.AddGraphic(c.path, c.viewMode, list.Head());
        engine.buildResults[c.path] = c.buildResult;
        boxes.clear();
        // Windows of earlier cases stay open, so each case checks for one more than before rather
        // than for a fixed number.
        const qsizetype windows = OpenGraphicWindows().size();
        EXPECT_EQ(Show(c.path), 0) << c.path;
        EXPECT_THAT(engine.calls, Contains(c.call));
        EXPECT_EQ(OpenGraphicWindows().size(), windows + 1) << c.path;
        if (c.box.isEmpty()) {
            EXPECT_THAT(boxes, IsEmpty()) << c.path;
        } else {
            // The first box must be the build error; the check leaves room for further boxes after
            // it.
            ASSERT_FALSE(boxes.empty()) << c.path;
            EXPECT_EQ(boxes[0], std::make_pair(QStringLiteral("Error"), c.box));
        }
    }
    // The frame's view drew the frame's list.
    for (TRILForm *form : OpenGraphicWindows()) {
        if (form->windowTitle() == QStringLiteral("/frame")) {
            EXPECT_EQ(CentreOf(ViewOf(form)), qRgb(255, 0, 0));
        }
    }
}

TEST_F(HostCallbacksTest, ShowOpensNothingForNoGraphicNoPathOrWhileAWindowIsBuilt)
{
    // Only the missing graphic is reported as -1. A null path and a show during the opening of
    // another window return 0.
    EXPECT_EQ(Show("/none"), -1);
    EXPECT_EQ(Show(nullptr), 0);
    engine.AddGraphic("/g", GRAPHIC_VIEW_NET, list.Head());
    OpeningGraphicWindow = true;
    EXPECT_EQ(Show("/g"), 0);
    OpeningGraphicWindow = false;
    EXPECT_THAT(OpenGraphicWindows(), IsEmpty());
    // The third show was turned away before the build, so the display list was not touched either.
    EXPECT_THAT(engine.calls, Not(Contains("RIL_set_graphic_lowlevelimg /g net")));
}

TEST_F(HostCallbacksTest, AThirdShowReloadsAllThreeViewsOfTheName)
{
    engine.AddGraphic("/g", GRAPHIC_VIEW_NET, list.Head());
    Show("/g");
    Show("/g");
    DisplayList green;
    green.Ellipse(0.5f, 0.5f, 0.1f, 1003, 1003);
    // The first two windows have already drawn red. They can turn green only if the third show
    // reloads them as well as filling its own window.
    engine.SetDisplayList("/g", green.Head());
    Show("/g");
    ASSERT_EQ(OpenGraphicWindows().size(), 3);
    for (TRILForm *form : OpenGraphicWindows())
        EXPECT_EQ(CentreOf(ViewOf(form)), qRgb(0, 255, 0));
}

TEST_F(HostCallbacksTest, AHiddenShowLeavesThePaintBoxWithoutItsPopupMenu)
{
    core->SetTools(true);
    engine.AddGraphic("/g", GRAPHIC_VIEW_NET, list.Head());
    Show("/g");
    Show("/g", 1);
    for (TRILForm *form : OpenGraphicWindows()) {
        const TRILGraphicView *view = ViewOf(form);
        // Views are listed in the order they were opened, so the first belongs to the plain show
        // and the other to the hidden one.
        const bool hidden = view != ViewList.first();
        EXPECT_EQ(view->PaintBox->contextMenuPolicy() == Qt::CustomContextMenu, !hidden);
    }
}

TEST_F(HostCallbacksTest, ThePathIsCopiedBeforeTheWindowRunsItsCommands)
{
    // The engine's text of the path goes when the window's first command
    // runs; a read after that would be caught.
    engine.AddGraphic("/g", GRAPHIC_VIEW_NET, list.Head());
    // Three bytes: the slash, the g and the terminating zero. The memory is on the heap so that it
    // can be released in the middle of the show.
    char *path = static_cast<char *>(std::malloc(3));
    std::memcpy(path, "/g", 3);
    bool freed = false;
    // The function in the reply runs when the engine gets this command. It overwrites the text
    // before freeing it, so a late read could not find "/g" intact.
    engine.ScriptCalls([] { RedrawIfExists(u"/g"_s); }, {{}, {}, 0, [&] {
                                                             std::memset(path, 'x', 2);
                                                             std::free(path);
                                                             freed = true;
                                                         }});
    EXPECT_EQ(Show(path), 0);
    // If the scripted command had never been sent, the path would have stayed valid and the checks
    // below would prove nothing.
    ASSERT_TRUE(freed);
    ASSERT_EQ(OpenGraphicWindows().size(), 1);
    EXPECT_EQ(ViewOf(OpenGraphicWindows()[0])->GetFullPath(), QStringLiteral("/g"));
    EXPECT_EQ(CentreOf(ViewOf(OpenGraphicWindows()[0])), qRgb(255, 0, 0));
}

TEST_F(HostCallbacksTest, ShowfzOpensTheGrpGraphicOfTheName)
{
    engine.AddGraphic("f.grp", GRAPHIC_VIEW_VECTOR, list.Head());
    engine.AddGraphic("a.grp2", GRAPHIC_VIEW_VECTOR, list.Head());
    // The leading slash is dropped and ".grp" added, giving "f.grp". The next name is found as it
    // stands, and a name without a graphic still returns 0 but opens no window.
    EXPECT_EQ(ShowFuzzyGraphicCallback(&EngineRoot, "/f"), 0);
    EXPECT_EQ(ShowFuzzyGraphicCallback(&EngineRoot, "a.grp2"), 0);
    EXPECT_EQ(ShowFuzzyGraphicCallback(&EngineRoot, "/none"), 0);
    QStringList titles;
    for (TRILForm *form : OpenGraphicWindows())
        titles << form->windowTitle();
    // Sorting makes the comparison independent of the order in which the windows are listed.
    titles.sort();
    EXPECT_THAT(titles, ElementsAre("a.grp2", "f.grp"));
}

TEST_F(HostCallbacksTest, UpdateReloadsTheViewsOfTheNameOrOpensAWindow)
{
    engine.AddGraphic("/g", GRAPHIC_VIEW_NET, list.Head());
    engine.AddGraphic("/h", GRAPHIC_VIEW_NET, list.Head());
    // No name: nothing at all.
    const size_t calls = engine.calls.size();
    EXPECT_EQ(UpdateGraphicCallback(&EngineRoot, nullptr), 0);
    // The count is compared with the one taken before, since setting up the fixture may already
    // have made calls.
    EXPECT_EQ(engine.calls.size(), calls);
    EXPECT_EQ(RefreshGraphicViews(&EngineRoot, "/none", 0, 0, 0, 0, nullptr, nullptr, 0), -1);

    // A name no view shows opens a window, as a show does.
    EXPECT_EQ(UpdateGraphicCallback(&EngineRoot, "/g"), 0);
    ASSERT_EQ(OpenGraphicWindows().size(), 1);
    TRILGraphicView *view = ViewOf(OpenGraphicWindows()[0]);

    // Once shown, a draw reloads that view, also when typed relative to the
    // current directory.
    DisplayList blue;
    blue.Ellipse(0.5f, 0.5f, 0.1f, 1004, 1004);
    engine.SetDisplayList("/g", blue.Head());
    engine.ScriptCalls([] { ResolveEnginePath(u"g"_s); }, {{"/"}, {}, 0, {}});
    EXPECT_EQ(UpdateGraphicCallback(&EngineRoot, "g"), 0);
    // Still one window: the relative name "g" was matched to the view of "/g", which redrew in
    // blue instead of a second window opening.
    EXPECT_EQ(OpenGraphicWindows().size(), 1);
    EXPECT_EQ(CentreOf(view), qRgb(0, 0, 255));

    // A view is found by its full path too.
    view->SetFullPath(QStringLiteral("/h"));
    // The view was opened as "/g" and only its full path now says "/h". Without a match on that
    // path, this call would open a second window.
    EXPECT_EQ(UpdateGraphicCallback(&EngineRoot, "/h"), 0);
    EXPECT_EQ(OpenGraphicWindows().size(), 1);
    EXPECT_EQ(view->GetFullPath(), QStringLiteral("/h"));
}

TEST_F(HostCallbacksTest, WindowsLeftOpenGoBeforeTheEngineShutsDown)
{
    engine.AddGraphic("/g", GRAPHIC_VIEW_NET, list.Head());
    Show("/g");
    ASSERT_EQ(OpenGraphicWindows().size(), 1);
    // Starts as false, so the test also fails if the window is never destroyed.
    bool engineStoodWhenClosed = false;
    QObject::connect(OpenGraphicWindows()[0], &QObject::destroyed, [&] {
        // Runs while the window is being destroyed. A count of 0 at that moment means the engine's
        // root has not been deleted yet.
        engineStoodWhenClosed = CallCount("RIL_delete_rootdir") == 0;
    });
    // Ends the core before the fixture does, with the window still open, so the order of the
    // shutdown can be observed.
    core.reset();
    EXPECT_TRUE(engineStoodWhenClosed);
    EXPECT_THAT(OpenGraphicWindows(), IsEmpty());
}

}  // namespace
