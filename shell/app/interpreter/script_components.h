// The components built from form descriptions: the kinds a description may
// name, and the main window's list of what it built, in creation order, with
// a lookup by name that finds the last of a name.
#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

// The kind words in the order the pass tests them.
enum class TComponentKind {
    None,
    TFORM,
    TTABBEDFORM,
    TFRAMEDFORM,
    TMAINMENU,
    TPOPUPMENU,
    TMENUITEM,
    TSHOWMENUITEM,
    TLABEL,
    TEDIT,
    TSPINEDIT,
    TMEMO,
    TBUTTON,
    TCHECKBOX,
    TRADIOBUTTON,
    TLISTBOX,
    TCOMBOBOX,
    TSCROLLBAR,
    TGROUPBOX,
    TRADIOGROUP,
    TPANEL,
    THANDLEPANEL,
    TBITBTN,
    TSTRINGGRID,
    TIMAGE,
    TBEVEL,
    TSCROLLBOX,
    TCHECKLISTBOX,
    TSPLITTER,
    TTIMER,
    TTABCONTROL,
    TPAGECONTROL,
    TTABSHEET,
    TTRACKBAR,
    TANIMATE,
    TTEXTVIEWER,
    TTEXTBROWSER,
    TSHOWFORMBUTTON,
    THIDEFORMBUTTON,
    TFLIPFORMBUTTON,
    TSHOWFORMMENUITEM,
    THIDEFORMMENUITEM,
    TFLIPFORMMENUITEM,
    TCOPYBUTTON,
    TPASTEBUTTON,
    TOPENDIALOG,
    TSAVEDIALOG,
    THELPDIALOG,
    TRILCOMMANDVIEW,
    TRILGRAPHICVIEW,
    TRILGRIDVIEW,
};

// The kind of an upper-cased COMPONENT value; None for any other word.
TComponentKind FindComponentKind(const QString &Folded);
// The kind's word ("TLABEL"); empty for None.
QString ComponentKindWord(TComponentKind Kind);
// TFORM, TTABBEDFORM and TFRAMEDFORM: no PARENT, an entry in the main menu.
bool IsWindowKind(TComponentKind Kind);
// The kinds that name a FORM to show, hide or flip.
bool NeedsFormTarget(TComponentKind Kind);

// One built component. The list owns nothing: Qt parents delete components,
// and the main window deletes its windows at the end.
struct ScriptComponent {
    QPointer<QObject> Component;
    // None for the file dialog or help window an action button comes with.
    TComponentKind Kind = TComponentKind::None;
    // 1 for EVENT=True; the FORM target's index for the show, hide and flip
    // kinds.
    int Tag = 0;
    // The list index of the PARENT component; -1 for windows and pages.
    int Owner = -1;
};

class TScriptComponents {
public:
    // Appends the component under its object name.
    int Append(QObject *Component, TComponentKind Kind, int Tag, int Owner);
    // The index of the last living component of exactly that name, or -1.
    int Find(const QString &Name) const;
    // The index of the component itself, or -1: another component may
    // carry its name later (an open button's "Dlg" dialog).
    int IndexOf(const QObject *Component) const;
    // Whether a living component of Owner has that name in any letter case.
    bool NameTaken(int Owner, const QString &Name) const;

    qsizetype size() const { return FItems.size(); }
    const ScriptComponent &operator[](qsizetype Index) const { return FItems[Index]; }
    // The component at Index, or null for a dead or missing one.
    QObject *At(qsizetype Index) const;
    // Forgets everything (the components stay).
    void clear();

private:
    QList<ScriptComponent> FItems;
    QHash<QString, int> FByName;
    QHash<const QObject *, int> FByComponent;
    // Owner index and upper-cased name.
    QHash<QString, int> FByFoldedName;
};
