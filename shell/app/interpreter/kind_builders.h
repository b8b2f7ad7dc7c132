// What the builders of the component kinds share: the line being built, its
// checked names, and the steps every kind ends with.
#pragma once

#include "descriptions/form_readers.h"
#include "interpreter/script_components.h"

#include <QString>
#include <QStringList>
#include <QWidget>

class QObject;
class QTabBar;
class QTabWidget;
class QToolButton;
class TMainForm;

struct KindBuild {
    TMainForm &Main;
    const DescLine &Line;
    TComponentKind Kind;
    // The full name (prefix and NAME).
    QString Name;
    // The PARENT component and its list index; null and -1 for windows.
    QObject *Parent = nullptr;
    int ParentIndex = -1;
    // The FORM target's list index, or -1.
    int FormIndex = -1;
};

// Every place and size a description or /ui gives lies within this many
// pixels either side of 0: more makes no sense on any screen, and Qt's
// geometry sums must not overflow. The pass refuses larger values.
constexpr int MaxGeometry = 8192;
// The keys of the kind that give a place or a size.
QStringList GeometryKeys(TComponentKind Kind);
// A value from /ui brought within the bound.
int BoundGeometry(int Value);

// Reads of the line being built.
QString DescText(const KindBuild &Build, const char *Key, const char *Default = "");
bool DescBool(const KindBuild &Build, const char *Key, const char *Default);
int DescInt(const KindBuild &Build, const char *Key, const char *Default);

// A file key: the file FPath + value when it exists, else the value when it
// names an existing file, else the empty text.
QString DescFile(const KindBuild &Build, const char *Key);
// An item list: the items SplitItemList takes off the key's text.
QStringList DescItems(const KindBuild &Build, const char *Key);
// ALIGNMENT as a horizontal alignment.
Qt::Alignment DescHorizontal(const KindBuild &Build, const char *Default = "taLeftJustify");

// Appends the component to the main window's list and answers its index.
int AppendComponent(const KindBuild &Build, QObject *Component, int Tag);
// The widget that holds the child controls of a component: a window's client
// area, a page, a container; null when it holds none.
QWidget *ClientArea(QObject *Component);
// Menus, entries and timers: an owner and no place on screen.
bool IsNonVisualKind(TComponentKind Kind);
// Whether a PARENT of that kind can hold a component of Kind.
bool CanHold(TComponentKind ParentKind, TComponentKind Kind);

// What the controls share: made inside the PARENT's client area under the
// full name; the common head (EVENT, ALIGN and the geometry) read into the
// control; at the end shown, placed by its alignment and listed.
struct ControlHead {
    int Tag;
    TAlign Align;
};
template <typename Control> Control *NewControl(const KindBuild &Build)
{
    auto *control = new Control(ClientArea(Build.Parent));
    control->setObjectName(Build.Name);
    return control;
}
ControlHead ReadControlHead(const KindBuild &Build, QWidget *Control, const char *DefaultSize = "0");
// Hands the control to its container's alignment layout.
void AlignControl(QWidget *Control, TAlign Align);
void FinishControl(const KindBuild &Build, QWidget *Control, const ControlHead &Head);

// The window kinds (windows.cpp).
void BuildForm(KindBuild &Build);
void BuildFramedForm(KindBuild &Build);
void BuildTabbedForm(KindBuild &Build);
// Shows the window, page or control at that list index and brings it to the
// front.
void ShowScriptWindow(TMainForm &Main, int Index);
// Hides it (a page: its tab). An index of nothing living does nothing.
void HideScriptWindow(TMainForm &Main, int Index);
// The page control that holds Page as a page, with the page's index; null
// for a widget that is no page.
QTabWidget *PageControlOf(QWidget *Page, int &Index);

// The menu kinds (menus.cpp).
void BuildMainMenu(KindBuild &Build);
void BuildPopupMenu(KindBuild &Build);
void BuildMenuItem(KindBuild &Build);
void BuildFormMenuItem(KindBuild &Build);

// The basic controls (basic_controls.cpp).
void BuildLabel(KindBuild &Build);
void BuildEdit(KindBuild &Build);
void BuildSpinEdit(KindBuild &Build);
void BuildMemo(KindBuild &Build);
void BuildButton(KindBuild &Build);
void BuildCheckBox(KindBuild &Build);
void BuildBitBtn(KindBuild &Build);
void BuildImage(KindBuild &Build);

// The list, grid and range controls (list_controls.cpp).
void BuildListBox(KindBuild &Build);
void BuildComboBox(KindBuild &Build);
void BuildRadioGroup(KindBuild &Build);
void BuildCheckListBox(KindBuild &Build);
void BuildTabControl(KindBuild &Build);
void BuildStringGrid(KindBuild &Build);
void BuildScrollBar(KindBuild &Build);
void BuildTrackBar(KindBuild &Build);
// The tab style of a tab control or a page control's tabs.
void SetTabStyle(QTabBar *Bar, TTabStyle Style);

// The containers and decorations (containers.cpp).
void BuildGroupBox(KindBuild &Build);
void BuildScrollBox(KindBuild &Build);
void BuildBevel(KindBuild &Build);
void BuildSplitter(KindBuild &Build);
void BuildPageControl(KindBuild &Build);
void BuildTabSheet(KindBuild &Build);
void BuildPanel(KindBuild &Build);
void BuildHandlePanel(KindBuild &Build);

// The timer, the animation and the text views (timer_and_views.cpp).
void BuildTimer(KindBuild &Build);
void BuildAnimate(KindBuild &Build);
void BuildTextView(KindBuild &Build);

// The engine's views (engine_views.cpp).
void BuildEngineView(KindBuild &Build);
void BuildGraphicView(KindBuild &Build);
// A bit button with the common head and HINT, KIND (DefaultKind when
// absent), LAYOUT, DEFAULT and CAPTION, clicked into Handler, listed with
// FormTag (-1: the EVENT key's tag).
using ComponentHandler = void (TMainForm::*)(QObject *);
QToolButton *BuildBitButton(KindBuild &Build, const char *DefaultKind, int FormTag, ComponentHandler Handler);

// The action kinds (action_buttons.cpp): a bit button with a fixed action,
// the file-dialog and help kinds with their NAME + "Dlg" component.
void BuildActionButton(KindBuild &Build);
