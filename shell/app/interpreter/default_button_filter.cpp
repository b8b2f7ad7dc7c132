/*
 * Keeps one filter as a direct child of each window and turns Return or Enter reaching that window
 * into a button click.
 */
#include "interpreter/default_button_filter.h"

#include <QKeyEvent>
#include <QWidget>

void TDefaultButtonFilter::SetDefault(QWidget *Window, QAbstractButton *Button)
{
    auto *filter = Window->findChild<TDefaultButtonFilter *>(QString(), Qt::FindDirectChildrenOnly);
    if (!filter) {
        filter = new TDefaultButtonFilter(Window);
        Window->installEventFilter(filter);
    }
    // A later call only replaces the button, so one key press never clicks twice.
    filter->FButton = Button;
}

bool TDefaultButtonFilter::eventFilter(QObject *Watched, QEvent *Event)
{
    // FButton becomes null once its button is deleted.
    if (Event->type() == QEvent::KeyPress && FButton && FButton->isVisible() && FButton->isEnabled()) {
        const int key = static_cast<QKeyEvent *>(Event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            FButton->click();
            return true;
        }
    }
    return QObject::eventFilter(Watched, Event);
}
