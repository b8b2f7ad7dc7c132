// What an application's events show a person who clicks, on the real
// libril.so under an X server of its own: the file chosen in an open or
// save dialog as the chosen item of its entry, and an event that stops at
// an error said so in a box over the window that ran it.
#include "testing/described_windows.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>

#include <gmock/gmock.h>

namespace {

using EventWindowsTest = DescribedWindowsTest;

// The macro picks the chosen file by its flag, as it picks a chosen item
// of a list.
TEST_F(EventWindowsTest, TheFileChosenInADialogIsItsEntrysChosenItem)
{
    ASSERT_NO_FATAL_FAILURE(Start(
        "#COMPONENT=TFORM;NAME=W;WIDTH=400;HEIGHT=120;\n"
        "#COMPONENT=TOPENDIALOG;PARENT=W;NAME=Open;WIDTH=80;HEIGHT=30;CAPTION=Open;EVENT=True;\n"
        "#COMPONENT=TSAVEDIALOG;PARENT=W;NAME=Save;LEFT=100;WIDTH=80;HEIGHT=30;CAPTION=Save;EVENT=True;\n"
        "#COMPONENT=TLABEL;PARENT=W;NAME=L;TOP=40;WIDTH=380;HEIGHT=24;\n"
        "BeginMacro Pick\n"
        "@if -exist /chosen -cmd @rm -r /chosen:\n"
        "@selrec -d /ui/$1 -dout /chosen -expr '/ui/$1.selected' = 1;\n"
        "@expr -fout /ui/L -expr \"$1 ${/chosen.items[0]}\";\n"
        "EndMacro\n"
        "BeginMacro OpenEvent\n@Pick Open\nEndMacro\n"
        "BeginMacro SaveEvent\n@Pick Save\nEndMacro\n"));
    auto *label = Find<QLabel>("L");
    for (const char *name : {"Open", "Save"}) {
        SCOPED_TRACE(name);
        const QString file = folder.filePath(QStringLiteral("data_%1.txt").arg(QLatin1String(name)));
        prompts.files.push_back(file);
        ClickOn(Find<QWidget>(name));
        const QString shown = QLatin1String(name) + u' ' + file;
        WaitFor([&] { return label->text() == shown; });
        EXPECT_EQ(label->text().toStdString(), shown.toStdString());
    }
    EXPECT_FALSE(prompts.events.join(u'\n').contains(QStringLiteral("critical")))
        << prompts.events.join(u'\n').toStdString();
}

// A click whose event stops at a failing line: a box over the window names
// the error and where it stood, whether the event's lines are echoed into
// the console or not. The event's own error message, a plain stop and a
// line that fails under "stop -off" show no such box.
class EventFailureWindowsTest : public DescribedWindowsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(EventFailureWindowsTest, AnEventThatStopsAtAnErrorSaysSoInABox)
{
    const bool echoed = GetParam();
    ASSERT_NO_FATAL_FAILURE(Start(
        "#COMPONENT=TFORM;NAME=W;WIDTH=400;HEIGHT=120;\n"
        "#COMPONENT=TBUTTON;PARENT=W;NAME=Fails;WIDTH=80;HEIGHT=30;CAPTION=Fails;EVENT=True;\n"
        "#COMPONENT=TBUTTON;PARENT=W;NAME=Tells;LEFT=90;WIDTH=80;HEIGHT=30;CAPTION=Tells;EVENT=True;\n"
        "#COMPONENT=TBUTTON;PARENT=W;NAME=Stops;LEFT=180;WIDTH=80;HEIGHT=30;CAPTION=Stops;EVENT=True;\n"
        "#COMPONENT=TBUTTON;PARENT=W;NAME=Goes;LEFT=270;WIDTH=80;HEIGHT=30;CAPTION=Goes;EVENT=True;\n"
        "#COMPONENT=TLABEL;PARENT=W;NAME=L;TOP=40;WIDTH=380;HEIGHT=24;\n"
        "BeginMacro Listing\n"
        "ls /nothere\n"
        "EndMacro\n"
        "BeginMacro FailsEvent\n"
        "@expr -fout /ui/L -expr \"Fails\";\n"
        "@Listing\n"
        "@expr -fout /ui/L -expr \"not reached\";\n"
        "EndMacro\n"
        "BeginMacro TellsEvent\n"
        "@expr -fout /ui/L -expr \"Tells\";\n"
        "@expr -fout /ui/errormessage -expr \"No such folder.\";\n"
        "ls /nothere\n"
        "EndMacro\n"
        "BeginMacro StopsEvent\n"
        "@expr -fout /ui/L -expr \"Stops\";\n"
        "@stop\n"
        "EndMacro\n"
        "BeginMacro GoesEvent\n"
        "@stop -off\n"
        "ls /nothere\n"
        "@stop -on\n"
        "@expr -fout /ui/L -expr \"Goes\";\n"
        "EndMacro\n",
        echoed ? "Echoevents=True\n" : "Echoevents=False\n"));
    auto *label = Find<QLabel>("L");
    struct Case {
        const char *button;
        QStringList boxes;
    };
    const Case cases[] = {
        {"Fails", {QStringLiteral("critical Error: The event FailsEvent stopped at an error:\n"
                                  "Returned error -132: Specified directory does not exist\n"
                                  "No directory named /nothere\n"
                                  "In %1, line 8: ls /nothere\n"
                                  "Called from: @Listing\n"
                                  "Called from: @FailsEvent")
                       .arg(folder.filePath(QStringLiteral("app.cmd")))}},
        {"Tells", {QStringLiteral("critical Error: No such folder.")}},
        {"Stops", {}},
        {"Goes", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.button);
        prompts.events.clear();
        ClickOn(Find<QWidget>(c.button));
        // The boxes come before the pull's busy time ends.
        WaitFor([&] { return label->text() == QLatin1String(c.button) && !form->FBusy; });
        EXPECT_EQ(label->text().toStdString(), c.button);
        EXPECT_EQ(prompts.events, c.boxes) << prompts.events.join(u'\n').toStdString();
    }
    // Echoed, the console page shows each error as the engine printed it.
    EXPECT_EQ(ConsoleLines().count(QStringLiteral("  No directory named /nothere")), echoed ? 3 : 0)
        << ConsoleLines().join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Echo, EventFailureWindowsTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool> &echoed) {
                             return std::string(echoed.param ? "echoed" : "captured");
                         });

}  // namespace
