// The axis picker of the side bar's axis tools: an X button, an x field, a
// Y button, a y field, a Z button and a z field on consecutive tags, and the
// tool's active axis. A click into a field makes its axis active; a button
// does the same and takes the field list's selected field into its field.
#pragma once

#include "sidebar/ril_side_bar_control.h"

class QLineEdit;

struct AxisPicker {
    // Tag of the X button; the fields carry FirstTag + 1, + 3 and + 5.
    int firstTag;
    // The tool's active axis (0 x, 1 y, 2 z).
    int TRILSideBarControl::*axis;
    // How a button takes the selected field.
    TRILSideBarControl::FieldForm form;
};

// The axis (0 x, 1 y, 2 z) of a button or field of the picker.
int PickerAxis(const AxisPicker &Picker, int Tag);
bool IsPickerButton(const AxisPicker &Picker, int Tag);
// "x", "y" or "z".
QString AxisLetter(int Axis);
QLineEdit *AxisField(const TRILSideBarControl &Bar, const AxisPicker &Picker, int Axis);
QLineEdit *ActiveAxisField(const TRILSideBarControl &Bar, const AxisPicker &Picker);
// The tag of the button of the active axis.
int ActiveAxisButton(const TRILSideBarControl &Bar, const AxisPicker &Picker);

// Makes Axis active and shows it in bold.
void ActivateAxis(TRILSideBarControl &Bar, const AxisPicker &Picker, int Axis);
// A click on the picker's control Tag: the axis becomes active; a button
// also takes the selected field into its field.
void PickAxis(TRILSideBarControl &Bar, const AxisPicker &Picker, int Tag);
// The "som x", "som y" and "som z" buttons (SomAxis 0, 1, 2) put "som_x",
// "som_y" or "som_z" into the field of the active axis.
void PutSomAxis(TRILSideBarControl &Bar, const AxisPicker &Picker, int SomAxis);
// Puts Field into the picker's field of the axis a settings line names
// ("-ax"); a line without an axis changes nothing.
void ShowLineAxisField(TRILSideBarControl &Bar, const AxisPicker &Picker, const QString &Line,
                       const QString &Field);
// Empties the three fields.
void ClearAxisFields(TRILSideBarControl &Bar, const AxisPicker &Picker);
