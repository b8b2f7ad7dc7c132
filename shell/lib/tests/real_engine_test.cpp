// The binding, the console, the grid and the graphic windows on the real
// libril.so, in process.
#include "camera/ril_camera_form.h"
#include "core/engine_api.h"
#include "core/engine_binding.h"
#include "graphic/ril_form.h"
#include "graphic/ril_graphic_view.h"
#include "host/ril_core.h"
#include "protocol/click_macro.h"
#include "protocol/option_words.h"
#include "testing/graphic_windows.h"
#include "testing/shell_test.h"
#include "toolbar/ril_tool_bar_control.h"
#include "views/clipboard_frames.h"
#include "views/drop_down_combo_box.h"
#include "views/ril_command_view.h"
#include "views/ril_grid_view.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class RealEngineTest : public ShellTest {
protected:
    RealEngineTest()
    {
        core = std::make_unique<TRILCore>();
        core->Initialize(folder.path() + u'/', QString(), folder.path(), 10);
    }

    QStringList Captured(const QString &line)
    {
        QStringList lines;
        core->RunCommandCaptured(line, lines);
        return lines;
    }

    QTemporaryDir folder;
    std::unique_ptr<TRILCore> core;
};

TEST_F(RealEngineTest, EchoedAndCapturedRunsReachTheirPlaces)
{
    TRILCommandView console;
    core->RunCommand(QStringLiteral("echo hello"));
    ASSERT_EQ(console.OutputList->count(), 2);
    EXPECT_EQ(console.OutputList->item(0)->text(), QStringLiteral("RIL> echo hello"));
    EXPECT_EQ(console.OutputList->item(1)->text(), QStringLiteral("hello"));

    EXPECT_THAT(Captured(QStringLiteral("@pwd")), ElementsAre("/"));
    QStringList lines;
    EXPECT_NE(core->RunCommandCaptured(QStringLiteral("@nosuchword"), lines), 0);
    EXPECT_FALSE(lines.isEmpty());
    EXPECT_EQ(console.OutputList->count(), 2);
}

TEST_F(RealEngineTest, TheDefaultClickHandlerDefinesItsMacros)
{
    // The click handler runs on the engine's search path, as a click runs it.
    QStringList lines;
    EXPECT_EQ(core->RunCommandCaptured(
                  QStringLiteral("@GraphicClickEventHandler.cmd / g 0 0 0 1 0.5 0.5 10 10"), lines),
              0);
    for (const char *macro : {"SystemGraphicClickEvent", "UserSystemGraphicClickEvent",
                              "WindowGraphicClickEvent", "DoRectEvent", "GetPointList",
                              "SelectParameterPoint"})
        EXPECT_THAT(Captured(QStringLiteral("@if -exist /macros/%1 -cmd @echo yes:")
                                 .arg(QLatin1String(macro))),
                    ElementsAre("yes"))
            << macro;
}

TEST_F(RealEngineTest, PastedFramesCopyBackAndNestedFramesReadAsEmptyCells)
{
    ASSERT_TRUE(PasteClipboardFrame(QStringLiteral("t"), QStringLiteral("1\t2.5\tx\n3\t\ty\n")));
    const std::optional<FrameMembers> frame = LookUpDataFrame(QStringLiteral("/t"));
    ASSERT_TRUE(frame);
    EXPECT_EQ(FrameClipboardText(*frame),
              QStringLiteral("Var0\tVar1\tVar2\r\n1\t2.5\tx\r\n3\t-10000.0\ty\r\n"));

    // A data frame holding a frame: the frame's column stays empty, and the
    // records counted are the last member's (the frame's one member).
    core->RunCommand(QStringLiteral("@setdata -f a.n -len 2 -t int -vals 0=5 1=6;"));
    core->RunCommand(QStringLiteral("@setdata -f a.b.c -len 2 -t int -vals 0=1 1=2;"));
    const std::optional<FrameMembers> nested = LookUpDataFrame(QStringLiteral("/a"));
    ASSERT_TRUE(nested);
    EXPECT_EQ(FrameClipboardText(*nested), QStringLiteral("n\tb\r\n5\t\r\n"));
}

// Headers the engine would refuse as field names paste as a record of
// strings, and nothing besides the frame's Var fields is made.
TEST_F(RealEngineTest, HeadersThatAreNoFieldNamesPasteAsARecord)
{
    const QString longName(300, u'n');
    const QString headers[] = {QStringLiteral("No.\tname"), QStringLiteral("a.b\tc"),
                               QStringLiteral("km/h\tt"), QStringLiteral("n\t") + longName};
    for (const QString &header : headers) {
        const QString name = QStringLiteral("p%1").arg(&header - headers);
        ASSERT_TRUE(PasteClipboardFrame(name, header + QStringLiteral("\n1\t2\n"))) << header.toStdString();
        const std::optional<FrameMembers> frame = LookUpDataFrame(u'/' + name);
        ASSERT_TRUE(frame);
        EXPECT_EQ(FrameClipboardText(*frame),
                  QStringLiteral("Var0\tVar1\r\n") + header + QStringLiteral("\r\n1\t2\r\n"));
    }
    EXPECT_THAT(boxes, IsEmpty());
}

// A paste the engine refuses says which frame and why, in the engine's
// terms: the name taken, a folder that is not there (or is a frame), a
// name no entry can have, a path or a field's full name too long.
TEST_F(RealEngineTest, APasteRefusedNamesTheFrameAndTheReason)
{
    core->RunCommand(QStringLiteral("@setdata -f /t.n -len 1 -t int -vals 0=1;"));
    const QString longPath = u'/' + QString(300, u'p');
    const QString longField = u'/' + QString(45, u'f');
    struct Case {
        QString frame;
        QString box;
    };
    const Case cases[] = {
        {QStringLiteral("t"), QStringLiteral("/t: an entry of that name exists")},
        {QStringLiteral("/nosuch/x"), QStringLiteral("/nosuch/x: there is no folder /nosuch")},
        {QStringLiteral("/t/x"), QStringLiteral("/t/x: there is no folder /t")},
        {QStringLiteral("x."), QStringLiteral("/x.: that is no name an entry can have")},
        {longPath, longPath + QStringLiteral(": the path is longer than 255 characters")},
        {longField, longField + QStringLiteral(": the field's full name ") + longField +
                        QStringLiteral(".Var0 is longer than 49 characters")},
    };
    for (const Case &c : cases) {
        boxes.clear();
        EXPECT_FALSE(PasteClipboardFrame(c.frame, QStringLiteral("1\n")));
        EXPECT_THAT(boxes, ElementsAre(std::pair(QStringLiteral("ERROR"),
                                                 QStringLiteral("Unable to create data frame ") + c.box + u'.')))
            << c.frame.toStdString();
    }
}

TEST_F(RealEngineTest, TheGridEditsAFrameOfTheCurrentDirectory)
{
    core->RunCommand(QStringLiteral("@mkdir ui"));
    core->RunCommand(QStringLiteral("@cd ui"));
    core->RunCommand(QStringLiteral("@setdata -f g.s -len 8 -t string -vals 0=\"a\";"));
    core->RunCommand(QStringLiteral("@setdata -f g.v -len 8 -t float -vals 0=1;"));
    TRILGridView grid;
    grid.FrameBox->setEditText(QStringLiteral("g"));
    ASSERT_EQ(grid.Grid->rowCount(), 8);
    grid.Grid->item(7, 1)->setText(QStringLiteral("3.5"));
    grid.Grid->item(2, 0)->setText(QStringLiteral("cost $5 \"x\";"));
    EXPECT_THAT(boxes, IsEmpty());
    EXPECT_THAT(Captured(QStringLiteral("@getdata /ui/g.v")), ElementsAre("2", "1.0", "0.0", "0.0", "0.0",
                                                                          "0.0", "0.0", "0.0", "3.5"));
    const std::optional<FrameMembers> frame = LookUpDataFrame(QStringLiteral("/ui/g"));
    ASSERT_TRUE(frame);
    EXPECT_EQ(MemberCellText(frame->members[0], 2), QStringLiteral("cost $5 \"x\";"));
}

TEST_F(RealEngineTest, ShowAndDrawComeBackThroughTheCallbacks)
{
    core->RunCommand(QStringLiteral("@mkdir sub"));
    core->RunCommand(QStringLiteral("@cd sub"));
    ASSERT_TRUE(MakeMapGraphic(*core));
    EXPECT_TRUE(Captured(QStringLiteral("show nosuch")).join(u'\n').contains(QStringLiteral("Returned error -1:")));
    EXPECT_THAT(OpenGraphicWindows(), IsEmpty());

    core->RunCommand(QStringLiteral("show g -hide"));
    ASSERT_EQ(OpenGraphicWindows().size(), 1);
    auto *view = OpenGraphicWindows()[0]->findChild<TRILGraphicView *>();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->GetFullPath(), QStringLiteral("/sub/g"));
    EXPECT_NE(view->PaintBox->contextMenuPolicy(), Qt::CustomContextMenu);
    // The nodes are drawn: the picture is not all white.
    const QPoint node(view->PaintBox->width() / 4, 3 * view->PaintBox->height() / 4);
    EXPECT_NE(view->BackBuffer.pixel(node), qRgb(255, 255, 255));

    // "draw" passes the name as typed: the view of /sub/g reloads and no
    // second window opens; "draw" alone does nothing.
    QPainter(&view->BackBuffer).fillRect(view->BackBuffer.rect(), Qt::white);
    core->RunCommand(QStringLiteral("draw g"));
    core->RunCommand(QStringLiteral("draw"));
    EXPECT_EQ(OpenGraphicWindows().size(), 1);
    EXPECT_NE(view->BackBuffer.pixel(node), qRgb(255, 255, 255));
}

TEST_F(RealEngineTest, AClickOnANodePutsItIntoTheSelection)
{
    ASSERT_TRUE(MakeMapGraphic(*core));
    core->RunCommand(QStringLiteral("show g"));
    ASSERT_EQ(OpenGraphicWindows().size(), 1);
    auto *view = OpenGraphicWindows()[0]->findChild<TRILGraphicView *>();
    ASSERT_TRUE(view);
    EXPECT_THAT(Captured(QStringLiteral("@fndpnt /g 0.75 0.75")), ElementsAre("4"));

    view->SetMouseEventFlags(1);
    const int w = view->PaintBox->width(), h = view->PaintBox->height();
    QTest::mouseClick(view->PaintBox, Qt::LeftButton, {}, QPoint(3 * w / 4, h / 4));

    // Neuron 4 (of 0 .. 4) is the one member of /gCur's class "selection":
    // the labels of five records (after the field's type, 1) mark it alone.
    core->RunCommand(QStringLiteral("@setdata -f nodes.n -len 5 -t int -vals 0=0;"));
    EXPECT_THAT(Captured(QStringLiteral("@cldind -c /gCur -d nodes -fout lab")), IsEmpty());
    EXPECT_THAT(Captured(QStringLiteral("@getdata lab")), ElementsAre("1", "0", "0", "0", "0", "1"));
}

// A click on empty space is a click like any other: the default handler
// goes on past the hit test that finds nothing, the graphic's own point and
// rectangle macros get it, a plain one clears the selection, and the
// handler's scratch entries are gone afterwards.
TEST_F(RealEngineTest, AClickOnNothingReachesTheWindowMacrosAndClearsTheSelection)
{
    ASSERT_TRUE(MakeMapGraphic(*core));
    QFile macros(folder.path() + QStringLiteral("/own.cmd"));
    ASSERT_TRUE(macros.open(QIODevice::WriteOnly));
    macros.write("BeginMacro gPointEvent\n@expr -fout /point -expr \"$*\";\nEndMacro\n"
                 "BeginMacro gRectEvent\n@expr -fout /rect -expr \"$1 $2\";\nEndMacro\n");
    macros.close();
    ASSERT_EQ(RunEngineCommandCaptured(QStringLiteral("@runcmd %1/own.cmd").arg(folder.path())), 0);
    core->RunCommand(QStringLiteral("show g"));
    ASSERT_EQ(OpenGraphicWindows().size(), 1);
    auto *view = OpenGraphicWindows()[0]->findChild<TRILGraphicView *>();
    ASSERT_TRUE(view);
    const auto nodeColour = [&](int id) {
        for (const DrawnNode &node : DrawnNodes(*view, "/g"))
            if (node.id == id)
                return node.colour;
        return qRgb(1, 2, 3);
    };
    const QRgb unselected = nodeColour(4);
    const auto exists = [&](const char *name) {
        return !Captured(QStringLiteral("@if -exist %1 -cmd @echo yes:").arg(QLatin1String(name))).isEmpty();
    };

    // System and window-specific flags; node 4 is selected first.
    view->SetMouseEventFlags(5);
    const int w = view->PaintBox->width(), h = view->PaintBox->height();
    QTest::mouseClick(view->PaintBox, Qt::LeftButton, {}, QPoint(3 * w / 4, h / 4));
    ASSERT_EQ(nodeColour(4), qRgb(0, 0, 0));
    ASSERT_TRUE(exists("/point"));
    ASSERT_EQ(RunEngineCommandCaptured(QStringLiteral("@rm /point")), 0);

    // Between the two lower nodes, near the bottom: no object there.
    const QPoint nothing(w / 2, h * 9 / 10);
    ASSERT_THAT(Captured(QStringLiteral("@fndpnt /g 0.5 0.1")),
                ElementsAre(" Returned error -530: No object in specified point"));
    QTest::mouseClick(view->PaintBox, Qt::LeftButton, {}, nothing);
    const QStringList point = Captured(QStringLiteral("@getdata /point"));
    ASSERT_EQ(point.size(), 2) << point.join(u'|').toStdString();
    EXPECT_TRUE(point[1].startsWith(QLatin1String("NoShift NoCtrl 0.5"))) << point[1].toStdString();
    EXPECT_TRUE(point[1].endsWith(QStringLiteral(" %1 %2").arg(nothing.x()).arg(nothing.y())))
        << point[1].toStdString();
    EXPECT_EQ(nodeColour(4), unselected);
    for (const char *scratch : {"/_parsed_param", "/_point_offset", "/_point_coordinates",
                                "/_point_fcoordinates", "/_param_shift", "/_param_ctrl"})
        EXPECT_FALSE(exists(scratch)) << scratch;
    // Nor does it print anything: the hit test that finds nothing is no
    // error, so no error line and no trace reach the console.
    const ClickRecord missed{0, 5, 0, {MakeClickPoint(nothing, w, h)}};
    const EngineReply reply = RunClickMacro(QStringLiteral("/"), QStringLiteral("g"), missed, LineRun::Captured);
    EXPECT_EQ(reply.Code, 0);
    EXPECT_THAT(reply.Lines, IsEmpty());

    // A rectangle over empty space reaches the rectangle macro as well.
    QTest::mousePress(view->PaintBox, Qt::LeftButton, {}, nothing - QPoint(3, 3));
    QTest::mouseMove(view->PaintBox, nothing + QPoint(3, 3));
    QTest::mouseRelease(view->PaintBox, Qt::LeftButton, {}, nothing + QPoint(3, 3));
    EXPECT_THAT(Captured(QStringLiteral("@getdata /rect")), ElementsAre("3", "NoShift NoCtrl"));
    EXPECT_FALSE(exists("/_parsed_param"));
}

TEST_F(RealEngineTest, TheEngineTakesTheLongestClickLineThatFits)
{
    // The handler is run with a name long enough to put the argument text
    // ("/ NAME 0 0 0 0") at the limit; flags 0 and no points make it do
    // nothing else.
    const auto nameOfLength = [](qsizetype arguments) {
        return QString(arguments - qsizetype(sizeof("/  0 0 0 0") - 1), u'n');
    };
    const QString root = QStringLiteral("/"), longest = nameOfLength(2047), tooLong = nameOfLength(2048);
    ASSERT_TRUE(ClickMacroFits(root, longest, {}));
    ASSERT_FALSE(ClickMacroFits(root, tooLong, {}));
    EXPECT_EQ(RunClickMacro(root, longest, {}, LineRun::Captured).Code, 0);
    const EngineReply refused = RunClickMacro(root, tooLong, {}, LineRun::Captured);
    EXPECT_NE(refused.Code, 0);
    EXPECT_TRUE(refused.Lines.join(u'\n').contains(QStringLiteral("Returned error -5:")));
}

TEST_F(RealEngineTest, TheToolBarReadsTheGraphicAndItsTogglesReachTheEngine)
{
    ASSERT_TRUE(MakeMapGraphic(*core));
    TRILToolBarControl bar;
    bar.GraphicPath = QStringLiteral("/g");
    bar.LoadGraphicState(QString());
    EXPECT_EQ(bar.LayerEdit->value(), 1);
    EXPECT_FALSE(bar.SpeedButtons[TRILToolBarControl::MULTI]->isChecked());
    EXPECT_FALSE(bar.SpeedButtons[TRILToolBarControl::TOPO]->isHidden());

    const auto enabled = [this] {
        const QStringList reply = Captured(QStringLiteral("@getg /g en"));
        return reply.size() == 2 ? reply[1].split(u' ', Qt::SkipEmptyParts).mid(2) : QStringList();
    };
    const bool axis = enabled().contains(QStringLiteral("axis"));
    ASSERT_EQ(bar.SpeedButtons[TRILToolBarControl::AXIS]->isChecked(), axis);
    QTest::mouseClick(bar.SpeedButtons[TRILToolBarControl::AXIS], Qt::LeftButton);
    EXPECT_EQ(enabled().contains(QStringLiteral("axis")), !axis);
    QTest::mouseClick(bar.SpeedButtons[TRILToolBarControl::AXIS], Qt::LeftButton);
    EXPECT_EQ(enabled().contains(QStringLiteral("axis")), axis);

    bar.LayerEdit->setValue(0);
    const QStringList layer = Captured(QStringLiteral("@getg /g layer"));
    ASSERT_EQ(layer.size(), 1);
    EXPECT_EQ(OptionWordValue(layer[0], u"-l"), QStringLiteral("0"));
}

TEST_F(RealEngineTest, TheCameraSendsTheViewpointTheEngineKeeps)
{
    ASSERT_TRUE(MakeMapGraphic(*core));
    ASSERT_TRUE(CameraForm);
    CameraForm->SetGraphicPath(QStringLiteral("/g"));
    CameraForm->CheckBoxAuto->setChecked(true);
    CameraForm->ButtonPreset2->click();

    const QStringList reply = Captured(QStringLiteral("@getg /g viewp"));
    ASSERT_EQ(reply.size(), 1);
    EXPECT_NEAR(Engine().StringToSingle(OptionWordValue(reply[0], u"-xy").toLatin1().constData()), 90, 0.001);
    EXPECT_NEAR(Engine().StringToSingle(OptionWordValue(reply[0], u"-yz").toLatin1().constData()), 270, 0.001);

    // Read back by a fresh load.
    CameraForm->ButtonPreset1->click();
    CameraForm->SetGraphicPath(QStringLiteral("/g"));
    EXPECT_NEAR(CameraForm->YZAngle(), 0, 0.001);
    Captured(QStringLiteral("@viewp /g -xy 10 -yz 20 -dx 0 -dy 0 -dz 50"));
    CameraForm->SetGraphicPath(QStringLiteral("/g"));
    EXPECT_NEAR(CameraForm->XYAngle(), 10, 0.001);
    EXPECT_NEAR(CameraForm->YZAngle(), 20, 0.001);
}

}  // namespace
