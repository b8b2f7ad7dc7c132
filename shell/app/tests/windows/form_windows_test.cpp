// Described windows on screen, under an X server of their own: a picture,
// a button and a label in a framed window, and the same window as a page.
#include "forms/main_form.h"
#include "testing/fake_engine.h"
#include "testing/fake_prompter.h"
#include "testing/pixel_helpers.h"
#include "testing/shell_test.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>

#include <memory>

namespace {

// Writes a window description and settings into a temporary directory, runs a TMainForm on them,
// and judges the result by the pixels of grabbed pictures. The fixture's constructor lays down the
// default description and its image; tests that need another description write their own file
// before calling Start, which creates the form that Component searches. Each test first requires
// that no prompt was recorded, then looks up widgets by script name and compares geometry and
// pixels. The numbers in the assertions repeat those in the descriptions, so the two must change
// together.
const char describedWindow[] =
    "#APPNAME=kov;\n"
    "#COMPONENT=TFORM;NAME=Form;WIDTH=200;HEIGHT=140;CAPTION=Shapes;\n"
    "#COMPONENT=TIMAGE;PARENT=Form;NAME=Picture;LEFT=10;TOP=10;WIDTH=64;HEIGHT=48;FILE=datasets/shapes.gif;\n"
    "#COMPONENT=TBUTTON;PARENT=Form;NAME=Go;LEFT=100;TOP=80;WIDTH=75;HEIGHT=25;CAPTION=Go;\n"
    "#COMPONENT=TLABEL;PARENT=Form;NAME=Note;LEFT=10;TOP=110;WIDTH=80;HEIGHT=20;CAPTION=Shapes;\n";

class FormWindowsTest : public ShellTest {
protected:
    // Uses EXPECT rather than ASSERT, because a fatal assertion returns from its function and does
    // not compile in a constructor; the same holds for Start, which returns a reference.
    FormWindowsTest()
    {
        // QFile::copy creates no directories, so this one must exist first. It mirrors the
        // relative FILE path in the description.
        QDir(folder.path()).mkdir(QStringLiteral("datasets"));
        EXPECT_TRUE(QFile::copy(QStringLiteral(RIL_PACKAGE_DIR "datasets/shapes.gif"),
                                folder.filePath(QStringLiteral("datasets/shapes.gif"))));
        // No close is needed here: the file is local, so its destructor flushes and closes it
        // before any test calls Start.
        QFile macro(folder.filePath(QStringLiteral("app.cmd")));
        EXPECT_TRUE(macro.open(QIODevice::WriteOnly));
        macro.write(describedWindow);
    }

    // Destroys the form while the directory, engine and prompter still exist, whatever order the
    // members are declared in.
    ~FormWindowsTest() override { form.reset(); }

    // Expects the macro file named in the settings to be on disk already. The returned reference
    // lasts until the next Start or the end of the test.
    TMainForm &Start(const QByteArray &settings)
    {
        QFile ini(folder.filePath(QStringLiteral("rilshell.ini")));
        EXPECT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(settings);
        // Closed before the form is made, since buffered text might otherwise not be on disk when
        // the settings are read.
        ini.close();
        // QTemporaryDir gives its path without a trailing slash, so one is added.
        form = std::make_unique<TMainForm>(ShellConfig{folder.path() + u'/', {}});
        form->FormCreate();
        return *form;
    }

    // Valid only after Start, as it dereferences the form. The result is null when the found
    // object is not a widget; a QAction, for example, has to be cast from the list directly.
    QWidget *Component(const char *name) const
    {
        return qobject_cast<QWidget *>(
            form->FScriptComponents.At(form->FindScriptComponent(QLatin1String(name))));
    }

    QTemporaryDir folder;
    FakeEngine engine;
    FakePrompter prompts;
    std::unique_ptr<TMainForm> form;
};

TEST_F(FormWindowsTest, AFramedWindowShowsThePicturesPixelsTheButtonAndItsBackground)
{
    Start("[MAIN]\nMacrofile=app.cmd\n");
    ASSERT_TRUE(prompts.events.isEmpty()) << prompts.events.join(u'\n').toStdString();
    // The description sets APPNAME to kov, and its components are found under that prefix;
    // descriptions without an APPNAME use the bare name.
    auto *window = qobject_cast<QMainWindow *>(Component("kov_Form"));
    ASSERT_NE(window, nullptr);
    // Grabbing the client area instead of the window makes picture coordinates equal to the LEFT
    // and TOP values of the description.
    QWidget *client = window->centralWidget();
    const QImage picture = GrabShownWidget(client);
    KeepPicture(picture, QStringLiteral("described_window"));
    ASSERT_EQ(picture.size(), QSize(200, 140));

    const QImage gif =
        QImage(folder.filePath(QStringLiteral("datasets/shapes.gif"))).convertToFormat(QImage::Format_RGB32);
    // The loops below read exactly 64 by 48 pixels, so another size must stop the test here.
    ASSERT_EQ(gif.size(), QSize(64, 48));
    int differing = 0;
    // The image stands at 10,10, so its last pixel 63,47 is compared with 73,57 on screen. The
    // mask drops the alpha byte, leaving only colour to differ.
    for (int y = 0; y < 48; y++)
        for (int x = 0; x < 64; x++)
            if ((picture.pixel(10 + x, 10 + y) & 0xffffff) != (gif.pixel(x, y) & 0xffffff))
                differing++;
    EXPECT_EQ(differing, 0);

    const QRect button(100, 80, 75, 25);
    EXPECT_GT(DarkPixels(picture, button), 20);
    const QRect label(10, 110, 80, 20);
    EXPECT_GT(DarkPixels(picture, label), 10);
    const QRgb background = client->palette().color(QPalette::Window).rgb() & 0xffffff;
    // Counts pixels outside the three controls that are not the palette's window colour. The
    // picture covers x 10 to 73, so 74,10 must already be background.
    int foreign = 0;
    for (int y = 0; y < picture.height(); y++)
        for (int x = 0; x < picture.width(); x++) {
            const QPoint at(x, y);
            if (!QRect(10, 10, 64, 48).contains(at) && !button.contains(at) && !label.contains(at) &&
                (picture.pixel(at) & 0xffffff) != background)
                foreign++;
        }
    EXPECT_EQ(foreign, 0);
}

// The window shows while its description is read, before its menu bar has
// entries: the bar is fitted above the client area once it holds them.
TEST_F(FormWindowsTest, AWindowShownWithAMenuBarKeepsItsWholeClientArea)
{
    QFile macro(folder.filePath(QStringLiteral("menu.cmd")));
    ASSERT_TRUE(macro.open(QIODevice::WriteOnly));
    macro.write("#COMPONENT=TFORM;NAME=W;WIDTH=240;HEIGHT=160;CAPTION=Menu;\n"
                "#COMPONENT=TMAINMENU;PARENT=W;NAME=Bar;\n"
                "#COMPONENT=TMENUITEM;PARENT=Bar;NAME=File;CAPTION=&File;\n"
                "#COMPONENT=TMENUITEM;PARENT=File;NAME=Run;CAPTION=Run;\n"
                "#COMPONENT=TMENUITEM;PARENT=Bar;NAME=Help;CAPTION=Help;\n"
                "#COMPONENT=TLABEL;PARENT=W;NAME=Foot;TOP=140;WIDTH=240;HEIGHT=20;CAPTION=the last line;\n");
    // The file object outlives Start in this test, so it is closed by hand to get the text onto
    // disk first.
    macro.close();
    Start("[MAIN]\nMacrofile=menu.cmd\n");
    ASSERT_TRUE(prompts.events.isEmpty()) << prompts.events.join(u'\n').toStdString();
    auto *window = qobject_cast<QMainWindow *>(Component("W"));
    ASSERT_NE(window, nullptr);
    const QImage picture = GrabShownWidget(window);
    KeepPicture(picture, QStringLiteral("described_window_with_menu"));
    EXPECT_EQ(window->centralWidget()->size(), QSize(240, 160));
    // QRect's bottom is top plus height minus one: a bar 25 high at 0 has bottom 24, and the
    // client area must begin at 25.
    EXPECT_EQ(window->menuWidget()->geometry().bottom() + 1, window->centralWidget()->geometry().top());
    // The label on the client's last line is drawn whole.
    const QRect foot = Component("Foot")->geometry().translated(window->centralWidget()->pos());
    // The label fills client rows 140 to 159. Under a bar 25 high it ends at 184, the last row of
    // a picture 185 high.
    EXPECT_LE(foot.bottom(), picture.height() - 1);
    EXPECT_GT(DarkPixels(picture, foot), 10);
}

// In tabbed mode the window is a page: its menu bar is drawn at the page's
// top with its entries, and the controls stand below it, none covered.
TEST_F(FormWindowsTest, InTabbedModeAWindowsMenuBarIsDrawnAboveItsControls)
{
    QFile macro(folder.filePath(QStringLiteral("menu.cmd")));
    ASSERT_TRUE(macro.open(QIODevice::WriteOnly));
    macro.write("#COMPONENT=TFORM;NAME=W;CAPTION=Menu;\n"
                "#COMPONENT=TLABEL;PARENT=W;NAME=Head;WIDTH=240;HEIGHT=20;CAPTION=the first line;\n"
                "#COMPONENT=TMAINMENU;PARENT=W;NAME=Bar;\n"
                "#COMPONENT=TMENUITEM;PARENT=Bar;NAME=File;CAPTION=&File;\n"
                "#COMPONENT=TMENUITEM;PARENT=File;NAME=Run;CAPTION=Run;\n"
                "#COMPONENT=TMENUITEM;PARENT=Bar;NAME=Help;CAPTION=Help;\n");
    macro.close();
    Start("[MAIN]\nMacrofile=menu.cmd\nTabbed=True\n");
    ASSERT_TRUE(prompts.events.isEmpty()) << prompts.events.join(u'\n').toStdString();
    QWidget *page = Component("W");
    auto *bar = qobject_cast<QMenuBar *>(
        form->FScriptComponents.At(form->FindScriptComponent(QStringLiteral("Bar"))));
    ASSERT_TRUE(page && bar);
    // Brings the page to the front, since a page that is not current would be missing from the
    // grab.
    form->FPageControl->setCurrentWidget(page);
    const QImage picture = GrabShownWidget(form.get());
    KeepPicture(picture, QStringLiteral("described_page_with_menu"));
    ASSERT_TRUE(bar->isVisible());
    ASSERT_GT(bar->height(), 10);
    // The picture shows the whole form, so positions inside the page or bar are mapped to the form
    // before pixels are counted.
    const QPoint barAt = bar->mapTo(form.get(), QPoint(0, 0));
    EXPECT_EQ(bar->mapTo(page, QPoint(0, 0)), QPoint(0, 0));
    for (const char *entry : {"File", "Help"}) {
        auto *action = qobject_cast<QAction *>(
            form->FScriptComponents.At(form->FindScriptComponent(QLatin1String(entry))));
        EXPECT_GT(DarkPixels(picture, bar->actionGeometry(action).translated(barAt)), 5) << entry;
    }
    QWidget *head = Component("Head");
    const QRect headRect = QRect(head->mapTo(form.get(), QPoint(0, 0)), head->size());
    // A bar at y 30 and 25 high covers rows 30 to 54, so the label may start at 55 at the
    // earliest.
    EXPECT_GE(headRect.top(), barAt.y() + bar->height());
    EXPECT_GT(DarkPixels(picture, headRect), 10);
}

TEST_F(FormWindowsTest, InTabbedModeTheWindowIsAPageWithAnInkedTab)
{
    Start("[MAIN]\nMacrofile=app.cmd\nTabbed=True\n");
    ASSERT_TRUE(prompts.events.isEmpty()) << prompts.events.join(u'\n').toStdString();
    QWidget *page = Component("kov_Form");
    // Index 1 means that one other page comes before the described window.
    ASSERT_EQ(form->FPageControl->indexOf(page), 1);
    form->FPageControl->setCurrentIndex(1);
    const QImage picture = GrabShownWidget(form.get());
    KeepPicture(picture, QStringLiteral("described_page"));
    ASSERT_FALSE(picture.isNull());
    const QTabBar *tabs = form->FPageControl->tabBar();
    // tabRect is relative to the tab bar and needs the bar's offset within the form.
    const QRect tab = tabs->tabRect(1).translated(tabs->mapTo(form.get(), QPoint(0, 0)));
    EXPECT_GT(DarkPixels(picture, tab), 5);
    const QRect image =
        Component("kov_Picture")->geometry().translated(page->mapTo(form.get(), QPoint(0, 0)));
    EXPECT_GT(DarkPixels(picture, image), 0);
}


// A menu separator is a line, never a "-": in a described window's menu and
// in the main window's Help menu alike.
TEST_F(FormWindowsTest, MenuSeparatorsAreDrawnAsLinesWithoutText)
{
    QFile menus(folder.filePath(QStringLiteral("menus.cmd")));
    ASSERT_TRUE(menus.open(QIODevice::WriteOnly));
    menus.write("#COMPONENT=TFORM;NAME=W;WIDTH=200;HEIGHT=100;\n"
                "#COMPONENT=TMAINMENU;PARENT=W;NAME=Bar;\n"
                "#COMPONENT=TMENUITEM;PARENT=Bar;NAME=File;CAPTION=File;\n"
                "#COMPONENT=TMENUITEM;PARENT=File;NAME=Run;CAPTION=Run;\n"
                "#COMPONENT=TMENUITEM;PARENT=File;NAME=Sep;CAPTION=-;\n"
                "#COMPONENT=TMENUITEM;PARENT=File;NAME=Stop;CAPTION=Stop;\n");
    menus.close();
    Start("[MAIN]\nMacrofile=menus.cmd\n");
    ASSERT_TRUE(prompts.events.isEmpty()) << prompts.events.join(u'\n').toStdString();
    auto *separator = qobject_cast<QAction *>(form->FScriptComponents.At(form->FindScriptComponent(QStringLiteral("Sep"))));
    auto *file = qobject_cast<QAction *>(form->FScriptComponents.At(form->FindScriptComponent(QStringLiteral("File"))));
    // Checked before the table below is built, because that calls file->menu() and stores both
    // pointers.
    ASSERT_TRUE(separator && file && file->menu());
    ASSERT_TRUE(form->MenuN4 && form->MenuN4->isSeparator());
    struct Case {
        QMenu *menu;
        QAction *separator;
        const char *picture;
    } cases[] = {{file->menu(), separator, "menu_described_separator"},
                 {form->MenuHelp, form->MenuN4, "menu_help_separator"}};
    for (const Case &c : cases) {
        // popup returns at once, unlike exec, so the test can go on to grab the open menu.
        c.menu->popup(QPoint(50, 50));
        const QImage picture = GrabShownWidget(c.menu);
        KeepPicture(picture, QLatin1String(c.picture));
        const QRect line = c.menu->actionGeometry(c.separator);
        // An empty rectangle would hold no dark pixels and let the next check pass without looking
        // at anything.
        ASSERT_FALSE(line.isEmpty()) << c.picture;
        EXPECT_EQ(DarkPixels(picture, line), 0) << c.picture;
        // The entries around it show their captions.
        EXPECT_GT(DarkPixels(picture, c.menu->actionGeometry(c.menu->actions().constFirst())), 10) << c.picture;
        // Closes this menu before the next case opens its own at the same point.
        c.menu->hide();
    }
}

}  // namespace
