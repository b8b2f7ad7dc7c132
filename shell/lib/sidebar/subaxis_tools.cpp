/*
 * Runs the two tools that plot or scale inside a graphic's nodes. Each is a control table whose
 * handlers take the active axis, the index combo, the chosen scaling and the frame's field list,
 * send one change for GraphicPath and then redraw. The active axis lives in the side bar, so
 * picking an axis decides where the next set or unset goes, and both loaders put it back to x.
 * Setting or unsetting subaxes also reloads the index combo, since the indices in use may have
 * changed.
 */
#include "sidebar/subaxis_tools.h"

#include "core/engine_binding.h"
#include "core/number_texts.h"
#include "protocol/axis_settings.h"
#include "protocol/graphic_state.h"
#include "protocol/name_space.h"
#include "protocol/option_words.h"
#include "sidebar/axis_picker.h"
#include "sidebar/side_bar_tools.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>

namespace {

using Bar = TRILSideBarControl;
using enum ToolControlKind;

// A picker names the first of six tags, the side bar member holding its active axis, and the form
// in which a field list row is taken. Buttons and edits alternate from that tag, so y of this one
// is button 10061 and edit 10062.
const AxisPicker scatterPicker{10059, &Bar::ScatterAxis, Bar::AlwaysQualified};
const AxisPicker subPicker{10155, &Bar::SubAxis, Bar::Bare};

constexpr int scatterIndexCombo = 10066;
constexpr int scatterColourCombo = 10068;
constexpr int classDataCombo = 10070;
constexpr int subIndexCombo = 10154;
constexpr int subAutoBox = 10163;

// A tag without a combo box reads as empty, which callers treat like a combo with nothing in it.
QString comboText(const Bar &bar, int tag)
{
    const auto *combo = bar.Control<QComboBox>(tag);
    return combo ? combo->currentText() : QString();
}

// " -inx I" when the index combo names an index.

void refillIndexCombo(Bar &bar, int tag)
{
    if (auto *combo = bar.Control<QComboBox>(tag))
        bar.FillSubaxisIndexCombo(combo);
}

// Tool 5, "Scatter plot in nodes".

void scatterPick(Bar &bar, int tag)
{
    PickAxis(bar, scatterPicker, tag);
}

// Does nothing without a selected row in the field list, yet the field sent is the text of the
// active axis's edit.
void scatterAxisScale(Bar &bar, int)
{
    const QLineEdit *field = ActiveAxisField(bar, scatterPicker);
    if (!field || Bar::FirstSelectedIndex(bar.FieldList) < 0)
        return;
    SetScatterAxis(bar.GraphicPath, AxisLetter(bar.ScatterAxis), comboText(bar, scatterIndexCombo), field->text(),
                   bar.ChosenScaling());
    bar.Redraw();
}

// Without a frame the user is told; without class data the handler just returns. Nothing is sent
// or redrawn in either case.
void setScatterData(Bar &bar, int)
{
    const QLineEdit *field = ActiveAxisField(bar, scatterPicker);
    if (!field)
        return;
    const QString frame = bar.FrameName();
    if (frame.isEmpty()) {
        ShowMessageBox(QStringLiteral("INFORMATION"), QStringLiteral("Please select a data frame."));
        return;
    }
    const QString classData = comboText(bar, classDataCombo);
    if (classData.isEmpty())
        return;
    PlaceScatterData(bar.GraphicPath, frame, AxisLetter(bar.ScatterAxis), field->text(), classData,
                     comboText(bar, scatterColourCombo));
    bar.Redraw();
}

void unsetScatterData(Bar &bar, int)
{
    RemoveScatterData(bar.GraphicPath, bar.FrameName());
    bar.Redraw();
}

const ToolControl scatterControls[] = {
    {10059, Button, 0, 26, 20, 20, "X", nullptr, OnClick, scatterPick},
    {10060, Edit, 30, 26, 150, 20, nullptr, nullptr, OnClick, scatterPick},
    {10061, Button, 0, 46, 20, 20, "Y", nullptr, OnClick, scatterPick},
    {10062, Edit, 30, 46, 150, 20, nullptr, nullptr, OnClick, scatterPick},
    {10063, Button, 0, 66, 20, 20, "Z", nullptr, OnClick, scatterPick},
    {10064, Edit, 30, 66, 150, 20, nullptr, nullptr, OnClick, scatterPick},
    {10065, Label, 0, 89, 120, 23, "Axis subgraph index:", nullptr, NoEvent, nullptr},
    {10066, IndexCombo, 120, 89, 40, 23, nullptr, nullptr, NoEvent, nullptr},
    {10067, Label, 0, 114, 100, 23, "Color", nullptr, NoEvent, nullptr},
    {10068, ColorCombo, 30, 114, 80, 23, "black", nullptr, NoEvent, nullptr},
    {10069, Label, 0, 138, 120, 23, "Cldata", nullptr, NoEvent, nullptr},
    {10070, ComboBox, 35, 138, 140, 23, nullptr, nullptr, NoEvent, nullptr},
    {10071, Button, 0, 162, 170, 20, "Set axis scale", nullptr, OnClick, scatterAxisScale},
    {10072, Button, 0, 185, 170, 20, "Set data on axis", nullptr, OnClick, setScatterData},
    {10073, Button, 0, 208, 170, 20, "Unset data", nullptr, OnClick, unsetScatterData},
};

// Tool 12, "Set subaxes". I is the Index combo's text.

void showSubaxisScaling(Bar &bar, int axis, const QString &index)
{
    const QStringList lines = ReadSettings(bar.GraphicPath, QStringLiteral("saxis")).Lines;
    bar.ShowScaling(LookupAxisScaling(lines, AxisLetter(axis)[0], index));
}

// A button shows the axis's scaling (the first line of the axis when I is
// empty) and, with I and a selected row, takes the row; a click into a
// field shows the scaling only with I.
void subPick(Bar &bar, int tag)
{
    const int axis = PickerAxis(subPicker, tag);
    const QString index = comboText(bar, subIndexCombo);
    ActivateAxis(bar, subPicker, axis);
    // Each button's edit carries the next tag, so button 10157 (y) fills edit 10158.
    if (IsPickerButton(subPicker, tag)) {
        showSubaxisScaling(bar, axis, index);
        if (!index.isEmpty())
            bar.TakeSelectedField(tag + 1, subPicker.form);
    } else if (!index.isEmpty()) {
        showSubaxisScaling(bar, axis, index);
    }
}

// The three som buttons follow each other in axis order, so the tag's distance from 10164 is the
// axis: 10165 gives 1, y.
void subSom(Bar &bar, int tag)
{
    PutSomAxis(bar, subPicker, tag - 10164);
}

void subIndexReturn(Bar &bar, int)
{
    LoadSubaxisFields(bar, comboText(bar, subIndexCombo));
}

// Needs a selected row, whose text is the field sent. The subaxis is set before LoadSubaxes runs,
// so that an index used for the first time turns up in the refilled combo. The reload also makes x
// the active axis again.
void setSubaxis(Bar &bar, int)
{
    const int row = Bar::FirstSelectedIndex(bar.FieldList);
    if (row < 0)
        return;
    SetSubaxis(bar.GraphicPath, comboText(bar, subIndexCombo), AxisLetter(bar.SubAxis), bar.ChosenScaling(),
               bar.FieldList->item(row)->text());
    bar.Redraw();
    LoadSubaxes(bar);
}

// Index and axis are read before LoadSubaxes, which may change both.
void unsetSubaxes(Bar &bar, int)
{
    RemoveSubaxes(bar.GraphicPath, comboText(bar, subIndexCombo), AxisLetter(bar.SubAxis));
    ClearAxisFields(bar, subPicker);
    bar.Redraw();
    LoadSubaxes(bar);
}

// Runs on a click in the field list, and only while Auto is checked.
void subAutoApply(Bar &bar)
{
    const auto *box = bar.Control<QCheckBox>(subAutoBox);
    if (!box || !box->isChecked())
        return;
    // Replaying the active axis's button first shows the scaling stored for that axis, which
    // setSubaxis then reads back through ChosenScaling. Leaving the replay out would send whatever
    // scaling was checked last.
    subPick(bar, ActiveAxisButton(bar, subPicker));
    setSubaxis(bar, 0);
}

const ToolControl subaxesControls[] = {
    {10153, Label, 0, 26, 100, 23, "Index", nullptr, NoEvent, nullptr},
    {10154, IndexCombo, 35, 26, 50, 23, nullptr, nullptr, OnReturnPassOn, subIndexReturn},
    {10155, Button, 0, 50, 20, 20, "X", nullptr, OnClick, subPick},
    {10156, Edit, 20, 50, 150, 20, nullptr, nullptr, OnClick, subPick},
    {10157, Button, 0, 70, 20, 20, "Y", nullptr, OnClick, subPick},
    {10158, Edit, 20, 70, 150, 20, nullptr, nullptr, OnClick, subPick},
    {10159, Button, 0, 90, 20, 20, "Z", nullptr, OnClick, subPick},
    {10160, Edit, 20, 90, 150, 20, nullptr, nullptr, OnClick, subPick},
    {10161, Button, 0, 115, 170, 20, "Set subaxis", nullptr, OnClick, setSubaxis},
    {10162, Button, 0, 138, 170, 20, "Unset subaxes", nullptr, OnClick, unsetSubaxes},
    {10163, CheckBox, 210, 26, 100, 20, "Auto", nullptr, NoEvent, nullptr},
    {10164, Button, 170, 50, 40, 20, "som x", nullptr, OnClick, subSom},
    {10165, Button, 170, 70, 40, 20, "som y", nullptr, OnClick, subSom},
    {10166, Button, 170, 90, 40, 20, "som z", nullptr, OnClick, subSom},
};

}  // namespace

// No action for a click in the field list: scatter data is sent by the tool's buttons alone.
const SideBarTool ScatterInNodesTool{scatterControls, LoadScatterTool, nullptr, nullptr};
const SideBarTool SubaxesTool{subaxesControls, LoadSubaxes, subAutoApply, nullptr};

// The class data combo gets no blank item, so it shows the first entry unless its former text is
// still listed.
void LoadScatterTool(TRILSideBarControl &Bar)
{
    Bar.ScatterAxis = 0;
    if (auto *classes = Bar.Control<QComboBox>(classDataCombo))
        Bar.FillCombo(classes, true, ListClassData().Lines);
    refillIndexCombo(Bar, scatterIndexCombo);
    Bar.HighlightAxis(scatterPicker.firstTag, Bar.ScatterAxis);
}

// The index combo keeps its text if the graphic still holds that index; otherwise it falls back to
// the empty item.
void LoadSubaxes(TRILSideBarControl &Bar)
{
    refillIndexCombo(Bar, subIndexCombo);
    ActivateAxis(Bar, subPicker, 0);
}

// Text that is not an integer leaves the fields as they are.
void LoadSubaxisFields(TRILSideBarControl &Bar, const QString &Text)
{
    const std::optional<int32_t> index = ReadInteger(Text);
    if (!index)
        return;
    // Turning the number back into text gives the plain decimal form that the -inx words are
    // compared with. Lines without -inx are passed over, and every line of the index is shown, so
    // one call can fill several axes.
    const QString wanted = QString::number(*index);
    for (const QString &line : ReadSettings(Bar.GraphicPath, QStringLiteral("saxis")).Lines)
        if (HasOptionWord(line, QStringLiteral("-inx")) && OptionWord(line, QStringLiteral("-inx")) == wanted)
            ShowLineAxisField(Bar, subPicker, line, OptionWord(line, QStringLiteral("-f")));
}
