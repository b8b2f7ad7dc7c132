/*
 * Runs two side bar panels that draw bars and line charts of a frame's fields inside a graphic's
 * nodes. Each panel is a table of controls found by tag; its click handlers read the edits and the
 * shared field list, send the request and then refill the panel's own list. The refill asks the
 * engine which settings the graphic holds, so the list shows what was accepted and not what was
 * typed. Handlers give up without sending when a control they need is missing.
 */
#include "sidebar/diagram_tools.h"

#include "protocol/diagrams.h"
#include "protocol/graphic_state.h"
#include "sidebar/ril_side_bar_control.h"
#include "sidebar/side_bar_tools.h"
#include "sidebar/tool_support.h"
#include "views/drop_down_combo_box.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>

namespace {

// The values run on from 10045 to 10051, and ChartTag starts at 10052, so a tag added here would
// overlap the chart tags.
enum BarTag {
    BarColourLabel = 10045,
    BarColourCombo,
    RuleLabel,
    RuleEdit,
    CreateBarsButton,
    BarList,
    DeleteBarsButton,
};

enum ChartTag {
    IndexLabel = 10052,
    IndexEdit,
    ChartColourLabel,
    ChartColourCombo,
    CreateChartButton,
    ChartList,
    DeleteChartsButton,
};

void createBarsClick(TRILSideBarControl &bar, int)
{
    const auto *colour = bar.Control<QComboBox>(BarColourCombo);
    const auto *rule = bar.Control<QLineEdit>(RuleEdit);
    const QStringList fields = SelectedRows(bar.FieldList);
    // An empty rule is let through, because BarLines then simply leaves out " -expr "; a missing
    // field selection is not, as there would be nothing to draw.
    if (!colour || !rule || fields.isEmpty())
        return;
    ShowBars(bar.GraphicPath, bar.FrameCombo->currentText(), fields, colour->currentText(), rule->text(),
             bar.ChosenScaling());
    bar.Redraw();
    RefreshBarList(bar);
}

void deleteBarsClick(TRILSideBarControl &bar, int)
{
    const auto *list = bar.Control<QListWidget>(BarList);
    if (!list)
        return;
    // The selected names are gathered once, before the first removal, and the list is refilled
    // only after the last. With nothing selected no removal is sent, yet list and graphic are
    // still brought up to date.
    for (const QString &field : SelectedRowNames(list))
        RemoveBar(bar.GraphicPath, field);
    RefreshBarList(bar);
    bar.Redraw();
}

void createChartClick(TRILSideBarControl &bar, int)
{
    const auto *index = bar.Control<QLineEdit>(IndexEdit);
    const auto *colour = bar.Control<QComboBox>(ChartColourCombo);
    // Only the first selected field is charted, unlike bars, which take the whole selection. A
    // negative row means no selection and must be caught before item(row) is used.
    const int row = TRILSideBarControl::FirstSelectedIndex(bar.FieldList);
    if (!index || !colour || row < 0)
        return;
    // An empty index is sent on as it is, since it stands for all subgraphs.
    ShowChart(bar.GraphicPath, index->text(), colour->currentText(), bar.FrameCombo->currentText(),
              bar.FieldList->item(row)->text(), bar.ChosenScaling());
    bar.Redraw();
    RefreshChartList(bar);
}

void deleteChartsClick(TRILSideBarControl &bar, int)
{
    const auto *list = bar.Control<QListWidget>(ChartList);
    if (!list)
        return;
    for (const QString &field : SelectedRowNames(list))
        RemoveChart(bar.GraphicPath, field);
    RefreshChartList(bar);
    bar.Redraw();
}

using K = ToolControlKind;

const ToolControl barControls[] = {
    {BarColourLabel, K::Label, 0, 26, 100, 20, "Color", nullptr, NoEvent, nullptr},
    {BarColourCombo, K::ColorCombo, 30, 26, 80, 23, "black", nullptr, NoEvent, nullptr},
    {RuleLabel, K::Label, 0, 50, 100, 23, "Rule", nullptr, NoEvent, nullptr},
    {RuleEdit, K::Edit, 30, 50, 200, 23, nullptr, nullptr, NoEvent, nullptr},
    {CreateBarsButton, K::Button, 30, 86, 80, 20, "Create new", nullptr, OnClick, createBarsClick},
    {BarList, K::ListBox, 30, 106, 200, 120, nullptr, nullptr, NoEvent, nullptr},
    {DeleteBarsButton, K::Button, 30, 226, 80, 20, "Delete bar(s)", nullptr, OnClick, deleteBarsClick},
};

const ToolControl chartControls[] = {
    {IndexLabel, K::Label, 0, 50, 100, 20, "Subgraph index", nullptr, NoEvent, nullptr},
    {IndexEdit, K::Edit, 100, 50, 100, 20, nullptr, nullptr, NoEvent, nullptr},
    {ChartColourLabel, K::Label, 0, 26, 100, 23, "Color", nullptr, NoEvent, nullptr},
    {ChartColourCombo, K::ColorCombo, 30, 26, 80, 23, "black", nullptr, NoEvent, nullptr},
    {CreateChartButton, K::Button, 30, 86, 80, 20, "Create new", nullptr, OnClick, createChartClick},
    {ChartList, K::ListBox, 30, 106, 200, 120, nullptr, nullptr, NoEvent, nullptr},
    {DeleteChartsButton, K::Button, 30, 226, 100, 20, "Delete chart(s)", nullptr, OnClick,
     deleteChartsClick},
};

}  // namespace

const SideBarTool BarsInNodesTool{barControls, RefreshBarList, nullptr, RefreshBarList};
const SideBarTool ChartsInNodesTool{chartControls, RefreshChartList, nullptr, RefreshChartList};

void RefreshBarList(TRILSideBarControl &Bar)
{
    // Without the list control the engine is not asked at all, so the call does no harm while the
    // panel is not built.
    if (auto *list = Bar.Control<QListWidget>(BarList))
        ShowRows(list, BarRows(ReadSettings(Bar.GraphicPath, QStringLiteral("bar")).Lines));
}

void RefreshChartList(TRILSideBarControl &Bar)
{
    if (auto *list = Bar.Control<QListWidget>(ChartList))
        ShowRows(list, ChartRows(ReadSettings(Bar.GraphicPath, QStringLiteral("ldgrv")).Lines));
}
