/*
 * Runs the side bar panel that turns the selected nodes, or the records matching a rule, into
 * named classes and colours them. The class data combo names the frame that the handlers work on,
 * and they read it afresh on each click. After a change they call RefreshGroups, which lists the
 * frames and the classes again from the engine, so the panel keeps no copy of its own.
 */
#include "sidebar/group_tool.h"

#include "protocol/groups.h"
#include "protocol/name_space.h"
#include "sidebar/ril_side_bar_control.h"
#include "sidebar/side_bar_tools.h"
#include "sidebar/tool_support.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>

namespace {

// The values run from 10127 to 10140 in declaration order; the control table and the handlers look
// controls up by them.
enum Tag {
    ClassDataLabel = 10127,
    ClassDataCombo,
    AddButton,
    ClassList,
    ClassLabel,
    ClassEdit,
    SetGroupButton,
    DeleteGroupsButton,
    ClearSelectionButton,
    ColourLabel,
    ColourCombo,
    RuleLabel,
    RuleEdit,
    GroupByRuleButton,
};

// C, the class data combo's text; empty when the combo is missing.
QString classData(const TRILSideBarControl &bar)
{
    const auto *combo = bar.Control<QComboBox>(ClassDataCombo);
    return combo ? combo->currentText() : QString();
}

void classDataChosen(TRILSideBarControl &bar, int)
{
    // Passes false so that the name just chosen is looked up in the new listing and selected there
    // as an item.
    RefreshGroups(bar, false);
}

void addClick(TRILSideBarControl &bar, int)
{
    if (!bar.Control<QComboBox>(ClassDataCombo))
        return;
    AddClassData(classData(bar));
    // Passes true so that the typed name stays in the combo after the refill.
    RefreshGroups(bar, true);
}

void setGroupClick(TRILSideBarControl &bar, int)
{
    const auto *group = bar.Control<QLineEdit>(ClassEdit);
    const auto *colour = bar.Control<QComboBox>(ColourCombo);
    const QString data = classData(bar);
    // Both names are needed, because they are joined to "data.group" in the commands; without
    // either one nothing is sent.
    if (!group || !colour || data.isEmpty() || group->text().isEmpty())
        return;
    SetGroup(bar.GraphicPath, data, group->text(), colour->currentText());
    RefreshGroups(bar, true);
    bar.Redraw();
}

void deleteGroupsClick(TRILSideBarControl &bar, int)
{
    const auto *list = bar.Control<QListWidget>(ClassList);
    if (!list || !bar.Control<QComboBox>(ClassDataCombo))
        return;
    DeleteGroups(bar.GraphicPath, classData(bar), SelectedRows(list));
    bar.Redraw();
    RefreshGroups(bar, true);
}

void clearSelectionClick(TRILSideBarControl &bar, int)
{
    ClearSelectionColour(bar.GraphicPath);
    // Drawn before the class goes, so the nodes show without the selection's colour.
    bar.Redraw();
    ClearSelectionClass(bar.GraphicPath);
    RefreshGroups(bar, true);
}

// There is no redraw here: the rule only makes a class and no colour is sent for it, so just the
// lists need refreshing.
void groupByRuleClick(TRILSideBarControl &bar, int)
{
    const auto *group = bar.Control<QLineEdit>(ClassEdit);
    const auto *rule = bar.Control<QLineEdit>(RuleEdit);
    const QString data = classData(bar);
    if (!group || !rule || data.isEmpty() || group->text().isEmpty() || rule->text().isEmpty())
        return;
    GroupByRule(data, group->text(), rule->text());
    RefreshGroups(bar, true);
}

void load(TRILSideBarControl &bar)
{
    RefreshGroups(bar, true);
}

using K = ToolControlKind;

const ToolControl controls[] = {
    {ClassDataLabel, K::Label, 0, 26, 100, 23, "Cldata", nullptr, NoEvent, nullptr},
    {ClassDataCombo, K::ComboBox, 40, 26, 160, 23, nullptr, nullptr, OnClick | OnReturnPassOn,
     classDataChosen},
    {AddButton, K::Button, 210, 26, 40, 20, "Add", nullptr, OnClick, addClick},
    {ClassList, K::ListBox, 0, 50, 200, 76, nullptr, nullptr, NoEvent, nullptr},
    {ClassLabel, K::Label, 0, 126, 100, 20, "Class", nullptr, NoEvent, nullptr},
    {ClassEdit, K::Edit, 40, 126, 160, 20, nullptr, nullptr, NoEvent, nullptr},
    {SetGroupButton, K::Button, 0, 149, 100, 20, "Set group", nullptr, OnClick, setGroupClick},
    {DeleteGroupsButton, K::Button, 120, 149, 100, 20, "Delete group(s)", nullptr, OnClick,
     deleteGroupsClick},
    {ClearSelectionButton, K::Button, 0, 170, 100, 20, "Clear selection", nullptr, OnClick,
     clearSelectionClick},
    {ColourLabel, K::Label, 0, 190, 100, 23, "Color", nullptr, NoEvent, nullptr},
    {ColourCombo, K::ColorCombo, 40, 190, 80, 23, "black", nullptr, NoEvent, nullptr},
    {RuleLabel, K::Label, 0, 213, 100, 20, "Rule", nullptr, NoEvent, nullptr},
    {RuleEdit, K::Edit, 40, 213, 160, 20, nullptr, nullptr, NoEvent, nullptr},
    {GroupByRuleButton, K::Button, 0, 236, 100, 20, "Group by rule", nullptr, OnClick, groupByRuleClick},
};

}  // namespace

const SideBarTool GroupingTool{controls, load, nullptr, nullptr};

void RefreshGroups(TRILSideBarControl &Bar, bool Keep)
{
    auto *combo = Bar.Control<QComboBox>(ClassDataCombo);
    auto *list = Bar.Control<QListWidget>(ClassList);
    if (!combo || !list)
        return;
    // Read before clear(), because emptying and refilling the combo changes its text.
    const QString text = combo->currentText();
    const QStringList names = ListClassData().Lines;
    combo->clear();
    combo->addItems(names);
    // With "b" in the combo and "a", "b", "c" listed, Keep false finds item 1 and selects it,
    // while Keep true skips the search and uses -1. A name that is not listed, or differs in case,
    // also gives -1.
    const int item = Keep ? -1 : combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    combo->setCurrentIndex(item);
    // Selecting item -1 blanks the edit text, so the saved text is put back here. The exception is
    // Keep false with an empty listing, where the combo is left blank.
    if (item < 0)
        combo->setEditText(Keep || !names.isEmpty() ? text : QString());
    // No class data named yet: no classes, and no listing of the name ""
    // (whose refusal would show as a class).
    ShowRows(list, text.isEmpty() ? QStringList() : ListFrameFields(text).Lines);
}
