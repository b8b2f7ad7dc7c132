/*
 * Stores the caption and bevels and repaints on each change; painting works inwards, ring by ring,
 * and puts the caption in the room that is left.
 */
#include "interpreter/script_panel.h"

#include "interpreter/bevel_painting.h"

#include <QPainter>

void TScriptPanel::SetCaption(const QString &Caption)
{
    FCaption = Caption;
    update();
}

void TScriptPanel::SetAlignment(Qt::Alignment Alignment)
{
    FAlignment = Alignment;
    update();
}

void TScriptPanel::SetBevels(TBevelCut Inner, TBevelCut Outer, int Width)
{
    FInner = Inner;
    FOuter = Outer;
    FBevelWidth = qMax(0, Width);
    // Only bevels that are drawn take room: with both cuts set and a width of 2 the border is 4 on
    // each side.
    const int border = (Inner != TBevelCut::bvNone ? FBevelWidth : 0) +
                       (Outer != TBevelCut::bvNone ? FBevelWidth : 0);
    setContentsMargins(border, border, border, border);
    update();
}

void TScriptPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QRect room = rect();
    for (TBevelCut cut : {FOuter, FInner}) {
        if (cut == TBevelCut::bvNone)
            continue;
        // Stops early when a small panel has no room left for another ring.
        for (int i = 0; i < FBevelWidth && room.isValid(); i++) {
            PaintBevelBox(painter, palette(), room, cut == TBevelCut::bvRaised);
            room.adjust(1, 1, -1, -1);
        }
    }
    if (FCaption.isEmpty())
        return;
    // The bevels leave their shade as the pen.
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(room, int(FAlignment | Qt::AlignVCenter), FCaption);
}
