// Described controls on screen with the real engine, under an X server of
// their own: a map the window's macro draws into its graphic view, a string
// grid, a track bar and an animation.
#include "forms/main_form.h"
#include "graphic/ril_graphic_view.h"
#include "testing/fake_prompter.h"
#include "testing/graphic_windows.h"
#include "testing/pixel_helpers.h"
#include "testing/shell_test.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMainWindow>
#include <QSlider>
#include <QTableWidget>
#include <QTemporaryDir>

#include <memory>

namespace {

constexpr qint64 kDrawnAtOnceMs = 20000;

const char kindsWindow[] =
    "#COMPONENT=TFORM;NAME=Form;WIDTH=420;HEIGHT=300;CAPTION=Kinds;\n"
    "#COMPONENT=TRILGRAPHICVIEW;PARENT=Form;NAME=Map;WIDTH=240;HEIGHT=200;\n"
    "#COMPONENT=TSTRINGGRID;PARENT=Form;NAME=Grid;LEFT=250;WIDTH=160;HEIGHT=120;\n"
    "#COMPONENT=TTRACKBAR;PARENT=Form;NAME=Track;TOP=210;WIDTH=240;HEIGHT=30;POSITION=80;TICKSTYLE=tsNone;\n"
    "#COMPONENT=TANIMATE;PARENT=Form;NAME=Movie;LEFT=250;TOP=130;WIDTH=64;HEIGHT=48;"
    "FILE=datasets/shapes.gif;\n"
    "setdata -f d.x -len 8 -t float -vals 0=0.1 1=0.9 2=0.1 3=0.9 4=0.5 5=0.3 6=0.6 7=0.05;\n"
    "setdata -f d.y -len 8 -t float -vals 0=0.1 1=0.1 2=0.9 3=0.9 4=0.5 5=0.6 6=0.3 7=0.95;\n"
    "somtr -d d -l 2 -sout m\n"
    "mkgrp /ui/Map -s m\n"
    "layer /ui/Map -l 1\n"
    "ncolor /ui/Map -bg red\n"
    "draw /ui/Map\n"
    "setdata -f /ui/Grid.a -len 3 -t int -vals 0=111 1=222 2=333;\n"
    "setdata -f /ui/Grid.b -len 3 -t string -vals 0=\"wide text\" 1=\"\" 2=\"\";\n";

class KindWindowsTest : public ShellTest {
protected:
    KindWindowsTest()
    {
        QDir(folder.path()).mkdir(QStringLiteral("datasets"));
        EXPECT_TRUE(QFile::copy(QStringLiteral(RIL_PACKAGE_DIR "datasets/shapes.gif"),
                                folder.filePath(QStringLiteral("datasets/shapes.gif"))));
        QFile macro(folder.filePath(QStringLiteral("app.cmd")));
        EXPECT_TRUE(macro.open(QIODevice::WriteOnly));
        macro.write(kindsWindow);
    }

    ~KindWindowsTest() override { form.reset(); }

    void Start()
    {
        form = std::make_unique<TMainForm>(ShellConfig{folder.path() + u'/', {QStringLiteral("app.cmd")}});
        form->FormCreate();
    }

    template <typename T = QWidget> T *Component(const char *name) const
    {
        return qobject_cast<T *>(form->FScriptComponents.At(form->FindScriptComponent(QLatin1String(name))));
    }

    QTemporaryDir folder;
    FakePrompter prompts;
    std::unique_ptr<TMainForm> form;
};

bool isRed(QRgb pixel)
{
    return qRed(pixel) > 200 && qGreen(pixel) < 60 && qBlue(pixel) < 60;
}

// The middle of the columns where the slider stands tallest off its
// background: the handle reaches above and below the groove.
int handleColumn(const QImage &slider)
{
    const QRgb background = slider.pixel(0, 0);
    int tallest = 0, first = 0, last = 0;
    for (int x = 0; x < slider.width(); x++) {
        int height = 0;
        for (int y = 0; y < slider.height(); y++)
            height += slider.pixel(x, y) != background;
        if (height > tallest) {
            tallest = height;
            first = last = x;
        } else if (height == tallest) {
            last = x;
        }
    }
    return (first + last) / 2;
}

TEST_F(KindWindowsTest, TheMapTheGridTheTrackBarAndTheAnimationShowWhatTheyHold)
{
    Start();
    ASSERT_TRUE(prompts.events.isEmpty()) << prompts.events.join(u'\n').toStdString();
    auto *window = Component<QMainWindow>("Form");
    ASSERT_NE(window, nullptr);
    QWidget *client = window->centralWidget();
    const QImage picture = GrabShownWidget(client);
    KeepPicture(picture, QStringLiteral("described_kinds"));
    ASSERT_EQ(picture.size(), QSize(420, 300));

    // The map: red node centres, no red half-way between two nodes.
    auto *map = Component<TRILGraphicView>("Map");
    ASSERT_NE(map, nullptr);
    const std::vector<DrawnNode> nodes = DrawnNodes(*map, "/ui/Map");
    ASSERT_EQ(nodes.size(), 4u);
    const QPoint paintBox = map->PaintBox->mapTo(client, QPoint(0, 0));
    for (const DrawnNode &node : nodes)
        EXPECT_TRUE(isRed(picture.pixel(paintBox + node.centre))) << node.id;
    for (size_t i = 0; i < nodes.size(); i++)
        for (size_t j = i + 1; j < nodes.size(); j++)
            EXPECT_FALSE(isRed(picture.pixel(paintBox + (nodes[i].centre + nodes[j].centre) / 2))) << i << j;

    // The animation's rectangle is the picture's first frame.
    const QImage gif =
        QImage(folder.filePath(QStringLiteral("datasets/shapes.gif"))).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(gif.size(), QSize(64, 48));
    int differing = 0;
    for (int y = 0; y < 48; y++)
        for (int x = 0; x < 64; x++)
            differing += (picture.pixel(250 + x, 130 + y) & 0xffffff) != (gif.pixel(x, y) & 0xffffff);
    EXPECT_EQ(differing, 0);

    // The grid as the start-up's pull filled it: the filled cells hold ink,
    // the two empty texts none.
    auto *grid = Component<QTableWidget>("Grid");
    ASSERT_EQ(grid->columnCount(), 2);
    ASSERT_EQ(grid->rowCount(), 3);
    const auto cell = [&](int row, int column) {
        return grid->visualItemRect(grid->item(row, column))
            .translated(grid->viewport()->mapTo(client, QPoint(0, 0)))
            .adjusted(2, 2, -2, -2);
    };
    for (int row = 0; row < 3; row++)
        EXPECT_GT(DarkPixels(picture, cell(row, 0)), 10) << row;
    EXPECT_GT(DarkPixels(picture, cell(0, 1)), 10);
    for (int row = 1; row < 3; row++)
        EXPECT_EQ(DarkPixels(picture, cell(row, 1)), 0) << row;

    // The track bar's handle stands further right at 80 than at 20.
    auto *track = Component<QSlider>("Track");
    const int at80 = handleColumn(GrabShownWidget(track));
    track->setValue(20);
    const QImage twenty = GrabShownWidget(track);
    KeepPicture(twenty, QStringLiteral("described_track_bar_20"));
    const int at20 = handleColumn(twenty);
    EXPECT_GT(at80, at20 + track->width() / 3) << at80 << " " << at20;
}

// Qt draws a track bar's marks one by one: a range of millions with a mark
// per position froze the window for a minute. Any range the description
// takes is drawn at once, with its marks and its handle in place.
TEST_F(KindWindowsTest, ATrackBarOfAnyRangeIsDrawnAtOnceWithItsMarksAndHandle)
{
    QFile macro(folder.filePath(QStringLiteral("app.cmd")));
    ASSERT_TRUE(macro.open(QIODevice::WriteOnly));
    macro.write("#COMPONENT=TFORM;NAME=Form;WIDTH=300;HEIGHT=200;CAPTION=Ranges;\n"
                "#COMPONENT=TTRACKBAR;PARENT=Form;NAME=Small;WIDTH=240;HEIGHT=40;MAX=10;POSITION=2;\n"
                "#COMPONENT=TTRACKBAR;PARENT=Form;NAME=Large;TOP=50;WIDTH=240;HEIGHT=40;MAX=100000000;"
                "POSITION=80000000;\n"
                "#COMPONENT=TTRACKBAR;PARENT=Form;NAME=Widest;TOP=100;WIDTH=240;HEIGHT=40;MIN=-2000000000;"
                "MAX=2000000000;POSITION=-1760000000;FREQUENCY=0;TICKMARKS=tmBoth;\n"
                "#COMPONENT=TTRACKBAR;PARENT=Form;NAME=Tall;LEFT=250;WIDTH=40;HEIGHT=190;MAX=2000000000;"
                "ORIENTATION=trVertical;POSITION=1000000000;\n");
    macro.close();
    QElapsedTimer clock;
    clock.start();
    Start();
    ASSERT_TRUE(prompts.events.isEmpty()) << prompts.events.join(u'\n').toStdString();
    const QImage picture = GrabShownWidget(Component<QMainWindow>("Form")->centralWidget());
    // A mark per position of these ranges would take minutes; a loaded CI
    // machine may take a few seconds to draw the form at all.
    EXPECT_LT(clock.elapsed(), kDrawnAtOnceMs);
    KeepPicture(picture, QStringLiteral("described_track_bar_ranges"));
    struct Case {
        const char *name;
        double at;
    };
    const Case cases[] = {{"Small", 0.2}, {"Large", 0.8}, {"Widest", 0.06}};
    for (const Case &c : cases) {
        auto *track = Component<QSlider>(c.name);
        const QImage slider = GrabShownWidget(track);
        // Marks under the groove, in the band the handle leaves free.
        const QRgb background = slider.pixel(0, 0);
        int marked = 0;
        for (int x = 0; x < slider.width(); x++)
            marked += slider.pixel(x, slider.height() - 3) != background;
        EXPECT_GT(marked, 10) << c.name;
        EXPECT_NEAR(handleColumn(slider), c.at * track->width(), 0.15 * track->width()) << c.name;
    }
    EXPECT_LT(clock.elapsed(), kDrawnAtOnceMs);
}

}  // namespace
