// The /ui mirror on the real libril.so, in process: a push then a pull
// leaves every mirrored kind as it was, texts with "$", quotes, "\" and ";"
// reach the engine as typed, grid floats come back unrounded, failed reads
// are no values, and after a pull /ui holds what the controls show.
#include "forms/main_form.h"
#include "host/ril_core.h"
#include "mirror/control_values.h"
#include "testing/fake_prompter.h"
#include "testing/shell_test.h"
#include "views/ril_command_view.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>

#include <gmock/gmock.h>

#include <memory>

using K = TComponentKind;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Without the C++ escapes the text reads $x "q" a\b; c, which holds characters that could be taken
// for syntax in an engine command. It goes through several kinds of control below and must come
// back unchanged.
const QString awkward = QStringLiteral("$x \"q\" a\\b; c");

// Unlike tests that parse a description, these make plain Qt widgets in code and register them
// with the form, so a kind can be tested on its own.
class RealEngineMirrorTest : public ShellTest {
protected:
    RealEngineMirrorTest()
    {
        form = std::make_unique<TMainForm>(ShellConfig{folder.path() + u'/', {}});
        form->FormCreate();
        form->FEventUpdate = true;
    }

    ~RealEngineMirrorTest() override
    {
        // The controls are destroyed before the form they are registered with. Members would go in
        // this order anyway, as holder is declared last.
        holder.reset();
        form.reset();
    }

    // The holder owns the new control through Qt's parent link, so tests never delete one. The
    // object name is set before the control is registered, because it is the name that ties the
    // control to its entry in /ui.
    template <typename W> W *Add(K kind, const QString &name)
    {
        auto *control = new W(holder.get());
        control->setObjectName(name);
        form->FScriptComponents.Append(control, kind, 0, -1);
        return control;
    }

    // This gives a bare QObject, enough for reading a title, a caption or a text through
    // property() without knowing the class.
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

    QTemporaryDir folder;
    FakePrompter prompts;
    std::unique_ptr<TMainForm> form;
    std::unique_ptr<QWidget> holder = std::make_unique<QWidget>();
};

// Flattens a grid column by column, header first, so that one string comparison covers it all: a
// column headed h with cells 1 and -2 gives h|1|-2. A cell without an item shows as "-". Every
// column must have a header item, since a header is read without a null check; columns made by
// setColumnCount() alone have none.
QString gridText(const QTableWidget *grid)
{
    QStringList cells;
    for (int c = 0; c < grid->columnCount(); c++) {
        cells.append(grid->horizontalHeaderItem(c)->text());
        for (int r = 0; r < grid->rowCount(); r++)
            cells.append(grid->item(r, c) ? grid->item(r, c)->text() : QStringLiteral("-"));
    }
    return cells.join(u'|');
}

TEST_F(RealEngineMirrorTest, APushThenAPullLeavesEveryKindAsItWas)
{
    // The data is in /ui before the grid exists, so the first pull has to build three columns from
    // nothing, one each of ints, floats and strings.
    Run("@setdata -f /ui/G.n -len 2 -t int -vals 0=1 1=-2;");
    Run("@setdata -f /ui/G.x -len 2 -t float -vals 0=0.123456 1=-2.5;");
    Run("@setdata -f /ui/G.s -len 2 -t string -vals 0=\"a\" 1=\"b\";");
    auto *grid = Add<QTableWidget>(K::TSTRINGGRID, "G");
    Pull();
    ASSERT_EQ(grid->columnCount(), 3);
    // Column 2 is s, the string column, so any text may stand in its cells.
    grid->item(0, 2)->setText(awkward);
    const QString pulledGrid = gridText(grid);
    // The bars on both sides make this match a whole cell, so a longer or rounded number would not
    // pass.
    EXPECT_TRUE(pulledGrid.contains(QStringLiteral("|0.123456|"))) << pulledGrid.toStdString();

    auto *label = Add<QLabel>(K::TLABEL, "Lab");
    label->setText("label");
    auto *bit = Add<QToolButton>(K::TBITBTN, "Bit");
    bit->setText("bit");
    auto *button = Add<QPushButton>(K::TBUTTON, "Btn");
    button->setText("button");
    // A sheet's title lives in the tab widget around it, not in the page itself. The page is
    // therefore put into a QTabWidget and registered by hand, since Add would make it a direct
    // child of the holder. The surrounding QTabWidget is not registered.
    auto *sheets = new QTabWidget(holder.get());
    auto *sheet = new QWidget();
    sheet->setObjectName("Sheet");
    sheets->addTab(sheet, "sheet");
    form->FScriptComponents.Append(sheet, K::TTABSHEET, 0, -1);
    auto *console = Add<TRILCommandView>(K::TRILCOMMANDVIEW, "Console");
    Add<QGroupBox>(K::TGROUPBOX, "Box")->setTitle("box");
    // QFrame has no Caption of its own, so this creates a dynamic property, which the snapshot
    // below reads back by the same name.
    Add<QFrame>(K::TPANEL, "Pan")->setProperty("Caption", "panel");
    auto *handle = Add<QFrame>(K::THANDLEPANEL, "Han");
    handle->setGeometry(3, 4, 50, 60);
    auto *edit = Add<QLineEdit>(K::TEDIT, "E");
    edit->setText(awkward);
    auto *spin = Add<QSpinBox>(K::TSPINEDIT, "S");
    // The range comes before the value: a QSpinBox starts at 0 to 99 and would turn -7 into 0.
    spin->setRange(-10, 10);
    spin->setValue(-7);
    auto *scroll = Add<QScrollBar>(K::TSCROLLBAR, "SB");
    scroll->setValue(33);
    auto *track = Add<QSlider>(K::TTRACKBAR, "TB");
    track->setValue(44);
    auto *memo = Add<QPlainTextEdit>(K::TMEMO, "M");
    // The memo holds three lines, the middle one empty, so an empty line has to survive both ways.
    memo->setPlainText(awkward + QStringLiteral("\n\nlast"));
    auto *check = Add<QCheckBox>(K::TCHECKBOX, "C");
    check->setChecked(true);
    auto *radio = Add<QRadioButton>(K::TRADIOBUTTON, "R");
    radio->setAutoExclusive(false);
    auto *list = Add<QListWidget>(K::TLISTBOX, "L");
    // In the default single selection, selecting row 2 would deselect row 0.
    list->setSelectionMode(QAbstractItemView::MultiSelection);
    SetListItems(list, {"one", awkward, "three"});
    list->item(0)->setSelected(true);
    list->item(2)->setSelected(true);
    auto *combo = Add<QComboBox>(K::TCOMBOBOX, "CB");
    SetComboItems(combo, {"x", awkward});
    combo->setCurrentIndex(1);
    auto *group = Add<QGroupBox>(K::TRADIOGROUP, "RG");
    SetRadioGroupItems(group, {"u", "v", "w"});
    SetRadioGroupIndex(group, 2);
    auto *checks = Add<QListWidget>(K::TCHECKLISTBOX, "CL");
    SetListItems(checks, {"p", "q"}, true);
    // One row is checked and the other selected, so swapped flags would be noticed.
    checks->item(1)->setCheckState(Qt::Checked);
    checks->item(0)->setSelected(true);
    auto *tabs = Add<QTabBar>(K::TTABCONTROL, "T");
    SetTabItems(tabs, {"One", "Two", awkward});
    tabs->setCurrentIndex(2);
    auto *timer = Add<QTimer>(K::TTIMER, "Tim");
    timer->setInterval(321);
    auto *pages = Add<QTabWidget>(K::TPAGECONTROL, "P");
    pages->addTab(new QWidget(), "a");
    pages->addTab(new QWidget(), "b");
    pages->setCurrentIndex(1);
    auto *image = Add<QLabel>(K::TIMAGE, "Img");
    image->setText("no picture");
    Add<QTextBrowser>(K::TTEXTVIEWER, "V")->setPlainText("viewer");
    Add<QTextBrowser>(K::TTEXTBROWSER, "Br")->setPlainText("browser");

    // Takes a snapshot of all the controls as strings, so one comparison covers every kind and a
    // failure prints the values. Items are looked up again on each call, because the pull may have
    // rebuilt them since the last one.
    const auto state = [&] {
        return QStringList{label->text(),
                           bit->text(),
                           button->text(),
                           sheets->tabText(0),
                           QString::number(console->OutputList->count()),
                           Find("Box")->property("title").toString(),
                           Find("Pan")->property("Caption").toString(),
                           QString::number(handle->geometry().width()),
                           edit->text(),
                           QString::number(spin->value()),
                           QString::number(scroll->value()),
                           QString::number(track->value()),
                           memo->toPlainText(),
                           QString::number(check->isChecked()),
                           QString::number(radio->isChecked()),
                           ListItems(list).join(u'|'),
                           QString::number(ListSelection(list).count(true)),
                           QString::number(list->item(2)->isSelected()),
                           ComboItems(combo).join(u'|'),
                           QString::number(combo->currentIndex()),
                           RadioGroupItems(group).join(u'|'),
                           QString::number(RadioGroupIndex(group)),
                           ListItems(checks).join(u'|'),
                           QString::number(checks->item(0)->isSelected()),
                           QString::number(checks->item(1)->checkState()),
                           TabItems(tabs).join(u'|'),
                           QString::number(tabs->currentIndex()),
                           QString::number(timer->interval()),
                           QString::number(pages->currentIndex()),
                           image->text(),
                           Find("V")->property("plainText").toString(),
                           Find("Br")->property("plainText").toString(),
                           gridText(grid)};
    };
    // The snapshot is taken before the push, so a control that the push itself changed would also
    // be caught.
    const QStringList before = state();

    ASSERT_TRUE(form->PushUIToEngine());
    // Asking the engine directly shows that the texts and floats are right in /ui as well.
    // Otherwise a push and a pull that made opposite mistakes could cancel each other out. The
    // first line of each answer goes with the type: 3 for these strings, 2 for the floats.
    EXPECT_THAT(Captured("@getdata /ui/E"), ElementsAre("3", awkward));
    EXPECT_THAT(Captured("@getdata /ui/L.items"), ElementsAre("3", "one", awkward, "three"));
    EXPECT_THAT(Captured("@getdata /ui/G.x"), ElementsAre("2", "0.123456", "-2.5"));
    // The controls that can be edited are moved away from what was pushed, and the pull must bring
    // them back. Labels, captions, the timer and the pages are left alone, and the pull must not
    // disturb them.
    edit->clear();
    spin->setValue(0);
    scroll->setValue(0);
    track->setValue(0);
    memo->clear();
    check->setChecked(false);
    radio->setChecked(true);
    // With the items gone, the pull has to rebuild the list before it can select rows 0 and 2
    // again.
    SetListItems(list, {});
    combo->setCurrentIndex(0);
    SetRadioGroupIndex(group, 0);
    checks->item(1)->setCheckState(Qt::Unchecked);
    tabs->setCurrentIndex(0);
    grid->setRowCount(0);
    Pull();
    EXPECT_EQ(state(), before);
    EXPECT_THAT(prompts.events, IsEmpty());
}

// A macro checks a radio button: the one that was checked is unchecked on
// screen and in /ui. A macro unchecks the checked one: none is checked.
// The user's click tells /ui the same.
TEST_F(RealEngineMirrorTest, RadioButtonsOfOneParentAgreeWithUiAfterEveryPullAndClick)
{
    // The three share one parent and keep Qt's auto-exclusion. Qt will not uncheck the checked
    // button of such a set on a plain setChecked(false), which makes the case with none checked
    // the hard one.
    auto *r1 = Add<QRadioButton>(K::TRADIOBUTTON, "R1");
    auto *r2 = Add<QRadioButton>(K::TRADIOBUTTON, "R2");
    auto *r3 = Add<QRadioButton>(K::TRADIOBUTTON, "R3");
    r1->setChecked(true);
    ASSERT_TRUE(form->PushUIToEngine());
    const auto shown = [&] {
        return QStringList{QString::number(r1->isChecked()), QString::number(r2->isChecked()),
                           QString::number(r3->isChecked())};
    };
    const auto held = [&] {
        QStringList truths;
        for (const char *name : {"R1", "R2", "R3"})
            truths.append(Captured(QStringLiteral("@getdata /ui/%1").arg(QLatin1String(name))).value(1));
        return truths;
    };
    struct Case {
        QStringList lines;
        QStringList checked;
    };
    const Case cases[] = {
        {{"@expr -fout /ui/R2 -expr \"true\";"}, {"0", "1", "0"}},
        {{"@expr -fout /ui/R2 -expr \"false\";"}, {"0", "0", "0"}},
        // The last one checked wins.
        {{"@expr -fout /ui/R1 -expr \"true\";", "@expr -fout /ui/R3 -expr \"true\";"}, {"0", "0", "1"}},
        {{"@expr -fout /ui/R1 -expr \"true\";"}, {"1", "0", "0"}},
    };
    // The cases build on one another and their order matters. From R1 checked, the screen goes to
    // R2, to none, to R3 and back to R1.
    for (const Case &c : cases) {
        for (const QString &line : c.lines)
            form->RILCore->RunCommand(line);
        Pull();
        EXPECT_EQ(shown(), c.checked) << c.lines.join(u' ').toStdString();
        QStringList truths;
        for (const QString &checked : c.checked)
            truths.append(checked == u"1" ? QStringLiteral("true") : QStringLiteral("false"));
        // All three entries are compared, not just the one the macro wrote: after R2 is set to
        // true, the pull must also have turned /ui/R1 to false.
        EXPECT_EQ(held(), truths) << c.lines.join(u' ').toStdString();
    }
    // The click changes the screen and the handler is then called by hand. No pull follows, so the
    // handler alone must have written both R2 as true and R1 as false.
    r2->click();
    form->ScriptRadioButtonClick(r2);
    EXPECT_EQ(shown(), QStringList({"0", "1", "0"}));
    EXPECT_EQ(held(), QStringList({"false", "true", "false"}));
}

// Where a control cannot show what /ui holds (a second choice, a number
// beyond its range, no truth), the pull writes back what it shows.
TEST_F(RealEngineMirrorTest, APullWritesBackWhatAControlShowsInsteadOfWhatUiHeld)
{
    auto *group = Add<QGroupBox>(K::TRADIOGROUP, "RG");
    SetRadioGroupItems(group, {"u", "v", "w"});
    auto *combo = Add<QComboBox>(K::TCOMBOBOX, "CB");
    SetComboItems(combo, {"x", "y", "z"});
    auto *list = Add<QListWidget>(K::TLISTBOX, "L");
    SetListItems(list, {"a", "b"});
    auto *tabs = Add<QTabBar>(K::TTABCONTROL, "T");
    SetTabItems(tabs, {"One", "Two"});
    auto *spin = Add<QSpinBox>(K::TSPINEDIT, "S");
    spin->setRange(1, 9);
    auto *track = Add<QSlider>(K::TTRACKBAR, "TB");
    track->setRange(0, 100);
    auto *check = Add<QCheckBox>(K::TCHECKBOX, "C");
    check->setChecked(true);
    // This push creates the selected vectors at full length, one flag for each item, which the
    // cases then overwrite in place.
    ASSERT_TRUE(form->PushUIToEngine());
    // The field held is the whole answer expected after the pull, its first line included. Of
    // several flags the last one set wins: 1 1 0 for RG comes back as 0 1 0. Without any flag the
    // tab bar stays on its first tab and writes 1 0. Numbers are brought into range, 500 to 9 and
    // -3 to 0, while "maybe" leaves the box checked.
    struct Case {
        const char *entry;
        const char *values;
        QStringList held;
    };
    // The flags go in one by one: the fields keep their lengths.
    const Case cases[] = {
        {"RG.selected", "0=1 1=1 2=0", {"1", "0", "1", "0"}},
        {"CB.selected", "0=0 1=1 2=1", {"1", "0", "0", "1"}},
        {"L.selected", "0=1 1=1", {"1", "0", "1"}},
        {"T.selected", "0=0 1=0", {"1", "1", "0"}},
        {"S", "500", {"1", "9"}},
        {"S", "\"many\"", {"1", "1"}},
        {"TB", "-3", {"1", "0"}},
        {"C", "\"maybe\"", {"3", "true"}},
    };
    // The cases share their controls. S stands at 9 after the 500, and "many", which is no number,
    // then takes it to 1, the low end of its range.
    for (const Case &c : cases) {
        // Values with "=" set single elements of an existing vector; the others replace the whole
        // entry through an expression. That can change its type: "many" makes /ui/S a string, and
        // the pull must make it an int again, as the leading 1 in held shows.
        const QString line = QLatin1String(c.values).contains(u'=')
                                 ? QStringLiteral("@setdata -f /ui/%1 -vals %2;")
                                 : QStringLiteral("@expr -fout /ui/%1 -expr %2;");
        form->RILCore->RunCommand(line.arg(QLatin1String(c.entry), QLatin1String(c.values)));
        Pull();
        EXPECT_EQ(Captured(QStringLiteral("@getdata /ui/%1").arg(QLatin1String(c.entry))).join(u' ').toStdString(),
                  c.held.join(u' ').toStdString())
            << c.entry << " " << c.values;
    }
    // The controls are checked once more after all the cases, so what /ui holds and what is shown
    // are known to agree.
    EXPECT_EQ(RadioGroupIndex(group), 1);
    EXPECT_EQ(combo->currentIndex(), 2);
    EXPECT_EQ(ListSelection(list), QList<bool>({false, true}));
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_EQ(spin->value(), 1);
    EXPECT_EQ(track->value(), 0);
    EXPECT_TRUE(check->isChecked());
}

// A pasted frame is made with the missing value in its blank cells, and
// the copy button puts it back on the clipboard as it came.
TEST_F(RealEngineMirrorTest, APastedFrameIsCopiedBackAsItCame)
{
    auto *paste = Add<QToolButton>(K::TPASTEBUTTON, "Frame");
    // Two rows of three cells without a header line; the middle cell of the second row is blank.
    clipboard = QStringLiteral("1\t2.5\ta $b\r\n3\t\t\"q\"\r\n");
    // This answers the question for the missing value. It lands in a column that also holds 2.5,
    // so the whole column is float and -7 is read back as -7.0.
    prompts.inputs = {QStringLiteral("-7")};
    form->PasteClipboardAsFrame(paste);
    EXPECT_THAT(Captured("@getdata /ui/Frame.Var1"), ElementsAre("2", "2.5", "-7.0"));
    EXPECT_THAT(Captured("@getdata /ui/Frame.Var2"), ElementsAre("3", "a $b", "\"q\""));
    // The clipboard is emptied first, so the next check can only see what the copy puts there.
    clipboard.reset();
    form->CopyFrameToClipboard(paste);
    // The copy gains a header line with the names Var0 to Var2, and the once blank cell now holds
    // the missing value. The quotes around q come back as part of the text.
    EXPECT_EQ(clipboard,
              QStringLiteral("Var0\tVar1\tVar2\r\n1\t2.5\ta $b\r\n3\t-7.0\t\"q\"\r\n"));
    EXPECT_THAT(boxes, IsEmpty());
}

TEST_F(RealEngineMirrorTest, FailedReadsLeaveValuesAndMakeNoGridHeaders)
{
    // A directory with the edit's name makes reading the entry as a value fail; the edit must then
    // keep its text and not show an error in its place.
    Run("@mkdir /ui/Dir");
    auto *edit = Add<QLineEdit>(K::TEDIT, "Dir");
    edit->setText("kept");
    auto *grid = Add<QTableWidget>(K::TSTRINGGRID, "Missing");
    // Nothing in /ui is called Missing. The two columns the grid starts with must go, and the
    // engine's complaint must not turn into headers.
    grid->setColumnCount(2);
    Pull();
    EXPECT_EQ(edit->text(), "kept");
    EXPECT_EQ(grid->columnCount(), 0);
}

TEST_F(RealEngineMirrorTest, AMacroMessageIsShownOnceAndItsEntryIsGone)
{
    Run("@expr -fout /ui/errormessage -expr \"went wrong\";");
    // Two strings are not a single message, so this entry must be neither shown nor removed, in
    // contrast to the one above.
    Run("@setdata -f /ui/warningmessage -len 2 -t string -vals 0=\"a\" 1=\"b\";");
    Pull();
    // The second pull would show the message again if the first had left its entry behind.
    Pull();
    EXPECT_THAT(prompts.events, ElementsAre("critical Error: went wrong"));
    EXPECT_THAT(Captured("@getdata /ui/errormessage"), IsEmpty());
    EXPECT_THAT(Captured("@getdata /ui/warningmessage"), ElementsAre("3", "a", "b"));
}

}  // namespace
