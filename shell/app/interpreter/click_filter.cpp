/*
 * Watches a widget's mouse events and emits one signal per completed left click, while the events
 * still go on to the widget.
 */
#include "interpreter/click_filter.h"

#include <QMouseEvent>
#include <QWidget>

TClickFilter *TClickFilter::Install(QWidget *Widget)
{
    auto *filter = new TClickFilter(Widget);
    Widget->installEventFilter(filter);
    return filter;
}

bool TClickFilter::eventFilter(QObject *Watched, QEvent *Event)
{
    // A double click's second press arrives as MouseButtonDblClick, so its release finds FPressed
    // false and the pair emits once.
    if (Event->type() == QEvent::MouseButtonPress || Event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(Event);
        if (mouse->button() == Qt::LeftButton) {
            const bool inside = static_cast<QWidget *>(Watched)->rect().contains(mouse->position().toPoint());
            if (Event->type() == QEvent::MouseButtonPress) {
                FPressed = true;
            } else if (FPressed) {
                // Cleared even when the release is outside.
                FPressed = false;
                if (inside)
                    emit Clicked();
            }
        }
    }
    return QObject::eventFilter(Watched, Event);
}
