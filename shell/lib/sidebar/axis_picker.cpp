/*
 * Maps between a picker's tags, its axis numbers and its controls. The active axis lives in the
 * side bar, reached through the picker's member pointer, so the same functions serve several
 * tools.
 */
#include "sidebar/axis_picker.h"

#include "core/invariants.h"
#include "protocol/option_words.h"

#include <QLineEdit>

// Integer division pairs a button with its field: with first tag 10000, tags 10002 and 10003 both
// give 1, the y axis.
int PickerAxis(const AxisPicker &Picker, int Tag)
{
    // A picker is three rows of a button and its field.
    SHELL_ASSERT(Tag >= Picker.firstTag && Tag < Picker.firstTag + 6);
    return (Tag - Picker.firstTag) / 2;
}

bool IsPickerButton(const AxisPicker &Picker, int Tag)
{
    return (Tag - Picker.firstTag) % 2 == 0;
}

QString AxisLetter(int Axis)
{
    SHELL_ASSERT(Axis >= 0 && Axis < 3);
    return QString(QChar(u"xyz"[Axis]));
}

// Axis 2 of a picker that starts at 10000 gives tag 10005. Callers test the result for null.
QLineEdit *AxisField(const TRILSideBarControl &Bar, const AxisPicker &Picker, int Axis)
{
    return Bar.Control<QLineEdit>(Picker.firstTag + 2 * Axis + 1);
}

QLineEdit *ActiveAxisField(const TRILSideBarControl &Bar, const AxisPicker &Picker)
{
    return AxisField(Bar, Picker, Bar.*Picker.axis);
}

int ActiveAxisButton(const TRILSideBarControl &Bar, const AxisPicker &Picker)
{
    return Picker.firstTag + 2 * (Bar.*Picker.axis);
}

void ActivateAxis(TRILSideBarControl &Bar, const AxisPicker &Picker, int Axis)
{
    Bar.*Picker.axis = Axis;
    Bar.HighlightAxis(Picker.firstTag, Axis);
}

void PickAxis(TRILSideBarControl &Bar, const AxisPicker &Picker, int Tag)
{
    const int axis = PickerAxis(Picker, Tag);
    ActivateAxis(Bar, Picker, axis);
    // The field's tag is one above its button's, so Tag + 1 names the field to fill.
    if (IsPickerButton(Picker, Tag))
        Bar.TakeSelectedField(Tag + 1, Picker.form);
}

void PutSomAxis(TRILSideBarControl &Bar, const AxisPicker &Picker, int SomAxis)
{
    if (QLineEdit *field = ActiveAxisField(Bar, Picker))
        field->setText(QStringLiteral("som_") + AxisLetter(SomAxis));
}

void ShowLineAxisField(TRILSideBarControl &Bar, const AxisPicker &Picker, const QString &Line,
                       const QString &Field)
{
    const int axis = LineAxis(Line);
    // Without this, -1 would lead to the tag just below the picker, which belongs to another
    // control.
    if (axis < 0)
        return;
    if (QLineEdit *field = AxisField(Bar, Picker, axis))
        field->setText(Field);
}

void ClearAxisFields(TRILSideBarControl &Bar, const AxisPicker &Picker)
{
    for (int axis = 0; axis < 3; axis++)
        if (QLineEdit *field = AxisField(Bar, Picker, axis))
            field->clear();
}
