// The graphic status window on the real libril.so, in process: the rows of
// a graphic's settings, a parameter sent back, a removal and the switches.
#include "core/engine_binding.h"
#include "host/ril_core.h"
#include "status/graphic_status_commands.h"
#include "status/ril_status_form.h"
#include "testing/shell_test.h"
#include "views/ril_command_view.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// These tests drive the status window and check the result in the engine. The constructor makes
// graphic g with one red bar on field d.x, points the form at "/g", and leaves each test to load
// the grid or the switches itself.
class StatusRealEngineTest : public ShellTest {
protected:
    StatusRealEngineTest()
    {
        // The parsed command table outlives a single test, so it is dropped before the core and
        // the form can read it, and the destructor drops it again for the next test.
        ForgetGraphicStatusCommands();
        core = std::make_unique<TRILCore>();
        core->Initialize(folder.path() + u'/', QString(), folder.path(), 10);
        // The order counts: the fields must exist before mkgrp takes d, and g before bar draws on
        // it. d.x runs between 0.25 and 0.75, which is where the limits in the expected bar rows
        // come from.
        for (const char *line : {"@setdata -f d.x -len 4 -t float -vals 0=0.25 1=0.75 2=0.25 3=0.75;",
                                 "@setdata -f d.y -len 4 -t float -vals 0=0.5 1=0.5 2=1 3=0;",
                                 "@mkgrp g -d d", "@bar g -f d.x -co red"})
            EXPECT_EQ(RunEngineCommandCaptured(QLatin1String(line)), 0) << line << CaptureList.join(u'\n').toStdString();
        // StatusForm is read only after Initialize has run, and the fixture keeps a plain pointer
        // that it never deletes.
        form = StatusForm;
        form->SetGraphicPath(QStringLiteral("/g"));
    }
    ~StatusRealEngineTest() override { ForgetGraphicStatusCommands(); }

    QStringList Captured(const QString &line)
    {
        // The return code is dropped, so a line that fails shows up only through the output the
        // test then compares.
        QStringList lines;
        core->RunCommandCaptured(line, lines);
        return lines;
    }

    QString Cell(int row, int col) const
    {
        // A QTableWidget cell that was never given an item yields null; it counts as an empty text
        // here.
        const QTableWidgetItem *item = form->StringGrid->item(row, col);
        return item ? item->text() : QString();
    }

    QStringList Rows() const
    {
        // Each row joins its three columns with '|', so a setting without a field or limits reads
        // as "|Viewpoint|".
        QStringList rows;
        for (int r = 0; r < form->StringGrid->rowCount(); r++)
            rows.append(Cell(r, 0) + u'|' + Cell(r, 1) + u'|' + Cell(r, 2));
        return rows;
    }

    QComboBox *ShownCombo(const char *option) const
    {
        // The test is isHidden and not isVisible, because every child of a window that has not
        // been shown counts as invisible. The first match wins, and null means that the selected
        // setting offers no such combo.
        for (QWidget *control : form->Parameters().Controls)
            if (auto *combo = qobject_cast<QComboBox *>(control);
                combo && !combo->isHidden() && ControlOption(combo) == QLatin1String(option))
                return combo;
        return nullptr;
    }

    QTemporaryDir folder;
    // Declared after folder, so the core is destroyed while its directory still exists. It is a
    // pointer so that the constructor can drop the command table before the core is built.
    std::unique_ptr<TRILCore> core;
    TRILStatusForm *form = nullptr;
};

TEST_F(StatusRealEngineTest, ASettingIsListedEditedAndRemovedThroughTheEngine)
{
    // Created before the window runs anything, so that every line that leaks out would be caught
    // in its OutputList by the end of the test.
    TRILCommandView console;
    form->RefreshStatus();
    // A new graphic has its neuron settings and its viewpoint; the bar stands
    // among them in table order.
    EXPECT_EQ(Rows(), QStringList({"|Neuron shape (rectangle)|", "|Neuron color (black)|",
                                   "|Neuron size (0.100000)|", "d.x|Bar0 (red)|0.250000->0.750000",
                                   "|Viewpoint|"}));

    // Row 3 is the bar in the list above. Making it current fills the parameter controls that
    // ShownCombo searches.
    form->StringGrid->setCurrentCell(3, 0);
    QComboBox *colour = ShownCombo("-co");
    ASSERT_TRUE(colour);
    EXPECT_EQ(colour->currentText(), QStringLiteral("red"));
    colour->setCurrentIndex(colour->findText(QStringLiteral("blue")));
    // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the test
    // emits it to make the form send the new colour.
    emit colour->activated(colour->currentIndex());
    const QStringList bar = Captured(QStringLiteral("@getg /g bar"));
    ASSERT_EQ(bar.size(), 1);
    EXPECT_THAT(bar[0].toStdString(), ::testing::HasSubstr("-co blue"));
    // There is no RefreshStatus in between: the edit itself must have brought the row up to date.
    EXPECT_EQ(Cell(3, 1), QStringLiteral("Bar0 (blue)"));

    form->StringGrid->setCurrentCell(3, 0);
    QTest::mouseClick(form->ButtonDelete, Qt::LeftButton);
    EXPECT_THAT(Captured(QStringLiteral("@getg /g bar")), IsEmpty());
    // The five rows of the start less the bar.
    EXPECT_EQ(form->StringGrid->rowCount(), 4);
    // Nothing the window ran reached the console.
    EXPECT_EQ(console.OutputList->count(), 0);
}

TEST_F(StatusRealEngineTest, TheEnableSwitchesFollowAndSetTheEngine)
{
    form->LoadFilterStates();
    const std::vector<graphic_status_item_header> &commands = GraphicStatusCommands();
    size_t bar = 0;
    // The loop has no end check and relies on the table holding "bar". The position found also
    // picks the check box, since EnableBoxes follows the order of the table.
    while (commands[bar].command_word != u"bar")
        bar++;
    QCheckBox *box = form->EnableBoxes[bar];
    EXPECT_TRUE(box->isChecked());
    form->show();
    // A check box reacts only on its indicator and label. The default click goes to the widget's
    // centre, which may miss both on a wide box, so a point near the left edge is given.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, 10));
    EXPECT_FALSE(box->isChecked());
    const QStringList en = Captured(QStringLiteral("@getg /g en"));
    // The reply has two lines and the enabled words stand in the second, so the size must hold
    // before en[1] is read. Splitting at blanks compares whole words; a plain search for "bar"
    // would also hit "barlab1".
    ASSERT_EQ(en.size(), 2);
    EXPECT_FALSE(en[1].split(u' ').contains(QStringLiteral("bar"))) << en[1].toStdString();
    // Ticking the box from code puts it at odds with the engine, where bar is off. The load must
    // bring the engine's state back, which also shows that setChecked alone did not switch the
    // engine.
    box->setChecked(true);
    form->LoadFilterStates();
    EXPECT_FALSE(box->isChecked());
}

TEST_F(StatusRealEngineTest, FieldSettingsShowTheirScaleAndAnOwnLimitThatDiffers)
{
    ASSERT_EQ(RunEngineCommandCaptured(QStringLiteral("@ndiam g -f d.y -sca abs -min 0 -max 2")), 0);
    // This takes the place of the constructor's bar instead of adding one: the five rows plus the
    // diameter make six. Without a -co the bar is no longer red but black.
    ASSERT_EQ(RunEngineCommandCaptured(QStringLiteral("@bar g -f d.x -sca vec -min 0.5")), 0);
    form->RefreshStatus();
    const QStringList rows = Rows();
    ASSERT_EQ(rows.size(), 6);
    EXPECT_EQ(rows[0], QStringLiteral("d.y|Neuron diameter (d.y)|0.000000->2.000000"));
    // The row still shows the field's own range, 0.25 to 0.75. The bar's -min of 0.5 differs from
    // that 0.25, which turns the arrow into dots and adds the "!".
    EXPECT_EQ(rows[4], QStringLiteral("d.x|Bar0 (black)|0.250000...0.750000 !"));
}


// A map graphic with settings of every kind the window lists, each one the
// engine builds without a warning, so that a removal's answer is the
// remover's own.
const char *const mapData[] = {
    "@setdata -f d.x -len 8 -t float -vals 0=0.1 1=0.9 2=0.1 3=0.9 4=0.5 5=0.3 6=0.6 7=0.05;",
    "@setdata -f d.y -len 8 -t float -vals 0=0.1 1=0.1 2=0.9 3=0.9 4=0.5 5=0.6 6=0.3 7=0.95;",
    "@setdata -f s.name -len 8 -t string -vals 0=a 1=b 2=c 3=d 4=e 5=f 6=g 7=h;",
    "@setdata -f n.v -len 5 -t float -vals 0=0 1=0.1 2=0.4 3=0.7 4=1;",
    "@setdata -f n.i -len 5 -t int -vals 0=1 1=1 2=1 3=1 4=1;",
    "@setdata -f fz -len 4 -t float -vals 0=3 1=0.1 2=0.5 3=0.9;",
    "@setdata -f v.x0 -len 2 -t float -vals 0=0.1 1=0.2;",
    "@setdata -f v.y0 -len 2 -t float -vals 0=0.1 1=0.2;",
    "@setdata -f v.z0 -len 2 -t float -vals 0=0 1=0;",
    "@setdata -f v.x1 -len 2 -t float -vals 0=0.5 1=0.6;",
    "@setdata -f v.y1 -len 2 -t float -vals 0=0.5 1=0.6;",
    "@setdata -f v.z1 -len 2 -t float -vals 0=0 1=0;",
    "@somtr -d d -l 2 -sout m -cout cl",
    "@calcumat -d m_W -s m -umat u",
    "@selcl -cout ng -clout low -expr 'n.v' < 0.5;",
};
// The order matters: mkgrp comes first, and ldgr makes L before ldgrc and ldgrcld name it. Kinds
// such as saxis, hst, ldgrv and func1 appear more than once, so that a Delete which takes more
// than the selected setting is noticed.
const char *const everyKind[] = {
    "@mkgrp g -s m",
    "@setgcld g -c cl",
    "@layer g -l 1",
    "@topo g -on",
    "@sons g -on",
    "@cntr g -n c1 -f n.v -v 0.5 -co cyan",
    "@traj g -n tr -min 0 -max 3 -co green",
    "@axis g -ax x -f d.x -sca abs -min 0 -max 1 -step 3",
    "@saxis g -ax y -inx -1 -sca abs -min 0 -max 1",
    "@saxis g -ax x -inx 1 -sca abs -min 0 -max 1 -step 2",
    "@saxis g -ax x -inx 2 -sca abs -min 0 -max 1",
    "@ndiam g -f n.v -sca som",
    "@nshape g circle",
    "@nplc g -ax z -f n.v",
    "@nvsbl g -expr 'n.i';",
    "@ncolor g -fg red -bg white",
    "@nsize g -v 0.8",
    "@ngray g -f n.v -sca som -rgb",
    "@nconn g -n nc -c cl -co magenta",
    "@umat g -umat u",
    "@bar g -f n.v -sca abs -min 0 -max 1 -co red",
    "@rngplt g -n r -f n.v -sca abs -min 0 -max 1 -co blue",
    "@rlab g -n rl -expr 1;",
    "@fval g -f n.v -len 6",
    "@gcolor g -cl ng.low -co orange",
    "@datplc g -n dp -ax z -f d.x -co red",
    "@hst g -d n.v -inx 2 -co yellow",
    "@hst g -d n.v -inx 3 -co green",
    "@ldgr g -n L -co blue",
    "@ldgrc g -n L -f n.v -inx 0",
    "@ldgrcld g -n L -f d.x -c cl -inx 1",
    "@ldgrv g -f n.v -inx 2 -co brown",
    "@ldgrv g -f n.v -inx 1 -co brown",
    "@func1 g -f fz -inx 1 -co red",
    "@func1 g -f fz -inx 2 -co blue",
    "@reclab g -f s.name -max 3",
    "@pmat g -id 0 -n pm -d d -sca abs -min 0 -max 2 -rgb",
    "@vecfld g -n v -d v -co black",
    "@ndatplc g -n nd -ax y -f d.y -c cl -co blue",
};

class StatusRemovalTest : public ShellTest {
protected:
    StatusRemovalTest()
    {
        core.Initialize(folder.path() + u'/', QString(), folder.path(), 10);
        // Fields, map and clusters are made once per test, in an order where later lines use what
        // earlier ones made; selcl, for one, reads n.v. Only the graphic is rebuilt, by
        // MakeGraphic.
        for (const char *line : mapData)
            EXPECT_EQ(RunEngineCommandCaptured(QLatin1String(line)), 0) << line;
        form = StatusForm;
        form->SetGraphicPath(QStringLiteral("/g"));
    }
    // The graphic anew, the settings of Word set once more at the end: ngray
    // and ncolor take each other's place.
    void MakeGraphic(const QString &Word)
    {
        // The result is not checked, because on the first call there is no g to remove.
        RunEngineCommandCaptured(QStringLiteral("@rm g"));
        std::vector<QString> lines(std::begin(everyKind), std::end(everyKind));
        // The blank after the word keeps longer commands out: "ldgr" matches "@ldgr g" but not
        // "@ldgrc g". A kind with several lines has all of them repeated, in their order.
        for (const char *line : everyKind)
            if (QLatin1String(line).startsWith(u'@' + Word + u' '))
                lines.push_back(QLatin1String(line));
        // A failed ASSERT leaves only this function, and the calling test goes on. It also needs a
        // void function, so MakeGraphic cannot return a result.
        for (const QString &line : lines)
            ASSERT_EQ(RunEngineCommandCaptured(line), 0)
                << line.toStdString() << CaptureList.join(u'\n').toStdString();
    }

    QStringList Settings(const QString &word)
    {
        QStringList lines;
        core.RunCommandCaptured(QStringLiteral("@getg /g ") + word, lines);
        return lines;
    }

    // The first grid row that shows a setting of kind Command, or -1.
    int FirstRowOf(int Command) const
    {
        // RowToItem gives the index into Items for a grid row, and a negative value for a row
        // without a setting. That is tested before the index is used.
        for (int row = 0; row < form->StringGrid->rowCount(); row++)
            if (const int setting = form->RowToItem(row);
                setting >= 0 && form->Items()[static_cast<size_t>(setting)].command == Command)
                return row;
        return -1;
    }

    // The table's view filters are process state: parsed afresh.
    struct FreshTable {
        // As the first member, this runs before the core is built, and its destructor runs after
        // the core and the folder are gone.
        FreshTable() { ForgetGraphicStatusCommands(); }
        ~FreshTable() { ForgetGraphicStatusCommands(); }
    } fresh;
    QTemporaryDir folder;
    TRILCore core;
    TRILStatusForm *form = nullptr;
};

// Every kind's Delete either removes the selected setting, and only it, or,
// for a kind the engine keeps, changes nothing; no removal is refused.
TEST_F(StatusRemovalTest, EveryKindsDeleteIsOneTheEngineTakes)
{
    // The loop runs over the command table and not over everyKind, so a kind in the table that no
    // line above sets makes the test fail instead of going unnoticed.
    for (const graphic_status_item_header &command : GraphicStatusCommands()) {
        SCOPED_TRACE(command.command_word.toStdString());
        MakeGraphic(command.command_word);
        form->RefreshStatus();
        const int row = FirstRowOf(command.index);
        if (row < 0) {
            ADD_FAILURE() << "the graphic has no setting of this kind";
            // The failure is recorded and the loop goes on, so one kind without a setting does not
            // hide the results of the others.
            continue;
        }
        const QStringList before = Settings(command.command_word);
        form->StringGrid->clearSelection();
        form->StringGrid->setCurrentCell(row, 0);
        boxes.clear();
        form->ButtonDeleteClick();
        EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes[0].second.toStdString());
        const QStringList after = Settings(command.command_word);
        // The first row of the kind was selected, so the first line of the reply must go. Of three
        // lines, the last two must remain, in the same order.
        const QStringList left = command.no_remove ? before : before.mid(1);
        EXPECT_EQ(after.join(u'|').toStdString(), left.join(u'|').toStdString());
    }
}

// A change the engine refuses (a layer the map has not) is reported with
// the engine's own words, and the row keeps what the graphic holds.
TEST_F(StatusRemovalTest, ARefusedChangeShowsTheEnginesError)
{
    MakeGraphic(QStringLiteral("layer"));
    form->RefreshStatus();
    // FirstRowOf(0) below relies on layer being the first entry of the table.
    ASSERT_EQ(GraphicStatusCommands()[0].command_word, QStringLiteral("layer"));
    form->StringGrid->setCurrentCell(FirstRowOf(0), 0);
    QLineEdit *layer = nullptr;
    for (QWidget *control : form->Parameters().Controls)
        if (auto *edit = qobject_cast<QLineEdit *>(control);
            edit && !edit->isHidden() && ControlOption(edit) == QLatin1String("-l"))
            layer = edit;
    ASSERT_TRUE(layer);
    ASSERT_EQ(layer->text(), QStringLiteral("1"));
    // setText alone does not count as the user's entry; the Return key below does. The map was
    // trained with -l 2, so layer 30 lies outside it.
    layer->setText(QStringLiteral("30"));
    boxes.clear();
    QTest::keyClick(layer, Qt::Key_Return);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_THAT(boxes[0].second.toStdString(), ::testing::HasSubstr("beyond the map"));
    EXPECT_THAT(Settings(QStringLiteral("layer")).join(u'|').toStdString(), ::testing::HasSubstr("-l 1"));
}

// A removal the engine refuses (here: the graphic went away meanwhile) is
// reported with the engine's own words.
TEST_F(StatusRemovalTest, ARefusedRemovalShowsTheEnginesError)
{
    MakeGraphic(QStringLiteral("bar"));
    form->RefreshStatus();
    int bar = 0;
    // The position in the table serves as the command number that FirstRowOf compares.
    while (GraphicStatusCommands()[static_cast<size_t>(bar)].command_word != u"bar")
        bar++;
    form->StringGrid->setCurrentCell(FirstRowOf(bar), 0);
    // The graphic is removed behind the form's back and no refresh follows, so the grid still
    // shows the bar when Delete is clicked.
    ASSERT_EQ(RunEngineCommandCaptured(QStringLiteral("@rm g")), 0);
    form->ButtonDeleteClick();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_THAT(boxes[0].second.toStdString(), ::testing::HasSubstr("Returned error -104"));
    // The message also quotes the line that was sent, in which the bar is named by its field.
    EXPECT_THAT(boxes[0].second.toStdString(), ::testing::HasSubstr("@bar /g -f n.v -rm"));
}

}  // namespace
