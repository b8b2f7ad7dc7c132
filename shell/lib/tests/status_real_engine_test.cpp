// The graphic status window on the real libril.so, in process: the rows of
// a graphic's settings, a parameter sent back, a removal and the switches.
#include "core/engine_binding.h"
#include "core/ril_core.h"
#include "status/graphic_status_commands.h"
#include "status/ril_status_form.h"
#include "testing/shell_test.h"
#include "views/ril_command_view.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class StatusRealEngineTest : public ShellTest {
protected:
    StatusRealEngineTest()
    {
        ForgetGraphicStatusCommands();
        core = std::make_unique<TRILCore>();
        core->Initialize(folder.path() + u'/', QString(), folder.path(), 10);
        for (const char *line : {"@setdata -f d.x -len 4 -t float -vals 0=0.25 1=0.75 2=0.25 3=0.75;",
                                 "@setdata -f d.y -len 4 -t float -vals 0=0.5 1=0.5 2=1 3=0;",
                                 "@mkgrp g -d d", "@bar g -f d.x -co red"})
            EXPECT_EQ(RunEngineCommandCaptured(QLatin1String(line)), 0) << line << CaptureList.join(u'\n').toStdString();
        form = StatusForm;
        form->SetGraphicPath(QStringLiteral("/g"));
    }
    ~StatusRealEngineTest() override { ForgetGraphicStatusCommands(); }

    QStringList Captured(const QString &line)
    {
        QStringList lines;
        core->RunCommandCaptured(line, lines);
        return lines;
    }

    QString Cell(int row, int col) const
    {
        const QTableWidgetItem *item = form->StringGrid->item(row, col);
        return item ? item->text() : QString();
    }

    QStringList Rows() const
    {
        QStringList rows;
        for (int r = 0; r < form->StringGrid->rowCount(); r++)
            rows.append(Cell(r, 0) + u'|' + Cell(r, 1) + u'|' + Cell(r, 2));
        return rows;
    }

    QComboBox *ShownCombo(const char *option) const
    {
        for (QWidget *control : form->Parameters().Controls)
            if (auto *combo = qobject_cast<QComboBox *>(control);
                combo && !combo->isHidden() && ControlOption(combo) == QLatin1String(option))
                return combo;
        return nullptr;
    }

    QTemporaryDir folder;
    std::unique_ptr<TRILCore> core;
    TRILStatusForm *form = nullptr;
};

TEST_F(StatusRealEngineTest, ASettingIsListedEditedAndRemovedThroughTheEngine)
{
    TRILCommandView console;
    form->RefreshStatus();
    // A new graphic has its neuron settings and its viewpoint; the bar stands
    // among them in table order.
    EXPECT_EQ(Rows(), QStringList({"|Neuron shape (rectangle)|", "|Neuron color (black)|",
                                   "|Neuron size (0.100000)|", "d.x|Bar0 (red)|0.250000->0.750000",
                                   "|Viewpoint|"}));

    form->StringGrid->setCurrentCell(3, 0);
    QComboBox *colour = ShownCombo("-co");
    ASSERT_TRUE(colour);
    EXPECT_EQ(colour->currentText(), QStringLiteral("red"));
    colour->setCurrentIndex(colour->findText(QStringLiteral("blue")));
    emit colour->activated(colour->currentIndex());
    const QStringList bar = Captured(QStringLiteral("@getg /g bar"));
    ASSERT_EQ(bar.size(), 1);
    EXPECT_THAT(bar[0].toStdString(), ::testing::HasSubstr("-co blue"));
    EXPECT_EQ(Cell(3, 1), QStringLiteral("Bar0 (blue)"));

    form->StringGrid->setCurrentCell(3, 0);
    QTest::mouseClick(form->ButtonDelete, Qt::LeftButton);
    EXPECT_THAT(Captured(QStringLiteral("@getg /g bar")), IsEmpty());
    EXPECT_EQ(form->StringGrid->rowCount(), 4);
    // Nothing the window ran reached the console.
    EXPECT_EQ(console.OutputList->count(), 0);
}

TEST_F(StatusRealEngineTest, TheEnableSwitchesFollowAndSetTheEngine)
{
    form->LoadFilterStates();
    const std::vector<graphic_status_item_header> &commands = GraphicStatusCommands();
    size_t bar = 0;
    while (commands[bar].command_word != u"bar")
        bar++;
    QCheckBox *box = form->EnableBoxes[bar];
    EXPECT_TRUE(box->isChecked());
    form->show();
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, 10));
    EXPECT_FALSE(box->isChecked());
    const QStringList en = Captured(QStringLiteral("@getg /g en"));
    ASSERT_EQ(en.size(), 2);
    EXPECT_FALSE(en[1].split(u' ').contains(QStringLiteral("bar"))) << en[1].toStdString();
    box->setChecked(true);
    form->LoadFilterStates();
    EXPECT_FALSE(box->isChecked());
}

TEST_F(StatusRealEngineTest, FieldSettingsShowTheirScaleAndAnOwnLimitThatDiffers)
{
    ASSERT_EQ(RunEngineCommandCaptured(QStringLiteral("@ndiam g -f d.y -sca abs -min 0 -max 2")), 0);
    ASSERT_EQ(RunEngineCommandCaptured(QStringLiteral("@bar g -f d.x -sca vec -min 0.5")), 0);
    form->RefreshStatus();
    const QStringList rows = Rows();
    ASSERT_EQ(rows.size(), 6);
    EXPECT_EQ(rows[0], QStringLiteral("d.y|Neuron diameter (d.y)|0.000000->2.000000"));
    EXPECT_EQ(rows[4], QStringLiteral("d.x|Bar0 (black)|0.250000...0.750000 !"));
}

}  // namespace
