// An editable box of names whose list is renewed while a person types in it
// (after every event, a timer's too): the name shown stays as typed, with
// its cursor and the completion the box offers; the item of that name is the
// current one, which the drop-down list opens on; and Return takes the name
// shown, whatever the list went through meanwhile.
#pragma once

#include "views/drop_down_combo_box.h"

#include <QStringList>

class NameBox : public DropDownComboBox {
    Q_OBJECT

public:
    explicit NameBox(QWidget *Owner = nullptr);

    // The list becomes Names, in their order. Items kept stay the same
    // items, so the one highlighted in the open drop-down list stays so.
    // No signal is sent.
    void SetNames(const QStringList &Names);

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void RenewItems(const QStringList &Names);
    // The current item becomes the one named as the text shows, or none.
    void FollowText();
};
