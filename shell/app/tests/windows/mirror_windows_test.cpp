// The mirror on screen, on the real libril.so under an X server of its
// own: a button's event macro writes a check box's entry and a list box's
// items, and the pull draws them; a help button's window shows its page.
#include "forms/main_form.h"
#include "interpreter/help_form.h"
#include "mirror/control_values.h"
#include "testing/fake_prompter.h"
#include "testing/pixel_helpers.h"
#include "testing/shell_test.h"

#include <QCheckBox>
#include <QFile>
#include <QListWidget>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Each test writes its files into a temporary folder, starts the form on them, clicks a button
// through QTest and judges the result from grabbed pictures.
class MirrorWindowsTest : public ShellTest {
protected:
    // The form goes first, while the folder and the prompter it was run with still exist; the
    // members' declaration order gives the same order.
    ~MirrorWindowsTest() override { form.reset(); }

    void Write(const char *name, const QByteArray &text)
    {
        // The file is closed, and its text flushed, when this local goes out of scope, so a form
        // created afterwards reads it whole.
        QFile file(folder.filePath(QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    // The macro file is named in the settings file, not in the ShellConfig, whose list stays
    // empty; both files must be written before the form is created.
    void Start(const QByteArray &macroFile)
    {
        Write("rilshell.ini", "[MAIN]\nMacrofile=app.cmd\n");
        Write("app.cmd", macroFile);
        form = std::make_unique<TMainForm>(ShellConfig{folder.path() + u'/', {}});
        form->FormCreate();
        ASSERT_TRUE(prompts.events.isEmpty()) << prompts.events.join(u'\n').toStdString();
    }

    // Null if the object found under the name is not a widget.
    QWidget *Component(const char *name) const
    {
        return qobject_cast<QWidget *>(
            form->FScriptComponents.At(form->FindScriptComponent(QLatin1String(name))));
    }

    QTemporaryDir folder;
    FakePrompter prompts;
    std::unique_ptr<TMainForm> form;
};

// Counts pixels whose colour differs, leaving alpha out: 0xff102030 and 0x00102030 are equal.
// Pictures of unequal size give -1, which fails a "greater than" check and keeps pixel() within
// both pictures.
int differingPixels(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return -1;
    int differing = 0;
    for (int y = 0; y < a.height(); y++)
        for (int x = 0; x < a.width(); x++)
            if ((a.pixel(x, y) & 0xffffff) != (b.pixel(x, y) & 0xffffff))
                differing++;
    return differing;
}

TEST_F(MirrorWindowsTest, AMacrosCheckAndItemsAreDrawnAfterThePull)
{
    Start(
        "#COMPONENT=TFORM;NAME=W;WIDTH=220;HEIGHT=200;\n"
        "#COMPONENT=TCHECKBOX;PARENT=W;NAME=Check;LEFT=10;TOP=10;WIDTH=20;HEIGHT=20;\n"
        "#COMPONENT=TBUTTON;PARENT=W;NAME=Fill;LEFT=10;TOP=160;WIDTH=80;HEIGHT=25;CAPTION=Fill;EVENT=True;\n"
        "BeginMacro FillEvent\n"
        "expr -fout /ui/Check -expr \"true\";\n"
        "setdata -f /ui/List.items -len 3 -t string -vals 0=\"first\" 1=\"second\" 2=\"third\";\n"
        "setdata -f /ui/List.selected -len 3 -t int -vals 0=0 1=0 2=0;\n"
        "EndMacro\n");
    auto *client = qobject_cast<QMainWindow *>(Component("W"))->centralWidget();
    // The list box as its kind's builder makes it.
    auto *list = new QListWidget(client);
    list->setObjectName("List");
    list->setGeometry(40, 10, 170, 140);
    list->show();
    // Registered under the window's index before the click, so that the pull after the macro can
    // reach the list.
    form->FScriptComponents.Append(list, TComponentKind::TLISTBOX, 0, form->FindScriptComponent("W"));

    auto *check = Component("Check");
    const QImage unchecked = GrabShownWidget(check);
    KeepPicture(unchecked, "mirror_check_before");
    QTest::mouseClick(Component("Fill"), Qt::LeftButton);
    // The click is delivered synchronously, so the items are checked without waiting. The row
    // measurements below need at least two items to exist.
    ASSERT_EQ(ListItems(list), QStringList({"first", "second", "third"}));
    const QImage checked = GrabShownWidget(check);
    KeepPicture(checked, "mirror_check_after");
    EXPECT_GT(differingPixels(unchecked, checked), 5);

    const QImage rows = GrabShownWidget(list);
    KeepPicture(rows, "mirror_list");
    // The fourth row has no item to ask for its place, so it is reckoned from the row height: at a
    // step of 17 it lies 51 pixels below the first.
    const int step = list->visualItemRect(list->item(1)).top() - list->visualItemRect(list->item(0)).top();
    ASSERT_GT(step, 0);
    for (int row = 0; row < 4; row++) {
        const QRect area = list->visualItemRect(list->item(0)).translated(0, row * step);
        // Item rectangles are relative to the viewport, while the picture covers the whole list
        // with its frame.
        const QRect inside = area.translated(list->viewport()->mapTo(list, QPoint(0, 0)));
        if (row < 3)
            EXPECT_GT(DarkPixels(rows, inside), 10) << row;
        else
            EXPECT_EQ(DarkPixels(rows, inside), 0) << row;
    }
}

TEST_F(MirrorWindowsTest, AHelpButtonsWindowShowsItsPage)
{
    Write("help.html", "<html><body><table><tr><td bgcolor=\"#ff0000\" width=\"120\" height=\"80\">"
                       "&nbsp;</td></tr></table></body></html>");
    Start(
        "#COMPONENT=TFORM;NAME=W;WIDTH=200;HEIGHT=100;\n"
        "#COMPONENT=THELPDIALOG;PARENT=W;NAME=Help;LEFT=10;TOP=10;WIDTH=80;HEIGHT=25;FILENAME=help.html;\n");
    QImage page;
    // Set before the click that opens the dialog, and the picture is taken while the dialog is
    // shown. If the handler never runs, the page stays null. It refers to a local, so it must not
    // run after the test body ends.
    prompts.modal = [&page](QDialog *window) {
        window->resize(300, 200);
        page = GrabShownWidget(window);
        window->hide();
        return int(QDialog::Accepted);
    };
    QTest::mouseClick(Component("Help"), Qt::LeftButton);
    ASSERT_FALSE(page.isNull());
    KeepPicture(page, "mirror_help_window");
    int red = 0;
    for (int y = 0; y < page.height(); y++)
        for (int x = 0; x < page.width(); x++)
            if ((page.pixel(x, y) & 0xffffff) == 0xff0000)
                red++;
    // The cell asks for 120 by 80, about 9600 pixels at one pixel a unit, so the limit leaves
    // ample room for differences in layout.
    EXPECT_GT(red, 1000);
}

}  // namespace
