/*
 * Runs the side bar panel for the look of a graphic's nodes: shape, size, colour, background
 * field, U-matrix and diameter. Loading the panel reads most of these settings from the engine
 * into the controls; after that, clicks, Return in an edit or a choice of colour send single
 * settings and redraw the graphic. A click in the shared field list also applies the selection for
 * each property whose Auto box asks for it. Background and diameter pass through their edits: the
 * field is first written there, and the apply functions send whatever the edit holds.
 */
#include "sidebar/node_properties_tool.h"

#include "protocol/graphic_state.h"
#include "protocol/node_properties.h"
#include "sidebar/ril_side_bar_control.h"
#include "sidebar/side_bar_tools.h"
#include "sidebar/tool_support.h"
#include "views/drop_down_combo_box.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>

namespace {

// The first three tags must stay consecutive and in the order of shapeBoxes, because shapeClick
// turns a tag into an index by subtraction. The last value is 10044, directly below the bar tool's
// first tag.
enum Tag {
    RectBox = 10022,
    CircleBox,
    SurfaceBox,
    SizeButton,
    SizeEdit,
    SizeAutoBox,
    ColourLabel,
    ColourCombo,
    RgbBox,
    BackgroundButton,
    BackgroundEdit,
    BackgroundAutoBox,
    UmatButton,
    UmatEdit,
    UmatAutoBox,
    DiameterButton,
    DiameterEdit,
    DiameterAutoBox,
    ClearLabel,
    ResetSizeButton,
    ResetColourButton,
    RemoveUmatButton,
    RemoveDiameterButton,
};

// The shape boxes, in tag order, and the engine's word of each.
const std::pair<int, const char *> shapeBoxes[] = {
    {RectBox, "rectangle"}, {CircleBox, "circle"}, {SurfaceBox, "polygon"}};

// A box that does not exist counts as unchecked, so an Auto function stays off without its
// control.
bool isChecked(const TRILSideBarControl &bar, int tag)
{
    const auto *box = bar.Control<QCheckBox>(tag);
    return box && box->isChecked();
}

// The three shape boxes act as one choice: only the shape clicked keeps its
// mark. Setting a mark by program emits no click, so nothing is sent here.
void markShape(TRILSideBarControl &bar, int shapeTag)
{
    // The boxes are used without a null test, so callers must have checked hasShapeBoxes first.
    for (const auto &[tag, word] : shapeBoxes)
        bar.Control<QCheckBox>(tag)->setChecked(tag == shapeTag);
}

bool hasShapeBoxes(const TRILSideBarControl &bar)
{
    for (const auto &[tag, word] : shapeBoxes)
        if (!bar.Control<QCheckBox>(tag))
            return false;
    return true;
}

void shapeClick(TRILSideBarControl &bar, int tag)
{
    if (!hasShapeBoxes(bar))
        return;
    // CircleBox, for example, is 10023, and 10023 - 10022 = 1 picks "circle". Any tag outside the
    // three shape boxes would index past the table, so only they may use this handler.
    const char *word = shapeBoxes[tag - RectBox].second;
    SetNodeShape(bar.GraphicPath, QString::fromLatin1(word));
    bar.Redraw();
    // A click on the box already marked has just unchecked it; this sets the mark again, so one
    // shape stays chosen.
    markShape(bar, tag);
}

void sizeClick(TRILSideBarControl &bar, int)
{
    const auto *edit = bar.Control<QLineEdit>(SizeEdit);
    if (!edit)
        return;
    SetNodeSize(bar.GraphicPath, edit->text());
    bar.Redraw();
}

// The frame's rows take Return or pass it on whatever the handler does, so
// the size edit takes it also while SAuto is unchecked.
void sizeReturn(TRILSideBarControl &bar, int tag)
{
    // Return sends the size only while SAuto is checked; the Size button calls sizeClick directly
    // and works either way.
    if (isChecked(bar, SizeAutoBox))
        sizeClick(bar, tag);
}

void colourChange(TRILSideBarControl &bar, int)
{
    const auto *combo = bar.Control<QComboBox>(ColourCombo);
    // A typed text that is not the selected item is no choice.
    if (!combo || combo->currentIndex() < 0 ||
        combo->itemText(combo->currentIndex()) != combo->currentText())
        return;
    SetNodeColour(bar.GraphicPath, combo->currentText());
    bar.Redraw();
}

void backgroundClick(TRILSideBarControl &bar, int)
{
    // Nothing is applied here: ApplyBackground runs on Return in the edit, or at once from
    // fieldListClick when BAuto is checked.
    bar.TakeSelectedField(BackgroundEdit, TRILSideBarControl::Qualified);
}

void backgroundReturn(TRILSideBarControl &bar, int)
{
    ApplyBackground(bar);
}

void diameterClick(TRILSideBarControl &bar, int)
{
    // As with the background, the diameter is applied only on Return or through DAuto.
    bar.TakeSelectedField(DiameterEdit, TRILSideBarControl::Qualified);
}

void diameterReturn(TRILSideBarControl &bar, int)
{
    ApplyDiameter(bar);
}

void umatFromSelectedFields(TRILSideBarControl &bar)
{
    auto *edit = bar.Control<QLineEdit>(UmatEdit);
    if (!edit)
        return;
    const QString &path = bar.GraphicPath;
    ShowUmatFromFields(path, bar.FrameCombo->currentText(), SelectedRows(bar.FieldList), bar.GetSomName());
    // The edit gets the name derived from the graphic's path, so it shows which data the U-matrix
    // came from. Pressing Return there later goes through umatReturn, which uses that name instead
    // of the field selection.
    edit->setText(UmatFieldsName(path));
    bar.Redraw();
}

void umatClick(TRILSideBarControl &bar, int)
{
    umatFromSelectedFields(bar);
}

void umatReturn(TRILSideBarControl &bar, int)
{
    const auto *edit = bar.Control<QLineEdit>(UmatEdit);
    if (!edit)
        return;
    // Takes the data named in the edit, whether typed or left there by umatFromSelectedFields, and
    // ignores the fields selected in the list.
    ShowUmatFromData(bar.GraphicPath, edit->text(), bar.GetSomName());
    bar.Redraw();
}

void resetSizeClick(TRILSideBarControl &bar, int)
{
    auto *edit = bar.Control<QLineEdit>(SizeEdit);
    if (!edit)
        return;
    ResetNodeSize(bar.GraphicPath);
    // Puts back the text the edit starts with in the control table, so that the panel does not go
    // on showing the old size.
    edit->setText(QStringLiteral("1.0"));
    bar.Redraw();
}

void resetColourClick(TRILSideBarControl &bar, int)
{
    // Only the graphic's setting is reset; this handler leaves the colour combo and the background
    // edit as they are.
    ResetNodeColour(bar.GraphicPath);
    bar.Redraw();
}

void removeUmatClick(TRILSideBarControl &bar, int)
{
    RemoveUmat(bar.GraphicPath);
    bar.Redraw();
}

void removeDiameterClick(TRILSideBarControl &bar, int)
{
    RemoveNodeDiameter(bar.GraphicPath);
    bar.Redraw();
}

// A click in the field list applies what the Auto boxes ask for.
void fieldListClick(TRILSideBarControl &bar)
{
    if (isChecked(bar, BackgroundAutoBox)) {
        // The edit must be filled before ApplyBackground, which reads the field from the edit and
        // not from the list.
        bar.TakeSelectedField(BackgroundEdit, TRILSideBarControl::Qualified);
        ApplyBackground(bar);
    }
    // The automatic U-matrix also needs a SOM name and is skipped without one; the Umat button
    // makes no such test. Every branch here redraws by itself, so with all three boxes checked one
    // click draws the graphic three times.
    if (isChecked(bar, UmatAutoBox) && !bar.GetSomName().isEmpty())
        umatFromSelectedFields(bar);
    if (isChecked(bar, DiameterAutoBox)) {
        bar.TakeSelectedField(DiameterEdit, TRILSideBarControl::Qualified);
        ApplyDiameter(bar);
    }
}

// The value of Option in the one-line reply of the setting Word, into the
// edit carrying Tag.
void showSetting(TRILSideBarControl &bar, const char *word, QStringView option, int tag)
{
    const QStringList reply = ReadSettings(bar.GraphicPath, QLatin1String(word)).Lines;
    auto *edit = bar.Control<QLineEdit>(tag);
    // When the reply gives no value for the option, the edit keeps its present text.
    if (const std::optional<QString> value = SingleReplyValue(reply, option); value && edit)
        edit->setText(*value);
}

// The background colour, when it is one of the combo's, selected without
// sending it back: showing the graphic's colour is no choice of the user's.
void showColour(TRILSideBarControl &bar)
{
    const QStringList reply = ReadSettings(bar.GraphicPath, QStringLiteral("ncolor")).Lines;
    auto *combo = bar.Control<QComboBox>(ColourCombo);
    const std::optional<QString> value = SingleReplyValue(reply, u"-bg");
    if (!value || !combo)
        return;
    // The match is exact and case-sensitive: "Black" does not select "black". A colour the combo
    // does not list leaves the present choice alone.
    const int item = combo->findText(*value, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (item < 0)
        return;
    // Without the blocker the new index would be signalled as a change, and colourChange would
    // send the colour back and redraw. Signals resume when the function returns.
    const QSignalBlocker quiet(combo);
    combo->setCurrentIndex(item);
}

using K = ToolControlKind;

// The Auto boxes and RGB carry NoEvent: checking one sends nothing by itself, and its state is
// read when another control triggers an action.
const ToolControl controls[] = {
    {RectBox, K::CheckBox, 0, 26, 70, 20, "RECT", "Set neuron shape to rectangle", OnClick, shapeClick},
    {CircleBox, K::CheckBox, 70, 26, 70, 20, "CIRCLE", "Set neuron shape to circular", OnClick, shapeClick},
    {SurfaceBox, K::CheckBox, 140, 26, 80, 20, "SURFACE", "Set neuron shape to polygon (surface)", OnClick,
     shapeClick},
    {SizeButton, K::Button, 0, 46, 30, 20, "Size", "Set neuron size", OnClick, sizeClick},
    {SizeEdit, K::Edit, 30, 46, 150, 20, "1.0", nullptr, OnReturn, sizeReturn},
    {SizeAutoBox, K::CheckBox, 206, 46, 100, 20, "SAuto", "Automatic neuron size", NoEvent, nullptr},
    {ColourLabel, K::Label, 0, 66, 60, 23, "Color:", nullptr, NoEvent, nullptr},
    {ColourCombo, K::ColorCombo, 30, 66, 80, 23, "black", "Set neuron color", OnChange, colourChange},
    {RgbBox, K::CheckBox, 206, 66, 100, 20, "RGB", "RGB neuron background", NoEvent, nullptr},
    {BackgroundButton, K::Button, 0, 88, 30, 20, "Bg", "Set neuron background", OnClick, backgroundClick},
    {BackgroundEdit, K::Edit, 30, 88, 150, 20, nullptr, nullptr, OnReturn, backgroundReturn},
    {BackgroundAutoBox, K::CheckBox, 206, 88, 100, 20, "BAuto", "Automatic neuron background", NoEvent,
     nullptr},
    {UmatButton, K::Button, 0, 111, 30, 20, "Umat", "set U-matrix", OnClick, umatClick},
    {UmatEdit, K::Edit, 30, 111, 150, 23, nullptr, nullptr, OnReturn, umatReturn},
    {UmatAutoBox, K::CheckBox, 206, 111, 100, 20, "UAuto", "Automatic U-matrix", NoEvent, nullptr},
    {DiameterButton, K::Button, 0, 132, 30, 20, "Diam", "Set neuron diameter", OnClick, diameterClick},
    {DiameterEdit, K::Edit, 30, 132, 150, 20, nullptr, nullptr, OnReturn, diameterReturn},
    {DiameterAutoBox, K::CheckBox, 206, 132, 100, 20, "DAuto", "Automatic neuron diameter", NoEvent,
     nullptr},
    {ClearLabel, K::Label, 0, 164, 20, 20, "Clear", nullptr, NoEvent, nullptr},
    {ResetSizeButton, K::Button, 30, 164, 20, 20, "S", "Reset neuron size", OnClick, resetSizeClick},
    {ResetColourButton, K::Button, 50, 164, 20, 20, "B", "Reset neuron background", OnClick,
     resetColourClick},
    {RemoveUmatButton, K::Button, 70, 164, 20, 20, "U", "Reset U-matrix", OnClick, removeUmatClick},
    {RemoveDiameterButton, K::Button, 90, 164, 20, 20, "D", "Reset neuron diameter", OnClick,
     removeDiameterClick},
};

}  // namespace

const SideBarTool NodePropertiesTool{controls, LoadNodeProperties, fieldListClick, nullptr};

void LoadNodeProperties(TRILSideBarControl &Bar)
{
    const QStringList shape = ReadSettings(Bar.GraphicPath, QStringLiteral("nshape")).Lines;
    // The reply is compared with each shape word in turn. If none fits, the marks stay as they
    // were; hasShapeBoxes guards the unchecked access in markShape.
    for (const auto &[tag, word] : shapeBoxes)
        if (ReplyHasShape(shape, QString::fromLatin1(word)) && hasShapeBoxes(Bar))
            markShape(Bar, tag);
    showSetting(Bar, "nsize", u"-v", SizeEdit);
    showColour(Bar);
    // Background and diameter report their field under "-f", while the size reports a value under
    // "-v". The U-matrix edit is not filled on loading.
    showSetting(Bar, "ngray", u"-f", BackgroundEdit);
    showSetting(Bar, "ndiam", u"-f", DiameterEdit);
}

void ApplyBackground(TRILSideBarControl &Bar)
{
    const auto *edit = Bar.Control<QLineEdit>(BackgroundEdit);
    const auto *rgb = Bar.Control<QCheckBox>(RgbBox);
    if (!edit || !rgb)
        return;
    // Scaling and RGB are read at this moment, so changing either one shows only at the next
    // Return or automatic apply.
    SetNodeBackground(Bar.GraphicPath, edit->text(), Bar.ChosenScaling(), rgb->isChecked());
    Bar.Redraw();
}

// Serves both Return in the edit and the DAuto path, so a change here affects both; unlike the
// background it has no RGB choice to pass on.
void ApplyDiameter(TRILSideBarControl &Bar)
{
    const auto *edit = Bar.Control<QLineEdit>(DiameterEdit);
    if (!edit)
        return;
    SetNodeDiameter(Bar.GraphicPath, edit->text(), Bar.ChosenScaling());
    Bar.Redraw();
}
