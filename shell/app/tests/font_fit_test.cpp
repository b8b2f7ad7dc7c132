// The description pass lays a file's windows out by their font: where a
// caption does not fit its place, every place and size of the file grows by
// one factor, the windows keep room for what they hold; where every caption
// fits, nothing moves.
#include "interpreter/script_form.h"
#include "testing/form_pass_fixture.h"

#include <QApplication>
#include <QLabel>

namespace {

// Two windows of one file: W with a label, a button and a radio group, V
// with a check box; the label Hidden has no size, so it shows nothing.
const QByteArray twoWindows =
    "#COMPONENT=TFORM;NAME=W;WIDTH=300;HEIGHT=200;\n"
    "#COMPONENT=TLABEL;PARENT=W;NAME=L;LEFT=8;TOP=12;WIDTH=LABELWIDTH;HEIGHT=20;CAPTION=Imputation step;\n"
    "#COMPONENT=TBUTTON;PARENT=W;NAME=B;LEFT=140;TOP=8;WIDTH=120;HEIGHT=28;CAPTION=Train;\n"
    "#COMPONENT=TRADIOGROUP;PARENT=W;NAME=G;LEFT=8;TOP=44;WIDTH=250;HEIGHT=90;CAPTION=Method;ITEMS=map|other;\n"
    "#COMPONENT=TLABEL;PARENT=W;NAME=Hidden;LEFT=8;TOP=150;CAPTION=nothing shows;\n"
    "#COMPONENT=TFORM;NAME=V;WIDTH=200;HEIGHT=100;\n"
    "#COMPONENT=TCHECKBOX;PARENT=V;NAME=C;LEFT=10;TOP=10;WIDTH=180;HEIGHT=24;CAPTION=Flag;\n";

struct Described {
    const char *name;
    QRect place;
};
const Described places[] = {
    {"B", QRect(140, 8, 120, 28)},
    {"G", QRect(8, 44, 250, 90)},
    {"C", QRect(10, 10, 180, 24)},
};

QByteArray withLabelWidth(int width)
{
    return QByteArray(twoWindows).replace("LABELWIDTH", QByteArray::number(width));
}

TEST_F(FormPassTest, WhereEveryCaptionFitsEveryControlKeepsItsPlace)
{
    StartRecording();
    Parse(withLabelWidth(200));
    for (const Described &d : places)
        EXPECT_EQ(Find<QWidget>(QLatin1String(d.name))->geometry(), d.place) << d.name;
    EXPECT_EQ(Find<QLabel>(QStringLiteral("L"))->geometry(), QRect(8, 12, 200, 20));
    EXPECT_EQ(Find<QLabel>(QStringLiteral("Hidden"))->size(), QSize(0, 0));
    EXPECT_EQ(Find<TScriptForm>(QStringLiteral("W"))->centralWidget()->minimumSize(), QSize(0, 0));
}

// At twice the font the label's 80 pixels cut its caption: both windows
// of the file grow by the factor the label needs, so every caption fits
// and the controls keep their places to one another.
TEST_F(FormPassTest, ACaptionCutAtTheFontLaysEveryWindowOfTheFileOutLargerByOneFactor)
{
    StartRecording("[FORM]\nFontSize=" + QByteArray::number(2 * QApplication::font().pointSize()) + "\n");
    Parse(withLabelWidth(80));
    auto *label = Find<QLabel>(QStringLiteral("L"));
    const double factor = label->width() / 80.0;
    EXPECT_GT(factor, 1.3);
    EXPECT_GE(label->width(), label->sizeHint().width()) << "the caption fits";
    for (const Described &d : places) {
        const QRect now = Find<QWidget>(QLatin1String(d.name))->geometry();
        SCOPED_TRACE(d.name);
        EXPECT_NEAR(now.left(), d.place.left() * factor, 1.5);
        EXPECT_NEAR(now.top(), d.place.top() * factor, 1.5);
        EXPECT_NEAR(now.width(), d.place.width() * factor, 1.5);
        EXPECT_NEAR(now.height(), d.place.height() * factor, 1.5);
    }
    EXPECT_EQ(Find<QLabel>(QStringLiteral("Hidden"))->size(), QSize(0, 0));
    // Each window keeps room for its controls, with their margin round them.
    auto *w = Find<TScriptForm>(QStringLiteral("W"));
    const QRect group = Find<QWidget>(QStringLiteral("G"))->geometry();
    EXPECT_GE(w->centralWidget()->minimumWidth(), Find<QWidget>(QStringLiteral("B"))->geometry().right() + 8);
    EXPECT_GE(w->centralWidget()->minimumHeight(), group.bottom() + 8);
    EXPECT_GE(w->ClientSize().width(), w->centralWidget()->minimumWidth());
    EXPECT_GT(Find<TScriptForm>(QStringLiteral("V"))->centralWidget()->minimumWidth(), 200);
}

// A caption ten times its place is the description's own: the windows
// grow three times at most.
TEST_F(FormPassTest, TheWindowsGrowThreeTimesAtMost)
{
    StartRecording("[FORM]\nFontSize=" + QByteArray::number(2 * QApplication::font().pointSize()) + "\n");
    Parse(withLabelWidth(6));
    EXPECT_EQ(Find<QWidget>(QStringLiteral("B"))->geometry(), QRect(420, 24, 360, 84));
}

}  // namespace
