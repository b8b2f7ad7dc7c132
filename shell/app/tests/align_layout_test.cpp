// Aligned controls share their container's room: top, bottom, left, right,
// then the client control, each side by coordinate, then by creation order;
// unaligned controls keep their place.
#include "testing/form_pass_fixture.h"

#include <QLayout>

#include <gmock/gmock.h>

namespace {

TEST_F(FormPassTest, AlignedControlsFillTheirContainerInTheirOrder)
{
    StartRecording();
    Parse("#COMPONENT=TFORM;NAME=W;WIDTH=200;HEIGHT=100;\n"
          "#COMPONENT=TLABEL;PARENT=W;NAME=Client;ALIGN=alClient;\n"
          "#COMPONENT=TLABEL;PARENT=W;NAME=Top2;ALIGN=alTop;TOP=50;HEIGHT=20;\n"
          "#COMPONENT=TLABEL;PARENT=W;NAME=Top1;ALIGN=altop;TOP=5;HEIGHT=10;\n"
          "#COMPONENT=TLABEL;PARENT=W;NAME=TopTie;ALIGN=alTop;TOP=5;HEIGHT=3;\n"
          "#COMPONENT=TLABEL;PARENT=W;NAME=Bottom;ALIGN=alBottom;HEIGHT=15;\n"
          "#COMPONENT=TLABEL;PARENT=W;NAME=Left;ALIGN=alLeft;WIDTH=30;\n"
          "#COMPONENT=TLABEL;PARENT=W;NAME=Right;ALIGN=alRight;WIDTH=40;\n"
          "#COMPONENT=TLABEL;PARENT=W;NAME=Free;ALIGN=alNone;LEFT=7;TOP=8;WIDTH=9;HEIGHT=10;\n"
          "#COMPONENT=TLABEL;PARENT=W;NAME=Custom;ALIGN=alCustom;LEFT=1;TOP=2;WIDTH=3;HEIGHT=4;\n");
    auto *w = Find<QMainWindow>(QStringLiteral("W"));
    w->layout()->activate();
    w->centralWidget()->layout()->activate();
    struct Case {
        const char *name;
        QRect geometry;
    };
    const Case cases[] = {
        {"Top1", {0, 0, 200, 10}},     {"TopTie", {0, 10, 200, 3}}, {"Top2", {0, 13, 200, 20}},
        {"Bottom", {0, 85, 200, 15}},  {"Left", {0, 33, 30, 52}},   {"Right", {160, 33, 40, 52}},
        {"Client", {30, 33, 130, 52}}, {"Free", {7, 8, 9, 10}},     {"Custom", {1, 2, 3, 4}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Find<QWidget>(QLatin1String(c.name))->geometry(), c.geometry) << c.name;

    // A resized window lays them out again, in the same order.
    w->resize(300, 100);
    w->layout()->activate();
    w->centralWidget()->layout()->activate();
    EXPECT_EQ(Find<QWidget>(QStringLiteral("Top2"))->geometry(), QRect(0, 13, 300, 20));
    EXPECT_EQ(Find<QWidget>(QStringLiteral("Client"))->geometry(), QRect(30, 33, 230, 52));
}

}  // namespace
