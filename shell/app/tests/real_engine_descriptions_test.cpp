// Form descriptions on the real libril.so, in process: what the described
// controls show is in /ui before any line runs, and the longest names the
// description pass takes reach the engine. The reference's example
// application runs in application/reference_page_test.cpp.
#include "forms/main_form.h"
#include "host/ril_core.h"
#include "mirror/control_values.h"
#include "testing/fake_prompter.h"
#include "testing/shell_test.h"
#include "views/ril_command_view.h"

#include <QComboBox>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>

#include <gmock/gmock.h>

#include <memory>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class RealEngineDescriptionsTest : public ShellTest {
protected:
    RealEngineDescriptionsTest()
    {
        form = std::make_unique<TMainForm>(ShellConfig{folder.path() + u'/', {}});
        form->FormCreate();
        form->FEventUpdate = true;
    }

    ~RealEngineDescriptionsTest() override { form.reset(); }

    // Writes app.cmd into the program folder and reads its descriptions.
    void Describe(const QByteArray &text)
    {
        QFile file(folder.filePath(QStringLiteral("app.cmd")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        file.close();
        form->ParseFormDescriptions(file.fileName());
    }

    QObject *Find(const char *name) const
    {
        return form->FScriptComponents.At(form->FindScriptComponent(QLatin1String(name)));
    }

    QStringList Captured(const QString &line)
    {
        QStringList lines;
        form->RILCore->RunCommandCaptured(line, lines);
        return lines;
    }

    void Run(const char *line) { form->RILCore->RunCommand(QString::fromUtf8(line)); }

    // A pull, and the settling after it.
    void Pull()
    {
        form->PullUIFromEngine();
        form->TimerTimer();
    }

    // The console's lines that hold Word.
    QStringList ConsoleLinesWith(const QString &word) const
    {
        QStringList found;
        for (int i = 0; i < form->FConsole->OutputList->count(); i++)
            if (form->FConsole->OutputList->item(i)->text().contains(word))
                found.append(form->FConsole->OutputList->item(i)->text());
        return found;
    }

    QTemporaryDir folder;
    FakePrompter prompts;
    std::unique_ptr<TMainForm> form;
};

// What the controls show when their descriptions are read is in /ui before
// the file's own lines run, so the start-up pull keeps the described items
// and the first event finds every value, though no push went before it.
TEST_F(RealEngineDescriptionsTest, WhatTheDescriptionsShowIsInUiBeforeTheFileAndAnyEventRun)
{
    Describe("#COMPONENT=TFORM;NAME=W;VISIBLE=False;\n"
             "#COMPONENT=TEDIT;PARENT=W;NAME=db_RMin;TEXT=5;\n"
             "#COMPONENT=TEDIT;PARENT=W;NAME=Blank;TEXT=;\n"
             "#COMPONENT=TCHECKBOX;PARENT=W;NAME=Log;CHECKED=True;\n"
             "#COMPONENT=TRADIOBUTTON;PARENT=W;NAME=R1;CHECKED=True;\n"
             "#COMPONENT=TRADIOBUTTON;PARENT=W;NAME=R2;\n"
             "#COMPONENT=TSPINEDIT;PARENT=W;NAME=Layers;MIN=1;MAX=9;VALUE=4;\n"
             "#COMPONENT=TTRACKBAR;PARENT=W;NAME=Track;MAX=100000000;POSITION=70000000;\n"
             "#COMPONENT=TLISTBOX;PARENT=W;NAME=List;ITEMS=a|b;\n"
             "#COMPONENT=TCOMBOBOX;PARENT=W;NAME=Combo;ITEMS=x|y;\n"
             "#COMPONENT=TMEMO;PARENT=W;NAME=Memo;LINES=one|two;\n"
             "#COMPONENT=TBUTTON;PARENT=W;NAME=Go;EVENT=True;\n"
             "expr -fout /ui/Layers -expr 6;\n"
             "BeginMacro GoEvent\n"
             "expr -fout /ui/copied -expr '/ui/db_RMin';\n"
             "EndMacro\n");
    ASSERT_THAT(prompts.events, IsEmpty());
    EXPECT_THAT(Captured("@getdata /ui/db_RMin"), ElementsAre("3", "5"));
    EXPECT_THAT(Captured("@getdata /ui/Blank"), ElementsAre("3", ""));
    EXPECT_THAT(Captured("@getdata /ui/Log"), ElementsAre("3", "true"));
    EXPECT_THAT(Captured("@getdata /ui/R1"), ElementsAre("3", "true"));
    EXPECT_THAT(Captured("@getdata /ui/R2"), ElementsAre("3", "false"));
    EXPECT_THAT(Captured("@getdata /ui/Layers"), ElementsAre("1", "4"));
    EXPECT_THAT(Captured("@getdata /ui/Track"), ElementsAre("1", "70000000"));
    EXPECT_THAT(Captured("@getdata /ui/List.items"), ElementsAre("3", "a", "b"));
    EXPECT_THAT(Captured("@getdata /ui/Combo.selected"), ElementsAre("1", "0", "0"));
    EXPECT_THAT(Captured("@getdata /ui/Memo"), ElementsAre("3", "one", "two"));

    // The file's own lines come after and win.
    Run("@app.cmd");
    Pull();
    EXPECT_EQ(qobject_cast<QSpinBox *>(Find("Layers"))->value(), 6);
    EXPECT_EQ(ListItems(qobject_cast<QListWidget *>(Find("List"))), QStringList({"a", "b"}));
    EXPECT_EQ(ComboItems(qobject_cast<QComboBox *>(Find("Combo"))), QStringList({"x", "y"}));
    qobject_cast<QPushButton *>(Find("Go"))->click();
    EXPECT_THAT(Captured("@getdata /ui/copied"), ElementsAre("3", "5"));
    EXPECT_THAT(ConsoleLinesWith(QStringLiteral("rror")), IsEmpty());
}

// The longest names the description pass takes: their entries and event
// macros are within the engine's limits.
TEST_F(RealEngineDescriptionsTest, TheLongestNamesTheDescriptionsTakeReachTheEngine)
{
    const QString edit(45, u'e'), list(36, u'l'), button(36, u'b');
    Describe(QStringLiteral("#COMPONENT=TFORM;NAME=W;VISIBLE=False;\n"
                            "#COMPONENT=TEDIT;PARENT=W;NAME=%1;TEXT=typed;\n"
                            "#COMPONENT=TLISTBOX;PARENT=W;NAME=%2;ITEMS=a|b;\n"
                            "#COMPONENT=TBUTTON;PARENT=W;NAME=%3;EVENT=True;\n"
                            "BeginMacro %3Event\n"
                            "expr -fout /ui/clicked -expr 1;\n"
                            "EndMacro\n")
                 .arg(edit, list, button)
                 .toUtf8());
    Run("@app.cmd");
    ASSERT_THAT(prompts.events, IsEmpty());
    form->FEventUpdate = false;
    ASSERT_TRUE(form->PushUIToEngine());
    EXPECT_THAT(Captured("@getdata /ui/" + edit), ElementsAre("3", "typed"));
    EXPECT_THAT(Captured("@getdata /ui/" + list + ".items"), ElementsAre("3", "a", "b"));
    qobject_cast<QPushButton *>(Find(button.toLatin1().constData()))->click();
    EXPECT_THAT(Captured("@getdata /ui/clicked"), ElementsAre("1", "1"));
    EXPECT_THAT(ConsoleLinesWith(QStringLiteral("error")), IsEmpty());
}

}  // namespace
