// An editable combo box that says when its list is about to drop down, so
// its items can be filled just in time.
#pragma once

#include <QComboBox>

class DropDownComboBox : public QComboBox {
    Q_OBJECT

public:
    using QComboBox::QComboBox;

    void showPopup() override
    {
        emit DropDown();
        QComboBox::showPopup();
    }

signals:
    void DropDown();
};
