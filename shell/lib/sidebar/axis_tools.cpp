/*
 * Drives three side bar tools that bind data fields to the x, y and z axes of a graphic. Each has
 * a table of controls whose clicks call the handlers here, a picker that remembers its active axis
 * in the side bar, and a loader that fills the fields from the engine's settings lines. Handlers
 * act on the active axis only, except for removing data, then ask for a redraw. The auto functions
 * replay a click on the active axis's button and then apply the result.
 */
#include "sidebar/axis_tools.h"

#include "protocol/axis_settings.h"
#include "protocol/graphic_state.h"
#include "protocol/option_words.h"
#include "sidebar/axis_picker.h"
#include "sidebar/side_bar_tools.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace {

using Bar = TRILSideBarControl;
using enum ToolControlKind;

// The first tags must agree with the X buttons in the tables below, with button and field
// alternating on the next five tags. Each picker points to its own axis member, so the tools keep
// separate active axes.
const AxisPicker nodePicker{10000, &Bar::NodeAxis, Bar::Qualified};
const AxisPicker dataPicker{10010, &Bar::DataAxis, Bar::Qualified};
const AxisPicker mainPicker{10141, &Bar::MainAxis, Bar::Qualified};

// Tags of single controls that the handlers look up; they must match the entries in the tables.
constexpr int nodeAutoBox = 10009;
constexpr int dataAutoBox = 10019;
constexpr int dataColourCombo = 10021;
constexpr int mainAutoBox = 10149;

// A missing box counts as not ticked, so the auto functions then do nothing.
bool isChecked(const Bar &bar, int tag)
{
    const auto *box = bar.Control<QCheckBox>(tag);
    return box && box->isChecked();
}

// The text of the active axis's field; null when the field is missing.
QString activeField(const Bar &bar, const AxisPicker &picker)
{
    const QLineEdit *field = ActiveAxisField(bar, picker);
    return field ? field->text() : QString();
}

// Reads the remembered axis, not a control, so it needs the axis to be within 0..2.
QString activeLetter(const Bar &bar, const AxisPicker &picker)
{
    return AxisLetter(bar.*picker.axis);
}

// "@axis P -ax x -f <field> S": the axis scale of tools 0 and 1, with "-f"
// also for an empty field.
void setAxisScale(Bar &bar, const AxisPicker &picker)
{
    // activeField gives an empty text both for a missing and for an empty field, so the missing
    // one is ruled out here before anything is sent.
    if (!ActiveAxisField(bar, picker))
        return;
    SetAxisScale(bar.GraphicPath, activeLetter(bar, picker), activeField(bar, picker), bar.ChosenScaling());
    bar.Redraw();
}

// Tool 0, "Set nodes on axes".

void nodePick(Bar &bar, int tag)
{
    PickAxis(bar, nodePicker, tag);
}

// The three "som" buttons have tags 9997 to 9999, so tag 9999 gives 2 and puts "som_z" into the
// active field.
void nodeSom(Bar &bar, int tag)
{
    PutSomAxis(bar, nodePicker, tag - 9997);
}

void nodeAxisScale(Bar &bar, int)
{
    setAxisScale(bar, nodePicker);
}

// Works on the text now in the active field, whether it was typed, taken from the field list or
// put there by a "som" button.
void setNodeOnAxis(Bar &bar, int)
{
    if (!ActiveAxisField(bar, nodePicker))
        return;
    PlaceNodes(bar.GraphicPath, activeLetter(bar, nodePicker), activeField(bar, nodePicker));
    bar.Redraw();
}

// Removes the placement of the active axis only; the other two fields and their placements stay.
void unsetNode(Bar &bar, int)
{
    QLineEdit *field = ActiveAxisField(bar, nodePicker);
    if (!field)
        return;
    field->clear();
    RemoveNodePlacement(bar.GraphicPath, activeLetter(bar, nodePicker));
    bar.Redraw();
}

// Passing the button's tag, not the field's, makes PickAxis take the selected field as well. With
// y active the tag is 10002, so field 10003 is filled before setNodeOnAxis reads it.
void nodeAutoApply(Bar &bar)
{
    if (!isChecked(bar, nodeAutoBox))
        return;
    PickAxis(bar, nodePicker, ActiveAxisButton(bar, nodePicker));
    setNodeOnAxis(bar, 0);
}

// Edits share nodePick with the buttons, so a click into one makes its axis active without
// replacing its text. A new control must keep clear of the tags the picker and nodeSom calculate
// with.
const ToolControl nodeAxesControls[] = {
    {9997, Button, 170, 26, 40, 20, "som x", nullptr, OnClick, nodeSom},
    {9998, Button, 170, 46, 40, 20, "som y", nullptr, OnClick, nodeSom},
    {9999, Button, 170, 66, 40, 20, "som z", nullptr, OnClick, nodeSom},
    {10000, Button, 0, 26, 20, 20, "X", nullptr, OnClick, nodePick},
    {10001, Edit, 20, 26, 150, 20, nullptr, nullptr, OnClick, nodePick},
    {10002, Button, 0, 46, 20, 20, "Y", nullptr, OnClick, nodePick},
    {10003, Edit, 20, 46, 150, 20, nullptr, nullptr, OnClick, nodePick},
    {10004, Button, 0, 66, 20, 20, "Z", nullptr, OnClick, nodePick},
    {10005, Edit, 20, 66, 150, 20, nullptr, nullptr, OnClick, nodePick},
    {10006, Button, 0, 91, 170, 20, "Set axis scale", nullptr, OnClick, nodeAxisScale},
    {10007, Button, 0, 114, 170, 20, "Set node on axis", nullptr, OnClick, setNodeOnAxis},
    {10008, Button, 0, 137, 170, 20, "Unset node", nullptr, OnClick, unsetNode},
    {10009, CheckBox, 210, 26, 100, 20, "Auto", nullptr, NoEvent, nullptr},
};

// Tool 1, "Set data on axes".

void dataPick(Bar &bar, int tag)
{
    PickAxis(bar, dataPicker, tag);
}

void dataAxisScale(Bar &bar, int)
{
    setAxisScale(bar, dataPicker);
}

// Needs the colour list as well as the active field; when either is missing nothing is sent. The
// placement belongs to the chosen frame, whose name goes along with the axis.
void setDataOnAxis(Bar &bar, int)
{
    const auto *colour = bar.Control<QComboBox>(dataColourCombo);
    if (!ActiveAxisField(bar, dataPicker) || !colour)
        return;
    PlaceData(bar.GraphicPath, bar.FrameName(), activeLetter(bar, dataPicker), activeField(bar, dataPicker),
              colour->currentText());
    bar.Redraw();
}

// The removal names the frame but no axis, which is why all three fields are cleared, where
// unsetNode clears one.
void unsetData(Bar &bar, int)
{
    RemoveDataPlacement(bar.GraphicPath, bar.FrameName());
    ClearAxisFields(bar, dataPicker);
    bar.Redraw();
}

// The field is taken first because both later steps read it: the axis scale is sent, then the data
// placement for the same axis and field.
void dataAutoApply(Bar &bar)
{
    if (!isChecked(bar, dataAutoBox))
        return;
    PickAxis(bar, dataPicker, ActiveAxisButton(bar, dataPicker));
    setAxisScale(bar, dataPicker);
    setDataOnAxis(bar, 0);
}

// Tags 10010 to 10015 belong to the picker; 10019 and 10021 are the box and the colour list looked
// up by tag.
const ToolControl dataAxesControls[] = {
    {10010, Button, 0, 26, 20, 20, "X", nullptr, OnClick, dataPick},
    {10011, Edit, 20, 26, 150, 20, nullptr, nullptr, OnClick, dataPick},
    {10012, Button, 0, 46, 20, 20, "Y", nullptr, OnClick, dataPick},
    {10013, Edit, 20, 46, 150, 20, nullptr, nullptr, OnClick, dataPick},
    {10014, Button, 0, 66, 20, 20, "Z", nullptr, OnClick, dataPick},
    {10015, Edit, 20, 66, 150, 20, nullptr, nullptr, OnClick, dataPick},
    {10016, Button, 0, 91, 170, 20, "Set axis scale", nullptr, OnClick, dataAxisScale},
    {10017, Button, 0, 114, 170, 20, "Set data on axis", nullptr, OnClick, setDataOnAxis},
    {10018, Button, 0, 137, 170, 20, "Unset data", nullptr, OnClick, unsetData},
    {10019, CheckBox, 210, 26, 100, 20, "Auto", nullptr, NoEvent, nullptr},
    {10020, Label, 175, 51, 80, 20, "Color:", nullptr, NoEvent, nullptr},
    {10021, ColorCombo, 175, 66, 80, 20, "black", nullptr, NoEvent, nullptr},
};

// Tool 11, "Set axes".

// A click on the picker also shows the axis's present scaling.
void mainPick(Bar &bar, int tag)
{
    const int axis = PickerAxis(mainPicker, tag);
    const QStringList lines = ReadSettings(bar.GraphicPath, QStringLiteral("axis")).Lines;
    // The empty index means sub-axis numbers are not compared, so the first line for this axis
    // decides. When no line matches, the scaling shown has no word.
    bar.ShowScaling(LookupAxisScaling(lines, AxisLetter(axis)[0], QString()));
    PickAxis(bar, mainPicker, tag);
}

// Here the "som" buttons start at 10150, so tag 10151 gives 1 and puts in "som_y".
void mainSom(Bar &bar, int tag)
{
    PutSomAxis(bar, mainPicker, tag - 10150);
}

void setAxis(Bar &bar, int)
{
    if (!ActiveAxisField(bar, mainPicker))
        return;
    const QString field = activeField(bar, mainPicker);
    const QString letter = activeLetter(bar, mainPicker);
    // An empty field is passed as no value, unlike in setAxisScale, which passes the empty text
    // on.
    SetAxisScale(bar.GraphicPath, letter, field.isEmpty() ? std::nullopt : std::optional<QString>(field),
                 bar.ChosenScaling());
    bar.Redraw();
}

// The field is looked up before the removal is sent, so without it neither the engine nor the side
// bar changes.
void unsetAxis(Bar &bar, int)
{
    QLineEdit *field = ActiveAxisField(bar, mainPicker);
    if (!field)
        return;
    RemoveAxis(bar.GraphicPath, activeLetter(bar, mainPicker));
    field->clear();
    bar.Redraw();
}

// The order matters: mainPick shows the axis's present scaling and takes the selected field, and
// only then does setAxis read the field and ask for the chosen scaling.
void mainAutoApply(Bar &bar)
{
    if (!isChecked(bar, mainAutoBox))
        return;
    mainPick(bar, ActiveAxisButton(bar, mainPicker));
    setAxis(bar, 0);
}

// The picker takes 10141 to 10146 and the "som" buttons follow the Auto box, so mainSom subtracts
// a different base from nodeSom.
const ToolControl mainAxesControls[] = {
    {10141, Button, 0, 26, 20, 20, "X", nullptr, OnClick, mainPick},
    {10142, Edit, 20, 26, 150, 20, nullptr, nullptr, OnClick, mainPick},
    {10143, Button, 0, 46, 20, 20, "Y", nullptr, OnClick, mainPick},
    {10144, Edit, 20, 46, 150, 20, nullptr, nullptr, OnClick, mainPick},
    {10145, Button, 0, 66, 20, 20, "Z", nullptr, OnClick, mainPick},
    {10146, Edit, 20, 66, 150, 20, nullptr, nullptr, OnClick, mainPick},
    {10147, Button, 0, 91, 170, 20, "Set axis", nullptr, OnClick, setAxis},
    {10148, Button, 0, 114, 170, 20, "Unset axis", nullptr, OnClick, unsetAxis},
    {10149, CheckBox, 210, 26, 100, 20, "Auto", nullptr, NoEvent, nullptr},
    {10150, Button, 170, 26, 40, 20, "som x", nullptr, OnClick, mainSom},
    {10151, Button, 170, 46, 40, 20, "som y", nullptr, OnClick, mainSom},
    {10152, Button, 170, 66, 40, 20, "som z", nullptr, OnClick, mainSom},
};

}  // namespace

// Each entry ties a control table to the loader and the auto function of the same tool; the tables
// and handlers themselves are local to this file.
const SideBarTool NodeAxesTool{nodeAxesControls, LoadNodeAxes, nodeAutoApply, nullptr};
const SideBarTool DataAxesTool{dataAxesControls, LoadDataAxes, dataAutoApply, nullptr};
const SideBarTool MainAxesTool{mainAxesControls, LoadAxes, mainAutoApply, nullptr};

void LoadNodeAxes(TRILSideBarControl &Bar)
{
    // The view asks before it has named the graphic.
    if (Bar.GraphicPath.isEmpty())
        return;
    // Lines without "-f" are passed over, so they do not empty a field.
    for (const QString &line : ReadSettings(Bar.GraphicPath, QStringLiteral("nplc")).Lines)
        if (HasOptionWord(line, QStringLiteral("-f")))
            ShowLineAxisField(Bar, nodePicker, line, OptionWord(line, QStringLiteral("-f")));
    // The x axis becomes active after each load, whichever axis was active before.
    ActivateAxis(Bar, nodePicker, 0);
}

void LoadDataAxes(TRILSideBarControl &Bar)
{
    // The fields are cleared before reading, so those of a frame chosen earlier do not stay behind
    // on axes the present frame does not use.
    Bar.DataAxis = 0;
    ClearAxisFields(Bar, dataPicker);
    auto *colour = Bar.Control<QComboBox>(dataColourCombo);
    const QString frame = Bar.FrameName();
    for (const QString &line : ReadSettings(Bar.GraphicPath, QStringLiteral("datplc")).Lines) {
        // A line counts only when its "-n" word equals the chosen frame and it names a field;
        // placements of other frames are skipped.
        if (!HasOptionWord(line, QStringLiteral("-n")) || OptionWord(line, QStringLiteral("-n")) != frame
            || !HasOptionWord(line, QStringLiteral("-f")))
            continue;
        ShowLineAxisField(Bar, dataPicker, line, OptionWord(line, QStringLiteral("-f")));
        // A colour not in the list gives index -1, which leaves the list with nothing selected.
        // With several matching lines the last one decides.
        if (colour)
            colour->setCurrentIndex(colour->findText(OptionWord(line, QStringLiteral("-co")),
                                                     Qt::MatchExactly | Qt::MatchCaseSensitive));
    }
    Bar.HighlightAxis(dataPicker.firstTag, Bar.DataAxis);
}

void LoadAxes(TRILSideBarControl &Bar)
{
    // Unlike in LoadNodeAxes, a line that names an axis but no "-f" empties that axis's field,
    // since OptionWord then returns an empty text.
    for (const QString &line : ReadSettings(Bar.GraphicPath, QStringLiteral("axis")).Lines)
        ShowLineAxisField(Bar, mainPicker, line, OptionWord(line, QStringLiteral("-f")));
    ActivateAxis(Bar, mainPicker, 0);
}
