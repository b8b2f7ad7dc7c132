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

// The order a list box or combo box shows Items in: for each place, the
// index in Items. As given, or sorted by text (equal texts keep their order)
// when the control's "Sorted" property is true. The flags of .selected go
// with the items of /ui, so they take the same order.
QList<int> ItemOrder(const QObject *Control, const QStringList &Items);
template <typename T> QList<T> InOrder(const QList<T> &Values, const QList<int> &Order, const T &Missing = T())
{
    QList<T> ordered;
    ordered.reserve(Order.size());
    for (const int index : Order)
        ordered.append(index < Values.size() ? Values[index] : Missing);
    return ordered;
}

// A list box's or tab control's items, in ItemOrder. A check list box's
// items are checkable and start unchecked.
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
// A combo box's items, in ItemOrder.
void SetComboItems(QComboBox *Combo, const QStringList &Items);
QStringList ComboItems(const QComboBox *Combo);
