#include "toolbar/ril_tool_bar_control.h"

#include <QAction>
#include <QMenu>

namespace {

QAction *addCheckedItem(QMenu *menu, const QString &caption)
{
    QAction *item = menu->addAction(caption);
    item->setCheckable(true);
    item->setChecked(true);
    return item;
}

}  // namespace

TRILToolBarControl::TRILToolBarControl(QWidget *Owner) : TRILControl(Owner)
{
    ControlKind = 1;
    resize(260, 185);
    MEMenu = new QMenu(this);
    MESystemItem = addCheckedItem(MEMenu, QStringLiteral("System"));
    MEUserSystemItem = addCheckedItem(MEMenu, QStringLiteral("User system"));
    MEWindowSpecificItem = addCheckedItem(MEMenu, QStringLiteral("Window specific"));
}

void TRILToolBarControl::LoadGraphicState(const QString &) {}
