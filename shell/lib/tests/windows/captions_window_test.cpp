// Captions at the desktop's own font under an X server of their own: every
// label and button text of the side bar's tools, the tool bar and the status
// window's parameter panels fits its control, and no other control covers it.
#include "core/caption_fit.h"
#include "core/engine_binding.h"
#include "graphic/ril_graphic_view.h"
#include "host/ril_core.h"
#include "sidebar/ril_side_bar_control.h"
#include "status/graphic_status_commands.h"
#include "status/ril_status_form.h"
#include "testing/fake_engine.h"
#include "testing/pixel_helpers.h"
#include "testing/shell_test.h"
#include "toolbar/ril_tool_bar_control.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// Where a control draws: a caption's line of text, centred in its box as
// labels and buttons draw it; any other control's whole box.
QRect Drawn(const QWidget *control)
{
    const int need = CaptionWidth(control);
    if (need == 0)
        return control->geometry();
    const int text = std::min(control->height(), control->fontMetrics().height());
    return QRect(control->x(), control->y() + (control->height() - text) / 2, need, text);
}

// The shown captions of Parent's children that their control cuts or a
// shown sibling covers, one text each.
std::vector<std::string> CutCaptions(const QWidget *Parent)
{
    std::vector<std::string> cut;
    const QList<QWidget *> children = Parent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (const QWidget *control : children) {
        const int need = CaptionWidth(control);
        if (need == 0 || control->isHidden())
            continue;
        const std::string text = control->property("text").toString().toStdString();
        if (need > control->width())
            cut.push_back(text + ": needs " + std::to_string(need) + ", has " + std::to_string(control->width()));
        for (const QWidget *other : children)
            if (other != control && !other->isHidden() && Drawn(other).intersects(Drawn(control))
                && other->x() != control->x())
                cut.push_back(text + ": covered by " + other->metaObject()->className() + " at "
                              + std::to_string(other->x()));
    }
    return cut;
}

// A graphic view with its bars, at the shipped settings' font size (8).
class CaptionsWindowTest : public ShellTest {
protected:
    CaptionsWindowTest()
    {
        core.Initialize(QStringLiteral("/nonexistent/"), QString(), QString(), 8);
        core.SetTools(true);
        view = std::make_unique<TRILGraphicView>();
        view->resize(900, 560);
        view->SideBar->show();
        view->ToolBar->show();
        view->SetFullPath(QStringLiteral("/g"));
    }
    // The table's view filters are process state: parsed afresh.
    struct FreshTable {
        FreshTable() { ForgetGraphicStatusCommands(); }
        ~FreshTable() { ForgetGraphicStatusCommands(); }
    } fresh;
    FakeEngine engine;
    TRILCore core;
    // Made last, freed first.
    std::unique_ptr<TRILGraphicView> view;
};

TEST_F(CaptionsWindowTest, EverySideBarToolShowsItsCaptionsWhole)
{
    TRILSideBarControl *bar = view->SideBar;
    KeepPicture(GrabShownWidget(bar), QStringLiteral("captions_side_bar"));
    const QWidget *panel = bar->ToolCombo->parentWidget();
    for (int tool = 0; tool < bar->ToolCombo->count(); tool++) {
        bar->ToolCombo->setCurrentIndex(tool);
        EXPECT_EQ(CutCaptions(panel), std::vector<std::string>()) << bar->ToolCombo->currentText().toStdString();
    }
}

TEST_F(CaptionsWindowTest, TheToolBarShowsItsCaptionsWhole)
{
    KeepPicture(GrabShownWidget(view->ToolBar), QStringLiteral("captions_tool_bar"));
    EXPECT_EQ(CutCaptions(view->ToolBar), std::vector<std::string>());
}

TEST_F(CaptionsWindowTest, EveryStatusPanelShowsItsCaptionsWhole)
{
    // As its button opens it: at the graphic's font size.
    QTest::mouseClick(view->ToolBar->StatusButton, Qt::LeftButton);
    TRILStatusForm *form = StatusForm;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    const std::vector<graphic_status_item_header> &commands = GraphicStatusCommands();
    for (const graphic_status_item_header &command : commands) {
        // Only this kind's labels and controls shown, as for one of its rows.
        for (QWidget *control : form->Parameters().Controls) {
            control->setVisible(qobject_cast<QLabel *>(control) && ControlTag(control) == command.index);
        }
        for (int number = command.first_control; number <= command.last_control && number < 10000; number++)
            for (QWidget *control : form->Parameters().Controls)
                if (!qobject_cast<QLabel *>(control) && ControlTag(control) % OptionBoxTag == number)
                    control->show();
        EXPECT_EQ(CutCaptions(form->PanelParameterEdit), std::vector<std::string>())
            << command.name.toStdString();
        if (command.command_word == u"traj")
            KeepPicture(GrabShownWidget(form->PanelParameterEdit),
                        QStringLiteral("captions_status_") + command.command_word);
    }
}

// The view filters: each switch box shows its whole box beside its filter
// box, and each filter box its whole word.
TEST_F(CaptionsWindowTest, TheStatusViewFiltersShowWholeBoxesAndWords)
{
    QTest::mouseClick(view->ToolBar->StatusButton, Qt::LeftButton);
    TRILStatusForm *form = StatusForm;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    KeepPicture(GrabShownWidget(form->PanelViewSelection), QStringLiteral("captions_status_view_filters"));
    EXPECT_EQ(CutCaptions(form->PanelViewSelection), std::vector<std::string>());
    ASSERT_EQ(form->EnableBoxes.size(), form->FilterBoxes.size());
    for (size_t i = 0; i < form->EnableBoxes.size(); i++) {
        const QCheckBox *enable = form->EnableBoxes[i];
        const QCheckBox *filter = form->FilterBoxes[i];
        const std::string word = filter->text().toStdString();
        if (!enable->isHidden()) {
            EXPECT_GE(enable->width(), enable->sizeHint().width()) << word;
            EXPECT_FALSE(enable->geometry().intersects(filter->geometry())) << word;
        }
        EXPECT_LE(filter->x() + filter->width(), form->PanelViewSelection->width()) << word;
        EXPECT_LE(form->PanelViewSelection->width(), form->StringGrid->x() + 1) << word;
    }
}

// The Scale row under the parameters: its captions whole and apart, and the
// limits as the engine writes them readable in full in their boxes.
TEST_F(CaptionsWindowTest, TheStatusScaleRowShowsItsCaptionsAndLimitsWhole)
{
    QTest::mouseClick(view->ToolBar->StatusButton, Qt::LeftButton);
    TRILStatusForm *form = StatusForm;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    form->EditAbsMin->setText(QStringLiteral("-0.500000"));
    form->EditAbsMax->setText(QStringLiteral("12.500000"));
    KeepPicture(GrabShownWidget(form->PanelScaleFunction), QStringLiteral("captions_status_scale"));
    EXPECT_EQ(CutCaptions(form->PanelScaleFunction), std::vector<std::string>());
    for (const QLineEdit *edit : {form->EditAbsMin, form->EditAbsMax}) {
        // The text and the frame's and the text's margins on each side.
        const int need = edit->fontMetrics().horizontalAdvance(edit->text()) + 8;
        EXPECT_GE(edit->width(), need) << edit->text().toStdString();
    }
    // No two of its controls share a place (CutCaptions passes controls
    // that start at the same x), and the row stays inside the window.
    const QWidget *panel = form->PanelScaleFunction;
    const QList<QWidget *> row = panel->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (const QWidget *control : row) {
        for (const QWidget *other : row)
            EXPECT_TRUE(other == control || !Drawn(other).intersects(Drawn(control)))
                << control->property("text").toString().toStdString() << " and "
                << other->property("text").toString().toStdString();
        EXPECT_LE(panel->x() + control->x() + control->width(), form->width())
            << control->metaObject()->className();
    }
}

}  // namespace
