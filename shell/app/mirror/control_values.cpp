/*
 * Reads and writes the contents of radio groups, lists, tab bars and combo boxes as plain string
 * lists, indexes and flag lists. Radio buttons carry their item's index as id. Lists and combo
 * boxes are filled in the order ItemOrder gives, while selection and check flags go by row as
 * shown; with Sorted on, flags kept in the items' own order must be put through the same order
 * first.
 */
#include "mirror/control_values.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QItemSelection>
#include <QListWidget>
#include <QRadioButton>
#include <QTabBar>
#include <QVBoxLayout>

#include <algorithm>
#include <numeric>

// Made on first use as a direct child of the group box, so even a mere read may create it and
// later calls find the same one.
QButtonGroup *RadioGroupButtons(QGroupBox *Group)
{
    auto *buttons = Group->findChild<QButtonGroup *>(QString(), Qt::FindDirectChildrenOnly);
    if (!buttons)
        buttons = new QButtonGroup(Group);
    return buttons;
}

void SetRadioGroupItems(QGroupBox *Group, const QStringList &Items)
{
    QButtonGroup *buttons = RadioGroupButtons(Group);
    for (QAbstractButton *button : buttons->buttons()) {
        buttons->removeButton(button);
        delete button;
    }
    auto *column = qobject_cast<QVBoxLayout *>(Group->layout());
    if (!column)
        column = new QVBoxLayout(Group);
    for (int i = 0; i < Items.size(); i++) {
        auto *button = new QRadioButton(Items[i], Group);
        buttons->addButton(button, i);
        column->addWidget(button);
    }
}

QStringList RadioGroupItems(QGroupBox *Group)
{
    QStringList items;
    QButtonGroup *buttons = RadioGroupButtons(Group);
    // Ids run from 0 without gaps, so the first missing one ends the list.
    for (int i = 0; QAbstractButton *button = buttons->button(i); i++)
        items.append(button->text());
    return items;
}

int RadioGroupIndex(QGroupBox *Group)
{
    return RadioGroupButtons(Group)->checkedId();
}

void SetRadioGroupIndex(QGroupBox *Group, int Index)
{
    QButtonGroup *buttons = RadioGroupButtons(Group);
    if (QAbstractButton *button = buttons->button(Index)) {
        button->setChecked(true);
        return;
    }
    // An exclusive group cannot uncheck its checked button.
    buttons->setExclusive(false);
    for (QAbstractButton *button : buttons->buttons())
        button->setChecked(false);
    buttons->setExclusive(true);
}

// Position k of the result holds the index of the item for row k: with Sorted on, b, a, c gives 1,
// 0, 2. Equal texts keep their order, and the comparison is case-sensitive, so B comes before a.
// An unset property counts as false and leaves the order as it is.
QList<int> ItemOrder(const QObject *Control, const QStringList &Items)
{
    QList<int> order(Items.size());
    std::iota(order.begin(), order.end(), 0);
    if (Control->property("Sorted").toBool())
        std::stable_sort(order.begin(), order.end(),
                         [&Items](int a, int b) { return QString::compare(Items[a], Items[b]) < 0; });
    return order;
}

void SetListItems(QListWidget *List, const QStringList &Items, bool Checkable)
{
    List->clear();
    List->addItems(InOrder(Items, ItemOrder(List, Items)));
    if (!Checkable)
        return;
    for (int i = 0; i < List->count(); i++) {
        QListWidgetItem *item = List->item(i);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // An item shows a check box only once it has a check state, so the flag alone is not
        // enough.
        item->setCheckState(Qt::Unchecked);
    }
}

QStringList ListItems(const QListWidget *List)
{
    QStringList items;
    items.reserve(List->count());
    for (int i = 0; i < List->count(); i++)
        items.append(List->item(i)->text());
    return items;
}

// One look at the selection: asking each item costs a walk over all
// selected ranges.
QList<bool> ListSelection(const QListWidget *List)
{
    QList<bool> selected(List->count(), false);
    for (const QModelIndex &index : List->selectionModel()->selectedIndexes())
        selected[index.row()] = true;
    return selected;
}

void SetListSelection(QListWidget *List, const QList<bool> &Selected)
{
    QItemSelection selection;
    // Surplus flags are ignored, and rows without a flag end up unselected.
    const int count = std::min(List->count(), int(Selected.size()));
    for (int first = 0; first < count; first++) {
        if (!Selected[first])
            continue;
        // Each run of set flags becomes one range: for 0, 1, 1, 0, 1 the ranges are rows 1 to 2
        // and row 4.
        int last = first;
        while (last + 1 < count && Selected[last + 1])
            last++;
        selection.select(List->model()->index(first, 0), List->model()->index(last, 0));
        first = last;
    }
    List->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

QList<bool> ListChecks(const QListWidget *List)
{
    QList<bool> checked;
    checked.reserve(List->count());
    for (int i = 0; i < List->count(); i++)
        checked.append(List->item(i)->checkState() == Qt::Checked);
    return checked;
}

void SetTabItems(QTabBar *Tabs, const QStringList &Items)
{
    while (Tabs->count() > 0)
        Tabs->removeTab(Tabs->count() - 1);
    for (const QString &item : Items)
        Tabs->addTab(item);
}

QStringList TabItems(const QTabBar *Tabs)
{
    QStringList items;
    for (int i = 0; i < Tabs->count(); i++)
        items.append(Tabs->tabText(i));
    return items;
}

QList<bool> OnlyAt(qsizetype Count, int Index)
{
    QList<bool> flags(Count, false);
    // An index out of range, such as -1 for no choice, leaves the flags all false; index 2 of 4
    // gives false, false, true, false.
    if (Index >= 0 && Index < Count)
        flags[Index] = true;
    return flags;
}

void SetComboItems(QComboBox *Combo, const QStringList &Items)
{
    // Clearing also drops the current choice, so a caller that wants to keep it must set it again.
    Combo->clear();
    Combo->addItems(InOrder(Items, ItemOrder(Combo, Items)));
}

QStringList ComboItems(const QComboBox *Combo)
{
    QStringList items;
    for (int i = 0; i < Combo->count(); i++)
        items.append(Combo->itemText(i));
    return items;
}
