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

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTextEdit>
#include <QTimer>

#include <memory>

namespace {

// Stands in for the description pass of a tabbed application window: the
// file's window becomes a page of the main window.
class TabbedPassForm : public TMainForm {
public:
    using TMainForm::TMainForm;
    // The path is not read: a call adds one page "kov" whatever the macro file holds, so an empty
    // file will do.
    void ParseFormDescriptions(const QString &) override
    {
        FPageControl->addTab(new QWidget(), QStringLiteral("kov"));
    }
};

// Keeps the shared window pointers PrintForm and HelpForm filled for the length of one test; the
// main form comes later, when the test calls Start.
class ProgramWindowsTest : public ShellTest {
protected:
    // An empty app.cmd is enough for the test that names it as a parameter. EXPECT is used because
    // Google Test's ASSERT macros return from the function, which a constructor does not allow.
    ProgramWindowsTest()
    {
        QFile macro(folder.filePath(QStringLiteral("app.cmd")));
        EXPECT_TRUE(macro.open(QIODevice::WriteOnly));
        PrintForm = new TPrintForm();
        HelpForm = new THelpForm();
    }

    // The main form goes first, while the other two windows still stand. Clearing the pointers
    // keeps later code from reaching a deleted window through them.
    ~ProgramWindowsTest() override
    {
        form.reset();
        delete HelpForm;
        delete PrintForm;
        HelpForm = nullptr;
        PrintForm = nullptr;
    }

    // FormCreate runs once construction is complete, so virtual calls made from it reach the
    // override in TabbedPassForm. QTemporaryDir gives its path without a final slash, hence the
    // one added. The returned reference lasts until the next Start or the fixture's end.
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
    // Clipping keeps pixel() inside the picture. An area wholly outside, or a null picture, gives
    // an empty rectangle whose bottom lies above its top, so the loops do not run and the count is
    // 0.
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
    // tabRect is in the tab bar's coordinates and the picture in the main window's, so the
    // rectangle is shifted by the bar's place in the window. More than 5 dark pixels stand for a
    // drawn caption.
    for (int i = 0; i < 2; i++)
        EXPECT_GT(DarkPixels(picture, tabs->tabRect(i).translated(tabs->mapTo(&main, QPoint(0, 0)))), 5)
            << "tab " << i;
    QListWidget *output = main.FConsole->OutputList;
    const QListWidgetItem *last = output->item(output->count() - 1);
    ASSERT_EQ(last->text(), QStringLiteral("hello"));
    // visualItemRect counts from the viewport, not from the list widget with its frame, so it is
    // the viewport's origin that is mapped.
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
    // Closing flushes the page to disk before the browser loads it.
    page.close();
    HelpForm->SetFileName(page.fileName());
    const QImage picture = GrabShownWidget(HelpForm);
    KeepPicture(picture, QStringLiteral("help_window_red_cell"));
    ASSERT_FALSE(picture.isNull());
    const QRect browser = HelpForm->TextBrowser->geometry();
    EXPECT_GT(RedPixels(picture, browser), 1000);
    // The browser's area is part of the picture, so equal counts mean that no red pixel lies
    // outside it.
    EXPECT_EQ(RedPixels(picture, picture.rect()), RedPixels(picture, browser));
}

TEST_F(ProgramWindowsTest, ThePrintWindowListsTheGraphicsOfTheEngine)
{
    TMainForm &main = Start();
    main.RILCore->RunCommand(QStringLiteral("@setdata -f d.x -len 2 -t float -vals 0=0.25 1=0.75;"));
    main.RILCore->RunCommand(QStringLiteral("@mkgrp graphic -d d"));
    QImage picture;
    // The dialog comes to this hook, which takes its picture, hides it and answers Rejected, so
    // trigger() returns with no user at hand.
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
    // The frame (4 pixels a side) and the arrow at the right are cut away so that only the text's
    // ink counts: a box of 200 by 24 leaves 172 by 16.
    EXPECT_GT(DarkPixels(picture, combo.adjusted(4, 4, -24, -4)), 10);
}

// A box of a long message (an error of 5.6 kB) stays on the screen, and so
// do its buttons: the text scrolls inside it. A short message shows whole.
TEST_F(ProgramWindowsTest, AMessageBoxStaysOnTheScreenWithItsButtons)
{
    QString lines;
    for (int i = 1; i <= 120; i++)
        lines += QStringLiteral("Line %1 of the report: field %2 holds no number.\r\n").arg(i).arg(i * 7);
    // 40 characters 140 times give 5600, exactly the least length asserted below for a scrolling
    // text.
    const QString paragraph = QStringLiteral("The rule does not hold for this record. ").repeated(140);
    struct Case {
        const char *name;
        QString text;
        bool question;
        bool scrolls;
        bool oneLine;
    };
    const Case cases[] = {
        {"message_box_long_lines", lines, false, true, false},
        {"message_box_long_question", paragraph, true, true, false},
        {"message_box_short", QStringLiteral("Macrofile gone.cmd cannot be found."), false, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_GE(c.text.size(), c.scrolls ? 5600 : 0);
        bool seen = false;
        // The box call below blocks in an event loop of its own, so the checks are queued first
        // and run from inside that loop. The references to c and seen stay valid because the call
        // returns only after the box closes.
        QTimer::singleShot(0, [&] {
            QWidget *box = QApplication::activeModalWidget();
            if (!box)
                return;
            seen = true;
            KeepPicture(GrabShownWidget(box), QLatin1String(c.name));
            const QRect screen = box->screen()->availableGeometry();
            EXPECT_TRUE(screen.contains(box->frameGeometry())) << box->height() << " " << screen.height();
            const QList<QPushButton *> buttons = box->findChildren<QPushButton *>();
            EXPECT_EQ(buttons.size(), c.question ? 2 : 1);
            for (const QPushButton *button : buttons) {
                EXPECT_TRUE(button->isVisible());
                EXPECT_TRUE(screen.contains(QRect(button->mapToGlobal(QPoint(0, 0)), button->size())));
            }
            // The whole text is there, beyond the box's height in a scroll.
            const auto *text = box->findChild<QTextEdit *>(QStringLiteral("Text"));
            // QTextEdit gives its lines parted by a bare \n, so the expected text is brought to
            // that form in a copy.
            EXPECT_TRUE(text && text->toPlainText() ==
                                    QString(c.text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
            if (text) {
                EXPECT_EQ(text->verticalScrollBar()->maximum() > 0, c.scrolls);
                // A short message is not wrapped.
                if (c.oneLine) {
                    EXPECT_LT(text->height(), 2 * text->fontMetrics().lineSpacing());
                }
            }
            // Escape ends the box's loop and lets the blocked call return; for a question it has
            // to count as a no.
            QTest::keyClick(box, Qt::Key_Escape);
        });
        if (c.question)
            EXPECT_FALSE(DesktopPrompter().Question(QStringLiteral("Question"), c.text));
        else
            DesktopPrompter().MessageBox(QStringLiteral("Error"), c.text, BoxIcon::Critical);
        EXPECT_TRUE(seen);
    }
}

// The ink of Text drawn on one line in Font, wherever it is cut.
int InkOfOneLine(const QString &text, const QFont &font)
{
    const QFontMetrics metrics(font);
    // Margins of 10 pixels at the sides and 5 above and below keep glyph edges inside the picture.
    // drawText takes the baseline, hence the ascent added there.
    QImage picture(metrics.horizontalAdvance(text) + 20, metrics.height() + 10, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(10, 5 + metrics.ascent(), text);
    painter.end();
    return DarkPixels(picture, picture.rect());
}

// A message of one word wider than the box, a long path, shows the whole
// word, its end too: the box has as much ink in its text as the text has on
// one line. Words of their own still wrap between them.
TEST_F(ProgramWindowsTest, AMessageOfALongPathShowsItsEnd)
{
    // The path is 13 + 12 * 29 + 16 = 377 characters without a space, far too wide for one line of
    // at most 600 pixels.
    const QString path = QStringLiteral("/home/survey/") + QStringLiteral("results_of_the_yearly_survey_").repeated(12) +
                         QStringLiteral("/survey_true.txt");
    const QString message = QStringLiteral("Cannot read ") + path + QStringLiteral(": No such file or directory");
    bool seen = false;
    QTimer::singleShot(0, [&] {
        QWidget *box = QApplication::activeModalWidget();
        if (!box)
            return;
        seen = true;
        const QImage picture = GrabShownWidget(box);
        KeepPicture(picture, QStringLiteral("message_box_long_path"));
        const QRect screen = box->screen()->availableGeometry();
        EXPECT_TRUE(screen.contains(box->frameGeometry()));
        const auto *text = box->findChild<QWidget *>(QStringLiteral("Text"));
        ASSERT_NE(text, nullptr);
        const QRect area = QRect(text->mapTo(box, QPoint(0, 0)), text->size()).intersected(box->rect());
        EXPECT_LE(area.width(), 600);
        // With 3000 dark pixels on one line, 2701 to 3299 must show here. A cut end loses ink and
        // falls below that; foreign ink in the area rises above it.
        const int shown = DarkPixels(picture, area);
        const int whole = InkOfOneLine(message, text->font());
        EXPECT_GT(shown, whole * 9 / 10) << "of " << whole;
        EXPECT_LT(shown, whole * 11 / 10) << "of " << whole;
        QTest::keyClick(box, Qt::Key_Escape);
    });
    DesktopPrompter().MessageBox(QStringLiteral("Error"), message, BoxIcon::Critical);
    EXPECT_TRUE(seen);
}

}  // namespace
