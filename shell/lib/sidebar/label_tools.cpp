/*
 * Runs two side bar panels for labels in a graphic's nodes: one shows field values and named
 * rules, the other labels the nodes of one layer with records. Handlers take the field from the
 * side bar's shared field list and the rest from their own edits, send the request and redraw the
 * graphic. The rule list is read back from the engine after each change to the rules. Only the
 * record label panel explains rejected input in a message box; elsewhere incomplete input just
 * ends the click.
 */
#include "sidebar/label_tools.h"

#include "core/engine_binding.h"
#include "protocol/graphic_state.h"
#include "protocol/labels.h"
#include "protocol/name_space.h"
#include "sidebar/ril_side_bar_control.h"
#include "sidebar/side_bar_tools.h"
#include "sidebar/tool_support.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>

namespace {

// These values run from 10108 to 10118 and RecordLabelTag goes on at 10119, so a tag added at the
// end here would overlap that set.
enum FieldLabelTag {
    LengthLabel = 10108,
    LengthEdit,
    ApplyValuesButton,
    ClearValuesButton,
    NameLabel,
    NameEdit,
    RuleLabel,
    RuleEdit,
    ApplyRuleButton,
    RuleList,
    DeleteRulesButton,
};

enum RecordLabelTag {
    LayerLabel = 10119,
    LayerEdit,
    MaxLabel,
    MaxEdit,
    ClassDataLabel,
    ClassDataCombo,
    ApplyLabelsButton,
    RemoveLabelsButton,
};

// The field list's selected row after the frame's name and ".".
QString selectedField(const TRILSideBarControl &bar)
{
    // The callers test the result with isNull() and send nothing when no field is given.
    return bar.SelectedField(TRILSideBarControl::AlwaysQualified);
}

void applyValuesClick(TRILSideBarControl &bar, int)
{
    const auto *length = bar.Control<QLineEdit>(LengthEdit);
    const QString field = selectedField(bar);
    if (!length || field.isNull())
        return;
    // The length goes out exactly as typed; the edit starts with "0".
    ShowFieldValues(bar.GraphicPath, field, length->text());
    bar.Redraw();
}

void clearValuesClick(TRILSideBarControl &bar, int)
{
    // Only the selected field's values are cleared, so a selection is needed here too, while the
    // length edit plays no part.
    const QString field = selectedField(bar);
    if (field.isNull())
        return;
    RemoveFieldValues(bar.GraphicPath, field);
    bar.Redraw();
}

void applyRuleClick(TRILSideBarControl &bar, int)
{
    const auto *name = bar.Control<QLineEdit>(NameEdit);
    const auto *rule = bar.Control<QLineEdit>(RuleEdit);
    // The name is required as well as the rule, since a rule label can later be removed only by
    // its name.
    if (!name || !rule || name->text().isEmpty() || rule->text().isEmpty())
        return;
    ShowRuleLabel(bar.GraphicPath, name->text(), rule->text());
    bar.Redraw();
    RefreshRuleList(bar);
}

void deleteRulesClick(TRILSideBarControl &bar, int)
{
    const auto *list = bar.Control<QListWidget>(RuleList);
    if (!list)
        return;
    // A row holds the name, two blanks and the rule, but the removal wants the name alone, hence
    // SelectedRowNames and not SelectedRows.
    for (const QString &name : SelectedRowNames(list))
        RemoveRuleLabel(bar.GraphicPath, name);
    bar.Redraw();
    RefreshRuleList(bar);
}

void applyLabelsClick(TRILSideBarControl &bar, int)
{
    const auto *layer = bar.Control<QLineEdit>(LayerEdit);
    const auto *max = bar.Control<QLineEdit>(MaxEdit);
    const auto *classData = bar.Control<QComboBox>(ClassDataCombo);
    const QString field = selectedField(bar);
    // A missing field selection ends the click silently, before the checks below that show a
    // message.
    if (!layer || !max || !classData || field.isNull())
        return;
    // The tool labels the nodes of one layer: without it nothing is sent,
    // and the click says why rather than doing nothing.
    if (layer->text().trimmed().isEmpty()) {
        ShowMessageBox(QStringLiteral("INFORMATION"), QStringLiteral("Give the Layer whose nodes get the labels."));
        return;
    }
    // The optional has three outcomes: "5" gives "4", an empty edit gives an empty text and so no
    // limit, and "1" or a word gives no value. Only the last is an error, so the test below must
    // look at the optional and not at whether its text is empty.
    const std::optional<QString> most = EngineMaxLabels(max->text().trimmed());
    if (!most) {
        ShowMessageBox(QStringLiteral("INFORMATION"),
                       QStringLiteral("Max labels is a whole number of 2 or more, or empty for every label."));
        return;
    }
    // When the request reports failure the graphic is not drawn again.
    if (!ShowRecordLabels(bar.GraphicPath, field, layer->text(), *most, classData->currentText()))
        return;
    bar.Redraw();
}

void removeLabelsClick(TRILSideBarControl &bar, int)
{
    // Needs neither field nor layer, because the command removes the record labels of the whole
    // graphic.
    RemoveRecordLabels(bar.GraphicPath);
    bar.Redraw();
}

using K = ToolControlKind;

const ToolControl fieldLabelControls[] = {
    {LengthLabel, K::Label, 0, 26, 100, 20, "Label length", nullptr, NoEvent, nullptr},
    {LengthEdit, K::Edit, 70, 26, 140, 20, "0", nullptr, NoEvent, nullptr},
    {ApplyValuesButton, K::Button, 0, 51, 100, 20, "Apply values", nullptr, OnClick, applyValuesClick},
    {ClearValuesButton, K::Button, 120, 51, 100, 20, "Clear values", nullptr, OnClick, clearValuesClick},
    {NameLabel, K::Label, 0, 76, 100, 20, "Name", nullptr, NoEvent, nullptr},
    {NameEdit, K::Edit, 70, 76, 140, 20, nullptr, nullptr, NoEvent, nullptr},
    {RuleLabel, K::Label, 0, 98, 100, 20, "Rule", nullptr, NoEvent, nullptr},
    {RuleEdit, K::Edit, 70, 98, 140, 20, nullptr, nullptr, NoEvent, nullptr},
    {ApplyRuleButton, K::Button, 0, 126, 100, 20, "Apply rule", nullptr, OnClick, applyRuleClick},
    {RuleList, K::ListBox, 0, 161, 240, 100, nullptr, nullptr, NoEvent, nullptr},
    {DeleteRulesButton, K::Button, 0, 266, 100, 20, "Delete rule(s)", nullptr, OnClick, deleteRulesClick},
};

const ToolControl recordLabelControls[] = {
    {LayerLabel, K::Label, 0, 26, 100, 20, "Layer", nullptr, NoEvent, nullptr},
    {LayerEdit, K::Edit, 70, 26, 140, 20, nullptr, nullptr, NoEvent, nullptr},
    {MaxLabel, K::Label, 0, 48, 100, 20, "Max labels", nullptr, NoEvent, nullptr},
    {MaxEdit, K::Edit, 70, 48, 140, 20, nullptr, nullptr, NoEvent, nullptr},
    {ClassDataLabel, K::Label, 0, 72, 100, 23, "Cldata", nullptr, NoEvent, nullptr},
    {ClassDataCombo, K::ComboBox, 70, 72, 140, 23, nullptr, nullptr, NoEvent, nullptr},
    {ApplyLabelsButton, K::Button, 0, 96, 100, 20, "Apply labels", nullptr, OnClick, applyLabelsClick},
    {RemoveLabelsButton, K::Button, 120, 96, 100, 20, "Remove labels", nullptr, OnClick,
     removeLabelsClick},
};

}  // namespace

const SideBarTool FieldLabelsTool{fieldLabelControls, RefreshRuleList, nullptr, RefreshRuleList};
const SideBarTool RecordLabelsTool{recordLabelControls, LoadRecordLabelTool, nullptr, nullptr};

void RefreshRuleList(TRILSideBarControl &Bar)
{
    // The engine is asked only when the list exists, so a call without this panel's controls does
    // nothing.
    if (auto *list = Bar.Control<QListWidget>(RuleList))
        ShowRows(list, RuleLabelRows(ReadSettings(Bar.GraphicPath, QStringLiteral("rlab")).Lines));
}

void LoadRecordLabelTool(TRILSideBarControl &Bar)
{
    // The blank first item lets the user choose no class data; RecordLabelLine then leaves out
    // "-c".
    if (auto *classData = Bar.Control<QComboBox>(ClassDataCombo))
        Bar.FillCombo(classData, false, ListClassData().Lines);
}
