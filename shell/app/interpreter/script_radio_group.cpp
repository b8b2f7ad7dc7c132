/*
 * Keeps one radio button per item, with the item's index as its id in Buttons, so choosing,
 * reading and reporting all go by that id. A click reaches Clicked through idClicked; setting the
 * index in code does not raise it.
 */
#include "interpreter/script_radio_group.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

TScriptRadioGroup::TScriptRadioGroup(QWidget *Parent) : QGroupBox(Parent)
{
    Buttons = new QButtonGroup(this);
    FColumn = new QVBoxLayout(this);
    connect(Buttons, &QButtonGroup::idClicked, this, &TScriptRadioGroup::Clicked);
}

void TScriptRadioGroup::SetItems(const QStringList &Items)
{
    // A deleted button leaves the group and the layout by itself; buttons() returned a copy, so
    // the loop is unaffected.
    for (QAbstractButton *button : Buttons->buttons())
        delete button;
    for (int i = 0; i < Items.size(); i++) {
        auto *button = new QRadioButton(Items[i], this);
        Buttons->addButton(button, i);
        FColumn->addWidget(button);
    }
}

QStringList TScriptRadioGroup::Items() const
{
    QStringList items;
    for (QAbstractButton *button : Buttons->buttons())
        items.append(button->text());
    return items;
}

int TScriptRadioGroup::ItemIndex() const
{
    return Buttons->checkedId();
}

void TScriptRadioGroup::SetItemIndex(int Index)
{
    if (QAbstractButton *button = Buttons->button(Index)) {
        button->setChecked(true);
        return;
    }
    // An exclusive group keeps one button checked: let go of it to clear.
    Buttons->setExclusive(false);
    for (QAbstractButton *button : Buttons->buttons())
        button->setChecked(false);
    Buttons->setExclusive(true);
}
