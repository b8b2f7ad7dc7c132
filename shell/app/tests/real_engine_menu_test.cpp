// The main window on the real libril.so, in process: start-up makes /ui,
// File > Print has the engine write a PostScript file, Close All empties
// the name space without making /ui again.
#include "forms/main_form.h"
#include "forms/print_form.h"
#include "host/ril_core.h"
#include "testing/fake_prompter.h"
#include "testing/shell_test.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

#include <gmock/gmock.h>

#include <memory>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class RealEngineMenuTest : public ShellTest {
protected:
    RealEngineMenuTest()
    {
        // The engine's home holds the PostScript pieces.
        QFile settings(folder.filePath(QStringLiteral("rilshell.ini")));
        EXPECT_TRUE(settings.open(QIODevice::WriteOnly));
        // RIL_PACKAGE_DIR has to be a string literal, since the compiler joins it to its
        // neighbours. The settings are on disk before the form is made, so that start-up can read
        // them.
        settings.write("[PATH]\nProgPath=" RIL_PACKAGE_DIR "\n");
        settings.close();
        PrintForm = new TPrintForm();
        form = std::make_unique<TMainForm>(ShellConfig{folder.path() + u'/', {}});
        form->FormCreate();
    }

    ~RealEngineMenuTest() override
    {
        // The main window goes before the print window, and the global pointer is cleared so that
        // the next test finds no dangling one.
        form.reset();
        delete PrintForm;
        PrintForm = nullptr;
    }

    QStringList Captured(const QString &line)
    {
        QStringList lines;
        form->RILCore->RunCommandCaptured(line, lines);
        return lines;
    }

    QTemporaryDir folder;
    FakePrompter prompts;
    std::unique_ptr<TMainForm> form;
};

TEST_F(RealEngineMenuTest, PrintWritesAPostScriptFileInPlaceOfTheOldOne)
{
    // The two vectors form the group d, from which @mkgrp makes the graphic g that the print
    // window should list.
    for (const char *line : {"@setdata -f d.x -len 2 -t float -vals 0=0.25 1=0.75;",
                             "@setdata -f d.y -len 2 -t float -vals 0=0.25 1=0.75;", "@mkgrp g -d d"})
        form->RILCore->RunCommand(QString::fromUtf8(line));
    const QString file = folder.filePath(QStringLiteral("temp.ps"));
    QFile old(file);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // Because the file already holds other text, finding %!PS at its very start shows that it was
    // replaced, not appended to.
    old.write("old drawing");
    old.close();
    // This stands in for the person at the print window: it enters the file name and accepts. It
    // must be set before the menu action is triggered, as the window is over by the time trigger()
    // returns.
    prompts.modal = [&](QDialog *) {
        PrintForm->EditFile->setText(file);
        return int(QDialog::Accepted);
    };
    form->MenuPrint->trigger();
    ASSERT_EQ(PrintForm->ComboBoxGraphic->count(), 1);
    EXPECT_EQ(PrintForm->ComboBoxGraphic->itemText(0), QStringLiteral("g"));
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll().startsWith("%!PS"));
    // The print window is the one event, so overwriting the old file raised no question or error.
    EXPECT_THAT(prompts.events, ElementsAre("window Print"));
}

TEST_F(RealEngineMenuTest, CloseAllLeavesNoUiDirectory)
{
    const QString probe = QStringLiteral("@if -exist /ui -cmd @echo ui is there:");
    // Seeing the answer once proves that the probe works, so the empty answer later means that /ui
    // is gone.
    EXPECT_THAT(Captured(probe), ElementsAre("ui is there"));
    form->MenuCloseAll->trigger();
    EXPECT_THAT(Captured(probe), IsEmpty());
}

}  // namespace
