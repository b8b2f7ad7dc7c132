// What the builders of the component kinds share: the line being built, its
// checked names, and the steps every kind ends with.
#pragma once

#include "descriptions/form_readers.h"
#include "interpreter/script_components.h"

#include <QString>

class QObject;
class QWidget;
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

// Reads of the line being built.
QString DescText(const KindBuild &Build, const char *Key, const char *Default = "");
bool DescBool(const KindBuild &Build, const char *Key, const char *Default);
int DescInt(const KindBuild &Build, const char *Key, const char *Default);

// Appends the component to the main window's list and answers its index.
int AppendComponent(const KindBuild &Build, QObject *Component, int Tag);
// The widget that holds the child controls of a component: a window's client
// area, a page, a container; null when it holds none.
QWidget *ClientArea(QObject *Component);
// Menus, entries, timers and dialogs: an owner and no place on screen.
bool IsNonVisualKind(TComponentKind Kind);
// Whether a PARENT of that kind can hold a component of Kind.
bool CanHold(TComponentKind ParentKind, TComponentKind Kind);

// The window kinds (windows.cpp).
void BuildForm(KindBuild &Build);
void BuildFramedForm(KindBuild &Build);
void BuildTabbedForm(KindBuild &Build);
// Shows the window, page or control at that list index and brings it to the
// front.
void ShowScriptWindow(TMainForm &Main, int Index);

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
