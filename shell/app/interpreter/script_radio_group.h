// A framed group of radio buttons, one per item, of which at most one is
// chosen; the buttons fill the frame from top to bottom.
#pragma once

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QVBoxLayout;

class TScriptRadioGroup : public QGroupBox {
    Q_OBJECT

public:
    explicit TScriptRadioGroup(QWidget *Parent = nullptr);

    // New buttons, none chosen.
    void SetItems(const QStringList &Items);
    QStringList Items() const;
    // The chosen button's index, or -1.
    int ItemIndex() const;
    // -1 or an index out of range chooses none.
    void SetItemIndex(int Index);

    QButtonGroup *Buttons;

signals:
    // The user chose a button.
    void Clicked(int Index);

private:
    QVBoxLayout *FColumn;
};
