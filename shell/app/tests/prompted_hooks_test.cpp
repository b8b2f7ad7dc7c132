// The component library's boxes and save dialog go through the program's
// prompter: the graphic tool bar's export asks it for the file, and a run
// with a log prompter shows no dialog at all.
#include "core/engine_binding.h"
#include "core/ril_core.h"
#include "prompts/prompter.h"
#include "testing/fake_engine.h"
#include "testing/fake_prompter.h"
#include "testing/shell_test.h"
#include "toolbar/ril_tool_bar_control.h"

#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gmock/gmock.h>

using ::testing::ElementsAre;

namespace {

class PromptedHooksTest : public ShellTest {
protected:
    PromptedHooksTest()
    {
        core.Initialize(QStringLiteral("/nonexistent/"), QString(), QString(), 10);
        RouteShellHooksToPrompts();
        bar.GraphicPath = QStringLiteral("/g");
        bar.OnExportMetafile = [this](const QString &FileName) { exported.append(FileName); };
    }

    FakeEngine engine;
    TRILCore core;
    TRILToolBarControl bar;
    QStringList exported;
};

TEST_F(PromptedHooksTest, TheExportButtonAsksTheProgramsPrompterForItsFile)
{
    FakePrompter prompter;
    prompter.files = {QStringLiteral("/tmp/picture.svg"), std::nullopt};
    QTest::mousePress(bar.EMFButton, Qt::LeftButton);
    QTest::mousePress(bar.EMFButton, Qt::LeftButton);
    EXPECT_THAT(prompter.events, ElementsAre("save Save as in ", "save Save as in "));
    // A cancelled dialog exports nothing.
    EXPECT_THAT(exported, ElementsAre("/tmp/picture.svg"));

    ShowMessageBox(QStringLiteral("Error"), QStringLiteral("a box of the library"));
    EXPECT_EQ(prompter.events.last(), QStringLiteral("box Error: a box of the library"));
}

TEST_F(PromptedHooksTest, AScriptedRunLogsTheExportDialogInsteadOfShowingIt)
{
    QTemporaryDir folder;
    LogPrompter log(folder.filePath(QStringLiteral("prompts.log")));
    UsePrompter(&log);
    QTest::mousePress(bar.EMFButton, Qt::LeftButton);
    UsePrompter(nullptr);
    EXPECT_TRUE(exported.isEmpty());
    QFile file(folder.filePath(QStringLiteral("prompts.log")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()).trimmed(), QStringLiteral("Save as: (file dialog)"));
}

}  // namespace
