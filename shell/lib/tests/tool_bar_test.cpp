// The graphic view's tool bar on the fake engine: the lines its buttons,
// menus and layer edit send, and the state it reads back from "getg".
#include "camera/ril_camera_form.h"
#include "core/engine_binding.h"
#include "host/ril_core.h"
#include "protocol/graphic_state.h"
#include "status/ril_status_form.h"
#include "testing/fake_engine.h"
#include "testing/shell_test.h"
#include "toolbar/ril_tool_bar_control.h"

#include <QAction>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using namespace Qt::StringLiterals;

namespace {

using Bar = TRILToolBarControl;

// A tool bar for the graphic "/g" over a map.
class ToolBarTest : public ShellTest {
protected:
    ToolBarTest()
    {
        core.Initialize(QStringLiteral("/nonexistent/"), QString(), QString(), 10);
        engine.AddGraphic("/g", 0, nullptr);
        // With a map the bar offers topology and links; an empty name, set in a later test, hides
        // both.
        engine.SetGraphicMap("/g", "som");
        bar.GraphicPath = QStringLiteral("/g");
        bar.show();
        // Whatever the setup sent is dropped, so that a test compares only its own lines.
        engine.lines.clear();
    }

    // The "getg" replies of a graphic with these en list, topology, sons and
    // layer lines (an empty text: no line).
    void Reply(const std::string &en, bool topo, bool sons, const std::string &layer)
    {
        // A setting that is off is answered by no line at all, not by a line that says off.
        const auto lines = [](bool given, const std::string &line) {
            return given ? std::vector<std::string>{line} : std::vector<std::string>{};
        };
        // The replies are keyed by the protocol's own read calls, so the tests do not spell out
        // the text of the commands. The kinds reply has two lines, and the load looks for the
        // enabled words in the second.
        engine.ScriptCalls([&] { ReadShownKinds(g); }, {{}, {"dis g all", "en g " + en}, 0, {}});
        engine.ScriptCalls([&] { ReadTopologyShown(g); }, {{}, lines(topo, "topo g -on"), 0, {}});
        engine.ScriptCalls([&] { ReadSonsShown(g); }, {{}, lines(sons, "sons g -on"), 0, {}});
        engine.ScriptCalls([&] { ReadLayer(g); }, {{}, lines(!layer.empty(), layer), 0, {}});
    }

    // What an action is to send, as the protocol's calls.
    std::vector<std::string> Calls(const std::function<void()> &calls) { return engine.LinesOf(calls); }
    // After every change the graphic is drawn again.
    void Redraw() { RedrawIfExists(g); }

    // The same path the constructor gives the bar, so that expected and sent lines name one
    // graphic.
    const QString g = u"/g"_s;

    void Press(int button, Qt::MouseButton mouse = Qt::LeftButton)
    {
        QTest::mouseClick(bar.SpeedButtons[button], mouse);
    }

    std::vector<int> DownButtons() const
    {
        // The numbers come out in rising order, so an ElementsAre list has to name the buttons in
        // the order of their indices.
        std::vector<int> down;
        for (int i = 0; i < Bar::SpeedButtonCount; i++)
            if (bar.SpeedButtons[i]->isChecked())
                down.push_back(i);
        return down;
    }

    QAction *ShowItem(const char *word) const
    {
        // An item is found by the engine word in its data, not by its caption. Null means that the
        // menu has no such word.
        for (QAction *item : bar.ShowMenu->actions())
            if (item->data().toString() == QLatin1String(word))
                return item;
        return nullptr;
    }

    QStringList CheckedShowWords() const
    {
        // The words follow the order of the menu, not that of the engine's reply.
        QStringList words;
        for (QAction *item : bar.ShowMenu->actions())
            if (item->isChecked())
                words.append(item->data().toString());
        return words;
    }

    // Declared ahead of core and bar, so the fake engine is there before they are built and until
    // after they are destroyed.
    FakeEngine engine;
    TRILCore core;
    TRILToolBarControl bar;
};

TEST_F(ToolBarTest, TheControlsShowTheirHintsGlyphsAndMenus)
{
    EXPECT_EQ(bar.ControlKind, 1);
    EXPECT_EQ(bar.LayerLabel->text(), QStringLiteral("Layer:"));
    EXPECT_EQ(bar.LayerEdit->minimum(), 0);
    EXPECT_EQ(bar.LayerEdit->maximum(), 1000);
    EXPECT_FALSE(bar.LayerEdit->wrapping());
    EXPECT_EQ(bar.LayerEdit->toolTip(), QStringLiteral("Visible TS-SOM layer"));
    EXPECT_EQ(bar.ShowButton->toolTip(), QStringLiteral("Enable/disable states of the graphic"));
    // It writes an SVG drawing, and says so.
    EXPECT_EQ(bar.EMFButton->text(), QStringLiteral("SVG"));
    EXPECT_THAT(bar.EMFButton->toolTip().toStdString(), ::testing::HasSubstr("SVG"));
    EXPECT_EQ(bar.SpeedButtons[Bar::MULTI]->toolTip(),
              QStringLiteral("Toggle multi-layer TS-SOM visualization"));
    for (QToolButton *button : bar.SpeedButtons) {
        EXPECT_FALSE(button->icon().isNull()) << button->toolTip().toStdString();
        EXPECT_FALSE(button->isChecked());
        EXPECT_EQ(button->size(), QSize(23, 22));
    }
    // ROTATE opens a window and has no state to show, unlike the toggles.
    EXPECT_FALSE(bar.SpeedButtons[Bar::ROTATE]->isCheckable());
    EXPECT_EQ(bar.SpeedButtons[Bar::CONT]->x(), 512);

    const QList<QAction *> items = bar.ShowMenu->actions();
    // The positions below are fixed, so the count must hold before they are read.
    ASSERT_EQ(items.size(), 26);
    EXPECT_TRUE(items[20]->isSeparator());
    EXPECT_EQ(items[0]->text(), QStringLiteral("Frame for subgraph (fg)"));
    EXPECT_EQ(items[24]->text(), QStringLiteral("Labels for bars only in the first subgraph (barlab1)"));
    EXPECT_EQ(items[25]->data().toString(), QStringLiteral("ldgrlab"));
    EXPECT_EQ(bar.MEUserSystemItem->toolTip(),
              QStringLiteral("Run user system level mouse click event macro"));
    EXPECT_THAT(boxes, IsEmpty());
}

TEST_F(ToolBarTest, EachToggleSendsItsWordOnAndThenOffAndARightClickNothing)
{
    // Makes the expected call for a button that switches one word of the enabled list. TOPO and
    // LINKS have calls of their own instead.
    const auto kind = [this](const char *word) {
        return [this, word](bool on) { ShowKind(g, QLatin1String(word), on, LineRun::Echoed); };
    };
    // Some button names do not match the word sent: BARS sends barflat, RLAB sends reclab and FLAB
    // sends rlab.
    const std::pair<int, std::function<void(bool)>> cases[] = {
        {Bar::AXIS, kind("axis")},    {Bar::FG, kind("fg")},
        {Bar::BG, kind("bg")},        {Bar::TOPO, [this](bool on) { ShowTopology(g, on); }},
        {Bar::BARS, kind("barflat")}, {Bar::VERT, kind("barvert")},
        {Bar::DATA, kind("datplc")},  {Bar::LINKS, [this](bool on) { ShowSons(g, on); }},
        {Bar::RLAB, kind("reclab")},  {Bar::FLAB, kind("rlab")},
        {Bar::TRAJ, kind("traj")},    {Bar::CONT, kind("cntr")},
    };
    for (const auto &toggle : cases) {
        // Named, not bound: clang 14 lets no lambda capture a structured binding.
        const int button = toggle.first;
        const std::function<void(bool)> &show = toggle.second;
        SCOPED_TRACE(bar.SpeedButtons[button]->toolTip().toStdString());
        engine.lines.clear();
        // The right click comes after the clearing, so the exact comparison below also proves that
        // it sent nothing.
        Press(button, Qt::RightButton);
        EXPECT_FALSE(bar.SpeedButtons[button]->isChecked());
        Press(button);
        EXPECT_TRUE(bar.SpeedButtons[button]->isChecked());
        Press(button);
        EXPECT_FALSE(bar.SpeedButtons[button]->isChecked());
        // Four calls in this order: on, redraw, off, redraw. A change without its redraw would
        // fail here.
        EXPECT_EQ(engine.lines, Calls([&] {
                      show(true);
                      Redraw();
                      show(false);
                      Redraw();
                  }));
    }
}

TEST_F(ToolBarTest, MultiKeepsTheLowestLayerAndLayerChangesRespectIt)
{
    // QSpinBox reports a changed value even when it is set from code, so setValue is enough to
    // make the bar send the layer. MULTI is up, so no lowest layer goes with it.
    bar.LayerEdit->setValue(3);
    EXPECT_EQ(engine.lines, Calls([&] {
                  ShowLayer(g, 3, std::nullopt);
                  Redraw();
              }));

    // Down at the first press; the second press (while down) takes the edit's
    // layer as the lowest and lets the button come up.
    Press(Bar::MULTI);
    bar.LayerEdit->setValue(2);
    // MULTI is down at this press, so the edit's 2 becomes the lowest layer and the button comes
    // up.
    Press(Bar::MULTI);
    EXPECT_EQ(bar.MinimumLayer, 2);
    // The third press puts MULTI down again and leaves the lowest layer at 2.
    Press(Bar::MULTI);
    ASSERT_TRUE(bar.SpeedButtons[Bar::MULTI]->isChecked());

    engine.lines.clear();
    // Layer 1 lies below the lowest layer 2, so nothing is sent; layer 3 below is sent together
    // with that 2.
    bar.LayerEdit->setValue(1);
    EXPECT_THAT(engine.lines, IsEmpty());
    bar.LayerEdit->setValue(3);
    EXPECT_EQ(engine.lines, Calls([&] {
                  ShowLayer(g, 3, 2);
                  Redraw();
              }));

    // With MULTI down and a lowest layer of -1, no layer is sent, neither 5 nor 0.
    bar.MinimumLayer = -1;
    engine.lines.clear();
    bar.LayerEdit->setValue(5);
    bar.LayerEdit->setValue(0);
    EXPECT_THAT(engine.lines, IsEmpty());
}

TEST_F(ToolBarTest, ALoadSetsTheButtonsFromWholeWordsOfTheEnabledList)
{
    // Ten words plus topology and sons account for the twelve buttons expected. The words are
    // deliberately not in button order, as the position in the list must not matter.
    Reply("axis barvert barflat datplc reclab rlab traj cntr fg bg ", true, true, "");
    bar.LoadGraphicState(QString());
    EXPECT_THAT(DownButtons(), ElementsAre(Bar::AXIS, Bar::FG, Bar::BG, Bar::TOPO, Bar::BARS, Bar::VERT,
                                           Bar::DATA, Bar::LINKS, Bar::RLAB, Bar::FLAB, Bar::TRAJ, Bar::CONT));

    // Words inside longer words enable nothing; topology and sons are off.
    Reply("saxis cntrlab ndatplc barlab1 ldgrlab ", false, false, "");
    // A plain text search would go wrong here: "saxis" holds axis, "cntrlab" holds cntr and rlab,
    // and "ndatplc" holds datplc.
    bar.LoadGraphicState(QString());
    EXPECT_THAT(DownButtons(), IsEmpty());
    // Topology being off only releases the button. It stays in view because the graphic has a map.
    EXPECT_FALSE(bar.SpeedButtons[Bar::TOPO]->isHidden());

    // A reply that is not two lines changes nothing.
    bar.SpeedButtons[Bar::AXIS]->setChecked(true);
    engine.ScriptCalls([&] { ReadShownKinds(g); }, {{}, {"en g axis "}, 0, {}});
    engine.lines.clear();
    bar.LoadGraphicState(QString());
    // The load stops after the first read: topology, sons and layer are not asked for.
    EXPECT_EQ(engine.lines, Calls([&] { ReadShownKinds(g); }));
    EXPECT_TRUE(bar.SpeedButtons[Bar::AXIS]->isChecked());
}

TEST_F(ToolBarTest, ALayerReplySetsTheEditAndTheLowestLayer)
{
    struct Case {
        const char *path;
        const char *reply;
        int layer;
        bool multi;
        int minimum;
    };
    // The minimum is 7 before each load; "-2" leaves it alone. Options are
    // whole words after the graphic's name, so a name holding "-l" is no
    // option.
    const Case cases[] = {
        {"/g", "layer g -l 4 -min -2", 4, false, 7},
        {"/g", "layer g -l 4 -min 1", 4, true, 1},
        {"/g", "layer g -l 4 -min x", 4, false, -1},
        {"/ui/map-large", "layer /ui/map-large -l 4 -min -2", 4, false, 7},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.reply);
        const std::string path = c.path;
        engine.AddGraphic(path, 0, nullptr);
        engine.SetGraphicMap(path, "som");
        const QString graphic = QString::fromLatin1(c.path);
        // The enabled list is empty, but the reply has its two lines, so the load goes on to the
        // layer.
        engine.ScriptCalls([&] { ReadShownKinds(graphic); }, {{}, {"dis x all", "en x "}, 0, {}});
        engine.ScriptCalls([&] { ReadLayer(graphic); }, {{}, {c.reply}, 0, {}});
        bar.GraphicPath = QString::fromLatin1(c.path);
        // The edit starts at 0 so that the loaded 4 is a change and is reported. The lines are
        // cleared only afterwards, since this setValue may send a layer itself.
        bar.LayerEdit->setValue(0);
        bar.MinimumLayer = 7;
        engine.lines.clear();
        bar.LoadGraphicState(QString());
        EXPECT_EQ(bar.LayerEdit->value(), c.layer);
        // A lowest layer of 1 puts MULTI down, while -2 and the unreadable "x" leave it up. The
        // "x" also sets the minimum to -1, where -2 keeps the 7.
        EXPECT_EQ(bar.SpeedButtons[Bar::MULTI]->isChecked(), c.multi);
        EXPECT_EQ(bar.MinimumLayer, c.minimum);
        // The new layer is sent while MULTI is still up.
        EXPECT_THAT(engine.lines,
                    ::testing::Contains(Calls([&] { ShowLayer(graphic, 4, std::nullopt); }).front()));
    }
}

TEST_F(ToolBarTest, AGraphicWithoutAMapHidesTopologyAndLinks)
{
    Reply("axis ", true, true, "");
    // The scripted replies still say that topology and sons are on, so it is the absent map that
    // hides the two buttons.
    engine.SetGraphicMap("/g", "");
    bar.LoadGraphicState(QString());
    EXPECT_TRUE(bar.SpeedButtons[Bar::TOPO]->isHidden());
    EXPECT_TRUE(bar.SpeedButtons[Bar::LINKS]->isHidden());
    EXPECT_FALSE(bar.SpeedButtons[Bar::AXIS]->isHidden());

    TRILToolBarControl missing;
    missing.GraphicPath = QStringLiteral("/nothing");
    // The engine does not know this graphic, but a complete kinds reply is scripted; without it
    // the load would stop before it reaches the hiding of the buttons.
    engine.ScriptCalls([&] { ReadShownKinds(u"/nothing"_s); },
                       {{}, {"dis nothing all", "en nothing "}, 0, {}});
    missing.LoadGraphicState(QString());
    EXPECT_TRUE(missing.SpeedButtons[Bar::TOPO]->isHidden());
}

TEST_F(ToolBarTest, TheShowMenuChecksTheEnabledWordsAndAnItemSwitchesItsWord)
{
    bar.ShowButton->click();
    // No enabled list has been scripted yet, and without one the menu does not open.
    EXPECT_FALSE(bar.ShowMenu->isVisible());

    Reply("cntrlab barlab1 rlab ", false, false, "");
    bar.ShowButton->click();
    EXPECT_TRUE(bar.ShowMenu->isVisible());
    // The menu opens at the button's left edge, 24 pixels below its top.
    EXPECT_EQ(bar.ShowMenu->pos(), bar.ShowButton->mapToGlobal(QPoint(0, 24)));
    EXPECT_EQ(CheckedShowWords(), QStringList({"cntrlab", "rlab", "barlab1"}));
    bar.ShowMenu->hide();

    // The last argument runs when the command arrives and replaces the replies, so the load that
    // follows finds barflat on, as if the engine had carried out the switch.
    engine.ScriptCalls([&] { ShowKind(g, u"barflat"_s, true, LineRun::Echoed); },
                       {{}, {}, 0, [this] { Reply("barflat ", false, false, ""); }});
    engine.lines.clear();
    ShowItem("barflat")->trigger();
    // After the switch and the redraw the bar reads the whole state again, in the order of a load.
    EXPECT_EQ(engine.lines, Calls([&] {
                  ShowKind(g, u"barflat"_s, true, LineRun::Echoed);
                  Redraw();
                  ReadShownKinds(g);
                  ReadTopologyShown(g);
                  ReadSonsShown(g);
                  ReadLayer(g);
              }));
    EXPECT_TRUE(bar.SpeedButtons[Bar::BARS]->isChecked());

    engine.lines.clear();
    // rlab was ticked when the menu was opened, so its item sends the word off. Only the first
    // line is compared, as the redraw and the reads come after it.
    ShowItem("rlab")->trigger();
    EXPECT_EQ(engine.lines.front(), Calls([&] { ShowKind(g, u"rlab"_s, false, LineRun::Echoed); }).front());
}

TEST_F(ToolBarTest, TheMEMenuPopsUpUnderItsButtonAndSendsNothing)
{
    QTest::mouseClick(bar.MEButton, Qt::LeftButton);
    EXPECT_TRUE(bar.MEMenu->isVisible());
    EXPECT_EQ(bar.MEMenu->pos(), bar.MEButton->mapToGlobal(QPoint(0, 24)));
    bar.MEMenu->hide();
    bar.MEUserSystemItem->trigger();
    // Triggering the item does not move the tick, which stays with the system item.
    EXPECT_FALSE(bar.MEUserSystemItem->isChecked());
    EXPECT_TRUE(bar.MESystemItem->isChecked());
    EXPECT_THAT(engine.lines, IsEmpty());
}

TEST_F(ToolBarTest, StatusAndRotateOpenTheirWindowsForTheGraphic)
{
    // Set before either window opens, since both are expected to take this size for their font.
    GraphicFontSize = 13;
    bar.StatusButton->click();
    // The form is reached through a global pointer, so it must be there before the checks below
    // use it.
    ASSERT_TRUE(StatusForm);
    EXPECT_TRUE(StatusForm->isVisible());
    EXPECT_EQ(StatusForm->windowTitle(), QStringLiteral("Status: /g"));
    EXPECT_EQ(StatusForm->font().pointSize(), 13);

    // Any mouse button opens the camera, and ROTATE never stays down.
    QTest::mouseClick(bar.SpeedButtons[Bar::ROTATE], Qt::RightButton);
    ASSERT_TRUE(CameraForm);
    EXPECT_TRUE(CameraForm->isVisible());
    EXPECT_EQ(CameraForm->windowTitle(), QStringLiteral("Graph viewp: /g"));
    EXPECT_EQ(CameraForm->font().pointSize(), 13);
    // The camera window is already open by now; a left click must not leave the button down
    // either.
    Press(Bar::ROTATE);
    EXPECT_FALSE(bar.SpeedButtons[Bar::ROTATE]->isChecked());
}

TEST_F(ToolBarTest, EMFAsksForAFileAndExportsOnlyWhenOneIsChosen)
{
    QStringList exported;
    bar.OnExportMetafile = [&exported](const QString &FileName) { exported.append(FileName); };
    // No answer is set yet, so this click asks for a file and gets none, and nothing may be
    // exported.
    QTest::mouseClick(bar.EMFButton, Qt::RightButton);
    saveAnswer = QStringLiteral("/tmp/picture.svg");
    QTest::mouseClick(bar.EMFButton, Qt::LeftButton);
    // Two equal filters: both clicks asked for a file, the right one as well, though only the
    // second led to an export.
    EXPECT_EQ(saveFilters, std::vector<QString>(2, QStringLiteral("SVG drawing (*.svg)")));
    EXPECT_EQ(exported, QStringList({"/tmp/picture.svg"}));
    EXPECT_THAT(engine.lines, IsEmpty());
}

TEST_F(ToolBarTest, AGlyphThatCannotBeLoadedAsksTheProgramToEnd)
{
    // An unknown name gives a null glyph, one message box and one request to quit. The fixture
    // counts the request, so the test can go on and check all three.
    EXPECT_TRUE(LoadToolBarGlyph(QStringLiteral("NOPE")).isNull());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].first, QStringLiteral("RESOURCE LOAD ERROR"));
    EXPECT_EQ(boxes[0].second, QStringLiteral("Unable to load (bitmap) resource NOPE"));
    EXPECT_EQ(quits, 1);
}

}  // namespace
