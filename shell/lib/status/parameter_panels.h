// The parameter controls of every kind of setting, made once on one panel
// from the table of kinds and shown a kind at a time; and the option text
// of a command line composed from the controls shown.
#pragma once

#include <QString>

#include <functional>
#include <vector>

class QObject;
class QWidget;

// Tags: a label carries its kind's index, a control its number in order of
// making (an option check box 8192 more); the status window's own buttons
// carry 10000 and are left alone.
constexpr int OptionBoxTag = 8192;
constexpr int FixedControlTag = 10000;

struct ParameterHandlers {
    // A check box was clicked.
    std::function<void(QObject *Sender)> OnClick;
    // An item of a combo box was chosen.
    std::function<void(QObject *Sender)> OnSelect;
    // A key went down in an edit or a combo box (Qt::Key).
    std::function<void(QObject *Sender, int Key)> OnKeyDown;
};

// The labels and controls made on a panel, in the order they were made
// (raising a widget reorders its parent's children; this does not change).
struct ParameterPanel {
    std::vector<QWidget *> Controls;
};

// Makes a label and a control for every parameter group of every kind that
// is not a scale parameter, as children of Parent, hidden and disabled, and
// stores each kind's first and last control number. One-column mode stacks
// a kind's groups 23 pixels apart. False, after a box, when a position or
// size is no whole number (the building stops at that kind) or memory runs
// out.
bool BuildParameterPanels(ParameterPanel &Owner, QWidget *Parent, int XOffset, int YOffset,
                          bool OneColumn, const ParameterHandlers &Handlers);
// Sizes each kind's captions to the font, its controls moving right where
// a caption needs the room and edits narrowing before RightEdge (again
// after a font change).
void FitParameterCaptions(const ParameterPanel &Panel, int RightEdge);
// Frees what BuildParameterPanels made.
void FreeParameterPanels(ParameterPanel &Owner);

// Hides and disables every edit, check box, combo box and label on Panel,
// and shows and enables its buttons, leaving widgets tagged 10000 or more.
void HideParameterControls(QWidget *Panel);
// The text of the first shown combo box whose option is Option.
QString GetComboValue(const ParameterPanel &Panel, const QString &Option);
// Appends the options of the shown controls, in the order they were made,
// leaving out the kind's source option.
void ComposeParameterOptions(const ParameterPanel &Panel, QString &Line, int CommandIndex);

int ControlTag(const QObject *Control);
QString ControlOption(const QObject *Control);
// Shown by its own flag, whether or not its window is on screen.
bool IsShown(const QWidget *Control);
