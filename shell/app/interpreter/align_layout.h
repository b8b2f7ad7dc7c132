// The placing of aligned controls in their container: top, then bottom,
// left, right, and the client control in the room that is left. Controls of
// one alignment go by the coordinate they had when they were added, then by
// the order they were added; controls without an alignment keep their own
// geometry.
#pragma once

#include "descriptions/form_enums.h"

#include <QLayout>
#include <QList>

class AlignLayout : public QLayout {
    Q_OBJECT

public:
    explicit AlignLayout(QWidget *Container);
    ~AlignLayout() override;

    // The layout of the container, made on first use.
    static AlignLayout *Of(QWidget *Container);
    // alNone and alCustom leave the control where it is.
    void AddAligned(QWidget *Control, TAlign Align);

    void addItem(QLayoutItem *Item) override;
    QLayoutItem *itemAt(int Index) const override;
    QLayoutItem *takeAt(int Index) override;
    int count() const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect &Rect) override;

private:
    struct Entry {
        QLayoutItem *Item;
        TAlign Align;
        int Order;
    };
    QList<Entry> FEntries;
};
