// The main window's menu items on the fake engine: macro files, print, the
// help pages, Close All, the console's clipboard items and the shortcuts.
#include "core/engine_binding.h"
#include "core/text_lines.h"
#include "forms/print_form.h"
#include "interpreter/help_form.h"
#include "protocol/graphic_state.h"
#include "protocol/macros.h"
#include "protocol/name_space.h"
#include "testing/main_form_fixture.h"
#include "views/ril_command_view.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>
#include <QTextBrowser>

#include <gmock/gmock.h>

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

using namespace Qt::StringLiterals;

namespace {

class MainMenuTest : public MainFormTest {
protected:
    // The lines the engine ran after start-up.
    std::vector<std::string> LinesSince(size_t start) const
    {
        // Copies the lines from that index to the end. A test takes engine.lines.size() after
        // Start and passes it here, so the lines of start-up do not have to be listed. The index
        // must not be larger than the present size.
        return {engine.lines.begin() + std::ptrdiff_t(start), engine.lines.end()};
    }
};

// The item sends just the file's name, without the folder chosen in the dialog. FEchoEvents
// decides at the time of each run whether the output goes to the console or into the capture.
TEST_F(MainMenuTest, ExecuteMacrofileRunsTheBareNameEchoedOrCaptured)
{
    engine.Script("m.cmd", {{"macro output"}, {}, 0, {}});
    TMainForm &main = Start();
    const size_t started = engine.lines.size();
    // One answer for each dialog, used up in order: a chosen file, then nothing for a dialog that
    // is cancelled.
    prompts.files = {QStringLiteral("/elsewhere/m.cmd"), std::nullopt};
    main.MenuExecutemacrofile->trigger();
    main.MenuExecutemacrofile->trigger();  // cancelled
    // Two triggers give one line, so the cancelled dialog sent nothing. "/elsewhere/m.cmd" has
    // become "m.cmd".
    EXPECT_EQ(LinesSince(started), Calls([] { RunCommandFile(u"m.cmd"_s, LineRun::Echoed); }));
    EXPECT_THAT(prompts.events, ElementsAre("open Open in " + config.ProgramFolder,
                                            "open Open in " + config.ProgramFolder));
    EXPECT_THAT(ConsoleLines(), Contains("macro output"));

    main.FEchoEvents = false;
    // The first run left "macro output" in the console, where it would make the last check of the
    // test fail.
    main.FConsole->ClearOutput();
    prompts.files = {QStringLiteral("/elsewhere/m.cmd")};
    main.MenuExecutemacrofile->trigger();
    EXPECT_THAT(main.FCaptureLines, Contains("macro output"));
    EXPECT_THAT(ConsoleLines(), Not(Contains("macro output")));
}

// The print window first asks the engine for its graphics, then the old file is deleted and the
// line that writes the new one is sent. The fake engine draws no file, so the deleted one stays
// gone and the test can see it.
TEST_F(MainMenuTest, PrintDeletesTheFileThenSendsTheWriterLineWithDefaultsForBadNumbers)
{
    engine.ScriptCalls([] { ListGraphicStructures(); }, {{"grp1", "grp2"}, {}, 0, {}});
    TMainForm &main = Start();
    const QString file = folder.filePath(QStringLiteral("temp.ps"));
    WriteFile(QStringLiteral("temp.ps"), "old drawing");
    QStringList listed;
    // Stands in for the user while the window is open: it notes the graphics offered, fills in the
    // fields and returns the result that closes the window as accepted.
    prompts.modal = [&](QDialog *window) {
        EXPECT_EQ(window, PrintForm);
        for (int i = 0; i < PrintForm->ComboBoxGraphic->count(); i++)
            listed.append(PrintForm->ComboBoxGraphic->itemText(i));
        PrintForm->ComboBoxGraphic->setCurrentIndex(1);
        PrintForm->ComboBoxType->setCurrentIndex(1);
        PrintForm->EditFile->setText(file);
        PrintForm->EditX->setText(QStringLiteral("$10"));
        PrintForm->EditWidth->setText(QStringLiteral("abc"));
        PrintForm->EditHeight->setText(QStringLiteral("300"));
        PrintForm->EditFont->setText(QString());
        return int(QDialog::Accepted);
    };
    const size_t started = engine.lines.size();
    main.MenuPrint->trigger();
    EXPECT_THAT(listed, ElementsAre("grp1", "grp2"));
    EXPECT_FALSE(QFile::exists(file));
    // "$10" reads as hexadecimal; a width that is no number and an empty
    // font size take their defaults.
    EXPECT_EQ(LinesSince(started), Calls([&] {
                  ListGraphicStructures();
                  // The chosen second graphic and type give "grp2" and "vec". Of the numbers, 16
                  // comes from "$10", 300 from the field as typed, 500 and 14 are the defaults for
                  // "abc" and the empty font size, and the 0 is not set by this test.
                  WritePostScript(u"grp2"_s, file, u"vec"_s, 16, 0, 500, 300, 14);
              }));
}

// The file is deleted once a graphic has been chosen and the window accepted, not before. Both
// ways out of the print window must therefore leave the old drawing as it was.
TEST_F(MainMenuTest, PrintWithNoGraphicOrCancelledSendsAndDeletesNothing)
{
    TMainForm &main = Start();
    WriteFile(QStringLiteral("temp.ps"), "old drawing");
    PrintForm->EditFile->setText(folder.filePath(QStringLiteral("temp.ps")));
    const size_t started = engine.lines.size();
    prompts.modal = [](QDialog *) { return int(QDialog::Accepted); };
    main.MenuPrint->trigger();
    // Without a function to answer it the second window counts as cancelled, so it ends with no
    // box about the graphic.
    prompts.modal = nullptr;
    main.MenuPrint->trigger();
    // Each opening asks for the graphics anew, which accounts for the two lines. A writer line
    // would make the lists differ.
    EXPECT_EQ(LinesSince(started), Calls([] {
                  ListGraphicStructures();
                  ListGraphicStructures();
              }));
    EXPECT_EQ(ReadFile(QStringLiteral("temp.ps")), "old drawing");
    EXPECT_THAT(prompts.events, ElementsAre("window Print", "critical Error: No graphic is chosen to print.",
                                            "window Print"));
}

// The three items name their own help in the box when the page is not there. The page is looked
// for when the item is triggered, so one that appears after start-up opens.
TEST_F(MainMenuTest, HelpItemsOpenTheirPageOrSayItIsMissing)
{
    TMainForm &main = Start();
    main.MenuRILHelp->trigger();
    main.MenuRILSHELLHelp->trigger();
    main.MenuApplicationHelp->trigger();
    EXPECT_THAT(prompts.events, ElementsAre("critical Error: Cannot locate RIL help files.",
                                            "critical Error: Cannot locate RILSHELL help files.",
                                            "critical Error: Cannot locate application help files."));
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("help")));
    WriteFile(QStringLiteral("help/index.html"), "<html><body>Application page</body></html>");
    prompts.events.clear();
    QString shown;
    // The page is read while the help window is open, and closing it with Rejected is no failure.
    prompts.modal = [&](QDialog *) {
        shown = HelpForm->TextBrowser->toPlainText();
        return int(QDialog::Rejected);
    };
    main.MenuApplicationHelp->trigger();
    EXPECT_THAT(prompts.events, ElementsAre("window Application Help"));
    EXPECT_EQ(shown, QStringLiteral("Application page"));
}

// A file that cannot be opened gives an empty text, in which BrokenLinks then finds no id.
QString ReadText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The links of a staged help page that lead nowhere: to a file that is not
// in the staged folder (or lies outside it), or to a "#name" that the page
// it names has no id for.
std::vector<std::string> BrokenLinks(const QString &Stage, const QString &Page)
{
    // For the page "rilhelp/usrman.html" the link "../help/index.html#top" splits into the file
    // and the anchor "top", and the path becomes "help/index.html" in the staged folder. That file
    // has to exist and to contain id="top". The links come back as written, so a failing test
    // shows them.
    const QString text = ReadText(Stage + Page);
    std::vector<std::string> broken;
    static const QRegularExpression href(QStringLiteral("href=\"([^\"]*)\""));
    for (const QRegularExpressionMatch &link : href.globalMatch(text)) {
        const QString target = link.captured(1);
        const QString file = target.section(u'#', 0, 0);
        const QString anchor = target.section(u'#', 1);
        // A link such as "#name" has no file part and means the page itself. Others count from the
        // folder of the page, and cleanPath folds the ".." steps, so a path that still begins with
        // ".." leaves the staged folder.
        const QString path = file.isEmpty() ? Page : QDir::cleanPath(QFileInfo(Page).path() + u'/' + file);
        // A colon marks a link with a scheme, such as a web address. It counts as broken here,
        // because the pages have to work from the staged folder alone.
        const bool inside = !file.contains(u':') && !file.startsWith(u'/') && !path.startsWith(u"..") &&
                            QFileInfo::exists(Stage + path);
        const QString anchored = path == Page ? text : ReadText(Stage + path);
        if (!inside || (!anchor.isEmpty() && !anchored.contains(QStringLiteral("id=\"%1\"").arg(anchor))))
            broken.push_back(target.toStdString());
    }
    return broken;
}

// The three pages as the build stages them, where the Help items look for
// them: each opens with its own title; every link leads to a heading or to
// another staged page, and no page runs a script.
TEST_F(MainMenuTest, HelpItemsOpenTheStagedPages)
{
    TMainForm &main = Start();
    const struct {
        QAction *item;
        QString page;
        QString caption;
        QString title;
    } rows[] = {
        {main.MenuRILHelp, QStringLiteral("rilhelp/usrman.html"), QStringLiteral("RIL Help"),
         QStringLiteral("RIL commands")},
        {main.MenuRILSHELLHelp, QStringLiteral("rilshellhelp/index.html"), QStringLiteral("RILSHELL Help"),
         QStringLiteral("The RIL shell")},
        {main.MenuApplicationHelp, QStringLiteral("help/index.html"), QStringLiteral("Application Help"),
         QStringLiteral("Editing and imputing survey data")},
    };
    // RIL_STAGE_DIR is a string literal from the build, which the compiler joins with the slash
    // after it.
    const QString stage = QStringLiteral(RIL_STAGE_DIR "/");
    for (const auto &row : rows) {
        // QFile::copy makes no folders, so the page's own has to be there first.
        ASSERT_TRUE(QDir(folder.path()).mkpath(QFileInfo(row.page).path()));
        ASSERT_TRUE(QFile::copy(stage + row.page, folder.filePath(row.page))) << row.page.toStdString();
        QString title;
        prompts.events.clear();
        prompts.modal = [&](QDialog *) {
            title = HelpForm->TextBrowser->documentTitle();
            return int(QDialog::Rejected);
        };
        row.item->trigger();
        EXPECT_THAT(prompts.events, ElementsAre(QStringLiteral("window ") + row.caption));
        EXPECT_EQ(title, row.title);
        // The links are followed in the staged folder and not in the test's own, which holds just
        // the pages copied so far: the first page may link to one that a later row copies.
        EXPECT_THAT(BrokenLinks(stage, row.page), IsEmpty()) << row.page.toStdString();
        EXPECT_FALSE(ReadFile(row.page).contains("<script")) << row.page.toStdString();
    }
}

TEST_F(MainMenuTest, CloseAllResetsTheEngineAndDoesNotMakeUiAgain)
{
    TMainForm &main = Start();
    const size_t started = engine.lines.size();
    // Start-up also makes calls to the engine, so they are dropped to be sure that the root folder
    // is created by Close All.
    engine.calls.clear();
    main.MenuCloseAll->trigger();
    // The lists must be equal, so a line that makes the UI folder again would fail the test.
    EXPECT_EQ(LinesSince(started), Calls([] { ClearNameSpace(); }));
    EXPECT_THAT(engine.calls, Contains("RIL_create_rootdir"));
}

TEST_F(MainMenuTest, EditItemsActOnTheConsoleAndDoNothingWithoutOne)
{
    engine.ScriptCalls([] { RunMacroFile(u"a.cmd"_s, LineRun::Echoed); }, {{"line one"}, {}, 0, {}});
    // The file may be empty, as its output comes from the scripted answer, but it has to exist or
    // start-up would show a box and not run it.
    WriteFile(QStringLiteral("a.cmd"), "");
    TMainForm &main = Start({QStringLiteral("a.cmd")});
    main.MenuCopy->trigger();
    // Copy takes the whole output, the banner as well as the macro's line, as one comma text.
    EXPECT_EQ(clipboard, CommaText(TMainForm::ConsoleBanner() << QStringLiteral("line one")));
    clipboard = QStringLiteral("echo pasted");
    main.MenuPaste->trigger();
    EXPECT_EQ(main.FConsole->CommandLine->text(), QStringLiteral("echo pasted"));
    // Cut empties the output of the console and leaves no line behind, not even the banner.
    main.MenuCut->trigger();
    EXPECT_THAT(ConsoleLines(), IsEmpty());
    form.reset();
    ResetEngineBinding();

    WriteFile(QStringLiteral("rilshell.ini"), "[MAIN]\nNoMain=1\n");
    TMainForm &bare = Start();
    // The three items stay in the menu when NoMain leaves FConsole null, so each has to check for
    // it. Reaching the next check is most of what this part tests.
    bare.MenuCut->trigger();
    bare.MenuCopy->trigger();
    bare.MenuPaste->trigger();
    EXPECT_EQ(bare.FConsole, nullptr);
}

TEST_F(MainMenuTest, HiddenItemsStayInTheMenuAndTheirShortcutsStillAct)
{
    TMainForm &main = Start();
    EXPECT_THAT(main.MenuFile->actions(), Contains(main.MenuPrint));
    EXPECT_FALSE(main.MenuPrint->isVisible());
    QStringList menus;
    for (QAction *menu : main.menuBar()->actions())
        menus.append(menu->text());
    EXPECT_THAT(menus, ElementsAre("&File", "&Edit", "&Tools", "F&orms", "Hel&p"));

    main.show();
    QApplication::setActiveWindow(&main);
    // Qt acts on a shortcut just in the active window, so the key presses below would be lost
    // without this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    // The output list is no text field, so the keys are not taken as editing keys before the menu
    // sees them.
    main.FConsole->OutputList->setFocus();
    QTest::keyClick(&main, Qt::Key_P, Qt::ControlModifier);
    EXPECT_THAT(prompts.events, ElementsAre("window Print"));
    // Taken after Print, which has sent its own line to ask for the graphics.
    const size_t started = engine.lines.size();
    QTest::keyClick(&main, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(LinesSince(started), Calls([] { ClearNameSpace(); }));
    prompts.events.clear();
    QTest::keyClick(&main, Qt::Key_H, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_THAT(prompts.events, ElementsAre("critical Error: Cannot locate RILSHELL help files."));
    // Ctrl+C in the command line is the line's own copy: the Copy item,
    // which would put the console's lines on the clipboard, does not act.
    main.FConsole->CommandLine->setText(QStringLiteral("abc"));
    main.FConsole->CommandLine->selectAll();
    main.FConsole->CommandLine->setFocus();
    QTest::keyClick(main.FConsole->CommandLine, Qt::Key_C, Qt::ControlModifier);
    EXPECT_FALSE(clipboard.has_value());
}

// Each shortcut the menus show acts wherever the focus is in the main
// window: in the console's command line (which takes Ctrl+A for itself) and
// in an edit of an application page; Alt+H is Application Help's alone.
TEST_F(MainMenuTest, EveryShownShortcutActsFromTheConsoleAndFromAnApplicationPage)
{
    // Tabbed=True makes the application's form a page of the main window, which is why findChild
    // on the main window finds its field and why the menu's shortcuts can reach it.
    WriteFile(QStringLiteral("rilshell.ini"), "[MAIN]\nTabbed=True\nMacrofile=app.cmd\n");
    WriteFile(QStringLiteral("app.cmd"), "#COMPONENT=TFORM;NAME=Page;\n"
                                         "#COMPONENT=TEDIT;PARENT=Page;NAME=Field;TEXT=typed;\n");
    TMainForm &main = Start();
    main.show();
    QApplication::setActiveWindow(&main);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    auto *field = main.findChild<QLineEdit *>(QStringLiteral("Field"));
    ASSERT_NE(field, nullptr);
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char *event;
    };
    // Each key with the start of the one event it must cause. Just the start is compared, because
    // the open dialog's text goes on with the program folder.
    const Case cases[] = {
        {Qt::Key_A, Qt::ControlModifier, "window About"},
        {Qt::Key_H, Qt::AltModifier, "critical Error: Cannot locate application help files."},
        {Qt::Key_H, Qt::ControlModifier, "critical Error: Cannot locate RIL help files."},
        {Qt::Key_H, Qt::ControlModifier | Qt::ShiftModifier, "critical Error: Cannot locate RILSHELL help files."},
        {Qt::Key_M, Qt::ControlModifier, "open Open in "},
        {Qt::Key_P, Qt::ControlModifier, "window Print"},
    };
    const std::pair<const char *, QWidget *> places[] = {{"console", main.FConsole->CommandLine}, {"page", field}};
    for (const auto &[place, focus] : places) {
        // A control on a page that is not shown cannot take the focus, so its page is brought to
        // the front first.
        main.FPageControl->setCurrentWidget(focus == field ? main.findChild<QWidget *>(QStringLiteral("Page"))
                                                           : main.FPageControl->widget(0));
        focus->setFocus();
        ASSERT_TRUE(focus->hasFocus()) << place;
        for (const Case &c : cases) {
            // A text field keeps Ctrl+A (Select All): the next test.
            if (focus == field && c.key == Qt::Key_A)
                continue;
            prompts.events.clear();
            QTest::keyClick(focus, c.key, c.modifiers);
            // One key press must give one event: none means that the focused control took the key,
            // and two that it acted twice. It also makes the index in the next line valid.
            ASSERT_EQ(prompts.events.size(), 1) << place << " " << c.event;
            EXPECT_TRUE(prompts.events[0].startsWith(QLatin1String(c.event)))
                << place << ": " << prompts.events[0].toStdString();
        }
        // The field's own Copy: the Copy item would put the console's lines
        // on the clipboard.
        QTest::keyClick(focus, Qt::Key_C, Qt::ControlModifier);
        // The clipboard here belongs to the test and stays without a value until an Edit item
        // writes to it, so a value would mean that the Copy item had acted.
        EXPECT_FALSE(clipboard.has_value()) << place;
    }
    // Away from a text field the Edit items act too.
    main.FPageControl->setCurrentIndex(0);
    main.FConsole->OutputList->setFocus();
    QTest::keyClick(main.FConsole->OutputList, Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(clipboard.has_value());
    // Alt+X closes the main window, so it comes last: no key could reach the window after it.
    QTest::keyClick(main.FConsole->OutputList, Qt::Key_X, Qt::AltModifier);
    EXPECT_FALSE(main.isVisible());
}

// Ctrl+A selects all in an application page's text controls (an edit, a
// memo, a spin edit, a grid cell being edited), as Cut, Copy and Paste stay
// there; on any other control and in a console it is About.
TEST_F(MainMenuTest, CtrlASelectsAllInTextControlsAndOpensAboutElsewhere)
{
    WriteFile(QStringLiteral("rilshell.ini"), "[MAIN]\nTabbed=True\nMacrofile=app.cmd\n");
    WriteFile(QStringLiteral("app.cmd"), "#COMPONENT=TFORM;NAME=Page;WIDTH=600;HEIGHT=400;\n"
                                         "#COMPONENT=TEDIT;PARENT=Page;NAME=Field;TEXT=typed;\n"
                                         "#COMPONENT=TMEMO;PARENT=Page;NAME=Memo;TOP=30;\n"
                                         "#COMPONENT=TSPINEDIT;PARENT=Page;NAME=Spin;TOP=120;VALUE=42;\n"
                                         "#COMPONENT=TSTRINGGRID;PARENT=Page;NAME=Grid;TOP=150;HEIGHT=100;\n"
                                         "#COMPONENT=TLISTBOX;PARENT=Page;NAME=List;LEFT=300;\n"
                                         "#COMPONENT=TRILCOMMANDVIEW;PARENT=Page;NAME=Cons;LEFT=300;TOP=150;\n");
    TMainForm &main = Start();
    main.show();
    QApplication::setActiveWindow(&main);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    main.FPageControl->setCurrentWidget(main.findChild<QWidget *>(QStringLiteral("Page")));
    auto *memo = main.findChild<QPlainTextEdit *>(QStringLiteral("Memo"));
    auto *spin = main.findChild<QAbstractSpinBox *>(QStringLiteral("Spin"));
    auto *grid = main.findChild<QTableWidget *>(QStringLiteral("Grid"));
    auto *list = main.findChild<QWidget *>(QStringLiteral("List"));
    auto *console = main.findChild<TRILCommandView *>(QStringLiteral("Cons"));
    // The loops below read through these pointers, so a control that was not built ends the test
    // here.
    ASSERT_TRUE(memo && spin && grid && list && console);
    memo->setPlainText(QStringLiteral("two\nlines"));
    grid->setRowCount(2);
    grid->setColumnCount(2);
    // Finds the selected text for three kinds of control. A spin box keeps it in the line edit
    // inside it, and what is neither a line edit nor a spin box has to be a plain text edit, since
    // that last cast is used without a check.
    const auto selected = [](QWidget *w) {
        if (auto *line = qobject_cast<QLineEdit *>(w))
            return line->selectedText();
        if (auto *box = qobject_cast<QAbstractSpinBox *>(w))
            return box->findChild<QLineEdit *>()->selectedText();
        return qobject_cast<QPlainTextEdit *>(w)->textCursor().selectedText();
    };
    // A text cursor gives the break between two lines as U+2029 and not as a newline, hence the
    // memo's expected text.
    const std::pair<QWidget *, QString> texts[] = {{main.findChild<QLineEdit *>(QStringLiteral("Field")), "typed"},
                                                   {memo, QStringLiteral("two\u2029lines")},
                                                   {spin, "42"},
                                                   {grid, "cell"}};
    for (auto [control, text] : texts) {
        control->setFocus();
        if (control == grid) {
            // Typing into a cell opens its editor, which takes the focus.
            grid->setCurrentCell(1, 1);
            QTest::keyClick(grid, Qt::Key_C);
            // The key C opened the editor with "c" in it, and "ell" completes "cell". From here on
            // the control is the editor and not the grid, which is why the loop takes its pairs by
            // value.
            control = QApplication::focusWidget();
            ASSERT_TRUE(qobject_cast<QLineEdit *>(control));
            QTest::keyClicks(control, QStringLiteral("ell"));
        }
        ASSERT_TRUE(control->hasFocus()) << text.toStdString();
        prompts.events.clear();
        QTest::keyClick(control, Qt::Key_A, Qt::ControlModifier);
        // No event means that About did not open. The selection below then shows that the key did
        // its work in the control and was not simply lost.
        EXPECT_THAT(prompts.events, ElementsAre()) << text.toStdString();
        EXPECT_EQ(selected(control), text);
    }
    // The other side of the rule: a list on the page and the command line of a console built on
    // that page both leave Ctrl+A to About, although the command line is a line edit like Field.
    for (QWidget *control : {list, static_cast<QWidget *>(console->CommandLine)}) {
        control->setFocus();
        prompts.events.clear();
        QTest::keyClick(control, Qt::Key_A, Qt::ControlModifier);
        ASSERT_EQ(prompts.events.size(), 1) << control->objectName().toStdString();
        EXPECT_TRUE(prompts.events[0].startsWith(QLatin1String("window About")));
    }
}

}  // namespace
