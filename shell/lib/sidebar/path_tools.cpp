/*
 * Runs two tools of the side bar that make whole series of trajectories and contours. Each tool is
 * a table of controls plus actions that the side bar calls when the tool is chosen or its lists
 * need refreshing. A Create click reads the controls, passes the values on to be sent, then
 * rereads the graphic's settings into the list and redraws; a Delete click does the same after
 * removing the selected names. No state is kept here: the controls hold the input and the engine
 * holds the series.
 */
#include "sidebar/path_tools.h"

#include "core/engine_api.h"
#include "core/engine_binding.h"
#include "core/number_texts.h"
#include "protocol/graphic_state.h"
#include "protocol/name_space.h"
#include "protocol/paths.h"
#include "sidebar/ril_side_bar_control.h"
#include "sidebar/side_bar_tools.h"
#include "sidebar/tool_support.h"
#include "views/drop_down_combo_box.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>

namespace {

// The tags run on from the first without gaps, so DeleteTrajectoriesButton is 10094 and the
// contour tags begin right after it at 10095. One more entry here would collide with
// ContourNameLabel unless that start moves too, and the tool's tag range has to cover every row of
// its table.
enum TrajectoryTag {
    TrajectoryNameLabel = 10074,
    TrajectoryNameEdit,
    StartLabel,
    StartEdit,
    EndLabel,
    EndEdit,
    StepLabel,
    StepEdit,
    TrajectoryColourLabel,
    TrajectoryColourCombo,
    LabelStepLabel,
    LabelStepEdit,
    ClassDataLabel,
    ClassDataCombo,
    DataLabel,
    DataCombo,
    CountLabel,
    CountEdit,
    CreateTrajectoriesButton,
    TrajectoryList,
    DeleteTrajectoriesButton,
};

// These run from 10095 to 10107, in the order of the contour table's rows.
enum ContourTag {
    ContourNameLabel = 10095,
    ContourNameEdit,
    ContourColourLabel,
    ContourColourCombo,
    RelStartLabel,
    RelStartEdit,
    RelEndLabel,
    RelEndEdit,
    HowManyLabel,
    HowManyEdit,
    CreateContoursButton,
    ContourList,
    DeleteContoursButton,
};

// The pointer is used without a test, so a caller first makes sure with hasControls that the tag
// exists.
QString editText(const TRILSideBarControl &bar, int tag)
{
    return bar.Control<QLineEdit>(tag)->text();
}

// Needs the same check beforehand as editText. The combo boxes are editable, so the text may be
// one that is not in the list.
QString comboText(const TRILSideBarControl &bar, int tag)
{
    return bar.Control<QComboBox>(tag)->currentText();
}

// Whether every control of the tags is there.
bool hasControls(const TRILSideBarControl &bar, std::initializer_list<int> tags)
{
    // Only the presence of a tag is tested, not the kind of control behind it.
    for (int tag : tags)
        if (bar.FindControlByTag(tag) < 0)
            return false;
    return true;
}

void createTrajectoriesClick(TRILSideBarControl &bar, int)
{
    // Every tag read below with editText or comboText has to be in this list; a control missing
    // after a failed build then ends the click quietly.
    if (!hasControls(bar, {TrajectoryNameEdit, StartEdit, EndEdit, StepEdit, TrajectoryColourCombo,
                           LabelStepEdit, ClassDataCombo, DataCombo, CountEdit}))
        return;
    TrajectoryRequest request;
    request.Path = bar.GraphicPath;
    request.Name = editText(bar, TrajectoryNameEdit);
    request.Start = editText(bar, StartEdit);
    request.End = editText(bar, EndEdit);
    request.Step = editText(bar, StepEdit);
    request.Colour = comboText(bar, TrajectoryColourCombo);
    request.LabelStep = editText(bar, LabelStepEdit);
    // With no field selected this is a null string; with a field but no frame it is the field with
    // a leading dot.
    request.Field = bar.SelectedField(TRILSideBarControl::AlwaysQualified);
    request.ClassData = comboText(bar, ClassDataCombo);
    request.Data = comboText(bar, DataCombo);
    request.Count = editText(bar, CountEdit);
    const std::optional<TrajectoryWindow> next =
        SendTrajectories(request);
    // Without a result the edits, the list and the picture stay as they were.
    if (!next)
        return;
    // The returned window replaces start and end in the edits, so the next click on Create goes on
    // from there.
    bar.Control<QLineEdit>(StartEdit)->setText(QString::number(next->Start));
    bar.Control<QLineEdit>(EndEdit)->setText(QString::number(next->End));
    RefreshTrajectoryList(bar);
    bar.Redraw();
}

void deleteTrajectoriesClick(TRILSideBarControl &bar, int)
{
    const auto *list = bar.Control<QListWidget>(TrajectoryList);
    if (!list)
        return;
    // The names are gathered once, before the first removal, and the list is refilled only after
    // the last one, so the selection holds throughout.
    for (const QString &name : SelectedRowNames(list))
        RemoveTrajectory(bar.GraphicPath, name);
    RefreshTrajectoryList(bar);
    bar.Redraw();
}

float single(const QString &text)
{
    // The temporary UTF-8 bytes live until the end of this full expression, so the pointer is
    // valid for the whole call.
    return Engine().StringToSingle(text.toUtf8().constData());
}

// One item of a float field of the field's range; a box says when it
// cannot be read.
std::optional<float> readRange(const char *path, const char *which)
{
    float value = 0;
    // A return code of 0 means the value was read; any other code is shown in the box and gives no
    // value.
    const int rc = Engine().RIL_get_float(&EngineRoot, path, 0, &value);
    if (rc == 0)
        return value;
    ShowMessageBox(QString(), QStringLiteral("RIL_get_float(%1) failed, error=%2")
                                  .arg(QLatin1String(which), QString::number(rc)));
    return std::nullopt;
}

// The levels over the field's own range, between the relative start and
// end; nothing when the range cannot be read.
std::optional<ContourSpacing> fieldRangeSpacing(TRILSideBarControl &bar, const QString &field,
                                                int count)
{
    // The edits are read unchecked here; createContoursClick has already made sure that they
    // exist.
    const float relStart = single(editText(bar, RelStartEdit));
    const float relEnd = single(editText(bar, RelEndEdit));
    // The range has to be computed before its two ends can be read back.
    ComputeFieldRange(bar.FrameCombo->currentText(), field);
    const std::optional<float> low = readRange(FieldRangeMinimum, "min");
    if (!low)
        return std::nullopt;
    const std::optional<float> high = readRange(FieldRangeMaximum, "max");
    if (!high)
        return std::nullopt;
    // Both ends are in local variables by now, so the computed range is no longer needed.
    RemoveFieldRange();
    return RelativeSpacing(*low, *high, relStart, relEnd, count);
}

void createContoursClick(TRILSideBarControl &bar, int)
{
    // The field comes from the shared field list, and only its first selected row counts. Without
    // a selected row the click does nothing.
    const int row = TRILSideBarControl::FirstSelectedIndex(bar.FieldList);
    if (row < 0 || !hasControls(bar, {ContourNameEdit, ContourColourCombo, RelStartEdit, RelEndEdit,
                                       HowManyEdit}))
        return;
    // A count that is not a whole number, or is below 1, ends the click without a message.
    const std::optional<int32_t> count = ReadInteger(editText(bar, HowManyEdit));
    if (!count || *count < 1)
        return;
    const QString field = bar.FieldList->item(row)->text();
    // The levels spread over the part of the scale's range between the
    // relative start and end: Min to Max under ABS, else the field's range.
    const std::optional<ContourSpacing> spacing =
        bar.ScaleAbs->isChecked()
            ? RelativeSpacing(single(bar.MinEdit->text()), single(bar.MaxEdit->text()),
                              single(editText(bar, RelStartEdit)), single(editText(bar, RelEndEdit)), *count)
            : fieldRangeSpacing(bar, field, *count);
    // When the field's range could not be read, readRange has already told the user, so nothing
    // more is shown here.
    if (!spacing)
        return;
    // The count sent is the one the spacing was worked out for; the two have to stay together.
    SendContours(bar.GraphicPath, editText(bar, ContourNameEdit), bar.FrameCombo->currentText(), field,
                 comboText(bar, ContourColourCombo), *spacing, *count);
    RefreshContourList(bar);
    bar.Redraw();
}

void deleteContoursClick(TRILSideBarControl &bar, int)
{
    const auto *list = bar.Control<QListWidget>(ContourList);
    if (!list)
        return;
    // As with the trajectories, all names are taken from the selection before the list is
    // refilled.
    for (const QString &name : SelectedRowNames(list))
        RemoveContour(bar.GraphicPath, name);
    RefreshContourList(bar);
    bar.Redraw();
}

// Choosing the tool refills the combo boxes as well as the list; a later refresh touches the list
// alone.
void loadTrajectories(TRILSideBarControl &bar)
{
    LoadTrajectoryTool(bar);
    RefreshTrajectoryList(bar);
}

using K = ToolControlKind;

// A row holds tag, kind, left, top, width, height, text, hint, events and handler. Positions are
// relative to the side bar's panel, where the tools' controls share the same area. The texts of
// the edits are the starting values, so an untouched tool asks for "tr" from 0 to 1 by step 1,
// once.
const ToolControl trajectoryControls[] = {
    {TrajectoryNameLabel, K::Label, 0, 26, 100, 20, "Name", nullptr, NoEvent, nullptr},
    {TrajectoryNameEdit, K::Edit, 60, 25, 140, 20, "tr", nullptr, NoEvent, nullptr},
    {StartLabel, K::Label, 0, 48, 100, 20, "Start", nullptr, NoEvent, nullptr},
    {StartEdit, K::Edit, 30, 48, 50, 20, "0", nullptr, NoEvent, nullptr},
    {EndLabel, K::Label, 90, 48, 100, 20, "End", nullptr, NoEvent, nullptr},
    {EndEdit, K::Edit, 120, 48, 50, 20, "1", nullptr, NoEvent, nullptr},
    {StepLabel, K::Label, 180, 48, 100, 20, "Step", nullptr, NoEvent, nullptr},
    {StepEdit, K::Edit, 205, 48, 50, 20, "1", nullptr, NoEvent, nullptr},
    {TrajectoryColourLabel, K::Label, 0, 71, 100, 23, "Color", nullptr, NoEvent, nullptr},
    {TrajectoryColourCombo, K::ColorCombo, 60, 71, 80, 23, "black", nullptr, NoEvent, nullptr},
    {LabelStepLabel, K::Label, 0, 93, 100, 20, "Label step", nullptr, NoEvent, nullptr},
    {LabelStepEdit, K::Edit, 60, 93, 140, 20, nullptr, nullptr, NoEvent, nullptr},
    {ClassDataLabel, K::Label, 0, 115, 100, 23, "Cldata", nullptr, NoEvent, nullptr},
    {ClassDataCombo, K::ComboBox, 60, 115, 140, 23, nullptr, nullptr, NoEvent, nullptr},
    {DataLabel, K::Label, 0, 138, 100, 23, "Data", nullptr, NoEvent, nullptr},
    {DataCombo, K::ComboBox, 60, 138, 140, 23, nullptr, nullptr, NoEvent, nullptr},
    {CountLabel, K::Label, 0, 162, 100, 20, "N times", nullptr, NoEvent, nullptr},
    {CountEdit, K::Edit, 60, 162, 140, 20, "1", nullptr, NoEvent, nullptr},
    {CreateTrajectoriesButton, K::Button, 0, 185, 100, 20, "Create", nullptr, OnClick,
     createTrajectoriesClick},
    {TrajectoryList, K::ListBox, 0, 206, 200, 67, nullptr, nullptr, NoEvent, nullptr},
    {DeleteTrajectoriesButton, K::Button, 0, 275, 100, 20, "Delete", nullptr, OnClick,
     deleteTrajectoriesClick},
};

// Laid out as the trajectory table. The starting values 0.0 and 1.0 cover the whole range. The
// side bar keeps a pointer to rows that need its event filter, so the table has to outlive the
// controls.
const ToolControl contourControls[] = {
    {ContourNameLabel, K::Label, 0, 26, 100, 20, "Name", nullptr, NoEvent, nullptr},
    {ContourNameEdit, K::Edit, 60, 26, 140, 20, "cntr", nullptr, NoEvent, nullptr},
    {ContourColourLabel, K::Label, 0, 49, 100, 23, "Color", nullptr, NoEvent, nullptr},
    {ContourColourCombo, K::ColorCombo, 60, 49, 80, 23, "black", nullptr, NoEvent, nullptr},
    {RelStartLabel, K::Label, 0, 73, 100, 20, "RelStart", nullptr, NoEvent, nullptr},
    {RelStartEdit, K::Edit, 60, 73, 140, 20, "0.0",
     "Relative start in [0,1] of the range: Min to Max under abs, else the field's", NoEvent, nullptr},
    {RelEndLabel, K::Label, 0, 95, 100, 20, "RelEnd", nullptr, NoEvent, nullptr},
    {RelEndEdit, K::Edit, 60, 95, 140, 20, "1.0",
     "Relative end in [0,1] of the range: Min to Max under abs, else the field's", NoEvent, nullptr},
    {HowManyLabel, K::Label, 0, 116, 100, 20, "How many", nullptr, NoEvent, nullptr},
    {HowManyEdit, K::Edit, 60, 116, 140, 20, "1", nullptr, NoEvent, nullptr},
    {CreateContoursButton, K::Button, 0, 140, 100, 20, "Create", nullptr, OnClick, createContoursClick},
    {ContourList, K::ListBox, 0, 160, 200, 100, nullptr, nullptr, NoEvent, nullptr},
    {DeleteContoursButton, K::Button, 0, 261, 100, 20, "Delete contour(s)", nullptr, OnClick,
     deleteContoursClick},
};

}  // namespace

// The third entry is empty because a click in the field list needs no action: the selected field
// is read when Create is clicked.
const SideBarTool TrajectoriesTool{trajectoryControls, loadTrajectories, nullptr, RefreshTrajectoryList};
// Loading and refreshing are the same action, since this tool's only combo box holds the fixed
// colours.
const SideBarTool ContoursTool{contourControls, RefreshContourList, nullptr, RefreshContourList};

void LoadTrajectoryTool(TRILSideBarControl &Bar)
{
    auto *classData = Bar.Control<QComboBox>(ClassDataCombo);
    auto *data = Bar.Control<QComboBox>(DataCombo);
    if (!classData || !data)
        return;
    // The class data combo gets no blank row, so it falls to the first entry when its old text is
    // gone. The data combo below gets a blank row first and falls back to that, which leaves the
    // data empty.
    Bar.FillCombo(classData, true, ListClassData().Lines);
    Bar.FillCombo(data, false, ListDataFrames().Lines);
}

void RefreshTrajectoryList(TRILSideBarControl &Bar)
{
    // The list box may be missing if building the tools ran out of memory; then nothing is read.
    if (auto *list = Bar.Control<QListWidget>(TrajectoryList))
        ShowRows(list, TrajectoryRows(ReadSettings(Bar.GraphicPath, QStringLiteral("traj")).Lines));
}

void RefreshContourList(TRILSideBarControl &Bar)
{
    // Reads the "cntr" settings afresh each time, so the rows follow what the engine holds and not
    // what was last sent.
    if (auto *list = Bar.Control<QListWidget>(ContourList))
        ShowRows(list, ContourRows(ReadSettings(Bar.GraphicPath, QStringLiteral("cntr")).Lines));
}
