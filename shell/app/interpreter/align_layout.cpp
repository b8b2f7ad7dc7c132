#include "interpreter/align_layout.h"

#include <QWidget>

#include <algorithm>

namespace {

// The coordinate that orders controls of one alignment: the edge they are
// pushed against comes first.
int orderKey(const QRect &geometry, TAlign align)
{
    switch (align) {
    case TAlign::alTop:
        return geometry.top();
    case TAlign::alBottom:
        return -geometry.bottom();
    case TAlign::alLeft:
        return geometry.left();
    case TAlign::alRight:
        return -geometry.right();
    default:
        return 0;
    }
}

}  // namespace

AlignLayout::AlignLayout(QWidget *Container) : QLayout(Container)
{
    setContentsMargins(0, 0, 0, 0);
    setSpacing(0);
    setSizeConstraint(QLayout::SetNoConstraint);
}

AlignLayout::~AlignLayout()
{
    for (const Entry &entry : FEntries)
        delete entry.Item;
}

AlignLayout *AlignLayout::Of(QWidget *Container)
{
    if (auto *layout = qobject_cast<AlignLayout *>(Container->layout()))
        return layout;
    return new AlignLayout(Container);
}

void AlignLayout::AddAligned(QWidget *Control, TAlign Align)
{
    if (Align == TAlign::alNone || Align == TAlign::alCustom)
        return;
    FEntries.append({new QWidgetItem(Control), Align, orderKey(Control->geometry(), Align)});
    invalidate();
}

void AlignLayout::addItem(QLayoutItem *Item)
{
    FEntries.append({Item, TAlign::alClient, 0});
}

QLayoutItem *AlignLayout::itemAt(int Index) const
{
    return Index >= 0 && Index < FEntries.size() ? FEntries[Index].Item : nullptr;
}

QLayoutItem *AlignLayout::takeAt(int Index)
{
    if (Index < 0 || Index >= FEntries.size())
        return nullptr;
    return FEntries.takeAt(Index).Item;
}

int AlignLayout::count() const
{
    return int(FEntries.size());
}

QSize AlignLayout::sizeHint() const
{
    return {0, 0};
}

QSize AlignLayout::minimumSize() const
{
    return {0, 0};
}

void AlignLayout::setGeometry(const QRect &Rect)
{
    QLayout::setGeometry(Rect);
    QRect room = Rect;
    for (TAlign side : {TAlign::alTop, TAlign::alBottom, TAlign::alLeft, TAlign::alRight, TAlign::alClient}) {
        QList<Entry> placed;
        for (const Entry &entry : FEntries)
            if (entry.Align == side && entry.Item->widget() && !entry.Item->widget()->isHidden())
                placed.append(entry);
        std::stable_sort(placed.begin(), placed.end(),
                         [](const Entry &a, const Entry &b) { return a.Order < b.Order; });
        for (const Entry &entry : placed) {
            const QRect own = entry.Item->widget()->geometry();
            QRect at;
            switch (side) {
            case TAlign::alTop:
                at = QRect(room.left(), room.top(), room.width(), own.height());
                room.setTop(room.top() + own.height());
                break;
            case TAlign::alBottom:
                at = QRect(room.left(), room.bottom() + 1 - own.height(), room.width(), own.height());
                room.setBottom(room.bottom() - own.height());
                break;
            case TAlign::alLeft:
                at = QRect(room.left(), room.top(), own.width(), room.height());
                room.setLeft(room.left() + own.width());
                break;
            case TAlign::alRight:
                at = QRect(room.right() + 1 - own.width(), room.top(), own.width(), room.height());
                room.setRight(room.right() - own.width());
                break;
            default:
                at = room;
            }
            // Set on the widget itself: a widget item would keep it within its
            // size hints.
            entry.Item->widget()->setGeometry(at);
        }
    }
}
