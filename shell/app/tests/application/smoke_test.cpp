// The staged program with its application, as its own process on an X
// server of its own: it starts from the shipped settings without a box, the
// screen shows its main window with one tab per page, and SIGTERM ends it
// cleanly.
#include "testing/pixel_helpers.h"
#include "testing/staged_shell.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QRegularExpression>
#include <QScreen>
#include <QSettings>
#include <QTest>

#include <gmock/gmock.h>

using ::testing::IsEmpty;

namespace {

QImage grabScreen()
{
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage();
}

// The screen once something has come up on it and stayed the same for a
// while; a null image when that did not happen in time.
QImage settledScreen(const QImage &empty)
{
    QElapsedTimer waited;
    waited.start();
    QImage last = empty;
    while (waited.elapsed() < 60000) {
        QTest::qWait(300);
        const QImage now = grabScreen();
        if (now != empty && now == last)
            return now;
        last = now;
    }
    return {};
}

// The words of each text line inside Area: a line is a run of rows with
// dark pixels, a word a run of columns with dark pixels in that line that
// lies more than Gap pixels from the next.
QList<int> wordsPerLine(const QImage &picture, const QRect &area, int gap)
{
    QList<int> lines;
    int y = area.top();
    while (y <= area.bottom()) {
        const auto darkRow = [&](int row) { return DarkPixels(picture, QRect(area.left(), row, area.width(), 1)) > 0; };
        if (!darkRow(y)) {
            y++;
            continue;
        }
        const int top = y;
        while (y <= area.bottom() && darkRow(y))
            y++;
        const QRect line(area.left(), top, area.width(), y - top);
        int words = 0, blank = gap + 1;
        for (int x = line.left(); x <= line.right(); x++) {
            if (DarkPixels(picture, QRect(x, line.top(), 1, line.height())) > 0) {
                if (blank > gap)
                    words++;
                blank = 0;
            } else {
                blank++;
            }
        }
        lines.append(words);
    }
    return lines;
}

// The application's windows: the settings' macro files' TFORM and
// TTABBEDFORM lines.
int describedWindows(const StagedShell &shell)
{
    const QSettings settings(shell.Folder() + QStringLiteral("rilshell.ini"), QSettings::IniFormat);
    int windows = 0;
    const QRegularExpression window(QStringLiteral("^#\\s*COMPONENT\\s*=\\s*T(TABBED)?FORM\\s*;"),
                                    QRegularExpression::CaseInsensitiveOption);
    for (const QString &file : settings.value(QStringLiteral("MAIN/Macrofile")).toStringList())
        for (const QByteArray &line : shell.ReadFile(file.trimmed()).split('\n'))
            if (window.match(QString::fromUtf8(line)).hasMatch())
                windows++;
    return windows;
}

TEST(ApplicationSmokeTest, TheProgramStartsWithoutABoxShowsItsPagesAndEndsOnSigterm)
{
    StagedShell shell;
    ASSERT_TRUE(shell.Ready());
    const QImage empty = grabScreen();
    ASSERT_FALSE(empty.isNull());
    ASSERT_TRUE(shell.Start());
    const QImage screen = settledScreen(empty);
    KeepPicture(screen, QStringLiteral("application_smoke_screen"));
    EXPECT_THAT(shell.PromptLog(), IsEmpty());
    ASSERT_EQ(shell.Terminate(), 0) << shell.ErrorOutput().constData();
    EXPECT_THAT(shell.PromptLog(), IsEmpty());
    ASSERT_FALSE(screen.isNull()) << "no window came up";

    // Where the main window was, as it wrote it at the end.
    const QSettings settings(shell.Folder() + QStringLiteral("rilshell.ini"), QSettings::IniFormat);
    const QRect window(settings.value(QStringLiteral("MAIN/Left")).toInt(),
                       settings.value(QStringLiteral("MAIN/Top")).toInt(),
                       settings.value(QStringLiteral("MAIN/Width")).toInt(),
                       settings.value(QStringLiteral("MAIN/Height")).toInt());
    ASSERT_TRUE(screen.rect().contains(window)) << "the main window is not on the screen";
    EXPECT_EQ(settings.value(QStringLiteral("MAIN/Tabbed")).toString().toStdString(), "True");
    // Drawn where it stands: it changed what the screen showed there.
    int unchanged = 0;
    for (int y = window.top(); y <= window.bottom(); y++)
        for (int x = window.left(); x <= window.right(); x++)
            if (screen.pixel(x, y) == empty.pixel(x, y))
                unchanged++;
    EXPECT_LT(unchanged, window.width() * window.height() / 10);

    // Below the menu bar, the tab bar: one caption per page and the console.
    const int pages = describedWindows(shell) + 1;
    ASSERT_GT(pages, 1);
    const QList<int> lines = wordsPerLine(screen, QRect(window.topLeft(), QSize(window.width(), 80)), 6);
    EXPECT_THAT(lines, ::testing::Contains(pages)) << "words per text line at the window's top";
}

}  // namespace
