// The graphic view's side bar of data-analysis tools. It acts on the one
// engine graphic named by GraphicPath: a tool chosen in the tool combo reads
// the graphic's settings ("getg"), composes graphics commands from the
// user's choices and the fields of a data frame, runs them and has the
// graphic drawn again. Below the tools every tool shares the frame chooser
// with its field list, the scaling choice and the camera button.
//
// The tools' controls are children made from the tables of side_bar_tools.h
// and found by their tag; this class holds what every tool shares. They
// stand on a panel in a scroll area, their captions sized to the font.
#pragma once

#include "core/ril_control.h"
#include "protocol/scaling.h"

#include <QStringList>

#include <array>
#include <utility>
#include <vector>

class DropDownComboBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QScrollArea;
class QToolButton;
struct ToolControl;

class TRILSideBarControl : public TRILControl {
    Q_OBJECT

public:
    // The ways a tool takes the field list's selected row into a field.
    enum FieldForm {
        // "frame.row", or the row alone when no frame is named.
        Qualified,
        // "frame.row", also "." and the row when no frame is named.
        AlwaysQualified,
        // The row alone.
        Bare,
    };

    explicit TRILSideBarControl(QWidget *Owner = nullptr);

    // Reads the node axes of GraphicPath into the "Set nodes on axes" tool.
    void LoadNodeAxes();

    // The tools' controls, made from their tables, and ShowTool.
    void BuildToolPanels();
    // Index among the side bar's controls (in creation order) of the one
    // carrying Tag, or -1.
    int FindControlByTag(int Tag) const;
    // The control carrying Tag as a T, or null.
    template <typename T> T *Control(int Tag) const;
    // Shows and enables the controls of tool Index and hides every other
    // tool control; the shared controls stay as they are.
    void ShowTool(int Index);
    void SetToolTagRange(int Index, int FirstTag, int LastTag);
    // Of the six controls of an axis picker from FirstTag, the pair of Axis
    // (0 x, 1 y, 2 z) in bold, the others normal.
    void HighlightAxis(int FirstTag, int Axis);

    // The scaling chosen below the tools: a scale button's word, "abs" with
    // the limits as typed; no word when no scaling is checked.
    Scaling ChosenScaling() const;
    // Checks the scaling named, case-sensitive; other words change nothing.
    void ShowScaling(const Scaling &Choice);
    static int FirstSelectedIndex(const QListWidget *List);
    static void FillColorCombo(QComboBox *Combo);
    // A blank (unless NoBlank), then Items; the combo keeps its text when it
    // is among them, else it shows the first item.
    void FillCombo(QComboBox *Combo, bool NoBlank, const QStringList &Items);
    // The map the graphic was built on; empty when none or no graphic.
    QString GetSomName() const;
    // An empty item, then the sub-axis indices the graphic holds, in order of
    // first appearance.
    void FillSubaxisIndexCombo(QComboBox *Combo);

    // The field list's selected row in Form, or a null text when no row is
    // selected.
    QString SelectedField(FieldForm Form) const;
    // Puts the selected field into the edit carrying Tag; without a selected
    // row the edit keeps its text.
    void TakeSelectedField(int Tag, FieldForm Form);

    // The graphic drawn again when it exists: after every change.
    void Redraw();

    // The shared controls' handlers.
    void ToolChange(int Index);
    void FrameDropDown();
    void FrameChange();
    void FieldListClick();
    void RotateClick();

    // The tool shown (ToolCombo's index).
    int ActiveTool() const;
    // Re-reads the shown tool's lists of the graphic's settings: after the
    // graphic is drawn again, when the side bar is shown and when its window
    // becomes active, since the Status window or a command may have changed
    // them.
    void RefreshLists();
    // FrameCombo's text: the frame the field list shows.
    QString FrameName() const;

    QString GraphicPath;
    // Active axis (0 x, 1 y, 2 z) of "Set nodes on axes", "Set data on
    // axes", "Scatter plot in nodes", "Set axes" and "Set subaxes".
    int NodeAxis = 0;
    int DataAxis = 0;
    int ScatterAxis = 0;
    int MainAxis = 0;
    int SubAxis = 0;
    std::array<std::pair<int, int>, 13> ToolTagRanges{};

    QLabel *ToolLabel;
    QComboBox *ToolCombo;
    QLabel *FrameLabel;
    DropDownComboBox *FrameCombo;
    QListWidget *FieldList;
    QRadioButton *ScaleSom;
    QRadioButton *ScaleSom2;
    QRadioButton *ScaleData;
    QRadioButton *ScaleVec;
    QRadioButton *ScaleAbs;
    QLabel *MinLabel;
    QLineEdit *MinEdit;
    QLabel *MaxLabel;
    QLineEdit *MaxEdit;
    QToolButton *RotateButton;
    // What the controls stand on, inside Scroller.
    QScrollArea *Scroller;
    QWidget *Panel;

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;
    void changeEvent(QEvent *Event) override;
    void showEvent(QShowEvent *Event) override;
    bool event(QEvent *Event) override;

private:
    void MakeScrollArea();
    void FitControls();
    void FitWidth();
    struct Child {
        QWidget *control;
        int tag;
    };

    void MakeSharedControls();
    // The combo takes the wheel only once it has the focus.
    void KeepWheelForScrolling(QComboBox *Combo);
    QWidget *MakeToolControl(const ToolControl &Row);
    void AttachEvents(QWidget *Widget, const ToolControl &Row);
    void AddChild(QWidget *Control, int Tag);
    QWidget *ControlWidget(int Tag) const;

    // Every control in creation order (QWidget::raise reorders children()).
    std::vector<Child> FChildren;
    // The table row of each tool control, for its events.
    std::vector<std::pair<QObject *, const ToolControl *>> FEventRows;
};

template <typename T> T *TRILSideBarControl::Control(int Tag) const
{
    return qobject_cast<T *>(ControlWidget(Tag));
}
