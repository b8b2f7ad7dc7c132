// The graphic status window on the fake engine: the grid read from "getg"
// replies, the parameters of the selected setting, and the lines it sends.
#include "core/engine_binding.h"
#include "host/ril_core.h"
#include "protocol/graphic_state.h"
#include "protocol/name_space.h"
#include "protocol/status_settings.h"
#include "status/graphic_status_commands.h"
#include "status/ril_status_form.h"
#include "testing/fake_engine.h"
#include "testing/shell_test.h"
#include "views/ril_command_view.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using namespace Qt::StringLiterals;

namespace {

// The table's view filters are process state: every test starts and ends
// with a freshly parsed table.
struct FreshStatusTable {
    FreshStatusTable() { ForgetGraphicStatusCommands(); }
    ~FreshStatusTable() { ForgetGraphicStatusCommands(); }
};

// A graphic "g" with two bars, a trajectory, a neuron shape, sons, a group
// colour, a record label and a P-matrix, as the engine writes them back.
class StatusFormTest : public ShellTest {
protected:
    StatusFormTest()
    {
        core.Initialize(QStringLiteral("/nonexistent/"), QString(), QString(), 10);
        form = StatusForm;
        form->SetGraphicPath(QStringLiteral("/g"));
        Settings("bar", {"bar g -inx 0 -f d.x -co red  -sca abs  -min 0.000000 -max 1.000000 -expr 'd.x';",
                         "bar g -inx 1 -f d.y -co blue  -sca som "});
        Settings("traj", {"traj g -n tr -min 0 -max 3 -co green -step 2 -c cl -d d"});
        Settings("nshape", {"nshape g circle -expr 'd.x';"});
        Settings("sons", {"sons g -on"});
        Settings("gcolor", {"gcolor g -cl low -co orange"});
        Settings("reclab", {"reclab g -f d.s -l 0 -id 1 -max 3 -c cl "});
        Settings("pmat", {"pmat g -id 0 -n pm -d d -sca abs  -min 0.000000 -max 2.000000 -rgb"});
        engine.ScriptCalls([&] { ReadScales(g); },
                           {{}, {"d.x", "0.250000", "0.750000", "d.y", "0", "1"}, 0, {}});
        engine.ScriptCalls([] { ListClassData(); }, {{}, {"cl", "cl2"}, 0, {}});
        engine.ScriptCalls([] { ListDataFrames(); }, {{}, {"d"}, 0, {}});
        Members({"d.x", "d.y", "d.s"});
    }

    void Settings(const char *word, std::vector<std::string> lines)
    {
        engine.ScriptCalls([&] { ReadSettings(g, QLatin1String(word)); }, {{}, std::move(lines), 0, {}});
    }

    // The members the engine lists of the frame "d".
    void Members(std::vector<std::string> names)
    {
        engine.ScriptCalls([] { ListFrameMembers(u"d"_s); }, {{}, std::move(names), 0, {}});
    }

    // What an action is to send, as the protocol's calls.
    std::vector<std::string> Calls(const std::function<void()> &calls) { return engine.LinesOf(calls); }
    // A change of a setting of "/g", its option words in the line's order.
    void Change(const char *word, const QStringList &options)
    {
        ChangeSetting(g, QLatin1String(word), options);
    }

    const QString g = u"/g"_s;

    // The lines sent that are no "getg" or "ls" reads.
    std::vector<std::string> Changes() const
    {
        std::vector<std::string> changes;
        for (const std::string &line : engine.lines)
            if (line.rfind("@getg ", 0) != 0 && line.rfind("@ls ", 0) != 0)
                changes.push_back(line);
        return changes;
    }

    QStringList Row(int row) const
    {
        QStringList cells;
        for (int col = 0; col < 3; col++) {
            const QTableWidgetItem *item = form->StringGrid->item(row, col);
            cells.append(item ? item->text() : QStringLiteral("<none>"));
        }
        return cells;
    }

    QStringList Column(int col) const
    {
        QStringList cells;
        for (int row = 0; row < form->StringGrid->rowCount(); row++)
            cells.append(Row(row)[col]);
        return cells;
    }

    void ClickRow(int row)
    {
        QTableWidget *grid = form->StringGrid;
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualItemRect(grid->item(row, 0)).center());
    }

    // The shown parameter control for Option, of class T.
    template <typename T>
    T *Shown(const char *option) const
    {
        for (QWidget *control : form->Parameters().Controls)
            if (auto *typed = qobject_cast<T *>(control);
                typed && !typed->isHidden() && ControlOption(typed) == QLatin1String(option))
                return typed;
        return nullptr;
    }

    QStringList ShownLabels() const
    {
        QStringList labels;
        for (QWidget *control : form->Parameters().Controls)
            if (auto *label = qobject_cast<QLabel *>(control); label && !label->isHidden())
                labels.append(label->text());
        return labels;
    }

    QCheckBox *FilterBox(const char *word) const
    {
        for (QCheckBox *box : form->FilterBoxes)
            if (box->text() == QLatin1String(word))
                return box;
        return nullptr;
    }

    FreshStatusTable fresh;
    FakeEngine engine;
    TRILCore core;
    TRILStatusForm *form = nullptr;
};

TEST_F(StatusFormTest, ARefreshListsEverySettingWithItsFieldNameAndRange)
{
    TRILCommandView console;
    engine.lines.clear();
    form->RefreshStatus();

    EXPECT_EQ(form->windowTitle(), QStringLiteral("Status: /g"));
    EXPECT_EQ(form->StringGrid->horizontalHeaderItem(1)->text(), QStringLiteral("Operation"));
    EXPECT_EQ(Column(0), QStringList({"", "", "", "d.x", "d.y", "", "d.s", ""}));
    // Kinds in table order; NAME, index value and the MAIN values, or the
    // first value when a kind has no MAIN and its first group no option.
    EXPECT_EQ(Column(1), QStringList({"Trajectory (tr)", "Neuron shape (circle)", "Sons (-on)",
                                      "Bar0 (red)", "Bar1 (blue)", "Group color (orange)",
                                      "Record label (0)", "P-matrix0 (pm)"}));
    EXPECT_EQ(Row(3), QStringList({"d.x", "Bar0 (red)", "0.250000...0.750000 !"}));
    EXPECT_EQ(Row(4), QStringList({"d.y", "Bar1 (blue)", "0.000000->1.000000"}));
    EXPECT_TRUE(form->StringGrid->isEnabled());
    // One read per kind and one of the scales; the first setting's
    // classified data listed; nothing reached the console.
    EXPECT_EQ(engine.lines.size(), 33u + 1u + 2u);
    EXPECT_EQ(engine.lines[0], Calls([&] { ReadSettings(g, u"layer"_s); }).front());
    EXPECT_THAT(console.OutputList->count(), 0);
}

TEST_F(StatusFormTest, ASelectedSettingShowsItsParametersFoundAsWholeWords)
{
    form->show();
    form->RefreshStatus();
    // The trajectory writes "-co" before "-c": its classified data is "cl".
    EXPECT_EQ(Shown<QComboBox>("-c")->currentText(), QStringLiteral("cl"));
    EXPECT_EQ(Shown<QComboBox>("-co")->currentText(), QStringLiteral("green"));
    EXPECT_EQ(Shown<QLineEdit>("-max")->text(), QStringLiteral("3"));
    EXPECT_EQ(Shown<QComboBox>("-d")->currentText(), QStringLiteral("d"));
    EXPECT_EQ(ShownLabels(), QStringList({"Name:", "Color:", "Min:", "Max:", "Step:", "Field:",
                                          "Classified:", "Distance:"}));
    EXPECT_FALSE(form->RadioButtonSOM->isEnabled());

    ClickRow(4);
    EXPECT_EQ(Shown<QComboBox>("-f")->currentText(), QStringLiteral("d.y"));
    EXPECT_EQ(Shown<QLineEdit>("-inx")->text(), QStringLiteral("1"));
    EXPECT_EQ(Shown<QLineEdit>("-expr")->text(), QString());
    EXPECT_EQ(Shown<QLineEdit>("-min"), nullptr);
    EXPECT_TRUE(form->RadioButtonSOM->isChecked());
    EXPECT_TRUE(form->RadioButtonSOM->isEnabled());
    EXPECT_THAT(Changes(), IsEmpty());

    ClickRow(1);
    EXPECT_EQ(Shown<QComboBox>("")->currentText(), QStringLiteral("circle"));
    EXPECT_EQ(Shown<QLineEdit>("-expr")->text(), QStringLiteral("'d.x';"));
}

TEST_F(StatusFormTest, ReturnInAnEditSendsTheComposedLineEvenWithTheWindowHidden)
{
    form->RefreshStatus();
    form->StringGrid->setCurrentCell(3, 0);
    QLineEdit *index = Shown<QLineEdit>("-inx");
    ASSERT_TRUE(index);
    index->setText(QStringLiteral("2"));
    engine.lines.clear();
    QTest::keyClick(index, Qt::Key_Return);
    EXPECT_EQ(Changes(), Calls([&] {
                  Change("bar", {"-f", "d.x", "-inx", "2", "-co", "red", "-expr", "'d.x';", "-sca", "abs",
                                 "-min", "0.000000", "-max", "1.000000"});
              }));
    // Applying refreshes.
    EXPECT_EQ(engine.lines.size(), 1u + 34u);
}

TEST_F(StatusFormTest, ChoicesAndScaleButtonsApplyAndKeysStepNumbers)
{
    form->show();
    form->RefreshStatus();
    ClickRow(4);
    engine.lines.clear();
    QComboBox *colour = Shown<QComboBox>("-co");
    colour->setCurrentIndex(4);
    emit colour->activated(4);
    QTest::mouseClick(form->RadioButtonVEC, Qt::LeftButton);
    QTest::mouseClick(form->RadioButtonABS, Qt::LeftButton);
    form->EditAbsMin->setText(QStringLiteral("-1"));
    QTest::keyClick(form->EditAbsMax, Qt::Key_Enter);
    EXPECT_EQ(Changes(), Calls([&] {
                  const QStringList blue = {"-f", "d.y", "-inx", "1", "-co", "blue", "-sca"};
                  Change("bar", blue + QStringList{"som"});
                  Change("bar", blue + QStringList{"vec"});
                  Change("bar", blue + QStringList{"abs", "-min", "-1", "-max", ""});
              }));

    struct Step {
        const char *text;
        Qt::Key key;
        const char *after;
    } steps[] = {{"0.5", Qt::Key_Up, "0.600000"}, {"3", Qt::Key_Up, "4"},
                 {"-2.5", Qt::Key_Down, "-2.600000"}, {"0", Qt::Key_Down, "-1"},
                 {"abc", Qt::Key_Down, "abc"},      {"1.2.3", Qt::Key_Up, "1.2.3"},
                 {"7", Qt::Key_Left, "7"}};
    QLineEdit *index = Shown<QLineEdit>("-inx");
    engine.lines.clear();
    for (const Step &step : steps) {
        index->setText(QLatin1String(step.text));
        QTest::keyClick(index, step.key);
        EXPECT_EQ(index->text(), QLatin1String(step.after)) << step.text;
    }
    EXPECT_THAT(engine.lines, IsEmpty());

    // Sons: its on/off box applies when clicked.
    ClickRow(2);
    engine.lines.clear();
    QTest::mouseClick(Shown<QCheckBox>(""), Qt::LeftButton, {}, QPoint(5, 10));
    EXPECT_EQ(Changes(), Calls([&] { Change("sons", {"-on"}); }));
}

TEST_F(StatusFormTest, FieldListsComeFromTheEngineOrTheMapAxes)
{
    Members({"x", "d.y"});
    Settings("traj", {});
    Settings("axis", {"axis g -ax x -f d.y  -sca data  -step 5 ", "axis g -ax y -f som_y"});
    Settings("nplc", {"nplc g -ax z -f "});
    form->RefreshStatus();
    const auto fieldList = [this](int row) {
        form->StringGrid->setCurrentCell(row, 0);
        QComboBox *field = Shown<QComboBox>("-f");
        QStringList items;
        for (int i = 0; i < field->count(); i++)
            items.append(field->itemText(i));
        return items << QStringLiteral("shows ") + field->currentText();
    };
    // A "frame.field" value lists the frame's fields after an empty item.
    EXPECT_EQ(fieldList(0), QStringList({"", "x", "d.y", "shows d.y"}));
    EXPECT_EQ(fieldList(1), QStringList({"som_x", "som_y", "som_z", "shows som_y"}));
    EXPECT_EQ(fieldList(3), QStringList({"", "som_x", "som_y", "som_z", "shows "}));
    // A reply without the shown field shows its first line.
    Members({"x"});
    EXPECT_EQ(fieldList(0), QStringList({"", "x", "shows x"}));
}

TEST_F(StatusFormTest, AFilteredKindLeavesTheGridAndItsRowsMapToTheSettingsAfter)
{
    form->show();
    form->RefreshStatus();
    // A ticked filter lists its kind: every kind is listed at first.
    for (QCheckBox *box : form->FilterBoxes)
        EXPECT_TRUE(box->isChecked()) << box->text().toStdString();
    QTest::mouseClick(FilterBox("bar"), Qt::LeftButton);
    EXPECT_FALSE(FilterBox("bar")->isChecked());
    EXPECT_EQ(Column(1), QStringList({"Trajectory (tr)", "Neuron shape (circle)", "Sons (-on)",
                                      "Group color (orange)", "Record label (0)", "P-matrix0 (pm)"}));
    EXPECT_EQ(form->RowToItem(3), 5);
    ClickRow(4);
    EXPECT_EQ(Shown<QLineEdit>("-max")->text(), QStringLiteral("3"));
    EXPECT_EQ(Shown<QComboBox>("-f")->currentText(), QStringLiteral("d.s"));

    QTest::mouseClick(FilterBox("bar"), Qt::LeftButton);
    EXPECT_TRUE(FilterBox("bar")->isChecked());
    EXPECT_EQ(form->StringGrid->rowCount(), 8);
    EXPECT_EQ(form->RowToItem(3), 3);
    EXPECT_EQ(form->RowToItem(8), -1);
}

TEST_F(StatusFormTest, WithEverySettingFilteredOutDeleteSendsNothing)
{
    form->show();
    form->RefreshStatus();
    ClickRow(0);
    for (const char *word : {"traj", "nshape", "sons", "bar", "gcolor", "reclab", "pmat"})
        QTest::mouseClick(FilterBox(word), Qt::LeftButton);
    EXPECT_EQ(form->StringGrid->rowCount(), 1);
    EXPECT_EQ(Row(0), QStringList({"", "", ""}));
    EXPECT_FALSE(form->StringGrid->isEnabled());
    EXPECT_EQ(form->RowToItem(0), -1);
    engine.lines.clear();
    QTest::mouseClick(form->ButtonDelete, Qt::LeftButton);
    EXPECT_THAT(Changes(), IsEmpty());
}

// Delete removes each selected setting and draws the graphic without them;
// for a kind that is never removed it is disabled and its hint says why.
TEST_F(StatusFormTest, DeleteNamesEachSelectedSettingUnlessItsKindIsNeverRemoved)
{
    form->show();
    form->RefreshStatus();
    struct Case {
        int first, last;
        bool enabled;
        std::function<void()> sent;
    } cases[] = {
        {3, 4, true,
         [&] {
             Change("bar", {"-f", "d.x", "-rm"});
             Change("bar", {"-f", "d.y", "-rm"});
             DrawGraphic(g);
         }},
        {5, 5, false, [] {}},  // Group color
        {7, 7, false, [] {}},  // P-matrix
        {6, 6, true,
         [&] {
             Change("reclab", {"-rm"});
             DrawGraphic(g);
         }},
        {0, 0, true,
         [&] {
             Change("traj", {"-n", "tr", "-rm"});
             DrawGraphic(g);
         }},
        // Neuron shape is never removed; links are switched off.
        {1, 2, true,
         [&] {
             Change("sons", {"-off"});
             DrawGraphic(g);
         }},
        {1, 1, false, [] {}},
    };
    for (const Case &c : cases) {
        form->StringGrid->clearSelection();
        form->StringGrid->setCurrentCell(c.first, 0);
        form->StringGrid->setRangeSelected(QTableWidgetSelectionRange(c.first, 0, c.last, 2), true);
        EXPECT_EQ(form->ButtonDelete->isEnabled(), c.enabled) << c.first << " " << c.last;
        EXPECT_EQ(form->ButtonDelete->toolTip().contains(u"cannot be deleted"_s), !c.enabled) << c.first;
        engine.lines.clear();
        form->ButtonDeleteClick();
        EXPECT_EQ(Changes(), Calls(c.sent)) << c.first;
    }
}

// Shown for another graphic, the window shows that graphic's setting, not
// the one that stood in the same row before.
TEST_F(StatusFormTest, ShownForAnotherGraphicThePanelShowsThatGraphicsSetting)
{
    ShowStatusWindow(g);
    ASSERT_EQ(Shown<QComboBox>("-c")->currentText(), QStringLiteral("cl"));
    ASSERT_EQ(Shown<QLineEdit>("-max")->text(), QStringLiteral("3"));
    const QString other = u"/h"_s;
    for (const graphic_status_item_header &command : GraphicStatusCommands())
        engine.ScriptCalls([&] { ReadSettings(other, command.command_word); }, {{}, {}, 0, {}});
    engine.ScriptCalls([&] { ReadSettings(other, u"traj"_s); },
                       {{}, {"traj h -n tr2 -min 5 -max 9 -co red -step 1 -c cl2 -d d"}, 0, {}});
    ShowStatusWindow(other);
    EXPECT_EQ(Column(1), QStringList({"Trajectory (tr2)"}));
    EXPECT_EQ(Shown<QComboBox>("-c")->currentText(), QStringLiteral("cl2"));
    EXPECT_EQ(Shown<QLineEdit>("-max")->text(), QStringLiteral("9"));
    EXPECT_EQ(Shown<QComboBox>("-co")->currentText(), QStringLiteral("red"));
}

// After a Delete the rows below the removed ones move up: the selection
// shrinks to one row, or a second Delete would remove settings no one chose.
TEST_F(StatusFormTest, AfterADeleteOnlyTheRowInTheFirstRemovedPlaceStaysSelected)
{
    form->show();
    form->RefreshStatus();
    ASSERT_EQ(Row(3)[1], QStringLiteral("Bar0 (red)"));
    form->StringGrid->setCurrentCell(3, 0);
    form->StringGrid->setRangeSelected(QTableWidgetSelectionRange(3, 0, 4, 2), true);
    Settings("bar", {});
    form->ButtonDeleteClick();
    const QList<QTableWidgetSelectionRange> ranges = form->StringGrid->selectedRanges();
    ASSERT_EQ(ranges.size(), 1);
    EXPECT_EQ(ranges.first().topRow(), 3);
    EXPECT_EQ(ranges.first().bottomRow(), 3);
    EXPECT_EQ(form->StringGrid->currentRow(), 3);
    EXPECT_EQ(Row(3)[1], QStringLiteral("Group color (orange)"));
}

TEST_F(StatusFormTest, EnableBoxesFollowTheEnginesWholeWordsAndSendTheirSwitch)
{
    Settings("en", {"dis g all", "en g fg bg cntrlab traj bar2 gcolor "});
    form->LoadFilterStates();
    const std::vector<QCheckBox *> &switches = form->EnableBoxes;
    const auto checked = [&](const char *word) {
        for (size_t i = 0; i < switches.size(); i++)
            if (GraphicStatusCommands()[i].command_word == QLatin1String(word))
                return switches[i]->isChecked();
        return false;
    };
    EXPECT_FALSE(checked("cntr"));
    EXPECT_FALSE(checked("bar"));
    EXPECT_TRUE(checked("traj"));
    EXPECT_TRUE(checked("gcolor"));
    EXPECT_TRUE(switches[0]->isHidden());  // layer has no switch
    EXPECT_FALSE(switches[0]->isEnabled());

    // The graphic's name is no kind.
    form->SetGraphicPath(QStringLiteral("/bar"));
    engine.ScriptCalls([] { ReadShownKinds(u"/bar"_s); }, {{}, {"dis bar all", "en bar cntr"}, 0, {}});
    form->LoadFilterStates();
    EXPECT_FALSE(checked("bar"));
    EXPECT_TRUE(checked("cntr"));
    // A reply of another length changes nothing.
    engine.ScriptCalls([] { ReadShownKinds(u"/bar"_s); }, {{}, {"en bar bar"}, 0, {}});
    form->LoadFilterStates();
    EXPECT_TRUE(checked("cntr"));
    EXPECT_THAT(Changes(), IsEmpty());

    form->show();
    QCheckBox *cntr = switches[2];
    QTest::mouseClick(cntr, Qt::LeftButton, {}, QPoint(5, 10));
    QTest::mouseClick(cntr, Qt::LeftButton, {}, QPoint(5, 10));
    EXPECT_EQ(Changes(), Calls([] {
                  ShowKind(u"/bar"_s, u"cntr"_s, false, LineRun::Captured);
                  ShowKind(u"/bar"_s, u"cntr"_s, true, LineRun::Captured);
              }));
}

TEST_F(StatusFormTest, ButtonsRedrawAndReReadAndAFailedReadGivesNoRows)
{
    form->RefreshStatus();
    engine.lines.clear();
    form->ButtonUpdateClick();
    EXPECT_EQ(engine.lines, Calls([&] { DrawGraphic(g); }));
    form->show();
    // Wider than the least width the Scale row asks at this font.
    const int wide = form->minimumWidth() + 70;
    form->resize(wide, 583);
    EXPECT_EQ(form->PanelParameterEdit->x() + form->ButtonDelete->x(), wide - 82);

    // A graphic that is gone answers errors: no rows, only the title row.
    FakeEngine::Answer failing{{" Returned error -104: An entry with specified name, type or usage "
                                "cannot be found"},
                               {},
                               -10000,
                               {}};
    for (const graphic_status_item_header &command : GraphicStatusCommands())
        engine.ScriptCalls([&] { ReadSettings(g, command.command_word); }, failing);
    QTest::mouseClick(form->ButtonRefresh, Qt::LeftButton);
    EXPECT_EQ(form->StringGrid->rowCount(), 0);
    EXPECT_TRUE(form->Items().empty());
}

}  // namespace
