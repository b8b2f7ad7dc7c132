// The engine's views in a described window: the graphic view's names, tool
// bars and click flags, and a console that engine output reaches.
#include "core/engine_binding.h"
#include "graphic/ril_graphic_view.h"
#include "host/ril_core.h"
#include "testing/form_pass_fixture.h"
#include "views/ril_command_view.h"
#include "views/ril_grid_view.h"

#include <QListWidget>
#include <QTest>

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// The window is described twice, the second time after #APPNAME=kov;. The prefix turns the second
// W and Map into kov_W and kov_Map, so the repeated names do not clash, and both views can be
// compared side by side.
TEST_F(FormPassTest, AGraphicViewIsNamedUnderUiAndTakesItsToolsAndFlags)
{
    StartRecording();
    Parse("#COMPONENT=TFORM;NAME=W;\n"
          "#COMPONENT=TRILGRAPHICVIEW;PARENT=W;NAME=Map;LEFT=4;TOP=5;WIDTH=200;HEIGHT=150;HINT=h;\n"
          "#APPNAME=kov;\n"
          "#COMPONENT=TFORM;NAME=W;\n"
          "#COMPONENT=TRILGRAPHICVIEW;PARENT=W;NAME=Map;TOOLS=True;FLAGS=2;EVENT=True;\n");
    EXPECT_THAT(ParseErrors(), IsEmpty());
    auto *map = Find<TRILGraphicView>(QStringLiteral("Map"));
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->GetRILName(), QStringLiteral("Map"));
    EXPECT_EQ(map->GetFullPath(), QStringLiteral("/ui/Map"));
    EXPECT_EQ(map->geometry(), QRect(4, 5, 200, 150));
    EXPECT_EQ(map->ToolBar, nullptr);
    // A line without FLAGS leaves the flags at 7, while the prefixed view below takes the 2 of its
    // own line.
    EXPECT_EQ(map->GetMouseEventFlags(), 7);
    EXPECT_EQ(map->toolTip(), QStringLiteral("h"));

    auto *prefixed = Find<TRILGraphicView>(QStringLiteral("kov_Map"));
    ASSERT_NE(prefixed, nullptr);
    EXPECT_EQ(prefixed->GetFullPath(), QStringLiteral("/ui/kov_Map"));
    EXPECT_NE(prefixed->ToolBar, nullptr);
    EXPECT_NE(prefixed->SideBar, nullptr);
    EXPECT_EQ(prefixed->GetMouseEventFlags(), 2);
    // EVENT=True on the line shows up as Tag 1 in the component's entry.
    EXPECT_EQ(form->FScriptComponents[form->FindScriptComponent(QStringLiteral("kov_Map"))].Tag, 1);
    // A gesture on the view reaches the window's handler, not the view's own
    // click macro.
    recording->handled.clear();
    // The two passes have already sent lines of their own. They are dropped here, so an empty list
    // after the click means that the click sent nothing.
    engine.lines.clear();
    QTest::mouseClick(map->PaintBox, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_THAT(recording->handled, ElementsAre("ScriptGraphicViewClick Map"));
    EXPECT_TRUE(engine.lines.empty());
    // Graphic views made afterwards get their bars again.
    EXPECT_TRUE(form->RILCore->GetTools());
    // This view has no description line that could ask for tools, yet it gets a bar. The missing
    // TOOLS of the first Map must therefore not outlast that one view.
    TRILGraphicView later;
    EXPECT_NE(later.ToolBar, nullptr);
}

TEST_F(FormPassTest, EngineOutputReachesADescribedConsole)
{
    StartRecording();
    Parse("#COMPONENT=TFORM;NAME=W;\n"
          "#COMPONENT=TRILCOMMANDVIEW;PARENT=W;NAME=Console;ALIGN=alClient;\n"
          "#COMPONENT=TRILGRIDVIEW;PARENT=W;NAME=Grid;LEFT=1;TOP=2;WIDTH=300;HEIGHT=100;\n");
    EXPECT_THAT(ParseErrors(), IsEmpty());
    auto *console = Find<TRILCommandView>(QStringLiteral("Console"));
    ASSERT_NE(console, nullptr);
    EXPECT_EQ(console->GetRILName(), QStringLiteral("Console"));
    EXPECT_EQ(Find<TRILGridView>(QStringLiteral("Grid"))->geometry(), QRect(1, 2, 300, 100));
    // The answer has to be scripted before the command runs: the fake engine then gives the one
    // output line "hello" for exactly this command text.
    engine.Script("echo hello", {{"hello"}, {}, 0, {}});
    form->RILCore->RunCommand(QStringLiteral("echo hello"));
    bool seen = false;
    // The list is searched instead of checked at a fixed row, because the console may show other
    // lines as well.
    for (int i = 0; i < console->OutputList->count(); i++)
        seen = seen || console->OutputList->item(i)->text() == u"hello";
    EXPECT_TRUE(seen);
}

}  // namespace
