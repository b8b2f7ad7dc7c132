// The action kinds: the buttons they build with their second components,
// and what their clicks do to windows, the clipboard, /ui and the help
// window.
#include "interpreter/help_form.h"
#include "interpreter/script_file_dialog.h"
#include "protocol/entry_writes.h"
#include "protocol/macros.h"
#include "protocol/name_space.h"
#include "testing/form_pass_fixture.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QTabWidget>
#include <QTextBrowser>
#include <QToolButton>

#include <gmock/gmock.h>

#include <string>
#include <vector>

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

using namespace Qt::StringLiterals;

namespace {

// The event of the component Name.
void Event(const char *name)
{
    // For "Show" this runs the macro "ShowEvent". Inside Calls or Line it gives the text a click
    // is expected to send.
    RunDefinedMacro(QLatin1String(name) + u"Event"_s, LineRun::Captured);
}

// Starts a window from description lines and compares what the clicks send with engine.lines and
// engine.calls. The expected lines are made by the program's own functions inside Calls, so the
// tests check which calls come and in what order rather than their spelling.
class ActionKindsTest : public FormPassTest {
protected:
    void StartWith(const QByteArray &lines, const QByteArray &settings = {})
    {
        // The settings must be on disk before Start, which builds the window.
        if (!settings.isEmpty())
            WriteFile("rilshell.ini", settings);
        Start();
        // The exact comparisons of engine.lines are made with this off; the test that pulls /ui
        // turns it on again first.
        form->FEventUpdate = false;
        Parse(lines);
        // What start-up and parsing sent is dropped, so a test sees only the lines of its own
        // actions.
        engine.lines.clear();
        engine.calls.clear();
    }

    // The name must belong to a button, as the result is used unchecked. The click's handlers run
    // before click() returns, so a test can check the outcome on the next line.
    void Click(const char *name) { Find<QAbstractButton>(name)->click(); }

    // The name must be known: a missing one gives a negative index.
    int Tag(const char *name) const { return form->FScriptComponents[form->FindScriptComponent(name)].Tag; }
};

TEST_F(ActionKindsTest, ButtonsTakeTheirTagsKindsAndCaptionsAndTheDialogsComeAfterThem)
{
    // Nothing is clicked in this test, yet the help window is expected to hold this text, so the
    // file has to be there before the description is parsed.
    WriteFile("help.html", "<p>help text</p>");
    StartWith(
        "#COMPONENT=TFORM;NAME=W;\n"
        "#COMPONENT=TFORM;NAME=V;\n"
        "#COMPONENT=TSHOWFORMBUTTON;PARENT=W;NAME=Show;FORM=V;LEFT=5;TOP=6;WIDTH=70;HEIGHT=25;\n"
        "#COMPONENT=TCOPYBUTTON;PARENT=W;NAME=Copy;EVENT=True;CAPTION=Copy it;\n"
        "#COMPONENT=TOPENDIALOG;PARENT=W;NAME=Open;\n"
        "#COMPONENT=TSAVEDIALOG;PARENT=W;NAME=Save;INITIALDIR=/tmp/;FILTER=Text|*.txt;FILTERINDEX=2;"
        "DEFAULTEXT=txt;\n"
        "#COMPONENT=THELPDIALOG;PARENT=W;NAME=Help;FILENAME=help.html;KIND=bkCustom;\n"
        "#COMPONENT=TLABEL;PARENT=W;NAME=HelpDlg;\n");
    // The help button named Help brings a second component named HelpDlg, so the label's own name
    // is already taken and the label is refused.
    EXPECT_THAT(ParseErrors(), ElementsAre("Error: Defined NAME \"HelpDlg\" is previously known. | "
                                           "Line: COMPONENT=TLABEL;PARENT=W;NAME=HelpDlg;"));
    auto *show = Find<QToolButton>("Show");
    ASSERT_NE(show, nullptr);
    // The tag of a show button is the place of its target form in the component list, here that of
    // V.
    EXPECT_EQ(Tag("Show"), form->FindScriptComponent("V"));
    EXPECT_EQ(show->geometry(), QRect(5, 6, 70, 25));
    // A button described without a caption shows an icon and no text.
    EXPECT_FALSE(show->icon().isNull());
    EXPECT_TRUE(show->text().isEmpty());
    // Here the tag is no index: the copy button described with EVENT=True has 1.
    EXPECT_EQ(Tag("Copy"), 1);
    EXPECT_EQ(Find<QToolButton>("Copy")->text(), "Copy it");
    // The help button described with KIND=bkCustom has no icon.
    EXPECT_TRUE(Find<QToolButton>("Help")->icon().isNull());

    // Each second component stands right after its button.
    for (const char *name : {"Open", "Save", "Help"})
        EXPECT_EQ(form->FindScriptComponent(QLatin1String(name) + QStringLiteral("Dlg")),
                  form->FindScriptComponent(name) + 1);
    auto *open = Find<TScriptFileDialog>("OpenDlg");
    ASSERT_NE(open, nullptr);
    EXPECT_FALSE(open->Save);
    // Open describes no folder, filter or index, so these three are the defaults: the main
    // window's folder, all files, and entry 1. Save below describes its own values and must keep
    // them.
    EXPECT_EQ(open->Dialog.InitialDir, form->FPath);
    EXPECT_EQ(open->Dialog.Filter, "All Files (*.*)");
    EXPECT_EQ(open->Dialog.FilterIndex, 1);
    auto *save = Find<TScriptFileDialog>("SaveDlg");
    EXPECT_TRUE(save->Save);
    EXPECT_EQ(save->Dialog.InitialDir, "/tmp/");
    EXPECT_EQ(save->Dialog.Filter, "Text|*.txt");
    EXPECT_EQ(save->Dialog.FilterIndex, 2);
    EXPECT_EQ(save->Dialog.DefaultExt, "txt");
    auto *help = Find<THelpForm>("HelpDlg");
    ASSERT_NE(help, nullptr);
    // The window is made together with its button but stays hidden.
    EXPECT_FALSE(help->isVisible());
    EXPECT_TRUE(help->TextBrowser->toPlainText().contains("help text"));
    // Nothing of the dialogs reaches /ui.
    form->FEventUpdate = true;
    form->PullUIFromEngine();
    // Line gives the text that reading /ui/OpenDlg would send; it must not be among the lines of
    // the pull.
    EXPECT_THAT(engine.lines, Not(Contains(Line([] { ReadEntryData(u"/ui/OpenDlg"_s); }))));
}

TEST_F(ActionKindsTest, ShowHideAndFlipActOnTheirTargetAndAlwaysRunTheirMacro)
{
    // V starts hidden, so the first click has something to change. None of the buttons is
    // described with EVENT, which matters for the list of macros at the end.
    StartWith("#COMPONENT=TFORM;NAME=W;\n"
              "#COMPONENT=TFORM;NAME=V;VISIBLE=False;\n"
              "#COMPONENT=TSHOWFORMBUTTON;PARENT=W;NAME=Show;FORM=V;\n"
              "#COMPONENT=THIDEFORMBUTTON;PARENT=W;NAME=HideSelf;FORM=W;\n"
              "#COMPONENT=TFLIPFORMBUTTON;PARENT=V;NAME=Flip;FORM=W;\n"
              "#COMPONENT=TFLIPFORMMENUITEM;PARENT=W;NAME=FlipItem;FORM=V;\n");
    auto *w = Find<QWidget>("W");
    auto *v = Find<QWidget>("V");
    Click("Show");
    EXPECT_TRUE(v->isVisible());
    // The target may be the window the button itself stands on.
    Click("HideSelf");
    EXPECT_FALSE(w->isVisible());
    // The flip button on V works on both windows: its target W is shown again and V, where it
    // stands, is hidden.
    Click("Flip");
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(v->isVisible());
    // Click looks for a button, so the menu item's handler is called directly with the item as its
    // sender. Unlike the flip button, the item shows its target and leaves its own window visible.
    form->FlipFormMenuItemClick(Find<QObject>("FlipItem"));
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(v->isVisible());
    // A target that is gone: nothing shown, the macro still runs.
    delete v;
    form->ShowFormButtonClick(Find<QObject>("Show"));
    // One macro for each action in the order they were made, the last one for the target that no
    // longer exists.
    EXPECT_EQ(engine.lines, Calls([] {
                  Event("Show");
                  Event("HideSelf");
                  Event("Flip");
                  Event("FlipItem");
                  Event("Show");
              }));
}

TEST_F(ActionKindsTest, ShowingAPageOfTheMainWindowMakesItCurrentAndHidingTakesItsTab)
{
    // With Tabbed=True the forms are pages of FPageControl instead of windows of their own.
    StartWith("#COMPONENT=TFORM;NAME=A;\n"
              "#COMPONENT=TFORM;NAME=B;\n"
              "#COMPONENT=TSHOWFORMBUTTON;PARENT=A;NAME=ToB;FORM=B;\n"
              "#COMPONENT=THIDEFORMBUTTON;PARENT=A;NAME=HideB;FORM=B;\n",
              "[MAIN]\nTabbed=True\n");
    QTabWidget *pages = form->FPageControl;
    const int b = pages->indexOf(Find<QWidget>("B"));
    // A is made current first, so that a page change to B can be seen.
    pages->setCurrentWidget(Find<QWidget>("A"));
    form->ShowFormButtonClick(Find<QObject>("ToB"));
    EXPECT_EQ(pages->currentIndex(), b);
    form->HideFormButtonClick(Find<QObject>("HideB"));
    // Hiding leaves the page in the control and takes only its tab away, so the index found
    // earlier still names B.
    EXPECT_FALSE(pages->isTabVisible(b));
}

TEST_F(ActionKindsTest, CopyRunsItsEventFirstAndCopiesTheFrameTheMacroMade)
{
    StartWith("#COMPONENT=TFORM;NAME=W;\n"
              "#COMPONENT=TCOPYBUTTON;PARENT=W;NAME=Copy;EVENT=True;\n"
              "#COMPONENT=TCOPYBUTTON;PARENT=W;NAME=Bare;\n");
    form->FDelayedUpdate = true;
    // The frame comes into being only when the event's line reaches the fake engine. Had the
    // button copied first, there would have been no frame to copy.
    engine.ScriptCalls([] { Event("Copy"); }, {{}, {}, 0, [this] {
                                                   engine.AddFrame("/ui/Copy");
                                                   engine.AddIntField("/ui/Copy", "n", {1, 2});
                                                   engine.AddStringField("/ui/Copy", "s", {"a", "b c"});
                                               }});
    clipboard = "before";
    Click("Copy");
    // The field names come first, then one line for each record, with tabs between the cells and a
    // carriage return and line feed after every line, the last one included. The blank in "b c"
    // stays as it is, without quotes.
    EXPECT_EQ(clipboard, "n\ts\r\n1\ta\r\n2\tb c\r\n");
    // The event's line is still the last one, so the copying sends no line after the macro.
    EXPECT_EQ(engine.lines.back(), Line([] { Event("Copy"); }));

    // Bare has neither an event nor a frame, so the click ends in the message.
    Click("Bare");
    EXPECT_THAT(boxes, ElementsAre(std::pair<QString, QString>(
                           "INFORMATION", "Data frame(/ui/Bare) is empty, nothing to copy.")));
    // This frame exists but has no fields; the clipboard must keep its old text.
    engine.AddFrame("/ui/Bare");
    clipboard = "kept";
    Click("Bare");
    EXPECT_EQ(clipboard, "kept");
}

TEST_F(ActionKindsTest, PasteMakesTheFrameWithTheMissingValueAndRunsItsEventOnlyWhenWhole)
{
    StartWith("#COMPONENT=TFORM;NAME=W;\n"
              "#COMPONENT=TPASTEBUTTON;PARENT=W;NAME=Paste;EVENT=True;\n"
              "#COMPONENT=TPASTEBUTTON;PARENT=W;NAME=Other;EVENT=True;\n");
    // A clipboard of nullopt holds something other than text, while an empty QString is text of no
    // length; the two have different messages. The answer is what is typed as the missing value,
    // box is the expected message or empty for none, and event tells whether the macro is to run.
    struct Case {
        const char *button;
        std::optional<QString> clipboard;
        std::optional<QString> answer;
        QString box;
        bool event;
    };
    const Case cases[] = {
        {"Paste", std::nullopt, {}, "Clipboard format must be text.", false},
        {"Paste", QString(), {}, "Clipboard is empty, nothing to paste.", false},
        {"Paste", "1\t2\r\n3\t\r\n", QString("-99"), {}, true},
        {"Other", "1\t2\r\n3\t\r\n", QString("many"), {}, true},
        // The fake keeps the frame the first paste made: this one stops.
        {"Paste", "1\r\n", {}, "Unable to create data frame /ui/Paste: an entry of that name exists.", false},
    };
    // The cases share one window and one fake engine. Boxes and lines are cleared for each, but
    // the frames stay, so the order of the cases matters.
    for (const Case &c : cases) {
        boxes.clear();
        engine.lines.clear();
        prompts.inputs = {c.answer};
        clipboard = c.clipboard;
        Click(c.button);
        EXPECT_EQ(boxes.empty() ? QString() : boxes.front().second, c.box);
        // The old frame's removal is the first line in every case, even when the clipboard then
        // turns out to be unusable.
        EXPECT_EQ(engine.lines.front(),
                  Line([&] { RemoveIfExists(u"/ui/"_s + QLatin1String(c.button), LineRun::Echoed); }));
        // The macro's line must come last when the paste succeeded; in the failing cases the last
        // line must be a different one.
        EXPECT_EQ(engine.lines.back() == Line([&] { Event(c.button); }), c.event) << c.box.toStdString();
    }
    // The text has the rows 1, 2 and 3, blank. Var1 is the second column, so it holds 2 and then
    // the missing value. The answer "-99" is taken as it is, while "many" is not a number and
    // gives -10000.
    for (const auto &[member, missing] :
         {std::pair("/ui/Paste.Var1", -99), std::pair("/ui/Other.Var1", -10000)}) {
        name_entry *field = engine.Member(member);
        ASSERT_NE(field, nullptr) << member;
        // The blank cell does not turn the column into text: it is still read as 32-bit integers.
        EXPECT_EQ(static_cast<int32_t *>(field->data)[0], 2);
        EXPECT_EQ(static_cast<int32_t *>(field->data)[1], missing) << member;
    }
    EXPECT_THAT(prompts.events, Contains(QStringLiteral(
                                    "input Missing data value: Specify an unique missing data integer value "
                                    "(which must not exist in data).\r\n(The value is used to encode blank "
                                    "values into RIL format.)")));
}

TEST_F(ActionKindsTest, AConfirmedFileDialogWritesTheNameWithSlashesAndACancelledOneNothing)
{
    StartWith("#COMPONENT=TFORM;NAME=W;\n"
              "#COMPONENT=TOPENDIALOG;PARENT=W;NAME=Open;EVENT=True;\n"
              "#COMPONENT=TSAVEDIALOG;PARENT=W;NAME=Save;EVENT=True;\n");
    // The first answer goes to Open and the second to Save, where nullopt stands for a cancelled
    // dialog.
    prompts.files = {QString("C:\\data\\my \"survey\".txt"), std::nullopt};
    Click("Open");
    // The old entry is removed, both fields are made with length 1, and the macro comes last, when
    // the name can already be read from the entry.
    EXPECT_EQ(engine.lines, Calls([] {
                  RemoveIfExists(u"/ui/Open"_s, LineRun::Echoed);
                  MakeIntField(u"/ui/Open.selected"_s, 1);
                  MakeStringField(u"/ui/Open.items"_s, 1);
                  Event("Open");
              }));
    // The values go through the engine's set calls, not through command lines, and are therefore
    // listed apart. The backslashes have become slashes, and the quotes inside the name are
    // unchanged.
    EXPECT_THAT(engine.calls, ElementsAre("RIL_set_int /ui/Open.selected 0 1",
                                          "RIL_set_string /ui/Open.items 0 C:/data/my \"survey\".txt"));
    engine.lines.clear();
    engine.calls.clear();
    Click("Save");
    // A cancelled dialog still loses its old entry, and its macro does not run although EVENT=True
    // is described.
    EXPECT_EQ(engine.lines, Calls([] { RemoveIfExists(u"/ui/Save"_s, LineRun::Echoed); }));
    EXPECT_THAT(engine.calls, IsEmpty());
    // Without a described title or folder the dialogs are called Open and Save As, and both start
    // in the main window's folder.
    EXPECT_THAT(prompts.events, ElementsAre("open Open in " + form->FPath, "save Save As in " + form->FPath));
}

TEST_F(ActionKindsTest, TheHelpWindowIsModalAndTheEventFollowsItsClose)
{
    StartWith("#COMPONENT=TFORM;NAME=W;\n"
              "#COMPONENT=THELPDIALOG;PARENT=W;NAME=Help;EVENT=True;\n");
    // This function takes the place of the window's modal run and returns its result. It is called
    // while the window counts as open, so the check inside it shows that the macro has not been
    // sent yet.
    prompts.modal = [this](QDialog *window) {
        prompts.events.append(window->objectName() + QStringLiteral(" closes"));
        EXPECT_THAT(engine.lines, IsEmpty());
        // Rejected is the result of a window that was simply closed; the macro has to follow all
        // the same.
        return int(QDialog::Rejected);
    };
    Click("Help");
    // The first event carries the title Help, the second the object name HelpDlg of the window
    // itself.
    EXPECT_THAT(prompts.events, ElementsAre("window Help", "HelpDlg closes"));
    EXPECT_EQ(engine.lines, Calls([] { Event("Help"); }));
}

}  // namespace

namespace {

// What the dialog of a described filter offers: the entries of its file
// type list, the one chosen first, and the patterns it lists files by.
TEST(FileDialogFilterTest, TheDialogOffersEachDescribedFilterOnceWithItsPatterns)
{
    // The index counts from 1, as in the description. The offered entries are the same whichever
    // is chosen, while the patterns belong to the chosen entry alone.
    struct Case {
        const char *filter;
        int index;
        QStringList offered;
        QStringList patterns;
    };
    // Each label ends up with its patterns once: "Data" gets them added, "Text files (*.txt)" has
    // its own replaced by the two described, and "Text (*.txt)" is not doubled. The pattern *.*
    // becomes *, which also matches names without a dot.
    const Case cases[] = {
        {"All Files (*.*)", 1, {"All Files (*)"}, {"*"}},
        {"Text (*.txt)|*.txt|All|*.*", 1, {"Text (*.txt)", "All (*)"}, {"*.txt"}},
        {"Text (*.txt)|*.txt|All|*.*", 2, {"Text (*.txt)", "All (*)"}, {"*"}},
        {"Data|*.dat;*.txt", 1, {"Data (*.dat *.txt)"}, {"*.dat", "*.txt"}},
        {"Text files (*.txt)|*.txt;*.text", 1, {"Text files (*.txt *.text)"}, {"*.txt", "*.text"}},
    };
    for (const Case &c : cases) {
        FileDialogSpec spec;
        spec.Title = QStringLiteral("Open");
        spec.Filter = QString::fromUtf8(c.filter);
        spec.FilterIndex = c.index;
        const std::unique_ptr<QFileDialog> dialog = MakeFileDialog(spec, false);
        // The combo box and the file model looked up below are parts of Qt's own dialog; a native
        // one would not have them.
        dialog->setOption(QFileDialog::DontUseNativeDialog);
        auto *types = dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
        ASSERT_NE(types, nullptr) << c.filter;
        QStringList offered;
        for (int i = 0; i < types->count(); i++)
            offered.append(types->itemText(i));
        EXPECT_EQ(offered, c.offered) << c.filter;
        // For index 2 of the text and all files filter this is offered[1], "All (*)".
        EXPECT_EQ(types->currentText(), c.offered[c.index - 1]) << c.filter;
        auto *files = dialog->findChild<QFileSystemModel *>();
        ASSERT_NE(files, nullptr) << c.filter;
        // The model does the listing, so its filters show what the chosen entry really lets
        // through, not just what its label says.
        EXPECT_EQ(files->nameFilters(), c.patterns) << c.filter;
    }
}

}  // namespace
