/*
 * Keeps the client area's size while the menu bar above it comes or changes. Code about to change
 * the bar first saves the client size in FClient; FitMenu later makes the window that size plus
 * the bar and clears FClient. A valid FClient therefore means a fit is pending, and a hidden
 * window leaves it pending until it shows.
 */
#include "interpreter/script_form.h"

#include <QEvent>
#include <QMenuBar>
#include <QVBoxLayout>

TScriptForm::TScriptForm()
{
    auto *client = new QWidget(this);
    client->setObjectName(QStringLiteral("Client"));
    setCentralWidget(client);
}

TScriptForm::~TScriptForm()
{
    emit FormDestroy();
}

bool TScriptForm::event(QEvent *Event)
{
    if (!Event->spontaneous()) {
        if (Event->type() == QEvent::Show) {
            // Fitted before FormShow, so its handlers already see the fitted size.
            FitMenu();
            emit FormShow();
        } else if (Event->type() == QEvent::Hide)
            emit FormHide();
    }
    return QMainWindow::event(Event);
}

void TScriptForm::SetMenu(QMenuBar *Bar)
{
    FClient = ClientSize();
    if (!FMenuHolder) {
        FMenuHolder = new QWidget(this);
        auto *layout = new QVBoxLayout(FMenuHolder);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        setMenuWidget(FMenuHolder);
        FMenuHolder->show();
    }
    for (QMenuBar *earlier : FMenuHolder->findChildren<QMenuBar *>(QString(), Qt::FindDirectChildrenOnly)) {
        earlier->removeEventFilter(this);
        earlier->hide();
    }
    Bar->setParent(FMenuHolder);
    FMenuHolder->layout()->addWidget(Bar);
    Bar->installEventFilter(this);
    // Changing the parent has hidden the bar, so it must be shown again.
    Bar->show();
    if (isVisible())
        FitMenu();
}

bool TScriptForm::eventFilter(QObject *Watched, QEvent *Event)
{
    const QEvent::Type type = Event->type();
    if (type == QEvent::ActionAdded || type == QEvent::ActionRemoved || type == QEvent::ActionChanged) {
        // The filter runs before the bar handles the change, so the old size is still readable; a
        // size already pending is kept.
        FClient = ClientSize();
        // Measured once the bar has taken the change in.
        if (isVisible() && !FFitQueued) {
            FFitQueued = true;
            QMetaObject::invokeMethod(this, [this] {
                FFitQueued = false;
                FitMenu();
            }, Qt::QueuedConnection);
        }
    }
    return QMainWindow::eventFilter(Watched, Event);
}

int TScriptForm::MenuHeight() const
{
    if (!FMenuHolder)
        return 0;
    return FMenuHolder->hasHeightForWidth() ? FMenuHolder->heightForWidth(width())
                                             : FMenuHolder->sizeHint().height();
}

void TScriptForm::FitMenu()
{
    if (!FClient.isValid())
        return;
    resize(FClient.width(), FClient.height() + MenuHeight());
    // With a 640 by 480 client and a bar of 22 the window becomes 502 high, and ClientSize takes
    // the 22 off again.
    FMenuHeight = MenuHeight();
    FClient = QSize();
}

QSize TScriptForm::ClientSize() const
{
    if (FClient.isValid())
        return FClient;
    return {width(), height() - FMenuHeight};
}
