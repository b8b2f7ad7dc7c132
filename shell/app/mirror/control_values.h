// How the controls with items hold them. The builders of these kinds set
// their described items through the same routines the /ui pull uses, so a
// description and a pull agree on the items' order and form.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QButtonGroup;
class QGroupBox;
class QListWidget;
class QObject;
class QTabBar;

// A radio group is a QGroupBox whose QButtonGroup (its direct child) holds
// one QRadioButton per item, ids 0..n-1, in a column of the box's layout.
// The button group is made on first use and outlives every rebuild, so a
// connection to its idClicked stays.
QButtonGroup *RadioGroupButtons(QGroupBox *Group);
void SetRadioGroupItems(QGroupBox *Group, const QStringList &Items);
QStringList RadioGroupItems(QGroupBox *Group);
// The checked item's index, or -1.
int RadioGroupIndex(QGroupBox *Group);
// -1 checks none.
void SetRadioGroupIndex(QGroupBox *Group, int Index);

// A list box's, combo box's or tab control's items. A check list box's items
// are checkable and start unchecked.
void SetListItems(QListWidget *List, const QStringList &Items, bool Checkable = false);
QStringList ListItems(const QListWidget *List);
QList<bool> ListSelection(const QListWidget *List);
// Selects the flagged items and no others.
void SetListSelection(QListWidget *List, const QList<bool> &Selected);
QList<bool> ListChecks(const QListWidget *List);
void SetTabItems(QTabBar *Tabs, const QStringList &Items);
QStringList TabItems(const QTabBar *Tabs);

// A flag per item, true only at Index.
QList<bool> OnlyAt(qsizetype Count, int Index);

class QComboBox;
// A combo box's items; sorted when the box's "Sorted" property is true.
void SetComboItems(QComboBox *Combo, const QStringList &Items);
QStringList ComboItems(const QComboBox *Combo);
