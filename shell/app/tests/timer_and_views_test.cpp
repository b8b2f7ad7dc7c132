// The timer, the animation and the text views: a timer runs from its build
// unless disabled, an animation plays its file endlessly or ends the pass,
// and the text views find their file as the file keys do.
#include "testing/form_pass_fixture.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMovie>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include <gmock/gmock.h>

#include <stdexcept>

using ::testing::IsEmpty;

namespace {

// Each test feeds a form description, one component per line, to Parse and then looks up the built
// Qt objects by their NAME to check their state. StartRecording comes first in each test, before
// anything is parsed. Relative file names are looked up in the fixture's folder, so a test writes
// its files there before it parses. The tests that wait for events run the Qt event loop in slices
// of 10 ms until enough events have come or 5 seconds of waits are used up.
TEST_F(FormPassTest, ATimerRunsFromItsBuildUnlessDisabledOrWithoutAnInterval)
{
    StartRecording();
    // Plain leaves out INTERVAL and ENABLED to show the defaults, 1000 ms and running. It hangs on
    // a label to show that a timer's parent need not be the window.
    Parse("#COMPONENT=TFORM;NAME=W;\n"
          "#COMPONENT=TLABEL;PARENT=W;NAME=L;\n"
          "#COMPONENT=TTIMER;PARENT=W;NAME=Tick;INTERVAL=500;EVENT=True;\n"
          "#COMPONENT=TTIMER;PARENT=L;NAME=Plain;\n"
          "#COMPONENT=TTIMER;PARENT=W;NAME=Off;ENABLED=False;\n"
          "#COMPONENT=TTIMER;PARENT=W;NAME=Zero;INTERVAL=0;\n"
          "#COMPONENT=TTIMER;PARENT=W;NAME=Negative;INTERVAL=-20;\n");
    EXPECT_THAT(ParseErrors(), IsEmpty());
    auto *tick = Find<QTimer>(QStringLiteral("Tick"));
    ASSERT_NE(tick, nullptr);
    EXPECT_TRUE(tick->isActive());
    EXPECT_EQ(tick->interval(), 500);
    EXPECT_EQ(tick->parent(), Find(QStringLiteral("W")));
    // EVENT=True ends up as 1 in the Tag of the component's list entry.
    EXPECT_EQ(form->FScriptComponents[form->FindScriptComponent(QStringLiteral("Tick"))].Tag, 1);
    auto *plain = Find<QTimer>(QStringLiteral("Plain"));
    EXPECT_TRUE(plain->isActive());
    EXPECT_EQ(plain->interval(), 1000);
    EXPECT_EQ(plain->parent(), Find(QStringLiteral("L")));
    // A QTimer would accept an interval of 0 and fire on every round of the event loop, so Zero
    // must not be started at all.
    for (const char *silent : {"Off", "Zero", "Negative"})
        EXPECT_FALSE(Find<QTimer>(QLatin1String(silent))->isActive()) << silent;
}

TEST_F(FormPassTest, AnAnimationPlaysItsFileEndlesslyOrEndsThePass)
{
    StartRecording();
    QDir(folder.path()).mkdir(QStringLiteral("datasets"));
    // Without the copy the parse would throw, as the test of missing files below shows, so a
    // failed copy ends the test here.
    ASSERT_TRUE(QFile::copy(QStringLiteral(RIL_PACKAGE_DIR "datasets/shapes.gif"),
                            folder.filePath(QStringLiteral("datasets/shapes.gif"))));
    Parse("#COMPONENT=TFORM;NAME=W;\n"
          "#COMPONENT=TANIMATE;PARENT=W;NAME=A;WIDTH=64;HEIGHT=48;FILE=datasets/shapes.gif;SPEED=50;"
          "REPETITIONS=1;STOPFRAME=1;\n");
    auto *player = Find<QLabel>(QStringLiteral("A"));
    ASSERT_NE(player, nullptr);
    QMovie *movie = player->movie();
    ASSERT_NE(movie, nullptr);
    EXPECT_EQ(movie->state(), QMovie::Running);
    // QMovie counts its speed in percent: 50 plays at half the file's own pace.
    EXPECT_EQ(movie->speed(), 50);
    EXPECT_EQ(movie->currentImage().size(), QSize(64, 48));
    EXPECT_EQ(player->alignment(), Qt::AlignCenter);
}

// Two frames of 1 x 1 pixel, 10 ms each, and no loop count: the file itself
// plays once.
const char twoFrames[] = "GIF89a\x01\x00\x01\x00\x80\x00\x00"
                         "\x00\x00\x00\xff\xff\xff"
                         "\x21\xf9\x04\x00\x01\x00\x00\x00\x2c\x00\x00\x00\x00\x01\x00\x01\x00\x00"
                         "\x02\x02\x44\x01\x00"
                         "\x21\xf9\x04\x00\x01\x00\x00\x00\x2c\x00\x00\x00\x00\x01\x00\x01\x00\x00"
                         "\x02\x02\x4c\x01\x00"
                         "\x3b";

TEST_F(FormPassTest, AnAnimationPlaysOnPastItsFilesOwnEnd)
{
    StartRecording();
    // The length is passed because the bytes hold zeros, at which a plain C string would end; the
    // minus 1 drops the literal's closing zero.
    WriteFile(QStringLiteral("two.gif"), QByteArray(twoFrames, sizeof twoFrames - 1));
    Parse("#COMPONENT=TFORM;NAME=W;\n"
          "#COMPONENT=TANIMATE;PARENT=W;NAME=A;WIDTH=8;HEIGHT=8;FILE=two.gif;\n");
    QMovie *movie = Find<QLabel>(QStringLiteral("A"))->movie();
    // Shows that the handwritten bytes decode as two frames, which the counting below relies on.
    ASSERT_EQ(movie->frameCount(), 2);
    int finished = 0;
    QObject::connect(movie, &QMovie::finished, [&finished] { finished++; });
    // One finished signal would come from a movie that simply ended. A second one needs a restart,
    // so the loop waits for two. The limit lets a movie that stops for good fail the test instead
    // of hanging it.
    for (int waited = 0; finished < 2 && waited < 5000; waited += 10)
        QTest::qWait(10);
    EXPECT_GE(finished, 2);
    EXPECT_EQ(movie->state(), QMovie::Running);
}

TEST_F(FormPassTest, AnAnimationWithoutAFileEndsThePassBuiltButUnlisted)
{
    StartRecording();
    WriteFile(QStringLiteral("film.avi"), "RIFF\x10\0\0\0AVI LIST");
    // No FILE key, a file that is not there, and a file that is there but does not load as a movie
    // must all end alike.
    for (const char *file : {"", "FILE=missing.gif;", "FILE=film.avi;"}) {
        try {
            Parse("#COMPONENT=TFORM;NAME=W;\n"
                  "#COMPONENT=TANIMATE;PARENT=W;NAME=A;" +
                  QByteArray(file) +
                  "\n"
                  "#COMPONENT=TLABEL;PARENT=W;NAME=After;\n");
            // Reached only when Parse returns normally.
            ADD_FAILURE() << "the pass went on with " << file;
        } catch (const std::runtime_error &error) {
            EXPECT_STREQ(error.what(), "Movie not loaded") << file;
        }
        // The exception leaves the pass at A's line: A is not listed yet, and After is never
        // reached.
        EXPECT_EQ(form->FindScriptComponent(QStringLiteral("A")), -1) << file;
        EXPECT_EQ(form->FindScriptComponent(QStringLiteral("After")), -1) << file;
        QObject *window = Find(QStringLiteral("W"));
        // The label became a child of W before its movie failed, so it exists although the list
        // does not know it.
        EXPECT_NE(window->findChild<QLabel *>(QStringLiteral("A")), nullptr) << file;
        // The next file starts afresh.
        delete window;
    }
}

TEST_F(FormPassTest, TextViewsShowTheirFileAndOnlyTheBrowserFollowsLinks)
{
    StartRecording();
    QDir(folder.path()).mkdir(QStringLiteral("help"));
    WriteFile(QStringLiteral("help/index.html"), "<p>Start <a href=\"next.html\">next</a></p>");
    WriteFile(QStringLiteral("help/next.html"), "<p>Next page</p>");
    // A folder apart from the fixture's gives a file that only its absolute path can reach.
    QTemporaryDir elsewhere;
    const QString outside = elsewhere.filePath(QStringLiteral("outside.txt"));
    QFile file(outside);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("plain words");
    // Closing flushes the words to the disk before the viewer reads them.
    file.close();
    Parse("#COMPONENT=TFORM;NAME=W;\n"
          "#COMPONENT=TTEXTBROWSER;PARENT=W;NAME=Browser;WIDTH=200;HEIGHT=100;FILENAME=help/index.html;\n"
          "#COMPONENT=TTEXTVIEWER;PARENT=W;NAME=Viewer;WIDTH=200;HEIGHT=100;FILENAME=help/index.html;\n"
          "#COMPONENT=TTEXTVIEWER;PARENT=W;NAME=Outside;FILENAME=" +
          outside.toUtf8() +
          ";HINT=h;\n"
          "#COMPONENT=TTEXTVIEWER;PARENT=W;NAME=Missing;FILENAME=nowhere.html;\n");
    // Not even the file that Missing cannot find opens a box.
    EXPECT_THAT(prompts.events, IsEmpty());
    auto *browser = Find<QTextBrowser>(QStringLiteral("Browser"));
    auto *viewer = Find<QTextBrowser>(QStringLiteral("Viewer"));
    EXPECT_EQ(browser->source(), QUrl::fromLocalFile(folder.filePath(QStringLiteral("help/index.html"))));
    EXPECT_TRUE(viewer->toPlainText().startsWith(QStringLiteral("Start")));
    EXPECT_EQ(Find<QTextBrowser>(QStringLiteral("Outside"))->toPlainText(), QStringLiteral("plain words"));
    EXPECT_TRUE(Find<QTextBrowser>(QStringLiteral("Missing"))->source().isEmpty());
    EXPECT_TRUE(Find<QTextBrowser>(QStringLiteral("Missing"))->toPlainText().isEmpty());

    // The link taken by the keyboard: Tab reaches it, Return follows it.
    for (QTextBrowser *view : {browser, viewer}) {
        view->setFocus();
        QTest::keyClick(view, Qt::Key_Tab);
        QTest::keyClick(view, Qt::Key_Return);
    }
    // Both views got the same keys, so only the following of links sets them apart.
    EXPECT_EQ(browser->toPlainText(), QStringLiteral("Next page"));
    EXPECT_TRUE(viewer->toPlainText().startsWith(QStringLiteral("Start")));
}

}  // namespace

namespace {

TEST_F(FormPassTest, ARunningTimerReachesItsHandlerEachInterval)
{
    StartRecording();
    Parse("#COMPONENT=TFORM;NAME=W;\n"
          "#COMPONENT=TTIMER;PARENT=W;NAME=Tick;INTERVAL=20;\n"
          "#COMPONENT=TTIMER;PARENT=W;NAME=Off;INTERVAL=20;ENABLED=False;\n");
    // Drops what the parse recorded, so that the count starts with the timers' own events.
    recording->handled.clear();
    for (int waited = 0; recording->handled.size() < 3 && waited < 5000; waited += 10)
        QTest::qWait(10);
    ASSERT_GE(recording->handled.size(), 3);
    // As many entries for Tick as there are entries in all: nothing came from Off.
    EXPECT_EQ(recording->handled.count(QStringLiteral("ScriptTimerTimer Tick")), recording->handled.size());
}

}  // namespace
