#include "interpreter/script_page.h"

#include <QEvent>
#include <QMenuBar>
#include <QVBoxLayout>

TScriptPage::TScriptPage()
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    FClient = new QWidget(this);
    FClient->setObjectName(QStringLiteral("Client"));
    column->addWidget(FClient);
}

// The layout's own place for a bar: above its items, at the bar's height.
void TScriptPage::SetMenu(QMenuBar *Bar)
{
    if (QWidget *earlier = layout()->menuBar())
        earlier->hide();
    // A child of the page, not the hidden window it was while it waited.
    Bar->setParent(this, Qt::Widget);
    layout()->setMenuBar(Bar);
    Bar->installEventFilter(this);
    Bar->show();
}

// The bar's entries change its height; the layout measures it again.
bool TScriptPage::eventFilter(QObject *Watched, QEvent *Event)
{
    const QEvent::Type type = Event->type();
    if (Watched == layout()->menuBar() &&
        (type == QEvent::ActionAdded || type == QEvent::ActionRemoved || type == QEvent::ActionChanged))
        layout()->invalidate();
    return QWidget::eventFilter(Watched, Event);
}

// A page control shows and hides its pages as it switches, also while its
// window is not on screen yet (the start-up's last step switches the pages
// before the main window shows): those are the page's shows and hides, not
// the window's.
bool TScriptPage::event(QEvent *Event)
{
    if (Event->type() == QEvent::ShowToParent && !FShown) {
        FShown = true;
        emit FormShow();
    } else if (Event->type() == QEvent::HideToParent && FShown) {
        FShown = false;
        emit FormHide();
    }
    return QWidget::event(Event);
}
