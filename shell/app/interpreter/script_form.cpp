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
    for (QMenuBar *earlier : FMenuHolder->findChildren<QMenuBar *>(QString(), Qt::FindDirectChildrenOnly))
        earlier->hide();
    Bar->setParent(FMenuHolder);
    FMenuHolder->layout()->addWidget(Bar);
    Bar->show();
    if (isVisible())
        FitMenu();
}

void TScriptForm::FitMenu()
{
    if (!FClient.isValid())
        return;
    resize(FClient.width(), FClient.height() + FMenuHolder->sizeHint().height());
    FClient = QSize();
}

QSize TScriptForm::ClientSize() const
{
    if (FClient.isValid())
        return FClient;
    const int bar = FMenuHolder ? FMenuHolder->sizeHint().height() : 0;
    return {width(), height() - bar};
}
