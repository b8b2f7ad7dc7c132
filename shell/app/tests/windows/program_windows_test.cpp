// The program's windows on screen, under an X server of their own, with the
// real engine: the main window's pages and console, a help page, and the
// print window's list of graphics.
#include "forms/main_form.h"
#include "forms/print_form.h"
#include "host/ril_core.h"
#include "interpreter/help_form.h"
#include "testing/fake_prompter.h"
#include "testing/pixel_helpers.h"
#include "testing/shell_test.h"
#include "views/ril_command_view.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

#include <memory>

namespace {

// Stands in for the description pass of a tabbed application window: the
// file's window becomes a page of the main window.
class TabbedPassForm : public TMainForm {
public:
    using TMainForm::TMainForm;
    void ParseFormDescriptions(const QString &) override
    {
        FPageControl->addTab(new QWidget(), QStringLiteral("kov"));
    }
};

class ProgramWindowsTest : public ShellTest {
protected:
    ProgramWindowsTest()
    {
        QFile macro(folder.filePath(QStringLiteral("app.cmd")));
        EXPECT_TRUE(macro.open(QIODevice::WriteOnly));
        PrintForm = new TPrintForm();
        HelpForm = new THelpForm();
    }

    ~ProgramWindowsTest() override
    {
        form.reset();
        delete HelpForm;
        delete PrintForm;
        HelpForm = nullptr;
        PrintForm = nullptr;
    }

    TMainForm &Start(const QStringList &parameters = {})
    {
        form = std::make_unique<TabbedPassForm>(ShellConfig{folder.path() + u'/', parameters});
        form->FormCreate();
        return *form;
    }

    QTemporaryDir folder;
    FakePrompter prompts;
    std::unique_ptr<TMainForm> form;
};

int RedPixels(const QImage &image, const QRect &area)
{
    const QRect inside = area.intersected(image.rect());
    int red = 0;
    for (int y = inside.top(); y <= inside.bottom(); y++)
        for (int x = inside.left(); x <= inside.right(); x++) {
            const QRgb pixel = image.pixel(x, y);
            if (qRed(pixel) > 200 && qGreen(pixel) < 60 && qBlue(pixel) < 60)
                red++;
        }
    return red;
}

TEST_F(ProgramWindowsTest, TheMainWindowShowsTwoPagesAndTheConsolesOutput)
{
    TMainForm &main = Start({QStringLiteral("app.cmd")});
    ASSERT_EQ(main.FPageControl->count(), 2);
    EXPECT_EQ(main.FPageControl->currentIndex(), 0);
    GrabShownWidget(&main);
    main.FConsole->CommandLine->setText(QStringLiteral("echo hello"));
    QTest::keyClick(main.FConsole->CommandLine, Qt::Key_Return);
    const QImage picture = GrabShownWidget(&main);
    KeepPicture(picture, QStringLiteral("main_window_echo_hello"));
    ASSERT_FALSE(picture.isNull());

    const QTabBar *tabs = main.FPageControl->tabBar();
    for (int i = 0; i < 2; i++)
        EXPECT_GT(DarkPixels(picture, tabs->tabRect(i).translated(tabs->mapTo(&main, QPoint(0, 0)))), 5)
            << "tab " << i;
    QListWidget *output = main.FConsole->OutputList;
    const QListWidgetItem *last = output->item(output->count() - 1);
    ASSERT_EQ(last->text(), QStringLiteral("hello"));
    const QRect lastRow = output->visualItemRect(last).translated(output->viewport()->mapTo(&main, QPoint(0, 0)));
    EXPECT_GT(DarkPixels(picture, lastRow), 10);
}

TEST_F(ProgramWindowsTest, AHelpPageIsDrawnInsideTheBrowserOnly)
{
    Start();
    QFile page(folder.filePath(QStringLiteral("page.html")));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<html><body><h1>Help</h1><table><tr><td bgcolor=\"#ff0000\" width=\"200\" height=\"80\">"
               "&nbsp;</td></tr></table></body></html>");
    page.close();
    HelpForm->SetFileName(page.fileName());
    const QImage picture = GrabShownWidget(HelpForm);
    KeepPicture(picture, QStringLiteral("help_window_red_cell"));
    ASSERT_FALSE(picture.isNull());
    const QRect browser = HelpForm->TextBrowser->geometry();
    EXPECT_GT(RedPixels(picture, browser), 1000);
    EXPECT_EQ(RedPixels(picture, picture.rect()), RedPixels(picture, browser));
}

TEST_F(ProgramWindowsTest, ThePrintWindowListsTheGraphicsOfTheEngine)
{
    TMainForm &main = Start();
    main.RILCore->RunCommand(QStringLiteral("@setdata -f d.x -len 2 -t float -vals 0=0.25 1=0.75;"));
    main.RILCore->RunCommand(QStringLiteral("@mkgrp graphic -d d"));
    QImage picture;
    prompts.modal = [&](QDialog *window) {
        picture = GrabShownWidget(window);
        window->hide();
        return int(QDialog::Rejected);
    };
    main.MenuPrint->trigger();
    KeepPicture(picture, QStringLiteral("print_window_graphic"));
    ASSERT_FALSE(picture.isNull());
    ASSERT_EQ(PrintForm->ComboBoxGraphic->currentText(), QStringLiteral("graphic"));
    const QRect combo = PrintForm->ComboBoxGraphic->geometry();
    EXPECT_GT(DarkPixels(picture, combo.adjusted(4, 4, -24, -4)), 10);
}

}  // namespace
