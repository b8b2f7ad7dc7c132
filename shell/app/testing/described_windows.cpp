/*
 * Sets up a real main window from files in a temporary folder, then drives it with input sent
 * through the window system. Start must come first, since the other helpers work on the form it
 * builds or on that form's controls. The waits keep the event loop turning, so the windows can
 * react while a test waits.
 */
#include "testing/described_windows.h"

#include "host/ril_core.h"
#include "views/ril_command_view.h"

#include <QApplication>
#include <QFile>
#include <QListWidget>
#include <QTabWidget>
#include <QTest>
#include <QWidget>

#include <atomic>
#include <thread>

DescribedWindowsTest::~DescribedWindowsTest()
{
    // By member order the input would be destroyed before the form; the reset ends the form while
    // the input still exists.
    form.reset();
}

void DescribedWindowsTest::Write(const char *name, const QByteArray &text)
{
    QFile file(folder.filePath(QLatin1String(name)));
    // A failed assertion leaves only this function; the caller goes on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

void DescribedWindowsTest::Start(const QByteArray &macroFile, const QByteArray &settings)
{
    ASSERT_TRUE(input.Ready());
    const bool tabbed = settings.contains("Tabbed=True");
    // The settings follow directly in [MAIN], so they need no header of their own.
    Write("rilshell.ini", "[MAIN]\nMacrofile=app.cmd\n" + settings);
    Write("app.cmd", macroFile);
    // F1's help, as installed beside the program.
    ASSERT_TRUE(QFile::copy(QStringLiteral(RIL_PACKAGE_DIR "help.txt"), folder.filePath(QStringLiteral("help.txt"))));
    form = std::make_unique<TMainForm>(ShellConfig{folder.path() + u'/', {}});
    form->FormCreate();
    ASSERT_TRUE(prompts.events.isEmpty()) << prompts.events.join(u'\n').toStdString();
    form->setGeometry(0, 0, 640, 480);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    QWidget *window = Find<QWidget>("W");
    ASSERT_NE(window, nullptr);
    if (tabbed) {
        form->FPageControl->setCurrentWidget(window);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        return;
    }
    // The main window was given x 0 to 640, so at 660 the window stands beside it, not over it.
    window->move(660, 0);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    // The window may have been shown before, and then it is exposed at
    // once, where it was: a click right after would come before the
    // server has moved it. The round trip has the move done.
    QGuiApplication::sync();
}

void DescribedWindowsTest::Focus(QWidget *Control)
{
    QWidget *window = Control->window();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    Control->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Control->hasFocus(); }, 5000));
}

void DescribedWindowsTest::WhileRunning(const std::function<void(WindowSystemInput &)> &Send)
{
    std::atomic<bool> sent{false};
    std::thread hands([&] {
        Send(input);
        input.Sync();
        // Set after the sync, so the wait below ends only once the input has gone through.
        sent = true;
    });
    const bool ended = QTest::qWaitFor([&] { return sent.load(); }, 120000);
    // Joined before the assertion, which returns on failure: destroying a joinable thread would
    // end the whole test program.
    hands.join();
    ASSERT_TRUE(ended);
}

void DescribedWindowsTest::ClickOn(QWidget *Control)
{
    QGuiApplication::sync();
    input.Click(Control->mapToGlobal(Control->rect().center()));
    input.Sync();
}

QStringList DescribedWindowsTest::ConsoleLines() const
{
    QStringList lines;
    for (int i = 0; i < form->FConsole->OutputList->count(); i++)
        lines.append(form->FConsole->OutputList->item(i)->text());
    return lines;
}

QStringList DescribedWindowsTest::Entry(const QString &path)
{
    QStringList lines;
    form->RILCore->RunCommandCaptured(QStringLiteral("@getdata ") + path, lines);
    return lines;
}

void DescribedWindowsTest::WaitFor(const std::function<bool()> &Done)
{
    static_cast<void>(QTest::qWaitFor(Done, 20000));
}

void DescribedWindowsTest::WaitUntil(const std::function<bool()> &Done)
{
    WaitFor(Done);
    QTest::qWait(300);
}
