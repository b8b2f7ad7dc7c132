/*
 * Watches the inner client widget and its child widgets and sets the client's minimum size again
 * when one moves, resizes, shows, hides or leaves. The scroll area stretches the client to the
 * viewport, so there is something to scroll once that minimum exceeds it.
 */
#include "interpreter/script_scroll_box.h"

#include <QChildEvent>
#include <QEvent>
#include <QLayout>
#include <QScrollBar>

TScriptScrollBox::TScriptScrollBox(QWidget *Parent) : QScrollArea(Parent)
{
    auto *client = new QWidget();
    client->installEventFilter(this);
    setWidget(client);
    setWidgetResizable(true);
    horizontalScrollBar()->setTracking(true);
    verticalScrollBar()->setTracking(true);
}

bool TScriptScrollBox::eventFilter(QObject *Watched, QEvent *Event)
{
    const QEvent::Type type = Event->type();
    if (Watched == widget()) {
        if (type == QEvent::ChildAdded) {
            // The child may still be under construction here, so only the filter is set; its later
            // placing or show triggers the fit.
            if (QObject *child = static_cast<QChildEvent *>(Event)->child(); child->isWidgetType())
                child->installEventFilter(this);
        } else if (type == QEvent::ChildRemoved) {
            FitClient();
        }
    } else if (type == QEvent::Move || type == QEvent::Resize || type == QEvent::Show ||
               type == QEvent::Hide) {
        FitClient();
    }
    return QScrollArea::eventFilter(Watched, Event);
}

void TScriptScrollBox::FitClient()
{
    QWidget *client = widget();
    const QLayout *aligned = client->layout();
    QSize least(0, 0);
    for (QObject *child : client->children()) {
        auto *control = qobject_cast<QWidget *>(child);
        if (!control || control->isHidden() || (aligned && aligned->indexOf(control) >= 0))
            continue;
        // right() is the last pixel inside: a control at 10 with width 50 has right 59 and needs
        // 60.
        least = least.expandedTo(QSize(control->geometry().right() + 1, control->geometry().bottom() + 1));
    }
    client->setMinimumSize(least);
}
