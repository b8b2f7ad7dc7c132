// Graphic windows on the real libril.so, in process: "show" and "draw" come
// back through the callbacks, and a click runs the default click macros.
#include "core/engine_binding.h"
#include "core/ril_core.h"
#include "graphic/click_line.h"
#include "graphic/ril_form.h"
#include "graphic/ril_graphic_view.h"
#include "testing/shell_test.h"

#include <QApplication>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class GraphicRealEngineTest : public ShellTest {
protected:
    GraphicRealEngineTest()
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

    // A map of 1 + 4 neurons shown at layer 1, its nodes grey levels of n.v
    // on the colour ramp.
    void MakeMap()
    {
        for (const char *line :
             {"@setdata -f d.x -len 8 -t float -vals 0=0.1 1=0.9 2=0.1 3=0.9 4=0.5 5=0.3 6=0.6 7=0.05;",
              "@setdata -f d.y -len 8 -t float -vals 0=0.1 1=0.1 2=0.9 3=0.9 4=0.5 5=0.6 6=0.3 7=0.95;",
              "@somtr -d d -l 2 -sout m", "@mkgrp g -s m", "@layer g -l 1",
              "@setdata -f n.v -len 5 -t float -vals 0=0 1=0.1 2=0.4 3=0.7 4=1;",
              "@ngray g -f n.v -sca som -rgb"})
            ASSERT_FALSE(Captured(QLatin1String(line)).join(u'\n').contains(QStringLiteral("error"))) << line;
    }

    static QList<TRILForm *> Windows()
    {
        QList<TRILForm *> windows;
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *form = qobject_cast<TRILForm *>(widget))
                windows << form;
        return windows;
    }

    QTemporaryDir folder;
    std::unique_ptr<TRILCore> core;
};

TEST_F(GraphicRealEngineTest, ShowAndDrawComeBackThroughTheCallbacks)
{
    core->RunCommand(QStringLiteral("@mkdir sub"));
    core->RunCommand(QStringLiteral("@cd sub"));
    MakeMap();
    EXPECT_TRUE(Captured(QStringLiteral("show nosuch")).join(u'\n').contains(QStringLiteral("Returned error -1:")));
    EXPECT_THAT(Windows(), IsEmpty());

    core->RunCommand(QStringLiteral("show g -hide"));
    ASSERT_EQ(Windows().size(), 1);
    auto *view = Windows()[0]->findChild<TRILGraphicView *>();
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
    EXPECT_EQ(Windows().size(), 1);
    EXPECT_NE(view->BackBuffer.pixel(node), qRgb(255, 255, 255));
}

TEST_F(GraphicRealEngineTest, AClickOnANodePutsItIntoTheSelection)
{
    MakeMap();
    core->RunCommand(QStringLiteral("show g"));
    ASSERT_EQ(Windows().size(), 1);
    auto *view = Windows()[0]->findChild<TRILGraphicView *>();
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

TEST_F(GraphicRealEngineTest, TheEngineTakesTheLongestClickLineThatFits)
{
    // The handler is run with a name long enough to put the argument text
    // at the limit; flags 0 and no points make it do nothing else.
    const auto lineOfLength = [](qsizetype arguments) {
        const QString head = QStringLiteral("@GraphicClickEventHandler.cmd / ");
        const QString tail = QStringLiteral(" 0 0 0 0");
        const qsizetype name = arguments - (head.size() - qsizetype(sizeof("@GraphicClickEventHandler.cmd"))) - tail.size();
        return head + QString(name, u'n') + tail;
    };
    const QString longest = lineOfLength(2047);
    const QString tooLong = lineOfLength(2048);
    ASSERT_TRUE(ClickLineFits(longest));
    ASSERT_FALSE(ClickLineFits(tooLong));
    QStringList lines;
    EXPECT_EQ(core->RunCommandCaptured(longest, lines), 0);
    EXPECT_NE(core->RunCommandCaptured(tooLong, lines), 0);
    EXPECT_TRUE(lines.join(u'\n').contains(QStringLiteral("Returned error -5:")));
}

}  // namespace
